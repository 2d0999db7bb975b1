#pragma once

#include "Font/FontData.h"
#include "Font/FontDataControlFile.h"
#include "Font/Font.h"

#include "Kit/Resource/FileController.h"

#include <memory>
#include <string>

// Loads a font file of the folder "Font/" into a new Font: picks the
// font-data loader registered for the file's extension (in its constructor,
// so the loader must be registered before), reads the font data and copies
// the metrics and glyph records. Subclasses make the kind of font and build
// its drawing data (doCreate, doLoad). Used on the stack: build, set the
// options, create, drop.
class FontControlFile : public Kit::Resource::FileController<Font>
{
public:
    explicit FontControlFile(const char* filename) : FontControlFile(std::string(filename)) {}
    explicit FontControlFile(const std::string& filename);
    ~FontControlFile() override = default;

    // A new font loaded from the file, or null.
    std::shared_ptr<Font> create() override;
    // Fills an existing font from the file; false when there is no loader,
    // the file cannot be read or the subclass cannot build the font.
    bool load(std::shared_ptr<Font>& font);
    // Reloads the font when its file changed since the last load.
    bool update(std::shared_ptr<Font>& font) override;

    std::shared_ptr<FontDataControlFile> mFontDataControlFile;
    float mTolerance = 1.0f;
    int mFaceIndex = 0;
    std::string mCharSet = DefaultCharSet;
    std::string mFontName;

protected:
    virtual bool doLoad(std::shared_ptr<Font>& font, const std::shared_ptr<const FontData>& data) = 0;
    virtual std::shared_ptr<Font> doCreate() = 0;
};
