/*
 * Sets up the GPU resources every pass holds: the cached full-screen quad and a uniform buffer of
 * its own, and draws that quad on request.
 */
#include "Renderer/Renderer.h"

#include "Kit/OpenGL/UniformBuffer.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/OpenGL/VertexArrayObjectControlFile.h"
#include "Kit/Resource/FileManager.h"

using namespace Kit::OpenGL;

namespace {
constexpr GLsizeiptr kUniformBufferBytes = 192;
}

Renderer::Renderer()
{
    mQuad = Kit::Resource::FileManager<VertexArrayObject>::the()->get(VertexArrayObjectControlFile("Quad.obj"));
    mUniformBuffer = std::make_shared<UniformBuffer>(GL_STREAM_DRAW);
    // Reserves the 192 bytes with no initial contents.
    mUniformBuffer->setData(kUniformBufferBytes, nullptr);
    mUniformBuffer->bindBufferBase(0);
}

Renderer::Renderer(WithoutGpuResources) {}

Renderer::~Renderer()
{
    mUniformBuffer.reset();
    mQuad.reset();
}

void Renderer::drawQuad() const
{
    if (!mQuad)
        return;
    mQuad->bind();
    mQuad->draw();
}
