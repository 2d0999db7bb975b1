#pragma once

#include "Kit/OpenGL/Texture.h"

#include <memory>

namespace Kit::OpenGL {

// A shared sampler value: the texture that program objects bind for a
// sampler name; may be empty.
class UniformTexture
{
public:
    UniformTexture() = default;
    explicit UniformTexture(std::shared_ptr<Texture> texture) : mTexture(std::move(texture)) {}

    void setValue(std::shared_ptr<Texture> texture) { mTexture = std::move(texture); }
    const std::shared_ptr<Texture>& getValue() const { return mTexture; }

private:
    std::shared_ptr<Texture> mTexture;
};

} // namespace Kit::OpenGL
