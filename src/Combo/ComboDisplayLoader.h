#pragma once

#include "World/EntityType.h"

#include <string>

// Where the combo manager gets the models and the texture of its display
// types. The game loads them through the graphics kit (ComboDisplayLoaderKit);
// a loader answers an empty pointer for a file it cannot load, after
// reporting it.
class ComboDisplayLoader
{
public:
    virtual ~ComboDisplayLoader() = default;

    virtual EntityType::ConstVertexArrayObjectPtr loadModel(const std::string& file) = 0;
    virtual EntityType::ConstTexturePtr loadTexture(const std::string& file) = 0;
};
