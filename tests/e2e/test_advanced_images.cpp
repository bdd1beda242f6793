// The image examples run for real: the resized picture's size and place, the three
// treatments of alpha in the transparency columns, and the zone map answering clicks.
// Expected colours come from the data files (tools/images/make_images.py, tools/map/make_map.js).
#include <gtest/gtest.h>

#include <algorithm>

#include "rig.h"

namespace {

using e2e::Rgb;

// ---------------------------------------------------------------- advanced 6: image

TEST(AdvancedImage, PictureFitsThe300SquareAtTheTopLeftAndTheRestStaysBlack) {
    e2e::Display display;
    e2e::Program program(display, "advanced_6_image");
    e2e::Window window = display.find_window("advanced - 6 - image", program);
    EXPECT_EQ(window.geometry().width, 640);
    EXPECT_EQ(window.geometry().height, 480);
    const e2e::Image image = window.capture();
    window.save_screenshot("advanced_6_image");
    // daxi_zarn.png is 480 x 320 and holds no black pixel: shown 300 x 200 at (0, 0)
    EXPECT_EQ(image.bounds_where(e2e::not_black), (e2e::Rect{0, 0, 300, 200}));
    EXPECT_EQ(image.count(e2e::kBlack, e2e::Rect{0, 0, 300, 200}), 0);
    EXPECT_EQ(image.count(e2e::kBlack), 640L * 480L - 300L * 200L);
    // the flat green field at the bottom of the picture
    EXPECT_EQ(image.at(0, 199), Rgb(60, 170, 60));

    const e2e::Exit end = program.wait_exit(10);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_NEAR(end.seconds, 2, 1);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");
}

// ---------------------------------------------------------------- advanced 7: transparency

TEST(AdvancedTransparency, EachColumnTreatsAlphaItsOwnWay) {
    e2e::Display display;
    e2e::Program program(display, "advanced_7_transparency");
    e2e::Window window = display.find_window("advanced - 7 - transparency", program);
    const e2e::Image image = window.capture();
    window.save_screenshot("advanced_7_transparency");

    // In both files, pixel (0, 0) is fully transparent (stored colour: pale blue (150, 200,
    // 255) / pale pink (255, 200, 200)) and pixel (64, 80) is opaque (navy (0, 40, 160) /
    // dark red (150, 0, 20)). The blue image's top-left is at y = 113, the red one's at 306.
    struct Probe {
        const char* what;
        int x, y;
        Rgb want;
    };
    const Probe probes[] = {
        // column 1, the files' alpha: the green background through transparent pixels
        {"1 blue transparent", 47, 113, e2e::kGreen},
        {"1 blue opaque", 47 + 64, 113 + 80, Rgb(0, 40, 160)},
        {"1 red transparent", 47, 306, e2e::kGreen},
        {"1 red opaque", 47 + 64, 306 + 80, Rgb(150, 0, 20)},
        // the pair: through a transparent red pixel, the blue disc under it; through a
        // partly transparent one (alpha 78, colour (235, 40, 40)), a mix of both
        {"1 pair, red transparent over blue", 187 + 64, 234 + 4, Rgb(0, 40, 160)},
        {"1 pair, red partly over blue", 187 + 64, 234 + 20, Rgb(72, 40, 123)},
        {"1 pair, red opaque", 187 + 64, 234 + 80, Rgb(150, 0, 20)},
        // column 2, alpha 255: transparent pixels show their stored colour
        {"2 blue transparent", 328, 113, Rgb(150, 200, 255)},
        {"2 blue opaque", 328 + 64, 113 + 80, Rgb(0, 40, 160)},
        {"2 red transparent", 328, 306, Rgb(255, 200, 200)},
        {"2 red opaque", 328 + 64, 306 + 80, Rgb(150, 0, 20)},
        // column 3, alpha 127: every pixel mixed with the green about half and half
        {"3 blue transparent", 468, 113, Rgb(75, 228, 127)},
        {"3 blue opaque", 468 + 64, 113 + 80, Rgb(0, 148, 80)},
        {"3 red transparent", 468, 306, Rgb(127, 228, 100)},
        {"3 red opaque", 468 + 64, 306 + 80, Rgb(75, 128, 10)},
        // around the images, the background
        {"background", 20, 460, e2e::kGreen},
    };
    for (const Probe& p : probes) EXPECT_EQ(image.at(p.x, p.y), p.want) << p.what;

    // each caption shows as black text on the green, near its box's corner
    const e2e::Rect captions[] = {{100, 40, 140, 50}, {330, 20, 90, 70}, {435, 20, 170, 70}};
    for (const e2e::Rect& area : captions) EXPECT_GT(image.count(e2e::kBlack, area), 20) << area;
    EXPECT_EQ(image.count(e2e::kBlack, e2e::Rect{0, 100, 640, 380}), 0);  // none among the images

    const e2e::Exit end = program.wait_exit(30);
    EXPECT_EQ(end.status, 0);
    EXPECT_NEAR(end.seconds, 20, 1.5);
    EXPECT_EQ(program.standard_error(), "");
}

// ---------------------------------------------------------------- advanced 8: zone click

// Places of data/images/map.png (960 x 720) and their colours there.
constexpr int kMapWidth = 960, kMapHeight = 720;
constexpr int kParisX = 426, kParisY = 153;      // France
constexpr int kRomeX = 727, kRomeY = 426;        // Italy
constexpr int kSeaX = 500, kSeaY = 516;          // the Mediterranean, zone 0
constexpr int kCorsicaX = 623, kCorsicaY = 424;  // France too
const Rgb kFrance(176, 150, 216), kItaly(138, 196, 116), kSea(163, 204, 235);
const Rgb kBrown(165, 42, 42);

// The pixels of `now` that differ from `before`, as a rectangle.
e2e::Rect changes(const e2e::Image& before, const e2e::Image& now) {
    e2e::Rect r;
    int left = now.width, top = now.height, right = -1, bottom = -1;
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x)
            if (now.at(x, y) != before.at(x, y)) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    if (right >= 0) r = {left, top, right - left + 1, bottom - top + 1};
    return r;
}

TEST(AdvancedZoneClick, ClicksWriteTheCountryAtThePointAndTheSeaWipesIt) {
    e2e::Display display;
    e2e::Program program(display, "advanced_8_zone_click");
    e2e::Window window = display.find_window("advanced - 8 - zone click", program);
    window.wait_for_size(kMapWidth, kMapHeight, 15);
    // the map as shown: opaque, in its own colours, over the whole window, and no longer
    // changing (the window has been resized and moved back to the centre)
    e2e::Image previous;
    const e2e::Image map = window.wait_until(
        [&](const e2e::Image& i) {
            const bool drawn = i.width == kMapWidth && i.height == kMapHeight &&
                               i.at(kParisX, kParisY) == kFrance && i.at(kRomeX, kRomeY) == kItaly;
            const bool settled = drawn && !previous.empty() && i.pixels == previous.pixels;
            previous = i;
            return settled;
        },
        "the map drawn at the window's new size", 15);
    EXPECT_EQ(map.at(kRomeX, kRomeY), kItaly);
    EXPECT_EQ(map.at(kSeaX, kSeaY), kSea);
    EXPECT_EQ(map.count(e2e::kBlack), 0);

    // a click on France: "France" in brown, its top-left at the click
    window.click(kParisX, kParisY);
    const e2e::Image france = window.wait_until(
        [&](const e2e::Image& i) { return i.count(kBrown) > 0; }, "a name written after the click", 10);
    window.save_screenshot("advanced_8_zone_click");
    const e2e::Rect name = changes(map, france);
    EXPECT_GE(name.x, kParisX);
    EXPECT_GE(name.y, kParisY);
    EXPECT_LE(name.x, kParisX + 2);
    EXPECT_LE(name.y, kParisY + 4);
    EXPECT_GT(name.width, 25);  // six letters at 12 pixels
    EXPECT_LT(name.width, 60);
    EXPECT_LT(name.height, 16);

    // a click at sea: the name goes and nothing is written
    window.click(kSeaX, kSeaY);
    window.wait_until([&](const e2e::Image& i) { return changes(map, i).empty(); },
                      "the map back as it was after a click at sea", 10);

    // a click on Italy writes a longer name than France; then one on Corsica, France again
    window.click(kRomeX, kRomeY);
    const e2e::Image italy = window.wait_until(
        [&](const e2e::Image& i) { return i.count(kBrown) > 0; }, "a name written on Italy", 10);
    const e2e::Rect italie = changes(map, italy);
    EXPECT_GE(italie.x, kRomeX);
    EXPECT_GE(italie.y, kRomeY);
    EXPECT_LT(italie.right(), kRomeX + 60);
    window.click(kCorsicaX, kCorsicaY);
    const e2e::Image corsica = window.wait_until(
        [&](const e2e::Image& i) {
            const e2e::Rect r = changes(map, i);
            return !r.empty() && r.x >= kCorsicaX && r.x <= kCorsicaX + 2;
        },
        "the name moved to Corsica", 10);
    EXPECT_NEAR(changes(map, corsica).width, name.width, 2);  // the same word as on Paris

    // a key other than Escape changes nothing; Escape ends the program
    window.key("a");
    e2e::sleep_seconds(0.3);
    EXPECT_TRUE(program.running());
    window.key("Escape");
    const e2e::Exit end = program.wait_exit(10);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_error(), "");
}

}  // namespace
