-- Starts a combo, or gives the running one more time.
function main()
    SLB.ComboManager.activate()
    SLB.StatsCollector.count("CombosStarted", 1)
end
