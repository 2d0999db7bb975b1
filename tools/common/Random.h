#pragma once
#include <cstdint>

// A small, fast and fully deterministic random number source (splitmix64).
// Every generator seeds its own instance, so data files never depend on rand().
class Random {
public:
    explicit Random(std::uint64_t seed) : mState(seed) {}

    std::uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform integer in [0, n).
    int below(int n) { return static_cast<int>(uniform() * n); }
    // Standard normal distribution (Box-Muller).
    double normal();

    // A stateless hash of a few integers, for lattice noise and per-cell randomness.
    static std::uint64_t hash(std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0, std::uint64_t d = 0);
    static double hashUnit(std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0, std::uint64_t d = 0);

private:
    std::uint64_t mState;
};
