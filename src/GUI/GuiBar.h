#pragma once

#include "GUI/GuiObject.h"
#include "GUI/MainThreadGate.h"
#include "Settings/Attribute.h"

#include <string>

namespace GUI {

// A bar whose length follows a named float attribute (1 = full length). It keeps the
// size its owner gives it (0.5 x 0.5 at first). The bar sets its attribute to 1 when it
// is built and stays bound to it until it is destroyed.
class GuiBar : public GuiObject
{
public:
    explicit GuiBar(const std::string& attributeName);
    ~GuiBar() override;

    // The bound callback: keeps the value and moves the target transform onto the
    // bar's filled part.
    void attributeChanged(const float& value);
    void updateLayout() override;
    void updateSize() override;

    // The last value the bar received.
    float value() const { return mValue; }

    Attribute<float>::Shared mAttribute;

private:
    float mValue = 1.0f;
    MainThreadGate mGate;
};

} // namespace GUI
