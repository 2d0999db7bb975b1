#pragma once

#include "Kit/OpenGL/GL.h"

namespace Kit::OpenGL {

// A uniform value that program objects share: they upload its current value
// by name whenever they are used, so changing it once reaches every program
// that holds it.
class Uniform
{
public:
    virtual ~Uniform() = default;

    // Uploads the value to the location of the current program.
    virtual void apply(GLint location) const = 0;
};

} // namespace Kit::OpenGL
