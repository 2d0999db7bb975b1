#pragma once

#include "Kit/OpenGL/Buffer.h"

namespace Kit::OpenGL {

// An index buffer (GL_ELEMENT_ARRAY_BUFFER) of unsigned 32-bit indices.
// Binding it changes the element buffer of the vertex array bound now.
class ElementArrayBuffer : public Buffer
{
public:
    explicit ElementArrayBuffer(GLenum usage = GL_STATIC_DRAW) : Buffer(GL_ELEMENT_ARRAY_BUFFER, usage) {}

    GLenum getType() const { return GL_UNSIGNED_INT; }
    // Number of indices in the data store.
    GLsizei getElements() const { return GLsizei(mSize / GLsizeiptr(sizeof(GLuint))); }
};

} // namespace Kit::OpenGL
