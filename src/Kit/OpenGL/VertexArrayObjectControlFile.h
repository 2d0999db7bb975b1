#pragma once

#include "Kit/OpenGL/LocationMappings.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Resource/FileController.h"

#include <memory>
#include <string>

namespace Kit::OpenGL {

// A vertex array over one array buffer filled from a model file in the kit's
// geometry folder ("Geometry/"), read by the geometry loader registered for
// the file's extension. Attribute locations come from the table when one is
// given, else from the kit's convention (aPosition 0, aNormal 1, aTexCoord 2,
// aTangent 3). Used through FileManager<VertexArrayObject> (cached by file
// name, reloaded in place when the file changes) or on its own.
class VertexArrayObjectControlFile : public Resource::FileController<VertexArrayObject>
{
public:
    explicit VertexArrayObjectControlFile(const std::string& filename);
    ~VertexArrayObjectControlFile() override = default;

    VertexArrayObjectControlFile& mode(GLenum value) { mMode = value; return *this; }
    VertexArrayObjectControlFile& attributeLocations(std::shared_ptr<LocationMappings> locations)
    {
        mAttributeLocations = std::move(locations);
        return *this;
    }

    // The vertex array, or null (with a log line naming the file) when the
    // file is missing, damaged or of a kind no loader reads.
    std::shared_ptr<VertexArrayObject> create() override;

    // Reloads the model into the same vertex array (and its buffer) when the
    // file changed; the locations are applied again. A failed reload keeps
    // the old model.
    bool update(std::shared_ptr<VertexArrayObject>& vao) override;

private:
    std::shared_ptr<LocationMappings> locations() const;

    GLenum mMode = GL_TRIANGLES;
    std::shared_ptr<LocationMappings> mAttributeLocations;
};

} // namespace Kit::OpenGL
