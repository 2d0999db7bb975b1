/*
 * Helpers around OpenGL state: naming error codes, sizing pixel data, draining or logging the
 * error queue, and probing extensions and the renderer. bytesPerPixel builds on typeSize, and
 * anisotropicFilteringUsable builds on hasExtension and isSoftwareRendererName. Both error loops
 * stop after 16 errors.
 */
#include "Kit/OpenGL/Tools.h"

#include "Kit/Utils/Log.h"

#include <cstring>
#include <sstream>

namespace Kit::OpenGL {

std::string errorName(GLenum error)
{
    switch (error) {
    case GL_NO_ERROR: return "GL_NO_ERROR";
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: break;
    }
    std::ostringstream s;
    // A code not named above is printed in hexadecimal with a 0x prefix.
    s << "0x" << std::hex << error;
    return s.str();
}

std::size_t typeSize(GLenum type)
{
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE: return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
    case GL_HALF_FLOAT: return 2;
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_FLOAT:
    case GL_UNSIGNED_INT_24_8: return 4;
    case GL_DOUBLE: return 8;
    // An unknown type gives 0, which makes bytesPerPixel 0 as well.
    default: return 0;
    }
}

std::size_t bytesPerPixel(GLenum format, GLenum type)
{
    // The packed depth-stencil type is one 4-byte word per pixel, whatever the format.
    if (type == GL_UNSIGNED_INT_24_8)
        return 4;
    std::size_t components = 4;
    switch (format) {
    case GL_RED:
    case GL_RED_INTEGER:
    case GL_DEPTH_COMPONENT: components = 1; break;
    case GL_RG:
    case GL_RG_INTEGER: components = 2; break;
    case GL_RGB:
    case GL_BGR:
    case GL_RGB_INTEGER: components = 3; break;
    // Unlisted formats count as four components: GL_RGBA with GL_UNSIGNED_BYTE gives 4 bytes, and
    // GL_RGB with GL_FLOAT gives 3*4 = 12.
    default: components = 4; break;
    }
    return components * typeSize(type);
}

bool checkOpenGLError(const char* source, int line)
{
    bool any = false;
    // A lost context can report errors forever; a handful is all there can be otherwise.
    for (int i = 0; i < 16; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        any = true;
        Utils::error() << "OpenGL error " << errorName(error) << " in " << source << " line " << line
                       << std::endl;
    }
    return any;
}

void clearOpenGLErrors()
{
    // Drains the queue the same way, without logging anything.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

bool hasExtension(const std::string& name)
{
    GLint count = 0;
    // Uses the indexed extension query and compares whole names, so a name that is only a prefix
    // of an extension does not match.
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (extension != nullptr && name == extension)
            return true;
    }
    return false;
}

bool isSoftwareRendererName(const std::string& rendererName)
{
    // Matched as substrings anywhere in the renderer string.
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (rendererName.find(name) != std::string::npos)
            return true;
    return false;
}

bool anisotropicFilteringUsable()
{
    // Either extension name is enough.
    if (!hasExtension("GL_EXT_texture_filter_anisotropic") && !hasExtension("GL_ARB_texture_filter_anisotropic"))
        return false;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A null renderer string counts as empty, so it is not taken for a software renderer.
    return !isSoftwareRendererName(renderer ? renderer : "");
}

} // namespace Kit::OpenGL
