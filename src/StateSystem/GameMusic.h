#pragma once

// The in-game music as the game state drives it.
class GameMusic
{
public:
    virtual ~GameMusic() = default;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Once per frame: keeps the stream fed.
    virtual void update() = 0;
    virtual void setPitch(float pitch) = 0;
    virtual void setVolume(float volume) = 0;
};
