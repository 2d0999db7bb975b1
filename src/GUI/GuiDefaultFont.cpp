#include "GUI/GuiDefaultFont.h"

#include "Font/Font.h"
#include "Font/TextureFontControlFile.h"

#include "Kit/Resource/ReleaseRegistry.h"

namespace GUI {

namespace {

std::shared_ptr<Font>& replacement()
{
    static std::shared_ptr<Font> sFont;
    return sFont;
}

} // namespace

std::shared_ptr<Font> GuiDefaultFont::get()
{
    if (replacement())
        return replacement();
    // The controller keeps every texture font it made, so the file is loaded once.
    TextureFontControlFile control("Optimus.ttf");
    control.mGridResolution = 2;
    return control.create();
}

void GuiDefaultFont::set(std::shared_ptr<Font> font)
{
    // A replacement holds OpenGL objects of its own: it goes with the other caches
    // before the window system shuts down.
    if (font && !Kit::Resource::ReleaseRegistry::contains("GUI default font"))
        Kit::Resource::ReleaseRegistry::add("GUI default font", [] { replacement().reset(); });
    replacement() = std::move(font);
}

} // namespace GUI
