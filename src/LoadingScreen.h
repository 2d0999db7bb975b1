#pragma once

#include "Kit/OpenGL/UniformValue.h"

#include <future>
#include <memory>

namespace Kit::OpenGL {
class ShaderProgramObject;
class Texture;
class VertexArrayObject;
struct TextureData;
}

// The picture shown while the game loads: "loadingScreen.png" on the quad of
// "Quad.obj", drawn with the shader program "LoadingScreen" at 400 x 400
// pixels in the middle of the window, without mipmaps (it is shown at its own
// size). When a file is missing the kit logs it and nothing is drawn.
class LoadingScreen
{
public:
    // Starts reading the picture file on a worker thread, so that it is
    // decoded while the window and its OpenGL context are made. Empty result
    // (logged) when the file cannot be read.
    static std::future<std::shared_ptr<Kit::OpenGL::TextureData>> readPicture();

    // Reads the picture itself.
    LoadingScreen();
    // Uses the picture readPicture() delivered.
    explicit LoadingScreen(std::future<std::shared_ptr<Kit::OpenGL::TextureData>> picture);
    ~LoadingScreen();

    bool isComplete() const;

    // Draws into the current framebuffer of a window of that size.
    void draw(int width, int height) const;

private:
    std::shared_ptr<Kit::OpenGL::VertexArrayObject> mQuad;
    std::shared_ptr<Kit::OpenGL::Texture> mTexture;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mProgram;
    std::shared_ptr<Kit::OpenGL::Uniform2f> mScaleFactor;
};
