#pragma once

// One slot of the sound system's voice pool.
struct ChannelInformation {
    unsigned index = 0;  // slot 0 to 31
    unsigned source = 0; // the slot's OpenAL source
    unsigned handle = 0; // the generation handle of the slot's latest reservation
};
