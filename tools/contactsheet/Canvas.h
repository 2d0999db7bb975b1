#pragma once
#include "ObjModel.h"

#include <string>
#include <vector>

// An RGB picture to draw the sheet on: pictures, shaded models and labels.
class Canvas {
public:
    struct Picture {
        int width = 0, height = 0;
        std::vector<unsigned char> rgba;
        static bool load(const std::string& path, Picture& picture);
    };

    Canvas(int width, int height);
    // Draws a picture scaled to fit the box, over a checkerboard where it is transparent.
    void drawPicture(const Picture& picture, int x, int y, int w, int h);
    // Draws a model, lit and textured, turned towards the viewer, to fit the box.
    void drawModel(const ObjModel& model, const Picture* texture, int x, int y, int w, int h);
    void drawLabel(const std::string& text, int x, int y, const std::string& fontPath);
    bool save(const std::string& path) const;

private:
    void blend(int x, int y, float r, float g, float b, float a);

    int mWidth, mHeight;
    std::vector<float> mRgb;
};
