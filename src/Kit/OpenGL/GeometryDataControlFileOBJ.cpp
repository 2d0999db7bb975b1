/*
 * Loads an OBJ model in two passes. First the whole file is read into memory; then a parser walks
 * it line by line, collecting positions, normals and texture coordinates, and turns each face into
 * triangle corners that index those lists. Only after every line has parsed does build()
 * interleave the corners into GeometryData, so one bad line fails the load and leaves the held
 * data unchanged. A face with too few corners, by contrast, is only warned about and skipped. A
 * normal or texture coordinate is stored in every vertex record once any corner names one.
 */
#include "Kit/OpenGL/GeometryDataControlFileOBJ.h"

#include "Kit/Base/FileHelpers.h"
#include "Kit/Base/Settings.h"
#include "Kit/Base/StringOperations.h"
#include "Kit/OpenGL/AttributeLocations.h"
#include "Kit/Utils/Log.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>
#include <vector>

namespace Kit::OpenGL {

namespace {

// Carriage return counts as blank, so lines ending in CRLF read the same as LF lines.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Walks over the blank-separated words of one line.
class Words
{
public:
    explicit Words(std::string_view line) : mRest(line) {}

    // The next word, empty at the end of the line.
    std::string_view next()
    {
        // Skips leading blanks, takes the run of non-blanks and drops everything up to its end;
        // for example, "f  1/2 3" yields "f", "1/2" and "3", then empty.
        std::size_t i = 0;
        while (i < mRest.size() && isBlank(mRest[i]))
            ++i;
        std::size_t start = i;
        while (i < mRest.size() && !isBlank(mRest[i]))
            ++i;
        std::string_view word = mRest.substr(start, i - start);
        mRest.remove_prefix(i);
        return word;
    }

private:
    std::string_view mRest;
};

// One triangle corner: indices into the position, texture-coordinate and
// normal lists, -1 where the corner names none.
struct Corner {
    int position = -1;
    int texCoord = -1;
    int normal = -1;
};

class ObjParser
{
public:
    // The game's models are a few units across, its largest scenes some
    // thousands; a coordinate beyond this is a damaged file.
    static constexpr float kReach = 1.0e6f;

    explicit ObjParser(const std::string& sourceName) : mSourceName(sourceName) {}

    // Splits at newlines and numbers lines from 1 for messages; a last line without a newline is
    // still read, and the first failing line stops the parse.
    bool parse(std::string_view text)
    {
        std::size_t lineStart = 0;
        while (lineStart < text.size()) {
            std::size_t lineEnd = text.find('\n', lineStart);
            if (lineEnd == std::string_view::npos)
                lineEnd = text.size();
            ++mLineNumber;
            if (!parseLine(text.substr(lineStart, lineEnd - lineStart)))
                return false;
            lineStart = lineEnd + 1;
        }
        return true;
    }

    void build(GeometryData& data) const
    {
        // A slot is added to every record once any corner names a normal or texture coordinate, so
        // all records are the same size.
        bool hasNormals = false;
        bool hasTexCoords = false;
        for (const Corner& c : mCorners) {
            hasNormals = hasNormals || c.normal >= 0;
            hasTexCoords = hasTexCoords || c.texCoord >= 0;
        }

        std::vector<VertexAttribute> attributes;
        GLuint offset = 0;
        // With both extras the layout is position at byte 0, normal at 12 and texture coordinate
        // at 24, with a stride of 32; with positions only, the stride is 12.
        attributes.push_back({std::string(AttributeLocations::PositionName), GL_FLOAT, 3, false, false, 0, offset});
        offset += 3 * sizeof(float);
        if (hasNormals) {
            attributes.push_back({std::string(AttributeLocations::NormalName), GL_FLOAT, 3, false, false, 0, offset});
            offset += 3 * sizeof(float);
        }
        if (hasTexCoords) {
            attributes.push_back({std::string(AttributeLocations::TexCoordName), GL_FLOAT, 2, false, false, 0, offset});
            offset += 2 * sizeof(float);
        }

        std::vector<float> floats;
        floats.reserve(mCorners.size() * (offset / sizeof(float)));
        // Corners come in threes, so t steps triangle by triangle.
        for (std::size_t t = 0; t + 2 < mCorners.size(); t += 3) {
            glm::vec3 faceNormal(0.0f);
            // A corner without its own normal gets the triangle's flat normal, (p1 - p0) x (p2 -
            // p0) normalised; a triangle with zero area leaves that normal as zero.
            if (hasNormals) {
                const glm::vec3& p0 = mPositions[mCorners[t].position];
                const glm::vec3 n = glm::cross(mPositions[mCorners[t + 1].position] - p0,
                                               mPositions[mCorners[t + 2].position] - p0);
                const float length = glm::length(n);
                if (length > 0.0f)
                    faceNormal = n / length;
            }
            for (std::size_t k = t; k < t + 3; ++k) {
                const Corner& c = mCorners[k];
                const glm::vec3& p = mPositions[c.position];
                floats.insert(floats.end(), {p.x, p.y, p.z});
                if (hasNormals) {
                    const glm::vec3 n = c.normal >= 0 ? mNormals[c.normal] : faceNormal;
                    floats.insert(floats.end(), {n.x, n.y, n.z});
                }
                if (hasTexCoords) {
                    // A missing texture coordinate becomes (0, 0).
                    const glm::vec2 uv = c.texCoord >= 0 ? mTexCoords[c.texCoord] : glm::vec2(0.0f);
                    floats.insert(floats.end(), {uv.x, uv.y});
                }
            }
        }

        // An empty model still sets data: no floats, the position attribute only and a stride of
        // 12.
        if (mCorners.empty())
            Utils::warning() << mSourceName << ": model without faces" << std::endl;
        data.setData(std::move(floats));
        data.setAttributes(std::move(attributes));
        data.setStrideSize(offset);
    }

private:
    bool parseLine(std::string_view line)
    {
        Words words(line);
        const std::string_view keyword = words.next();
        // The reach check runs only after the position was read, so back() is that position.
        if (keyword == "v")
            return readVector(words, 3, 3, mPositions, "position") && withinReach(mPositions.back());
        if (keyword == "vn")
            return readVector(words, 3, 3, mNormals, "normal");
        if (keyword == "vt")
            return readVector(words, 1, 2, mTexCoords, "texture coordinate");
        if (keyword == "f")
            return readFace(words);
        // Other keywords, such as comments, groups, materials and smoothing, are ignored, and so
        // are empty lines.
        return true;
    }

    // Reads at least `required` and uses up to N numbers; missing optional
    // ones are 0, further ones are ignored.
    template <typename Vec>
    bool readVector(Words& words, int required, int used, std::vector<Vec>& into, const char* what)
    {
        // For example, "vt 0.5" gives (0.5, 0) and "v 1 2 3 1" drops the last 1; a word that is
        // not a number fails the whole file.
        Vec value(0.0f);
        int count = 0;
        for (std::string_view word = words.next(); !word.empty(); word = words.next()) {
            bool ok = false;
            const float number = Base::StringOperations::toFloat(word, &ok);
            if (!ok)
                return fail(std::string("\"") + std::string(word) + "\" is not a number");
            if (count < used)
                value[count] = number;
            ++count;
        }
        if (count < required)
            return fail(std::string(what) + " with too few numbers");
        into.push_back(value);
        return true;
    }

    // A position this far out is no part of a model of any scene: it would be
    // drawn as nothing, or its size would overflow the arithmetic on it.
    bool withinReach(const glm::vec3& position)
    {
        for (int i = 0; i < 3; ++i)
            if (std::abs(position[i]) > kReach) {
                std::ostringstream text;
                // The classic locale makes the number in the message print the same under any
                // global locale.
                text.imbue(std::locale::classic());
                text << "position coordinate " << position[i] << " lies beyond " << kReach
                     << " units from the model's origin";
                return fail(text.str());
            }
        return true;
    }

    bool readFace(Words& words)
    {
        // mFace is reused for every face line, so it is cleared first.
        mFace.clear();
        for (std::string_view word = words.next(); !word.empty(); word = words.next()) {
            Corner corner;
            if (!readCorner(word, corner))
                return false;
            mFace.push_back(corner);
        }
        // A face that is too short is skipped with a warning and the parse goes on, unlike the
        // errors that stop it.
        if (mFace.size() < 3) {
            Utils::warning() << mSourceName << ":" << mLineNumber << ": face with fewer than three corners skipped"
                             << std::endl;
            return true;
        }
        // Fans the polygon from its first corner: corners a b c d e give (a b c), (a c d) and (a d
        // e).
        for (std::size_t k = 2; k < mFace.size(); ++k) {
            mCorners.push_back(mFace[0]);
            mCorners.push_back(mFace[k - 1]);
            mCorners.push_back(mFace[k]);
        }
        return true;
    }

    bool readCorner(std::string_view word, Corner& corner)
    {
        std::array<std::string_view, 3> parts;
        std::size_t count = 0;
        std::size_t start = 0;
        // Splits at up to two slashes: "1", "1/2", "1//3" and "1/2/3" are accepted, while a fourth
        // part fails.
        while (true) {
            const std::size_t slash = word.find('/', start);
            if (count == parts.size())
                return fail("corner \"" + std::string(word) + "\" has more than three indices");
            parts[count++] = word.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
            if (slash == std::string_view::npos)
                break;
            start = slash + 1;
        }
        if (parts[0].empty())
            return fail("corner \"" + std::string(word) + "\" has no position index");
        if (!resolve(parts[0], mPositions.size(), "position", corner.position))
            return false;
        // An empty part, as in "1//3", leaves that index at -1. Indices resolve against what has
        // been read so far, so a face that names a later vertex fails.
        if (count > 1 && !parts[1].empty() && !resolve(parts[1], mTexCoords.size(), "texture coordinate", corner.texCoord))
            return false;
        if (count > 2 && !parts[2].empty() && !resolve(parts[2], mNormals.size(), "normal", corner.normal))
            return false;
        return true;
    }

    // Turns a 1-based (or negative, counting back) index into a list place.
    bool resolve(std::string_view text, std::size_t size, const char* what, int& index)
    {
        bool ok = false;
        const int value = Base::StringOperations::toInt(text, &ok);
        if (!ok)
            return fail(std::string(what) + " index \"" + std::string(text) + "\" is not a number");
        // Computed in long long so that size plus a negative index cannot overflow. For example,
        // with 10 read, 3 gives place 2 and -1 gives place 9, while 0, 11 and -11 fail.
        const long long place = value > 0 ? static_cast<long long>(value) - 1
                                          : static_cast<long long>(size) + value;
        if (value == 0 || place < 0 || place >= static_cast<long long>(size)) {
            return fail(std::string(what) + " index " + std::to_string(value) + " out of range (" +
                        std::to_string(size) + " read so far)");
        }
        index = static_cast<int>(place);
        return true;
    }

    // Logs the file and line and returns false, so callers can return its result directly.
    bool fail(const std::string& problem)
    {
        Utils::error() << mSourceName << ":" << mLineNumber << ": " << problem << std::endl;
        return false;
    }

    // Refers to the caller's string, so the parser must not outlive it.
    const std::string& mSourceName;
    std::size_t mLineNumber = 0;
    std::vector<glm::vec3> mPositions;
    std::vector<glm::vec3> mNormals;
    std::vector<glm::vec2> mTexCoords;
    std::vector<Corner> mFace;
    std::vector<Corner> mCorners; // three per triangle
};

} // namespace

// Reads from the kit's geometry folder.
GeometryDataControlFileOBJ::GeometryDataControlFileOBJ(const std::string& filename)
    : GeometryDataControlFileOBJ(filename, Base::Settings::the()->getFullGeometryPath())
{
}

GeometryDataControlFileOBJ::GeometryDataControlFileOBJ(const std::string& filename, const std::string& folder)
    : GeometryDataControlFile(filename, folder)
{
}

std::shared_ptr<GeometryDataControlFile> GeometryDataControlFileOBJ::creator(const std::string& filename)
{
    return std::make_shared<GeometryDataControlFileOBJ>(filename);
}

bool GeometryDataControlFileOBJ::load(std::shared_ptr<GeometryData>& data) const
{
    // Binary mode passes the bytes through unchanged; the parser handles line ends.
    std::ifstream file(mFullFilePath, std::ios::binary);
    if (!Base::FileHelpers::fileExists(mFullFilePath) || !file) {
        Utils::error() << "Failed to open file: " << mFullFilePath << std::endl;
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    // Only a read error fails here.
    if (file.bad()) {
        Utils::error() << "Failed to read file: " << mFullFilePath << std::endl;
        return false;
    }
    // A new object is made only when none is given; parse() fills it only after the whole text has
    // parsed.
    if (!data)
        data = std::make_shared<GeometryData>();
    return parse(content.str(), mFullFilePath, *data);
}

bool GeometryDataControlFileOBJ::parse(std::string_view text, const std::string& sourceName, GeometryData& data)
{
    ObjParser parser(sourceName);
    if (!parser.parse(text))
        return false;
    parser.build(data);
    return true;
}

} // namespace Kit::OpenGL
