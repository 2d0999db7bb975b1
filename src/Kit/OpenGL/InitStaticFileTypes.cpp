/*
 * Fills the process-wide geometry and image reader registries with the kit's loaders, keyed by
 * file extension; the static flag makes every call after the first return at once.
 */
#include "Kit/OpenGL/InitStaticFileTypes.h"

#include "Kit/OpenGL/GeometryDataControlFile.h"
#include "Kit/OpenGL/GeometryDataControlFileATB.h"
#include "Kit/OpenGL/GeometryDataControlFileOBJ.h"
#include "Kit/OpenGL/ImageDataControlFileFactory.h"
#include "Kit/OpenGL/TextureDataControlFileJPG.h"

namespace Kit::OpenGL {

void initStaticFileTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    auto geometry = GeometryDataControlFileFactory::the();
    geometry->registerType("obj", &GeometryDataControlFileOBJ::creator);
    geometry->registerType("atb", &GeometryDataControlFileATB::creator);

    auto images = ImageDataControlFileFactory::the();
    // All six image extensions map to the same creator, so one reader class serves each of them.
    for (const char* extension : {"png", "jpg", "jpeg", "pbm", "pgm", "ppm"})
        images->registerType(extension, &TextureDataControlFileJPG::creator);
}

} // namespace Kit::OpenGL
