#pragma once

#include "Kit/OpenGL/UniformValue.h"

#include <memory>

namespace Kit::OpenGL {
class ShaderProgramObject;
class Texture;
class VertexArrayObject;
}

// The picture shown while the game loads: "loadingScreen.png" on the quad of
// "Quad.obj", drawn with the shader program "LoadingScreen" at 400 x 400
// pixels in the middle of the window. When a file is missing the kit logs it
// and nothing is drawn.
class LoadingScreen
{
public:
    LoadingScreen();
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
