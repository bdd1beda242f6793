// Random values: integers, reals and truth values drawn from the library's one generator
// (Library::random_engine), seeded from the system's entropy source at its first use.

#include <cmath>
#include <ctime>
#include <limits>
#include <utility>

#include "clock.h"
#include "internal.h"
#include "random_integer.h"
#include "session.h"

namespace zarn {
namespace {

// The library's generator, seeded on first use.
std::mt19937_64& random_engine() {
    Library& lib = library();
    uint64_t given = 0;
    if (!lib.random_seeded && session::seed(&given)) {
        // a recorded or replayed session: the seed of its header
        std::seed_seq seed{uint32_t(given), uint32_t(given >> 32)};
        lib.random_engine.seed(seed);
        lib.random_seeded = true;
    }
    if (!lib.random_seeded) {
        uint32_t words[8] = {};
        try {
            std::random_device device;
            for (uint32_t& word : words) word = device();
        } catch (const std::exception&) {
            // No entropy source: the clock still makes runs differ.
            const uint64_t now = now_ns() ^ uint64_t(std::time(nullptr));
            words[0] = uint32_t(now);
            words[1] = uint32_t(now >> 32);
        }
        std::seed_seq seed(std::begin(words), std::end(words));
        lib.random_engine.seed(seed);
        lib.random_seeded = true;
    }
    return lib.random_engine;
}

}  // namespace
}  // namespace zarn

extern "C" {

int ZARN_get_random_integer(int lower, int upper) {
    return zarn::guarded(lower, [&]() -> int {
        if (lower > upper) std::swap(lower, upper);
        return int(zarn::uniform_integer(zarn::random_engine(), lower, upper));
    });
}

double ZARN_get_random_double(double lower, double upper) {
    return zarn::guarded(lower, [&]() -> double {
        if (!std::isfinite(lower) || !std::isfinite(upper)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        if (lower > upper) std::swap(lower, upper);
        if (lower == upper) return lower;
        // 53 random bits give a fraction in [0, 1) with every double of that grid.
        const double u = double(zarn::random_engine()() >> 11) * 0x1.0p-53;
        const double span = upper - lower;
        // A span too wide for a double (bounds near the largest values) is taken in two parts.
        double value = std::isfinite(span) ? lower + span * u : lower * (1.0 - u) + upper * u;
        // Rounding may land on the upper bound, which is excluded.
        if (value >= upper) value = std::nextafter(upper, lower);
        if (value < lower) value = lower;
        return value;
    });
}

int ZARN_get_random_boolean(void) {
    return zarn::guarded(0, [&]() -> int { return int(zarn::random_engine()() >> 63); });
}

}  // extern "C"
