// End-to-end tests of the input boxes: the blocking box of beginner 7 (accented text typed on
// a French layout, Backspace over an accented letter, the echo of the line, a line wider than
// the box, a character typed with no key of its own), the two event boxes of medium 3 (only "quit", exactly, in the right-hand box ends
// it) and the mixed events of medium 4 (nothing is delivered while a box has the keyboard).
#include <gtest/gtest.h>

#include <string>

#include "internal.h"
#include "reference.h"
#include "rig.h"

namespace {

using e2e::Image;
using e2e::Rect;
using e2e::Rgb;

bool green_ink(Rgb p) { return e2e::shade_of(e2e::kGreen, p); }

bool same(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Waits until `area` stays the same for a while (what was typed is all drawn); returns it.
Image settled(const e2e::Window& window, const Rect& area, const std::string& what, double timeout = 5) {
    const e2e::Clock::time_point start = e2e::Clock::now();
    Image last = window.capture().crop(area);
    for (int stable = 0; stable < 8;) {
        if (e2e::seconds_since(start) > timeout) throw e2e::Failure("never settled: " + what);
        e2e::sleep_seconds(0.05);
        Image now = window.capture().crop(area);
        stable = same(now, last) ? stable + 1 : 0;
        last = now;
    }
    return last;
}

// Waits until `area` differs from `before`, then until it settles; returns it.
Image settled_change(const e2e::Window& window, const Rect& area, const Image& before,
                     const std::string& what, double timeout = 5) {
    window.wait_until([&](const Image& i) { return !same(i.crop(area), before); }, what, timeout);
    return settled(window, area, what, timeout);
}

// ------------------------------------------------------------------ beginner 7
// The box: (10, 70), 200 x 90, red outline; its line is drawn inside, the echo at (10, 80).
const Rect kBox{10, 70, 200, 90};
const Rect kBoxInside{11, 71, 198, 88};
const Rect kEcho{0, 76, 640, 24};  // the echo's line, wider than the box if need be

struct PromptRun {
    Image typed;  // inside the box before Return
    Image echo;   // the echo's line after the wait
};

// Runs beginner 7 on a French layout: types `before`, then each of `edits` (a text, or
// "BackSpace"), checks the box and the end, and returns what was shown.
PromptRun run_beginner_prompt(const std::string& before, const std::vector<std::string>& edits,
                              Image* before_edits = nullptr) {
    e2e::Display display;
    display.set_keyboard_layout("fr");
    e2e::Program program(display, "beginner_7_prompt");
    e2e::Window window = display.find_window("beginner - 7 - prompt", program);
    Image first = window.wait_until([](const Image& i) { return i.at(10, 70) == e2e::kRed; },
                                    "the input box's outline");
    // the instruction, then the box: red outline, black inside, the message in green
    EXPECT_FALSE(first.bounds_where(green_ink, Rect{0, 0, 640, 30}).empty());
    for (auto [x, y] : {std::pair{10, 70}, {209, 70}, {10, 159}, {209, 159}, {100, 70}, {10, 120}})
        EXPECT_EQ(first.at(x, y), e2e::kRed) << x << "," << y;
    const Rect message = first.bounds_where(green_ink, kBoxInside);
    EXPECT_FALSE(message.empty()) << "no message in the box";
    EXPECT_TRUE(kBoxInside.contains(message));
    EXPECT_EQ(first.count_where([](Rgb p) { return e2e::not_black(p) && !green_ink(p); }, kBoxInside), 0);

    Image inside = first.crop(kBoxInside);
    if (!before.empty()) {
        window.type_text(before);
        inside = settled_change(window, kBoxInside, inside, "the typed text in the box");
    }
    if (before_edits) *before_edits = inside;
    for (const std::string& edit : edits) {
        if (edit == "BackSpace") window.key("BackSpace");
        else window.type_text(edit);
        inside = settled_change(window, kBoxInside, inside, "the box after \"" + edit + "\"");
    }
    PromptRun run;
    run.typed = inside;
    if (!edits.empty()) window.save_screenshot("beginner_7_prompt");

    window.key("Return");
    const e2e::Clock::time_point validated = e2e::Clock::now();
    // the box is gone (what lay under it is back) and the echo is drawn in its place
    Image after = window.wait_until([](const Image& i) { return i.count(e2e::kRed) == 0; },
                                    "the echo without the box");
    e2e::sleep_seconds(0.2);
    after = window.capture();
    run.echo = after.crop(kEcho);
    EXPECT_EQ(after.count_where(e2e::not_black, Rect{0, 30, 640, 450}),
              after.count_where(e2e::not_black, kEcho))
        << "only the echo lies below the instruction";

    e2e::Exit end = program.wait_exit(10);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_NEAR(e2e::seconds_since(validated), 2.0, 0.8) << "the echo stays two seconds";
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");
    return run;
}

TEST(Prompt, BackspaceOverAnAccentedLetterRemovesItWhole) {
    Image before_e;
    PromptRun edited = run_beginner_prompt("noël à ", {"é", "BackSpace"}, &before_e);
    // after é then Backspace the box shows exactly what it showed before é
    EXPECT_TRUE(same(edited.typed, before_e));

    // the line given back is the same as when the same text is typed straight
    PromptRun straight = run_beginner_prompt("noël à ", {});
    EXPECT_TRUE(same(straight.typed, edited.typed));
    EXPECT_TRUE(same(straight.echo, edited.echo));
    const Rect echo_ink = straight.echo.bounds_where(green_ink);
    ASSERT_FALSE(echo_ink.empty()) << "no echo";
    EXPECT_LE(echo_ink.x, 12);            // at x = 10
    EXPECT_GE(echo_ink.y + kEcho.y, 80);  // at y = 80
    EXPECT_LE(echo_ink.y + kEcho.y, 83);

    // accents are drawn: the same letters without them look otherwise
    PromptRun plain = run_beginner_prompt("noel à ", {});
    EXPECT_FALSE(same(plain.echo, straight.echo));
}

TEST(Prompt, ALineWiderThanTheBoxStaysInsideItAndIsEchoedWhole) {
    const std::string line = "une ligne bien plus longue que la zone de saisie, vraiment très longue";
    PromptRun run = run_beginner_prompt(line, {});
    // while typed, nothing of it left the box; its end is in sight against the right side
    const Rect ink = run.typed.bounds_where(green_ink);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.right(), kBoxInside.width - 8) << "the end of the line is in sight";
    // the echo is one line, wider than the box
    const Rect echo = run.echo.bounds_where(green_ink);
    EXPECT_GT(echo.right(), 300);
}

TEST(Prompt, AnEmptyLineIsEchoedAsNothing) {
    PromptRun run = run_beginner_prompt("", {});
    EXPECT_EQ(run.echo.count_where(e2e::not_black), 0);
}

TEST(Prompt, ACharacterTypedWithNoKeyOfItsOwnGoesIntoTheLine) {
    e2e::Reference reference(640, 480);
    reference.clear();
    const ZARN_Color green = ZARN_rgba(0, 255, 0, 255);
    ZARN_draw_text(10, 10, "Veuillez entrer un message dans la fenêtre ci-dessous.", green);
    ZARN_draw_text(10, 80, "Éric", green);
    const Image want = reference.image();

    e2e::Display display;
    e2e::Program program(display, "beginner_7_prompt");
    e2e::Window window = display.find_window("beginner - 7 - prompt", program);
    const Image first = window.wait_until([](const Image& i) { return i.at(10, 70) == e2e::kRed; },
                                          "the input box's outline");
    // É the way test tools type it: on a spare keycode, which SDL knows no key for
    window.type_on_spare_key("É");
    Image inside = settled_change(window, kBoxInside, first.crop(kBoxInside), "the É in the box");
    window.type_text("ric");
    settled_change(window, kBoxInside, inside, "Éric in the box");
    window.key("Return");
    e2e::expect_shows(window, want, "the echo of \"Éric\"");
    e2e::Exit end = program.wait_exit(10);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_error(), "");
}

// ------------------------------------------------------------------ medium 3
const Rect kLeftBoxInside{11, 101, 198, 28};
const Rect kUnderLeft{10, 146, 205, 24};    // texte1 at (10, 150)
const Rect kUnderRight{220, 146, 205, 24};  // texte2 at (220, 150)

TEST(PromptEvents, OnlyQuitExactlyInTheRightHandBoxEndsTheProgram) {
    e2e::Display display;
    e2e::Program program(display, "medium_3_prompt_events");
    e2e::Window window = display.find_window("medium - 3 - prompt events", program);
    Image start = window.capture();
    EXPECT_EQ(start.at(10, 100), e2e::kGreen);  // the boxes' outlines
    EXPECT_EQ(start.at(220, 100), e2e::kGreen);
    EXPECT_EQ(start.count_where(e2e::not_black, kUnderLeft), 0) << "nothing under the boxes at first";
    EXPECT_EQ(start.count_where(e2e::not_black, kUnderRight), 0);

    // "quit" in the left-hand box is only shown under it
    window.click(60, 115);
    const Image focused = settled_change(window, kLeftBoxInside, start.crop(kLeftBoxInside),
                                         "the cursor in the left-hand box");
    window.type_text("quit\n");
    const Image left_quit = settled_change(window, kUnderLeft, start.crop(kUnderLeft), "quit under the left box");
    EXPECT_TRUE(program.running());
    // the box emptied and kept the keyboard (its cursor)
    EXPECT_TRUE(same(window.capture().crop(kLeftBoxInside), focused));

    // lines close to "quit" in the right-hand box are shown and do not end it
    window.click(300, 115);
    Image under_right = start.crop(kUnderRight);
    for (const char* line : {"Quit\n", "quitter\n", "quit \n"}) {
        window.type_text(line);
        under_right = settled_change(window, kUnderRight, under_right, std::string("the line ") + line);
        EXPECT_TRUE(program.running()) << line;
    }
    window.save_screenshot("medium_3_prompt_events");
    e2e::sleep_seconds(0.5);
    EXPECT_TRUE(program.running()) << program.describe();
    // "quit " looks like "quit": the same pixels as under the left box, yet no end
    EXPECT_TRUE(same(under_right, left_quit));

    window.type_text("quit\n");
    e2e::Exit end = program.wait_exit(5);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");
}

// ------------------------------------------------------------------ medium 4
const Rect kCounters{0, 38, 640, 60};  // the three counter lines, at y 40, 60 and 80
const Rect kKeyLine{0, 38, 640, 20};
const Rect kClickLine{0, 78, 640, 20};
const Rect kUnderBox1{10, 138, 205, 20};  // texte1 at (10, 140)

TEST(MixedEvents, NothingIsDeliveredWhileABoxHasTheKeyboard) {
    e2e::Display display;
    e2e::Program program(display, "medium_4_events");
    e2e::Window window = display.find_window("medium - 4 events", program, 15, 0.5);
    Image start = window.capture();
    EXPECT_EQ(start.at(10, 100), e2e::kBlue);  // the boxes' outlines
    EXPECT_EQ(start.at(220, 100), e2e::kBlue);
    EXPECT_EQ(start.at(10, 160), e2e::kRed);  // the explanation box

    // a key press is counted
    window.key("a");
    const Image one_key = settled_change(window, kKeyLine, start.crop(kKeyLine), "one key counted");
    // the pointer goes over the left-hand box, right of its message: that motion is counted and
    // the position label follows it
    window.move_pointer(150, 118);
    window.wait_until([](const Image& i) { return !i.bounds_where(green_ink, Rect{150, 118, 60, 16}).empty(); },
                      "the position label over the box");
    const Image counters = settled(window, kCounters, "the counters");

    // in the box: keys, motions, clicks in it and a wheel turn go to the box
    window.click(150, 118);
    window.type_text("abc");
    window.move_pointer(300, 300);
    window.move_pointer(400, 350);
    window.click(400, 350, 4);  // the wheel
    window.click(150, 118);
    window.type_text("xyz\n");
    const Image line = settled_change(window, kUnderBox1, start.crop(kUnderBox1), "the line under the box");
    EXPECT_FALSE(line.bounds_where(green_ink).empty());
    window.save_screenshot("medium_4_events");
    Image now = window.capture();
    EXPECT_TRUE(same(now.crop(kCounters), counters)) << "a counter moved while the box had the keyboard";
    EXPECT_EQ(now.count_where(e2e::not_black, Rect{290, 290, 150, 80}), 0)
        << "the position label followed a motion made in the box";

    // Escape gives the keyboard back: keys and clicks are counted again
    window.key("Escape");
    window.key("b");
    const Image two_keys = settled_change(window, kKeyLine, one_key, "a second key counted");
    EXPECT_FALSE(same(two_keys, one_key));
    const Image clicks = window.capture().crop(kClickLine);
    window.click(500, 400);
    settled_change(window, kClickLine, clicks, "a click counted");
    EXPECT_FALSE(window.capture().bounds_where(green_ink, Rect{498, 398, 120, 20}).empty())
        << "the position label at the click";

    window.close_window();
    e2e::Exit end = program.wait_exit(5);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_error(), "");
}

}  // namespace
