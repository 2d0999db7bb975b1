/*
 * Loads a sky cube map from six face pictures chosen by sky number and texture quality, then
 * publishes it as "Skybox" in the texture registry and in the given sampler uniform. changeCubemap
 * only records what to load; update then reads one face per call, while loadAll reads all
 * remaining faces at once on threads. Once all six faces are in, buildCubeMap uploads them with
 * their mipmap chains, fills unusable faces with black and releases the pictures. mLoading,
 * mNextFace and mFaces carry the state shared between these steps.
 */
#include "Renderer/SkyLoader.h"

#include "Kit/OpenGL/MipmapChain.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/TextureControlCubeMap.h"
#include "Kit/OpenGL/TextureDataControlFileJPG.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Utils/Log.h"
#include "Settings/Settings.h"

#include <algorithm>
#include <cstdint>
#include <future>
#include <vector>

using namespace Kit::OpenGL;

// The order matches GL_TEXTURE_CUBE_MAP_POSITIVE_X plus the index, which buildCubeMap relies on
// when it picks each face's target.
const char* const SkyLoader::kFaceFiles[6] = {"positive_x.png", "negative_x.png", "positive_y.png",
                                              "negative_y.png", "positive_z.png", "negative_z.png"};

namespace {
// Skies reached by asking for the next one.
constexpr int kSkyCount = 8;

// Indexed by the clamped GFX_TextureQuality value: each entry gives a folder and a face edge
// length in pixels.
const SkyLoader::Quality kQualities[] = {{"low/", 256}, {"medium/", 512}, {"high/", 1024}, {"best/", 2048}};

bool fitsFace(const std::shared_ptr<TextureData>& image, int size)
{
    // A usable face is square at the quality's size, 8-bit RGBA, and holds at least size x size x
    // 4 bytes; for a size of 512 that is 1,048,576 bytes.
    return image && image->width == size && image->height == size && image->format == GL_RGBA &&
           image->type == GL_UNSIGNED_BYTE &&
           image->data.size() >= std::size_t(size) * std::size_t(size) * 4;
}
} // namespace

SkyLoader::Quality SkyLoader::qualityFor(int setting)
{
    // Out-of-range settings are pulled in with a warning; for example, 7 becomes 3 and -1 becomes
    // 0.
    const int clamped = std::clamp(setting, 0, 3);
    if (clamped != setting)
        Kit::Utils::warning() << "SkyLoader: GFX_TextureQuality " << setting << " is not one of 0 to 3, using "
                              << clamped << std::endl;
    return kQualities[clamped];
}

SkyLoader::SkyLoader(std::shared_ptr<UniformTexture> uniform) : mUniform(std::move(uniform)) {}

void SkyLoader::changeCubemap(int number)
{
    // A negative number asks for the next sky and wraps around; with sky 7 shown, -1 gives 0.
    if (number < 0)
        number = (mCurrentSky + 1) % kSkyCount;
    // Asking for the sky already shown cancels any load in progress, so a later update or loadAll
    // does nothing.
    if (number == mCurrentSky) {
        if (mLoading)
            Kit::Utils::debug() << "SkyLoader::changeCubemap: sky " << number << " is shown, the load of sky "
                                << mTargetSky << " is dropped" << std::endl;
        mLoading = false;
        return;
    }
    // The quality is read when the request is made, so the face size stays fixed for this load
    // even if the setting changes during it.
    const Quality quality = qualityFor(Settings<int>::the()->get("GFX_TextureQuality"));
    mLoading = true;
    mTargetSky = number;
    mFaceSize = quality.faceSize;
    // Resetting to face 0 also restarts, for the new sky, a load that was already under way.
    mNextFace = 0;
    for (std::size_t face = 0; face < mFaces.size(); ++face)
        mFaces[face].file = std::string("sky/") + quality.folder + std::to_string(number) + "/" + kFaceFiles[face];
}

namespace {
// The face picture, or null (logged by the reader) when it cannot be read.
std::shared_ptr<TextureData> readFace(const TextureDataControlFileJPG& reader)
{
    std::shared_ptr<TextureData> image = std::make_shared<TextureData>();
    if (!reader.load(image))
        image.reset();
    return image;
}
} // namespace

void SkyLoader::update()
{
    if (!mLoading)
        return;
    Face& face = mFaces[static_cast<std::size_t>(mNextFace)];
    // A face that cannot be read is left as a null image, and a face of the wrong shape gets no
    // mipmap chain.
    face.image = readFace(TextureDataControlFileJPG(face.file));
    if (fitsFace(face.image, mFaceSize))
        face.mipmaps = MipmapChain::of(*face.image);
    // The cube map is built only on the call that reads the sixth face.
    if (++mNextFace < 6)
        return;
    buildCubeMap();
}

void SkyLoader::loadAll()
{
    if (!mLoading)
        return;
    // The faces still to read are decoded side by side, each on a thread of
    // its own; the readers learn their folder here, and what went wrong is
    // logged here, face by face.
    struct Read {
        std::shared_ptr<TextureData> image;
        std::string problem;
        MipmapChain mipmaps;
    };
    std::vector<std::future<Read>> pending;
    // Starting at mNextFace keeps the faces update has already read; each thread holds its reader
    // through a shared_ptr.
    for (int face = mNextFace; face < 6; ++face) {
        auto reader = std::make_shared<TextureDataControlFileJPG>(mFaces[static_cast<std::size_t>(face)].file);
        pending.push_back(std::async(std::launch::async, [reader, size = mFaceSize] {
            Read read{std::make_shared<TextureData>(), {}, {}};
            if (!reader->load(read.image, read.problem))
                read.image.reset();
            else if (fitsFace(read.image, size))
                read.mipmaps = MipmapChain::of(*read.image);
            return read;
        }));
    }
    // Results are taken in launch order, so mNextFace walks through the same faces the threads
    // read; get waits for each thread in turn.
    for (auto& result : pending) {
        Read read = result.get();
        if (!read.image)
            Kit::Utils::error() << read.problem << std::endl;
        Face& face = mFaces[static_cast<std::size_t>(mNextFace++)];
        face.image = std::move(read.image);
        face.mipmaps = std::move(read.mipmaps);
    }
    buildCubeMap();
}

void SkyLoader::buildCubeMap()
{
    // Faces go to the builder exactly as they are, including null or ill-fitting ones.
    TextureControlCubeMap control(mFaceSize);
    control.internalFormat(GL_RGBA)
        .format(GL_RGBA)
        .type(GL_UNSIGNED_BYTE)
        .minFilter(GL_LINEAR_MIPMAP_LINEAR)
        .magFilter(GL_LINEAR)
        .wrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    for (std::size_t face = 0; face < mFaces.size(); ++face)
        control.face(static_cast<int>(face), mFaces[face].image);
    // The builder logs a face of the wrong size.
    std::shared_ptr<Texture> cubeMap = control.create();

    // A face that could not be read or has the wrong size becomes black, so the
    // cube map is complete and samples the same everywhere.
    TextureData black;
    MipmapChain blackMipmaps;
    bool mipmapsUploaded = true;
    // The cube map must be bound, because glTexImage2D and the face uploads below act on the bound
    // texture.
    cubeMap->bind();
    for (std::size_t face = 0; face < mFaces.size(); ++face) {
        const auto target = GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
        if (fitsFace(mFaces[face].image, mFaceSize)) {
            // The upload is called before the AND with the flag, so every face is tried even when
            // an earlier one failed.
            mipmapsUploaded = cubeMap->setMipmaps(mFaces[face].mipmaps, target) && mipmapsUploaded;
            continue;
        }
        // The black face is built only once, at the first face that needs it, with alpha set to
        // 255 so that it is opaque.
        if (black.data.empty()) {
            black.width = black.height = mFaceSize;
            black.data.assign(std::size_t(mFaceSize) * std::size_t(mFaceSize) * 4, 0);
            for (std::size_t alpha = 3; alpha < black.data.size(); alpha += 4)
                black.data[alpha] = 255;
            blackMipmaps = MipmapChain::of(black);
        }
        glTexImage2D(target, 0, GL_RGBA, mFaceSize, mFaceSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, black.data.data());
        mipmapsUploaded = cubeMap->setMipmaps(blackMipmaps, target) && mipmapsUploaded;
    }
    // If any chain failed to upload, the GL builds every level from level 0 instead.
    if (!mipmapsUploaded)
        cubeMap->generateMipmaps();
    // The pictures are in the cube map now; holding them would only keep memory.
    for (Face& face : mFaces) {
        face.image.reset();
        face.mipmaps = MipmapChain();
    }

    // Registered under a fixed name so that other passes can look the sky up as "Skybox".
    Kit::Resource::NameManager<Texture>::the()->add("Skybox", cubeMap);
    if (mUniform)
        mUniform->setValue(cubeMap);
    // The shown sky changes only here, once the cube map has been built.
    mCurrentSky = mTargetSky;
    mLoading = false;
}
