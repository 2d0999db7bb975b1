#pragma once

#include "Kit/OpenGL/LocationMappings.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/Uniform.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/OpenGL/VertexArrayObject.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Builds the program object of a full-screen pass from the stage files of a
// base name in the shader folder (cached by the kit), with the quad's attribute
// locations, the framebuffer's output locations (when it has one), one sampler
// per pass input in unit order and the pass's other uniforms. A program that
// does not build leaves the object without a program: its use() does nothing
// and the kit has logged the files; the pass must then draw nothing, or the
// program current at the time would draw in its place.
class PassProgram
{
public:
    using Uniforms = std::vector<std::pair<std::string, std::shared_ptr<Kit::OpenGL::Uniform>>>;
    using Samplers = std::vector<std::pair<std::string, std::shared_ptr<Kit::OpenGL::UniformTexture>>>;

    static std::shared_ptr<Kit::OpenGL::ShaderProgramObject> build(
        const std::string& baseName, const std::shared_ptr<Kit::OpenGL::VertexArrayObject>& quad,
        const std::shared_ptr<Kit::OpenGL::LocationMappings>& outputs, const Samplers& samplers,
        const Uniforms& uniforms = {});

    // Whether the object holds a linked program. A program that did not build
    // at start stays without one until the next start; a hot reload that fails
    // keeps the program that worked.
    static bool works(const std::shared_ptr<Kit::OpenGL::ShaderProgramObject>& program);
    template <class... Programs>
    static bool allWork(const Programs&... programs)
    {
        return (works(programs) && ...);
    }

    // Says, when the program does not work, that the pass named `pass` is
    // skipped and what the frame shows instead.
    static void sayWhenBroken(const std::shared_ptr<Kit::OpenGL::ShaderProgramObject>& program,
                              const std::string& pass, const std::string& baseName,
                              const char* instead = "the pass is skipped and its input shown as it is");
};
