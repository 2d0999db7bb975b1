/*
 * Describes one interleaved vertex record and hands that layout to OpenGL. defineAttribute places
 * attributes one after another, while addAttribute keeps a given offset; both enlarge the stride
 * to cover the new attribute. setAttributePointer binds this buffer and sets up one attribute on
 * whichever vertex array is bound at the time.
 */
#include "Kit/OpenGL/ArrayBuffer.h"

#include "Kit/OpenGL/Tools.h"

#include <cstdint>

namespace Kit::OpenGL {

void ArrayBuffer::defineAttribute(const std::string& name, GLenum type, GLint components, bool normalized,
                                  bool integer, GLuint divisor)
{
    VertexAttribute attribute;
    attribute.name = name;
    attribute.type = type;
    attribute.components = components;
    attribute.normalized = normalized;
    attribute.integer = integer;
    attribute.divisor = divisor;
    // The new attribute starts where the record ended: with 4-byte floats, a 3-float position
    // makes the stride 12, so a 2-float coordinate gets offset 12 and the stride becomes 20.
    attribute.offset = GLuint(mStride);
    mAttributes.push_back(attribute);
    mStride += GLsizei(typeSize(type) * std::size_t(components));
}

void ArrayBuffer::addAttribute(const VertexAttribute& attribute)
{
    mAttributes.push_back(attribute);
    GLsizei end = GLsizei(attribute.offset + typeSize(attribute.type) * std::size_t(attribute.components));
    // The stride only grows, so an attribute added at a lower offset never shrinks it.
    if (end > mStride)
        mStride = end;
}

void ArrayBuffer::removeAttributes()
{
    mAttributes.clear();
    mStride = 0;
}

int ArrayBuffer::getAttributeIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < mAttributes.size(); ++i)
        if (mAttributes[i].name == name)
            return int(i);
    return -1;
}

void ArrayBuffer::setAttributeName(std::size_t index, const std::string& name)
{
    if (index < mAttributes.size())
        mAttributes[index].name = name;
}

void ArrayBuffer::setAttributePointer(std::size_t index, GLuint location) const
{
    if (index >= mAttributes.size())
        return;
    const VertexAttribute& attribute = mAttributes[index];
    bind();
    // OpenGL expects the byte offset into the bound buffer in the form of a pointer.
    const void* offset = reinterpret_cast<const void*>(std::uintptr_t(attribute.offset));
    if (attribute.integer)
        glVertexAttribIPointer(location, attribute.components, attribute.type, mStride, offset);
    else
        glVertexAttribPointer(location, attribute.components, attribute.type,
                              attribute.normalized ? GL_TRUE : GL_FALSE, mStride, offset);
    // The divisor is set only when it is non-zero, which marks the attribute as advancing per
    // instance.
    if (attribute.divisor != 0)
        glVertexAttribDivisor(location, attribute.divisor);
    glEnableVertexAttribArray(location);
}

} // namespace Kit::OpenGL
