#pragma once

#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/Uniform.h"
#include "Kit/OpenGL/UniformTexture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kit::OpenGL {

// A shader program with the uniform values and textures attached to it by
// name. use() makes the program current and uploads them; the i-th attached
// texture goes to texture unit i. A name that the program lacks uploads
// nothing. The locations are looked up once per link of the program (a
// program rebuilt by a hot reload is looked up afresh), and a value is only
// uploaded when the program does not hold that version of it yet; the
// textures are bound at every use.
class ShaderProgramObject
{
public:
    using UniformAttachment = std::pair<std::string, std::shared_ptr<Uniform>>;
    using TextureAttachment = std::pair<std::string, std::shared_ptr<UniformTexture>>;

    explicit ShaderProgramObject(std::shared_ptr<ShaderProgram> program) : mProgram(std::move(program)) {}

    const std::shared_ptr<ShaderProgram>& getShaderProgram() const { return mProgram; }

    void addUniform(const std::string& name, std::shared_ptr<Uniform> value);
    void addTexture(const std::string& name, std::shared_ptr<UniformTexture> value);
    const std::vector<UniformAttachment>& getUniforms() const { return mUniforms; }
    const std::vector<TextureAttachment>& getTextures() const { return mTextures; }

    // Makes the program current and uploads every attached value.
    void use() const;

    // Uploads every attached value that changed into the current program,
    // which must be this one; binds texture i to unit i. Texture unit 0 is
    // active afterwards.
    void updateUniforms() const;

private:
    // Looks the attachments' locations up when the program was linked since.
    void resolveLocations() const;

    std::shared_ptr<ShaderProgram> mProgram;
    std::vector<UniformAttachment> mUniforms;
    std::vector<TextureAttachment> mTextures;
    mutable std::vector<GLint> mUniformLocations;
    mutable std::vector<GLint> mTextureLocations;
    // The program generation the locations belong to; 0 for none yet.
    mutable std::uint64_t mResolvedGeneration = 0;
};

} // namespace Kit::OpenGL
