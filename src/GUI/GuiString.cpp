/*
 * Builds a label whose text follows a text attribute. The constructor connects the label's
 * callback to the attribute's change signal and then sets the attribute to the initial text. Each
 * change arrives in attributeChanged, which, once on the owning thread, stores the text in the
 * String and measures the label again through updateLayout and updateSize. The destructor
 * disconnects the same binding.
 */
#include "GUI/GuiString.h"

#include "GUI/GuiDefaultFont.h"
#include "Font/Font.h"
#include "Font/String.h"
#include "Kit/Utils/Log.h"
#include "Settings/AttributeManager.h"

namespace GUI {

GuiString::GuiString(const std::string& text, const std::string& attributeName, const std::shared_ptr<Font>& font)
    : GuiObject("String: " + attributeName), mString(std::make_shared<String>(text, font)),
      mAttribute(AttributeManager::get<std::string>(attributeName))
{
    // A name whose attribute does not hold text falls back, as an empty name does, to an attribute
    // of the label's own.
    if (!mAttribute) {
        Kit::Utils::warning() << "GuiString: attribute \"" << attributeName
                              << "\" does not hold text; the label keeps a text of its own" << std::endl;
        mAttribute = AttributeManager::get<std::string>("");
    }
    if (!font)
        mString->mFont = GuiDefaultFont::get();
    // The callback is connected before the set below, so a change signal from that set reaches
    // this label too.
    mAttribute->changed.connect(Signals::bind(this, &GuiString::attributeChanged));
    mAttribute->set(text);
}

GuiString::~GuiString()
{
    // Without this, the shared attribute could still call into a label that has been destroyed.
    mAttribute->changed.disconnect(Signals::bind(this, &GuiString::attributeChanged));
}

void GuiString::attributeChanged(const std::string& value)
{
    // From another thread, the value is copied into a task that calls this method again on the
    // owning thread; the gate drops the task if the label is gone by then.
    if (!mGate.onOwnerThread()) {
        mGate.run([this, value] { attributeChanged(value); });
        return;
    }
    mString->mText = value;
    updateLayout();
}

void GuiString::onEnter()
{
    mHighlighted = true;
    mColorPalette.foreground = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    mAnimationController->animateColorChange(mColorPalette, mHighlightedColorPalette);
}

void GuiString::updateLayout()
{
    updateSize();
}

void GuiString::updateSize()
{
    // In any other size mode the size is left as it stands. Example: a text measuring 200 by 40
    // font units at scale 0.001 gives a label 0.2 by 0.04.
    if (mSizeMode != 1)
        return;
    // The label shows its own text; the attribute may already hold a newer one that is
    // still on its way from another thread.
    const glm::vec2 size = getStringSize(mString->mText) * mScale;
    mClientRect.width = size.x;
    mClientRect.height = size.y;
}

void GuiString::setScale(float scale)
{
    mScale = scale;
    updateSize();
}

glm::vec2 GuiString::getStringSize(const std::string& text) const
{
    return glm::vec2(mString->getStringSize(text));
}

glm::vec2 GuiString::getStringSize() const
{
    return getStringSize(mString->mText);
}

} // namespace GUI
