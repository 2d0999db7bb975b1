/*
 * Wraps one GL vertex array object. The attribute list (buffer, index within the buffer, location)
 * and the optional element buffer are kept on the CPU side and written into the GL object by the
 * set-up methods. Those methods bind the object through VertexArrayBinding, so the caller's
 * binding is restored when they return. update() and setAttributeLocations() write the list to GL
 * again. A draw takes its count from the element buffer, or else from the shortest per-vertex
 * buffer.
 */
#include "Kit/OpenGL/VertexArrayObject.h"

#include <algorithm>
#include <set>

namespace Kit::OpenGL {

namespace {
// Binds a vertex array for set-up and binds the previous one again afterwards.
class VertexArrayBinding
{
public:
    explicit VertexArrayBinding(GLuint array)
    {
        // The previous binding is read before binding this array, so the destructor can restore it
        // on every return path.
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &mPrevious);
        glBindVertexArray(array);
    }
    ~VertexArrayBinding() { glBindVertexArray(GLuint(mPrevious)); }

private:
    GLint mPrevious = 0;
};
} // namespace

VertexArrayObject::VertexArrayObject(GLenum mode) : mMode(mode)
{
    glGenVertexArrays(1, &mObjectName);
}

VertexArrayObject::~VertexArrayObject()
{
    glDeleteVertexArrays(1, &mObjectName);
}

GLint VertexArrayObject::freeLocation() const
{
    // Collects the used locations, then counts up from 0 to the first gap; with 0, 1 and 3 in use
    // it returns 2.
    std::set<GLint> used;
    for (const Attribute& attribute : mAttributes)
        used.insert(attribute.location);
    GLint location = 0;
    while (used.count(location) != 0)
        ++location;
    return location;
}

void VertexArrayObject::attachAttribute(const std::shared_ptr<ArrayBuffer>& buffer, std::size_t attributeIndex,
                                        GLint location)
{
    // A null buffer or an index past the buffer's attributes leaves the array unchanged.
    if (!buffer || attributeIndex >= buffer->getAttributes().size())
        return;
    if (location < 0)
        location = freeLocation();
    mAttributes.push_back({buffer, attributeIndex, location});
    // The attribute pointer is VAO state, so it has to be set while this array is bound.
    VertexArrayBinding binding(mObjectName);
    buffer->setAttributePointer(attributeIndex, GLuint(location));
}

void VertexArrayObject::attachAllAttributes(const std::shared_ptr<ArrayBuffer>& buffer)
{
    if (!buffer)
        return;
    for (std::size_t i = 0; i < buffer->getAttributes().size(); ++i)
        attachAttribute(buffer, i);
}

void VertexArrayObject::detachAllAttributes()
{
    VertexArrayBinding binding(mObjectName);
    // Turns off every listed location in GL before the list is emptied; the pointers themselves
    // are left set but disabled.
    for (const Attribute& attribute : mAttributes)
        glDisableVertexAttribArray(GLuint(attribute.location));
    mAttributes.clear();
}

void VertexArrayObject::attachElementArrayBuffer(const std::shared_ptr<ElementArrayBuffer>& buffer)
{
    mElementArrayBuffer = buffer;
    // The element buffer binding belongs to the VAO too; a null buffer unbinds it.
    VertexArrayBinding binding(mObjectName);
    if (buffer)
        buffer->bind();
    else
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void VertexArrayObject::setAttributeLocations(const std::shared_ptr<LocationMappings>& locations)
{
    if (!locations)
        return;
    // Works on a copy in three passes, so the old locations stay readable. Example: aPosition is
    // at 0 and aColor at 1, and the table says aPosition 1. Pass one moves aPosition to 1 and
    // marks aColor -1. Pass two sees that aColor's old 1 is taken. Pass three gives aColor the
    // smallest free location, 0.
    std::vector<Attribute> moved = mAttributes;
    std::set<GLint> taken;
    for (Attribute& attribute : moved) {
        const std::string& name = attribute.arrayBuffer->getAttributes()[attribute.attributeIndex].name;
        GLint location = locations->getLocation(name);
        if (location >= 0) {
            attribute.location = location;
            taken.insert(location);
        } else {
            attribute.location = -1;
        }
    }
    // The others keep their place where it is still free.
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (moved[i].location >= 0)
            continue;
        // The copy keeps the same order, so index i in mAttributes is the same attribute's old
        // location.
        GLint previous = mAttributes[i].location;
        if (taken.count(previous) == 0) {
            moved[i].location = previous;
            taken.insert(previous);
        }
    }
    for (Attribute& attribute : moved) {
        if (attribute.location >= 0)
            continue;
        GLint location = 0;
        while (taken.count(location) != 0)
            ++location;
        attribute.location = location;
        taken.insert(location);
    }
    // The old locations are disabled first; update() then sets pointers at the new ones from the
    // reassigned list.
    detachAllAttributes();
    mAttributes = moved;
    update();
}

std::shared_ptr<LocationMappings> VertexArrayObject::getAttributeLocations() const
{
    auto table = std::make_shared<LocationMappings>();
    for (const Attribute& attribute : mAttributes)
        table->setLocation(attribute.arrayBuffer->getAttributes()[attribute.attributeIndex].name, attribute.location);
    return table;
}

std::vector<std::shared_ptr<ArrayBuffer>> VertexArrayObject::getArrayBuffers() const
{
    // A linear search keeps attachment order and lists each buffer once.
    std::vector<std::shared_ptr<ArrayBuffer>> buffers;
    for (const Attribute& attribute : mAttributes)
        if (std::find(buffers.begin(), buffers.end(), attribute.arrayBuffer) == buffers.end())
            buffers.push_back(attribute.arrayBuffer);
    return buffers;
}

GLsizei VertexArrayObject::getElements() const
{
    // When an element buffer is attached, its index count decides alone.
    if (mElementArrayBuffer)
        return mElementArrayBuffer->getElements();
    bool any = false;
    GLsizei count = 0;
    for (const Attribute& attribute : mAttributes) {
        // Instanced attributes (divisor other than 0) count instances rather than vertices, so
        // they are left out. Buffers of 36 and 24 records give 24. With no per-vertex attribute
        // the count is 0.
        if (attribute.arrayBuffer->getAttributes()[attribute.attributeIndex].divisor != 0)
            continue;
        GLsizei elements = attribute.arrayBuffer->getElements();
        count = any ? std::min(count, elements) : elements;
        any = true;
    }
    return count;
}

void VertexArrayObject::draw(GLsizei instances) const
{
    const GLsizei count = getElements();
    // With a count of 0 nothing is drawn.
    if (count <= 0)
        return;
    if (mElementArrayBuffer) {
        // Indices are read as GL_UNSIGNED_INT from the start of the element buffer.
        if (instances == 1)
            glDrawElements(mMode, count, GL_UNSIGNED_INT, nullptr);
        else
            glDrawElementsInstanced(mMode, count, GL_UNSIGNED_INT, nullptr, instances);
    } else {
        if (instances == 1)
            glDrawArrays(mMode, 0, count);
        else
            glDrawArraysInstanced(mMode, 0, count, instances);
    }
}

void VertexArrayObject::render() const
{
    GLint previous = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previous);
    bind();
    draw();
    glBindVertexArray(GLuint(previous));
}

void VertexArrayObject::update()
{
    // The element buffer is bound again as well, since that binding is part of this array's state.
    VertexArrayBinding binding(mObjectName);
    for (const Attribute& attribute : mAttributes)
        attribute.arrayBuffer->setAttributePointer(attribute.attributeIndex, GLuint(attribute.location));
    if (mElementArrayBuffer)
        mElementArrayBuffer->bind();
}

} // namespace Kit::OpenGL
