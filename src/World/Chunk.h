#pragma once

#include <glm/glm.hpp>

class SceneGame;
class Track;

// One slice of the world along +x. This holds the chunk's identity, its box and
// its links to the chunk before it; the tracks of a chunk take the origin of their
// control positions from the last track of the linked chunk.
class Chunk
{
public:
    Chunk(SceneGame* scene, const glm::vec3& boundsMin, const glm::vec3& boundsMax);
    ~Chunk() = default;

    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;

    unsigned int getId() const { return static_cast<unsigned int>(mId); }
    SceneGame* getScene() const { return mScene; }
    const glm::vec3& getBoundsMin() const { return mBoundsMin; }
    const glm::vec3& getBoundsMax() const { return mBoundsMax; }

    // The last track of the linked chunk, or null when there is none.
    Track* getLinkedTrack() const;
    Chunk* getLinkedChunk() const { return mLinkedChunk; }
    void setLinkedChunk(Chunk* chunk) { mLinkedChunk = chunk; }
    Track* getLastTrack() const { return mLastTrack; }
    void setLastTrack(Track* track) { mLastTrack = track; }

    // The serial number the next chunk gets.
    static int nextId;

private:
    SceneGame* mScene;
    int mId;
    glm::vec3 mBoundsMin;
    glm::vec3 mBoundsMax;
    Chunk* mLinkedChunk = nullptr;
    Track* mLastTrack = nullptr;
};
