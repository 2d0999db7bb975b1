#include "Kit/OpenGL/Shader.h"

#include "Kit/Base/StringOperations.h"
#include "Kit/Utils/Log.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace Kit::OpenGL {

Shader::Shader(GLenum type) : mType(type)
{
    mObjectName = glCreateShader(type);
}

Shader::~Shader()
{
    if (mObjectName != 0)
        glDeleteShader(mObjectName);
}

namespace {

// What was last reported about each shader file that failed to open or
// compile. Programs are built on more than one thread at start-up.
std::mutex gFileFaultsMutex;
std::map<std::string, std::string> gFileFaults;

// Logs the fault of a file unless the same was said of it last time.
void reportFileFault(const std::string& path, const std::string& fault)
{
    std::lock_guard<std::mutex> lock(gFileFaultsMutex);
    std::string& last = gFileFaults[path];
    if (last == fault)
        return;
    last = fault;
    Utils::error() << fault << std::endl;
}

// A file that compiled is forgotten: a later fault of it is news again.
void forgetFileFault(const std::string& path)
{
    std::lock_guard<std::mutex> lock(gFileFaultsMutex);
    gFileFaults.erase(path);
}

} // namespace

bool Shader::compile(const std::string& source, const std::string& sourceName)
{
    if (auto report = compileReport(source, sourceName)) {
        Utils::error() << *report << std::endl;
        return false;
    }
    return true;
}

std::optional<std::string> Shader::compileReport(const std::string& source, const std::string& sourceName)
{
    if (mObjectName == 0)
        return "Shader " + sourceName + ": this kind of shader is not supported";
    const char* text = source.c_str();
    glShaderSource(mObjectName, 1, &text, nullptr);
    glCompileShader(mObjectName);
    GLint ok = GL_FALSE;
    glGetShaderiv(mObjectName, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return std::nullopt;
    GLint length = 0;
    glGetShaderiv(mObjectName, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(std::size_t(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(mObjectName, GLsizei(log.size()), nullptr, log.data());
    // The compiler's message ends with a line break of its own.
    return "Shader " + sourceName + " does not compile:\n" +
           std::string(Base::StringOperations::withoutTrailingBlanks(log.data()));
}

std::shared_ptr<Shader> Shader::fromFile(const std::string& path, GLenum type)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reportFileFault(path, "Shader file " + path + " could not be opened");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto shader = std::make_shared<Shader>(type);
    if (auto report = shader->compileReport(text.str(), path)) {
        reportFileFault(path, *report);
        return nullptr;
    }
    forgetFileFault(path);
    return shader;
}

GLenum Shader::typeFromFileName(const std::string& filename)
{
    const std::string ending = Base::StringOperations::getFileExtension(filename);
    if (ending == "vsh" || ending == "vert")
        return GL_VERTEX_SHADER;
    if (ending == "tcsh")
        return GL_TESS_CONTROL_SHADER;
    if (ending == "tesh")
        return GL_TESS_EVALUATION_SHADER;
    if (ending == "gsh" || ending == "geo")
        return GL_GEOMETRY_SHADER;
    if (ending == "fsh" || ending == "frag")
        return GL_FRAGMENT_SHADER;
    return 0;
}

} // namespace Kit::OpenGL
