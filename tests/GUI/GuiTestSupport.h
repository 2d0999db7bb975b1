#pragma once

#include "GUI/GuiObject.h"
#include "GUI/GuiPanel.h"
#include "Kit/Animations/AnimationManager.h"

#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace GuiTest {

// Widget tests start and end without running colour fades.
class GuiFixture : public ::testing::Test
{
protected:
    void SetUp() override { Kit::Animations::AnimationManager::clear(); }
    void TearDown() override { Kit::Animations::AnimationManager::clear(); }

    // Advances the fades as the state manager does once per frame.
    static void frames(unsigned int count, unsigned int milliseconds)
    {
        for (unsigned int i = 0; i < count; ++i)
            Kit::Animations::AnimationManager::update(milliseconds);
    }
};

// A fixed-size widget that may take the focus, like a button without its text.
inline std::shared_ptr<GUI::GuiObject> item(const std::string& name, float width, float height,
                                            bool selectable = true)
{
    auto object = std::make_shared<GUI::GuiObject>(name);
    object->mSizeMode = 0;
    object->mClientRect.width = width;
    object->mClientRect.height = height;
    object->mSelectable = selectable;
    return object;
}

inline ::testing::AssertionResult colorNear(const glm::vec4& actual, const glm::vec4& expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 4; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << ") is not ("
                   << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a << ")";
    return ::testing::AssertionSuccess();
}

} // namespace GuiTest
