#pragma once
#include <glm/glm.hpp>

#include <string>
#include <vector>

// A polygon soup of triangles and quads whose corners carry position, texture
// coordinate and normal, written as OBJ: only v, vt, vn and f lines, every corner
// as absolute p/t/n indices, counter-clockwise seen from outside, v = 0 at the
// bottom of the picture, and a line break after the last line.
class Mesh {
public:
    struct Corner {
        glm::vec3 p;
        glm::vec2 t;
        glm::vec3 n;
    };
    using Face = std::vector<Corner>;

    void addTriangle(const Corner& a, const Corner& b, const Corner& c);
    void addQuad(const Corner& a, const Corner& b, const Corner& c, const Corner& d);
    // Faces whose normal is the face's own (flat shading).
    void addFlatTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ta, glm::vec2 tb, glm::vec2 tc);
    void addFlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
                     glm::vec2 ta, glm::vec2 tb, glm::vec2 tc, glm::vec2 td);

    void append(const Mesh& other);
    // Moves positions by the matrix and normals by its inverse transpose; a matrix that
    // mirrors also reverses the winding, so faces stay counter-clockwise from outside.
    Mesh& transform(const glm::mat4& m);
    // Squeezes all texture coordinates from [0,1]² into the rectangle (u0, v0)-(u1, v1).
    Mesh& mapTexCoords(float u0, float v0, float u1, float v1);
    // Texture coordinates from the position projected onto the plane of two axes
    // (0 x, 1 y, 2 z), scaled so that the bounds given map to [0,1].
    Mesh& planarTexCoords(int uAxis, int vAxis, glm::vec2 min, glm::vec2 max);
    // Replaces every normal by the area-weighted mean of the faces sharing its position.
    Mesh& smoothNormals();

    const std::vector<Face>& faces() const { return mFaces; }
    std::size_t triangleCount() const;
    // The OBJ text; `header` becomes the leading comment.
    std::string toObj(const std::string& header) const;
    bool writeObj(const std::string& path, const std::string& header) const;

private:
    std::vector<Face> mFaces;
};
