#pragma once

#include "ProfileData.h"
#include "ProfilerTimeSource.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

// A named timing scope, measured on the GPU (timestamp queries) and on the
// processor: constructing one starts a use of the name, destroying it ends the
// use. All uses of a name are folded into one entry of the process-wide table;
// the GPU time of a use is read at the next use of the same name, only when it
// is ready, so profiling never stalls. Main thread only (needs the context).
class GPUProfiler
{
public:
    explicit GPUProfiler(std::string name);
    ~GPUProfiler();

    GPUProfiler(const GPUProfiler&) = delete;
    GPUProfiler& operator=(const GPUProfiler&) = delete;

    // "Profile:", one line per name (largest GPU mean first), an empty line.
    static std::string toString();
    // Writes the report to standard output; the table keeps its figures.
    static void printAndClear();
    // Removes every entry (and its queries).
    static void clearAll();

    // The source of GPU and processor times; OpenGL and the processor clock
    // unless a test puts in its own. Changing it clears the table.
    static void setTimeSource(std::shared_ptr<ProfilerTimeSource> source);

    static std::map<std::string, ProfileData> sData;

private:
    static ProfilerTimeSource& timeSource();

    std::string mName;
};

// The report's order: true when a's GPU mean is greater than b's.
bool profileSort(const std::pair<std::string, const ProfileData*>& a,
                 const std::pair<std::string, const ProfileData*>& b);
