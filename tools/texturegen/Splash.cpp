/*
 * Draws the loading screen. Text is rasterised with FreeType into single-channel coverage images,
 * and the title's coverage is blurred into a glow. Both are then composited over a radial space
 * gradient sprinkled with random stars. drawText measures a string first and then renders it
 * centred on cx; blur is a separable Gaussian that repeats edge pixels. If FreeType or the font
 * cannot be opened, no text is drawn, and an error is printed only when the font file fails to
 * open.
 */
#include "Paint.h"
#include "Random.h"
#include "Textures.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <iostream>

namespace Textures {

namespace {
// Draws UTF-32 text centred at (cx, baseline) into a coverage picture.
void drawText(Image& coverage, FT_Face face, const std::u32string& text, int pixelSize, float cx, float baseline,
              float tracking)
{
    // The size is set before measuring because the advances are read from glyphs loaded at this
    // size.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    float width = 0.0f;
    for (char32_t ch : text) {
        // A character that fails to load is skipped in both passes, so the measured width and the
        // pen advance agree.
        if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT)) continue;
        // Advances are 26.6 fixed point, hence the division by 64.
        width += face->glyph->advance.x / 64.0f + tracking;
    }
    // Tracking is added after every glyph, so the trailing one is taken off before centring.
    width -= tracking;
    float pen = cx - width / 2.0f;
    for (char32_t ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER)) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        const int left = static_cast<int>(std::lround(pen)) + face->glyph->bitmap_left;
        // bitmap_top is measured upwards from the baseline, while picture rows grow downwards.
        const int top = static_cast<int>(baseline) - face->glyph->bitmap_top;
        for (unsigned r = 0; r < bm.rows; ++r)
            for (unsigned c = 0; c < bm.width; ++c) {
                const int x = left + static_cast<int>(c), y = top + static_cast<int>(r);
                // Glyph pixels that fall outside the picture are dropped.
                if (x < 0 || y < 0 || x >= coverage.width() || y >= coverage.height()) continue;
                float& v = coverage.at(x, y, 0);
                // pitch is the byte length of a bitmap row and can exceed its width; taking the
                // maximum lets overlapping glyphs keep the stronger coverage.
                v = std::max(v, bm.buffer[r * static_cast<unsigned>(bm.pitch) + c] / 255.0f);
            }
        pen += face->glyph->advance.x / 64.0f + tracking;
    }
}

Image blur(const Image& source, float sigma)
{
    // The kernel reaches three sigma either side: sigma 9 gives radius 27 and 55 taps.
    const int radius = static_cast<int>(sigma * 3.0f);
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i) sum += kernel[i + radius] = std::exp(-i * i / (2 * sigma * sigma));
    // The weights are normalised to sum 1, so a flat area keeps its value.
    for (float& k : kernel) k /= sum;
    Image a(source.width(), source.height(), 1), b(source.width(), source.height(), 1);
    // The first pass blurs rows into a, the second blurs columns of a into b, and out-of-range
    // indices are clamped to the edge.
    for (int pass = 0; pass < 2; ++pass) {
        const Image& in = pass == 0 ? source : a;
        Image& out = pass == 0 ? a : b;
        for (int y = 0; y < in.height(); ++y)
            for (int x = 0; x < in.width(); ++x) {
                float v = 0.0f;
                for (int i = -radius; i <= radius; ++i) {
                    const int sx = pass == 0 ? std::clamp(x + i, 0, in.width() - 1) : x;
                    const int sy = pass == 1 ? std::clamp(y + i, 0, in.height() - 1) : y;
                    v += in.at(sx, sy, 0) * kernel[i + radius];
                }
                out.at(x, y, 0) = v;
            }
    }
    return b;
}
}

Image loadingScreen(const std::string& fontPath)
{
    const int size = 512;
    Image title(size, size, 1), subtitle(size, size, 1);
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) == 0) {
        if (FT_New_Face(library, fontPath.c_str(), 0, &face) == 0) {
            drawText(title, face, U"TORUNA", 92, size / 2.0f, 270.0f, 6.0f);
            drawText(subtitle, face, U"loading\u2026", 26, size / 2.0f, 340.0f, 2.0f);
            FT_Done_Face(face);
        } else {
            std::cerr << "texturegen: cannot open font " << fontPath << '\n';
        }
        FT_Done_FreeType(library);
    }
    const Image glow = blur(title, 9.0f);
    Random random(61);
    Image image(size, size, 3);
    Paint::fill(image, [&](float x, float y) {
        // The gradient is centred slightly above the middle and reaches the outer colour at r = 1
        // / 1.6 = 0.625.
        const float r = glm::length(glm::vec2(x - 0.5f, y - 0.48f));
        const glm::vec3 space = Paint::mix(glm::vec3(0.09f, 0.06f, 0.2f), glm::vec3(0.01f, 0.01f, 0.04f), std::min(1.0f, r * 1.6f));
        return glm::vec4(space, 1.0f);
    });
    for (int i = 0; i < 400; ++i) {
        const int x = random.below(size), y = random.below(size);
        // Cubing pushes most stars towards the faint end, and the 0.1 offset keeps the faintest
        // ones visible.
        const float b = static_cast<float>(std::pow(random.uniform(), 3.0) * 0.9 + 0.1);
        for (int c = 0; c < 3; ++c) image.at(x, y, c) = std::min(1.0f, image.at(x, y, c) + b);
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float t = title.at(x, y, 0), g = glow.at(x, y, 0), s = subtitle.at(x, y, 0);
            // Full brightness above row 200, falling linearly to 0.65 at row 280 and below.
            const float shade = 1.0f - 0.35f * std::clamp((y - 200.0f) / 80.0f, 0.0f, 1.0f);  // metallic fall-off
            // shade - 0.65 is 0.35 at the top and 0 from row 280 on, so the letters move only part
            // of the way from pale blue towards white.
            const glm::vec3 letters = Paint::mix(glm::vec3(0.7f, 0.9f, 1.0f), glm::vec3(1.0f), shade - 0.65f);
            for (int c = 0; c < 3; ++c) {
                const glm::vec3 glowColour(0.2f, 0.55f, 1.0f);
                float v = image.at(x, y, c) + glowColour[c] * g * 1.6f;
                // The glow is added first, then the title replaces it in proportion to its
                // coverage, and finally the subtitle blends everything towards grey 0.75.
                v = v + (letters[c] * shade - v) * t;
                v = v + (0.75f - v) * s;
                image.at(x, y, c) = std::min(1.0f, v);
            }
        }
    return image;
}

}
