/*
 * Reads a font file with FreeType into a FontData: opens the face at the configured index and
 * pixel height, copies the face metrics in em units, then walks the character set byte by byte. A
 * byte that ends a character is loaded twice, unscaled for its metrics and triangulated outline,
 * then scaled and rendered for its coverage bitmap. Bytes that open multi-byte characters get
 * empty records. FreeTypeSession and GlyphHandle release the library, face and glyphs on every
 * return and continue.
 */
#include "Font/FontDataControlFileFT2.h"

#include "Font/CharSetCodes.h"
#include "Font/FontGeometrizer.h"
#include "Font/GlyphBitmap.h"

#include "Kit/Utils/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

using Kit::Utils::error;

namespace {

// Releases the FreeType objects of one load on every path.
struct FreeTypeSession
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeSession()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

struct GlyphHandle
{
    FT_Glyph glyph = nullptr;
    ~GlyphHandle()
    {
        if (glyph)
            FT_Done_Glyph(glyph);
    }
};

} // namespace

std::shared_ptr<FontDataControlFile> FontDataControlFileFT2::creator(const std::string& filename)
{
    return std::make_shared<FontDataControlFileFT2>(filename);
}

bool FontDataControlFileFT2::load(std::shared_ptr<FontData>& data) const
{
    // A null target gets a fresh FontData; otherwise records are written into the one given.
    if (!data)
        data = std::make_shared<FontData>();
    FreeTypeSession session;
    if (FT_Init_FreeType(&session.library) != 0) {
        // Reset so the destructor does not release a handle FreeType never handed out.
        session.library = nullptr;
        error() << "Freetype could not be initialized!" << std::endl;
        return false;
    }
    const FT_Error opened = FT_New_Face(session.library, mFullFilePath.c_str(), mFaceIndex, &session.face);
    if (opened != 0) {
        session.face = nullptr;
        if (opened == FT_Err_Unknown_File_Format)
            error() << "Freetype: Unknown File format!" << std::endl;
        else
            error() << "Freetype: File couldn't be opened!" << std::endl;
        return false;
    }
    FT_Face face = session.face;
    // A height that is not positive is passed as 0, so the cast cannot wrap, and is then refused.
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(mPixelHeight > 0 ? mPixelHeight : 0)) != 0 || mPixelHeight <= 0) {
        error() << "Freetype: Can't set pixel size!" << std::endl;
        return false;
    }
    float tolerance = mTolerance;
    // The negated test also catches a tolerance that is not a number.
    if (!(tolerance > 0.0f)) {
        error() << "FontDataControlFileFT2::load: the outline tolerance must be positive, using 1" << std::endl;
        tolerance = 1.0f;
    }

    // A face reporting zero units per em is read as 1, so the metrics stay finite.
    const float em = face->units_per_EM > 0 ? float(face->units_per_EM) : 1.0f;
    data->mAscender = float(face->ascender) / em;
    data->mLineHeight = float(face->height) / em;
    data->mBoundingBox = {float(face->bbox.xMin) / em, float(face->bbox.yMin) / em, float(face->bbox.xMax) / em,
                          float(face->bbox.yMax) / em};
    data->mMaxAdvanceWidth = float(face->max_advance_width) / em;
    data->mMaxAdvanceHeight = float(face->max_advance_height) / em;
    // The space is stored first, so the table always reaches byte 32 and the font's fallback for
    // unknown bytes has a record.
    data->setGlyph(' ', GlyphData(GlyphData::kDefaultAdvance));

    const auto codes = CharSetCodes::characterCodes(mCharSet);
    for (std::size_t i = 0; i < mCharSet.size(); ++i) {
        const char byte = mCharSet[i];
        const auto key = static_cast<unsigned char>(byte);
        // codes holds one entry per byte, so i indexes both the string and its codes.
        if (!codes[i]) {
            // Opens a character of several bytes, whose last byte draws it.
            data->setGlyph(key, GlyphData(0.0f));
            continue;
        }
        const FT_ULong code = *codes[i];
        GlyphData glyph;

        // FT_LOAD_NO_SCALE gives font units, so dividing by em yields em units; a failure skips
        // the byte and leaves any earlier record of it.
        if (FT_Load_Char(face, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) {
            error() << "Freetype: Could not load Glyph: " << byte << std::endl;
            continue;
        }
        {
            GlyphHandle outline;
            if (FT_Get_Glyph(face->glyph, &outline.glyph) != 0) {
                outline.glyph = nullptr;
                error() << "Freetype: Could not get Glyph: " << byte << std::endl;
                continue;
            }
            if (outline.glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
                error() << "Freetype: Not an outline Glyph: " << byte << std::endl;
                continue;
            }
            const FT_Glyph_Metrics& m = face->glyph->metrics;
            glyph.mWidth = float(m.width) / em;
            glyph.mHeight = float(m.height) / em;
            glyph.mBearingX = float(m.horiBearingX) / em;
            glyph.mBearingY = float(m.horiBearingY) / em;
            glyph.mAdvance = float(m.horiAdvance) / em;
            // The outline is triangulated in font units at the tolerance, and only its vertices
            // are scaled to em afterwards.
            FontGeometrizer::triangulate(reinterpret_cast<FT_OutlineGlyph>(outline.glyph), glyph.mGeometry.mVertices,
                                         glyph.mGeometry.mOutlines, glyph.mGeometry.mTriangles, tolerance);
            for (glm::vec2& v : glyph.mGeometry.mVertices)
                v /= em;
        }

        // Loaded again at the pixel size for the bitmap; the outline handle has already been
        // released at the end of the block above.
        if (FT_Load_Char(face, code, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
            error() << "Freetype: Could not load Glyph: " << byte << std::endl;
            continue;
        }
        GlyphHandle rendered;
        if (FT_Get_Glyph(face->glyph, &rendered.glyph) != 0) {
            rendered.glyph = nullptr;
            error() << "Freetype: Could not get Glyph: " << byte << std::endl;
            continue;
        }
        // Renders the slot's glyph with antialiasing into face->glyph->bitmap, which is read
        // below.
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            error() << "Freetype: Could not load Glyph: " << byte << std::endl;
            continue;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        glyph.mBitmapWidth = std::int32_t(bitmap.width);
        glyph.mBitmapRows = std::int32_t(bitmap.rows);
        // Converted while the library is still alive, since the session releases it only on
        // return.
        glyph.mBitmap = GlyphBitmap::coverage(session.library, bitmap);
        glyph.mBitmapLeft = float(face->glyph->bitmap_left);
        glyph.mBitmapTop = float(face->glyph->bitmap_top);
        // A byte reaches this store only when every step succeeded; any earlier skip leaves its
        // old or default record.
        data->setGlyph(key, glyph);
    }
    // Returns true even when some glyphs were skipped.
    return true;
}
