#pragma once

#include "ProfilerTimeSource.h"

#include <cstdint>
#include <memory>

// The statistics of one profiler scope name, on the GPU and on the processor
// (milliseconds), and the two timestamp queries of its last use: [0] at the
// start, [1] at the end. The queries belong to the entry and are deleted with it.
class ProfileData
{
public:
    explicit ProfileData(std::shared_ptr<ProfilerTimeSource> source);
    ~ProfileData();

    ProfileData(const ProfileData&) = delete;
    ProfileData& operator=(const ProfileData&) = delete;
    ProfileData(ProfileData&& other) noexcept;
    ProfileData& operator=(ProfileData&&) = delete;

    void addGpuSample(double ms);
    void addCpuSample(double ms);

    double gpuMean() const;
    double gpuDeviation() const;
    double cpuMean() const;
    double cpuDeviation() const;

    int gpuCount = 0;
    double gpuSum = 0;
    double gpuSumOfSquares = 0;
    double gpuMin = 1e50;
    double gpuMax = 0;
    unsigned queries[2] = {0, 0};
    int cpuCount = 0;
    double cpuSum = 0;
    double cpuSumOfSquares = 0;
    double cpuMin = 1e50;
    double cpuMax = 0;
    std::int64_t startClock = 0;
    std::int64_t endClock = 0;

    std::shared_ptr<ProfilerTimeSource> source;
};
