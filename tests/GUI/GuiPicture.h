#pragma once

#include "GLTestEnvironment.h"

#include <QImage>

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace GuiTest {

// The projection of the GUI pass: x to 2x - 1, y to 1 - 2y.
inline glm::mat4 guiProjection()
{
    return glm::mat4(glm::vec4(2, 0, 0, 0), glm::vec4(0, -2, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(-1, 1, 0, 1));
}

// Saves the bound framebuffer's lower left width x height pixels as folder/name.png.
inline std::string savePicture(const std::string& folder, const std::string& name, int width, int height)
{
    const std::vector<std::uint8_t> pixels = TestSupport::readPixels(0, 0, width, height);
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + std::size_t(y) * width * 4, std::size_t(width) * 4, image.scanLine(height - 1 - y));
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name + ".png";
    image.save(QString::fromStdString(path), "PNG");
    return path;
}

} // namespace GuiTest
