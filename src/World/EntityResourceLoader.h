#pragma once

#include "World/EntityType.h"

#include <string>

// Where the entity type table gets its models and textures from. The game
// loads them through the graphics kit (EntityResourceLoaderKit); a loader may
// answer an empty pointer for a file it cannot load, after reporting it.
class EntityResourceLoader
{
public:
    virtual ~EntityResourceLoader() = default;

    // A plain model, shared by every request for the same file.
    virtual EntityType::ConstVertexArrayObjectPtr loadModel(const std::string& file) = 0;
    // A model with its tangent file as attribute "aTangent"; a new vertex array per call.
    virtual EntityType::ConstVertexArrayObjectPtr loadModelWithTangents(const std::string& file) = 0;
    virtual EntityType::ConstTexturePtr loadTexture(const std::string& file) = 0;
    // A texture for a lane decal, with anisotropic filtering when anisotropy > 0.
    virtual EntityType::ConstTexturePtr loadDecalTexture(const std::string& file, float anisotropy) = 0;
    // The current value of the anisotropic filter setting.
    virtual float decalAnisotropy() = 0;
};
