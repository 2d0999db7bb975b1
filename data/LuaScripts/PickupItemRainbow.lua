-- Every bar full at once, with an after-image. Also a combo reward: uses only
-- player and state.
function main()
    for bar = 0, 5 do
        player:setBar(bar, 1)
    end
    player:changeScore(250)
    state:enableAfterImage()
    SLB.Audio.play("PickupRainbow.wav")
end
