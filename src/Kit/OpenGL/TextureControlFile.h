#pragma once

#include "Kit/OpenGL/GL.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/TextureSampling.h"
#include "Kit/OpenGL/TextureData.h"
#include "Kit/Resource/FileController.h"

#include <memory>
#include <string>

namespace Kit::OpenGL {

class MipmapChain;

// A 2D texture from an image file in the kit's texture folder ("Texture/"),
// decoded by the image reader registered for the file's extension. Defaults:
// linear-mipmap-linear minification, linear magnification, mipmaps generated.
// Used through FileManager<Texture> (cached by file name, reloaded in place
// when the file changes) or on its own with create().
//
// While a PendingPictures::Deferral lives, create() reads nothing of an
// existing file: the texture comes back pending and reads its picture when it
// is realised. A pending picture that cannot be read then is reported once
// and the texture holds one white texel, so whoever holds it draws on.
class TextureControlFile : public Resource::FileController<Texture>, public TextureSampling<TextureControlFile>
{
public:
    explicit TextureControlFile(const std::string& filename);
    ~TextureControlFile() override = default;

    TextureControlFile& wrapRepeat() { return wrap(GL_REPEAT, GL_REPEAT, GL_REPEAT); }

    // The texture, or null (with a log line naming the file) when the file is
    // missing, damaged or of a kind no reader handles. Pending while
    // deferring, for a file that exists and that a reader handles.
    std::shared_ptr<Texture> create() override;
    // The texture from this file's image decoded elsewhere (on a worker
    // thread, say), with this builder's sampling; its mipmaps from the given
    // chain when one was made there too, else made here.
    std::shared_ptr<Texture> create(const TextureData& decoded, const MipmapChain* mipmaps = nullptr);

    // Reloads the image into the same texture object when the file changed.
    // A failed reload keeps the old image; the file is tried again once it
    // changes again. A pending texture reads the file when realised anyway:
    // nothing to do for it.
    bool update(std::shared_ptr<Texture>& texture) override;

private:
    class PendingPicture;

    // Reads the picture (decoded ahead by the active prefetch, or here) into
    // the texture; false, with the reader's log line, when it cannot be read.
    bool fill(Texture& texture) const;
    void fillPending(Texture& texture) const;
    std::shared_ptr<TextureData> decode() const;
    void upload(Texture& texture, const TextureData& data, const MipmapChain* mipmaps = nullptr) const;

};

} // namespace Kit::OpenGL
