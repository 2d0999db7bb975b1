-- The end of a wormhole: points for making it through. The exits stand across
-- every lane, so a wormhole pays once: a second exit of the same chunk within
-- a few seconds does nothing.
local lastChunk = nil
local lastTime = nil

function main()
    local chunk = player:getChunk()
    local id = chunk and chunk:getId() or -1
    local now = os.time()
    if id == lastChunk and lastTime and math.abs(now - lastTime) <= 3 then
        return
    end
    lastChunk = id
    lastTime = now
    player:changeScore(1000)
    state:enableAfterImage()
    SLB.Audio.play("Wormhole.wav")
end
