// The lightning of the in-game state: bolts over the helix tracks ahead,
// bolts about the screen centre inside a wormhole, and bolts going with the
// chunk of their tracks.
#include "GameStateFixture.h"

#include "World/Lightning.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

using namespace GameStateTest;

namespace {

// Given as a negative value; the first test takes its absolute value, so the expected second
// anchor is 40 × 3.14 × 0.5 × 0.5 = 31.4 units along the track, divided by the track's length.
constexpr float kHelixSize = -40.0f;

} // namespace

class GameLightning : public GameStateFixture
{
protected:
    void SetUp() override
    {
        GameStateFixture::SetUp();
        // Both cooldowns are static values shared across tests. Setting them to 100 s means bolts
        // come only when a test makes a cooldown expire.
        TorunaStateGame::trackLightningCooldown() = 100.0f;
        TorunaStateGame::wormholeLightningCooldown() = 100.0f;
    }

    // Every generated chunk holds one helix track.
    SceneGame::ChunkFiller course() override
    {
        return [](Chunk& chunk, GeneratorConfiguration& configuration) {
            // The track is as long as the chunk is wide along x.
            Track* track = SceneGameTest::layBareStraightTrack(chunk, configuration,
                                                               chunk.getBoundsMax().x - chunk.getBoundsMin().x);
            // Type 2 is the type the first test asserts for every bolt's track.
            track->setType(2);
            track->setHelixSize(kHelixSize);
        };
    }

    // The bolts made by one expired track cooldown.
    std::vector<Lightning*> attempt()
    {
        // The count is taken first so that only the bolts added by this one update are returned. A
        // cooldown of 0.001 s expires within the 0.002 s step.
        const std::size_t before = scene->mLightnings.size();
        TorunaStateGame::trackLightningCooldown() = 0.001f;
        game->updateLightnings(0.002f);
        return std::vector<Lightning*>(scene->mLightnings.begin() + static_cast<std::ptrdiff_t>(before),
                                       scene->mLightnings.end());
    }
};

TEST_F(GameLightning, HelixTracksAheadGetPairsOfBoltsWithTheSameEnds)
{
    // From the start chunk's short track two helix tracks lie within 1250 units.
    moveShipTo(*scene, scene->mChunks.front());
    std::map<Track*, int> picked;
    for (int i = 0; i < 40; ++i) {
        const std::vector<Lightning*> bolts = attempt();
        // Each attempt yields two bolts that share one track at both ends and the same pair of
        // anchors.
        ASSERT_EQ(bolts.size(), 2u);
        EXPECT_EQ(bolts[0]->getTrackA(), bolts[1]->getTrackA());
        EXPECT_EQ(bolts[0]->getTrackA(), bolts[0]->getTrackB());
        EXPECT_EQ(bolts[0]->mAnchorA, bolts[1]->mAnchorA);
        EXPECT_EQ(bolts[0]->mAnchorB, bolts[1]->mAnchorB);
        Track* track = bolts[0]->getTrackA();
        ASSERT_EQ(track->getType(), 2);
        // The anchors' x is minus the lane count and w is a fraction of the track length. For
        // example, a 1000-unit track puts the second anchor at w = 31.4 / 1000 = 0.0314.
        const float n = static_cast<float>(track->getLanes().size());
        EXPECT_EQ(bolts[0]->mAnchorA, glm::vec4(-n, 0, 0, 0));
        const float d = static_cast<float>(std::abs(kHelixSize) * 3.14 * 0.5 * 0.5) / track->getLength();
        EXPECT_EQ(bolts[0]->mAnchorB, glm::vec4(-n, 0, 0, d));
        ++picked[track];
        // Each attempt draws a fresh cooldown between 0.5 s and 3 s.
        const float cooldown = TorunaStateGame::trackLightningCooldown();
        EXPECT_GE(cooldown, 0.5f);
        EXPECT_LE(cooldown, 3.0f);
    }
    // The helix tracks within 1250 units ahead: both are picked.
    EXPECT_EQ(picked.size(), 2u);
    for (const auto& [track, count] : picked)
        EXPECT_GT(count, 5);
}

TEST_F(GameLightning, NoHelixAheadDrawsACooldownAndMakesNothing)
{
    // With every track set to type 0 there is no helix, yet the attempt still draws a new
    // cooldown.
    for (Chunk* chunk : scene->mChunks)
        for (Track* track : chunk->getTracks())
            track->setType(0);
    EXPECT_TRUE(attempt().empty());
    EXPECT_GE(TorunaStateGame::trackLightningCooldown(), 0.5f);
}

TEST_F(GameLightning, InsideAWormholeABoltComesEveryTenthToFifthOfASecond)
{
    // A blend of 0.95 counts as inside a wormhole; the 0.5 below does not.
    player->mWormholeBlend = 0.95f;
    TorunaStateGame::wormholeLightningCooldown() = 0.0f;
    int made = 0;
    // 100 steps of 0.01 s make one second. A bolt every 0.1 s to 0.2 s gives 5 to 10 bolts, and 11
    // also allows the bolt made at once from the zero cooldown.
    for (int i = 0; i < 100; ++i) {
        const std::size_t before = scene->mLightnings.size();
        game->updateLightnings(0.01f);
        for (std::size_t b = before; b < scene->mLightnings.size(); ++b) {
            const Lightning& bolt = *scene->mLightnings[b];
            EXPECT_EQ(bolt.getLifetime(), 2.0f);
            EXPECT_TRUE(std::isfinite(bolt.mStart.x) && std::isfinite(bolt.mEnd.z));
            ++made;
        }
    }
    EXPECT_GE(made, 5);
    EXPECT_LE(made, 11);

    // Outside the wormhole the cooldown still runs, and no bolt is made.
    player->mWormholeBlend = 0.5f;
    const std::size_t count = scene->mLightnings.size();
    for (int i = 0; i < 50; ++i)
        game->updateLightnings(0.01f);
    // Bolts may expire during this half second, so the count can only stay the same or fall.
    EXPECT_LE(scene->mLightnings.size(), count);
}

TEST_F(GameLightning, BoltsAgeAndGoWithTheChunkOfTheirTracks)
{
    // One step at full blend makes exactly one wormhole bolt. The blend drops to 0 at once, so no
    // more are made while that bolt ages.
    player->mWormholeBlend = 1.0f;
    TorunaStateGame::wormholeLightningCooldown() = 0.0f;
    game->updateLightnings(0.01f);
    player->mWormholeBlend = 0.0f;
    ASSERT_EQ(scene->mLightnings.size(), 1u);
    // 25 steps of 0.1 s age the 2 s bolt by 2.5 s.
    for (int i = 0; i < 25; ++i)
        game->updateLightnings(0.1f);
    EXPECT_TRUE(scene->mLightnings.empty()) << "a 2 s bolt is gone after 2.5 s";

    // The list is empty here, so the two new bolts sit at indices 0 and 1.
    attempt();
    ASSERT_EQ(scene->mLightnings.size(), 2u);
    Track* boltTrack = scene->mLightnings[0]->getTrackA();
    // True while any chunk still in the scene holds the track.
    const auto held = [&](const Track* track) {
        for (Chunk* chunk : scene->mChunks)
            for (Track* t : chunk->getTracks())
                if (t == track)
                    return true;
        return false;
    };
    // Fly fast until the chunks behind are dropped.
    for (int i = 0; i < 2000 && held(boltTrack); ++i) {
        player->setSpeed(1000.0f);
        gameFrame(0.1f);
    }
    EXPECT_FALSE(held(boltTrack)) << "the ship has not left the bolts' chunk behind";
    // Bolts whose track went with a dropped chunk are gone; every bolt left belongs to a chunk
    // still held.
    for (Lightning* bolt : scene->mLightnings)
        EXPECT_TRUE(held(bolt->getTrackA()));
}
