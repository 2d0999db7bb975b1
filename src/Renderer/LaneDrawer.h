#pragma once

#include "Kit/OpenGL/GL.h"

#include <memory>

class Lane;

namespace Kit::OpenGL {
class ShaderProgram;
class Texture;
class VertexArrayObject;
} // namespace Kit::OpenGL

// Draws every lane and lane decal from one shared triangle strip: sample i of
// the strip has the vertices (i, -0.5, 0, 1) and (i, 0.5, 0, 1) ("aPosition"),
// and the lane vertex shader bends it along the lane's track, read from the
// track's sample texture (TrackUploader), and moves it sideways by the lane's
// offset. The owner points mShaderProgram at the lane program in use (it is
// not owned), builds the strip once, and calls enable() before its draws.
class LaneDrawer
{
public:
    LaneDrawer();
    virtual ~LaneDrawer();

    LaneDrawer(const LaneDrawer&) = delete;
    LaneDrawer& operator=(const LaneDrawer&) = delete;

    // Builds the strip of that many samples with the attribute locations of
    // mShaderProgram, replacing an earlier strip.
    void buildTriangleStrip(int samples);

    // Makes the program current, sets "uLaneWidth" to 2 and the samplers'
    // units, binds the strip and looks up the locations the draws set.
    void enable();

    // Draws the part [start, end] of the lane with the texture on unit 1 and
    // the track's sample texture on unit 3. Skipped without a strip, program,
    // lane, track or track texture. A sample count that would run past the
    // end of the strip is cut to fit (logged once).
    void draw(Lane* lane, float samples, const std::shared_ptr<const Kit::OpenGL::Texture>& texture, float start,
              float end, float z, float normalOffset);

    // The sample count drawn for a requested count on a track of `resolution`
    // frames: below the track's resolution it is rounded down to a power of
    // two (at least 2; 1 when the requested count is below 2 but at least 1),
    // otherwise the requested count itself.
    static float effectiveSamples(float samples, unsigned int resolution);

    // The count after cutting it to a strip of maxSamples samples (s + 1
    // samples are drawn); true in `cut` when it had to be cut.
    static float fitToStrip(float samples, int maxSamples, bool& cut);

    int getMaxSamples() const { return mMaxSamples; }
    bool hasStrip() const { return mVertexArrayObject != nullptr; }

    Kit::OpenGL::ShaderProgram* mShaderProgram = nullptr;

private:
    // The locations of the values each draw sets, in the program enabled last.
    struct Locations {
        GLint textureScale = -1;
        GLint sampleCount = -1;
        GLint laneOffset = -1;
        GLint normalOffset = -1;
        GLint splineRange = -1;
    };

    std::unique_ptr<Kit::OpenGL::VertexArrayObject> mVertexArrayObject;
    Locations mLocations;
    int mMaxSamples = 0;
    bool mCutLogged = false;
};
