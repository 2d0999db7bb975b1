#pragma once

#include "World/EntityResourceLoader.h"

// Loads nothing: the entity types get no models and textures. For what runs
// the world without a window (tools, tests, benchmarks).
class EntityResourceLoaderNone : public EntityResourceLoader
{
public:
    EntityType::ConstVertexArrayObjectPtr loadModel(const std::string&) override { return nullptr; }
    EntityType::ConstVertexArrayObjectPtr loadModelWithTangents(const std::string&) override { return nullptr; }
    EntityType::ConstTexturePtr loadTexture(const std::string&) override { return nullptr; }
    EntityType::ConstTexturePtr loadDecalTexture(const std::string&, float) override { return nullptr; }
    float decalAnisotropy() override { return 0.0f; }
};
