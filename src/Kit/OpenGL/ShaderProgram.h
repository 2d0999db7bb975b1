#pragma once

#include "Kit/OpenGL/GL.h"
#include "Kit/OpenGL/LocationMappings.h"
#include "Kit/OpenGL/Shader.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kit::OpenGL {

// A linked shader program. It remembers the attribute locations, fragment
// output locations and transform-feedback outputs it was given, so that a
// rebuild from new shader sources (hot reload) keeps them; the GL program
// object may change on a rebuild, the ShaderProgram object does not.
class ShaderProgram
{
public:
    ShaderProgram();
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint getObjectName() const { return mObjectName; }
    // The name used in log lines (its files).
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }

    void attachShader(std::shared_ptr<Shader> shader);
    const std::vector<std::shared_ptr<Shader>>& getShaders() const { return mShaders; }

    // Links with the remembered locations and outputs; logs the linker's
    // report on failure.
    bool link();
    bool isLinked() const { return mLinked; }

    // Builds a new GL program from the shaders with every remembered location
    // and output and, when it links, puts it in place of the current one. On
    // failure nothing changes. Answers whether it linked.
    bool rebuild(std::vector<std::shared_ptr<Shader>> shaders);

    // Makes the program current.
    void use() const { glUseProgram(mObjectName); }

    // The active vertex attributes and their locations, as a new table.
    std::shared_ptr<LocationMappings> getAttributeLocations() const;

    // Binds every name of the table to its location, remembers it and relinks
    // when a name that the program has got another location. True when the
    // program is linked afterwards.
    bool setAttributeLocations(const std::shared_ptr<LocationMappings>& locations);
    bool setFragmentDataLocations(const std::shared_ptr<LocationMappings>& locations);

    // Gives every active attribute that the table lacks a location that the
    // table does not use yet, relinks when needed, and adds those names to the
    // table, so programs that share the table agree on every location.
    bool fillAttributeLocations(const std::shared_ptr<LocationMappings>& locations);

    // Remember locations or outputs for the next link without linking now
    // (for a program that is being put together).
    void bindAttributeLocations(const LocationMappings& locations);
    void bindFragmentDataLocations(const LocationMappings& locations);
    void declareTransformFeedbackVaryings(const std::vector<std::string>& varyings,
                                          GLenum bufferMode = GL_INTERLEAVED_ATTRIBS);

    // Declares the outputs written by transform feedback and relinks.
    bool setTransformFeedbackVaryings(const std::vector<std::string>& varyings,
                                      GLenum bufferMode = GL_INTERLEAVED_ATTRIBS);

    // A uniform's location; asked of OpenGL once per name and link.
    GLint getUniformLocation(const std::string& name) const;
    GLint getAttributeLocation(const std::string& name) const;
    GLint getFragmentDataLocation(const std::string& name) const;

    // Changes with every link and rebuild (the uniforms' locations and values
    // are those of a new program then); never 0.
    std::uint64_t getGeneration() const { return mGeneration; }

    // For uploads that skip what the program already holds: whether the
    // location does not hold version `version` of the value `source` yet. When
    // it does not, the upload that follows is noted as done. Version 0 always
    // needs an upload and is never noted.
    bool needsUpload(GLint location, const void* source, std::uint64_t version) const;

    // Set a uniform by name on this program, which must be current. A name
    // that the program lacks sets nothing.
    void setUniform(const std::string& name, GLint value) const;
    void setUniform(const std::string& name, GLfloat value) const;
    void setUniform(const std::string& name, const glm::vec2& value) const;
    void setUniform(const std::string& name, const glm::vec3& value) const;
    void setUniform(const std::string& name, const glm::vec4& value) const;
    void setUniform(const std::string& name, const glm::mat3& value) const;
    void setUniform(const std::string& name, const glm::mat4& value) const;

private:
    bool linkObject(GLuint program);
    void applyRemembered(GLuint program) const;
    // Forgets locations and uploads after a link; the next generation begins.
    void linked();
    // The location of a name set directly, whose upload note no longer holds.
    GLint directLocation(const std::string& name) const;

    struct Upload {
        const void* source = nullptr;
        std::uint64_t version = 0;
    };

    GLuint mObjectName = 0;
    bool mLinked = false;
    std::string mName;
    std::vector<std::shared_ptr<Shader>> mShaders;
    LocationMappings mAttributeBindings;
    LocationMappings mFragmentDataBindings;
    std::vector<std::string> mFeedbackVaryings;
    GLenum mFeedbackMode = GL_INTERLEAVED_ATTRIBS;
    std::uint64_t mGeneration = 1;
    mutable std::unordered_map<std::string, GLint> mUniformLocations;
    // By location: the value and version last uploaded there.
    mutable std::vector<Upload> mUploads;
};

} // namespace Kit::OpenGL
