/*
 * Wraps one GL buffer name from construction to destruction. The data calls bind first, so they
 * leave this buffer bound to its target.
 */
#include "Kit/OpenGL/Buffer.h"

namespace Kit::OpenGL {

Buffer::Buffer(GLenum target, GLenum usage) : mTarget(target), mUsage(usage)
{
    glGenBuffers(1, &mObjectName);
}

Buffer::~Buffer()
{
    glDeleteBuffers(1, &mObjectName);
}

void Buffer::setData(GLsizeiptr size, const void* data)
{
    bind();
    glBufferData(mTarget, size, data, mUsage);
    // Only setData records the size; setSubData leaves it unchanged.
    mSize = size;
}

void Buffer::setData(GLsizeiptr size, const void* data, GLenum usage)
{
    mUsage = usage;
    setData(size, data);
}

void Buffer::setSubData(GLintptr offset, GLsizeiptr size, const void* data)
{
    bind();
    glBufferSubData(mTarget, offset, size, data);
}

} // namespace Kit::OpenGL
