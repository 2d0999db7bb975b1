-- Objects that do nothing when hit: rockets, background asteroids and stargates.
function main()
end
