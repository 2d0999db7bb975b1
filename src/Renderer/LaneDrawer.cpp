/*
 * Draws a lane as one triangle strip shared by every lane. buildTriangleStrip uploads the strip
 * once. enable makes the program current, sets the fixed uniforms and caches the per-draw uniform
 * locations. draw binds the track's texture on unit 3 and the lane texture on unit 1, then draws
 * as many strip samples as the lane needs. enable must run before draw, because draw writes
 * uniforms straight to the cached locations of the program in use.
 */
#include "Renderer/LaneDrawer.h"

#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/OpenGL/ArrayBufferControl.h"
#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Utils/Log.h"
#include "Renderer/TrackUploader.h"
#include "World/Lane.h"
#include "World/Track.h"

#include <cmath>
#include <vector>

using namespace Kit::OpenGL;

namespace {
constexpr float kLaneWidth = 2.0f;
}

LaneDrawer::LaneDrawer() = default;
LaneDrawer::~LaneDrawer() = default;

void LaneDrawer::buildTriangleStrip(int samples)
{
    mMaxSamples = samples > 0 ? samples : 0;
    mVertexArrayObject.reset();

    std::vector<float> vertices;
    vertices.reserve(std::size_t(mMaxSamples) * 8u);
    for (int i = 0; i < mMaxSamples; ++i) {
        const float x = static_cast<float>(i);
        // Each sample adds two vertices at x = i, one at y -0.5 and one at +0.5, so n samples give
        // 2n vertices.
        vertices.insert(vertices.end(), {x, -0.5f, 0.0f, 1.0f, x, 0.5f, 0.0f, 1.0f});
    }
    std::shared_ptr<ArrayBuffer> buffer =
        ArrayBufferControl()
            .usage(GL_STATIC_DRAW)
            .attribute("aPosition", GL_FLOAT, 4)
            .data(vertices.data(), static_cast<GLsizeiptr>(vertices.size() * sizeof(float)))
            .create();

    mVertexArrayObject = std::make_unique<VertexArrayObject>(GL_TRIANGLES);
    mVertexArrayObject->attachAllAttributes(buffer);
    mVertexArrayObject->setMode(GL_TRIANGLE_STRIP);
    if (mShaderProgram && mShaderProgram->isLinked())
        mVertexArrayObject->setAttributeLocations(mShaderProgram->getAttributeLocations());
}

void LaneDrawer::enable()
{
    if (!mShaderProgram || !mVertexArrayObject)
        return;
    mShaderProgram->use();
    mShaderProgram->setUniform("uLaneWidth", kLaneWidth);
    mShaderProgram->setUniform("uPolyLine", GLint(3));
    mShaderProgram->setUniform("uSamplerTexture", GLint(1));
    mLocations.textureScale = mShaderProgram->getUniformLocation("uTextureScale");
    mLocations.sampleCount = mShaderProgram->getUniformLocation("uSampleCount");
    mLocations.laneOffset = mShaderProgram->getUniformLocation("uLaneOffset");
    mLocations.normalOffset = mShaderProgram->getUniformLocation("uNormalOffset");
    mLocations.splineRange = mShaderProgram->getUniformLocation("uSplineRange");
    mVertexArrayObject->bind();
}

float LaneDrawer::effectiveSamples(float samples, unsigned int resolution)
{
    // Samples are rounded only when the track has more frames than samples + 1; they then drop to
    // a power of two. For example, 100 samples on a 500-frame track give log2 100 = 6.64, so k = 6
    // and the result is 64.
    if (!(static_cast<float>(resolution) > samples + 1.0f))
        return samples;
    if (!(samples >= 1.0f)) // below 1, zero or not a number
        return 2.0f;
    const int k = static_cast<int>(std::log(samples) / 0.6931472f);
    // Samples from 1 up to below 2 give 1, and samples from 2 up to below 4 give 2. The shift is
    // capped at 30 to stay within int.
    if (k == 0)
        return 1.0f;
    if (k < 2)
        return 2.0f;
    return static_cast<float>(1 << (k < 30 ? k : 30));
}

float LaneDrawer::fitToStrip(float samples, int maxSamples, bool& cut)
{
    cut = false;
    const float limit = static_cast<float>(maxSamples - 1);
    // The strip holds maxSamples - 1 segments. NaN fails this comparison and is cut as well. For
    // example, 100 samples on a 64-sample strip give 63.
    if (!(samples <= limit)) {
        cut = true;
        return limit > 0.0f ? limit : 0.0f;
    }
    return samples;
}

void LaneDrawer::draw(Lane* lane, float samples, const std::shared_ptr<const Texture>& texture, float start, float end,
                      float z, float normalOffset)
{
    if (!lane || !mShaderProgram || !mVertexArrayObject || mMaxSamples < 2)
        return;
    Track* track = lane->getTrack();
    if (!track)
        return;
    std::shared_ptr<Texture> trackTexture = TrackUploader::the()->textureFor(track);
    if (!trackTexture)
        return;

    bool cut = false;
    const float s = fitToStrip(effectiveSamples(samples, TrackUploader::frameCount(track)), mMaxSamples, cut);
    if (cut && !mCutLogged) {
        mCutLogged = true;
        Kit::Utils::warning() << "LaneDrawer: " << samples << " samples do not fit the strip of " << mMaxSamples
                              << "; lanes are drawn with " << s << std::endl;
    }

    trackTexture->bind(3);
    if (texture)
        texture->bind(1);
    else {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Straight to the locations enable() found: none of these is a value the
    // program's owner shares, so no upload note goes stale.
    glUniform1f(mLocations.textureScale, (end - start) * track->getLength() * 0.5f);
    glUniform1f(mLocations.sampleCount, s);
    glUniform1f(mLocations.laneOffset, lane->getOffset());
    glUniform1f(mLocations.normalOffset, normalOffset);
    glUniform3f(mLocations.splineRange, s * start, s * end, z);
    // Draws 2(s + 1) vertices: for s = 63 that is 128, the whole 64-sample strip.
    mVertexArrayObject->drawArrays(0, static_cast<GLsizei>((s + 1.0f) + (s + 1.0f)));
}
