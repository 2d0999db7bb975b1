#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Kit::OpenGL {

class Texture;

// Picture files whose textures exist before their pictures are wanted.
//
// While a Deferral lives, TextureControlFile::create() makes the texture
// object of an existing picture file at once, without reading the file: the
// picture is pending and fills the texture when realised (realiseAll(), or
// the texture's first bind). So a program can hand out the textures of
// pictures that only a later part of it draws (the game's run) without
// decoding and holding them before (in the menu).
//
// Main thread only, like the OpenGL context the textures belong to.
class PendingPictures
{
public:
    // Defers every picture file texture made while it lives; may nest.
    class Deferral
    {
    public:
        Deferral();
        ~Deferral();
        Deferral(const Deferral&) = delete;
        Deferral& operator=(const Deferral&) = delete;
    };

    static bool deferring();

    // Notes a texture that was made pending from the file (its name in the
    // texture folder, as TextureControlFile takes it).
    static void add(const std::shared_ptr<Texture>& texture, const std::string& file);

    // The files of the textures that are still pending and still held by
    // someone, in the order they were made, each once.
    static std::vector<std::string> files();

    // Realises every texture still pending, in the order they were made (a
    // picture decoded ahead by the active PicturePrefetch is taken from it);
    // the number realised. A picture that cannot be read is reported then.
    static std::size_t realiseAll();
};

} // namespace Kit::OpenGL
