-- The black item: a trip of colours on the screen and points, but every bar
-- loses a little.
function main()
    state:enableHueTurn()
    for bar = 0, 5 do
        player:changeBar(bar, -0.1)
    end
    player:changeScore(300)
    SLB.Audio.play("PickupBlack.wav")
end
