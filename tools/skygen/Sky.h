#pragma once
#include "Image.h"

#include <glm/glm.hpp>

#include <vector>

// One starry sky with its nebula, defined over all directions so that the six faces
// of its cube meet without seams, and rendered at any face size.
class Sky {
public:
    explicit Sky(int number);

    // The face picture of the given edge length (see CubeFace for the orientation).
    Image renderFace(int face, int size) const;

private:
    struct Star {
        glm::vec3 direction;
        glm::vec3 colour;
        float brightness;
        bool halo;
    };
    glm::vec3 nebula(glm::vec3 direction) const;
    glm::vec3 nebulaAt(int face, float sc, float tc) const;  // from the precomputed grid
    void splat(Image& image, int face, const Star& star) const;

    static constexpr int kGrid = 257;  // nebula samples per face edge, corners included
    int mNumber;
    glm::vec3 mBandNormal;
    glm::vec3 mColours[3];
    std::vector<glm::vec3> mGrid;  // 6 faces x kGrid x kGrid
    std::vector<Star> mStars;
};
