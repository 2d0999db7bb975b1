#pragma once

#include <memory>

class Lane;
class RendererGame;

namespace Kit::OpenGL {
class Texture;
class VertexArrayObject;
} // namespace Kit::OpenGL

// Two draws of the game renderer's G-buffer pass around the ship's way:
//
// - the shield, a translucent double shell of the hexagon texture around the
//   ship, turning about two axes at different rates, added onto the scene's
//   colour while the shield lasts and fading out over its last 20 seconds;
// - the wormhole entry, the tunnel mouth at the start of the next wormhole
//   track ahead, fading in while the ship closes from 800 to 500 units and out
//   again over the first tenth of the wormhole lane.
//
// `install` puts both into the renderer's draw hooks. Both leave the matrix
// stack and the blend and depth state as they found them, and skip (said
// once) when their program, model or texture is missing. The shield's model
// and texture are fetched at its first showing and kept, so a missing file is
// neither searched for nor reported again at every frame.
class RendererGameShield
{
public:
    // Shield opacity: life / 40, at most 0.5; below this nothing is drawn.
    static constexpr float kShieldOpacityDivisor = 40.0f;
    static constexpr float kShieldOpacityCap = 0.5f;
    static constexpr float kVisibilityFloor = 0.001f;
    static constexpr float kShieldScale = 3.5f;
    // The entry is fully there from this distance to the wormhole track's start
    // on, and gone beyond kEntryFullDistance + kEntryFadeLength.
    static constexpr float kEntryFullDistance = 500.0f;
    static constexpr float kEntryFadeLength = 300.0f;
    static constexpr float kEntryFadeOutRate = 10.0f;
    static constexpr float kEntryScale = 18.0f;
    // Lanes the search for the next wormhole follows at most: far more than the
    // scene ever holds ahead, so a chain that loops back on itself ends.
    static constexpr int kMaxSuccessorSteps = 256;

    // The shield's model and texture, fetched at its first showing.
    struct ShieldLook {
        bool loaded = false;
        std::shared_ptr<Kit::OpenGL::VertexArrayObject> sphere;
        std::shared_ptr<Kit::OpenGL::Texture> hexagons;
    };

    static void install(RendererGame& renderer);
    static void renderShield(RendererGame& renderer, ShieldLook& look);
    static void renderWormholeEntry(RendererGame& renderer, float seconds);

    // The shell's opacity for the remaining shield life in seconds; 0 means
    // nothing is drawn.
    static float shieldOpacity(float shieldLife);
    // The first lane from `lane` on along the successor links (the lane itself
    // included) whose track is a wormhole track; null when the chain ends, has
    // no lane to start from, or runs longer than kMaxSuccessorSteps.
    static Lane* findWormholeLane(Lane* lane);
    // The entry's opacity at `distance` from the wormhole track's first frame;
    // on the wormhole lane itself it also fades out with the ship's position
    // along it. 0 means nothing is drawn.
    static float wormholeEntryOpacity(float distance, bool onWormholeLane, float delta);
};
