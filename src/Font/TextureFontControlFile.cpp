/*
 * create answers from static maps keyed by font name and otherwise loads through
 * FontControlFile::create, then caches the result. doCreate makes an empty TextureFont and doLoad
 * fills it. doLoad builds a GlyphAtlas from the font data and copies its windows into the font. It
 * then uploads the image with its mipmaps, builds the grid VAO and links the "FontTexture" program
 * against that VAO's attribute locations. The maps hold the fonts until the release callback
 * clears them.
 */
#include "Font/TextureFontControlFile.h"

#include "Font/GlyphAtlas.h"
#include "Font/TextureFont.h"

#include "Kit/OpenGL/ArrayBufferControl.h"
#include "Kit/OpenGL/MipmapChain.h"
#include "Kit/OpenGL/ShaderProgramControlFiles.h"
#include "Kit/OpenGL/ShaderProgramObjectControl.h"
#include "Kit/OpenGL/TextureControl.h"
#include "Kit/OpenGL/VertexArrayObjectControl.h"
#include "Kit/Resource/MultiFileManager.h"
#include "Kit/Resource/ReleaseRegistry.h"

using namespace Kit::OpenGL;

std::map<std::string, std::shared_ptr<Font>> TextureFontControlFile::sFontMap;
std::map<std::string, std::int64_t> TextureFontControlFile::sLoadTimes;

std::shared_ptr<Font> TextureFontControlFile::create()
{
    auto found = sFontMap.find(mFontName);
    if (found != sFontMap.end()) {
        // The cached font is the file as it was when it was loaded.
        mModificationTime = sLoadTimes[mFontName];
        return found->second;
    }
    std::shared_ptr<Font> font = FontControlFile::create();
    // The release callback is registered only when the cache is empty: at the first load, and
    // again after each clear.
    if (sFontMap.empty()) {
        // The fonts hold their atlas textures and programs: let them go while the
        // context is still current. A font asked for afterwards is loaded anew.
        Kit::Resource::ReleaseRegistry::add("texture fonts", [] {
            sFontMap.clear();
            sLoadTimes.clear();
        });
    }
    sFontMap[mFontName] = font;
    sLoadTimes[mFontName] = mModificationTime;
    return font;
}

std::shared_ptr<Font> TextureFontControlFile::doCreate()
{
    return std::make_shared<TextureFont>();
}

bool TextureFontControlFile::doLoad(std::shared_ptr<Font>& font, const std::shared_ptr<const FontData>& data)
{
    auto textureFont = std::dynamic_pointer_cast<TextureFont>(font);
    // Missing font data also fails.
    if (!textureFont || !data)
        return false;

    const GlyphAtlas atlas(*data, mCharSet);
    // A byte repeated in the set ends up with the window of its last cell.
    for (const GlyphAtlas::Placement& p : atlas.getPlacements())
        textureFont->setAdditionalGlyphInfo(p.byte, p.window.mOffset, p.window.mSize);
    // Resizing again keeps the table matching the glyph table even when the set is empty and no
    // window was set.
    textureFont->mTextureGlyphs.resize(textureFont->mGlyphs.size());

    // One 8-bit red channel, trilinear minification, and clamping so a window at the edge does not
    // wrap to the other side.
    auto texture = TextureControl()
                       .size(atlas.getSide(), atlas.getHeight())
                       .internalFormat(GL_RED)
                       .format(GL_RED)
                       .type(GL_UNSIGNED_BYTE)
                       .minFilter(GL_LINEAR_MIPMAP_LINEAR)
                       .magFilter(GL_LINEAR)
                       .wrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE)
                       .create();
    texture->setImageData2D(atlas.getImage().data());
    texture->bind();
    // Sampling is capped at level 3, where a texel spans 8 atlas texels, narrower than the
    // 10-texel gaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GlyphAtlas::kMaxMipmapLevel);
    const std::vector<std::uint8_t>& image = atlas.getImage();
    // MipmapChain::of builds the levels up to kMaxMipmapLevel from the image. When setMipmaps
    // rejects them, the driver generates the levels instead.
    if (!texture->setMipmaps(MipmapChain::of(image.data(), image.size(), atlas.getSide(), atlas.getHeight(), GL_RED,
                                             GL_UNSIGNED_BYTE, GlyphAtlas::kMaxMipmapLevel)))
        texture->generateMipmaps();
    textureFont->mAtlasTexture = texture;

    const std::vector<glm::vec4> grid = TextureFont::quadGrid(mGridResolution);
    textureFont->mQuadBuffer = ArrayBufferControl()
                                   .usage(GL_STATIC_DRAW)
                                   .attribute("aPosition", GL_FLOAT, 4)
                                   .data(grid.data(), GLsizeiptr(grid.size() * sizeof(glm::vec4)))
                                   .create();
    // The grid is drawn as plain triangles, six vertices per cell.
    textureFont->mQuadVAO = VertexArrayObjectControl(GL_TRIANGLES).arrayBuffer(textureFont->mQuadBuffer).create();

    // Passing the VAO's attribute locations binds "aPosition" to the slot the buffer feeds.
    auto program = Kit::Resource::MultiFileManager<ShaderProgram>::the()->get(
        ShaderProgramControlFiles("FontTexture.fsh")
            .andFile("FontTexture.vsh")
            .attributeLocations(textureFont->mQuadVAO->getAttributeLocations()));
    ShaderProgramObjectControl control(program);
    // The uniforms are attached to the control before create() builds the program object from it.
    textureFont->updateUniformAttachments(control);
    textureFont->mShaderProgram = control.create();
    return true;
}
