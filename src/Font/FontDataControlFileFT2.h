#pragma once

#include "Font/FontDataControlFile.h"

#include <memory>
#include <string>

// The TrueType loader: reads metrics, outlines and coverage bitmaps with
// FreeType. Registered under the extension "ttf":
//   FontDataControlFileFactory::the()->registerType("ttf", &FontDataControlFileFT2::creator);
class FontDataControlFileFT2 : public FontDataControlFile
{
public:
    explicit FontDataControlFileFT2(const std::string& filename) : FontDataControlFile(filename) {}
    ~FontDataControlFileFT2() override = default;

    static std::shared_ptr<FontDataControlFile> creator(const std::string& filename);

    // Fills the font data: face metrics, the preset space (byte 32) and, for
    // every byte of the character set, the glyph's metrics, triangulated
    // outline and coverage bitmap. False (with one error line) when FreeType,
    // the file or the pixel size fails; a glyph that fails is reported and
    // skipped.
    bool load(std::shared_ptr<FontData>& data) const override;
};
