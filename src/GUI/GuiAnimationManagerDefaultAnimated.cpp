/*
 * Each colour change pushes a PaletteFade onto the global animation manager. The fade holds only a
 * weak pointer to the controller's mAlive token. Once the controller is destroyed, the token
 * expires, the fade stops touching the palette reference, and it reports itself finished.
 */
#include "GUI/GuiAnimationManagerDefaultAnimated.h"

#include "Kit/Animations/AnimationManager.h"
#include "Kit/Animations/AnimationVariable.h"
#include "Kit/Animations/EaseFunctions/Sin.h"
#include "Kit/Animations/LinearInterpolator.h"

namespace GUI {

namespace {

using PaletteVariable = Kit::Animations::AnimationVariable<GuiColorPalette, Kit::Animations::LinearInterpolator<GuiColorPalette>>;

// A palette fade that stops as soon as the controller that started it is gone.
class PaletteFade : public Kit::Animations::Animation
{
public:
    // The variable blends linearly from the palette toward the target over kColorFadeMilliseconds,
    // shaped by the Sin ease.
    PaletteFade(GuiColorPalette& palette, const GuiColorPalette& target, std::weak_ptr<char> alive)
        : mVariable(palette, target, GuiAnimationManagerDefaultAnimated::kColorFadeMilliseconds,
                    std::make_shared<Kit::Animations::EaseFunctions::Sin>(1.0f)),
          mAlive(std::move(alive))
    {
    }

    void init() override
    {
        // The guard matters because the palette reference may dangle once its widget is gone.
        if (!mAlive.expired())
            mVariable.init();
    }
    void update(unsigned int milliseconds) override
    {
        if (!mAlive.expired())
            mVariable.update(milliseconds);
    }
    // Expiry counts as finished, so the manager drops the fade at its next check.
    bool finished() override { return mAlive.expired() || mVariable.finished(); }

private:
    PaletteVariable mVariable;
    std::weak_ptr<char> mAlive;
};

} // namespace

void GuiAnimationManagerDefaultAnimated::animateColorChange(GuiColorPalette& value, const GuiColorPalette& target)
{
    // Every call pushes a new fade and none is cancelled, so overlapping fades all write the same
    // palette.
    Kit::Animations::AnimationManager::push(std::make_shared<PaletteFade>(value, target, mAlive));
}

} // namespace GUI
