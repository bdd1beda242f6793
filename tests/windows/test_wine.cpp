// The Windows build's examples, run under Wine in the rig's private X server: the same pictures
// as the gallery, real input through X, and the exit statuses. tools/test_windows.sh runs this
// program with ZARN_WINDOWS_BIN naming the folder of the .exe files and WINEPREFIX a prefix
// whose wineserver it started; each program here is `wine <example>.exe`.
#include "rig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using e2e::Image;
using e2e::Rect;
using e2e::Rgb;

std::string windows_bin() {
    const char* bin = std::getenv("ZARN_WINDOWS_BIN");
    return bin ? bin : "";
}

// An example of the Windows build, started by Wine in the repository root (its data/ there).
// SDL's X11 driver asked of the desktop's programs means nothing to Windows' SDL.
struct WineProgram : e2e::Program {
    WineProgram(const e2e::Display& display, const std::string& example, const std::string& bin = windows_bin())
        : e2e::Program(display, "/usr/bin/wine", e2e::Audio::dummy,
                       {"SDL_VIDEODRIVER", "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="},
                       {bin + "/" + example + ".exe"}) {}
};

bool same(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Captures `area` until it stays the same for a few captures in a row.
Image settled(const e2e::Window& window, const Rect& area, const std::string& what, double timeout = 10) {
    const e2e::Clock::time_point start = e2e::Clock::now();
    Image last = window.capture().crop(area);
    for (int stable = 0; stable < 6;) {
        if (e2e::seconds_since(start) > timeout) throw e2e::Failure("never settled: " + what);
        e2e::sleep_seconds(0.05);
        Image now = window.capture().crop(area);
        stable = same(now, last) ? stable + 1 : 0;
        last = now;
    }
    return last;
}

Image settled_change(const e2e::Window& window, const Rect& area, const Image& before, const std::string& what) {
    window.wait_until([&](const Image& i) { return !same(i.crop(area), before); }, what, 10);
    return settled(window, area, what);
}

class Wine : public testing::Test {
  protected:
    void SetUp() override {
        if (windows_bin().empty()) GTEST_SKIP() << "ZARN_WINDOWS_BIN is not set (tools/test_windows.sh sets it)";
    }
};

// ------------------------------------------------------------------ pictures
// Examples whose window, once drawn, is the gallery's picture pixel for pixel; each ends by
// itself after ten seconds.
struct Timed {
    const char* program;
    const char* title;
};

class WinePicture : public testing::TestWithParam<Timed> {
  protected:
    void SetUp() override {
        if (windows_bin().empty()) GTEST_SKIP() << "ZARN_WINDOWS_BIN is not set (tools/test_windows.sh sets it)";
    }
};

TEST_P(WinePicture, IsTheGalleryPictureAndEndsByItself) {
    e2e::Display display;
    WineProgram program(display, GetParam().program);
    e2e::Window window = display.find_window(GetParam().title, program, 30, 0.5);
    EXPECT_EQ(window.geometry().width, 640);
    EXPECT_EQ(window.geometry().height, 480);
    window.save_screenshot(GetParam().program);  // compared with docs/gallery
    const e2e::Exit end = program.wait_exit(30);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_error(), "");
}

INSTANTIATE_TEST_SUITE_P(Examples, WinePicture,
                         testing::Values(Timed{"beginner_1_hello_world", "beginner - 1 - hello world"},
                                         Timed{"beginner_2_shapes", "beginner - 2 - shapes"}),
                         [](const testing::TestParamInfo<Timed>& info) { return std::string(info.param.program); });

// ------------------------------------------------------------------ medium 4's counters
bool green_ink(Rgb p) { return e2e::shade_of(e2e::kGreen, p); }
const Rect kKeyLine{0, 38, 640, 20};    // the keys' counter, at y 40
const Rect kClickLine{0, 78, 640, 20};  // the clicks' counter, at y 80

TEST_F(Wine, MediumFourCountsKeysAndClicksAndAClickMovesThePositionLabel) {
    e2e::Display display;
    WineProgram program(display, "medium_4_events");
    e2e::Window window = display.find_window("medium - 4 events", program, 30, 0.5);
    const Image start = window.capture();
    EXPECT_EQ(start.at(10, 100), e2e::kBlue);  // the boxes' outlines
    EXPECT_EQ(start.at(10, 160), e2e::kRed);   // the explanation box

    window.key("a");
    const Image one_key = settled_change(window, kKeyLine, start.crop(kKeyLine), "one key counted");
    window.key("b");
    const Image two_keys = settled_change(window, kKeyLine, one_key, "a second key counted");
    EXPECT_FALSE(same(two_keys, one_key));

    const Image clicks = window.capture().crop(kClickLine);
    window.click(500, 400);
    settled_change(window, kClickLine, clicks, "a click counted");
    window.wait_until([](const Image& i) { return !i.bounds_where(green_ink, Rect{498, 398, 120, 20}).empty(); },
                      "the position label at the click");

    window.close_window();
    const e2e::Exit end = program.wait_exit(10);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_error(), "");
}

// ------------------------------------------------------------------ the zone map
constexpr int kMapWidth = 960, kMapHeight = 720;  // data/images/map.png
constexpr int kParisX = 426, kParisY = 153;       // France
constexpr int kSeaX = 500, kSeaY = 516;           // the Mediterranean, zone 0
const Rgb kFrance(176, 150, 216), kSea(163, 204, 235), kBrown(165, 42, 42);

TEST_F(Wine, ZoneMapNamesTheCountryClickedAndTheSeaWipesIt) {
    e2e::Display display;
    WineProgram program(display, "advanced_8_zone_click");
    e2e::Window window = display.find_window("advanced - 8 - zone click", program, 30, 0.3);
    window.wait_for_size(kMapWidth, kMapHeight, 15);
    const Image map = window.wait_until(
        [](const Image& i) {
            return i.width == kMapWidth && i.height == kMapHeight && i.at(kParisX, kParisY) == kFrance &&
                   i.at(kSeaX, kSeaY) == kSea;
        },
        "the map drawn at the window's new size", 15);
    settled(window, Rect{0, 0, kMapWidth, kMapHeight}, "the map");

    window.click(kParisX, kParisY);
    const Image france = window.wait_until([](const Image& i) { return i.count(kBrown) > 0; },
                                           "a name written after the click", 10);
    const Rect name = france.bounds_of(kBrown);
    EXPECT_GE(name.x, kParisX);
    EXPECT_LE(name.x, kParisX + 2);
    EXPECT_GT(name.width, 25);  // "France", six letters at 12 pixels
    EXPECT_LT(name.width, 60);

    window.click(kSeaX, kSeaY);
    window.wait_until([](const Image& i) { return i.count(kBrown) == 0; }, "the name wiped by a click at sea", 10);
    window.key("Escape");
    const e2e::Exit end = program.wait_exit(10);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_error(), "");
}

// ------------------------------------------------------------------ the animation book
// The book's two animations, walk at (0, 0) and run at (100, 0), each read from its own
// picture inside data/: both change as they play, over a background that stays.
TEST_F(Wine, AnimationBookPlaysBothAnimations) {
    e2e::Display display;
    WineProgram program(display, "advanced_11_animation_book");
    e2e::Window window = display.find_window("advanced - 9 animation", program, 30, 0);
    const Rect walk{0, 0, 79, 79}, run{100, 0, 79, 79};  // 79-pixel frames
    const Rgb yellow(255, 255, 0);                       // the book's background
    const Image first = window.wait_until([&](const Image& i) { return i.at(639, 479) == yellow; },
                                          "the book's background", 10);
    int walk_changes = 0, run_changes = 0;
    Image previous = first;
    for (int i = 0; i < 40; ++i) {
        e2e::sleep_seconds(0.05);
        const Image shot = window.capture();
        walk_changes += !same(shot.crop(walk), previous.crop(walk));
        run_changes += !same(shot.crop(run), previous.crop(run));
        previous = shot;
    }
    EXPECT_GE(walk_changes, 5) << "the walk does not play";
    EXPECT_GE(run_changes, 5) << "the run does not play";
    EXPECT_GT(previous.count_where([&](Rgb p) { return p != yellow; }, walk), 100)
        << "no creature drawn where the walk plays";
    window.key("Escape");
    const e2e::Exit end = program.wait_exit(10);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_error(), "") << "an image or a sound of the book was refused";
}

}  // namespace

// ------------------------------------------------------------------ the examples browser
namespace browser_view {

const Rgb kLevelBadge[3] = {Rgb(90, 200, 120), Rgb(240, 170, 60), Rgb(225, 95, 95)};
const Rgb kMissingBadge(85, 85, 85), kStatusText(185, 192, 205), kFailureText(240, 130, 110);
const Rect kBadgeColumns{0, 30, 46, 640};
const Rect kPanelBottom{684, 466, 316, 190};
const Rect kPictureBox{689, 41, 294, 220};
const Rect kCodeArea{56, 88, 944, 560};
const Rgb kCode(225, 230, 238), kComment(110, 170, 90);

bool ink(Rgb c, Rgb p) {
    auto near = [](int a, int b) { return a - b <= 24 && b - a <= 24; };
    return near(c.r, p.r) && near(c.g, p.g) && near(c.b, p.b);
}
long count_ink(const Image& image, Rgb c, const Rect& area) {
    return image.count_where([c](Rgb p) { return ink(c, p); }, area);
}

}  // namespace browser_view

// The browser finds the 32 .exe files beside it, starts one with its output read through pipes,
// and tells how it ended.
TEST_F(Wine, BrowserListsTheExamplesAndRunsOne) {
    using namespace browser_view;
    e2e::Display display;
    WineProgram browser(display, "zarn_examples_browser");
    e2e::Window window = display.find_window("ZARN - exemples", browser, 30, 0.5);
    const Image list = window.capture();
    EXPECT_EQ(list.count(kMissingBadge, kBadgeColumns), 0) << "an example listed as not built";
    for (const Rgb& badge : kLevelBadge) EXPECT_GT(list.count(badge, kBadgeColumns), 0);

    // the last example, advanced 12 (paths), writes its lines and ends at once
    window.key("End");
    const long before = count_ink(window.capture(), kStatusText, kPanelBottom);
    window.key("Return");
    const Image after = window.wait_until(
        [&](const Image& i) { return count_ink(i, kStatusText, kPanelBottom) > before + 200; },
        "the panel telling the end of advanced 12", 30);
    EXPECT_EQ(count_ink(after, kFailureText, kPanelBottom), 0) << "the run was told as a failure";

    window.key("Escape");
    const e2e::Exit end = browser.wait_exit(10);
    EXPECT_TRUE(end.exited) << browser.describe();
    EXPECT_EQ(end.status, 0);
}

// Unpacked from the zip, the browser finds the examples beside it in bin/, and the gallery's
// pictures and the sources in the folder above.
TEST_F(Wine, BrowserOfTheZipShowsPicturesAndSources) {
    using namespace browser_view;
    const char* package = std::getenv("ZARN_WINDOWS_PACKAGE_BIN");
    if (!package) GTEST_SKIP() << "ZARN_WINDOWS_PACKAGE_BIN is not set (tools/test_windows.sh sets it)";
    e2e::Display display;
    WineProgram browser(display, "zarn_examples_browser", package);
    e2e::Window window = display.find_window("ZARN - exemples", browser, 30, 0.5);
    // hello world, selected first: its picture, black with its magenta greeting
    const Image list = window.wait_until(
        [](const Image& i) { return i.count(e2e::kBlack, kPictureBox) > 20000; }, "hello world's picture", 10);
    EXPECT_EQ(list.count(kMissingBadge, kBadgeColumns), 0) << "an example listed as not built";
    EXPECT_GT(list.count_where([](Rgb p) { return e2e::shade_of(e2e::kMagenta, p); }, kPictureBox), 10);
    window.key("s");
    window.wait_until(
        [](const Image& i) { return count_ink(i, kCode, kCodeArea) > 100 && count_ink(i, kComment, kCodeArea) > 100; },
        "hello world's source, its code and its comments", 10);
    window.key("Escape");  // back to the list
    window.key("Escape");
    const e2e::Exit end = browser.wait_exit(10);
    EXPECT_TRUE(end.exited) << browser.describe();
    EXPECT_EQ(end.status, 0);
}
