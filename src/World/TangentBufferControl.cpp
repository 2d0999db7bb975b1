/*
 * Keeps a model's tangents in a GL array buffer built from text made in memory, and rebuilds them
 * when the model file changes. create stamps the model's modification time and fills a new buffer;
 * update compares against that stamp and refills the given buffer only when the time differs.
 */
#include "World/TangentBufferControl.h"

#include "Kit/Base/FileHelpers.h"
#include "Kit/Base/Settings.h"
#include "Kit/OpenGL/ArrayBufferControlFile.h"
#include "Kit/OpenGL/GeometryData.h"
#include "Kit/OpenGL/GeometryDataControlFileATB.h"
#include "World/Tangentcreator.h"

#include <sstream>

using namespace Kit::OpenGL;

TangentBufferControl::TangentBufferControl(const std::string& objFileName, const std::string& tangentFileName)
    : FileController<ArrayBuffer>(objFileName, Kit::Base::Settings::the()->getFullGeometryPath()),
      mTangentFileName(tangentFileName)
{
}

bool TangentBufferControl::fill(ArrayBuffer& buffer)
{
    std::string text;
    if (!Tangentcreator::the()->makeTangentText(mFilename, text))
        return false;
    std::istringstream in(text);
    GeometryData geometry;
    // The in-memory text is parsed as an ATB file would be, into the attribute aTangent.
    GeometryDataControlFileATB::parse(in, "aTangent", geometry);
    ArrayBufferControlFile::fill(buffer, geometry);
    return true;
}

std::shared_ptr<ArrayBuffer> TangentBufferControl::create()
{
    mModificationTime = Kit::Base::FileHelpers::getFileModificationTime(mFullFilePath);
    auto buffer = std::make_shared<ArrayBuffer>(GL_STATIC_DRAW);
    return fill(*buffer) ? buffer : nullptr;
}

bool TangentBufferControl::update(std::shared_ptr<ArrayBuffer>& buffer)
{
    const auto now = Kit::Base::FileHelpers::getFileModificationTime(mFullFilePath);
    if (now == mModificationTime || !buffer)
        return false;
    mModificationTime = now;
    return fill(*buffer);
}
