#pragma once

#include "Scene/Wii/WiiBackend.h"

// Finds the Wii remotes and balance boards that the kernel's Wii remote
// driver offers. Pairing is the system's business (BlueZ); a paired remote
// connects when one of its buttons is pressed, and a search waits for that.
class XWiimoteBackend : public WiiBackend
{
public:
    Devices find(unsigned timeoutSeconds, const std::atomic<bool>& keepRunning) override;
    Devices connected() override;
};
