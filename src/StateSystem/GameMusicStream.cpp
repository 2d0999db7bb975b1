/*
 * Forwards every music call unchanged to a FileStream on the music channel, which this wrapper
 * opens at construction and owns.
 */
#include "StateSystem/GameMusicStream.h"

#include "Audio/FileStream.h"

GameMusicStream::GameMusicStream(const std::string& path)
    : mStream(std::make_unique<FileStream>(path, CHANNEL_MUSIC))
{
}

// Defined here, where FileStream is a complete type, as unique_ptr requires for deletion.
GameMusicStream::~GameMusicStream() = default;

void GameMusicStream::play() { mStream->play(); }
void GameMusicStream::pause() { mStream->pause(); }
void GameMusicStream::update() { mStream->update(); }
void GameMusicStream::setPitch(float pitch) { mStream->setPitch(pitch); }
void GameMusicStream::setVolume(float volume) { mStream->setVolume(volume); }
