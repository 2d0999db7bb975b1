/*
 * Collects a program and named uniform and texture attachments; create() hands them to a new
 * ShaderProgramObject. Each create() builds a separate object from the same stored program and
 * copies of the same shared pointers, so objects built from one control share their Uniform and
 * UniformTexture values.
 */
#pragma once

#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/Uniform.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/Resource/BasicCreateController.h"

#include <memory>
#include <string>
#include <vector>

namespace Kit::OpenGL {

// Builds a ShaderProgramObject: the program, then its uniform values and
// textures by name, in attachment order (the order of the textures fixes
// their units).
class ShaderProgramObjectControl : public Resource::BasicCreateController<ShaderProgramObject>
{
public:
    struct UniformAttachmentDefine {
        std::string name;
        std::shared_ptr<Uniform> uniform;
    };
    struct UniformTextureAttachmentDefine {
        std::string name;
        std::shared_ptr<UniformTexture> texture;
    };

    explicit ShaderProgramObjectControl(std::shared_ptr<ShaderProgram> program) : mProgram(std::move(program)) {}

    // Names are not checked against the program here; a repeated name gets its own entry.
    ShaderProgramObjectControl& uniform(const std::string& name, std::shared_ptr<Uniform> value)
    {
        mUniformAttachmentDefines.push_back({name, std::move(value)});
        return *this;
    }
    // A texture's unit is its index in this list, counted from 0; a repeated name takes a further
    // unit.
    ShaderProgramObjectControl& uniformTexture(const std::string& name, std::shared_ptr<UniformTexture> value)
    {
        mUniformTextureAttachmentDefines.push_back({name, std::move(value)});
        return *this;
    }

    const std::shared_ptr<ShaderProgram>& getShaderProgram() const { return mProgram; }
    const std::vector<UniformAttachmentDefine>& getUniformAttachmentDefines() const
    {
        return mUniformAttachmentDefines;
    }
    const std::vector<UniformTextureAttachmentDefine>& getUniformTextureAttachmentDefines() const
    {
        return mUniformTextureAttachmentDefines;
    }

    // Always a program object; with a null program its use() does nothing.
    std::shared_ptr<ShaderProgramObject> create() override
    {
        // The program pointer is passed on as stored, null included.
        auto object = std::make_shared<ShaderProgramObject>(mProgram);
        // Uniforms are added before textures; the two lists are kept apart, so this order does not
        // change the units.
        for (const auto& define : mUniformAttachmentDefines)
            object->addUniform(define.name, define.uniform);
        for (const auto& define : mUniformTextureAttachmentDefines)
            object->addTexture(define.name, define.texture);
        return object;
    }

private:
    std::shared_ptr<ShaderProgram> mProgram;
    std::vector<UniformAttachmentDefine> mUniformAttachmentDefines;
    std::vector<UniformTextureAttachmentDefine> mUniformTextureAttachmentDefines;
};

} // namespace Kit::OpenGL
