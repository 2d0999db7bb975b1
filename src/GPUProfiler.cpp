/*
 * Times named scopes on the GPU and on the processor. The constructor first reads the previous
 * use's GPU interval if its result is ready, then records a start timestamp and the processor
 * clock. The destructor records the end timestamp and adds a processor sample. Entries live in the
 * static sData map keyed by name, and each holds its own time source and its two queries. toString
 * sorts the entries by GPU mean into a fixed-format report, and setTimeSource empties the table
 * whenever the source changes.
 */
#include "GPUProfiler.h"

#include "GLProfilerTimeSource.h"

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <locale>
#include <sstream>
#include <vector>

std::map<std::string, ProfileData> GPUProfiler::sData;

namespace {

std::shared_ptr<ProfilerTimeSource>& currentSource()
{
    // A function-local static, created on first use with the OpenGL source; setTimeSource replaces
    // it through the returned reference.
    static std::shared_ptr<ProfilerTimeSource> source;
    if (!source)
        source = std::make_shared<GLProfilerTimeSource>();
    return source;
}

} // namespace

ProfilerTimeSource& GPUProfiler::timeSource()
{
    return *currentSource();
}

void GPUProfiler::setTimeSource(std::shared_ptr<ProfilerTimeSource> source)
{
    // Clearing first drops every entry whose queries belong to the outgoing source; a null source
    // brings back the OpenGL default.
    clearAll();
    if (source)
        currentSource() = std::move(source);
    else
        currentSource() = std::make_shared<GLProfilerTimeSource>();
}

bool profileSort(const std::pair<std::string, const ProfileData*>& a,
                 const std::pair<std::string, const ProfileData*>& b)
{
    // Descending by GPU mean; with stable_sort, equal means keep map order, which is name order.
    return a.second->gpuMean() > b.second->gpuMean();
}

GPUProfiler::GPUProfiler(std::string name) : mName(std::move(name))
{
    auto found = sData.find(mName);
    const bool isNew = found == sData.end();
    if (isNew)
        found = sData.emplace(mName, ProfileData(currentSource())).first;
    ProfileData& data = found->second;
    ProfilerTimeSource& source = *data.source;

    // The first use has no earlier interval. A result that is not ready is skipped rather than
    // waited for, and that interval never becomes a sample because query 0 is recorded again
    // below.
    if (!isNew && source.resultAvailable(data.queries[1])) {
        const std::uint64_t t0 = source.timestamp(data.queries[0]);
        const std::uint64_t t1 = source.timestamp(data.queries[1]);
        // The timestamps are taken as nanoseconds and divided by 1e6 for milliseconds: t0 =
        // 1000000 and t1 = 3500000 give 2.5 ms.
        const auto nanoseconds = static_cast<std::int64_t>(t1 - t0);
        data.addGpuSample(static_cast<double>(nanoseconds) / 1000000.0);
    }
    source.recordTimestamp(data.queries[0]);
    data.startClock = source.processorClock();
}

GPUProfiler::~GPUProfiler()
{
    auto found = sData.find(mName);
    // An entry removed while a scope is open (by clearAll or setTimeSource) has nothing to close,
    // so the scope only reports and records nothing.
    if (found == sData.end()) {
        std::cout << "Profiler '" << mName << "' got corrupted!" << std::endl;
        return;
    }
    ProfileData& data = found->second;
    data.source->recordTimestamp(data.queries[1]);
    data.endClock = data.source->processorClock();
    // The clock difference is scaled by 0.001: a difference of 2500 gives a sample of 2.5.
    data.addCpuSample(static_cast<double>(data.endClock - data.startClock) * 0.001);
}

std::string GPUProfiler::toString()
{
    std::vector<std::pair<std::string, const ProfileData*>> entries;
    for (const auto& [name, data] : sData)
        entries.emplace_back(name, &data);
    std::stable_sort(entries.begin(), entries.end(), profileSort);

    std::ostringstream out;
    // The classic locale keeps the decimal point independent of the global locale.
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(3);
    auto number = [&out](double x) -> std::ostream& { return out << std::setw(8) << x; };
    out << "Profile:\n";
    // A timer without samples has no figures to show (its minimum still
    // stands at the start value, far above its maximum).
    auto figures = [&](int count, double mean, double deviation, double min, double max) {
        if (count == 0) {
            out << "no samples";
            return;
        }
        number(mean) << "ms (\u00b1 ";
        number(deviation) << "ms, [";
        number(min) << " ~ ";
        number(max) << "]ms)";
    };
    for (const auto& [name, data] : entries) {
        out << std::setw(20) << name << ": GPU: \t";
        figures(data->gpuCount, data->gpuMean(), data->gpuDeviation(), data->gpuMin, data->gpuMax);
        out << "\t CPU: ";
        figures(data->cpuCount, data->cpuMean(), data->cpuDeviation(), data->cpuMin, data->cpuMax);
        out << "\n";
    }
    out << "\n";
    return out.str();
}

void GPUProfiler::printAndClear()
{
    // Formatted apart, so standard output keeps its own number format.
    std::istringstream report(toString());
    std::string line;
    // Each report line is written with endl, so standard output is flushed line by line.
    while (std::getline(report, line))
        std::cout << line << std::endl;
}

void GPUProfiler::clearAll()
{
    sData.clear();
}
