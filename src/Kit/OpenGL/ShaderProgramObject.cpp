#include "Kit/OpenGL/ShaderProgramObject.h"

namespace Kit::OpenGL {

void ShaderProgramObject::addUniform(const std::string& name, std::shared_ptr<Uniform> value)
{
    mUniforms.emplace_back(name, std::move(value));
}

void ShaderProgramObject::addTexture(const std::string& name, std::shared_ptr<UniformTexture> value)
{
    mTextures.emplace_back(name, std::move(value));
}

void ShaderProgramObject::use() const
{
    if (!mProgram)
        return;
    mProgram->use();
    updateUniforms();
}

void ShaderProgramObject::updateUniforms() const
{
    if (!mProgram)
        return;
    for (const auto& [name, value] : mUniforms) {
        if (!value)
            continue;
        GLint location = mProgram->getUniformLocation(name);
        if (location >= 0)
            value->apply(location);
    }
    GLint unit = 0;
    for (const auto& [name, value] : mTextures) {
        GLint location = mProgram->getUniformLocation(name);
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        if (value && value->getValue())
            value->getValue()->bind();
        if (location >= 0)
            glUniform1i(location, unit);
        ++unit;
    }
    if (unit > 0)
        glActiveTexture(GL_TEXTURE0);
}

} // namespace Kit::OpenGL
