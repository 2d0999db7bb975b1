#include "Font/BaselineSurfacePatch.h"

// Columns (2, -3, 0, 1), (-2, 3, 0, 0), (1, -2, 1, 0), (1, -1, 0, 0).
const glm::mat4 HermiteMatrix(2.0f, -3.0f, 0.0f, 1.0f, -2.0f, 3.0f, 0.0f, 0.0f, 1.0f, -2.0f, 1.0f, 0.0f, 1.0f, -1.0f,
                              0.0f, 0.0f);
const glm::mat4 HermiteMatrixTransposed = glm::transpose(HermiteMatrix);

glm::vec3 BaselineSurfacePatch::evaluate(float s, float t) const
{
    const glm::vec4 row(s * s * s, s * s, s, 1.0f);
    const glm::vec4 column(t * t * t, t * t, t, 1.0f);
    // row * X * column: with column-major glm, (X * column) is X times a column vector.
    return glm::vec3(glm::dot(row, x * column), glm::dot(row, y * column), glm::dot(row, z * column));
}
