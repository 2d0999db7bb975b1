#pragma once

#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/OpenGL/GeometryData.h"
#include "Kit/Resource/FileController.h"

#include <memory>
#include <string>

namespace Kit::OpenGL {

// An array buffer filled from a model file in the kit's geometry folder
// ("Geometry/"), read by the geometry loader registered for the file's
// extension ("obj", "atb"). The first attribute can be given another name
// (a tangent file's single attribute becomes "aTangent"). Used through
// FileManager<ArrayBuffer> (cached by file name) or on its own.
class ArrayBufferControlFile : public Resource::FileController<ArrayBuffer>
{
public:
    explicit ArrayBufferControlFile(const std::string& filename);
    ~ArrayBufferControlFile() override = default;

    ArrayBufferControlFile& firstAttributeName(const std::string& name)
    {
        mFirstAttributeName = name;
        return *this;
    }

    // The buffer, or null (with a log line naming the file) when the file is
    // missing, damaged or of a kind no loader reads.
    std::shared_ptr<ArrayBuffer> create() override;

    // Reloads the data into the same buffer object when the file changed.
    bool update(std::shared_ptr<ArrayBuffer>& buffer) override;

    // Reads the file through the loader for its extension; null on failure.
    static std::shared_ptr<GeometryData> loadGeometry(const std::string& filename);

    // Replaces the buffer's attributes and data with those of the geometry.
    static void fill(ArrayBuffer& buffer, const GeometryData& geometry);

private:
    std::string mFirstAttributeName;
};

} // namespace Kit::OpenGL
