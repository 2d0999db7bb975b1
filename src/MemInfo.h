#pragma once

#include <cstdint>
#include <memory>
#include <string>

// How much video memory the graphics card has and how much of it is free, in
// KB, read through the vendor extensions that the driver offers (NVIDIA's
// memory info, ATI's meminfo, AMD's GPU association). Drivers without any of
// them report 0. Needs the OpenGL context; main thread only.
class MemInfo
{
public:
    // The single instance; empty until the window (or the game) creates it.
    static std::unique_ptr<MemInfo> instance;

    // Reads the total and the free memory; the free memory now is the baseline
    // against which later figures count the memory gained.
    MemInfo();

    void updateAllFreeMemory();
    void updateFreeTexMemory() { updateAllFreeMemory(); }

    // "TexMemory: <free>MB Free <total>MB total <taken since the start>MB gain\n"
    std::string getMemInfoString() const;

    // The line for these figures (KB). The gain is 0 when more memory is free
    // than at the start.
    static std::string formatLine(std::uint32_t freeKB, std::uint32_t totalKB,
                                  std::uint32_t initialFreeKB);

    std::uint32_t totalMemory() const { return mTotalMemory; }
    std::uint32_t initialFreeMemory() const { return mInitialFreeMemory; }
    std::uint32_t freeMemory() const { return mFreeMemory; }

private:
    std::uint32_t mTotalMemory = 0;
    std::uint32_t mInitialFreeMemory = 0;
    std::uint32_t mFreeMemory = 0;
};
