#pragma once
#include <glm/glm.hpp>

// The six faces of a sky cube and the direction each of their pixels shows.
//
// The game decodes a face picture into OpenGL layout, bottom row first, and uploads
// it to its cube-map face unchanged. OpenGL addresses a face by (s, t) with t = 0 at
// the first row in memory, so the picture's last row is t = 0 and its first row t = 1.
// Each face then maps (sc, tc) = (2s - 1, 2t - 1) to a direction as OpenGL's cube-map
// table prescribes. Seen as a picture, +X, -X, +Z and -Z thus have the sky's "down"
// at their top; this is what lets them join without seams in the game.
namespace CubeFace {

enum Face { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };
constexpr const char* kFileNames[6] = {"positive_x.png", "negative_x.png", "positive_y.png",
                                       "negative_y.png", "positive_z.png", "negative_z.png"};

// Direction (not normalised) shown at face coordinates sc, tc in [-1, 1].
glm::vec3 direction(int face, float sc, float tc);
// Face coordinates of a direction on a face; false when the direction does not
// point towards that face.
bool project(int face, glm::vec3 d, float& sc, float& tc);

// Pixel centre (x, y) of a picture of edge `size`, row 0 at the top, to face coordinates.
inline float scOfColumn(float x, int size) { return 2.0f * (x + 0.5f) / size - 1.0f; }
inline float tcOfRow(float y, int size) { return 1.0f - 2.0f * (y + 0.5f) / size; }
inline float columnOfSc(float sc, int size) { return (sc + 1.0f) * 0.5f * size - 0.5f; }
inline float rowOfTc(float tc, int size) { return (1.0f - tc) * 0.5f * size - 0.5f; }

}
