#pragma once

#include <memory>

namespace Kit::OpenGL {
class LocationMappings;
class VertexArrayObject;
} // namespace Kit::OpenGL

// A model with its tangents, ready to draw: the model file and its tangent file
// (written first when needed) as two array buffers (shared by file name), the
// tangent attribute named "aTangent", in a new vertex array with the
// locations of the table. Tangents whose file cannot be written or read back
// are made in memory. Null, after an error naming the file, when the model
// cannot be loaded or its tangents cannot be made. Needs a current OpenGL
// context.
std::shared_ptr<Kit::OpenGL::VertexArrayObject> loadVao(const char* fileName,
                                                        std::shared_ptr<Kit::OpenGL::LocationMappings> mappings);
