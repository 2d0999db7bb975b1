#include "SceneGameFixture.h"

#include "Scene/TrackGenerator.h"
#include "World/Lightning.h"

#include <cstdlib>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes allocated and not yet freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace SceneGameTest;

namespace {

// Bytes of heap in use right now.
std::size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Flies the ship through a scene the way the game does, without drawing: the
// ship moves along its lanes, fires a rocket now and then, lightning bolts
// join the course and fade, and the scene streams its chunks every frame.
class Flight
{
public:
    explicit Flight(SceneGame& scene) : mScene(scene), mPlayer(*scene.mPlayer) {}

    void frame(float step)
    {
        const float dt = 0.02f;
        mScene.mTime += dt;
        Lane* lane = mPlayer.mLane;
        mPlayer.mDelta += step * lane->getInvLength();
        while (mPlayer.mDelta > 1.0f && mPlayer.mLane->getSuccessor()) {
            mPlayer.mDelta -= 1.0f;
            mPlayer.mLane = mPlayer.mLane->getSuccessor();
        }
        mPlayer.updatePosition();

        ++mFrames;
        if (mFrames % 7 == 0)
            launchRocket();
        if (mFrames % 97 == 0)
            addBolt();
        for (EntityLane* moving : std::vector<EntityLane*>(mScene.mMovingEntities))
            moving->update(dt);
        updateBolts(dt);
        mScene.updateChunks();
    }

private:
    void launchRocket()
    {
        auto* rocket = new CountedLaneEntity(mPlayer.mLane, mPlayer.mDelta);
        rocket->mSpeed = 200.0f;
        mScene.mFreeEntities.push_back(rocket);
        mScene.mEntities.push_back(rocket);
        mScene.mMovingEntities.push_back(rocket);
    }

    void addBolt()
    {
        Track* track = mPlayer.mLane->getTrack();
        Track* other = mScene.mChunks.back()->getTracks().front();
        mScene.mLightnings.push_back(new Lightning(track, glm::vec4(0, 2, 0, mPlayer.mDelta), other, glm::vec4(0)));
        mScene.mLightnings.push_back(new Lightning(mPlayer.getPositionVector(), glm::vec3(0, 500, 500), 0.1f));
    }

    // As the game state does: update every bolt, delete the dead ones.
    void updateBolts(float dt)
    {
        std::vector<Lightning*> alive;
        for (Lightning* bolt : mScene.mLightnings) {
            bolt->update(dt);
            if (bolt->isDead())
                delete bolt;
            else
                alive.push_back(bolt);
        }
        mScene.mLightnings.swap(alive);
    }

    SceneGame& mScene;
    Player& mPlayer;
    long mFrames = 0;
};

struct Census {
    std::size_t chunks, lanes, entities, free, moving, colliders, octreeItems, bolts;
    int rockets;
};

Census census(const SceneGame& scene)
{
    Census c{scene.mChunks.size(), scene.mLanes.size(),  scene.mEntities.size(), scene.mFreeEntities.size(),
             scene.mMovingEntities.size(), scene.mColliders.size(), 0, scene.mLightnings.size(),
             CountedLaneEntity::alive};
    for (const Chunk* chunk : scene.mChunks)
        c.octreeItems += chunk->getStaticItems().size() + chunk->getAnimatedItems().size();
    return c;
}

void expectBounded(const Census& c)
{
    EXPECT_LE(c.chunks, 8u);
    EXPECT_LE(c.lanes, 8u * 6u * 16u);
    EXPECT_LE(c.entities, 8u * 2000u);
    EXPECT_LE(c.free, 200u);
    EXPECT_LE(c.bolts, 200u);
    EXPECT_LE(c.rockets, 200);
    EXPECT_EQ(c.moving, c.free) << "every free entity here is a rocket in flight";
}

// Flies until the ship has passed the given number of chunks; returns the census at every checkpoint.
void fly(SceneGame& scene, Flight& flight, unsigned int chunks, float step, unsigned int checkEvery,
         const std::function<void(unsigned int)>& check)
{
    const unsigned int startId = scene.getPlayerChunk()->getId();
    unsigned int passed = 0;
    while (passed < chunks) {
        flight.frame(step);
        const unsigned int now = scene.getPlayerChunk()->getId() - startId;
        if (now != passed) {
            passed = now;
            if (passed % checkEvery == 0)
                check(passed);
        }
    }
}

class SceneLongRun : public SceneFixture
{
protected:
    void TearDown() override { TrackGenerator::setEntityGeneration(nullptr); }
};

} // namespace

// Twenty thousand chunks of flight over a plain course: the scene holds no
// more than eight chunks, every list stays bounded, and the heap does not grow.
TEST_F(SceneLongRun, TwentyThousandChunksOfFlightKeepMemoryFlat)
{
    const int rocketsBefore = CountedLaneEntity::alive;
    {
        auto scene = makeScene(3);
        // Short tracks: the streaming is what is tested here, not the resampling of long curves.
        scene->setChunkFiller([](Chunk& chunk, GeneratorConfiguration& configuration) {
            layStraightTrack(chunk, configuration, 60.0f);
        });
        scene->reset();
        scene->mPlayer->reset();
        Flight flight(*scene);
        std::size_t heapAtWarm = 0;
        Census warm{};
        fly(*scene, flight, 20000, 20.0f, 1000, [&](unsigned int passed) {
            const Census c = census(*scene);
            expectBounded(c);
            if (passed == 1000) {
                heapAtWarm = heapInUse();
                warm = c;
            }
        });
        const Census end = census(*scene);
        EXPECT_EQ(end.chunks, warm.chunks);
        EXPECT_EQ(end.lanes, warm.lanes);
        EXPECT_LE(end.entities, warm.entities + 60);
        // A few kilobytes either way: lists that have not shrunk, the last chunk's octree.
        EXPECT_LT(heapInUse(), heapAtWarm + 512 * 1024) << "the heap grew over 19000 chunks";
        EXPECT_GE(scene->getLevel(), 190u);
    }
    EXPECT_EQ(CountedLaneEntity::alive, rocketsBefore) << "every rocket was freed";
}

// The real track generator with entities on every track: shorter, same rules.
TEST_F(SceneLongRun, GeneratedCourseStreamsWithoutLeaks)
{
    TrackGenerator::setEntityGeneration(placeSeededEntities);
    const int rocketsBefore = CountedLaneEntity::alive;
    {
        auto scene = makeScene(5, true);
        scene->reset();
        scene->mPlayer->reset();
        Flight flight(*scene);
        fly(*scene, flight, 60, 90.0f, 5, [&](unsigned int) { expectBounded(census(*scene)); });
        for (Chunk* chunk : scene->mChunks)
            EXPECT_EQ(chunk->getStaticItems().size() + chunk->getAnimatedItems().size(),
                      chunk->getAllEntities().size());
    }
    EXPECT_EQ(CountedLaneEntity::alive, rocketsBefore);
}
