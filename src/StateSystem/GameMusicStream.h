#pragma once

#include "StateSystem/GameMusic.h"

#include <memory>
#include <string>

class FileStream;

// The in-game music from an Ogg Vorbis file on the music channel.
class GameMusicStream : public GameMusic
{
public:
    explicit GameMusicStream(const std::string& path);
    ~GameMusicStream() override;

    void play() override;
    void pause() override;
    void update() override;
    void setPitch(float pitch) override;
    void setVolume(float volume) override;

private:
    std::unique_ptr<FileStream> mStream;
};
