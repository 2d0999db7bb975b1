-- A rocket hit a blocker or a black item. entity1 is the rocket, which may
-- already be gone: only entity2, the object it hit, is looked at.
function main()
    local kind = entity2:getEntityType():getColor()
    if kind == 0 then
        player:changeScore(250)
        SLB.StatsCollector.count("BlockersShot", 1)
    else
        player:changeScore(100)
    end
    SLB.Audio.play("Explosion.wav")
end
