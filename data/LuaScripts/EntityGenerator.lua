-- Places the content of every new track: rows of colour items, blockers,
-- power-ups and speed decals across the lanes, the level marker, coins and
-- the exit on wormhole tracks, and asteroids and stargates around the course.
--
-- Called once per track of a new chunk with the globals
--   currentChunk, track   the chunk and the track to fill
--   laneNumber            the track's number of lanes
--   difficulty            rises by 5 per chunk, falls by 7 at every level chunk
--   seed                  the chunk seed plus the track's index
--   space                 samples between two rows (SCENE_SpaceBetweenEntities)
--   interspace            every interspace-th row may carry blockers
--   specialPUs            power-up multiplier (SCENE_PowerupMultiplier)
--   rozeridu              trade-fair mode: gentler, more lives
--
-- Placement codes of track:addEntity(sample, lane, 0, code): 0 blocker,
-- 1-6 colour item of lane colour 0-5, 7 black item, 8 rocket, 9 shield,
-- 11 life, 12 speed-down decal, 13 combo starter, 14 coin, 15 speed-up
-- decal, 17 level marker, 18 wormhole exit, 19 rainbow, 40-45 background
-- asteroids, 46 stargate.
--
-- Everything random comes from math.random, seeded from `seed` first: the
-- same seed gives the same track content.

local MARGIN = 20          -- samples kept free at the start of a track
local END_MARGIN = 10      -- and at its end
local WORMHOLE_TYPE = -1

local BLOCKER = 0
local LEVEL = 17
local EXIT = 18
local COIN = 14
local SPEED_DOWN = 12
local SPEED_UP = 15
local STARGATE = 46

-- Power-ups with their relative weights.
local POWERUPS = {
    { code = 14, weight = 5 },  -- coin
    { code = 8, weight = 3 },   -- rocket
    { code = 13, weight = 3 },  -- combo starter
    { code = 9, weight = 2 },   -- shield
    { code = 7, weight = 2 },   -- black item
    { code = 11, weight = 1 },  -- life
    { code = 19, weight = 1 },  -- rainbow
}

local function clamp(x, low, high)
    if x < low then return low end
    if x > high then return high end
    return x
end

local function place(sample, lane, code)
    if lane >= 0 and lane < laneNumber then
        track:addEntity(sample, lane, 0, code)
    end
end

-- The item of the lane's colour, or nothing for a lane without a game colour.
local function colorCode(lane)
    local color = track:getColor(lane)
    if color <= 5 then
        return color + 1
    end
    return nil
end

local function pickPowerup(lifeBonus)
    local total = 0
    for _, p in ipairs(POWERUPS) do
        total = total + p.weight * ((p.code == 11) and lifeBonus or 1)
    end
    local r = math.random() * total
    for _, p in ipairs(POWERUPS) do
        r = r - p.weight * ((p.code == 11) and lifeBonus or 1)
        if r <= 0 then
            return p.code
        end
    end
    return COIN
end

-- A wormhole: the level marker across the entry, a snake of coins, the exit.
local function fillWormhole(n)
    for lane = 0, laneNumber - 1 do
        place(5, lane, LEVEL)
    end
    local lane = math.random(0, laneNumber - 1)
    for sample = 25, n - 25, 12 do
        place(sample, lane, COIN)
        lane = clamp(lane + math.random(-1, 1), 0, laneNumber - 1)
    end
    if n > 20 then
        for exitLane = 0, laneNumber - 1 do
            place(n - 10, exitLane, EXIT)
        end
    end
end

-- Rows across the lanes. One lane of every row stays free of blockers (the
-- safe lane); it moves at most one lane from one row to the next, so a free
-- way through always lies within reach.
local function fillCourse(n)
    local step = space
    if step < 10 then step = 10 end
    local blockerEvery = interspace
    if blockerEvery < 1 then blockerEvery = 1 end

    -- A lane of a blocker row gets a blocker with 10 % at the start of a run,
    -- rising to 45 % at difficulty 70 (some twenty chunks in).
    local level = math.max(0, difficulty)
    local blockerChance = math.min(0.45, 0.1 + level / 200)
    local lifeBonus = 1
    if rozeridu then
        blockerChance = blockerChance / 2
        lifeBonus = 3
    end
    local itemChance = 0.5
    local powerupChance = math.min(0.5, 0.04 * specialPUs)
    local decalChance = 0.04

    local rows = {}
    for sample = MARGIN, n - 1 - END_MARGIN, step do
        rows[#rows + 1] = sample
    end
    if #rows == 0 then
        return
    end

    local colorsPlaced = {}
    local safe = math.random(0, laneNumber - 1)
    for row, sample in ipairs(rows) do
        safe = clamp(safe + math.random(-1, 1), 0, laneNumber - 1)
        local last = row == #rows
        local blockerRow = (row % blockerEvery == 0) and not last and laneNumber > 1
        for lane = 0, laneNumber - 1 do
            local code = nil
            if blockerRow and lane ~= safe and math.random() < blockerChance then
                code = BLOCKER
            elseif math.random() < itemChance then
                code = colorCode(lane)
            elseif math.random() < powerupChance then
                code = pickPowerup(lifeBonus)
            elseif not blockerRow and math.random() < decalChance then
                if math.random() < 0.5 then code = SPEED_DOWN else code = SPEED_UP end
            end
            -- The last row brings every colour that the track has not shown yet.
            if last and code ~= BLOCKER then
                local own = colorCode(lane)
                if own and not colorsPlaced[own] then
                    code = own
                end
            end
            if code then
                place(sample, lane, code)
                if code >= 1 and code <= 6 then
                    colorsPlaced[code] = true
                end
            end
        end
    end
end

-- Asteroids beside the course now and then, and a rare stargate.
local function decorate(n)
    for sample = MARGIN, n - 1 - END_MARGIN, 60 do
        if math.random() < 0.6 then
            place(sample, math.random(0, laneNumber - 1), 40 + math.random(0, 5))
        end
    end
    if n > 200 and math.random() < 0.08 then
        place(math.random(MARGIN, n - 1 - END_MARGIN), 0, STARGATE)
    end
end

function entityGenerator()
    math.randomseed(seed)
    local n = track:getPolylineResolution()
    if laneNumber < 1 or n < MARGIN + END_MARGIN + 1 then
        return
    end
    if track:getType() == WORMHOLE_TYPE then
        fillWormhole(n)
    else
        fillCourse(n)
        decorate(n)
    end
end
