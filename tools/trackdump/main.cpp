// trackdump: prints generated chunks of track as JSON.
//
//   trackdump SEED ID [--count N] [--lanes N]
//   trackdump SEED ID [--count N] [--lanes N] [--level L] [--difficulty D] [--wormhole]
//
// By default it prints chunk ID (and the COUNT - 1 after it) as the first run of
// the game makes it: the start section, then chunks 1, 2, ... with the
// difficulty and level cadence of a run, each joined to the one before. With
// --level, --difficulty or --wormhole it instead builds chunk ID right after the
// start section with those values, kept for every printed chunk.
#include "Kit/Utils/Log.h"
#include "Scene/TrackCourse.h"
#include "Scene/TrackGenerator.h"
#include "World/Chunk.h"
#include "World/Lane.h"
#include "World/Track.h"
#include "World/WorldScene.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <utility>

namespace {

// Parsed command line. The defaults print chunk 1 of a run with six lanes.
struct Options
{
    long long seed = 0;
    long long id = 1;
    long long count = 1;
    // Only used when fixed is set; --level, --difficulty and --wormhole fill its fields.
    GeneratorConfiguration configuration;
    unsigned int lanes = 6;
    // Keep the given difficulty, level and wormhole flag instead of following a run.
    bool fixed = false;
    // Only checked together with fixed, so that --run cannot be combined with the
    // fixed-configuration flags.
    bool run = false;
    bool help = false;
};

// The highest chunk a run is built up to (every chunk before it is generated).
constexpr long long kMaxRunId = 100000;

const char* const kUsage =
    "usage: trackdump SEED ID [--count N] [--lanes N] [--level L] [--difficulty D] [--wormhole]\n";

void usage()
{
    std::cerr << kUsage;
}

void help()
{
    std::cout << kUsage
              << "\n"
                 "Prints generated chunks of track as JSON: tracks, control points, lanes and their links.\n"
                 "SEED is the scene seed (0 to 32767 in the game), ID the chunk to print; generated chunks\n"
                 "count from 1 (chunk 0 is the hand-made start chunk).\n"
                 "\n"
                 "By default chunk ID is shown as the first run of the game makes it: the start section,\n"
                 "then chunks 1 to ID with the difficulty and level of a run (difficulty 5 and level 0 first,\n"
                 "+5 per chunk, a level chunk with -7 after runs of chunks that grow by one), each joined to\n"
                 "the one before. ID may then be at most "
              << kMaxRunId
              << ".\n"
                 "\n"
                 "  --count N        print N chunks from ID on (default 1)\n"
                 "  --lanes N        lanes of an ordinary track (default 6)\n"
                 "  --level L        build chunk ID right after the start section with level L\n"
                 "  --difficulty D   ... with difficulty D (default 5)\n"
                 "  --wormhole       ... as a level chunk that starts with a wormhole\n"
                 "  --run            follow a run (the default)\n"
                 "  --help           this text\n"
                 "\n"
                 "The entities a run places on the tracks are not generated; \"entitySeed\" is the seed\n"
                 "their generation would get.\n";
}

// Accepts only a whole base-10 string with nothing after the digits, inside [low, high] inclusive,
// and leaves out unchanged on failure: "12x" fails the end check and an empty string fails end ==
// text.
bool parseNumber(const char* text, long long low, long long high, long long& out)
{
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    // strtoll sets errno on overflow, which the range check alone would not catch since the value
    // is then clamped to the type's limits.
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high)
        return false;
    out = value;
    return true;
}

// Flags may appear anywhere, and the first two bare numbers are taken as SEED and ID in that
// order. Every error prints a message and returns false. --help stops parsing at once and returns
// true with help set.
bool parse(int argc, char** argv, Options& options)
{
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long long value = 0;
        // Reads the argument after a flag as a number in range, and moves i past it only on
        // success.
        auto next = [&](long long low, long long high) {
            if (i + 1 >= argc || !parseNumber(argv[i + 1], low, high, value)) {
                std::cerr << "trackdump: " << arg << " needs a number from " << low << " to " << high << "\n";
                return false;
            }
            ++i;
            return true;
        };
        // Returning here comes before the positional count is checked, so "trackdump --help" works
        // on its own.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        } else if (arg == "--count") {
            if (!next(1, 10000))
                return false;
            options.count = value;
        } else if (arg == "--level") {
            if (!next(0, 1000))
                return false;
            options.configuration.mLevel = static_cast<std::uint32_t>(value);
            options.fixed = true;
        } else if (arg == "--difficulty") {
            if (!next(-1000000, 1000000))
                return false;
            options.configuration.mDifficulty = static_cast<std::int32_t>(value);
            options.fixed = true;
        } else if (arg == "--lanes") {
            if (!next(1, 64))
                return false;
            options.lanes = static_cast<unsigned int>(value);
        } else if (arg == "--wormhole") {
            options.configuration.mWormholeChunk = true;
            options.fixed = true;
        } else if (arg == "--run") {
            options.run = true;
        } else if (positional == 0 && parseNumber(argv[i], 0, 0xffffffffLL, value)) {
            options.seed = value;
            ++positional;
        } else if (positional == 1 && parseNumber(argv[i], 0, 0x7fffffffLL - 20000, value)) {
            if (value == 0) {
                std::cerr << "trackdump: chunk 0 is the hand-made start chunk; generated chunks count from 1\n";
                return false;
            }
            options.id = value;
            ++positional;
        } else {
            std::cerr << "trackdump: unexpected argument \"" << arg << "\"\n";
            return false;
        }
    }
    // Both SEED and ID are required.
    if (positional != 2) {
        usage();
        return false;
    }
    if (options.run && options.fixed) {
        std::cerr << "trackdump: --run follows a run; it does not go with --level, --difficulty or --wormhole\n";
        return false;
    }
    // A run generates every chunk from 1 up to ID, so ID is bounded here; fixed mode builds from
    // ID directly and is not.
    if (!options.fixed && options.id > kMaxRunId) {
        std::cerr << "trackdump: a run is built from chunk 1 on; ID may be at most " << kMaxRunId
                  << " (or give --level, --difficulty or --wormhole to build chunk ID alone)\n";
        return false;
    }
    return true;
}

std::string number(float value)
{
    // JSON has no NaN or infinity, so those print as null.
    if (!std::isfinite(value))
        return "null";
    char buffer[32];
    // %.9g prints enough significant digits for a float to round-trip.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

// Where each lane of the printed chunks and of the chunk before them sits.
using LaneIndex = std::map<const Lane*, std::pair<unsigned int, std::pair<std::size_t, std::size_t>>>;

// Records each lane's chunk id, track position and lane position, keyed by its address; a lane
// seen again is overwritten.
void indexLanes(const Chunk& chunk, LaneIndex& index)
{
    const auto& tracks = chunk.getTracks();
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const auto& lanes = tracks[t]->getLanes();
        for (std::size_t l = 0; l < lanes.size(); ++l)
            index[lanes[l]] = {chunk.getId(), {t, l}};
    }
}

std::string laneReference(const Lane* lane, const LaneIndex& index)
{
    // A missing link prints as null.
    if (!lane)
        return "null";
    auto it = index.find(lane);
    // Links to lanes in chunks that are not indexed, either already dropped or not yet built,
    // print as "elsewhere".
    if (it == index.end())
        return "\"elsewhere\"";
    return "{\"chunk\": " + std::to_string(it->second.first) + ", \"track\": " +
           std::to_string(it->second.second.first) + ", \"lane\": " + std::to_string(it->second.second.second) +
           "}";
}

void printChunk(const Chunk& chunk, unsigned int entitySeed, const LaneIndex& index, std::ostream& out)
{
    const glm::vec3 low = chunk.getBoundsMin();
    const glm::vec3 high = chunk.getBoundsMax();
    out << "    {\n      \"id\": " << chunk.getId() << ",\n      \"entitySeed\": " << entitySeed << ",\n";
    out << "      \"bounds\": {\"min\": [" << number(low.x) << ", " << number(low.y) << ", " << number(low.z)
        << "], \"max\": [" << number(high.x) << ", " << number(high.y) << ", " << number(high.z) << "]},\n";
    out << "      \"tracks\": [";
    const auto& tracks = chunk.getTracks();
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const Track& track = *tracks[t];
        out << (t ? ",\n" : "\n") << "        {\"index\": " << t << ", \"type\": " << track.getType()
            << ", \"level\": " << track.getLevel() << ", \"connector\": " << (track.isConnector() ? "true" : "false")
            << ", \"helixSize\": " << number(track.getHelixSize()) << ", \"length\": " << number(track.getLength())
            << ", \"resolution\": " << track.getPolylineResolution() << ",\n         \"controlPoints\": [";
        const auto& values = track.getSplineValues();
        // Spline values are read in groups of six per control point, and a trailing group of fewer
        // than six is not printed.
        for (std::size_t i = 0; i + 5 < values.size(); i += 6) {
            out << (i ? ", " : "") << "[";
            for (std::size_t k = 0; k < 6; ++k)
                out << (k ? ", " : "") << number(values[i + k]);
            out << "]";
        }
        out << "],\n         \"lanes\": [";
        const auto& lanes = track.getLanes();
        for (std::size_t l = 0; l < lanes.size(); ++l) {
            const Lane& lane = *lanes[l];
            // The unsigned conversion makes the colour print as a number.
            out << (l ? ",\n" : "\n") << "           {\"index\": " << l << ", \"color\": " << unsigned(lane.getColor())
                << ", \"offset\": " << number(lane.getOffset())
                << ", \"successor\": " << laneReference(lane.getSuccessor(), index)
                << ", \"predecessor\": " << laneReference(lane.getPredecessor(), index) << "}";
        }
        out << (lanes.empty() ? "]}" : "]}");
    }
    out << "\n      ]\n    }";
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options))
        return 2;
    if (options.help) {
        help();
        return 0;
    }
    // The JSON goes to standard output; the log channels, which write through
    // std::cout, are sent to standard error instead.
    std::ostream json(std::cout.rdbuf());
    // The old buffer is kept so that it can be restored before exit.
    std::streambuf* const stdoutBuffer = std::cout.rdbuf(std::cerr.rdbuf());
    Kit::Utils::debug().mute();

    unsigned int entitySeed = 0;
    // The hook only records the seed the generator passes, so no entities are generated, and
    // entitySeed always holds the seed of the most recently built chunk.
    TrackGenerator::setEntityGeneration(
        [&entitySeed](Chunk&, unsigned int, unsigned int, unsigned int seed) { entitySeed = seed; });

    // A run starts with chunk 1; a fixed configuration builds chunk ID right after the start.
    const auto firstId = static_cast<std::int32_t>(options.fixed ? options.id : 1);
    TrackCourse course(options.seed, options.lanes, firstId);
    json << "{\n  \"seed\": " << options.seed << ",\n  \"chunks\": [\n";
    // A chunk is printed once the next one exists, so that its lanes' links into
    // the next chunk show; the last chunk's lanes end.
    Chunk* pending = nullptr;
    unsigned int pendingSeed = 0;
    // Lanes are indexed from every chunk the scene holds at print time, so links to the chunk
    // before and the chunk after resolve to positions.
    auto print = [&](const Chunk& chunk, unsigned int seed, bool first) {
        LaneIndex index;
        for (const Chunk* held : course.getScene().mChunks)
            indexLanes(*held, index);
        if (!first)
            json << ",\n";
        printChunk(chunk, seed, index, json);
    };
    // Inclusive: ID 5 with count 3 prints chunks 5, 6 and 7.
    const long long last = options.id + options.count - 1;
    bool first = true;
    for (long long id = firstId; id <= last; ++id) {
        Chunk& chunk = options.fixed ? course.appendChunk(options.configuration) : course.appendRunChunk();
        // The previous chunk is printed only now, once its successor exists and its lanes'
        // successor links are set.
        if (pending) {
            print(*pending, pendingSeed, first);
            first = false;
        }
        // Chunks before ID are built only to reach it and are never printed. For example, ID 3
        // with count 2 in a run builds chunks 1 to 4: chunk 3 is printed when chunk 4 is built,
        // and chunk 4 after the loop.
        pending = id >= options.id ? &chunk : nullptr;
        // The seed is read right after this chunk is appended, before the next append overwrites
        // entitySeed.
        pendingSeed = entitySeed;
        // Keeping the three newest chunks means that at the next print the scene holds the pending
        // chunk, its predecessor and the freshly built successor.
        while (course.getScene().mChunks.size() > 3)
            course.dropOldest();
    }
    // The loop always ends with the chunk numbered last pending, and nothing follows it, so its
    // lanes' successors print as null or "elsewhere".
    print(*pending, pendingSeed, first);
    json << "\n  ]\n}\n";
    json.flush();
    // The hook is cleared and cout's own buffer restored before returning.
    TrackGenerator::setEntityGeneration(nullptr);
    std::cout.rdbuf(stdoutBuffer);
    return 0;
}
