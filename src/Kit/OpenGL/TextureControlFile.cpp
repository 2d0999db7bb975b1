#include "Kit/OpenGL/TextureControlFile.h"

#include "Kit/Base/FileHelpers.h"
#include "Kit/Base/Settings.h"
#include "Kit/OpenGL/ImageDataControlFileFactory.h"
#include "Kit/OpenGL/MipmapChain.h"
#include "Kit/OpenGL/PicturePrefetch.h"
#include "Kit/Utils/Log.h"

namespace Kit::OpenGL {

namespace {
bool usesMipmaps(GLint filter)
{
    return filter == GL_LINEAR_MIPMAP_LINEAR || filter == GL_LINEAR_MIPMAP_NEAREST ||
           filter == GL_NEAREST_MIPMAP_LINEAR || filter == GL_NEAREST_MIPMAP_NEAREST;
}
} // namespace

TextureControlFile::TextureControlFile(const std::string& filename)
    : FileController<Texture>(filename, Base::Settings::the()->getFullTexturePath()),
      TextureSampling(GL_LINEAR_MIPMAP_LINEAR, 0)
{
}

std::shared_ptr<TextureData> TextureControlFile::decode() const
{
    auto reader = ImageDataControlFileFactory::the()->createController(mFilename);
    if (!reader) {
        Utils::error() << "TextureControlFile: no image reader for the file " << mFullFilePath
                       << std::endl;
        return nullptr;
    }
    return reader->create();
}

void TextureControlFile::upload(Texture& texture, const TextureData& data, const MipmapChain* mipmaps) const
{
    texture.setInternalFormat(GL_RGBA8);
    texture.setFormat(data.format);
    texture.setType(data.type);
    texture.setSize(data.width, data.height, 0);
    texture.setImageData2D(data.data.data());
    applySampling(texture);
    if (!usesMipmaps(mMinFilter))
        return;
    if (!texture.setMipmaps(mipmaps ? *mipmaps : MipmapChain::of(data)))
        texture.generateMipmaps();
}

std::shared_ptr<Texture> TextureControlFile::create()
{
    mModificationTime = Base::FileHelpers::getFileModificationTime(mFullFilePath);
    // Decoded ahead on a worker thread? A file that failed there is read again
    // here, so that its failure is logged as usual.
    if (PicturePrefetch* prefetch = PicturePrefetch::active())
        if (std::optional<PicturePrefetch::Picture> picture = prefetch->take(mFullFilePath); picture && picture->image) {
            auto texture = std::make_shared<Texture>(GL_TEXTURE_2D);
            upload(*texture, *picture->image, &picture->mipmaps);
            return texture;
        }
    std::shared_ptr<TextureData> data = decode();
    if (!data)
        return nullptr;
    auto texture = std::make_shared<Texture>(GL_TEXTURE_2D);
    upload(*texture, *data);
    return texture;
}

std::shared_ptr<Texture> TextureControlFile::create(const TextureData& decoded, const MipmapChain* mipmaps)
{
    mModificationTime = Base::FileHelpers::getFileModificationTime(mFullFilePath);
    auto texture = std::make_shared<Texture>(GL_TEXTURE_2D);
    upload(*texture, decoded, mipmaps);
    return texture;
}

bool TextureControlFile::update(std::shared_ptr<Texture>& texture)
{
    const auto now = Base::FileHelpers::getFileModificationTime(mFullFilePath);
    if (now == mModificationTime)
        return false;
    // Remember the time also when the reload fails: a broken file is reported
    // once, not every frame, and tried again when it is saved the next time.
    mModificationTime = now;
    std::shared_ptr<TextureData> data = decode();
    if (!data) {
        Utils::error() << "TextureControlFile: keeping the previous image of " << mFullFilePath
                       << std::endl;
        return false;
    }
    if (!texture)
        texture = std::make_shared<Texture>(GL_TEXTURE_2D);
    upload(*texture, *data);
    Utils::message() << "Reloaded texture " << mFullFilePath << std::endl;
    return true;
}

} // namespace Kit::OpenGL
