#pragma once

#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Renderer/PassProgram.h"
#include "Renderer/Renderer.h"

#include <memory>
#include <string>

// A pass that reads the current colour (slot 0) and writes one new full-screen
// image: one framebuffer with a single named output on a pool texture, one
// program whose first sampler reads slot 0 on unit 0, one draw of the quad.
// Its target is taken from the texture set when the render path wires the
// chain, and after drawing it becomes slot 0.
//
// Sound behaviour where the chain is mis-wired: when the set has no free
// target the pass keeps its previous one; when its target is the very image it
// would read (a path that was never wired) it takes a free target first; with
// nothing in slot 0 it draws nothing and leaves the set alone. Each is logged.
// A program that did not build is said once; the pass then draws nothing and
// leaves its input in slot 0 for the next pass.
class SimplePass : public Renderer
{
public:
    struct Description {
        std::string program;       // base name of the shader files
        std::string output;        // the framebuffer's colour output
        std::string sampler;       // the sampler reading slot 0
        std::string initialTarget; // pool texture drawn into until the first wiring
        std::string profileScope;  // GPU profiler scope around render
        PassProgram::Uniforms uniforms = {};
        PassProgram::Samplers moreSamplers = {}; // on units 1, 2, ... after the colour
    };

    explicit SimplePass(const Description& description);
    ~SimplePass() override;

    void render(std::shared_ptr<TextureSet> set, float seconds) override;
    void updateTextures(std::shared_ptr<TextureSet> set) override;

    const std::shared_ptr<Kit::OpenGL::Texture>& getTarget() const { return mTarget; }

protected:
    // Runs inside render, before the draw: per-frame values of the pass.
    virtual void prepare(float /*seconds*/) {}

    std::shared_ptr<Kit::OpenGL::FrameBufferObject> mFrameBuffer;
    std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mProgram;
    std::shared_ptr<Kit::OpenGL::UniformTexture> mSamplerColor;
    std::shared_ptr<Kit::OpenGL::Texture> mTarget;

private:
    std::string mOutput;
    std::string mProfileScope;
    bool mWarnedEmptyInput = false;
};
