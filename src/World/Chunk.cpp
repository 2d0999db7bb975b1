#include "World/Chunk.h"

#include "Kit/Utils/Log.h"

int Chunk::nextId = 0;

Chunk::Chunk(SceneGame* scene, const glm::vec3& boundsMin, const glm::vec3& boundsMax)
    : mScene(scene), mId(nextId++), mBoundsMin(boundsMin), mBoundsMax(boundsMax)
{
    Kit::Utils::debug() << "Chunk: Chunk created with x-coordinate " << boundsMin.x << std::endl;
}

Track* Chunk::getLinkedTrack() const
{
    return mLinkedChunk ? mLinkedChunk->getLastTrack() : nullptr;
}
