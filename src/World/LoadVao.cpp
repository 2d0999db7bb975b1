#include "World/LoadVao.h"

#include "Kit/Base/FileHelpers.h"
#include "Kit/Base/Settings.h"
#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/OpenGL/ArrayBufferControlFile.h"
#include "Kit/OpenGL/InitStaticFileTypes.h"
#include "Kit/OpenGL/LocationMappings.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Utils/Log.h"
#include "World/TangentBufferControl.h"
#include "World/Tangentcreator.h"

#include <set>
#include <string>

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

    // The tangents must line up one to one with the model's vertices, or the
    // GPU reads past the end of the tangent buffer: a file that does not fit
    // is made again from the model, as a missing one is. A model whose tangents
    // do not fit even then is refused, and said so once while it stays the same.
    static std::set<std::string> refused;
    const std::string modelState = fileName + '\n' +
                                   std::to_string(Kit::Base::FileHelpers::getFileModificationTime(
                                       Kit::Base::Settings::the()->getFullGeometryPath() + fileName));
    if (refused.count(modelState) != 0)
        return nullptr;
    const auto fits = [&model](const std::shared_ptr<ArrayBuffer>& tangents) {
        return tangents && tangents->getElements() == model->getElements();
    };
    const auto withTangents = [&model, &mappings](const std::shared_ptr<ArrayBuffer>& tangents) {
        auto vao = std::make_shared<VertexArrayObject>(GL_TRIANGLES);
        vao->attachAllAttributes(model);
        vao->attachAllAttributes(tangents);
        if (mappings)
            vao->setAttributeLocations(mappings);
        return vao;
    };
    // Tangents kept in memory serve every later user of the model (another
    // entity type, the next race) without another try at their file.
    const std::string inMemory = TangentBufferControl::resourceNameOf(Tangentcreator::tangentFileNameOf(fileName));
    if (const auto kept = buffers->query(inMemory); fits(kept))
        return withTangents(kept);

    const std::string tangentFileName = Tangentcreator::the()->getTangentFileName(fileName);
    if (tangentFileName.empty()) {
        Kit::Utils::error() << "loadVao: " << fileName << " has no tangent file name; the model is not drawn"
                            << std::endl;
        return nullptr;
    }
    const auto loadTangentFile = [&] {
        if (!Tangentcreator::the()->isTangentFileCurrent(fileName, tangentFileName))
            return std::shared_ptr<ArrayBuffer>(); // it could not be written
        return buffers->get(ArrayBufferControlFile(tangentFileName).firstAttributeName("aTangent"));
    };
    std::shared_ptr<ArrayBuffer> tangents = loadTangentFile();

    if (tangents && !fits(tangents)) {
        Kit::Utils::warning() << "loadVao: " << tangentFileName << " holds " << tangents->getElements()
                              << " tangents for the " << model->getElements() << " vertices of " << fileName
                              << "; it is made again" << std::endl;
        buffers->forget(tangentFileName);
        tangents.reset();
        if (Tangentcreator::the()->writeTangentFile(fileName, tangentFileName))
            tangents = loadTangentFile();
    }
    // A tangent file that cannot be written or read back (a read-only data
    // folder) leaves the tangents made in memory.
    if (!fits(tangents)) {
        buffers->forget(tangentFileName);
        tangents = buffers->get(TangentBufferControl(fileName, tangentFileName));
    }
    if (!fits(tangents)) {
        Kit::Utils::error() << "loadVao: " << tangentFileName << " could not be made to hold one tangent for "
                            << "each of the " << model->getElements() << " vertices of " << fileName
                            << "; the model is not drawn" << std::endl;
        buffers->forget(tangentFileName);
        buffers->forget(inMemory);
        refused.insert(modelState);
        return nullptr;
    }
    return withTangents(tangents);
}
