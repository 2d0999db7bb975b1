#pragma once

#include <glm/glm.hpp>

// A glyph's window in the atlas, in fractions of the atlas side: the corner
// (bitmap's left column, cell's top row) and the extent (bitmap width, cell
// height).
struct TextureGlyph
{
    glm::vec2 mOffset{0.0f};
    glm::vec2 mSize{0.0f};

    bool operator==(const TextureGlyph&) const = default;
};
