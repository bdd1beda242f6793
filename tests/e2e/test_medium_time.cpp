// medium_7_time in a real X server: three green lines redrawn live, the date rolling over at
// local midnight with the hours printed without a leading zero, and the end on closing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "rig.h"

namespace {

using e2e::Image;
using e2e::Rect;
using e2e::Rgb;

const char* const kTitle = "medium - 7 - time";
// The rows of each line: the font's line box is 15 rows high, the lines start on rows
// 120, 240 and 260.
const Rect kElapsedBand{0, 120, 640, 20};
const Rect kDateBand{0, 240, 640, 20};
const Rect kTimeBand{0, 260, 640, 20};

bool green_shade(Rgb c) { return e2e::shade_of(e2e::kGreen, c); }

// The part of a capture inside one band, to compare bands between captures.
Image band(const Image& image, const Rect& r) { return image.crop(r); }

double wall_clock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

void sleep_until_wall(double when) {
    const double left = when - wall_clock();
    if (left > 0) e2e::sleep_seconds(left);
}

// A fixed-offset time zone whose local time of day is `local_seconds` at the wall-clock
// second `at` (POSIX offsets count westwards: local = universal - offset).
std::string zone_where(std::time_t at, long local_seconds) {
    long offset = long(at % 86400) - local_seconds;
    offset = ((offset % 86400) + 86400) % 86400;
    if (offset > 43200) offset -= 86400;
    const char sign = offset < 0 ? '-' : '+';
    const long a = std::labs(offset);
    char tz[64];
    std::snprintf(tz, sizeof tz, "TZ=<ZRN>%c%02ld:%02ld:%02ld", sign, a / 3600, a / 60 % 60, a % 60);
    return tz;
}

// The window of a running medium_7_time, once its three lines are drawn. Its pixels never
// settle (the milliseconds change on every pass), so the window is taken as soon as it is
// active and then awaited until every line shows.
e2e::Window time_window(e2e::Display& display, e2e::Program& program) {
    e2e::Window window = display.find_window(kTitle, program, 15, 0);
    window.wait_until(
        [](const Image& now) {
            for (const Rect& r : {kElapsedBand, kDateBand, kTimeBand})
                if (now.count_where(e2e::not_black, r) == 0) return false;
            return true;
        },
        "the three lines to be drawn");
    return window;
}

TEST(MediumTime, ThreeGreenLinesRedrawnLiveUntilTheWindowIsClosed) {
    e2e::Display display;
    e2e::Program program(display, "medium_7_time");
    e2e::Window window = time_window(display, program);
    EXPECT_EQ(window.geometry().width, 640);
    EXPECT_EQ(window.geometry().height, 480);
    const Image first = window.capture();
    window.save_screenshot("medium_7_time", e2e::Picture::varies);  // the time of day

    // Three lines starting at x = 10 on their rows, green on black, nothing else.
    for (const Rect& r : {kElapsedBand, kDateBand, kTimeBand}) {
        const Rect ink = first.bounds_where(e2e::not_black, r);
        ASSERT_FALSE(ink.empty()) << "no line in " << r;
        EXPECT_GE(ink.x, 10) << ink;
        EXPECT_LE(ink.x, 12) << ink;
        EXPECT_GE(ink.y, r.y) << ink;
        EXPECT_LE(ink.bottom(), r.y + 14) << ink;
        EXPECT_GT(ink.width, 100) << ink;
    }
    EXPECT_EQ(first.count_where([](Rgb c) { return e2e::not_black(c) && !green_shade(c); }), 0);
    const long lit = first.count_where(e2e::not_black);
    EXPECT_EQ(first.count_where(e2e::not_black, kElapsedBand) +
                  first.count_where(e2e::not_black, kDateBand) +
                  first.count_where(e2e::not_black, kTimeBand),
              lit);

    // The milliseconds change from one capture to the next, the seconds within two seconds;
    // each pass clears the window, so no line leaves a trace of its former digits behind.
    window.wait_until([&](const Image& now) { return band(now, kElapsedBand).pixels != band(first, kElapsedBand).pixels; },
                      "the elapsed time to change", 1);
    const Image later = window.wait_until(
        [&](const Image& now) { return band(now, kTimeBand).pixels != band(first, kTimeBand).pixels; },
        "the time of day to change", 2.5);
    EXPECT_EQ(later.count_where([](Rgb c) { return e2e::not_black(c) && !green_shade(c); }), 0);
    EXPECT_TRUE(program.running());

    window.close_window();
    e2e::Exit end;
    ASSERT_TRUE(program.ends_within(5, &end)) << program.describe();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), "");
}

TEST(MediumTime, AtLocalMidnightTheDateRollsAndTheHoursLoseADigit) {
    // Local time is made 23:59:50 at start by a time zone of the right offset. Captures at
    // 23:59:58.4 and 00:00:08.4 show "23 h 59 : 58" and "0 h 00 : 08": both lines end with
    // the same glyph, and the second one is shorter by exactly one digit (the font's digits
    // share one advance). The elapsed time, meanwhile, passes 10000 ms and gains one digit,
    // which gives that advance.
    const double start = std::floor(wall_clock());
    e2e::Display display;
    e2e::Program program(display, "medium_7_time", e2e::Audio::dummy,
                         {zone_where(std::time_t(start), 23 * 3600 + 59 * 60 + 50)});
    e2e::Window window = time_window(display, program);
    ASSERT_LT(wall_clock(), start + 7.5) << "the window came too late for this test";

    sleep_until_wall(start + 8.4);
    const Image before = window.capture();
    sleep_until_wall(start + 18.4);
    const Image after = window.capture();

    EXPECT_NE(band(before, kDateBand).pixels, band(after, kDateBand).pixels)
        << "the date did not change at midnight";
    const Rect time_before = before.bounds_where(e2e::not_black, kTimeBand);
    const Rect time_after = after.bounds_where(e2e::not_black, kTimeBand);
    const Rect elapsed_before = before.bounds_where(e2e::not_black, kElapsedBand);
    const Rect elapsed_after = after.bounds_where(e2e::not_black, kElapsedBand);
    ASSERT_FALSE(time_before.empty() || time_after.empty());
    EXPECT_EQ(time_before.x, time_after.x);
    const int digit = elapsed_after.right() - elapsed_before.right();
    EXPECT_GE(digit, 5) << "the elapsed time did not gain a digit past 10 s";
    EXPECT_LE(digit, 12);
    EXPECT_EQ(time_before.right() - time_after.right(), digit)
        << "before " << time_before << ", after " << time_after;
}

}  // namespace
