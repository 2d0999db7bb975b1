#pragma once

// The volume channel of a sound. Any other value plays at full volume.
enum ChannelType : int {
    CHANNEL_EFFECTS = 0, // every sample
    CHANNEL_MUSIC = 1,   // the music streams
};
