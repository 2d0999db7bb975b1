// Renders every model, texture and sky of an assembled data folder into one picture.
// Usage: toruna_contactsheet <data folder> <output.png> [font.ttf]
#include "Canvas.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>

namespace fs = std::filesystem;

namespace {
// The picture each model wears in the game, where it has one of its own.
const std::map<std::string, std::string> kModelTextures = {
    {"spaceship_perspektivisch", "ship.png"}, {"arrow2", "arrow2.png"}, {"Blocker", "Blocker.png"},
    {"colorpickup", "colorpickup.png"}, {"lsditem", "lsditem.png"}, {"comboitem", "comboitem.png"},
    {"Asteroid5Low", "Asteroid5Diffuse.png"}, {"Asteroid5Medium", "Asteroid5Diffuse_lava.png"},
    {"Asteroid5High", "Asteroid5Diffuse_ice.png"}, {"Asteroid6Low", "Asteroid6Diffuse.png"},
    {"Asteroid6Medium", "Asteroid6Diffuse.png"}, {"Asteroid6High", "Asteroid6Diffuse.png"},
    {"StargateLow", "StargateDiffuse.png"}, {"StargateMedium", "StargateDiffuse.png"}, {"life", "life.png"},
    {"coin", "coin.png"}, {"rainbow", "rainbow.png"}, {"Asteroid_worst", "AsteroidDiffuse.png"},
    {"Wormhole", "Wormhole.png"}, {"coordinates", "coordinates.png"}, {"colorcontainer", "colorcontainer.png"},
    {"colorcontainercap", "colorcontainercap.png"}, {"sphere_low", "Shield.png"}, {"Quad", "Grid.png"}};

std::vector<fs::path> filesIn(const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: toruna_contactsheet <data folder> <output.png> [font.ttf]\n";
        return 2;
    }
    const fs::path data = argv[1];
    const std::string font = argc > 3 ? argv[3] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const auto models = filesIn(data / "Geometry", ".obj");
    const auto textures = filesIn(data / "Texture", ".png");
    const int cell = 200, columns = 8, skyCell = 2 * cell;
    const int modelRows = (static_cast<int>(models.size()) + columns - 1) / columns;
    const int textureRows = (static_cast<int>(textures.size()) + columns - 1) / columns;
    const int skyRows = 2;
    Canvas canvas(columns * cell, (modelRows + textureRows) * cell + skyRows * skyCell * 3 / 4);

    int slot = 0;
    for (const auto& path : models) {
        const int x = (slot % columns) * cell, y = (slot / columns) * cell;
        ObjModel model;
        if (!ObjModel::load(path.string(), model)) std::cerr << "cannot read " << path << '\n';
        Canvas::Picture texture;
        const auto it = kModelTextures.find(path.stem().string());
        const bool textured = it != kModelTextures.end() && Canvas::Picture::load((data / "Texture" / it->second).string(), texture);
        canvas.drawModel(model, textured ? &texture : nullptr, x + 4, y + 16, cell - 8, cell - 20);
        canvas.drawLabel(path.filename().string(), x + 4, y, font);
        ++slot;
    }
    const int textureTop = modelRows * cell;
    slot = 0;
    for (const auto& path : textures) {
        const int x = (slot % columns) * cell, y = textureTop + (slot / columns) * cell;
        Canvas::Picture picture;
        if (Canvas::Picture::load(path.string(), picture)) canvas.drawPicture(picture, x + 4, y + 16, cell - 8, cell - 20);
        canvas.drawLabel(path.filename().string() + " " + std::to_string(picture.width) + "x" + std::to_string(picture.height),
                         x + 4, y, font);
        ++slot;
    }
    // Skies as unfolded crosses:    +y
    //                            -x +z +x -z
    //                               -y
    const int skyTop = textureTop + textureRows * cell;
    const char* faces[6] = {"positive_x", "negative_x", "positive_y", "negative_y", "positive_z", "negative_z"};
    const int place[6][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 1}, {3, 1}};
    for (int sky = 0; sky < 8; ++sky) {
        const int face = skyCell / 4;
        const int x = (sky % 4) * skyCell, y = skyTop + (sky / 4) * (skyCell * 3 / 4);
        for (int f = 0; f < 6; ++f) {
            Canvas::Picture picture;
            const fs::path path = data / "Texture" / "sky" / "low" / std::to_string(sky) / (std::string(faces[f]) + ".png");
            if (Canvas::Picture::load(path.string(), picture))
                canvas.drawPicture(picture, x + place[f][0] * face, y + place[f][1] * face, face, face);
        }
        canvas.drawLabel("sky " + std::to_string(sky), x + 4, y, font);
    }
    return canvas.save(argv[2]) ? 0 : 1;
}
