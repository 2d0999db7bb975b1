-- A rocket to fire with SPACE. Also a combo reward: uses only player and state.
function main()
    player:changeMissile(1)
    SLB.StatsCollector.count("RocketItems", 1)
    SLB.Audio.play("PickupRocket.wav")
end
