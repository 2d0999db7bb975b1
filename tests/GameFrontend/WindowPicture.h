#pragma once

// The shared window's picture read back, saved as <folder>/<name>.png among the
// test artifacts, and two rough measures of what it shows.
#include "GLTestEnvironment.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace WindowPicture {

inline QImage save(const std::string& folder, const std::string& name, int width, int height)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    const std::vector<std::uint8_t> bytes = TestSupport::readPixels(0, 0, width, height);
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &bytes[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            image.setPixel(x, height - 1 - y, qRgba(p[0], p[1], p[2], 255));
        }
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString(folder + "/" + name + ".png"), "PNG");
    return image;
}

// Pixels bright in every channel (white text).
inline int brightPixels(const QImage& image)
{
    int bright = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200)
                ++bright;
        }
    return bright;
}

// Pixels of strong colour (channels far apart): the lanes in their colours,
// none in a sepia picture.
inline int colourfulPixels(const QImage& image)
{
    int colourful = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int high = std::max({qRed(p), qGreen(p), qBlue(p)});
            const int low = std::min({qRed(p), qGreen(p), qBlue(p)});
            colourful += high - low > 100 ? 1 : 0;
        }
    return colourful;
}

// Pixels of pure black (every channel 0) that lie in a row of at least
// `shortest` of them: the blotches a value that is not a number leaves in the
// lighting, which the post passes then spread. The lit race has none; the
// darkest sky still shows its stars and haze.
inline int blackRunPixels(const QImage& image, int shortest)
{
    int inRuns = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x <= image.width(); ++x) {
            if (x < image.width() && (image.pixel(x, y) & 0xFFFFFFu) == 0u) {
                ++run;
                continue;
            }
            inRuns += run >= shortest ? run : 0;
            run = 0;
        }
    }
    return inRuns;
}

// Distinct colours (5 bits a channel) on a grid of every fourth pixel.
inline int distinctColours(const QImage& image)
{
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) {
            const QRgb p = image.pixel(x, y);
            colours.push_back(std::uint32_t(qRed(p) >> 3) << 10 | std::uint32_t(qGreen(p) >> 3) << 5 |
                              std::uint32_t(qBlue(p) >> 3));
        }
    std::sort(colours.begin(), colours.end());
    return static_cast<int>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

} // namespace WindowPicture
