#pragma once

#include "CapturedStdout.h"

#include "Font/FontDataControlFileFT2.h"
#include "Font/FontGeometrizer.h"

#include "Kit/Base/Settings.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace FontTest {

using TestSupport::CapturedStdout;

// Points the kit's folders at the assembled data folder (fonts, shaders) and
// registers the TrueType loader, as the game renderer does at start.
inline void useGameData()
{
    Kit::Base::Settings::the()->setResourcePath(std::string(TORUNA_TEST_DATA_DIR) + "/");
    static bool registered = false;
    if (!registered) {
        FontDataControlFileFactory::the()->registerType("ttf", &FontDataControlFileFT2::creator);
        registered = true;
    }
}

// A hand-made FreeType outline: contours of (x, y, tag) points, tag 1 on the
// curve, 0 a conic and 2 a cubic control point.
class Outline
{
public:
    struct Point
    {
        long x, y;
        char tag;
    };

    Outline& contour(const std::vector<Point>& points)
    {
        for (const Point& p : points) {
            mPoints.push_back({p.x, p.y});
            mTags.push_back(p.tag);
        }
        mContours.push_back(static_cast<short>(mPoints.size() - 1));
        return *this;
    }

    FT_Outline get()
    {
        FT_Outline o{};
        o.n_contours = static_cast<short>(mContours.size());
        o.n_points = static_cast<short>(mPoints.size());
        o.points = mPoints.data();
        o.tags = mTags.data();
        o.contours = mContours.data();
        return o;
    }

private:
    std::vector<FT_Vector> mPoints;
    std::vector<char> mTags;
    std::vector<short> mContours;
};

// Twice the signed area (positive counter-clockwise with y up).
inline double signedArea(const std::vector<glm::vec2>& v, const std::vector<std::uint32_t>& list)
{
    double a = 0.0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const glm::dvec2 p = v[list[i]];
        const glm::dvec2 q = v[list[(i + 1) % list.size()]];
        a += p.x * q.y - q.x * p.y;
    }
    return 0.5 * a;
}

inline double triangleArea(const std::vector<glm::vec2>& v, const FontGeometrizer::triangle_t& t)
{
    const glm::dvec2 a = v[t.a], b = v[t.b], c = v[t.c];
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

} // namespace FontTest
