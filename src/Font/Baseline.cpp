#include "Font/Baseline.h"

BaselineSurfacePatch Baseline::makePatch(glm::vec3 p0, float h0, glm::vec3 u0, glm::vec3 d0, glm::vec3 p1, float h1,
                                         glm::vec3 u1, glm::vec3 d1)
{
    BaselineSurfacePatch patch;
    glm::mat4* targets[3] = {&patch.x, &patch.y, &patch.z};
    for (int c = 0; c < 3; ++c) {
        // G[row][column]; glm indexes [column][row].
        glm::mat4 g(0.0f);
        // Rows: at s = 0, at s = 1, along s at s = 0, along s at s = 1.
        // Columns: at t = 0 (top), at t = 1 (baseline), along t at both.
        // t runs down from the top, so its tangent is -H U; a changing
        // height tilts the top edge and gives the twist.
        const float dh = h1 - h0;
        const float rows[4][4] = {
            {p0[c] + h0 * u0[c], p0[c], -h0 * u0[c], -h0 * u0[c]},
            {p1[c] + h1 * u1[c], p1[c], -h1 * u1[c], -h1 * u1[c]},
            {d0[c] + dh * u0[c], d0[c], -dh * u0[c], -dh * u0[c]},
            {d1[c] + dh * u1[c], d1[c], -dh * u1[c], -dh * u1[c]},
        };
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                g[j][i] = rows[i][j];
        *targets[c] = HermiteMatrix * g * HermiteMatrixTransposed;
    }
    return patch;
}
