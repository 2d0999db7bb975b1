-- Faster, and a few points for the courage.
function main()
    player:changeSpeed(5)
    player:changeScore(50)
    SLB.Audio.play("SpeedUp.wav")
end
