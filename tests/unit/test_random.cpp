// Random values: integers take both bounds, reals the lower one only; bounds may come in
// either order; draws spread evenly; the generator is seeded from the system's entropy, not
// from a fixed seed, and needs no window.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "internal.h"
#include "random_integer.h"

namespace {

constexpr int kDraws = 100000;

// The library's own mapping of the generator's words to a range, fed scripted words: the
// same words give the same integers on any C++ library, and the few top words that would
// favour the lowest integers are drawn again.
TEST(RandomInteger, WordsMapToTheRangeTheSameWayEverywhere) {
    constexpr uint64_t kTop = UINT64_MAX;
    struct Case {
        int64_t lower, upper;
        std::vector<uint64_t> words;  // what the generator gives, in order
        int64_t want;
        size_t used;  // words taken
    };
    const Case cases[] = {
        {3, 100, {0, 1, 2}, 5, 3},  // 2^64 mod 98 = 2: words 0 and 1 drawn again
        {3, 100, {97}, 100, 1},
        {3, 100, {98}, 3, 1},  // taken modulo the size, 98
        {0, 2, {0, 7}, 1, 2},  // 2^64 mod 3 = 1: word 0 is drawn again
        {0, 2, {1}, 1, 1},
        {0, 2, {kTop}, 0, 1},         // 2^64 - 1 = 0 mod 3
        {-5, -2, {kTop - 1}, -3, 1},  // 2^64 - 2 = 2 mod 4
        {INT_MIN, INT_MAX, {0x123456789abcdef0u}, int64_t(INT_MIN) + 0x9abcdef0, 1},
        {INT_MIN, INT_MAX, {kTop}, INT_MAX, 1},  // 2^32 divides 2^64: nothing drawn again
        {42, 42, {kTop}, 42, 1},
        {0, 9, {0, 5, 16}, 6, 3},  // 2^64 mod 10 = 6: words under 6 drawn again
    };
    for (const Case& c : cases) {
        size_t used = 0;
        auto next = [&] { return c.words.at(used++); };
        EXPECT_EQ(zarn::uniform_integer(next, c.lower, c.upper), c.want) << c.lower << ".." << c.upper;
        EXPECT_EQ(used, c.used) << c.lower << ".." << c.upper;
    }
}

TEST(RandomInteger, StaysBetweenBothBoundsAndReachesThem) {
    struct Case {
        int lower, upper, low, high;
    };
    const Case cases[] = {
        {3, 100, 3, 100},  // the example's bounds
        {100, 3, 3, 100},  // swapped: the same range
        {0, 1, 0, 1},
        {-5, -2, -5, -2},
        {1, -1, -1, 1},
    };
    for (const Case& c : cases) {
        int smallest = INT_MAX, largest = INT_MIN;
        for (int i = 0; i < kDraws; ++i) {
            const int v = ZARN_get_random_integer(c.lower, c.upper);
            ASSERT_GE(v, c.low) << c.lower << ", " << c.upper;
            ASSERT_LE(v, c.high) << c.lower << ", " << c.upper;
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        EXPECT_EQ(smallest, c.low) << c.lower << ", " << c.upper;
        EXPECT_EQ(largest, c.high) << c.lower << ", " << c.upper;
    }
}

TEST(RandomInteger, EqualBoundsGiveThatBound) {
    for (int bound : {0, 42, -7, INT_MAX, INT_MIN}) {
        EXPECT_EQ(ZARN_get_random_integer(bound, bound), bound);
    }
}

TEST(RandomInteger, EveryValueIsAboutEquallyLikely) {
    // Ten values, 100000 draws: each near 10000; the standard deviation is 95.
    std::vector<int> counts(10, 0);
    for (int i = 0; i < kDraws; ++i) ++counts.at(ZARN_get_random_integer(10, 19) - 10);
    for (int v = 0; v < 10; ++v) EXPECT_NEAR(counts[v], kDraws / 10, 600) << 10 + v;
}

TEST(RandomInteger, TheWholeRangeOfInt) {
    int negative = 0, positive = 0;
    std::map<int, int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int v = ZARN_get_random_integer(INT_MIN, INT_MAX);
        (v < 0 ? negative : positive)++;
        ++seen[v];
    }
    EXPECT_GT(negative, 400);
    EXPECT_GT(positive, 400);
    EXPECT_GT(seen.size(), 990u);  // 32-bit values hardly repeat in 1000 draws
}

TEST(RandomDouble, StaysInTheHalfOpenRange) {
    struct Case {
        double lower, upper, low, high;
    };
    const Case cases[] = {
        {3.0, 100.0, 3.0, 100.0},  // the example's bounds
        {100.0, 3.0, 3.0, 100.0},  // swapped
        {-1.0, 1.0, -1.0, 1.0},
        {0.0, 1e-300, 0.0, 1e-300},
    };
    for (const Case& c : cases) {
        double smallest = INFINITY, largest = -INFINITY;
        for (int i = 0; i < kDraws; ++i) {
            const double v = ZARN_get_random_double(c.lower, c.upper);
            ASSERT_GE(v, c.low);
            ASSERT_LT(v, c.high);  // the upper bound is excluded
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // With 100000 draws the extremes come within a thousandth of the span of the bounds.
        const double span = c.high - c.low;
        EXPECT_LT(smallest - c.low, span * 1e-3);
        EXPECT_LT(c.high - largest, span * 1e-3);
    }
}

TEST(RandomDouble, IsSpreadEvenly) {
    std::vector<int> bins(10, 0);
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
        const double v = ZARN_get_random_double(3.0, 100.0);
        sum += v;
        ++bins.at(int((v - 3.0) / 9.7));
    }
    for (int b = 0; b < 10; ++b) EXPECT_NEAR(bins[b], kDraws / 10, 600) << "bin " << b;
    EXPECT_NEAR(sum / kDraws, 51.5, 0.5);
    // Not stuck on a coarse grid: nearly every draw is a value of its own.
    std::map<double, int> seen;
    for (int i = 0; i < 1000; ++i) ++seen[ZARN_get_random_double(0.0, 1.0)];
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(RandomDouble, EdgeBounds) {
    // Equal bounds: that bound.
    EXPECT_EQ(ZARN_get_random_double(2.5, 2.5), 2.5);
    // Two neighbouring doubles: only the lower one can be drawn.
    const double next = std::nextafter(1.0, 2.0);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(ZARN_get_random_double(1.0, next), 1.0);
        ASSERT_EQ(ZARN_get_random_double(next, 1.0), 1.0);
    }
    // A span wider than the largest double still gives finite values of both signs.
    int negative = 0;
    for (int i = 0; i < 1000; ++i) {
        const double v = ZARN_get_random_double(-DBL_MAX, DBL_MAX);
        ASSERT_TRUE(std::isfinite(v));
        negative += v < 0;
    }
    EXPECT_GT(negative, 400);
    EXPECT_LT(negative, 600);
    // Bounds that are no numbers give no number.
    EXPECT_TRUE(std::isnan(ZARN_get_random_double(NAN, 1.0)));
    EXPECT_TRUE(std::isnan(ZARN_get_random_double(0.0, INFINITY)));
    EXPECT_TRUE(std::isnan(ZARN_get_random_double(-INFINITY, -INFINITY)));
}

TEST(RandomBoolean, IsZeroOrOneAboutHalfTheTime) {
    int ones = 0, changes = 0, previous = -1;
    for (int i = 0; i < kDraws; ++i) {
        const int v = ZARN_get_random_boolean();
        ASSERT_TRUE(v == 0 || v == 1) << v;
        ones += v;
        changes += previous != -1 && v != previous;
        previous = v;
    }
    EXPECT_NEAR(ones, kDraws / 2, 800);     // standard deviation 158
    EXPECT_NEAR(changes, kDraws / 2, 800);  // no long runs, no alternation
}

TEST(RandomGenerator, IsSeededFromEntropyNotFromAFixedSeed) {
    auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 8; ++i) values.push_back(ZARN_get_random_integer(INT_MIN, INT_MAX));
        return values;
    };
    // Seeding again as at the start of a run must not repeat the first sequence.
    zarn::library().random_seeded = false;
    const std::vector<int> first = draw();
    zarn::library().random_seeded = false;
    const std::vector<int> second = draw();
    EXPECT_NE(first, second);
    // The engine's default seed is not what is used either.
    std::mt19937_64 fixed;
    std::uniform_int_distribution<int> distribution(INT_MIN, INT_MAX);
    std::vector<int> from_default;
    for (int i = 0; i < 8; ++i) from_default.push_back(distribution(fixed));
    EXPECT_NE(first, from_default);
    EXPECT_FALSE(zarn::has_window());  // no window was needed
}

}  // namespace
