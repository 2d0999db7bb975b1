-- The entry of a wormhole: a new level begins. The markers stand across every
-- lane and a ship between two lanes may touch two of them, so a wormhole is
-- announced once: a second marker of the same chunk within a few seconds
-- does nothing.
local lastChunk = nil
local lastTime = nil

function main()
    local lane = player:getPositionLane()
    local chunk = player:getChunk()
    local id = chunk and chunk:getId() or -1
    local now = os.time()
    if id == lastChunk and lastTime and math.abs(now - lastTime) <= 3 then
        return
    end
    lastChunk = id
    lastTime = now
    local level = lane and lane:getTrack():getLevel() or 0
    state:showMessage("Level " .. level, 2.5)
    state:changeSkybox(level % 8)
    SLB.StatsCollector.set("Level", level)
    SLB.Audio.play("LevelUp.wav")
end
