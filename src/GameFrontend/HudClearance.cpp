#include "GameFrontend/HudClearance.h"

#include "Combo/ComboManager.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec4.hpp>

#include <algorithm>

namespace {

// Screen fraction from the top of a clip-space point; none when it is behind the eye.
bool screenY(const glm::vec4& clip, float& y)
{
    if (clip.w <= 1e-6f)
        return false;
    y = 0.5f - 0.5f * clip.y / clip.w;
    return true;
}

// The ship model's bounding box.
constexpr glm::vec3 kShipMin{-0.7161f, -0.311f, -1.07264f};
constexpr glm::vec3 kShipMax{0.7161f, 0.30417f, 0.8f};

// How far the combo display reaches below its row: the rings 0.42 (a radius of
// 1.2 scaled by 0.35), the turning reward icon 0.6, the time bar under them
// (0.1 thick) furthest.
constexpr float kComboRowReach = ComboManager::kRowY - ComboManager::kTimeBarY + 0.1f;

} // namespace

namespace HudClearance {

float colorContainersTop(const glm::mat4& projection)
{
    // The highest points are the caps' upper corners, front and back; sideways
    // position does not move them up or down.
    const glm::mat4 tilt = glm::rotate(glm::mat4(1.0f), glm::radians(10.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    const float capTop = -3.0f + 14.5f / 13.0f;
    const float halfDepth = 1.25f / 13.0f;
    float top = 1.0f;
    for (float z : {-3.0f - halfDepth, -3.0f + halfDepth}) {
        float y = 1.0f;
        if (screenY(projection * tilt * glm::vec4(0.0f, capTop, z, 1.0f), y))
            top = std::min(top, y);
    }
    return std::clamp(top, 0.0f, 1.0f);
}

float shipTop(const glm::mat4& viewProjection, const glm::mat4& shipModel)
{
    const glm::mat4 m = viewProjection * shipModel;
    float top = 1.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 p{corner & 1 ? kShipMax.x : kShipMin.x, corner & 2 ? kShipMax.y : kShipMin.y,
                          corner & 4 ? kShipMax.z : kShipMin.z, 1.0f};
        float y = 1.0f;
        if (!screenY(m * p, y))
            return 1.0f;
        top = std::min(top, y);
    }
    return std::clamp(top, 0.0f, 1.0f);
}

float comboRowBottom(const glm::mat4& projection)
{
    float y = 0.0f;
    if (!screenY(projection * glm::vec4(0.0f, ComboManager::kRowY - kComboRowReach, ComboManager::kRowZ, 1.0f), y))
        return 0.0f;
    return std::clamp(y, 0.0f, 1.0f);
}

} // namespace HudClearance
