/*
 * Keeps one lazily created store of named counts, sums and texts that the static count, add and
 * set calls fill and toJSON writes out as one flat JSON object. Every mutator goes through the(),
 * so the store exists after the first call. toJSON reads the instance directly and so never
 * creates it. Numbers are written with the classic locale, so the output does not depend on the
 * global locale.
 */
#include "StatsCollector.h"

#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

std::unique_ptr<StatsCollector> StatsCollector::instance;

namespace {

// A JSON string literal of the text: quotes, backslashes and control
// characters escaped, every other byte as it is.
void writeString(std::ostream& out, const std::string& text)
{
    out << '"';
    for (unsigned char c : text) {
        switch (c) {
        case '"': out << "\\\""; break;
        case '\\': out << "\\\\"; break;
        case '\b': out << "\\b"; break;
        case '\f': out << "\\f"; break;
        case '\n': out << "\\n"; break;
        case '\r': out << "\\r"; break;
        case '\t': out << "\\t"; break;
        default:
            if (c < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", c);
                out << code;
            } else {
                out << static_cast<char>(c);
            }
        }
    }
    out << '"';
}

} // namespace

StatsCollector& StatsCollector::the()
{
    if (!instance)
        instance.reset(new StatsCollector());
    return *instance;
}

std::string StatsCollector::formatNumber(double x)
{
    std::ostringstream out;
    // A new stream takes the global locale, which could write a decimal comma. Default precision
    // is 6 significant digits, so 1234567.0 gives "1.23457e+06" and 0.5 gives "0.5".
    out.imbue(std::locale::classic());
    out << x;
    return out.str();
}

void StatsCollector::count(const std::string& name, int n)
{
    // A name not seen yet starts from 0, so a first count("a", 5) stores 5.
    the().mCounts[name] += n;
}

void StatsCollector::add(const std::string& name, double x)
{
    the().mSums[name] += x;
}

void StatsCollector::set(const std::string& name, const std::string& text)
{
    the().mTexts[name] = text;
}

void StatsCollector::set(const std::string& name, int n)
{
    set(name, std::to_string(n));
}

void StatsCollector::set(const std::string& name, double x)
{
    set(name, formatNumber(x));
}

void StatsCollector::reset()
{
    StatsCollector& s = the();
    // The maps are emptied but the instance is kept, so toJSON afterwards also gives "{}".
    s.mSums.clear();
    s.mCounts.clear();
    s.mTexts.clear();
}

std::string StatsCollector::toJSON()
{
    if (!instance)
        return "{}";
    std::ostringstream out;
    out.imbue(std::locale::classic());
    bool first = true;
    // Puts a comma before every member except the first, across all three maps.
    auto separate = [&] {
        if (!first)
            out << ',';
        first = false;
    };
    out << '{';
    for (const auto& [name, value] : instance->mCounts) {
        separate();
        writeString(out, name);
        out << ": " << value;
    }
    for (const auto& [name, value] : instance->mSums) {
        separate();
        writeString(out, name);
        // JSON has no infinities and no NaN.
        out << ": ";
        if (std::isfinite(value))
            out << formatNumber(value);
        else
            out << "null";
    }
    for (const auto& [name, value] : instance->mTexts) {
        separate();
        writeString(out, name);
        out << ": ";
        writeString(out, value);
    }
    out << '}';
    return out.str();
}
