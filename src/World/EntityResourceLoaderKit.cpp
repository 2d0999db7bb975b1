/*
 * Resolves entity models and textures through the graphics kit's resource managers, binding models
 * to attribute locations read once from a shader program at construction. The default constructor
 * uses the entity shader files. The stored locations are then passed to every model load, plain or
 * with tangents.
 */
#include "World/EntityResourceLoaderKit.h"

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
#include "Settings/Settings.h"
#include "World/LoadVao.h"

using namespace Kit::OpenGL;

EntityResourceLoaderKit::EntityResourceLoaderKit()
    : EntityResourceLoaderKit("BasicInformation.vsh", "BasicInformationColored.fsh", "Lighting.fsh")
{
}

EntityResourceLoaderKit::EntityResourceLoaderKit(const std::string& vertexShader, const std::string& fragmentShader,
                                                 const std::string& lightingShader)
{
    // Called before the first manager request this constructor makes.
    initStaticFileTypes();
    auto program = Kit::Resource::MultiFileManager<ShaderProgram>::the()->get(
        ShaderProgramControlFiles(vertexShader).andFile(fragmentShader).andFile(lightingShader));
    // Without a program mLocations stays empty: loadModel then leaves the control file's own
    // locations, and loadVao receives the empty pointer.
    if (program)
        mLocations = program->getAttributeLocations();
    else
        Kit::Utils::error() << "Entity types: the shader program " << vertexShader << " could not be built; models "
                            << "keep the kit's attribute locations" << std::endl;
}

EntityType::ConstVertexArrayObjectPtr EntityResourceLoaderKit::loadModel(const std::string& file)
{
    VertexArrayObjectControlFile control(file);
    if (mLocations)
        control.attributeLocations(mLocations);
    return Kit::Resource::FileManager<VertexArrayObject>::the()->get(control);
}

EntityType::ConstVertexArrayObjectPtr EntityResourceLoaderKit::loadModelWithTangents(const std::string& file)
{
    return loadVao(file.c_str(), mLocations);
}

EntityType::ConstTexturePtr EntityResourceLoaderKit::loadTexture(const std::string& file)
{
    return Kit::Resource::FileManager<Texture>::the()->get(TextureControlFile(file));
}

EntityType::ConstTexturePtr EntityResourceLoaderKit::loadDecalTexture(const std::string& file, float anisotropy)
{
    TextureControlFile control(file);
    control.anisotropicFilter(anisotropy);
    return Kit::Resource::FileManager<Texture>::the()->get(control);
}

float EntityResourceLoaderKit::decalAnisotropy()
{
    // The unsigned setting, e.g. 16, becomes 16.0f; 0 means no anisotropic filtering for
    // loadDecalTexture under the loader interface.
    return static_cast<float>(Settings<unsigned int>::the()->get("GFX_Anisotropy"));
}
