-- The end of a wormhole: points for making it through, once per wormhole (the
-- exits stand across every lane; chunk numbers are never used twice while the
-- game runs).
local rewardedChunk = nil

function main()
    local chunk = player:getChunk()
    local id = chunk and chunk:getId() or -1
    if id == rewardedChunk then
        return
    end
    rewardedChunk = id
    player:changeScore(1000)
    state:enableAfterImage()
    SLB.Audio.play("Wormhole.wav")
end
