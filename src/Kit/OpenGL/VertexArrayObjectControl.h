/*
 * Builds a VertexArrayObject from settings gathered by chained setters. create() makes a new array
 * each time it is called, over the same shared buffers. It attaches every attribute of each buffer
 * in the order the buffers were added, then the element buffer, and applies the location table
 * last.
 */
#pragma once

#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/OpenGL/ElementArrayBuffer.h"
#include "Kit/OpenGL/LocationMappings.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Resource/BasicCreateController.h"

#include <memory>
#include <vector>

namespace Kit::OpenGL {

// Builds a vertex array: every attribute of each array buffer in the order
// given, an optional element buffer, then the locations of a table.
class VertexArrayObjectControl : public Resource::BasicCreateController<VertexArrayObject>
{
public:
    explicit VertexArrayObjectControl(GLenum mode = GL_TRIANGLES) : mMode(mode) {}

    VertexArrayObjectControl& mode(GLenum value) { mMode = value; return *this; }
    VertexArrayObjectControl& arrayBuffer(std::shared_ptr<ArrayBuffer> buffer)
    {
        // Buffers add up in call order. That order decides the default locations, because each
        // attribute takes the smallest free location when it is attached.
        mArrayBuffers.push_back(std::move(buffer));
        return *this;
    }
    VertexArrayObjectControl& elementArrayBuffer(std::shared_ptr<ElementArrayBuffer> buffer)
    {
        mElementArrayBuffer = std::move(buffer);
        return *this;
    }
    VertexArrayObjectControl& attributeLocations(std::shared_ptr<LocationMappings> locations)
    {
        mAttributeLocations = std::move(locations);
        return *this;
    }

    std::shared_ptr<VertexArrayObject> create() override
    {
        auto vao = std::make_shared<VertexArrayObject>(mMode);
        for (const auto& buffer : mArrayBuffers)
            vao->attachAllAttributes(buffer);
        if (mElementArrayBuffer)
            vao->attachElementArrayBuffer(mElementArrayBuffer);
        // The table is applied after everything is attached, so the remap sees every attribute.
        // Attributes the table does not name keep their attachment-order location where it is
        // still free.
        if (mAttributeLocations)
            vao->setAttributeLocations(mAttributeLocations);
        return vao;
    }

private:
    GLenum mMode;
    std::vector<std::shared_ptr<ArrayBuffer>> mArrayBuffers;
    std::shared_ptr<ElementArrayBuffer> mElementArrayBuffer;
    std::shared_ptr<LocationMappings> mAttributeLocations;
};

} // namespace Kit::OpenGL
