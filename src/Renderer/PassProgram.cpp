/*
 * Builds a full-screen pass program from a shader base name and lets a pass check the result
 * before drawing. build gathers the stage files, fetches the linked program through the kit's
 * multi-file cache, then attaches the given samplers and uniforms to a new program object; works
 * and sayWhenBroken test that object and log an error naming the pass and base name.
 */
#include "Renderer/PassProgram.h"

#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramControlFiles.h"
#include "Kit/OpenGL/ShaderProgramObjectControl.h"
#include "Kit/Resource/MultiFileManager.h"
#include "Kit/Utils/Log.h"

using namespace Kit::OpenGL;

std::shared_ptr<ShaderProgramObject> PassProgram::build(const std::string& baseName,
                                                        const std::shared_ptr<VertexArrayObject>& quad,
                                                        const std::shared_ptr<LocationMappings>& outputs,
                                                        const Samplers& samplers, const Uniforms& uniforms)
{
    ShaderProgramControlFiles files(baseName);
    // A null quad or null outputs skips that binding, so passes without a framebuffer still build.
    if (quad)
        files.attributeLocations(quad->getAttributeLocations());
    if (outputs)
        files.fragmentDataLocations(outputs);
    ShaderProgramObjectControl control(Kit::Resource::MultiFileManager<ShaderProgram>::the()->get(files));
    for (const auto& [name, sampler] : samplers)
        control.uniformTexture(name, sampler);
    for (const auto& [name, uniform] : uniforms)
        control.uniform(name, uniform);
    return control.create();
}

bool PassProgram::works(const std::shared_ptr<ShaderProgramObject>& program)
{
    // Each test guards the next: a null object, an object with no program, and an unlinked program
    // all count as not working.
    return program && program->getShaderProgram() && program->getShaderProgram()->isLinked();
}

void PassProgram::sayWhenBroken(const std::shared_ptr<ShaderProgramObject>& program, const std::string& pass,
                                const std::string& baseName, const char* instead)
{
    if (!works(program))
        Kit::Utils::error() << pass << ": the program \"" << baseName << "\" did not build; " << instead << std::endl;
}
