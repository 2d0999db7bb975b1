#include "Font/Baseline.h"

BaselineSurfacePatch Baseline::makePatch(glm::vec3 p0, float h0, glm::vec3 u0, glm::vec3 d0, glm::vec3 p1, float h1,
                                         glm::vec3 u1, glm::vec3 d1)
{
    BaselineSurfacePatch patch;
    glm::mat4* targets[3] = {&patch.x, &patch.y, &patch.z};
    for (int c = 0; c < 3; ++c) {
        // G[row][column]; glm indexes [column][row].
        glm::mat4 g(0.0f);
        const float rows[4][4] = {
            {p0[c] + h0 * u0[c], p0[c], u0[c], u0[c]},
            {p1[c] + h1 * u1[c], p1[c], u1[c], u1[c]},
            {d0[c], d0[c], 0.0f, 0.0f},
            {d1[c], d1[c], 0.0f, 0.0f},
        };
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                g[j][i] = rows[i][j];
        *targets[c] = HermiteMatrix * g * HermiteMatrixTransposed;
    }
    return patch;
}
