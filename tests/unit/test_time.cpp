// The clocks: the elapsed time counts from the loading of the library (not from its first
// use nor from the start of SDL), follows real time and never goes back; the date gives
// the local time's seven fields with the bases the examples index their tables with.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "internal.h"

namespace {

int64_t monotonic_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Taken while this program is loaded, as the library's origin is.
const int64_t kLoadedMs = monotonic_ms();

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(Time, CountsFromTheLoadingOfTheLibraryNotFromItsFirstUse) {
    sleep_ms(300);  // a clock started by its first call would read about 0 below
    const int64_t expected = monotonic_ms() - kLoadedMs;
    const int got = ZARN_get_time();
    EXPECT_GE(got, 300);
    EXPECT_NEAR(double(got), double(expected), 50.0);
}

TEST(Time, StartingSdlAndAWindowDoesNotResetIt) {
    const int before = ZARN_get_time();
    ZARN_create_window("time", "time", 100, 100);
    const int after = ZARN_get_time();
    const int64_t expected = monotonic_ms() - kLoadedMs;
    ZARN_free_window();
    EXPECT_GE(after, before);
    EXPECT_NEAR(double(after), double(expected), 50.0);
}

TEST(Time, FollowsRealTimeAndNeverGoesBack) {
    const int start = ZARN_get_time();
    const int64_t start_real = monotonic_ms();
    int previous = start;
    while (monotonic_ms() - start_real < 250) {
        const int now = ZARN_get_time();
        ASSERT_GE(now, previous);
        previous = now;
    }
    sleep_ms(250);
    const int elapsed = ZARN_get_time() - start;
    const int64_t real = monotonic_ms() - start_real;
    EXPECT_NEAR(double(elapsed), double(real), 5.0);  // milliseconds, not seconds or ticks
    EXPECT_GE(elapsed, 495);
}

// --------------------------------------------------------------- date
struct Fields {
    int sec = -1, min = -1, hour = -1, mday = -1, mon = -1, year = -1, wday = -1;
};

Fields date_now() {
    Fields f;
    ZARN_get_date(&f.sec, &f.min, &f.hour, &f.mday, &f.mon, &f.year, &f.wday);
    return f;
}

// The civil date of `t` seconds after the epoch shifted by `offset` seconds, computed by
// day arithmetic (no C library): months 0 to 11, weekday 0 = Sunday.
Fields civil(std::time_t t, long offset) {
    Fields f;
    int64_t s = int64_t(t) + offset;
    int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    const int64_t rest = s - days * 86400;
    f.hour = int(rest / 3600), f.min = int(rest / 60 % 60), f.sec = int(rest % 60);
    f.wday = int(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    f.mday = int(doy - (153 * mp + 2) / 5 + 1);
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;  // 1 to 12
    f.mon = int(m - 1);
    f.year = int(yoe + era * 400 + (m <= 2));
    return f;
}

// Reads the date between two readings of time() that agree, so that the expected fields
// are those of the very second the library read.
void expect_date_in_zone(const char* tz, long offset) {
    setenv("TZ", tz, 1);
    tzset();
    std::time_t before, after;
    Fields got;
    do {
        before = std::time(nullptr);
        got = date_now();
        after = std::time(nullptr);
    } while (before != after);
    const Fields want = civil(before, offset);
    EXPECT_EQ(got.sec, want.sec) << tz;
    EXPECT_EQ(got.min, want.min) << tz;
    EXPECT_EQ(got.hour, want.hour) << tz;
    EXPECT_EQ(got.mday, want.mday) << tz;
    EXPECT_EQ(got.mon, want.mon) << tz;
    EXPECT_EQ(got.year, want.year) << tz;
    EXPECT_EQ(got.wday, want.wday) << tz;
}

TEST(Date, GivesTheLocalTimesFieldsWithTheirBases) {
    struct Zone {
        const char* tz;
        long offset;
    };
    const Zone zones[] = {
        {"UTC0", 0},
        {"<+0930>-9:30", 9 * 3600 + 1800},  // east of Greenwich, half-hour offset
        {"<-11>11", -11 * 3600},            // far west: often the day before
    };
    for (const Zone& z : zones) expect_date_in_zone(z.tz, z.offset);
    unsetenv("TZ");
    tzset();
}

TEST(Date, ReferenceArithmeticMatchesKnownDates) {
    // Monday 5 January 2009, 09:05:07 UTC, and the last second of a leap-year February.
    const Fields monday = civil(1231146307, 0);
    EXPECT_EQ(monday.wday, 1);
    EXPECT_EQ(monday.mday, 5);
    EXPECT_EQ(monday.mon, 0);
    EXPECT_EQ(monday.year, 2009);
    EXPECT_EQ(monday.hour, 9);
    EXPECT_EQ(monday.min, 5);
    EXPECT_EQ(monday.sec, 7);
    const Fields leap = civil(951868799, 0);  // 2000-02-29 23:59:59, a Tuesday
    EXPECT_EQ(leap.mday, 29);
    EXPECT_EQ(leap.mon, 1);
    EXPECT_EQ(leap.wday, 2);
    EXPECT_EQ(leap.hour, 23);
}

TEST(Date, NullPointersAreSkippedAndTheOthersWritten) {
    ZARN_get_date(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    int year = -1, wday = -1;
    ZARN_get_date(nullptr, nullptr, nullptr, nullptr, nullptr, &year, &wday);
    EXPECT_GE(year, 2024);
    EXPECT_GE(wday, 0);
    EXPECT_LE(wday, 6);
}

}  // namespace
