#pragma once

#include "Combo/ComboDisplayLoader.h"

#include <memory>

namespace Kit::OpenGL {
class LocationMappings;
}

// Loads the combo display's models through the graphics kit, bound to the
// attribute locations of the display program ("ComboRings.vsh",
// "ComboRings.fsh", "Lighting.fsh"), and its texture through the kit's
// texture manager. Needs a current OpenGL context.
class ComboDisplayLoaderKit : public ComboDisplayLoader
{
public:
    ComboDisplayLoaderKit();

    EntityType::ConstVertexArrayObjectPtr loadModel(const std::string& file) override;
    EntityType::ConstTexturePtr loadTexture(const std::string& file) override;

private:
    std::shared_ptr<Kit::OpenGL::LocationMappings> mLocations;
};
