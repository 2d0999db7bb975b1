#pragma once

#include "Font/DefaultCharSet.h"
#include "Font/FontData.h"

#include "Kit/OpenGL/DataControlFile.h"
#include "Kit/OpenGL/DataControlFileFactory.h"

#include <cstdint>
#include <memory>
#include <string>

// A font-data loader: reads one font file (in the folder "Font/") into a
// FontData. The loaders are chosen by file extension through
// FontDataControlFileFactory; the font resource controllers set the options
// below before every load.
class FontDataControlFile : public Kit::OpenGL::DataControlFile<FontData>
{
public:
    // The folder of the font files below the kit's resource path.
    static std::string fontFolder();

    explicit FontDataControlFile(const std::string& filename) : DataControlFile<FontData>(filename, fontFolder()) {}
    ~FontDataControlFile() override = default;

    // Outline flattening tolerance in font units; must be positive.
    float mTolerance = 1.0f;
    std::int32_t mFaceIndex = 0;
    // Pixel height of the coverage bitmaps.
    std::int32_t mPixelHeight = 128;
    // The bytes whose glyphs are loaded, in order.
    std::string mCharSet = DefaultCharSet;
};

// The process-wide registry of font-data loaders by file extension ("ttf").
using FontDataControlFileFactory = Kit::OpenGL::DataControlFileFactory<std::shared_ptr<FontDataControlFile>>;
