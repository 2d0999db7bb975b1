#pragma once

#include "Kit/OpenGL/GeometryDataControlFile.h"

#include <istream>
#include <memory>
#include <string>

namespace Kit::OpenGL {

// Reads an ATB file (a list of value rows and polygons over them, as the
// game's tangent files are written) into one float vertex attribute.
//
//   a <v1> ... <vN>     value row; rows count from 1, row 0 is N zeros;
//                       the first row fixes N
//   (other line)        ignored; the writer puts one empty line here
//   f <i1> <i2> <i3>... polygon over rows, fanned into triangles as
//                       (1, 2, 3), (1, k-1, k) like the OBJ reader
//
// The attribute is named "a" followed by the file name without its extension;
// callers rename it (e.g. to "aTangent"). Damaged lines are reported as
// warnings and the reading goes on.
class GeometryDataControlFileATB : public GeometryDataControlFile
{
public:
    // The file in the kit's geometry folder ("Geometry/").
    explicit GeometryDataControlFileATB(const std::string& filename);
    ~GeometryDataControlFileATB() override = default;

    // For the loader registry: a new reader for the file in the geometry folder.
    static std::shared_ptr<GeometryDataControlFile> creator(const std::string& filename);

    bool load(std::shared_ptr<GeometryData>& data) const override;

    const std::string& getAttributeName() const { return mAttributeName; }

    // Reads ATB text from a stream into data under the attribute name.
    static void parse(std::istream& in, const std::string& attributeName, GeometryData& data);

private:
    std::string mAttributeName;
};

} // namespace Kit::OpenGL
