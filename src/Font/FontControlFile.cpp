/*
 * Ties a font resource to its font-data loader. The constructor looks the loader up by file
 * extension; load copies the options into it, reads a FontData and copies the metrics and glyph
 * records into the Font before the subclass builds its drawing data. create and update wrap load
 * with the file's modification time, so a reload happens only when that time changes.
 */
#include "Font/FontControlFile.h"

#include "Kit/Base/FileHelpers.h"
#include "Kit/Base/StringOperations.h"
#include "Kit/Utils/Log.h"

#include <set>

namespace {

// A missing loader is reported once per file name, however many controllers ask.
void reportMissingLoader(const std::string& filename)
{
    // The set is static, so it outlives every controller and each file name is reported once per
    // process.
    static std::set<std::string> reported;
    if (!reported.insert(filename).second)
        return;
    Kit::Utils::error() << "No valid font controller to load the font. Perhaps there is no loader for that file "
                           "extension: "
                        << filename << std::endl;
}

} // namespace

FontControlFile::FontControlFile(const std::string& filename)
    : FileController<Font>(filename, FontDataControlFile::fontFolder()), mFontName(filename)
{
    std::string file;
    std::string extension;
    Kit::Base::StringOperations::splitFileExtension(filename, file, extension);
    if (auto creator = FontDataControlFileFactory::the()->getCreator(extension))
        mFontDataControlFile = creator(filename);
    if (!mFontDataControlFile)
        reportMissingLoader(filename);
}

bool FontControlFile::load(std::shared_ptr<Font>& font)
{
    if (!mFontDataControlFile || !font)
        return false;
    // The options are copied on every load, so changes made after construction take effect at the
    // next load.
    mFontDataControlFile->mTolerance = mTolerance;
    mFontDataControlFile->mFaceIndex = mFaceIndex;
    mFontDataControlFile->mCharSet = mCharSet;
    const std::shared_ptr<const FontData> data = mFontDataControlFile->create();
    if (!data)
        return false;
    font->mAscender = data->mAscender;
    font->mLineHeight = data->mLineHeight;
    font->mBoundingBox = data->mBoundingBox;
    font->mMaxAdvanceWidth = data->mMaxAdvanceWidth;
    font->mMaxAdvanceHeight = data->mMaxAdvanceHeight;
    // assign resets every record, so a reload also drops glyphs of an earlier, larger table.
    font->mGlyphs.assign(data->getGlyphCount(), Glyph());
    for (std::size_t i = 0; i < data->getGlyphCount(); ++i) {
        const GlyphData& g = data->mGlyphs[i];
        Glyph& glyph = font->mGlyphs[i];
        glyph.mWidth = g.mWidth;
        glyph.mHeight = g.mHeight;
        glyph.mBearingX = g.mBearingX;
        glyph.mBearingY = g.mBearingY;
        glyph.mAdvance = g.mAdvance;
    }
    // Metrics and records are copied before doLoad, so a failing subclass still leaves them
    // changed.
    return doLoad(font, data);
}

std::shared_ptr<Font> FontControlFile::create()
{
    // The time is taken before loading, so a change made during the load triggers the next update.
    mModificationTime = Kit::Base::FileHelpers::getFileModificationTime(mFullFilePath);
    std::shared_ptr<Font> font = doCreate();
    if (load(font))
        return font;
    // A font whose load fails is dropped, and the caller gets null.
    return nullptr;
}

bool FontControlFile::update(std::shared_ptr<Font>& font)
{
    const auto now = Kit::Base::FileHelpers::getFileModificationTime(mFullFilePath);
    // Equal times mean no reload; a failed load keeps the old time, so the next update tries
    // again.
    if (now == mModificationTime)
        return false;
    if (!load(font))
        return false;
    mModificationTime = now;
    return true;
}
