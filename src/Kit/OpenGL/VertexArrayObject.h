#pragma once

#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/OpenGL/ElementArrayBuffer.h"
#include "Kit/OpenGL/GL.h"
#include "Kit/OpenGL/LocationMappings.h"

#include <memory>
#include <vector>

namespace Kit::OpenGL {

// A vertex array object: attributes taken from array buffers, each at a
// location, an optional element buffer and the primitive mode to draw.
//
// Two ways to draw: render() binds the array, draws and binds the array that
// was bound before again; bind() followed by draw() leaves it bound.
// A draw is indexed when there is an element buffer, else it covers all
// vertices (the fewest records among the attached per-vertex buffers).
class VertexArrayObject
{
public:
    struct Attribute {
        std::shared_ptr<ArrayBuffer> arrayBuffer;
        std::size_t attributeIndex = 0; // within the buffer's attributes
        GLint location = -1;
    };

    explicit VertexArrayObject(GLenum mode = GL_TRIANGLES);
    ~VertexArrayObject();
    VertexArrayObject(const VertexArrayObject&) = delete;
    VertexArrayObject& operator=(const VertexArrayObject&) = delete;

    GLuint getObjectName() const { return mObjectName; }
    GLenum getMode() const { return mMode; }
    void setMode(GLenum mode) { mMode = mode; }

    void bind() const { glBindVertexArray(mObjectName); }

    // Attaches one attribute of the buffer; a location of -1 takes the
    // smallest location that no attached attribute uses.
    void attachAttribute(const std::shared_ptr<ArrayBuffer>& buffer, std::size_t attributeIndex,
                         GLint location = -1);
    // Attaches every attribute of the buffer, in its order.
    void attachAllAttributes(const std::shared_ptr<ArrayBuffer>& buffer);
    void detachAllAttributes();
    void attachElementArrayBuffer(const std::shared_ptr<ElementArrayBuffer>& buffer);

    // Moves the attributes whose names the table holds to the table's
    // locations; another attribute keeps its location unless that is now
    // taken, in which case it moves to a free one.
    void setAttributeLocations(const std::shared_ptr<LocationMappings>& locations);
    // Attribute name to location.
    std::shared_ptr<LocationMappings> getAttributeLocations() const;

    const std::vector<Attribute>& getAttributes() const { return mAttributes; }
    // The attached array buffers, each once, in attachment order.
    std::vector<std::shared_ptr<ArrayBuffer>> getArrayBuffers() const;
    const std::shared_ptr<ElementArrayBuffer>& getElementArrayBuffer() const { return mElementArrayBuffer; }

    // Indices to draw with an element buffer, else vertices.
    GLsizei getElements() const;

    // Draws with this array bound (see bind()).
    void draw(GLsizei instances = 1) const;
    void drawArrays(GLint first, GLsizei count) const { glDrawArrays(mMode, first, count); }
    // Binds, draws once and binds the previously bound array again.
    void render() const;

    // Points every attribute at its buffer again (after a buffer's layout changed).
    void update();

private:
    GLint freeLocation() const;

    GLuint mObjectName = 0;
    GLenum mMode;
    std::vector<Attribute> mAttributes;
    std::shared_ptr<ElementArrayBuffer> mElementArrayBuffer;
};

} // namespace Kit::OpenGL
