#include "Kit/OpenGL/TextureDataControlFileJPG.h"

#include "Kit/Base/Settings.h"
#include "Kit/Utils/Log.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstring>

namespace Kit::OpenGL {

TextureDataControlFileJPG::TextureDataControlFileJPG(const std::string& filename)
    : DataControlFile<TextureData>(filename, Base::Settings::the()->getFullTexturePath())
{
}

TextureDataControlFileJPG::TextureDataControlFileJPG(const std::string& filename, const std::string& folder)
    : DataControlFile<TextureData>(filename, folder)
{
}

std::shared_ptr<DataControlFile<TextureData>> TextureDataControlFileJPG::creator(const std::string& filename)
{
    return std::make_shared<TextureDataControlFileJPG>(filename);
}

bool TextureDataControlFileJPG::load(std::shared_ptr<TextureData>& data) const
{
    std::string problem;
    if (load(data, problem))
        return true;
    Utils::error() << problem << std::endl;
    return false;
}

bool TextureDataControlFileJPG::load(std::shared_ptr<TextureData>& data, std::string& problem) const
{
    QImageReader reader(QString::fromStdString(mFullFilePath));
    QImage image;
    // read() fails on a missing file, an unknown format and on data that ends
    // early; a damaged image is never handed on half decoded.
    if (!reader.read(&image) || image.isNull()) {
        problem = "Loading image " + mFullFilePath + " has failed!";
        return false;
    }
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);

    if (!data)
        data = std::make_shared<TextureData>();
    data->width = rgba.width();
    data->height = rgba.height();
    data->depth = 0;
    data->format = GL_RGBA;
    data->type = GL_UNSIGNED_BYTE;
    const std::size_t rowBytes = std::size_t(rgba.width()) * 4;
    data->data.resize(rowBytes * std::size_t(rgba.height()));
    // OpenGL starts with the bottom row: the rows go in turned over.
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(data->data.data() + rowBytes * std::size_t(rgba.height() - 1 - y), rgba.constScanLine(y),
                    rowBytes);
    return true;
}

} // namespace Kit::OpenGL
