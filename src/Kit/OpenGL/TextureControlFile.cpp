#include "Kit/OpenGL/TextureControlFile.h"

#include "Kit/Base/FileHelpers.h"
#include "Kit/Base/Settings.h"
#include "Kit/Base/StringOperations.h"
#include "Kit/OpenGL/ImageDataControlFileFactory.h"
#include "Kit/OpenGL/MipmapChain.h"
#include "Kit/OpenGL/PendingPictures.h"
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

// The picture of a deferred texture: a copy of the builder that made it.
class TextureControlFile::PendingPicture : public Texture::PendingContents
{
public:
    explicit PendingPicture(const TextureControlFile& control) : mControl(control) {}
    void fill(Texture& texture) override { mControl.fillPending(texture); }

private:
    TextureControlFile mControl;
};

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
    // A single texel is a whole mipmap chain of its own.
    if (!usesMipmaps(mMinFilter) || (data.width <= 1 && data.height <= 1))
        return;
    if (!texture.setMipmaps(mipmaps ? *mipmaps : MipmapChain::of(data)))
        texture.generateMipmaps();
}

bool TextureControlFile::fill(Texture& texture) const
{
    // Decoded ahead on a worker thread? A file that failed there is read again
    // here, so that its failure is logged as usual.
    if (PicturePrefetch* prefetch = PicturePrefetch::active())
        if (std::optional<PicturePrefetch::Picture> picture = prefetch->take(mFullFilePath); picture && picture->image) {
            upload(texture, *picture->image, &picture->mipmaps);
            return true;
        }
    std::shared_ptr<TextureData> data = decode();
    if (!data)
        return false;
    upload(texture, *data);
    return true;
}

void TextureControlFile::fillPending(Texture& texture) const
{
    if (fill(texture))
        return;
    Utils::error() << "TextureControlFile: the picture " << mFullFilePath
                   << " could not be read when it was first wanted; its texture is plain white" << std::endl;
    TextureData white;
    white.width = 1;
    white.height = 1;
    white.format = GL_RGBA;
    white.type = GL_UNSIGNED_BYTE;
    white.data = {255, 255, 255, 255};
    upload(texture, white);
}

std::shared_ptr<Texture> TextureControlFile::create()
{
    mModificationTime = Base::FileHelpers::getFileModificationTime(mFullFilePath);
    auto texture = std::make_shared<Texture>(GL_TEXTURE_2D);
    // A missing file or one no reader handles is reported now, as always.
    if (PendingPictures::deferring() && Base::FileHelpers::fileExists(mFullFilePath) &&
        ImageDataControlFileFactory::the()->supportsExtension(Base::StringOperations::getFileExtension(mFilename))) {
        texture->setPendingContents(std::make_unique<PendingPicture>(*this));
        PendingPictures::add(texture, mFilename);
        return texture;
    }
    return fill(*texture) ? texture : nullptr;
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
    if (texture && texture->isPending())
        return false;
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
