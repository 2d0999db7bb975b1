/*
 * Loads a model file into one array buffer and a vertex array, and reloads it when the file's
 * modification time changes. create() and update() share the same steps: load the geometry, fill
 * the buffer, attach all of its attributes and apply the locations.
 */
#include "Kit/OpenGL/VertexArrayObjectControlFile.h"

#include "Kit/Base/FileHelpers.h"
#include "Kit/Base/Settings.h"
#include "Kit/OpenGL/ArrayBufferControlFile.h"
#include "Kit/OpenGL/AttributeLocations.h"
#include "Kit/Utils/Log.h"

namespace Kit::OpenGL {

VertexArrayObjectControlFile::VertexArrayObjectControlFile(const std::string& filename)
    : FileController<VertexArrayObject>(filename, Base::Settings::the()->getFullGeometryPath())
{
}

std::shared_ptr<LocationMappings> VertexArrayObjectControlFile::locations() const
{
    // A given table wins outright. Otherwise the four conventional names are mapped to their
    // default locations, in a new table each call.
    if (mAttributeLocations)
        return mAttributeLocations;
    auto convention = std::make_shared<LocationMappings>();
    for (std::string_view name : {AttributeLocations::PositionName, AttributeLocations::NormalName,
                                  AttributeLocations::TexCoordName, AttributeLocations::TangentName})
        convention->setLocation(std::string(name), AttributeLocations::defaultLocation(name));
    return convention;
}

std::shared_ptr<VertexArrayObject> VertexArrayObjectControlFile::create()
{
    // The time is stored before loading, so after a failed load update() does not retry until the
    // file changes again.
    mModificationTime = Base::FileHelpers::getFileModificationTime(mFullFilePath);
    std::shared_ptr<GeometryData> geometry = ArrayBufferControlFile::loadGeometry(mFilename);
    if (!geometry)
        return nullptr;
    auto buffer = std::make_shared<ArrayBuffer>(GL_STATIC_DRAW);
    ArrayBufferControlFile::fill(*buffer, *geometry);
    auto vao = std::make_shared<VertexArrayObject>(mMode);
    vao->attachAllAttributes(buffer);
    vao->setAttributeLocations(locations());
    return vao;
}

bool VertexArrayObjectControlFile::update(std::shared_ptr<VertexArrayObject>& vao)
{
    const auto now = Base::FileHelpers::getFileModificationTime(mFullFilePath);
    if (now == mModificationTime)
        return false;
    // Stored before the reload, so a broken file is reported once rather than at every check.
    mModificationTime = now;
    std::shared_ptr<GeometryData> geometry = ArrayBufferControlFile::loadGeometry(mFilename);
    if (!geometry) {
        Utils::error() << "Keeping the previous model of " << mFullFilePath << std::endl;
        return false;
    }
    if (!vao)
        vao = std::make_shared<VertexArrayObject>(mMode);
    // The first attached buffer is refilled, so every holder of that buffer sees the new model; an
    // array with no buffer gets a new one.
    std::vector<std::shared_ptr<ArrayBuffer>> buffers = vao->getArrayBuffers();
    std::shared_ptr<ArrayBuffer> buffer =
        buffers.empty() ? std::make_shared<ArrayBuffer>(GL_STATIC_DRAW) : buffers.front();
    ArrayBufferControlFile::fill(*buffer, *geometry);
    // attachAllAttributes appends to the list, and the new layout may differ, so the old
    // attributes are removed first.
    vao->detachAllAttributes();
    vao->attachAllAttributes(buffer);
    vao->setAttributeLocations(locations());
    Utils::message() << "Reloaded model " << mFullFilePath << std::endl;
    return true;
}

} // namespace Kit::OpenGL
