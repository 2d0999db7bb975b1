/*
 * Starts the kit on a current OpenGL context, and runs the per-frame reload and the shutdown
 * release across the kit's resource managers.
 */
#include "Kit/Kit.h"

#include "Kit/OpenGL/GL.h"
#include "Kit/OpenGL/InitStaticFileTypes.h"
#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/Tools.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Resource/MultiFileManager.h"
#include "Kit/Resource/ReleaseRegistry.h"
#include "Kit/Utils/Log.h"

namespace Kit {

bool init()
{
    // Makes GLEW load every entry point the driver offers, which a core profile context needs
    // before glewInit.
    glewExperimental = GL_TRUE;
    GLenum result = glewInit();
    if (result != GLEW_OK) {
        Utils::error() << "Kit::init: GLEW could not be initialised: "
                       << reinterpret_cast<const char*>(glewGetErrorString(result)) << std::endl;
        return false;
    }
    // GLEW asks a core context for its extensions the old way, which leaves
    // GL_INVALID_ENUM behind; it must not be blamed on the first real call.
    OpenGL::clearOpenGLErrors();

    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Utils::message() << "OpenGL " << (version ? version : "?") << " on " << (renderer ? renderer : "?")
                     << std::endl;
    // Major and minor are combined into one number: 3.2 gives 32 and passes, while 3.1 gives 31
    // and fails.
    if (major * 10 + minor < 32) {
        Utils::error() << "Kit::init: OpenGL 3.2 is needed, the context offers " << major << "."
                       << minor << std::endl;
        return false;
    }
    // The file readers are registered only after the context has passed both checks.
    OpenGL::initStaticFileTypes();
    return true;
}

void reloadChangedFiles()
{
    Resource::MultiFileManager<OpenGL::ShaderProgram>::the()->updateAll();
    Resource::FileManager<OpenGL::VertexArrayObject>::the()->updateAll();
    Resource::FileManager<OpenGL::Texture>::the()->updateAll();
}

void releaseCachedObjects()
{
    // releaseAll returns how many caches it released; the count is used only in the debug line.
    const std::size_t count = Resource::ReleaseRegistry::releaseAll();
    Utils::debug() << "Kit: released the OpenGL objects of " << count << " caches" << std::endl;
}

} // namespace Kit
