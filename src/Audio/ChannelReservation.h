#pragma once

#include "Audio/ChannelInformation.h"

// The result of reserving a voice; the information is empty unless found.
struct ChannelReservation {
    bool found = false;
    ChannelInformation information;
};
