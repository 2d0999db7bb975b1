/*
 * Builds the loading picture's quad, texture and shader program once, then draws it at a fixed
 * size. The file is decoded on a worker thread while the quad is made, and the constructor waits
 * on that future, so every OpenGL object is made on the calling thread. Any missing part leaves
 * its member null, and draw then does nothing.
 */
#include "LoadingScreen.h"

#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramControlFiles.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/ShaderProgramObjectControl.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/TextureControlFile.h"
#include "Kit/OpenGL/TextureDataControlFileJPG.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/OpenGL/UniformValue.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/OpenGL/VertexArrayObjectControlFile.h"
#include "Kit/Resource/MultiFileManager.h"
#include "Kit/Utils/Log.h"
#include "StartupTrace.h"

using namespace Kit::OpenGL;

namespace {
const char* const kPicture = "loadingScreen.png";
}

std::future<LoadingScreen::Picture> LoadingScreen::readPicture()
{
    // The reader learns its folder here, on the calling thread.
    auto reader = std::make_shared<TextureDataControlFileJPG>(kPicture);
    // The lambda holds its own share of the reader, so it lives until the task ends even after
    // readPicture returns.
    return std::async(std::launch::async, [reader] {
        Picture picture;
        // A failed load clears the image so the constructor sees null and logs the problem.
        if (!reader->load(picture.image, picture.problem))
            picture.image.reset();
        return picture;
    });
}

LoadingScreen::LoadingScreen() : LoadingScreen(readPicture()) {}

LoadingScreen::LoadingScreen(std::future<Picture> picture)
{
    mQuad = VertexArrayObjectControlFile("Quad.obj").create();
    // get() blocks until the worker is done; making the quad first lets that work overlap the
    // decoding.
    const Picture read = picture.get();
    const std::shared_ptr<TextureData>& image = read.image;
    if (!image)
        Kit::Utils::error() << read.problem << std::endl;
    StartupTrace::mark("loading picture read");
    // Shown at its own size: no mipmaps to make.
    if (image)
        mTexture = TextureControlFile(kPicture).minFilter(GL_LINEAR).create(*image);
    // Any missing piece ends construction here, and isComplete then answers false.
    if (!mQuad || !mTexture)
        return;
    auto program = Kit::Resource::MultiFileManager<ShaderProgram>::the()->get(
        ShaderProgramControlFiles("LoadingScreen").attributeLocations(mQuad->getAttributeLocations()));
    if (!program)
        return;
    mScaleFactor = std::make_shared<Uniform2f>();
    mProgram = ShaderProgramObjectControl(program)
                   .uniform("uScaleFactor", mScaleFactor)
                   .uniformTexture("uSamplerColor", std::make_shared<UniformTexture>(mTexture))
                   .create();
}

LoadingScreen::~LoadingScreen() = default;

bool LoadingScreen::isComplete() const
{
    return mQuad && mTexture && mProgram;
}

void LoadingScreen::draw(int width, int height) const
{
    if (!isComplete() || width <= 0 || height <= 0)
        return;
    // The factor is 400 over each side: an 800 x 600 window gives (0.5, 0.667).
    mScaleFactor->setValue(
        glm::vec2(400.0f / static_cast<float>(width), 400.0f / static_cast<float>(height)));
    mProgram->use();
    mQuad->render();
    // Unbinds the program so later drawing does not run with it.
    glUseProgram(0);
}
