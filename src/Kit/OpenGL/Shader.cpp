#include "Kit/OpenGL/Shader.h"

#include "Kit/Base/StringOperations.h"
#include "Kit/Utils/Log.h"

#include <fstream>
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

bool Shader::compile(const std::string& source, const std::string& sourceName)
{
    if (mObjectName == 0) {
        Utils::error() << "Shader " << sourceName << ": this kind of shader is not supported" << std::endl;
        return false;
    }
    const char* text = source.c_str();
    glShaderSource(mObjectName, 1, &text, nullptr);
    glCompileShader(mObjectName);
    GLint ok = GL_FALSE;
    glGetShaderiv(mObjectName, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return true;
    GLint length = 0;
    glGetShaderiv(mObjectName, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(std::size_t(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(mObjectName, GLsizei(log.size()), nullptr, log.data());
    Utils::error() << "Shader " << sourceName << " does not compile:" << std::endl << log.data() << std::endl;
    return false;
}

std::shared_ptr<Shader> Shader::fromFile(const std::string& path, GLenum type)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Utils::error() << "Shader file " << path << " could not be opened" << std::endl;
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto shader = std::make_shared<Shader>(type);
    if (!shader->compile(text.str(), path))
        return nullptr;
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
