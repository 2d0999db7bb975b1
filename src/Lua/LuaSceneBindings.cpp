/*
 * Registers Player and SceneGame as script classes. For setLives, a free function that clamps the
 * script's number sits in front of the setter.
 */
#include "Lua/LuaSceneBindings.h"

#include "Lua/Bind/Class.h"
#include "Scene/Player.h"
#include "Scene/SceneGame.h"
#include "World/Chunk.h"
#include "World/Lane.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A script's number of lives: a negative one is no lives, not four billion.
unsigned int setLivesFromScript(Player& player, double lives)
{
    // Worked values: -3 becomes 0, 2.7 becomes 2, NaN becomes 0 and 5e9 becomes 4294967295. The
    // clamp comes before the cast, so the cast never sees a value out of range.
    const double limit = static_cast<double>(std::numeric_limits<unsigned int>::max());
    const double n = std::isnan(lives) ? 0.0 : std::clamp(std::trunc(lives), 0.0, limit);
    // The setter's result goes back to the script.
    return player.setLives(static_cast<unsigned int>(n));
}

} // namespace

void LuaSceneBindings::wrapClasses()
{
    // Only the Player's own members: scripts see no Entity members on it.
    Bind::Class<Player>("Player")
        .method("getLives", &Player::getLives)
        .method("setLives", &setLivesFromScript)
        .method("changeLives", &Player::changeLives)
        .method("getBar", &Player::getBar)
        .method("setBar", &Player::setBar)
        .method("changeBar", &Player::changeBar)
        .method("setSpeed", &Player::setSpeed)
        .method("getSpeed", &Player::getSpeed)
        .method("changeScore", &Player::changeScore)
        .method("changeSpeed", &Player::changeSpeed)
        .method("getChunk", &Player::getChunk)
        .method("setInvincible", &Player::setInvincible)
        .method("getInvincible", &Player::getInvincible)
        .method("getMissile", &Player::getMissile)
        .method("setMissile", &Player::setMissile)
        .method("changeMissile", &Player::changeMissile)
        .method("setShield", &Player::setShield)
        .method("getShield", &Player::getShield)
        .method("reduceShieldLife", &Player::reduceShieldLife)
        .method("activateDeath", &Player::activateDeath)
        .method("getShieldLife", &Player::getShieldLife)
        .method("getPositionLane", &Player::getPositionLane);

    // Scene exposes only getLevel.
    Bind::Class<SceneGame>("Scene").method("getLevel", &SceneGame::getLevel);
}
