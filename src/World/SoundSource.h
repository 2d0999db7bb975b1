#pragma once

#include <memory>
#include <string>

class SoundInstance;

// Where world objects get their sounds from. The audio system installs its
// implementation at start-up; until one is installed (and in tests) objects
// play nothing and carry an empty sound.
class SoundSource
{
public:
    virtual ~SoundSource() = default;

    // Starts the WAV sample file from folder on the effects channel at the
    // origin; an empty pointer when the sample cannot be played.
    virtual std::shared_ptr<SoundInstance> playEffect(const std::string& file, const std::string& folder,
                                                      bool loop, float volume, float pitch) = 0;

    // The installed source, or null.
    static SoundSource* installed();
    // Installs the source (null removes it). The caller keeps it alive while installed.
    static void install(SoundSource* source);
};
