#include "Audio/ChannelVolume.h"

#include <map>
#include <string>

// TEMPORARY until the settings store is on main: replaced by Settings<float>.
std::map<std::string, float>& temporaryVolumeStore()
{
    static std::map<std::string, float> store;
    return store;
}

namespace {

// The one place where the audio reads its volume settings.
float readVolumeSetting(const std::string& key)
{
    return temporaryVolumeStore()[key];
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
