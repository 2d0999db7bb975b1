#pragma once

#include "Kit/OpenGL/GL.h"

#include <cstddef>

namespace Kit::OpenGL {

// One OpenGL buffer object for a fixed target, with its usage and the size of
// the data last given to it. Owns the GL name.
class Buffer
{
public:
    Buffer(GLenum target, GLenum usage);
    virtual ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    GLuint getObjectName() const { return mObjectName; }
    GLenum getTarget() const { return mTarget; }
    GLenum getUsage() const { return mUsage; }
    void setUsage(GLenum usage) { mUsage = usage; }
    // Bytes of the data store.
    GLsizeiptr getSize() const { return mSize; }

    void bind() const { glBindBuffer(mTarget, mObjectName); }

    // Binds the buffer and gives it a new data store of size bytes, filled
    // from data (or left undefined when data is null), with the buffer's usage.
    void setData(GLsizeiptr size, const void* data);
    void setData(GLsizeiptr size, const void* data, GLenum usage);
    // Binds the buffer and replaces part of its data.
    void setSubData(GLintptr offset, GLsizeiptr size, const void* data);

protected:
    GLuint mObjectName = 0;
    GLenum mTarget;
    GLenum mUsage;
    GLsizeiptr mSize = 0;
};

} // namespace Kit::OpenGL
