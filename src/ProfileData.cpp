/*
 * Keeps a running count, sum and sum of squares for each side, so the mean and the deviation are
 * available at any time without storing the samples. The GPU side and the processor side share the
 * same helpers.
 */
#include "ProfileData.h"

#include <cmath>
#include <utility>

namespace {

// The minima start at 1e50, so the first sample replaces them; any minimum below 0.001 ms is
// stored as 0.
void fold(int& count, double& sum, double& squares, double& min, double& max, double x)
{
    count += 1;
    sum += x;
    squares += x * x;
    if (min > x)
        min = x;
    if (x > max)
        max = x;
    if (min < 0.001)
        min = 0;
}

double mean(int count, double sum)
{
    return count == 0 ? 0.0 : sum / count;
}

double deviation(int count, double sum, double squares)
{
    if (count == 0)
        return 0.0;
    const double m = sum / count;
    // Population variance, computed as the mean of the squares minus the square of the mean;
    // rounding can push it below zero, which reads as 0. For example, samples 1 and 3 give 10/2 -
    // 2*2 = 1, so the deviation is 1.
    const double variance = squares / count - m * m;
    return variance < 0 ? 0.0 : std::sqrt(variance);
}

} // namespace

ProfileData::ProfileData(std::shared_ptr<ProfilerTimeSource> timeSource)
    : source(std::move(timeSource))
{
    queries[0] = source->createQuery();
    queries[1] = source->createQuery();
}

ProfileData::ProfileData(ProfileData&& other) noexcept
    : gpuCount(other.gpuCount), gpuSum(other.gpuSum), gpuSumOfSquares(other.gpuSumOfSquares),
      gpuMin(other.gpuMin), gpuMax(other.gpuMax), queries{other.queries[0], other.queries[1]},
      cpuCount(other.cpuCount), cpuSum(other.cpuSum), cpuSumOfSquares(other.cpuSumOfSquares),
      cpuMin(other.cpuMin), cpuMax(other.cpuMax), startClock(other.startClock),
      endClock(other.endClock), source(std::move(other.source))
{
    // With the source already moved out and the queries zeroed, the moved-from entry's destructor
    // deletes nothing this entry now owns.
    other.queries[0] = other.queries[1] = 0;
}

ProfileData::~ProfileData()
{
    if (!source)
        return;
    for (unsigned query : queries)
        if (query != 0)
            source->deleteQuery(query);
}

void ProfileData::addGpuSample(double ms)
{
    fold(gpuCount, gpuSum, gpuSumOfSquares, gpuMin, gpuMax, ms);
}

void ProfileData::addCpuSample(double ms)
{
    fold(cpuCount, cpuSum, cpuSumOfSquares, cpuMin, cpuMax, ms);
}

double ProfileData::gpuMean() const
{
    return mean(gpuCount, gpuSum);
}

double ProfileData::gpuDeviation() const
{
    return deviation(gpuCount, gpuSum, gpuSumOfSquares);
}

double ProfileData::cpuMean() const
{
    return mean(cpuCount, cpuSum);
}

double ProfileData::cpuDeviation() const
{
    return deviation(cpuCount, cpuSum, cpuSumOfSquares);
}
