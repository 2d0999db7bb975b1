-- Slows the ship down by 15 percent, not below 10.
function main()
    player:setSpeed(math.max(10, player:getSpeed() * 0.85))
    SLB.Audio.play("SpeedDown.wav")
end
