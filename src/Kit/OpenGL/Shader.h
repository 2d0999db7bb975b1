#pragma once

#include "Kit/OpenGL/GL.h"

#include <memory>
#include <optional>
#include <string>

namespace Kit::OpenGL {

// One compiled shader stage. Owns the GL shader object.
class Shader
{
public:
    explicit Shader(GLenum type);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    GLuint getObjectName() const { return mObjectName; }
    GLenum getType() const { return mType; }

    // Compiles the source; on failure logs the compiler's report with the
    // source name and answers false.
    bool compile(const std::string& source, const std::string& sourceName);

    // Reads and compiles a file; a missing file logs a line naming it. A file
    // that several programs share (the lighting code) is reported once while
    // it stays missing or fails the same way, not once per program.
    static std::shared_ptr<Shader> fromFile(const std::string& path, GLenum type);

    // The stage of a shader file by its ending (vsh/vert, tcsh, tesh,
    // gsh/geo, fsh/frag), 0 for any other ending.
    static GLenum typeFromFileName(const std::string& filename);

private:
    // The compiler's report with the source name when compiling fails.
    std::optional<std::string> compileReport(const std::string& source, const std::string& sourceName);

    GLuint mObjectName = 0;
    GLenum mType;
};

} // namespace Kit::OpenGL
