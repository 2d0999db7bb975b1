#include "Audio/ChannelVolume.h"

#include "Settings/Settings.h"

#include <string>

namespace {

// The one place where the audio reads its volume settings: the current value,
// never cached, so a change in the options reaches the next gain set.
float readVolumeSetting(const std::string& key)
{
    return Settings<float>::the()->get(key);
}

} // namespace

float getChannelVolume(ChannelType channel)
{
    switch (channel) {
    case CHANNEL_EFFECTS:
        return readVolumeSetting("SOUND_MaxEffectVolume");
    case CHANNEL_MUSIC:
        return readVolumeSetting("SOUND_MaxMusicVolume");
    }
    return 1.0f;
}
