#pragma once

#include "Audio/ChannelType.h"

// The linear gain factor of a volume channel: the effects or music volume
// setting, read afresh on every call; 1 for any other channel.
float getChannelVolume(ChannelType channel);
