#pragma once

#include "Kit/OpenGL/GL.h"

#include <cstdint>
#include <vector>

namespace Kit::OpenGL {

// A decoded image in OpenGL layout, ready for upload: rows bottom-up, tightly
// packed, in the given pixel format and type (RGBA / unsigned byte from the
// image readers).
struct TextureData {
    GLsizei width = 0;
    GLsizei height = 0;
    GLsizei depth = 0;
    GLenum format = GL_RGBA;
    GLenum type = GL_UNSIGNED_BYTE;
    std::vector<std::uint8_t> data;
};

} // namespace Kit::OpenGL
