/*
 * Gathers the settings of an array buffer through chained calls and builds it in create. create
 * makes a buffer with the chosen usage, defines the attributes in the order given so that each
 * offset follows the previous one, and then uploads the data if any was given.
 */
#pragma once

#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/Resource/BasicCreateController.h"

#include <memory>
#include <string>
#include <vector>

namespace Kit::OpenGL {

// Builds an array buffer: usage, attributes in record order, optional data.
class ArrayBufferControl : public Resource::BasicCreateController<ArrayBuffer>
{
public:
    ArrayBufferControl() = default;

    ArrayBufferControl& usage(GLenum value) { mUsage = value; return *this; }
    ArrayBufferControl& attribute(const std::string& name, GLenum type, GLint components, bool normalized = false,
                                  bool integer = false, GLuint divisor = 0)
    {
        // The offset stays 0 here because create passes each attribute to defineAttribute, which
        // places it itself.
        mAttributes.push_back({name, type, components, normalized, integer, divisor, 0});
        return *this;
    }
    // The data to upload at creation; the bytes are copied then, not now.
    ArrayBufferControl& data(const void* bytes, GLsizeiptr size)
    {
        // Only the pointer is kept, so the bytes must stay valid until create runs.
        mData = bytes;
        mSize = size;
        return *this;
    }

    std::shared_ptr<ArrayBuffer> create() override
    {
        auto buffer = std::make_shared<ArrayBuffer>(mUsage);
        for (const VertexAttribute& a : mAttributes)
            buffer->defineAttribute(a.name, a.type, a.components, a.normalized, a.integer, a.divisor);
        // A size without data still allocates an undefined store of that size; with neither given,
        // the buffer gets no store.
        if (mData != nullptr || mSize > 0)
            buffer->setData(mSize, mData);
        return buffer;
    }

private:
    GLenum mUsage = GL_STATIC_DRAW;
    std::vector<VertexAttribute> mAttributes;
    const void* mData = nullptr;
    GLsizeiptr mSize = 0;
};

} // namespace Kit::OpenGL
