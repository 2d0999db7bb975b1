/*
 * Binds a bar's length to a float attribute. On construction the bar sets the attribute to 1 and
 * connects to its changed signal, and the destructor disconnects. Each value moves the target
 * transform so that it covers the filled part of the client rect. Calls arriving off the owner
 * thread are reposted through mGate.
 */
#include "GUI/GuiBar.h"

#include "Kit/Utils/Log.h"
#include "Settings/AttributeManager.h"

#include <glm/gtc/matrix_transform.hpp>

namespace GUI {

GuiBar::GuiBar(const std::string& attributeName) : GuiObject("Object"), mAttribute(AttributeManager::get<float>(attributeName))
{
    mSizeMode = 0;
    mClientRect = {0.0f, 0.0f, 0.5f, 0.5f};
    if (!mAttribute) {
        Kit::Utils::warning() << "GuiBar: attribute \"" << attributeName << "\" is not a number; the bar stays full\n";
        return;
    }
    // This set runs before connecting, so it does not call attributeChanged; mValue already starts
    // at 1 and updateLayout builds the transform.
    mAttribute->set(1.0f);
    mAttribute->changed.connect(Signals::bind(this, &GuiBar::attributeChanged));
}

GuiBar::~GuiBar()
{
    if (mAttribute)
        mAttribute->changed.disconnect(Signals::bind(this, &GuiBar::attributeChanged));
}

void GuiBar::attributeChanged(const float& value)
{
    // Off the owner thread, the call is reposted through mGate with the value captured by copy.
    if (!mGate.onOwnerThread()) {
        mGate.run([this, value] { attributeChanged(value); });
        return;
    }
    mValue = value;
    const Rect& r = mClientRect;
    // With x = 0, width 0.5 and value 0.4, the filled width is 0.2, centred at x 0.1 with a
    // half-scale of 0.1, at depth 2.
    const float width = r.width * value;
    mTargetTransform = glm::translate(glm::mat4(1.0f), glm::vec3(r.x + width * 0.5f, r.y + r.height * 0.5f, 2.0f)) *
                       glm::scale(glm::mat4(1.0f), glm::vec3(width * 0.5f, r.height * 0.5f, 1.0f));
}

void GuiBar::updateLayout()
{
    // Without an attribute, the last received value is reused.
    attributeChanged(mAttribute ? mAttribute->value : mValue);
}

void GuiBar::updateSize() {}

} // namespace GUI
