/*
 * Loads combo display models and textures through the kit's resource managers. The constructor
 * builds the combo ring shader program from three source files and keeps its attribute locations,
 * so each model loaded later binds its vertex attributes where that program reads them.
 */
#include "Combo/ComboDisplayLoaderKit.h"

#include "Kit/OpenGL/InitStaticFileTypes.h"
#include "Kit/OpenGL/LocationMappings.h"
#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramControlFiles.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/TextureControlFile.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/OpenGL/VertexArrayObjectControlFile.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Resource/MultiFileManager.h"
#include "Kit/Utils/Log.h"

using namespace Kit::OpenGL;

ComboDisplayLoaderKit::ComboDisplayLoaderKit()
{
    // Registers the kit's file types before any manager is used.
    initStaticFileTypes();
    auto program = Kit::Resource::MultiFileManager<ShaderProgram>::the()->get(
        ShaderProgramControlFiles("ComboRings.vsh").andFile("ComboRings.fsh").andFile("Lighting.fsh"));
    if (program)
        mLocations = program->getAttributeLocations();
    else
        Kit::Utils::error() << "ComboManager: the combo display program could not be built; its models keep the "
                               "kit's attribute locations"
                            << std::endl;
}

EntityType::ConstVertexArrayObjectPtr ComboDisplayLoaderKit::loadModel(const std::string& file)
{
    VertexArrayObjectControlFile control(file);
    // Without a program the control file keeps the kit's default locations.
    if (mLocations)
        control.attributeLocations(mLocations);
    return Kit::Resource::FileManager<VertexArrayObject>::the()->get(control);
}

EntityType::ConstTexturePtr ComboDisplayLoaderKit::loadTexture(const std::string& file)
{
    return Kit::Resource::FileManager<Texture>::the()->get(TextureControlFile(file));
}
