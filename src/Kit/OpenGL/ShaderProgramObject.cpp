/*
 * Uploads a ShaderProgram's attached uniform values and textures when it is used. Locations are
 * cached per program generation, and each upload goes through the program's needsUpload() so
 * unchanged values are skipped.
 */
#include "Kit/OpenGL/ShaderProgramObject.h"

namespace Kit::OpenGL {

namespace {
// The source noted for a sampler's unit number (its version is unit + 1).
const char kSamplerUnit = 0;
} // namespace

void ShaderProgramObject::addUniform(const std::string& name, std::shared_ptr<Uniform> value)
{
    mUniforms.emplace_back(name, std::move(value));
    // Since a generation is never 0, this forces a new lookup, so the location vectors grow to
    // match the attachment lists before they are indexed.
    mResolvedGeneration = 0;
}

void ShaderProgramObject::addTexture(const std::string& name, std::shared_ptr<UniformTexture> value)
{
    mTextures.emplace_back(name, std::move(value));
    mResolvedGeneration = 0;
}

void ShaderProgramObject::use() const
{
    // A null program makes use() and updateUniforms() do nothing.
    if (!mProgram)
        return;
    mProgram->use();
    updateUniforms();
}

void ShaderProgramObject::resolveLocations() const
{
    // Any link or rebuild changes the generation, so stale locations are replaced here.
    if (mResolvedGeneration == mProgram->getGeneration())
        return;
    mUniformLocations.clear();
    for (const auto& attachment : mUniforms)
        mUniformLocations.push_back(mProgram->getUniformLocation(attachment.first));
    mTextureLocations.clear();
    for (const auto& attachment : mTextures)
        mTextureLocations.push_back(mProgram->getUniformLocation(attachment.first));
    mResolvedGeneration = mProgram->getGeneration();
}

void ShaderProgramObject::updateUniforms() const
{
    if (!mProgram)
        return;
    resolveLocations();
    for (std::size_t i = 0; i < mUniforms.size(); ++i) {
        const Uniform* value = mUniforms[i].second.get();
        const GLint location = mUniformLocations[i];
        // The check is keyed by the Uniform's address and version: an unchanged version of the
        // same object at the same location is skipped.
        if (value && location >= 0 && mProgram->needsUpload(location, value, value->getVersion()))
            value->apply(location);
    }
    for (std::size_t unit = 0; unit < mTextures.size(); ++unit) {
        const auto& value = mTextures[unit].second;
        // The unit is activated and the texture bound at every call, even when the sampler upload
        // is skipped.
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        if (value && value->getValue())
            value->getValue()->bind();
        const GLint location = mTextureLocations[unit];
        // All samplers note the same source; the version is unit + 1, so unit 0 gives version 1
        // and never the always-upload version 0.
        if (location >= 0 && mProgram->needsUpload(location, &kSamplerUnit, unit + 1))
            glUniform1i(location, GLint(unit));
    }
    // Leaves unit 0 active for code that follows.
    if (!mTextures.empty())
        glActiveTexture(GL_TEXTURE0);
}

} // namespace Kit::OpenGL
