#pragma once

#include <cstdint>
#include <vector>

class Lightning;
class RendererGame;

// The lightning draw of the game renderer: every bolt of the scene as one
// batch of line strips, rebuilt from the bolts' nodes each frame and
// separated by a primitive-restart index; the geometry shader gives them
// their width.
class RendererGameLightning
{
public:
    static constexpr std::uint32_t kRestart = 0xFFFFFFFFu;

    static void install(RendererGame& renderer);
    static void renderLightnings(RendererGame& renderer, float seconds);

    // The frame's vertex (x, y, z, w per node) and index arrays; a bolt
    // without nodes leaves no trace.
    static void buildArrays(const std::vector<Lightning*>& bolts, std::vector<float>& vertices,
                            std::vector<std::uint32_t>& indices);
};
