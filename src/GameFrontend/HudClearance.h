#pragma once

#include <glm/mat4x4.hpp>

// Where the scene shows things the in-game screens must not cover, as fractions
// of the screen from its top (the GUI's y, downwards).
namespace HudClearance {

// The top edge of the colour containers when full. They are fixed to the
// camera: eye-space position (2.4 a - 0.2 i, -3, -3) tilted by 10 degrees about
// x, a cap of 1/13 on a body of up to 14/13 units; so only the projection
// moves them on screen.
float colorContainersTop(const glm::mat4& projection);

// The top edge of the ship's bounding box as the camera shows it; 1 (nothing
// to keep clear of) when the ship is behind the camera.
float shipTop(const glm::mat4& viewProjection, const glm::mat4& shipModel);

// The lower edge of the combo display's row (rings, signs and the reward icon),
// which stands fixed to the camera near the screen's top while a combo shows.
float comboRowBottom(const glm::mat4& projection);

} // namespace HudClearance
