#pragma once

#include "World/EntityResourceLoader.h"

#include <memory>
#include <string>

namespace Kit::OpenGL {
class LocationMappings;
}

// Loads the entity types' files through the graphics kit: models through its
// vertex array manager (with the attribute locations of the shader program
// that draws them), models with tangents through loadVao, textures through its
// texture manager. Needs a current OpenGL context.
class EntityResourceLoaderKit : public EntityResourceLoader
{
public:
    // Models bound to the entity shader programs.
    EntityResourceLoaderKit();
    // Models bound to the program of these three files (vertex, fragment,
    // lighting), as another renderer draws them.
    EntityResourceLoaderKit(const std::string& vertexShader, const std::string& fragmentShader,
                            const std::string& lightingShader);

    EntityType::ConstVertexArrayObjectPtr loadModel(const std::string& file) override;
    EntityType::ConstVertexArrayObjectPtr loadModelWithTangents(const std::string& file) override;
    EntityType::ConstTexturePtr loadTexture(const std::string& file) override;
    EntityType::ConstTexturePtr loadDecalTexture(const std::string& file, float anisotropy) override;
    float decalAnisotropy() override;

    // The attribute locations of the entity programs (empty when they cannot be built).
    const std::shared_ptr<Kit::OpenGL::LocationMappings>& attributeLocations() const { return mLocations; }

private:
    std::shared_ptr<Kit::OpenGL::LocationMappings> mLocations;
};
