#pragma once

#include <memory>

class TextureSet;

namespace Kit::OpenGL {
class UniformBuffer;
class VertexArrayObject;
} // namespace Kit::OpenGL

// One full-screen pass of the frame (and the game-scene pass that starts it): it
// reads the images produced so far from a TextureSet, draws into screen-sized
// textures and puts its result back into the set for the next pass.
//
// All passes share the full-screen quad "Quad.obj" (cached by the kit). Every
// renderer also owns a 192-byte uniform buffer bound to uniform-block binding
// point 0, so point 0 holds the buffer of the renderer constructed last.
class Renderer
{
public:
    Renderer();
    virtual ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the pass with the targets taken at the last wiring; seconds is the
    // frame time.
    virtual void render(std::shared_ptr<TextureSet> set, float seconds) = 0;

    // Takes the output targets the pass needs from the set and re-attaches them;
    // run by the render path's wiring only. Changes no slot.
    virtual void updateTextures(std::shared_ptr<TextureSet> set) = 0;

    // Set by whoever switches this renderer's node of a render path on or off;
    // the after-image pass reads and clears it.
    bool mEnabledChanged = false;

protected:
    // For stand-in passes that draw nothing (tests of the wiring): no quad and no
    // uniform buffer, so no OpenGL context is needed.
    struct WithoutGpuResources {};
    explicit Renderer(WithoutGpuResources);

    // Binds the quad's vertex array and draws the quad once; nothing when
    // "Quad.obj" could not be loaded (the kit has logged it).
    void drawQuad() const;

    std::shared_ptr<Kit::OpenGL::VertexArrayObject> mQuad;
    std::shared_ptr<Kit::OpenGL::UniformBuffer> mUniformBuffer;
};
