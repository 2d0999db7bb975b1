#pragma once

#include "Kit/OpenGL/UniformValue.h"
#include "Renderer/SimplePass.h"

#include <memory>

// Turns the hue of the frame by an angle that advances by a random amount each
// frame: one draw of the program "PostHueTurn" (sampler "uSamplerColor", the
// angle in degrees as "uCtr", output "fFragData0") into a free pool texture,
// which then becomes slot 0. Until the first wiring it draws into
// "DeferredTexture0".
//
// Each render hands the shader the angle from before the frame's step, then
// advances it by dt x 600 x (r / 2^31) degrees, r a draw of the drawing's own
// stream (RenderRandom), wrapping once at 360: on average 300 degrees per
// second. Each render draws one value of that stream.
class RendererHueTurn : public SimplePass
{
public:
    RendererHueTurn();

    float getAngle() const { return mAngle; }
    // Puts the angle in [0, 360).
    void setAngle(float degrees);

protected:
    void prepare(float seconds) override;

private:
    explicit RendererHueTurn(std::shared_ptr<Kit::OpenGL::Uniform1f> ctr);

    std::shared_ptr<Kit::OpenGL::Uniform1f> mUniformCtr;
    float mAngle = 0.0f;
};
