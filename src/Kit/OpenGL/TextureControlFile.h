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
class TextureControlFile : public Resource::FileController<Texture>, public TextureSampling<TextureControlFile>
{
public:
    explicit TextureControlFile(const std::string& filename);
    ~TextureControlFile() override = default;

    TextureControlFile& wrapRepeat() { return wrap(GL_REPEAT, GL_REPEAT, GL_REPEAT); }

    // The texture, or null (with a log line naming the file) when the file is
    // missing, damaged or of a kind no reader handles.
    std::shared_ptr<Texture> create() override;
    // The texture from this file's image decoded elsewhere (on a worker
    // thread, say), with this builder's sampling; its mipmaps from the given
    // chain when one was made there too, else made here.
    std::shared_ptr<Texture> create(const TextureData& decoded, const MipmapChain* mipmaps = nullptr);

    // Reloads the image into the same texture object when the file changed.
    // A failed reload keeps the old image; the file is tried again once it
    // changes again.
    bool update(std::shared_ptr<Texture>& texture) override;

private:
    std::shared_ptr<TextureData> decode() const;
    void upload(Texture& texture, const TextureData& data, const MipmapChain* mipmaps = nullptr) const;

};

} // namespace Kit::OpenGL
