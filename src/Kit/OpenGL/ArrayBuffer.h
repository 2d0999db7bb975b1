#pragma once

#include "Kit/OpenGL/Buffer.h"
#include "Kit/OpenGL/VertexAttribute.h"

#include <string>
#include <vector>

namespace Kit::OpenGL {

// A vertex buffer (GL_ARRAY_BUFFER) of interleaved records and the description
// of the attributes within a record.
class ArrayBuffer : public Buffer
{
public:
    explicit ArrayBuffer(GLenum usage = GL_STATIC_DRAW) : Buffer(GL_ARRAY_BUFFER, usage) {}

    // Appends an attribute at the end of the record; the stride grows by its size.
    void defineAttribute(const std::string& name, GLenum type, GLint components, bool normalized = false,
                         bool integer = false, GLuint divisor = 0);
    // Appends an attribute as described (its offset is taken as given) and
    // keeps the stride at least as large as the attribute's end.
    void addAttribute(const VertexAttribute& attribute);
    void removeAttributes();

    const std::vector<VertexAttribute>& getAttributes() const { return mAttributes; }
    // Index of the attribute of that name, -1 when there is none.
    int getAttributeIndex(const std::string& name) const;
    void setAttributeName(std::size_t index, const std::string& name);

    GLsizei getStride() const { return mStride; }
    void setStride(GLsizei stride) { mStride = stride; }

    // Whole records in the data store.
    GLsizei getElements() const { return mStride == 0 ? 0 : GLsizei(mSize / mStride); }

    // Points the vertex array bound now at the attribute and enables it.
    void setAttributePointer(std::size_t index, GLuint location) const;

private:
    std::vector<VertexAttribute> mAttributes;
    GLsizei mStride = 0;
};

} // namespace Kit::OpenGL
