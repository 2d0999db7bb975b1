#pragma once

#include "Kit/OpenGL/MipmapChain.h"
#include "Kit/OpenGL/TextureData.h"
#include "Kit/OpenGL/UniformTexture.h"

#include <array>
#include <memory>
#include <string>

// Loads the sky box of the game scene: a cube map of six face pictures from
// Texture/sky/<quality>/<number>/, at the size the texture-quality setting asks
// for. A requested sky is read one face per update() (one per frame) while the
// old sky stays on screen; the update that reads the sixth face builds the cube
// map (with mipmaps made on the processor), registers it as "Skybox" in the kit's texture registry
// and puts it into the texture uniform that the scene programs sample.
//
// Faults are contained: a face that cannot be read or has the wrong size is
// logged and becomes a black face of the right size, so the cube map is always
// complete; a quality setting outside 0 to 3 is clamped with a warning. Asking
// for the sky on show while another is loading drops the pending load.
class SkyLoader
{
public:
    // The face files in cube-face order +X, -X, +Y, -Y, +Z, -Z.
    static const char* const kFaceFiles[6];

    struct Quality {
        const char* folder; // "low/", "medium/", "high/" or "best/"
        int faceSize;       // 256, 512, 1024 or 2048 pixels
    };
    // The folder and face size of a GFX_TextureQuality value; a value outside 0
    // to 3 is clamped to the nearest one with a warning.
    static Quality qualityFor(int setting);

    explicit SkyLoader(std::shared_ptr<Kit::OpenGL::UniformTexture> uniform);

    // Requests a sky; a negative number asks for the next one after the sky on
    // show, counting 0 to 7 round. The sky on show is not loaded again (and a
    // pending load of another sky is dropped); any other number starts (or
    // restarts) loading at the first face, with GFX_TextureQuality read now.
    void changeCubemap(int number);

    // Reads the next face of a pending request; the sixth builds and installs
    // the cube map. Does nothing when idle.
    void update();

    // Completes a pending request at once, reading the faces still to read
    // side by side on worker threads.
    void loadAll();

    int getCurrentSky() const { return mCurrentSky; } // -1 until the first sky is complete
    bool isLoading() const { return mLoading; }
    int getTargetSky() const { return mTargetSky; }
    int getFaceSize() const { return mFaceSize; }
    int getNextFace() const { return mNextFace; }
    // A face's file relative to the texture folder ("sky/medium/3/negative_y.png").
    const std::string& getFaceFile(int face) const { return mFaces.at(static_cast<std::size_t>(face)).file; }

private:
    struct Face {
        std::shared_ptr<Kit::OpenGL::TextureData> image;
        std::string file;
        Kit::OpenGL::MipmapChain mipmaps; // made with the image, off the main thread where it was read
    };

    void buildCubeMap();

    std::shared_ptr<Kit::OpenGL::UniformTexture> mUniform;
    int mCurrentSky = -1;
    bool mLoading = false;
    int mTargetSky = 0;
    int mFaceSize = 0;
    int mNextFace = 0;
    std::array<Face, 6> mFaces;
};
