// The collision handlers of the in-game state with the game's own scripts:
// bursts, scripts, deletion, a rocket's hit count and what it passes through.
#include "GameStateFixture.h"

#include "World/Rocket.h"

#include <algorithm>

using namespace GameStateTest;

namespace {

// The course code for the blocker placed first on the row at 40.
constexpr int kBlockerCode = 20;

} // namespace

// Gives the ship a fixed course in which every kind these tests look up is already present, plus
// helpers that call the collision handlers the way the frame would and then write the collider
// list back into the scene.
class GameCollisions : public GameStateFixture
{
protected:
    // Ahead of the ship on every chunk: a blocker, red items, coins, a black
    // item, the three kinds a rocket passes through.
    SceneGame::ChunkFiller course() override
    {
        // Three rows of six entries, one per lane index 0 to 5. The row at 40 holds one of each
        // kind the tests look up. Twelve entries use code 1, enough for the rocket test below,
        // which needs at least ten items of colour 1.
        return ControlsTest::courseWith({{40, 0, kBlockerCode}, {40, 1, 1}, {40, 2, 14}, {40, 3, 7}, {40, 4, 12},
                                         {40, 5, 17}, {60, 0, 18}, {60, 1, 1}, {60, 2, 1}, {60, 3, 1},
                                         {60, 4, 1}, {60, 5, 1}, {80, 0, 1}, {80, 1, 1}, {80, 2, 1},
                                         {80, 3, 1}, {80, 4, 1}, {80, 5, 1}});
    }

    // An entity counts as alive while it is still in the scene's collider list. Only the pointer
    // is compared, so an entity that has been deleted is never dereferenced.
    bool alive(const Entity* e) const
    {
        return std::find(scene->mColliders.begin(), scene->mColliders.end(), e) != scene->mColliders.end();
    }

    // A rocket in flight from the ship.
    EntityLane* launchRocket()
    {
        // Gives the ship one missile so that the launch has something to fire.
        player->setMissile(1);
        keyboardControl->launchMissle(scene);
        // The launched rocket is the newest moving entity. Null if the launch added none, which
        // the tests turn into a failed assertion.
        return scene->mMovingEntities.empty() ? nullptr : scene->mMovingEntities.back();
    }

    // The handler takes the collider list by reference and removes what it destroys from it.
    // Writing the copy back lets alive() see those removals.
    void hitShip(Entity* e)
    {
        std::vector<Entity*> colliders = scene->mColliders;
        game->handlePlayerCollisions({e}, colliders);
        scene->mColliders = colliders;
    }
};

TEST_F(GameCollisions, ShipHittingABlockerRumblesBurstsAndCostsALife)
{
    Entity* blocker = colliderOfKind(0);
    ASSERT_NE(blocker, nullptr);
    // Cleared first so that the 200 checked below comes from this hit alone.
    wii->mRumble = 0;
    hitShip(blocker);
    EXPECT_EQ(wii->mRumble.load(), 200);
    ASSERT_EQ(frontend->bursts.size(), 1u);
    EXPECT_EQ(frontend->bursts[0].system, 4);
    EXPECT_EQ(frontend->bursts[0].count, 60);
    EXPECT_FALSE(frontend->bursts[0].disk);
    EXPECT_EQ(frontend->colorModes[4], 0);
    EXPECT_EQ(player->mLives, Player::kStartLives - 1);
    EXPECT_FLOAT_EQ(player->mShake, 1.0f);
    EXPECT_EQ(frontend->afterImageClears, 1);
    EXPECT_GE(game->mAfterImageTimer, 1.0f);
    EXPECT_FALSE(alive(blocker));
}

TEST_F(GameCollisions, ItemsBurstByTheirBarAndCoinsBurstNot)
{
    AttributeManager::get<unsigned int>("ScoreMultiplierPercentage")->set(250);
    // With bar 0 full, a red item bursts as a disk on system 2 with colour mode 1. At 0.2 (below)
    // it bursts on system 4, like a blocker.
    player->setBar(0, 1.0f);
    Entity* red = colliderOfKind(1);
    ASSERT_NE(red, nullptr);
    std::vector<Entity*> colliders = scene->mColliders;
    AttributeManager::get<unsigned int>("ScoreMultiplierPercentage")->set(250);
    game->handlePlayerCollisions({red}, colliders);
    ASSERT_EQ(frontend->bursts.size(), 1u);
    EXPECT_EQ(frontend->bursts[0].system, 2);
    EXPECT_TRUE(frontend->bursts[0].disk);
    EXPECT_EQ(frontend->colorModes[2], 1);
    // The hit item is gone from the list the handler was given, not only from the scene.
    EXPECT_EQ(std::count(colliders.begin(), colliders.end(), red), 0);
    scene->mColliders = colliders;

    player->setBar(0, 0.2f);
    frontend->bursts.clear();
    hitShip(colliderOfKind(1));
    ASSERT_EQ(frontend->bursts.size(), 1u);
    EXPECT_EQ(frontend->bursts[0].system, 4);

    frontend->bursts.clear();
    // Kept so the check at the end can show the coin's script changed the score.
    const float score = player->mScore;
    Entity* coin = colliderOfKind(14);
    ASSERT_NE(coin, nullptr);
    hitShip(coin);
    EXPECT_TRUE(frontend->bursts.empty());
    EXPECT_FALSE(alive(coin));
    EXPECT_NE(player->mScore, score) << "the coin's script ran";
}

TEST_F(GameCollisions, RocketStoppedByABlockerExplodesLarge)
{
    EntityLane* rocket = launchRocket();
    ASSERT_NE(rocket, nullptr);
    // A fresh rocket starts with the full hit count.
    EXPECT_EQ(rocket->mHitsLeft, TorunaStateGame::kRocketHits);
    Entity* blocker = colliderOfKind(0);
    std::vector<Entity*> colliders = scene->mColliders;
    game->handleEntityLaneCollisions(rocket, {blocker}, colliders);
    scene->mColliders = colliders;
    ASSERT_EQ(frontend->bursts.size(), 1u);
    EXPECT_EQ(frontend->bursts[0].system, 0);
    // A blocker gives the large explosion, 131 particles, against 50 when the tenth item ends the
    // rocket below.
    EXPECT_EQ(frontend->bursts[0].count, 131);
    EXPECT_TRUE(scene->mMovingEntities.empty());
    EXPECT_FALSE(alive(blocker));
}

TEST_F(GameCollisions, RocketDestroyedMidCallStillHandlesTheRestOnce)
{
    EntityLane* rocket = launchRocket();
    ASSERT_NE(rocket, nullptr);
    Entity* blocker = colliderOfKind(0);
    std::vector<Entity*> items;
    for (Entity* e : scene->mColliders)
        if (e->getEntityType()->getColor() == 1 && items.size() < 2)
            items.push_back(e);
    // The blocker comes first, so the rocket is gone before the two items are handled. One burst
    // and two removed items show the rest are still handled, each once.
    std::vector<Entity*> hits = {blocker, items[0], items[1]};
    std::vector<Entity*> colliders = scene->mColliders;
    game->handleEntityLaneCollisions(rocket, hits, colliders);
    scene->mColliders = colliders;
    EXPECT_EQ(frontend->bursts.size(), 1u) << "the rocket explodes once";
    EXPECT_TRUE(scene->mMovingEntities.empty());
    for (Entity* e : items)
        EXPECT_FALSE(alive(e));
}

TEST_F(GameCollisions, RocketPassesNineItemsAndExplodesAtTheTenth)
{
    EntityLane* rocket = launchRocket();
    ASSERT_NE(rocket, nullptr);
    std::vector<Entity*> items;
    for (Entity* e : scene->mColliders)
        if (e->getEntityType()->getColor() == 1)
            items.push_back(e);
    ASSERT_GE(items.size(), 10u);
    for (int i = 0; i < 9; ++i) {
        std::vector<Entity*> colliders = scene->mColliders;
        game->handleEntityLaneCollisions(rocket, {items[static_cast<std::size_t>(i)]}, colliders);
        scene->mColliders = colliders;
        EXPECT_FALSE(alive(items[static_cast<std::size_t>(i)]));
    }
    // Nine items passed leave one hit, so the tenth ends the rocket.
    EXPECT_EQ(rocket->mHitsLeft, 1);
    EXPECT_TRUE(frontend->bursts.empty());
    std::vector<Entity*> colliders = scene->mColliders;
    game->handleEntityLaneCollisions(rocket, {items[9]}, colliders);
    scene->mColliders = colliders;
    ASSERT_EQ(frontend->bursts.size(), 1u);
    EXPECT_EQ(frontend->bursts[0].count, 50);
    EXPECT_TRUE(scene->mMovingEntities.empty());
}

TEST_F(GameCollisions, RocketCountsADecalLevelOrWormholeOncePerOverlap)
{
    // Kinds 12, 17 and 18 are passed through rather than destroyed. Each costs one hit per
    // overlap, however many sub-steps that overlap spans.
    for (int kind : {12, 17, 18}) {
        EntityLane* rocket = launchRocket();
        ASSERT_NE(rocket, nullptr);
        Entity* passed = colliderOfKind(kind);
        ASSERT_NE(passed, nullptr) << kind;
        // The overlap lasts several sub-steps.
        for (int step = 0; step < 5; ++step) {
            std::vector<Entity*> colliders = scene->mColliders;
            game->handleEntityLaneCollisions(rocket, {passed}, colliders);
            // An unchanged collider count means the passed entity was not removed.
            EXPECT_EQ(colliders.size(), scene->mColliders.size()) << kind;
        }
        EXPECT_EQ(rocket->mHitsLeft, TorunaStateGame::kRocketHits - 1) << kind;
        EXPECT_TRUE(alive(passed));
        // Apart and overlapping again: a new overlap counts.
        std::vector<Entity*> colliders = scene->mColliders;
        // A call with no hits ends the overlap, so the next contact is a new one and costs a
        // second hit.
        game->handleEntityLaneCollisions(rocket, {}, colliders);
        game->handleEntityLaneCollisions(rocket, {passed}, colliders);
        EXPECT_EQ(rocket->mHitsLeft, TorunaStateGame::kRocketHits - 2) << kind;
        // Removed so the next kind launches a fresh rocket, and back() finds that rocket.
        scene->deleteEntity(rocket, true);
    }
}

TEST_F(GameCollisions, FlyingIntoTheCourseHitsThroughTheFrameUpdate)
{
    const unsigned int lives = player->mLives;
    const float score = player->mScore;
    // At the default frame of 1/60 s this is at most 20 seconds of flight. The loop stops early
    // once the last life is gone.
    for (int i = 0; i < 60 * 20 && player->mLives > 0; ++i)
        gameFrame();
    EXPECT_TRUE(player->mLives < lives || player->mScore != score);
    EXPECT_FALSE(frontend->bursts.empty());
}
