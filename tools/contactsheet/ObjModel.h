#pragma once
#include <glm/glm.hpp>

#include <string>
#include <vector>

// Just enough of an OBJ reader to draw a model: triangles (quads fanned) with
// position, texture coordinate and normal per corner.
struct ObjModel {
    struct Corner {
        glm::vec3 p;
        glm::vec2 t;
        glm::vec3 n;
    };
    std::vector<Corner> corners;  // three per triangle

    static bool load(const std::string& path, ObjModel& model);
};
