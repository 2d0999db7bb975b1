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
// reused as long as it is not older than its model.
class Tangentcreator : public Kit::Base::Singleton<Tangentcreator>
{
public:
    ~Tangentcreator() override = default;

    // Model and tangent files lie in the kit's geometry folder ("Geometry/").
    // The name of the model's tangent file (no folder), written first when it is
    // missing or older than the model. Empty (with an error) when objFileName
    // does not end with ".obj". When the model cannot be read nothing is written.
    std::string getTangentFileName(const std::string& objFileName);

    // Writes the tangent file of the model (names as getTangentFileName takes
    // and gives them) afresh, whatever is there; false, with an error naming
    // the file, when the model cannot be read or the file not written.
    bool writeTangentFile(const std::string& objFileName, const std::string& tangentFileName);

    // Appends the positions, texture coordinates and faces of an OBJ file to the
    // lists; false when the file cannot be opened.
    bool readObjFile(const std::string& path);

    // Writes the ATB text for the current faces; false when the file cannot be written.
    bool writeTangentsToFile(const std::string& path);

    // Forgets all faces, positions and texture coordinates.
    void destroyData();

    const std::vector<std::unique_ptr<Face>>& faces() const { return mFaces; }

private:
    friend class Kit::Base::Singleton<Tangentcreator>;
    Tangentcreator() = default;

    std::vector<std::unique_ptr<Face>> mFaces;
    std::vector<glm::vec3> mPositions;
    std::vector<glm::vec2> mTexCoords;
};
