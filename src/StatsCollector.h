#pragma once

#include <map>
#include <memory>
#include <string>

// Named statistics of the current run: whole-number counts, sums of real
// numbers and texts, exported as one JSON object. A process-wide store reached
// only through the class-wide operations; created on first use. Main thread only.
class StatsCollector
{
public:
    static void count(const std::string& name, int n);
    static void add(const std::string& name, double x);
    static void set(const std::string& name, const std::string& text);
    static void set(const std::string& name, const char* text) { set(name, std::string(text)); }
    static void set(const std::string& name, int n);
    static void set(const std::string& name, double x);
    static void reset();

    // The counts, then the sums, then the texts, each in name order:
    // {"a": 5,"sum": 0.5,"Finished": "1"}. "{}" when nothing was collected.
    static std::string toJSON();

    // The number in the stream's default notation (as printf's %g), classic locale.
    static std::string formatNumber(double x);

private:
    static StatsCollector& the();

    static std::unique_ptr<StatsCollector> instance;

    std::map<std::string, double> mSums;
    std::map<std::string, int> mCounts;
    std::map<std::string, std::string> mTexts;
};
