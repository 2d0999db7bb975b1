/*
 * Reads ATB text line by line into one float attribute. Value rows fill a table whose row 0 is all
 * zeros. Each face line appends copies of the rows it names, fanned into triangles, to the vertex
 * data. Damaged lines are logged and reading goes on, so load() fails only when the file cannot be
 * opened.
 */
#include "Kit/OpenGL/GeometryDataControlFileATB.h"

#include "Kit/Base/Settings.h"
#include "Kit/Base/StringOperations.h"
#include "Kit/Utils/Log.h"

#include <fstream>
#include <vector>

namespace Kit::OpenGL {

namespace {

std::string withoutExtension(const std::string& filename)
{
    const auto dot = filename.rfind('.');
    return dot == std::string::npos ? filename : filename.substr(0, dot);
}

void reportLine(const char* what, std::size_t lineNumber, const std::string& line)
{
    Utils::warning() << what << lineNumber << " is wrong!" << std::endl;
    Utils::debug() << line << std::endl;
}

} // namespace

// For example, "Tangent.atb" gives the attribute name "aTangent".
GeometryDataControlFileATB::GeometryDataControlFileATB(const std::string& filename)
    : GeometryDataControlFile(filename, Base::Settings::the()->getFullGeometryPath()),
      mAttributeName(std::string("a").append(withoutExtension(filename)))
{
}

std::shared_ptr<GeometryDataControlFile> GeometryDataControlFileATB::creator(const std::string& filename)
{
    return std::make_shared<GeometryDataControlFileATB>(filename);
}

bool GeometryDataControlFileATB::load(std::shared_ptr<GeometryData>& data) const
{
    std::ifstream file(mFullFilePath);
    if (!file.is_open()) {
        Utils::error() << "Failed to open file: " << mFullFilePath << std::endl;
        return false;
    }
    // A new object is made only when none is given; because parse problems are only warnings, an
    // opened file always loads.
    if (!data)
        data = std::make_shared<GeometryData>();
    parse(file, mAttributeName, *data);
    return true;
}

void GeometryDataControlFileATB::parse(std::istream& in, const std::string& attributeName, GeometryData& data)
{
    using namespace Base::StringOperations;

    std::size_t components = 0;
    std::size_t firstRowWords = 0;
    bool haveFirstRow = false;
    std::vector<float> rows; // row 0 first, components floats per row
    std::vector<float> values;
    bool facePhase = false;

    // Appends the components of one row. A row number past the table is flagged and copies row 0
    // instead, so each triangle keeps three vertices.
    auto appendRow = [&](unsigned int row, bool& badElement) {
        const std::size_t rowCount = components == 0 ? 0 : rows.size() / components;
        if (components != 0 && row >= rowCount) {
            badElement = true;
            row = 0; // an index past the last row stands for zeros
        }
        for (std::size_t c = 0; c < components; ++c)
            values.push_back(rows[row * components + c]);
    };

    std::string line;
    std::size_t lineNumber = 0;
    // lineNumber counts from 0 and also advances over skipped lines, so reports give 0-based line
    // numbers.
    for (; std::getline(in, line); ++lineNumber) {
        bool malformed = false;
        bool badElement = false;

        // Value rows are read only before the first face line; an "a" line after it is skipped
        // like any other line.
        if (!facePhase && startsWith(line, "a")) {
            const auto words = splitAtBlanks(line);
            // The first value row fixes the component count as its word count minus the "a"; for
            // example, "a 1 0 0" gives 3 and seeds row 0 with three zeros.
            if (!haveFirstRow) {
                haveFirstRow = true;
                firstRowWords = words.size();
                components = firstRowWords - 1;
                rows.assign(components, 0.0f);
            }
            if (words.size() == firstRowWords) {
                for (std::size_t c = 1; c <= components; ++c) {
                    bool ok = true;
                    rows.push_back(toFloat(words[c], &ok));
                    badElement = badElement || !ok;
                }
            } else {
                // A row of another length is still stored, as zeros, so the rows after it keep
                // their numbers.
                rows.insert(rows.end(), components, 0.0f);
                malformed = true;
            }
        } else if (startsWith(line, "f")) {
            facePhase = true;
            const auto words = splitAtBlanks(line);
            // A line with fewer than three indices is no polygon: it is reported and adds nothing.
            if (words.size() < 4) {
                malformed = true;
            } else {
                std::vector<unsigned int> index(words.size());
                for (std::size_t k = 1; k < words.size(); ++k) {
                    bool ok = true;
                    index[k] = toUnsignedInt(words[k], &ok);
                    badElement = badElement || !ok;
                }
                // For example, "f 1 2 3 4" appends rows 1, 2, 3 and then 1, 3, 4: six vertices
                // forming two triangles.
                for (std::size_t k = 1; k < words.size(); ++k) {
                    if (k <= 3) {
                        appendRow(index[k], badElement);
                    } else {
                        appendRow(index[1], badElement);
                        appendRow(index[k - 1], badElement);
                        appendRow(index[k], badElement);
                    }
                }
            }
        } else {
            continue;
        }

        if (malformed)
            reportLine("Format of line ", lineNumber, line);
        if (badElement)
            reportLine("Element in line ", lineNumber, line);
    }

    VertexAttribute attribute;
    attribute.name = attributeName;
    attribute.type = GL_FLOAT;
    attribute.components = static_cast<GLint>(components);
    attribute.normalized = false;
    attribute.integer = false;
    attribute.divisor = 0;
    attribute.offset = 0;
    data.setData(std::move(values));
    data.setAttributes({attribute});
    // The stride is one row of floats, for example 12 bytes for 3 components; with no value row it
    // is 0, and getVertexCount() then gives 0.
    data.setStrideSize(static_cast<unsigned int>(components * sizeof(float)));
}

} // namespace Kit::OpenGL
