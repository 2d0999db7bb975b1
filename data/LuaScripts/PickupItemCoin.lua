-- Points. Also a combo reward: uses only player and state.
function main()
    player:changeScore(500)
    SLB.StatsCollector.count("Coins", 1)
    SLB.Audio.play("PickupCoin.wav")
end
