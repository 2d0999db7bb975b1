#pragma once

#include "Kit/Base/Singleton.h"
#include "World/Face.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

// Writes the tangent file (.atb) of an OBJ model beside it in the geometry
// folder: one flat tangent per face, read back later as the vertex attribute
// "aTangent" in the same order as the OBJ loader's vertices. A tangent file is
// reused as long as it is not older than its model. Where the geometry folder
// cannot be written (a system-wide install) the same text is made for the
// caller to keep in memory; the first file that cannot be written is said,
// the others only in debug output.
class Tangentcreator : public Kit::Base::Singleton<Tangentcreator>
{
public:
    ~Tangentcreator() override = default;

    // Model and tangent files lie in the kit's geometry folder ("Geometry/").
    // The name of the model's tangent file (no folder), written first when it is
    // missing or older than the model. Empty (with an error) when objFileName
    // does not end with ".obj". When the model cannot be read nothing is written.
    std::string getTangentFileName(const std::string& objFileName);

    // The name alone, nothing looked at or written; empty when objFileName
    // does not end with ".obj".
    static std::string tangentFileNameOf(const std::string& objFileName);

    // Whether the model's tangent file is there and not older than the model.
    bool isTangentFileCurrent(const std::string& objFileName, const std::string& tangentFileName) const;

    // Writes the tangent file of the model (names as getTangentFileName takes
    // and gives them) afresh, whatever is there; false when the model cannot
    // be read (an error naming it) or the file not written (said for the
    // first such file only).
    bool writeTangentFile(const std::string& objFileName, const std::string& tangentFileName);

    // The ATB text of the model's tangents, as its tangent file would hold
    // it; false when the model cannot be read.
    bool makeTangentText(const std::string& objFileName, std::string& text);

    // Appends the positions, texture coordinates and faces of an OBJ file to the
    // lists; false when the file cannot be opened.
    bool readObjFile(const std::string& path);

    // Writes ATB text into the file, whole or not at all; false when it cannot be written.
    bool writeTangentsToFile(const std::string& path, const std::string& text);

    // The ATB text for the current faces.
    std::string tangentText() const;

    // Forgets all faces, positions and texture coordinates.
    void destroyData();

    const std::vector<std::unique_ptr<Face>>& faces() const { return mFaces; }

private:
    friend class Kit::Base::Singleton<Tangentcreator>;
    Tangentcreator() = default;

    std::vector<std::unique_ptr<Face>> mFaces;
    std::vector<glm::vec3> mPositions;
    std::vector<glm::vec2> mTexCoords;
    bool mSaidNotWritten = false;
};
