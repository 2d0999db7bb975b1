#pragma once

#include <GL/glew.h>

#include <string>

namespace Kit::OpenGL {

// How one vertex attribute lies in an interleaved vertex record: its shader
// name, the GL component type (GL_FLOAT, GL_INT, ...), the number of
// components (1 to 4), whether fixed-point values are normalised, whether it
// is an integer attribute (read with glVertexAttribIPointer), its instance
// divisor (0 = per vertex) and its byte offset within the record.
struct VertexAttribute {
    std::string name;
    GLenum type = GL_FLOAT;
    GLint components = 0;
    bool normalized = false;
    bool integer = false;
    GLuint divisor = 0;
    GLuint offset = 0;

    bool operator==(const VertexAttribute&) const = default;
};

} // namespace Kit::OpenGL
