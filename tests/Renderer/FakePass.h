#pragma once

#include "Renderer/Renderer.h"
#include "Renderer/TextureSet.h"

#include <memory>
#include <string>
#include <vector>

namespace RendererTest {

// Registers the nine pool textures and the passes' own registry textures
// ("Skybox", "intermediate", "LumTexture0", "LumTexture1", "OnePixelTexture")
// under their names. The texture objects are made without an OpenGL context
// (they get no GL name), which is all the texture set and the path look at.
void registerPoolTextures();

// The registry's texture of that name.
std::shared_ptr<Kit::OpenGL::Texture> texture(const std::string& name);

// The registry name of the texture, "" for none, "?" for one not registered.
std::string nameOf(const std::shared_ptr<Kit::OpenGL::Texture>& texture);

// A pass that draws nothing and writes what is done with it into a shared log:
// "<name>.update" and "<name>.render(<seconds>)".
class FakePass : public Renderer
{
public:
    enum class Kind {
        Scene,  // render fills slots 0 to 3 as the game-scene pass does
        Target, // takes a free target when wired, publishes it in slot 0
        InPlace // draws into slot 0 itself: takes no target
    };

    FakePass(std::string name, Kind kind, std::shared_ptr<std::vector<std::string>> log);

    void render(std::shared_ptr<TextureSet> set, float seconds) override;
    void updateTextures(std::shared_ptr<TextureSet> set) override;

    const std::string& name() const { return mName; }
    const std::shared_ptr<Kit::OpenGL::Texture>& target() const { return mTarget; }

private:
    std::string mName;
    Kind mKind;
    std::shared_ptr<std::vector<std::string>> mLog;
    std::shared_ptr<Kit::OpenGL::Texture> mTarget;
};

} // namespace RendererTest
