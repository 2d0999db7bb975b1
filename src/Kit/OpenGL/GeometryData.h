#pragma once

#include "Kit/OpenGL/VertexAttribute.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Kit::OpenGL {

// Vertex data read from a model file, ready to be uploaded into an array
// buffer: one array of floats holding interleaved vertex records, the
// description of each attribute within a record, and the record size
// (stride) in bytes. Plain CPU-side data; no OpenGL call is made here.
//
// Triangles are listed vertex by vertex (three records per triangle), so a
// draw of getVertexCount() vertices as GL_TRIANGLES shows the model.
class GeometryData
{
public:
    const std::vector<float>& getData() const { return mData; }
    void setData(std::vector<float> data) { mData = std::move(data); }

    // Size of the data in bytes.
    std::size_t getSize() const { return mData.size() * sizeof(float); }

    // Bytes from one vertex record to the next.
    unsigned int getStrideSize() const { return mStrideSize; }
    void setStrideSize(unsigned int bytes) { mStrideSize = bytes; }

    const std::vector<VertexAttribute>& getAttributes() const { return mAttributes; }
    void addAttribute(VertexAttribute attribute) { mAttributes.push_back(std::move(attribute)); }
    void setAttributes(std::vector<VertexAttribute> attributes) { mAttributes = std::move(attributes); }

    // The attribute of that name, or null.
    const VertexAttribute* findAttribute(const std::string& name) const;

    // Number of whole vertex records, 0 when the stride is 0.
    std::size_t getVertexCount() const { return mStrideSize == 0 ? 0 : getSize() / mStrideSize; }

private:
    std::vector<float> mData;
    std::vector<VertexAttribute> mAttributes;
    unsigned int mStrideSize = 0;
};

} // namespace Kit::OpenGL
