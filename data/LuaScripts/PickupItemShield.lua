-- A shield to switch on with SPACE (20 seconds). Also a combo reward: uses
-- only player and state.
function main()
    player:setShield(true)
    state:showMessage("Shield ready", 1.5)
    SLB.Audio.play("PickupShield.wav")
end
