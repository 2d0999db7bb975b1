-- A colour item fills the bar of its colour and counts for the running combo.
function main()
    local code = entity:getEntityType():getColor() -- 1 to 6: lane colour + 1
    player:changeBar(code - 1, 0.25)
    player:changeScore(100)
    SLB.ComboManager.pickedUp(entity)
    SLB.StatsCollector.count("ColorItems", 1)
    SLB.Audio.playPitch("PickupColor.wav", 0.9 + 0.04 * code)
end
