/*
 * Derives one tangent per face of an OBJ model and stores them as ATB text, either in a tangent
 * file beside the model or as a string for the caller. readObjFile appends to the member lists,
 * tangentText turns the faces into text and destroyData empties the lists; makeTangentText runs
 * them in that order. getTangentFileName reuses a tangent file no older than its model and
 * otherwise writes one through writeTangentFile, which goes through a temporary file and reports
 * the first unwritable file as an error.
 */
#include "World/Tangentcreator.h"

#include "Kit/Base/FileHelpers.h"
#include "Kit/Base/Settings.h"
#include "Kit/Utils/Log.h"
#include "World/Quad.h"
#include "World/Triangle.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <locale>
#include <sstream>

namespace {

// With keepEmpty false, runs of separators collapse, so a..b gives a and b; with keepEmpty true it
// gives a, an empty part and b, which keeps OBJ corner fields such as 1//3 in their places.
std::vector<std::string> split(const std::string& text, char separator, bool keepEmpty)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == separator) {
            if (keepEmpty || !current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (keepEmpty || !current.empty())
        parts.push_back(current);
    return parts;
}

template <typename T>
T parseNumber(const std::vector<std::string>& words, std::size_t index)
{
    if (index >= words.size())
        return T(0);
    std::istringstream in(words[index]);
    // The classic locale makes '.' the decimal point whatever the global locale is; a missing
    // word, or one that does not start with a number, gives 0.
    in.imbue(std::locale::classic());
    T value = T(0);
    in >> value;
    return in.fail() ? T(0) : value;
}

bool startsWith(const std::string& line, const char* prefix)
{
    // rfind starting at position 0 can match only at the start, so this tests the prefix without
    // searching the rest of the line.
    return line.rfind(prefix, 0) == 0;
}

} // namespace

std::string Tangentcreator::getTangentFileName(const std::string& objFileName)
{
    const std::vector<std::string> parts = split(objFileName, '.', false);
    if (parts.empty() || parts.back() != "obj") {
        Kit::Utils::error() << "objFileName does not end with .obj :-(" << std::endl;
        return std::string();
    }
    if (parts.size() == 1)
        Kit::Utils::error() << "objFileName has nothing in front of .obj" << std::endl;

    // A name of only .obj still gets a tangent file name, with the error above as its only notice.
    const std::string tangentFileName = tangentFileNameOf(objFileName);
    if (isTangentFileCurrent(objFileName, tangentFileName))
        return tangentFileName;
    const std::string tangentPath = Kit::Base::Settings::the()->getFullGeometryPath() + tangentFileName;
    if (std::ifstream(tangentPath).good())
        Kit::Utils::debug() << "Tangentcreator: " << tangentPath << " is older than its model, rebuilding"
                            << std::endl;
    // The name is returned whether or not the write succeeds.
    writeTangentFile(objFileName, tangentFileName);
    return tangentFileName;
}

std::string Tangentcreator::tangentFileNameOf(const std::string& objFileName)
{
    const std::vector<std::string> parts = split(objFileName, '.', false);
    if (parts.empty() || parts.back() != "obj")
        return std::string();
    // All parts but the last are joined again with dots: a.b.obj gives a.bTangents.atb, and
    // because split drops empty parts, a..b.obj gives the same.
    std::string tangentFileName = parts.front();
    for (std::size_t i = 1; i + 1 < parts.size(); ++i)
        tangentFileName += "." + parts[i];
    return tangentFileName + "Tangents.atb";
}

bool Tangentcreator::isTangentFileCurrent(const std::string& objFileName, const std::string& tangentFileName) const
{
    const std::string folder = Kit::Base::Settings::the()->getFullGeometryPath();
    const std::string tangentPath = folder + tangentFileName;
    // A tangent file is trusted while it is at least as new as its model.
    if (!std::ifstream(tangentPath).good())
        return false;
    const auto modelTime = Kit::Base::FileHelpers::getFileModificationTime(folder + objFileName);
    const auto tangentTime = Kit::Base::FileHelpers::getFileModificationTime(tangentPath);
    // Equal times count as current.
    return modelTime <= tangentTime;
}

bool Tangentcreator::writeTangentFile(const std::string& objFileName, const std::string& tangentFileName)
{
    const std::string folder = Kit::Base::Settings::the()->getFullGeometryPath();
    const std::string tangentPath = folder + tangentFileName;
    std::string text;
    if (!makeTangentText(objFileName, text))
        return false;
    if (writeTangentsToFile(tangentPath, text))
        return true;
    // A read-only data folder fails for every model alike: one line is enough.
    if (!mSaidNotWritten)
        Kit::Utils::error() << "Tangentcreator: could not write " << tangentPath
                            << "; the geometry folder is not writable, so the tangents of the models are "
                            << "kept in memory (this is said once)" << std::endl;
    else
        Kit::Utils::debug() << "Tangentcreator: could not write " << tangentPath << "; kept in memory"
                            << std::endl;
    // Set after either message, so only the first unwritable file reaches the error log.
    mSaidNotWritten = true;
    return false;
}

bool Tangentcreator::makeTangentText(const std::string& objFileName, std::string& text)
{
    const std::string modelPath = Kit::Base::Settings::the()->getFullGeometryPath() + objFileName;
    const bool read = readObjFile(modelPath);
    if (read)
        text = tangentText();
    else
        Kit::Utils::error() << "Tangentcreator: could not read model " << modelPath << std::endl;
    // Cleared whether or not the read succeeded: readObjFile appends, and OBJ indices count from 1
    // into these lists, so leftovers would shift the next model's indices.
    destroyData();
    return read;
}

bool Tangentcreator::readObjFile(const std::string& path)
{
    std::ifstream file(path);
    if (!file.is_open())
        return false;

    // Indices outside 1..count, OBJ's negative relative ones and unparsable ones all give a zero
    // vector instead of failing.
    auto position = [this](const std::string& word) {
        const int index = parseNumber<int>({word}, 0);
        return index >= 1 && static_cast<std::size_t>(index) <= mPositions.size() ? mPositions[index - 1]
                                                                                   : glm::vec3(0.0f);
    };
    auto texCoord = [this](const std::string& word) {
        const int index = parseNumber<int>({word}, 0);
        return index >= 1 && static_cast<std::size_t>(index) <= mTexCoords.size() ? mTexCoords[index - 1]
                                                                                  : glm::vec2(0.0f);
    };
    auto corner = [&](const std::string& word) {
        // Kept empty parts leave the texture index at position 1 in forms like 5//2; a corner with
        // only a position index gets texture coordinate zero.
        const std::vector<std::string> indices = split(word, '/', true);
        Face::Corner c;
        c.position = indices.empty() ? glm::vec3(0.0f) : position(indices[0]);
        c.texCoord = indices.size() < 2 ? glm::vec2(0.0f) : texCoord(indices[1]);
        return c;
    };

    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // vt and vn are tested before v because v is a prefix of both.
        if (startsWith(line, "vt")) {
            const auto words = split(line, ' ', false);
            mTexCoords.emplace_back(static_cast<float>(parseNumber<double>(words, 1)),
                                    static_cast<float>(parseNumber<double>(words, 2)));
        } else if (startsWith(line, "vn")) {
            continue;
        } else if (startsWith(line, "v")) {
            const auto words = split(line, ' ', false);
            mPositions.emplace_back(static_cast<float>(parseNumber<double>(words, 1)),
                                    static_cast<float>(parseNumber<double>(words, 2)),
                                    static_cast<float>(parseNumber<double>(words, 3)));
        } else if (startsWith(line, "f")) {
            const auto words = split(line, ' ', false);
            // The keyword plus three or four corners; faces with other corner counts add nothing.
            if (words.size() == 4) {
                mFaces.push_back(std::make_unique<Triangle>(
                    std::array<Face::Corner, 3>{corner(words[1]), corner(words[2]), corner(words[3])}));
            } else if (words.size() == 5) {
                mFaces.push_back(std::make_unique<Quad>(std::array<Face::Corner, 4>{
                    corner(words[1]), corner(words[2]), corner(words[3]), corner(words[4])}));
            }
        }
    }
    return true;
}

std::string Tangentcreator::tangentText() const
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    for (const auto& face : mFaces) {
        const glm::vec3 t = face->getTangent();
        text << "a " << t.x << " " << t.y << " " << t.z << "\n";
    }
    text << "\n";
    // Each face line repeats the face's 1-based number once per corner, so every corner's vertex
    // takes its face's tangent: a triangle followed by a quad gives f  1 1 1 and f  2 2 2 2.
    for (std::size_t i = 1; i <= mFaces.size(); ++i) {
        text << "f ";
        for (int corner = 0; corner < mFaces[i - 1]->getVertexCount(); ++corner)
            text << " " << i;
        text << "\n";
    }
    return text.str();
}

bool Tangentcreator::writeTangentsToFile(const std::string& path, const std::string& text)
{
    // Written beside the target and renamed over it, so a reader never sees a half file.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!file.is_open())
            return false;
        file << text;
        // Flushing first makes a failed write show in good() before the rename.
        file.flush();
        if (!file.good()) {
            // Closed first, so the file is no longer held open when it is removed.
            file.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    // On failure the temporary is removed and any earlier file at path is left as it was.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void Tangentcreator::destroyData()
{
    mFaces.clear();
    mPositions.clear();
    mTexCoords.clear();
}
