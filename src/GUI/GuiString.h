#pragma once

#include "GUI/GuiObject.h"
#include "GUI/MainThreadGate.h"
#include "Settings/Attribute.h"
#include "Settings/IFunctionBinding.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

class Font;
class String;

namespace GUI {

// A text label bound to a named text attribute: it shows the attribute's value and
// measures itself anew on every change. Building a label sets the attribute to the
// label's initial text, so every label bound to that attribute shows it. An empty name
// gives the label an attribute of its own.
//
// Changes that arrive on another thread than the label's are applied on the main thread
// (see MainThreadGate); the label's text and size only ever change there.
class GuiString : public GuiObject
{
public:
    // A null font takes the default font (GuiDefaultFont).
    GuiString(const std::string& text, const std::string& attributeName, const std::shared_ptr<Font>& font);
    ~GuiString() override;

    // The bound callback: shows the value and measures the label again.
    void attributeChanged(const std::string& value);

    // Turns red at once, then fades to the highlighted palette.
    void onEnter() override;
    void updateLayout() override;
    // With size mode 1: the size of the attribute's text in the label's font, times the
    // scale.
    void updateSize() override;

    // The factor from font units to GUI units; the size follows at once.
    void setScale(float scale);

    // The unscaled size of a text, or of the label's own text, in the label's font.
    glm::vec2 getStringSize(const std::string& text) const;
    glm::vec2 getStringSize() const;

    float mScale = 1.0f;
    std::shared_ptr<String> mString;
    Attribute<std::string>::Shared mAttribute;
    std::vector<std::shared_ptr<Signals::IFunctionBinding<std::string>>> mTextListeners;

private:
    MainThreadGate mGate;
};

} // namespace GUI
