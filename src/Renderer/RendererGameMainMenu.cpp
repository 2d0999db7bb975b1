// The main menu's background, drawn with the game renderer's sky.
#include "Renderer/RendererGame.h"

#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/ShaderProgramObject.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <GL/glew.h>

namespace {

// One turn of the menu camera takes this long.
constexpr float kTurnSeconds = 240.0f;

} // namespace

void RendererGame::renderMainMenuBackground(float seconds)
{
    mSkyLoader.update();
    // The time uniform keeps its own running total and advances even when the draw is skipped
    // below, so the camera angle keeps its pace.
    mUniformTime->setValue(mUniformTime->getValue() + seconds);
    if (!mClearFrameBuffer || !mClearMainMenuProgram || !mClearMainMenuProgram->getShaderProgram()) {
        skipOnce("the main menu's background program");
        return;
    }
    const unsigned width = mScreenWidthSetting->attribute->value;
    const unsigned height = mScreenHeightSetting->attribute->value;
    // A zero width or height setting falls back to a square aspect instead of dividing by zero.
    const float aspect = width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const glm::mat4 projection = glm::perspective(glm::radians(75.0f), aspect, 0.1f, 100.0f);
    // Slowly round the vertical axis, looking a little upwards.
    const float angle = mUniformTime->getValue() / kTurnSeconds * glm::two_pi<float>();
    const glm::mat4 view = glm::rotate(glm::mat4(1.0f), glm::radians(-12.0f), glm::vec3(1.0f, 0.0f, 0.0f)) *
                           glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(view)));
    mUniformProjectionMatrixInverse->setValue(glm::inverse(projection));
    mUniformNormalMatrix->setValue(normal);
    mUniformInvNormalMat->setValue(glm::inverse(normal));
    mUniformPreviousInvNormalMat->setValue(glm::inverse(normal));

    // With depth testing and blending off, the quad's output replaces what the clear frame buffer
    // held instead of mixing with it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    mClearFrameBuffer->bind();
    mClearMainMenuProgram->use();
    drawQuad();
}
