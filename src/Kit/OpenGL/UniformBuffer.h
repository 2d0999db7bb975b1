#pragma once

#include "Kit/OpenGL/Buffer.h"

namespace Kit::OpenGL {

// A uniform block buffer (GL_UNIFORM_BUFFER).
class UniformBuffer : public Buffer
{
public:
    explicit UniformBuffer(GLenum usage = GL_STREAM_DRAW) : Buffer(GL_UNIFORM_BUFFER, usage) {}

    // Binds the whole buffer to a uniform-block binding point.
    void bindBufferBase(GLuint index) const { glBindBufferBase(GL_UNIFORM_BUFFER, index, mObjectName); }
};

} // namespace Kit::OpenGL
