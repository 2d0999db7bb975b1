#pragma once

#include "Kit/OpenGL/UniformValue.h"
#include "Renderer/SimplePass.h"

#include <memory>

class Scene;

// Smears the frame along the screen-space motion of each pixel: one draw of the
// program "PostMotionBlur" (colour on unit 0, the velocity of slot 3 on unit 1,
// "DepthBuffer" on unit 2, the viewport size "uCameraWidth" x "uCameraHeight"
// and the strength "uMultiplier") into a free pool texture, which then becomes
// slot 0; slot 3 stays. Until the first wiring it draws into "DeferredTexture0".
//
// The strength is the base multiplier (155) scaled by 33 ms over the frame
// time, so the smear covers the same time span at any frame rate; a frame time
// of zero or less uses the base itself. The uniform holds the base again after
// every render. Pixels without velocity pass unchanged.
class RendererMotionBlur : public SimplePass
{
public:
    RendererMotionBlur();

    // Keeps the scene; its camera's viewport gives the frame size.
    void setScene(std::shared_ptr<Scene> scene);
    void setMultiplier(float multiplier) { mMultiplier->setValue(multiplier); }
    float getMultiplier() const { return mMultiplier->getValue(); }

    // What the shader sees for the base multiplier at the frame time.
    static float scaledMultiplier(float base, float seconds);

    void render(std::shared_ptr<TextureSet> set, float seconds) override;
    void updateTextures(std::shared_ptr<TextureSet> set) override;

    float getCameraWidth() const { return mCameraWidth->getValue(); }
    float getCameraHeight() const { return mCameraHeight->getValue(); }

protected:
    void prepare(float seconds) override;

private:
    struct Values {
        std::shared_ptr<Kit::OpenGL::UniformTexture> velocity = std::make_shared<Kit::OpenGL::UniformTexture>();
        std::shared_ptr<Kit::OpenGL::Uniform1f> height = std::make_shared<Kit::OpenGL::Uniform1f>(0.0f);
        std::shared_ptr<Kit::OpenGL::Uniform1f> width = std::make_shared<Kit::OpenGL::Uniform1f>(0.0f);
        std::shared_ptr<Kit::OpenGL::Uniform1f> multiplier = std::make_shared<Kit::OpenGL::Uniform1f>(155.0f);
    };
    explicit RendererMotionBlur(const Values& values);

    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerVelocity;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mCameraHeight;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mCameraWidth;
    std::shared_ptr<Kit::OpenGL::Uniform1f> mMultiplier;
    std::shared_ptr<Scene> mScene;
    float mBaseMultiplier = 155.0f;
    bool mWarnedNoScene = false;
    bool mWarnedNoVelocity = false;
};
