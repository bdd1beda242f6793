// End-to-end tests of the first beginner examples: hello world (one magenta greeting for ten
// seconds) and texts and boxes (a plain text, two fitted boxes and one box of a given size,
// for fifteen seconds). Each test is one launch of the program in its own X server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rig.h"

namespace {

using e2e::Image;
using e2e::Rect;
using e2e::Rgb;

// What the library draws around a box's text: a 1-pixel outline, then 4 pixels of margin.
constexpr int kBoxMargin = 4;

bool magenta_ink(Rgb p) { return e2e::shade_of(e2e::kMagenta, p); }
bool green_ink(Rgb p) { return e2e::shade_of(e2e::kGreen, p); }

// Input that a user might give during a timed display: keys, clicks of each button, motion.
void fidget(e2e::Window& window) {
    for (const char* key : {"a", "q", "space", "Return", "Escape"}) window.key(key);
    window.type_text("Bonjour");
    window.click(320, 240, 1);
    window.click(20, 125, 3);
    window.click(600, 400, 2);
    window.move_pointer(100, 100);
    window.move_pointer(500, 300);
}

// Checks the end of a timed display of `seconds` that began about when `shown` was taken (the
// window is found a little after it is drawn): status 0, nothing printed, and an end neither
// early (input must not shorten the wait) nor late.
void expect_timed_end(e2e::Program& program, double seconds, e2e::Clock::time_point shown) {
    e2e::Exit end = program.wait_exit(seconds + 10);
    double after_shown = e2e::seconds_since(shown);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_GE(end.seconds, seconds) << "the display ended early";
    EXPECT_LE(end.seconds, seconds + 3.0) << "the display lasted too long";
    EXPECT_GE(after_shown, seconds - 3.0) << "the display ended early";
    EXPECT_LE(after_shown, seconds + 0.7) << "the display lasted too long";
    testing::Test::RecordProperty("seconds_from_start", std::to_string(end.seconds));
    testing::Test::RecordProperty("seconds_from_shown", std::to_string(after_shown));
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");
}

// ------------------------------------------------------------------ hello world

TEST(HelloWorld, ShowsMagentaGreetingForTenSecondsWhateverTheInput) {
    e2e::Display display;
    e2e::Program program(display, "beginner_1_hello_world");
    e2e::Window window = display.find_window("beginner - 1 - hello world", program);
    e2e::Clock::time_point shown = e2e::Clock::now();

    Rect area = window.geometry();
    EXPECT_EQ(area.width, 640);
    EXPECT_EQ(area.height, 480);

    Image image = window.capture();
    window.save_screenshot("beginner_1_hello_world");
    // "Bonjour !" is drawn with its top-left corner at (10, 120), in one 12-pixel line.
    Rect ink = image.bounds_where(magenta_ink);
    ASSERT_FALSE(ink.empty()) << "no magenta text in the window";
    EXPECT_GE(ink.x, 10);
    EXPECT_LE(ink.x, 12);
    EXPECT_GE(ink.y, 120);
    EXPECT_LE(ink.y, 124);
    EXPECT_LE(ink.bottom(), 120 + 17);
    EXPECT_GE(ink.width, 35);
    EXPECT_LE(ink.width, 90);
    EXPECT_GT(image.count(e2e::kMagenta), 5) << "the text's solid pixels must be exactly (255, 0, 255)";
    // Every other pixel is black, and the text has no other hue.
    EXPECT_EQ(image.count_where(e2e::not_black), image.count_where(magenta_ink));
    EXPECT_EQ(image.count_where(e2e::not_black), image.count_where(e2e::not_black, ink));

    fidget(window);
    ASSERT_TRUE(program.running()) << program.describe();
    // The greeting stays as it was until the end of the wait.
    e2e::sleep_seconds(8.0 - e2e::seconds_since(shown));
    ASSERT_TRUE(program.running()) << "input shortened the wait: " << program.describe();
    EXPECT_TRUE(window.capture().pixels == image.pixels) << "the window changed during the wait";

    expect_timed_end(program, 10, shown);
}

// ------------------------------------------------------------------ texts and boxes

// True when every pixel of `area` is `c`.
bool all_of(const Image& image, const Rect& area, Rgb c) {
    return image.count(c, area) == long(area.width) * area.height;
}

// Checks that the outermost pixels of `box` are a red outline, whole on its four sides.
void expect_red_outline(const Image& image, const Rect& box) {
    EXPECT_TRUE(all_of(image, Rect{box.x, box.y, box.width, 1}, e2e::kRed)) << "top side of " << box;
    EXPECT_TRUE(all_of(image, Rect{box.x, box.bottom(), box.width, 1}, e2e::kRed)) << "bottom side of " << box;
    EXPECT_TRUE(all_of(image, Rect{box.x, box.y, 1, box.height}, e2e::kRed)) << "left side of " << box;
    EXPECT_TRUE(all_of(image, Rect{box.right(), box.y, 1, box.height}, e2e::kRed)) << "right side of " << box;
}

// Checks a box whose outline is fitted to its green text, alone in `band` of the window: the
// outline's top-left corner is at (x, y), and between it and the ink there is the margin and
// no more than the font's own spacing. Returns the box's lines of ink.
std::vector<Rect> expect_fitted_box(const Image& image, const Rect& band, int x, int y,
                                    int line_count) {
    Rect outline = image.bounds_of(e2e::kRed, band);
    EXPECT_EQ(outline.x, x);
    EXPECT_EQ(outline.y, y);
    EXPECT_GT(outline.bottom(), outline.y);
    EXPECT_LT(outline.bottom(), band.bottom()) << "the box " << outline << " runs out of " << band;
    expect_red_outline(image, outline);
    Rect ink = image.bounds_where(green_ink, band);
    Rect inside{outline.x + 1, outline.y + 1, outline.width - 2, outline.height - 2};
    EXPECT_TRUE(inside.contains(ink)) << "ink " << ink << " outside the box " << outline;
    int gaps[4] = {ink.x - inside.x, inside.right() - ink.right(), ink.y - inside.y,
                   inside.bottom() - ink.bottom()};
    const char* sides[4] = {"left", "right", "top", "bottom"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(gaps[i], kBoxMargin) << sides[i] << " of the box " << outline << ", ink " << ink;
        EXPECT_LE(gaps[i], kBoxMargin + 4) << sides[i] << " of the box " << outline << ", ink "
                                           << ink << ": not fitted to its text";
    }
    EXPECT_GT(image.count(e2e::kGreen, inside), 10) << "the text's solid pixels must be (0, 255, 0)";
    std::vector<Rect> lines = image.lines_where(green_ink, inside);
    EXPECT_EQ(int(lines.size()), line_count) << "lines of the box " << outline;
    return lines;
}

TEST(TextsAndBoxes, ShowsTextAndThreeBoxesForFifteenSecondsWhateverTheInput) {
    e2e::Display display;
    e2e::Program program(display, "beginner_4_texts_and_boxes");
    e2e::Window window = display.find_window("beginner - 4 - texts and boxes", program);
    e2e::Clock::time_point shown = e2e::Clock::now();

    Rect area = window.geometry();
    EXPECT_EQ(area.width, 640);
    EXPECT_EQ(area.height, 480);
    Image image = window.capture();
    window.save_screenshot("beginner_4_texts_and_boxes");

    // The plain text: one magenta line from (10, 10), never broken.
    std::vector<Rect> plain = image.lines_where(magenta_ink);
    ASSERT_EQ(plain.size(), 1u) << "the plain text must be one line";
    EXPECT_GE(plain[0].x, 10);
    EXPECT_LE(plain[0].x, 12);
    EXPECT_GE(plain[0].y, 10);
    EXPECT_LE(plain[0].bottom(), 10 + 17);
    EXPECT_GT(plain[0].width, 300);
    EXPECT_GT(image.count(e2e::kMagenta), 20);

    // The first box: three centred lines.
    Rect first_band{0, 45, 640, 100}, second_band{0, 145, 640, 130};
    std::vector<Rect> first = expect_fitted_box(image, first_band, 10, 50, 3);
    Rect first_box = image.bounds_of(e2e::kRed, first_band);
    int first_centre2 = first_box.x + first_box.right();  // twice the centre, in whole pixels
    for (const Rect& line : first)
        EXPECT_NEAR(line.x + line.right(), first_centre2, 4) << "line " << line << " not centred";
    // The second box: four lines starting at the box's left margin.
    std::vector<Rect> second = expect_fitted_box(image, second_band, 10, 150, 4);
    for (const Rect& line : second)
        EXPECT_LE(line.x - (10 + 1 + kBoxMargin), 1) << "line " << line << " not left-justified";

    // The third box keeps its given size: outline from x 10 to 609 and y 280 to 429.
    Rect third{10, 280, 600, 150};
    expect_red_outline(image, third);
    EXPECT_TRUE(all_of(image, Rect{third.x - 1, third.y - 1, third.width + 2, 1}, e2e::kBlack)) << "above";
    EXPECT_TRUE(all_of(image, Rect{third.x - 1, third.bottom() + 1, third.width + 2, 1}, e2e::kBlack)) << "below";
    EXPECT_TRUE(all_of(image, Rect{third.x - 1, third.y, 1, third.height}, e2e::kBlack)) << "on the left";
    EXPECT_TRUE(all_of(image, Rect{third.right() + 1, third.y, 1, third.height}, e2e::kBlack)) << "on the right";
    Rect inside{11, 281, 598, 148};
    Rect ink = image.bounds_where(green_ink, Rect{0, 245, 640, 235});
    ASSERT_FALSE(ink.empty()) << "no text in the third box";
    EXPECT_TRUE(inside.contains(ink)) << "ink " << ink << " outside the box " << third;
    // Its three lines are left-justified among themselves, their block centred both ways.
    std::vector<Rect> third_lines = image.lines_where(green_ink, inside);
    ASSERT_EQ(third_lines.size(), 3u);
    for (const Rect& line : third_lines) EXPECT_NEAR(line.x, third_lines[0].x, 1) << "line " << line;
    EXPECT_NEAR(ink.x - inside.x, inside.right() - ink.right(), 4) << "block " << ink << " not centred across";
    EXPECT_NEAR(ink.y - inside.y, inside.bottom() - ink.bottom(), 4) << "block " << ink << " not centred down";

    // Nothing else is drawn: every pixel outside the text and the boxes is black, and only
    // the three colours (and their anti-aliased shades) appear.
    Rect boxes_and_text = image.bounds_where(e2e::not_black);
    EXPECT_EQ(boxes_and_text, (Rect{10, plain[0].y, 600, 430 - plain[0].y}));
    long drawn = image.count_where(e2e::not_black);
    EXPECT_EQ(drawn, image.count_where([](Rgb p) {
        return magenta_ink(p) || green_ink(p) || p == e2e::kRed;
    }));
    long magenta_everywhere = image.count_where(magenta_ink);
    EXPECT_EQ(magenta_everywhere, image.count_where(magenta_ink, plain[0]))
        << "magenta outside the plain text";

    fidget(window);
    e2e::sleep_seconds(13.0 - e2e::seconds_since(shown));
    ASSERT_TRUE(program.running()) << "input shortened the wait: " << program.describe();
    EXPECT_TRUE(window.capture().pixels == image.pixels) << "the window changed during the wait";

    expect_timed_end(program, 15, shown);
}

// ------------------------------------------------------------------ close request

struct TimedExample {
    const char* program;
    const char* title;
};

void PrintTo(const TimedExample& example, std::ostream* out) { *out << example.program; }

class CloseDuringWait : public testing::TestWithParam<TimedExample> {};

// The window manager's close button during the wait ends the program at once, with status 0.
TEST_P(CloseDuringWait, EndsAtOnceWithStatusZero) {
    e2e::Display display;
    e2e::Program program(display, GetParam().program);
    e2e::Window window = display.find_window(GetParam().title, program);
    e2e::sleep_seconds(0.5);  // well inside the wait
    ASSERT_TRUE(program.running()) << program.describe();

    e2e::Clock::time_point asked = e2e::Clock::now();
    window.close_window();
    e2e::Exit end = program.wait_exit(5);
    EXPECT_LT(e2e::seconds_since(asked), 1.0) << "the close request was not handled at once";
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");
}

INSTANTIATE_TEST_SUITE_P(TimedExamples, CloseDuringWait,
                         testing::Values(TimedExample{"beginner_1_hello_world", "beginner - 1 - hello world"},
                                         TimedExample{"beginner_4_texts_and_boxes",
                                                      "beginner - 4 - texts and boxes"}),
                         [](const testing::TestParamInfo<TimedExample>& info) {
                             return std::string(info.param.program);
                         });

}  // namespace
