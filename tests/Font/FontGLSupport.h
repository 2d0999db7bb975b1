/*
 * Copies what the bound framebuffer shows into a PNG among the test artifacts, so the GL font
 * tests can keep a picture of what they drew.
 */
#pragma once

#include "GLTestEnvironment.h"

#include <QImage>

#include <filesystem>
#include <string>

namespace FontTest {

// Saves what the bound framebuffer shows as a PNG among the test artifacts.
inline std::string saveArtifact(const std::string& name, int width, int height)
{
    const std::vector<std::uint8_t> pixels = TestSupport::readPixels(0, 0, width, height);
    QImage image(width, height, QImage::Format_RGBA8888);
    // GL rows run bottom to top and QImage rows top to bottom, so row y of the read goes to scan
    // line height - 1 - y.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + std::size_t(y) * std::size_t(width) * 4, std::size_t(width) * 4,
                    image.scanLine(height - 1 - y));
    std::filesystem::create_directories(TORUNA_TEST_ARTIFACTS);
    const std::string path = std::string(TORUNA_TEST_ARTIFACTS) + "/" + name + ".png";
    image.save(QString::fromStdString(path), "PNG");
    return path;
}

} // namespace FontTest
