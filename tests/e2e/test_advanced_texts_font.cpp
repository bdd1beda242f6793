// advanced_1_texts_and_boxes and advanced_2_font in a real X server: what the measured text
// and box cover on screen, where the dimension ticks stand, the loaded font's glyphs, and
// how long each display lasts whatever the user does.
#include <gtest/gtest.h>

#include <string>

#include "rig.h"

namespace {

using e2e::Image;
using e2e::Rect;
using e2e::Rgb;

bool green_shade(Rgb c) { return e2e::shade_of(e2e::kGreen, c); }

// The eight ticks that mark `r`: each runs from 3 to 13 pixels outside the rectangle, on its
// first and last columns (above and below) and rows (left and right), in pure green, with
// black on both sides of it along its run (2 pixels towards the rectangle, 1 beyond).
void expect_ticks(const Image& image, const Rect& r, const std::string& what) {
    struct Tick {
        int x, y, dx, dy;
        const char* name;
    };
    const Tick ticks[] = {
        {r.x, r.y, 0, -1, "above the top-left corner"},
        {r.right(), r.y, 0, -1, "above the top-right corner"},
        {r.x, r.bottom(), 0, 1, "below the bottom-left corner"},
        {r.right(), r.bottom(), 0, 1, "below the bottom-right corner"},
        {r.x, r.y, -1, 0, "left of the top-left corner"},
        {r.x, r.bottom(), -1, 0, "left of the bottom-left corner"},
        {r.right(), r.y, 1, 0, "right of the top-right corner"},
        {r.right(), r.bottom(), 1, 0, "right of the bottom-right corner"},
    };
    for (const Tick& t : ticks) {
        for (int d = 1; d <= 14; ++d) {
            const Rgb want = d >= 3 && d <= 13 ? e2e::kGreen : e2e::kBlack;
            EXPECT_EQ(image.at(t.x + d * t.dx, t.y + d * t.dy), want)
                << what << ", tick " << t.name << ", " << d << " pixels out";
        }
    }
}

// Finds the rectangle that the ticks mark, knowing its top row and that it is less than 80
// rows high: the two vertical ticks just above it give its first and last columns, and the
// horizontal ticks left of it its first and last rows.
Rect rectangle_of_ticks(const Image& image, int top) {
    const Rect above = image.bounds_of(e2e::kGreen, Rect{0, top - 13, image.width, 11});
    if (above.empty()) return {};
    const Rect left = image.bounds_of(e2e::kGreen, Rect{above.x - 13, top, 11, 80});
    return Rect{above.x, top, above.width, left.empty() ? 0 : left.height};
}

TEST(AdvancedTextsAndBoxes, MeasuresMatchWhatIsDrawnAndTheTicksPointAtThem) {
    e2e::Display display;
    e2e::Program program(display, "advanced_1_texts_and_boxes");
    e2e::Window window = display.find_window("advanced - 1 - texts and boxes", program);
    const Rect area = window.geometry();
    EXPECT_EQ(area.width, 640);
    EXPECT_EQ(area.height, 480);
    const Image image = window.capture();
    window.save_screenshot("advanced_1_texts_and_boxes");

    // The plain text: its measured rectangle starts on row 100 and is centred, the left
    // margin never larger than the right one.
    const Rect text = rectangle_of_ticks(image, 100);
    ASSERT_FALSE(text.empty()) << "no ticks above row 100";
    EXPECT_GT(text.width, 200);
    EXPECT_EQ(text.x, (640 - text.width) / 2) << text;
    EXPECT_LE(text.x, 640 - 1 - text.right()) << text;
    expect_ticks(image, text, "text");
    // Its ink lies inside the measure: nothing lit in the two-pixel gaps around it.
    const Rect around{text.x - 2, text.y - 2, text.width + 4, text.height + 4};
    const Rect ink = image.bounds_where(e2e::not_black, around);
    EXPECT_TRUE(text.contains(ink)) << "ink " << ink << " outside " << text;
    EXPECT_GT(ink.width, text.width * 9 / 10) << ink;  // the whole line is there
    EXPECT_EQ(image.count_where([](Rgb c) { return e2e::not_black(c) && !green_shade(c); }, around), 0);

    // The box: its red outline is exactly the measured rectangle the ticks mark.
    const Rect box = rectangle_of_ticks(image, 300);
    ASSERT_FALSE(box.empty()) << "no ticks above row 300";
    EXPECT_EQ(image.bounds_of(e2e::kRed), box);
    EXPECT_EQ(box.x, (640 - box.width) / 2) << box;
    expect_ticks(image, box, "box");
    // One-pixel outline all round, nothing red elsewhere.
    EXPECT_EQ(image.count(e2e::kRed), 2L * box.width + 2L * box.height - 4);
    const Rect inside{box.x + 1, box.y + 1, box.width - 2, box.height - 2};
    EXPECT_EQ(image.count(e2e::kRed, inside), 0);
    // Inside: two green lines on black, kept off the outline by the inner margin.
    const Rect box_ink = image.bounds_where(e2e::not_black, inside);
    EXPECT_TRUE((Rect{box.x + 2, box.y + 2, box.width - 4, box.height - 4}).contains(box_ink))
        << box_ink;
    EXPECT_EQ(image.count_where([](Rgb c) { return e2e::not_black(c) && !green_shade(c); }, inside), 0);
    // The two lines are separated by rows of black (9 pixels of line spacing and more).
    int black_rows = 0;
    for (int y = box_ink.y; y <= box_ink.bottom(); ++y)
        black_rows += image.count_where(e2e::not_black, Rect{inside.x, y, inside.width, 1}) == 0;
    EXPECT_GE(black_rows, 9);

    // Nothing else is drawn: outside the two rectangles and their ticks all is black.
    const Rect text_zone{text.x - 13, text.y - 13, text.width + 26, text.height + 26};
    const Rect box_zone{box.x - 13, box.y - 13, box.width + 26, box.height + 26};
    long stray = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!text_zone.contains(x, y) && !box_zone.contains(x, y) && image.at(x, y) != e2e::kBlack) ++stray;
    EXPECT_EQ(stray, 0);

    // Keys and clicks do not shorten the fifteen seconds.
    window.key("space");
    window.click(320, 240);
    window.key("Escape");
    EXPECT_FALSE(program.ends_within(12 - program.elapsed()));
    const e2e::Exit end = program.wait_exit(10);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_NEAR(end.seconds, 15, 2);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");
}

TEST(AdvancedTextsAndBoxes, ClosingTheWindowEndsTheProgram) {
    e2e::Display display;
    e2e::Program program(display, "advanced_1_texts_and_boxes");
    e2e::Window window = display.find_window("advanced - 1 - texts and boxes", program);
    window.close_window();
    e2e::Exit end;
    EXPECT_TRUE(program.ends_within(5, &end)) << program.describe();
    EXPECT_LT(end.seconds, 10);
}

TEST(AdvancedFont, DrawsTheLineWithTheLoadedFontForFiveSeconds) {
    e2e::Display display;
    e2e::Program program(display, "advanced_2_font");
    e2e::Window window = display.find_window("advanced - 2 - font", program);
    EXPECT_EQ(window.geometry().width, 640);
    EXPECT_EQ(window.geometry().height, 480);
    const Image image = window.capture();
    window.save_screenshot("advanced_2_font");

    // One green line at (10, 10), nothing else.
    const Rect ink = image.bounds_where(e2e::not_black);
    ASSERT_FALSE(ink.empty()) << "nothing drawn";
    EXPECT_EQ(image.count_where([](Rgb c) { return e2e::not_black(c) && !green_shade(c); }), 0);
    EXPECT_GE(ink.x, 10);
    EXPECT_LE(ink.x, 14) << ink;
    EXPECT_GE(ink.y, 10);
    // Drawn with the 20-point font, not the library's 12-pixel one: the 47 characters span
    // about 420 pixels (the default font gives under 300), and the capitals with the
    // descender of the "q" about 20 rows (under 16 in the default font). The tall line box of
    // this font puts the capitals well below its top (the default font's start 2 rows down).
    EXPECT_GT(ink.width, 380) << ink;
    EXPECT_LT(ink.width, 440) << ink;
    EXPECT_GE(ink.height, 18) << ink;
    EXPECT_LE(ink.height, 30) << ink;
    EXPECT_GE(ink.y, 15) << ink;

    // Oblique glyphs: the "L" that begins the line leans right, so the first lit column of its
    // lowest rows lies left of the first lit column of its top rows.
    const Rect first_letter = image.bounds_where(e2e::not_black, Rect{ink.x, ink.y, 12, ink.height});
    const Rect top = image.bounds_where(e2e::not_black, Rect{ink.x, first_letter.y, 12, 3});
    const Rect bottom = image.bounds_where(e2e::not_black,
                                           Rect{ink.x, first_letter.y + 12, 12, 3});
    ASSERT_FALSE(top.empty());
    ASSERT_FALSE(bottom.empty());
    EXPECT_LT(bottom.x, top.x) << "top " << top << ", bottom " << bottom;

    // Keys and clicks do not shorten the five seconds.
    window.key("space");
    window.click(100, 100);
    EXPECT_FALSE(program.ends_within(3.5 - program.elapsed()));
    const e2e::Exit end = program.wait_exit(10);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_NEAR(end.seconds, 5, 1.5);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");  // the font file was found and read
}

}  // namespace
