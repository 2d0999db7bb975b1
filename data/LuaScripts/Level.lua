-- The entry of a wormhole: a new level begins. The markers stand across every
-- lane and a ship between two lanes may touch two of them, so a wormhole is
-- announced once (chunk numbers are never used twice while the game runs).
local announcedChunk = nil

function main()
    local chunk = player:getChunk()
    local id = chunk and chunk:getId() or -1
    if id == announcedChunk then
        return
    end
    announcedChunk = id
    local lane = player:getPositionLane()
    local level = lane and lane:getTrack():getLevel() or 0
    state:showMessage("Level " .. level, 2.5)
    state:changeSkybox(level % 8)
    SLB.StatsCollector.set("Level", level)
    SLB.Audio.play("LevelUp.wav")
end
