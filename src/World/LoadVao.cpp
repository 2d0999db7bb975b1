#include "World/LoadVao.h"

#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/OpenGL/ArrayBufferControlFile.h"
#include "Kit/OpenGL/InitStaticFileTypes.h"
#include "Kit/OpenGL/LocationMappings.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Utils/Log.h"
#include "World/Tangentcreator.h"

std::shared_ptr<Kit::OpenGL::VertexArrayObject> loadVao(const char* fileName,
                                                        std::shared_ptr<Kit::OpenGL::LocationMappings> mappings)
{
    using namespace Kit::OpenGL;
    if (!fileName)
        return nullptr;
    initStaticFileTypes();
    auto buffers = Kit::Resource::FileManager<ArrayBuffer>::the();

    // A model that cannot be loaded was named by the file manager, once for
    // all the entity types that share it.
    std::shared_ptr<ArrayBuffer> model = buffers->get(ArrayBufferControlFile(fileName));
    if (!model)
        return nullptr;
    const std::string tangentFileName = Tangentcreator::the()->getTangentFileName(fileName);
    std::shared_ptr<ArrayBuffer> tangents;
    if (!tangentFileName.empty())
        tangents = buffers->get(ArrayBufferControlFile(tangentFileName).firstAttributeName("aTangent"));
    if (!tangents) {
        Kit::Utils::error() << "loadVao: tangent file of " << fileName << " could not be loaded" << std::endl;
        return nullptr;
    }
    if (tangents->getElements() != model->getElements())
        Kit::Utils::warning() << "loadVao: " << tangentFileName << " holds " << tangents->getElements()
                              << " tangents for the " << model->getElements() << " vertices of " << fileName
                              << std::endl;

    auto vao = std::make_shared<VertexArrayObject>(GL_TRIANGLES);
    vao->attachAllAttributes(model);
    vao->attachAllAttributes(tangents);
    if (mappings)
        vao->setAttributeLocations(mappings);
    return vao;
}
