-- An extra life, up to five; beyond that, points. Also a combo reward: uses
-- only player and state.
local MAX_LIVES = 5

function main()
    if player:getLives() < MAX_LIVES then
        player:changeLives(1)
        state:showMessage("Extra life!", 1.5)
    else
        player:changeScore(1000)
    end
    SLB.Audio.play("PickupLife.wav")
end
