#pragma once

#include "Kit/OpenGL/GeometryDataControlFile.h"

#include <memory>
#include <string>
#include <string_view>

namespace Kit::OpenGL {

// Reads Wavefront OBJ models into GeometryData.
//
// Understood lines: "v x y z" (a fourth value is ignored), "vt u [v]"
// (a third value is ignored), "vn x y z" and "f" with three or more corners,
// each corner "p", "p/t", "p//n" or "p/t/n". Indices count from 1; negative
// indices count back from the last entry read so far (-1 = the last).
// Every other line (comments, groups, materials, smoothing) is skipped.
//
// Every polygon becomes a fan of triangles: (first, previous, current) corner
// for each corner from the third on. The result holds one vertex record per
// triangle corner, interleaved:
//   "aPosition" 3 floats,
//   "aNormal"   3 floats, only when some corner names a normal,
//   "aTexCoord" 2 floats, only when some corner names a texture coordinate.
// A corner without a normal in a model that has normals gets its triangle's
// face normal; one without a texture coordinate gets (0, 0).
//
// A damaged file (an index of 0 or beyond the entries read so far, a number
// that does not parse, too few numbers) is rejected with an error line
// "<path>:<line>: <problem>" and load() fails; a face with fewer than three
// corners is skipped with a warning.
class GeometryDataControlFileOBJ : public GeometryDataControlFile
{
public:
    // The file in the kit's geometry folder ("Geometry/").
    explicit GeometryDataControlFileOBJ(const std::string& filename);
    GeometryDataControlFileOBJ(const std::string& filename, const std::string& folder);
    ~GeometryDataControlFileOBJ() override = default;

    // For the loader registry: a new loader for the file in the geometry folder.
    static std::shared_ptr<GeometryDataControlFile> creator(const std::string& filename);

    bool load(std::shared_ptr<GeometryData>& data) const override;

    // Parses OBJ text into data (replacing its content); sourceName names the
    // text in log lines. False, with data untouched, when the text is damaged.
    static bool parse(std::string_view text, const std::string& sourceName, GeometryData& data);
};

} // namespace Kit::OpenGL
