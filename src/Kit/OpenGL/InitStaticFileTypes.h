#pragma once

namespace Kit::OpenGL {

// Registers the kit's file readers by extension: the geometry loaders ("obj", "atb")
// and the image readers ("png", "jpg", "jpeg", "pbm", "pgm", "ppm"). Runs once
// per process; later calls do nothing.
void initStaticFileTypes();

} // namespace Kit::OpenGL
