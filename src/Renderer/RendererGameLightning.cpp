/*
 * Builds and draws every lightning bolt of the scene each frame as one batch of line strips.
 * install points the renderer's renderLightnings hook at renderLightnings. renderLightnings passes
 * the scene's bolts to buildArrays, which flattens their nodes into four floats each and writes
 * one index per node, with kRestart after each bolt. It then uploads both arrays into the
 * renderer's lightning buffers and draws them with primitive restart on. Nothing is drawn without
 * a scene, when no bolt has nodes, or without a linked program and a vertex array.
 */
#include "Renderer/RendererGameLightning.h"

#include "GPUProfiler.h"
#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/OpenGL/ElementArrayBuffer.h"
#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Scene/Camera.h"
#include "Kit/Scene/MatrixStack.h"
#include "Renderer/RendererGame.h"
#include "Scene/SceneGame.h"
#include "World/Lightning.h"

void RendererGameLightning::install(RendererGame& renderer)
{
    renderer.mHooks.renderLightnings = &RendererGameLightning::renderLightnings;
}

void RendererGameLightning::buildArrays(const std::vector<Lightning*>& bolts, std::vector<float>& vertices,
                                        std::vector<std::uint32_t>& indices)
{
    vertices.clear();
    indices.clear();
    for (const Lightning* bolt : bolts) {
        if (!bolt || bolt->getNodes().empty())
            continue;
        for (const LightningNode& node : bolt->getNodes()) {
            // The index is the count of nodes stored so far: after two nodes the array holds 8
            // floats, so the third node gets index 2.
            indices.push_back(static_cast<std::uint32_t>(vertices.size() / 4));
            vertices.insert(vertices.end(), {node.x, node.y, node.z, node.w});
        }
        // The restart index ends this bolt's strip, so no line joins its last node to the next
        // bolt's first.
        indices.push_back(kRestart);
    }
}

void RendererGameLightning::renderLightnings(RendererGame& renderer, float)
{
    GPUProfiler scope("Lightning");
    const std::shared_ptr<SceneGame>& scene = renderer.getScene();
    if (!scene)
        return;
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    buildArrays(scene->mLightnings, vertices, indices);
    // With no bolts this returns before the program checks, so an empty scene never reports a
    // skip.
    if (indices.empty())
        return;
    const auto& program = renderer.mLightningProgram;
    if (!program || !program->getShaderProgram() || !program->getShaderProgram()->isLinked() ||
        !renderer.mLightningVao) {
        renderer.skipOnce("the lightning bolts");
        return;
    }
    renderer.mUniformModelViewProjectionMatrix->setValue(scene->getCamera()->getProjectionMatrix() *
                                                         Kit::Scene::MatrixStack::the()->top());
    program->use();
    renderer.mLightningVao->bind();
    glEnable(GL_PRIMITIVE_RESTART);
    // Matches the kRestart written by buildArrays; restart is switched off again after the draw.
    glPrimitiveRestartIndex(kRestart);
    renderer.mLightningVertexBuffer->setData(GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                                             GL_STATIC_DRAW);
    renderer.mLightningIndexBuffer->setData(GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                                            GL_STATIC_DRAW);
    glDrawElements(GL_LINE_STRIP, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
    glDisable(GL_PRIMITIVE_RESTART);
}
