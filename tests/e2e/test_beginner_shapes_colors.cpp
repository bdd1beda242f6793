// beginner_2_shapes, beginner_5_mouse and beginner_9_colors in a real X server: the shapes
// and their landmarks (the lone red point, the curve between its ends, the quadrilateral's
// fill and outline, the green rings), the circle drawn where the user clicks, and the colour
// catalogue's grid, its boxes and its printed lines for clicks on, beside and below the grid.
//
// What a window should show is drawn in this process by the library itself, on SDL's
// off-screen driver, from the calls that the example is meant to make.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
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

// Input that a user might give during a timed display.
void fidget(e2e::Window& window) {
    for (const char* key : {"a", "q", "space", "Return", "Escape"}) window.key(key);
    window.click(320, 240, 1);
    window.click(20, 125, 3);
    window.click(600, 400, 2);
    window.move_pointer(100, 100);
}

// ------------------------------------------------------------------ shapes

const Rgb kGreenRing(0, 255, 0);
const Rgb kBlueFill(0, 0, 255);

Image shapes_screen() {
    Reference reference(640, 480);
    reference.clear();
    int coordonnee_x[4] = {10, 50, 90, 130}, coordonnee_y[4] = {150, 190, 150, 190};
    int coordonnee1_x[4] = {200, 240, 320, 280}, coordonnee1_y[4] = {150, 190, 190, 150};
    const ZARN_Color green = ZARN_rgba(0, 255, 0, 255), red = ZARN_rgba(255, 0, 0, 255);
    ZARN_draw_circle(20, 20, 10, ZARN_rgba(160, 32, 240, 255));
    ZARN_draw_filled_circle(50, 20, 10, ZARN_rgba(165, 42, 42, 255));
    ZARN_draw_ellipse(100, 20, 30, 10, ZARN_rgba(0, 255, 255, 255));
    ZARN_draw_filled_ellipse(170, 20, 30, 10, ZARN_rgba(255, 192, 203, 255));
    ZARN_draw_rectangle(10, 50, 40, 20, ZARN_rgba(0, 0, 255, 255));
    ZARN_draw_filled_rectangle(70, 50, 40, 20, green);
    ZARN_draw_line(120, 50, 160, 90, ZARN_rgba(255, 255, 255, 255));
    ZARN_draw_point(10, 110, red);
    ZARN_draw_bezier_curve(coordonnee_x, coordonnee_y, 4, red);
    for (int i = 0; i < 4; ++i) ZARN_draw_circle(coordonnee_x[i], coordonnee_y[i], 3, green);
    ZARN_draw_filled_polygon(coordonnee1_x, coordonnee1_y, 4, ZARN_rgba(0, 0, 255, 255));
    ZARN_draw_polygon(coordonnee1_x, coordonnee1_y, 4, red);
    for (int i = 0; i < 4; ++i) ZARN_draw_circle(coordonnee1_x[i], coordonnee1_y[i], 3, green);
    ZARN_draw_text(10, 120, "Juste au dessus de cette ligne, il y a un pixel rouge.", ZARN_rgba(255, 0, 255, 255));
    return reference.image();
}

TEST(Shapes, ShowsEveryShapeForTenSecondsWhateverTheInput) {
    const Image want = shapes_screen();
    e2e::Display display;
    e2e::Program program(display, "beginner_2_shapes");
    e2e::Window window = display.find_window("beginner - 2 - shapes", program);
    const e2e::Clock::time_point shown = e2e::Clock::now();
    EXPECT_EQ(window.geometry().width, 640);
    EXPECT_EQ(window.geometry().height, 480);
    const Image image = window.capture();
    window.save_screenshot("beginner_2_shapes");

    // The lone red point, with nothing within 9 pixels below it (the text starts 10 below).
    EXPECT_EQ(image.at(10, 110), e2e::kRed);
    EXPECT_EQ(image.count_where(e2e::not_black, Rect{0, 100, 40, 20}), 1);
    // The Bezier curve: from (10, 150) to (130, 190) through its middle (70, 170), not
    // through its two inner control points; the rings of green around its four points.
    EXPECT_EQ(image.at(70, 170), e2e::kRed);
    EXPECT_EQ(image.at(50, 190), e2e::kBlack);
    EXPECT_EQ(image.at(90, 150), e2e::kBlack);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{10, 150}, {50, 190}, {90, 150}, {130, 190}}) {
        SCOPED_TRACE(::testing::Message() << "ring around " << x << ", " << y);
        for (auto [dx, dy] : std::vector<std::pair<int, int>>{{-3, 0}, {3, 0}, {0, -3}, {0, 3}, {-2, -2}, {2, 2}})
            EXPECT_EQ(image.at(x + dx, y + dy), kGreenRing) << dx << ", " << dy;
    }
    EXPECT_EQ(image.at(10, 150), e2e::kRed) << "the curve starts inside its first ring";
    EXPECT_EQ(image.at(130, 190), e2e::kRed) << "the curve ends inside its last ring";
    // The quadrilateral: blue inside, red on its edges (here the middle of the bottom edge
    // and of the slanted left edge), green rings on its corners.
    EXPECT_EQ(image.at(260, 175), kBlueFill);
    EXPECT_EQ(image.at(280, 185), kBlueFill);
    EXPECT_EQ(image.at(280, 190), e2e::kRed);
    EXPECT_EQ(image.at(220, 170), e2e::kRed);
    EXPECT_EQ(image.at(260, 150), e2e::kRed);
    EXPECT_EQ(image.at(280, 191), e2e::kBlack);
    EXPECT_EQ(image.at(203, 150), kGreenRing);
    EXPECT_EQ(image.at(320, 193), kGreenRing);
    // The rest of the shapes, and the text, exactly as the library draws them.
    std::string where;
    EXPECT_EQ(differences(image, want, &where), 0) << where;

    fidget(window);
    e2e::sleep_seconds(8.0 - e2e::seconds_since(shown));
    ASSERT_TRUE(program.running()) << "input shortened the wait: " << program.describe();
    EXPECT_EQ(differences(window.capture(), want), 0) << "the window changed during the wait";
    const e2e::Exit end = program.wait_exit(10);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_GE(end.seconds, 10.0);
    EXPECT_LE(end.seconds, 13.0);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");
}

// ------------------------------------------------------------------ mouse

const char* const kInstruction =
    "Cliquez sur la fenêtre à l'aide de la souris pour faire apparaître un cercle";

Image mouse_screen(bool with_circle, int x, int y) {
    Reference reference(640, 480);
    reference.clear();
    ZARN_draw_text(10, 10, kInstruction, ZARN_rgba(0, 255, 0, 255));
    if (with_circle) ZARN_draw_circle(x, y, 30, ZARN_rgba(255, 0, 0, 255));
    return reference.image();
}

struct Click {
    int x, y;
    const char* what;
};

class Mouse : public ::testing::TestWithParam<Click> {};

TEST_P(Mouse, DrawsTheCircleWhereTheUserClicksThenEndsOneSecondLater) {
    const Click click = GetParam();
    const Image waiting = mouse_screen(false, 0, 0), circled = mouse_screen(true, click.x, click.y);
    e2e::Display display;
    e2e::Program program(display, "beginner_5_mouse");
    e2e::Window window = display.find_window("beginner - 5 - mouse", program);
    std::string where;
    EXPECT_EQ(differences(window.capture(), waiting, &where), 0) << "the instruction:" << where;
    // keys do not end the wait
    window.key("a");
    window.key("Return");
    e2e::sleep_seconds(0.5);
    ASSERT_TRUE(program.running()) << program.describe();

    // Times on the program's own clock: the click is sent after `before_click`, and the
    // circle is drawn, before `circle_seen`, just before the last second starts.
    const double before_click = program.elapsed();
    window.click(click.x, click.y);
    const Image image = window.wait_until(
        [&](const Image& now) { return differences(now, circled) == 0; }, "the circle around the click", 3);
    const double circle_seen = program.elapsed();
    if (std::string(click.what) == "on_the_text") window.save_screenshot("beginner_5_mouse");
    EXPECT_EQ(image.at(click.x + 30 < 640 ? click.x + 30 : click.x - 30, click.y), e2e::kRed);
    window.click(100, 300);  // ignored during the last second
    const e2e::Exit end = program.wait_exit(5);
    EXPECT_GE(end.seconds - before_click, 1.0);
    EXPECT_LE(end.seconds - circle_seen, 2.0);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");
}

INSTANTIATE_TEST_SUITE_P(Clicks, Mouse,
                         ::testing::Values(Click{320, 240, "middle"}, Click{20, 14, "on_the_text"},
                                           Click{3, 470, "corner"}, Click{637, 200, "right_edge"}),
                         [](const ::testing::TestParamInfo<Click>& info) { return std::string(info.param.what); });

// ------------------------------------------------------------------ colour catalogue

// The catalogue's table: the header's named colours, which the same script makes from the
// same source as the example's arrays (a unit test checks that the two agree).
struct Named {
    std::string name;
    ZARN_Color color;
};
std::vector<Named> catalogue() {
    std::ifstream in(std::string(ZARN_E2E_SOURCE_DIR) + "/include/ZARN/ZARN_color.h");
    std::stringstream text;
    text << in.rdbuf();
    const std::string header = text.str();
    const std::regex define(R"(#define (ZARN_COLOR_\w+) \(\(ZARN_Color\)0x([0-9A-F]{8})u\))");
    std::vector<Named> out;
    for (std::sregex_iterator m(header.begin(), header.end(), define), end; m != end; ++m)
        out.push_back({(*m)[1], ZARN_Color(std::stoul((*m)[2], nullptr, 16))});
    return out;
}

// The grid of the 752 cells, with the box of `name` over it when it is not empty.
Image grid_screen(const std::vector<Named>& table, const std::string& name) {
    Reference reference(640, 480);
    reference.clear();
    for (int i = 0; i < 752; ++i)
        ZARN_draw_filled_rectangle(23 * (i % 27), 17 * (i / 27), 23, 17, table[size_t(i)].color);
    if (!name.empty())
        ZARN_draw_adapted_text_box(0, 0, name.c_str(), 9, ZARN_rgba(255, 0, 0, 255), ZARN_rgba(0, 255, 0, 255),
                                   ZARN_rgba(0, 0, 0, 255), ZARN_TEXT_CENTER);
    return reference.image();
}

TEST(ColorCatalogue, ClickedCellsPrintTheirNamesAndOtherClicksNothing) {
    const std::vector<Named> table = catalogue();
    ASSERT_EQ(table.size(), 752u);
    const Image grid = grid_screen(table, ""), first_boxed = grid_screen(table, table[0].name);
    e2e::Display display;
    e2e::Program program(display, "beginner_9_colors");
    e2e::Window window = display.find_window("beginner - 9 - colors", program);
    std::string where;
    EXPECT_EQ(differences(window.capture(), grid, &where), 0) << "the grid:" << where;
    // the grid ends at x = 620 and y = 475
    EXPECT_EQ(grid.count_where(e2e::not_black, Rect{621, 0, 19, 480}), 0);
    EXPECT_EQ(grid.count_where(e2e::not_black, Rect{0, 476, 640, 4}), 0);
    EXPECT_EQ(grid.count_where(e2e::not_black, Rect{529, 459, 111, 21}), 0);

    // A click on a cell (or right of the grid, which names the first cell of the next row)
    // shows the name in a box at the top-left corner; the next click removes the box.
    struct NamedClick {
        int x, y;
        size_t cell;
    };
    const NamedClick named[] = {
        {0, 0, 0},        // the first cell
        {510, 465, 751},  // the last one, row 27, column 22
        {630, 0, 27},     // right of row 0: the first cell of row 1
        {630, 442, 729},  // right of row 26: the first cell of row 27
        {25, 0, 1},
        {48, 16, 2},  // the two forms of a name, side by side
    };
    std::string printed;
    for (const NamedClick& c : named) {
        SCOPED_TRACE(::testing::Message() << "click at " << c.x << ", " << c.y);
        const std::string& name = table[c.cell].name;
        const Image boxed = grid_screen(table, name);
        window.click(c.x, c.y);
        window.wait_until([&](const Image& now) { return differences(now, boxed) == 0; }, "the box of " + name, 3);
        if (c.cell == 751) window.save_screenshot("beginner_9_colors");
        printed += "Couleur : " + name + " \n";
        window.click(300, 300);
        window.wait_until([&](const Image& now) { return differences(now, grid) == 0; }, "the grid without box", 3);
    }
    // Below the grid, right of the last row's last cell, and right of the grid in the last
    // row: nothing is printed or drawn, and the next click only starts the next pass (it is
    // made on a cell, which must not print either).
    const std::pair<int, int> nothing[] = {{529, 460}, {600, 475}, {100, 476}, {0, 479}, {630, 465}, {639, 479}};
    for (auto [x, y] : nothing) {
        SCOPED_TRACE(::testing::Message() << "click at " << x << ", " << y);
        window.click(x, y);
        e2e::sleep_seconds(0.4);
        EXPECT_EQ(differences(window.capture(), grid), 0);
        window.click(200, 200);
        e2e::sleep_seconds(0.4);
        EXPECT_EQ(differences(window.capture(), grid), 0) << "the click after it chose a cell";
    }
    // The passes still alternate: one more named click.
    window.click(1, 1);
    window.wait_until([&](const Image& now) { return differences(now, first_boxed) == 0; },
                      "the box of the first cell", 3);
    printed += "Couleur : " + table[0].name + " \n";

    // It never ends by itself: closing the window ends it, and it has printed one line per
    // named click, in order, and nothing else.
    ASSERT_TRUE(program.running()) << program.describe();
    window.close_window();
    const e2e::Exit end = program.wait_exit(5);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), printed);
    EXPECT_EQ(program.standard_error(), "");
}

}  // namespace
