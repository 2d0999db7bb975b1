#pragma once

#include "Kit/Base/Singleton.h"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <vector>

namespace Kit::Scene {

// A stack of 4×4 matrices (column-major, applied to column vectors, so a
// product reads parent × child). The renderers share one process-wide stack,
// MatrixStack::the(): the frame puts the camera's view matrix on top and the
// draws push their model matrices onto it. Further stacks can be made freely.
//
// The top of an empty stack is the identity; pushing onto an empty stack
// starts from the identity; popping an empty stack only logs a warning.
class MatrixStack : public Base::Singleton<MatrixStack>
{
public:
    MatrixStack() = default;
    ~MatrixStack() override = default;

    // Pushes a copy of the top.
    void push();
    // Pushes top × m.
    void push(const glm::mat4& m);
    // Replaces the top by top × m (pushes m when the stack is empty).
    void multiply(const glm::mat4& m);
    // Replaces the top by m (pushes m when the stack is empty).
    void setTop(const glm::mat4& m);
    // Removes the top.
    void pop();

    glm::mat4 top() const;
    bool empty() const { return mMatrices.empty(); }
    std::size_t size() const { return mMatrices.size(); }
    void clear() { mMatrices.clear(); }

private:
    std::vector<glm::mat4> mMatrices;
};

} // namespace Kit::Scene
