-- The ship flew into a blocker: a life is lost, unless the shield is on or the
-- ship is still blinking from the last hit. A shield takes the hit for two
-- seconds of its time.
function main()
    if player:getInvincible() then
        player:reduceShieldLife(2)
        SLB.Audio.play("ShieldHit.wav")
        return
    end
    local lives = player:changeLives(-1)
    SLB.Audio.play("Crash.wav")
    SLB.StatsCollector.count("BlockersHit", 1)
    if lives > 0 then
        player:activateDeath()
        state:showMessage("Ouch!", 1)
    end
end
