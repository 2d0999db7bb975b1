/*
 * Keeps the matrices in a vector whose back is the top. Every operation treats an empty vector as
 * holding the identity, so callers need no first push.
 */
#include "Kit/Scene/MatrixStack.h"

#include "Kit/Utils/Log.h"

namespace Kit::Scene {

void MatrixStack::push()
{
    mMatrices.push_back(top());
}

void MatrixStack::push(const glm::mat4& m)
{
    // Right-multiplying applies m inside the parent's space: with the view on top, push(model)
    // leaves view × model.
    mMatrices.push_back(top() * m);
}

void MatrixStack::multiply(const glm::mat4& m)
{
    if (mMatrices.empty())
        mMatrices.push_back(m);
    else
        mMatrices.back() = mMatrices.back() * m;
}

void MatrixStack::setTop(const glm::mat4& m)
{
    if (mMatrices.empty())
        mMatrices.push_back(m);
    else
        mMatrices.back() = m;
}

void MatrixStack::pop()
{
    if (mMatrices.empty()) {
        Utils::warning() << "MatrixStack::pop: the stack is empty" << std::endl;
        return;
    }
    mMatrices.pop_back();
}

glm::mat4 MatrixStack::top() const
{
    return mMatrices.empty() ? glm::mat4(1.0f) : mMatrices.back();
}

} // namespace Kit::Scene
