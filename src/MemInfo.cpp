/*
 * Reports video memory figures, in kilobytes, using whichever vendor extension the current OpenGL
 * context offers. The constructor reads the total and the free memory once, keeping the free
 * figure as the starting point. updateAllFreeMemory() refreshes only the free figure, and
 * getMemInfoString() formats all three, the gain being how far free memory has dropped since the
 * start. Every call needs a current OpenGL context, and a figure that no extension supplies is not
 * set here.
 */
#include "MemInfo.h"

#include <GL/glew.h>
#include <GL/glx.h>

#include <cstring>
#include <string_view>
#include <vector>

std::unique_ptr<MemInfo> MemInfo::instance;

namespace {

constexpr GLenum GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX = 0x9048;
constexpr GLenum GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX = 0x9049;
constexpr GLenum TEXTURE_FREE_MEMORY_ATI = 0x87FC;
constexpr unsigned GPU_RAM_AMD = 0x21A3;

bool hasGLExtension(const char* name)
{
    // glGetStringi is a loaded entry point that may be null. The per-index query is used because a
    // core profile no longer returns the whole extension list as one string.
    if (!glGetStringi)
        return false;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        if (extension && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

bool hasGLXExtension(std::string_view name)
{
    Display* display = glXGetCurrentDisplay();
    if (!display)
        return false;
    const char* list = glXQueryExtensionsString(display, DefaultScreen(display));
    if (!list)
        return false;
    std::string_view extensions(list);
    std::size_t pos = 0;
    // A match counts only as a whole space-separated word, so a name that is a prefix of a longer
    // extension is not taken; after a partial match the search resumes past it.
    while ((pos = extensions.find(name, pos)) != std::string_view::npos) {
        const std::size_t end = pos + name.size();
        const bool startsWord = pos == 0 || extensions[pos - 1] == ' ';
        const bool endsWord = end == extensions.size() || extensions[end] == ' ';
        if (startsWord && endsWord)
            return true;
        pos = end;
    }
    return false;
}

std::uint32_t readATIFreeMemory()
{
    GLint values[4] = {0, 0, 0, 0};
    // The ATI query writes four values, so the array has room for all of them; only the first is
    // used.
    glGetIntegerv(TEXTURE_FREE_MEMORY_ATI, values);
    return static_cast<std::uint32_t>(values[0]);
}

// The memory of the first GPU in KB through AMD's GPU association, or 0.
std::uint32_t readAMDTotalMemory()
{
    using GetIds = unsigned (*)(unsigned, unsigned*);
    using GetInfo = int (*)(unsigned, int, GLenum, unsigned, void*);
    auto getIds = reinterpret_cast<GetIds>(
        glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXGetGPUIDsAMD")));
    auto getInfo = reinterpret_cast<GetInfo>(
        glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXGetGPUInfoAMD")));
    if (!getIds || !getInfo)
        return 0;
    // Called first with no buffer to learn how many GPUs there are, then again to fill the ids.
    const unsigned count = getIds(0, nullptr);
    if (count == 0)
        return 0;
    std::vector<unsigned> ids(count, 0);
    getIds(count, ids.data());
    // Room for as many values as the size we pass, although only the first is used.
    unsigned megabytes[8] = {};
    getInfo(ids[0], GPU_RAM_AMD, GL_UNSIGNED_INT, 8, megabytes);
    // Shifting by 10 turns megabytes into kilobytes, e.g. 4096 MB becomes 4194304 KB.
    return static_cast<std::uint32_t>(megabytes[0] << 10);
}

} // namespace

MemInfo::MemInfo()
{
    // The NVX extension gives both figures. Otherwise the ATI free memory and the AMD total are
    // read separately, and either may be absent.
    if (hasGLExtension("GL_NVX_gpu_memory_info")) {
        GLint value = 0;
        glGetIntegerv(GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX, &value);
        mTotalMemory = static_cast<std::uint32_t>(value);
        value = 0;
        glGetIntegerv(GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX, &value);
        mInitialFreeMemory = static_cast<std::uint32_t>(value);
    } else {
        if (hasGLExtension("GL_ATI_meminfo"))
            mInitialFreeMemory = readATIFreeMemory();
        if (hasGLXExtension("GLX_AMD_gpu_association"))
            mTotalMemory = readAMDTotalMemory();
    }
    // Free memory starts equal to the initial figure, so the gain reads 0 until
    // updateAllFreeMemory runs.
    mFreeMemory = mInitialFreeMemory;
}

void MemInfo::updateAllFreeMemory()
{
    // Only the free figure changes; with neither extension, mFreeMemory keeps its last value.
    if (hasGLExtension("GL_NVX_gpu_memory_info")) {
        GLint value = 0;
        glGetIntegerv(GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX, &value);
        mFreeMemory = static_cast<std::uint32_t>(value);
    } else if (hasGLExtension("GL_ATI_meminfo")) {
        mFreeMemory = readATIFreeMemory();
    }
}

std::string MemInfo::getMemInfoString() const
{
    return formatLine(mFreeMemory, mTotalMemory, mInitialFreeMemory);
}

std::string MemInfo::formatLine(std::uint32_t freeKB, std::uint32_t totalKB,
                                std::uint32_t initialFreeKB)
{
    // Clamped at 0 when more memory is free than at start, since the unsigned difference would
    // wrap. Initial 3145728 KB with 2097152 KB free gives 1048576 KB, shown as 1024MB gain.
    const std::uint32_t gain = initialFreeKB > freeKB ? initialFreeKB - freeKB : 0;
    // Shifting by 10 turns KB into whole MB, dropping the remainder, so 1536 KB shows as 1MB.
    return "TexMemory: " + std::to_string(freeKB >> 10) + "MB Free " +
           std::to_string(totalKB >> 10) + "MB total " + std::to_string(gain >> 10) +
           "MB gain\n";
}
