/*
 * Rasterises a contact sheet in software into a float RGB buffer, then writes it as an 8-bit PNG.
 * Pictures are loaded as RGBA bytes through libpng's simplified reader and sampled by nearest
 * neighbour. Labels are rendered through FreeType. Every pixel write goes through blend, which
 * clips to the canvas, and later draws cover earlier ones.
 */
#include "Canvas.h"

#include "PngFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <glm/gtc/matrix_transform.hpp>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <limits>

bool Canvas::Picture::load(const std::string& path, Picture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Setting PNG_FORMAT_RGBA after the header is read makes libpng convert any PNG to four 8-bit
    // channels. PNG_IMAGE_SIZE is then width*height*4, and a row stride of 0 means tightly packed
    // rows. If the finish step fails, width and height are already set.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

// Every channel starts at 0.12, a dark grey background.
Canvas::Canvas(int width, int height) : mWidth(width), mHeight(height), mRgb(static_cast<std::size_t>(width) * height * 3, 0.12f) {}

void Canvas::blend(int x, int y, float r, float g, float b, float a)
{
    // Writes outside the canvas are dropped, so boxes may cross the edge.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    float* p = &mRgb[(static_cast<std::size_t>(y) * mWidth + x) * 3];
    // Each channel moves toward the new colour by a. With a = 0.5, a channel at 0.12 drawn with
    // 1.0 becomes 0.56.
    p[0] += (r - p[0]) * a;
    p[1] += (g - p[1]) * a;
    p[2] += (b - p[2]) * a;
}

void Canvas::drawPicture(const Picture& picture, int x, int y, int w, int h)
{
    // One scale for both axes keeps the aspect ratio, and the picture sits at the box's top-left.
    // A 256x128 picture in a 200x200 box gets scale 0.78125 and covers 200x100 pixels.
    const float scale = std::min(static_cast<float>(w) / picture.width, static_cast<float>(h) / picture.height);
    const int dw = std::max(1, static_cast<int>(picture.width * scale));
    const int dh = std::max(1, static_cast<int>(picture.height * scale));
    for (int j = 0; j < dh; ++j)
        for (int i = 0; i < dw; ++i) {
            // Nearest source pixel, clamped so the far edge stays inside the picture.
            const int sx = std::min(picture.width - 1, static_cast<int>(i / scale));
            const int sy = std::min(picture.height - 1, static_cast<int>(j / scale));
            const unsigned char* s = &picture.rgba[(static_cast<std::size_t>(sy) * picture.width + sx) * 4];
            // 8-pixel checks are drawn opaque first, then the picture is blended by its own alpha,
            // so transparent parts show the checks.
            const float check = ((i / 8 + j / 8) % 2) ? 0.35f : 0.25f;
            blend(x + i, y + j, check, check, check, 1.0f);
            blend(x + i, y + j, s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f);
        }
}

void Canvas::drawModel(const ObjModel& model, const Picture* texture, int x, int y, int w, int h)
{
    if (model.corners.empty()) return;
    // glm::rotate multiplies on the right, so corners turn -35° about y first and are then tilted
    // 25° about x.
    glm::mat4 view = glm::rotate(glm::mat4(1.0f), glm::radians(25.0f), {1, 0, 0});
    view = glm::rotate(view, glm::radians(-35.0f), {0, 1, 0});
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& c : model.corners) {
        const glm::vec3 p = glm::vec3(view * glm::vec4(c.p, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // Only the x and y spread sets the screen size. The small floor avoids dividing by zero for a
    // model that collapses to a point.
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-4f});
    const float scale = 0.9f * std::min(w, h) / extent;
    // The depth buffer covers this box only and starts empty on each call. Screen z is the negated
    // view z, so smaller means nearer.
    std::vector<float> depth(static_cast<std::size_t>(w) * h, std::numeric_limits<float>::max());
    const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.8f, 0.6f));
    // Corners are read in triples, one triangle each; a trailing incomplete group is ignored.
    for (std::size_t i = 0; i + 2 < model.corners.size(); i += 3) {
        glm::vec3 s[3];
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 p = glm::vec3(view * glm::vec4(model.corners[i + k].p, 1.0f)) - centre;
            s[k] = {w * 0.5f + p.x * scale, h * 0.5f - p.y * scale, -p.z};
        }
        // Counter-clockwise on screen (y down) means a negative signed area here.
        const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[1].y - s[0].y) * (s[2].x - s[0].x);
        // Faces turned away and zero-area faces are skipped; area also normalises the edge
        // functions below.
        if (area >= 0.0f) continue;
        // Pixel bounds of the triangle, clamped to the box rather than the canvas.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                const float fx = px + 0.5f, fy = py + 0.5f;
                // Each edge function is divided by the same negative area. This gives barycentric
                // weights that are all non-negative only inside the triangle, tested at pixel
                // centres.
                const float b0 = ((s[1].x - fx) * (s[2].y - fy) - (s[1].y - fy) * (s[2].x - fx)) / area;
                const float b1 = ((s[2].x - fx) * (s[0].y - fy) - (s[2].y - fy) * (s[0].x - fx)) / area;
                const float b2 = 1.0f - b0 - b1;
                if (b0 < 0 || b1 < 0 || b2 < 0) continue;
                const float z = b0 * s[0].z + b1 * s[1].z + b2 * s[2].z;
                float& d = depth[static_cast<std::size_t>(py) * w + px];
                if (z >= d) continue;
                d = z;
                const auto& c0 = model.corners[i];
                const auto& c1 = model.corners[i + 1];
                const auto& c2 = model.corners[i + 2];
                // The view's upper 3x3 is a pure rotation, so it turns normals directly. They are
                // renormalised because interpolation shortens them.
                const glm::vec3 n = glm::normalize(glm::mat3(view) * (b0 * c0.n + b1 * c1.n + b2 * c2.n));
                const glm::vec2 t = b0 * c0.t + b1 * c1.t + b2 * c2.t;
                glm::vec3 albedo(0.8f);
                // A texture that failed to load keeps width 0, which leaves the flat grey 0.8.
                if (texture && texture->width > 0) {
                    // Coordinates wrap by their fractional part. v is flipped because row 0 of a
                    // PNG is its top: v = 0.75 on a 256-row texture reads row 64.
                    float u = t.x - std::floor(t.x), v = t.y - std::floor(t.y);
                    const int tx = std::min(texture->width - 1, static_cast<int>(u * texture->width));
                    const int ty = std::min(texture->height - 1, static_cast<int>((1.0f - v) * texture->height));
                    const unsigned char* texel = &texture->rgba[(static_cast<std::size_t>(ty) * texture->width + tx) * 4];
                    albedo = glm::vec3(texel[0], texel[1], texel[2]) / 255.0f;
                }
                // 25 % ambient plus Lambert diffuse, from a fixed light above, to the left and
                // toward the viewer.
                const float lit = 0.25f + 0.75f * std::max(0.0f, glm::dot(n, light));
                const glm::vec3 colour = albedo * lit;
                blend(x + px, y + py, colour.r, colour.g, colour.b, 1.0f);
            }
    }
}

void Canvas::drawLabel(const std::string& text, int x, int y, const std::string& fontPath)
{
    // The library and face are created and freed on every call. If either fails, nothing is drawn
    // and nothing is reported.
    FT_Library library;
    if (FT_Init_FreeType(&library)) return;
    FT_Face face;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) == 0) {
        // Glyphs are 12 pixels high and y is the top of the line: the baseline lies 12 pixels
        // lower, and bitmap_top lifts each glyph from it.
        FT_Set_Pixel_Sizes(face, 0, 12);
        int pen = x;
        // Each byte is loaded as its own character code, so multi-byte UTF-8 shows as separate
        // glyphs. A glyph that fails to load is skipped without moving the pen.
        for (unsigned char ch : text) {
            if (FT_Load_Char(face, ch, FT_LOAD_RENDER)) continue;
            const FT_Bitmap& bm = face->glyph->bitmap;
            for (unsigned r = 0; r < bm.rows; ++r)
                for (unsigned c = 0; c < bm.width; ++c)
                    blend(pen + face->glyph->bitmap_left + static_cast<int>(c), y + 12 - face->glyph->bitmap_top + static_cast<int>(r),
                          1.0f, 1.0f, 0.8f, bm.buffer[r * bm.pitch + c] / 255.0f);
            // The advance is in 26.6 fixed point, so the shift gives whole pixels.
            pen += static_cast<int>(face->glyph->advance.x >> 6);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

bool Canvas::save(const std::string& path) const
{
    std::vector<unsigned char> bytes(mRgb.size());
    for (std::size_t i = 0; i < mRgb.size(); ++i)
        bytes[i] = static_cast<unsigned char>(std::lround(std::clamp(mRgb[i], 0.0f, 1.0f) * 255.0f));
    return PngFile::write(path, mWidth, mHeight, 3, bytes, 6);
}
