#pragma once

#include <string>

// The sound functions the scripts call: play a sample of the folder "Audio/"
// once by its file name, on the effects channel at full volume.
class LuaAudio
{
public:
    static void play(const std::string& name);
    static void playPitch(const std::string& name, float pitch);
};
