#pragma once

#include "Combo/ComboAnimatorFlyIn.h"
#include "Combo/ComboAnimatorSuccessCoordinator.h"
#include "Kit/Base/Singleton.h"
#include "Lua/ScriptComboManager.h"

#include <glm/glm.hpp>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class EntityResourceLoader;
class Entity;
class EntityType;
class SceneGame;
class ScriptGameState;

// The colour combo of a run. A combo asks for a row of three to five lane
// colours in a time limit; every matching pickup sends a copy of the item
// flying into its ring; when all copies have arrived the row flies into the
// reward icon and the reward's pickup script runs for the player, unless the
// last life was lost meanwhile (the run is over, no reward). When the
// time runs out first, the failure sound plays and the display fades for one
// second before everything is cleared.
//
// One instance per process (ComboManager::the()). Everything it shows lies in
// camera space (x right, y up, the camera looking along -z); the display
// entities are in no chunk and no octree, only in the lists below, which the
// game renderer reads every frame.
class ComboManager : public Kit::Base::Singleton<ComboManager>, public ScriptComboManager
{
public:
    // Builds the display types through the graphics kit: needs a current
    // OpenGL context. The process's instance is made this way by the().
    ComboManager();
    // The display types with the loader's models and texture.
    explicit ComboManager(EntityResourceLoader& loader);
    ~ComboManager() override;

    // Camera-space layout of the display. The row stands clear below the
    // HUD's speed line at the screen's top left, and the time bar hangs under
    // the row (above it, it ran through that line).
    static constexpr float kRowY = 3.7f;
    static constexpr float kRowZ = -8.0f;
    static constexpr float kRewardX = 7.0f;
    static constexpr float kTimeBarY = kRowY - 0.75f;
    static constexpr float kFlyInSeconds = 1.0f;
    static constexpr float kSuccessSeconds = 1.0f;
    static constexpr float kExtraSeconds = 5.0f;
    static glm::vec3 rewardSpot() { return {kRewardX, kRowY, kRowZ}; }
    // The x of a slot in a row of length rings: the row spans -3.7 to 3.7.
    static float slotX(unsigned int slot, unsigned int length);
    // The pickup sound's pitch for the slot: 1 on the first to 1.5 on the last.
    static float pickupPitch(unsigned int slot, unsigned int length);

    // Starts a combo, or gives the running one (or its success animation) 5 s more.
    void activate() override;
    // The player picked up the entity: when it has the colour asked for next,
    // a copy flies into its ring. Anything else is ignored.
    void pickedUp(const Entity& entity) override;
    // Once per frame of play: the clock (standing still in wormholes), the
    // time-out, the flights, the success animation and the reward.
    void update(float seconds);
    // Ends every combo and hides the display; keeps the types, the time bar,
    // the scene, the game, the last reward, length and limit.
    void reset();

    void generateTargetCombo();
    void generateReward();
    void startSuccessAnimation();

    void deactivate() { mActive = false; }
    // The colour asked for next, or -1 when every slot is filled.
    int getCurrentlyNeededColor() const;
    void clearTargetComboEntities();
    // The number of arrived copies differs from the combo length.
    bool checkStatus() const;
    unsigned int getRandomColor() const;

    // The scene whose camera, player and particles the combo uses (null: none).
    void setScene(SceneGame* scene) { mScene = scene; }
    // The in-game state handed to the reward scripts as `state`.
    void setGame(ScriptGameState* game) { mGame = game; }

    // Plays a combo sound (file below "Audio/") at a pitch; the sample manager
    // by default. Tests listen in.
    using SoundPlayer = std::function<void(const std::string& file, float pitch)>;
    void setSoundPlayer(SoundPlayer player) { mSoundPlayer = std::move(player); }

    // The process's instance if it has been made, else null (never makes it).
    static std::shared_ptr<ComboManager> existing() { return spInstance; }
    // Lets go of the process's instance with the display's models and
    // textures (while the OpenGL context is still current); the next the()
    // makes a new one.
    static void release() { spInstance.reset(); }

    // The colours to collect, in order: indices 0 to 5 into the lane colours.
    std::vector<unsigned int> mTargetCombo;
    // The copies of the matched pickups, in pickup order.
    std::vector<std::unique_ptr<Entity>> mPickedEntities;
    // The slot to be filled next: the number of matched pickups.
    unsigned int mCurrentIndex = 0;
    unsigned int mComboLength = 3;
    unsigned int mNumColors = 6;
    // The copies whose flight has ended, in order of arrival (owned above).
    std::vector<Entity*> mCollectedEntities;
    // One ring per slot, left to right.
    std::vector<std::unique_ptr<Entity>> mTargetComboEntities;
    // The plus signs, left to right, then the equals sign.
    std::vector<std::unique_ptr<Entity>> mSignEntities;
    std::shared_ptr<EntityType> mRingType;
    std::shared_ptr<EntityType> mPlusType;
    std::shared_ptr<EntityType> mEqualsType;
    std::shared_ptr<EntityType> mTimeBarType;
    // Made once, above the row, never moved.
    std::unique_ptr<Entity> mTimeBar;
    std::list<ComboAnimatorFlyIn> mFlyInAnimators;
    // The running success animation (at most one).
    std::vector<std::unique_ptr<ComboAnimatorSuccessCoordinator>> mSuccessCoordinators;
    SceneGame* mScene = nullptr;
    ScriptGameState* mGame = nullptr;
    std::shared_ptr<EntityType> mReward;
    // A combo runs: pickups count and the time limit applies.
    bool mActive = false;
    // The display is to be drawn.
    bool mVisible = false;
    float mTimeLimit = 0.0f;
    float mElapsedTime = 0.0f;
    // mElapsedTime when the combo failed; 0 while it has not.
    float mFailTime = 0.0f;

private:
    void createDisplayResources(EntityResourceLoader& loader);
    std::unique_ptr<Entity> makeDisplayEntity(const std::shared_ptr<EntityType>& type, const glm::vec3& position) const;
    void playSound(const std::string& file, float pitch) const;
    glm::vec3 cameraSpacePosition(const Entity& entity) const;
    bool playerInWormhole() const;
    void advanceFlyIns(float seconds);
    void advanceSuccess(float seconds);
    void grantReward(const std::string& script);

    SoundPlayer mSoundPlayer;
};
