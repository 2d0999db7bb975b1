/*
 * Builds array buffers from geometry files and refreshes them when a file changes. create and
 * update both read the file through the loader the factory picks by file name. They then copy the
 * attributes, stride and data into the buffer with fill and rename the first attribute if asked.
 * update compares the file's current modification time against the time stored at the last read.
 */
#include "Kit/OpenGL/ArrayBufferControlFile.h"

#include "Kit/Base/FileHelpers.h"
#include "Kit/Base/Settings.h"
#include "Kit/OpenGL/GeometryDataControlFile.h"
#include "Kit/Utils/Log.h"

namespace Kit::OpenGL {

ArrayBufferControlFile::ArrayBufferControlFile(const std::string& filename)
    : FileController<ArrayBuffer>(filename, Base::Settings::the()->getFullGeometryPath())
{
}

std::shared_ptr<GeometryData> ArrayBufferControlFile::loadGeometry(const std::string& filename)
{
    auto loader = GeometryDataControlFileFactory::the()->createController(filename);
    if (!loader) {
        Utils::error() << "No geometry loader for the file " << filename << std::endl;
        return nullptr;
    }
    return loader->create();
}

void ArrayBufferControlFile::fill(ArrayBuffer& buffer, const GeometryData& geometry)
{
    // Clearing first means a reload with a different layout leaves no old attributes behind. The
    // stride is then taken from the geometry, which may be larger than the attributes' ends.
    buffer.removeAttributes();
    for (const VertexAttribute& attribute : geometry.getAttributes())
        buffer.addAttribute(attribute);
    buffer.setStride(GLsizei(geometry.getStrideSize()));
    buffer.setData(GLsizeiptr(geometry.getSize()), geometry.getData().data());
}

std::shared_ptr<ArrayBuffer> ArrayBufferControlFile::create()
{
    // The time is read before the file, so a write during loading shows up as a change on the next
    // update.
    mModificationTime = Base::FileHelpers::getFileModificationTime(mFullFilePath);
    std::shared_ptr<GeometryData> geometry = loadGeometry(mFilename);
    if (!geometry)
        return nullptr;
    auto buffer = std::make_shared<ArrayBuffer>(GL_STATIC_DRAW);
    fill(*buffer, *geometry);
    if (!mFirstAttributeName.empty())
        buffer->setAttributeName(0, mFirstAttributeName);
    return buffer;
}

bool ArrayBufferControlFile::update(std::shared_ptr<ArrayBuffer>& buffer)
{
    const auto now = Base::FileHelpers::getFileModificationTime(mFullFilePath);
    if (now == mModificationTime)
        return false;
    // The new time is kept even when loading fails, so a broken file is not retried each frame
    // until it changes again.
    mModificationTime = now;
    std::shared_ptr<GeometryData> geometry = loadGeometry(mFilename);
    if (!geometry) {
        Utils::error() << "Keeping the previous data of " << mFullFilePath << std::endl;
        return false;
    }
    if (!buffer)
        buffer = std::make_shared<ArrayBuffer>(GL_STATIC_DRAW);
    fill(*buffer, *geometry);
    if (!mFirstAttributeName.empty())
        buffer->setAttributeName(0, mFirstAttributeName);
    return true;
}

} // namespace Kit::OpenGL
