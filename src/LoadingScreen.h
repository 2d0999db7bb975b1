#pragma once

#include "Kit/OpenGL/UniformValue.h"

#include <future>
#include <memory>
#include <string>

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
    // The picture as read, or no image and what went wrong (logged by the
    // constructor that takes it, on the main thread).
    struct Picture {
        std::shared_ptr<Kit::OpenGL::TextureData> image;
        std::string problem;
    };

    // Starts reading the picture file on a worker thread, so that it is
    // decoded while the window and its OpenGL context are made.
    static std::future<Picture> readPicture();

    // Reads the picture itself.
    LoadingScreen();
    // Uses the picture readPicture() delivered.
    explicit LoadingScreen(std::future<Picture> picture);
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
