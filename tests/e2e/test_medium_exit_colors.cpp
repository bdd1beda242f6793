// medium_5_exit and medium_6_colors in a real X server: the exit function that the close
// button calls, the counter of seconds and the farewell; the colour picker's printed lines
// for picks in the triangle, on an edge, just outside it and in the bar, what it draws for
// them, and how soon a press shows.
//
// What a window should show is drawn in this process by the library itself, on SDL's
// off-screen driver, from the texts and positions that the example is meant to use.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "internal.h"
#include "reference.h"
#include "rig.h"

namespace {

using e2e::differences;
using e2e::Image;
using e2e::Rect;
using e2e::Reference;
using e2e::Rgb;

// ------------------------------------------------------------------ exit function

const char* const kExplanation =
    "Ce programme ne s'arête pas.\nToutefois, vous pouvez fermer le programme en fermant simplement la fenêtre.\n"
    " A ce moment là il est possible,\n à l'aide d'une fonction de rappel,\n d'exécuter un dernier code.";

// The waiting screen of medium_5_exit after `seconds` seconds, with the farewell over it or
// not.
Image exit_screen(Reference& reference, int seconds, bool farewell) {
    reference.clear();
    const ZARN_Color black = ZARN_rgba(0, 0, 0, 255), green = ZARN_rgba(0, 255, 0, 255),
                     red = ZARN_rgba(255, 0, 0, 255);
    ZARN_draw_adapted_text_box(10, 100, kExplanation, 9, red, green, black, ZARN_TEXT_CENTER);
    const std::string counter = "Ca fait " + std::to_string(seconds) + " secondes que j'attends que vous quittiez ce programme.";
    ZARN_draw_text(10, 400, counter.c_str(), green);
    if (farewell) ZARN_draw_adapted_text_box(200, 300, "Au revoir et à bientôt!", 9, red, green, black, ZARN_TEXT_CENTER);
    return reference.image();
}

// The count of seconds that `image` shows, or -1 if it is no waiting screen of 0 to 60 s.
int seconds_shown(const Image& image, const std::vector<Image>& screens) {
    for (size_t n = 0; n < screens.size(); ++n)
        if (differences(image, screens[n]) == 0) return int(n);
    return -1;
}

TEST(MediumExit, CountsSecondsUntilClosedThenSaysGoodbyeForTwoSeconds) {
    std::vector<Image> waiting, leaving;
    {
        Reference reference(640, 480);
        for (int n = 0; n <= 12; ++n) {
            waiting.push_back(exit_screen(reference, n, false));
            leaving.push_back(exit_screen(reference, n, true));
        }
    }
    e2e::Display display;
    e2e::Program program(display, "medium_5_exit");
    // the screen changes every second: take the window as soon as it is active
    e2e::Window window = display.find_window("medium - 5 - exit", program, 15, 0);

    // The counter shows the whole seconds since the start: each capture is bracketed by the
    // rig's clock, which starts a little before the program's.
    int last = -1;
    const e2e::Clock::time_point watch = e2e::Clock::now();
    while (e2e::seconds_since(watch) < 2.6) {
        const double before = program.elapsed();
        const Image now = window.capture();
        const double after = program.elapsed();
        const int n = seconds_shown(now, waiting);
        if (n < 0) {
            if (last < 0) continue;  // not drawn yet
            ADD_FAILURE() << "not a waiting screen at " << before << " s";
            break;
        }
        EXPECT_LE(n, int(after)) << "at " << before << " to " << after << " s";
        EXPECT_GE(n, int(before - 0.3)) << "at " << before << " to " << after << " s";
        EXPECT_GE(n, last) << "the counter went back";
        last = n;
        e2e::sleep_seconds(0.05);
    }
    ASSERT_GE(last, 1) << "the counter never passed 1";

    // Keys and clicks do nothing.
    window.type_text("q");
    window.key("Escape");
    window.click(320, 240);
    window.click(20, 420, 3);
    e2e::sleep_seconds(0.3);
    ASSERT_TRUE(program.running()) << program.describe();
    EXPECT_GE(seconds_shown(window.capture(), waiting), last);

    // The close button calls the exit function: the loop ends, the farewell shows over the
    // last waiting screen, and nothing changes for two seconds; a second close request in
    // that time is harmless.
    // Times on the program's own clock: the close request is sent after `closed`, and the
    // farewell is drawn, then its two seconds start, before `farewell_seen`.
    const double closed = program.elapsed();
    window.close_window();
    Image farewell;
    int shown = -1;
    window.wait_until(
        [&](const Image& now) {
            // the likely counts first (from the last one seen on), so that a capture costs
            // one or two comparisons, then the others
            const int count = int(leaving.size());
            for (int k = 0; k < count && shown < 0; ++k) {
                const int n = (std::max(last, 0) + k) % count;
                if (differences(now, leaving[size_t(n)]) == 0) shown = n;
            }
            farewell = now;
            return shown >= 0;
        },
        "the farewell over the waiting screen", 1.5);
    const double farewell_seen = program.elapsed();
    // The program redraws without pause, so it sees the request at its next pass; a loaded
    // machine slows a pass down, but not to half the farewell's own length.
    EXPECT_LT(farewell_seen - closed, 1.0) << "the farewell came late";
    window.save_screenshot("medium_5_exit");
    EXPECT_GE(shown, last);
    e2e::sleep_seconds(0.5);
    window.close_window();
    e2e::sleep_seconds(1.0);
    ASSERT_TRUE(window.exists()) << "the window went before the end of the farewell";
    EXPECT_EQ(differences(window.capture(), farewell), 0) << "the farewell screen changed";

    const e2e::Exit end = program.wait_exit(5);
    EXPECT_GE(end.seconds - closed, 2.0) << "the farewell did not last two seconds";
    EXPECT_LE(end.seconds - farewell_seen, 2.5) << "the program went on after the farewell";
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");
}

// ------------------------------------------------------------------ colour picker

struct Pick {
    int x, y, button;  // where the press is, and with which button
    Rgb colour;        // the colour it picks
};

// The red text that medium_6_colors writes left of a box: "R:.., G:.., B:.., A:255 ", ending
// at x = 520 and centred on the box whose top is `box_top`, on black.
Image components_text(Reference& reference, Rgb c, int box_top) {
    reference.clear();
    const std::string text = "R:" + std::to_string(c.r) + ", G:" + std::to_string(c.g) +
                             ", B:" + std::to_string(c.b) + ", A:255 ";
    int width = 0, height = 0;
    ZARN_get_size_of_text(text.c_str(), &width, &height);
    ZARN_draw_text(520 - width, 40 - height / 2 + box_top, text.c_str(), ZARN_rgba(255, 0, 0, 255));
    return reference.image().crop(Rect{320, box_top, 200, 80});
}

// The shade that the bar is drawn with in column x, for the base colour `base` saturated.
Rgb bar_shade(Rgb base, int x) {
    const int top = std::max({int(base.r), int(base.g), int(base.b), 1});
    const int r = base.r * 255 / top, g = base.g * 255 / top, b = base.b * 255 / top;
    return Rgb(uint8_t(r * x / 640), uint8_t(g * x / 640), uint8_t(b * x / 640));
}

// Checks the bar (rows 440 to 479) against the base colour `base`, column by column.
void expect_bar(const Image& image, Rgb base, const std::string& what) {
    int wrong = 0;
    for (int x = 0; x < 640; ++x)
        for (int y : {440, 460, 479})
            if (image.at(x, y) != bar_shade(base, x) && ++wrong <= 3)
                ADD_FAILURE() << what << ": bar (" << x << ", " << y << ") is " << image.at(x, y)
                              << ", not " << bar_shade(base, x);
    EXPECT_EQ(image.at(0, 439), image.at(0, 438)) << what << ": the bar starts at row 440";
}

TEST(MediumColors, PressesPickTheColourUnderThePointerPrintItAndRedraw) {
    // The picks, in order (each changes the selection), and the base colour of the bar
    // after each.
    const Rgb kRed(255, 0, 0), kGrey(85, 85, 85), kPurple(128, 0, 128);
    const Pick picks[] = {
        {100, 300, 1, kRed},            // the red corner
        {200, 100, 1, e2e::kGreen},     // the green corner
        {300, 300, 3, e2e::kBlue},      // the blue corner, with the right button
        {200, 233, 1, kGrey},           // the middle
        {200, 300, 2, kPurple},         // the middle of the edge R-B (halves to even), middle button
        {200, 301, 1, e2e::kBlack},     // just below that edge: outside
        {100, 300, 1, kRed},            // red again
        {320, 460, 1, Rgb(128, 0, 0)},  // the bar: half of the saturated red, rounded
        {580, 40, 1, e2e::kBlack},      // over the pointer box: the geometry there is black
        {200, 233, 1, kGrey},           // grey: the bar goes to white
        {639, 479, 1, e2e::kWhite},     // the bar's last column: 254.6 rounds to 255
    };
    std::vector<Rgb> bases;
    Rgb base = e2e::kBlack;
    for (const Pick& p : picks) {
        if (p.y < 440) base = p.colour;
        bases.push_back(base);
    }

    Reference reference(640, 480);
    e2e::Display display;
    e2e::Program program(display, "medium_6_colors");
    e2e::Window window = display.find_window("medium - 6 - colors", program);
    EXPECT_EQ(window.geometry().width, 640);
    EXPECT_EQ(window.geometry().height, 480);

    // At start: the triangle's corners, black elsewhere; the bar and both boxes black, and
    // the selection's components 0, 0, 0 and 255.
    window.move_pointer(30, 20);  // outside the triangle
    Image start = window.wait_until([](const Image& now) { return now.at(100, 300) == Rgb(255, 0, 0); },
                                    "the triangle");
    e2e::sleep_seconds(0.2);
    start = window.capture();
    EXPECT_EQ(start.at(200, 100), e2e::kGreen);
    EXPECT_EQ(start.at(300, 300), e2e::kBlue);
    EXPECT_EQ(start.at(200, 233), kGrey);
    EXPECT_EQ(start.at(200, 300), kPurple);
    EXPECT_EQ(start.at(200, 301), e2e::kBlack);
    EXPECT_EQ(start.at(99, 300), e2e::kBlack);
    expect_bar(start, e2e::kBlack, "at start");
    EXPECT_EQ(start.count(e2e::kBlack, Rect{520, 0, 120, 160}), 120 * 160) << "the boxes at start";
    EXPECT_EQ(differences(start.crop(Rect{320, 80, 200, 80}), components_text(reference, e2e::kBlack, 80)), 0)
        << "the selection's text at start";
    EXPECT_EQ(differences(start.crop(Rect{320, 0, 200, 80}), components_text(reference, e2e::kBlack, 0)), 0)
        << "the pointer's text at start";

    // The pointer box follows the pointer; the selection stays.
    window.move_pointer(200, 100);
    Image moved = window.wait_until([](const Image& now) { return now.at(580, 40) == e2e::kGreen; },
                                    "the pointer box to show green");
    EXPECT_EQ(differences(moved.crop(Rect{320, 0, 200, 80}), components_text(reference, e2e::kGreen, 0)), 0)
        << "the pointer's text over green";
    EXPECT_EQ(moved.at(580, 120), e2e::kBlack) << "a move changed the selection";

    // Each press: the line printed, the selection box and both texts, the bar, and the time
    // from the press to the new selection box on the screen.
    std::vector<double> delays;
    for (size_t i = 0; i < std::size(picks); ++i) {
        const Pick& p = picks[i];
        std::ostringstream what;
        what << "pick " << i + 1 << " at (" << p.x << ", " << p.y << ")";
        window.move_pointer(p.x, p.y);
        e2e::sleep_seconds(0.1);
        const Image text = components_text(reference, p.colour, 80);
        ASSERT_NE(window.pixel(580, 120), p.colour) << what.str() << " would not change the selection";
        const e2e::Clock::time_point pressed = e2e::Clock::now();
        window.display().press_button(p.button);
        const e2e::Clock::time_point limit = pressed + std::chrono::seconds(3);
        while (window.pixel(580, 120) != p.colour)
            ASSERT_LT(e2e::Clock::now(), limit) << what.str() << ": the selection never showed " << p.colour;
        delays.push_back(e2e::seconds_since(pressed));
        e2e::sleep_seconds(0.05);
        window.display().release_button(p.button);
        e2e::sleep_seconds(0.1);
        // after the release, which does nothing
        const Image after = window.capture();
        EXPECT_EQ(after.at(580, 120), p.colour) << what.str() << ": selection box";
        EXPECT_EQ(after.count(p.colour, Rect{520, 80, 120, 80}), 120 * 80) << what.str() << ": selection box";
        EXPECT_EQ(after.at(580, 40), p.colour) << what.str() << ": pointer box";
        EXPECT_EQ(differences(after.crop(Rect{320, 80, 200, 80}), text), 0) << what.str() << ": selection text";
        EXPECT_EQ(differences(after.crop(Rect{320, 0, 200, 80}), components_text(reference, p.colour, 0)), 0)
            << what.str() << ": pointer text";
        expect_bar(after, bases[i], what.str());
        // the triangle is drawn again as it was
        EXPECT_EQ(after.at(100, 300), kRed) << what.str();
        EXPECT_EQ(after.at(200, 233), kGrey) << what.str();
        // the column drawn under a pick in the bar is one below the printed shade
        if (i == 7) {
            EXPECT_EQ(after.at(320, 460), Rgb(127, 0, 0));
            window.save_screenshot("medium_6_colors");
        }
        if (i == 10) {
            EXPECT_EQ(after.at(639, 479), Rgb(254, 254, 254));
        }
    }
    ASSERT_FALSE(delays.empty());
    std::sort(delays.begin(), delays.end());
    const double median = delays[delays.size() / 2];
    testing::Test::RecordProperty("press_to_screen_median_ms", std::to_string(int(median * 1000)));
    testing::Test::RecordProperty("press_to_screen_max_ms", std::to_string(int(delays.back() * 1000)));
    std::cout << "press to screen: median " << median * 1000 << " ms, max " << delays.back() * 1000
              << " ms over " << delays.size() << " presses\n";
    EXPECT_LT(median, 0.1) << "a press takes too long to show";

    // One line per press, none for the releases.
    ASSERT_TRUE(program.running()) << program.describe();
    window.close_window();
    e2e::Exit end;
    ASSERT_TRUE(program.ends_within(5, &end)) << program.describe();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    std::string expected;
    for (const Pick& p : picks)
        expected += "ZARN_rgba( " + std::to_string(p.colour.r) + " , " + std::to_string(p.colour.g) + " , " +
                    std::to_string(p.colour.b) + ", ZARN_ALPHA_OPAQUE )\n";
    EXPECT_EQ(program.standard_output(), expected);
    EXPECT_EQ(program.standard_error(), "");
}

}  // namespace
