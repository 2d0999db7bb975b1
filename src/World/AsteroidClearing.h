#pragma once

class Chunk;
class WorldScene;

// Removes every background asteroid of the chunk that lies within reach of
// one of the chunk's tracks: within 2.5 units per lane of a polyline sample,
// plus the asteroid's own scaled radius. Other entities are never removed.
void clearAsteroidsInTracks(Chunk* chunk, WorldScene* scene);
