// beginner_3_random prints its three lines, in their formats, with no display at all and
// different values from run to run; beginner_10_library_informations shows its whole text
// inside the window and ends on Escape only.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rig.h"

namespace {

// ------------------------------------------------------------------ random numbers
struct DisplaylessRun {
    std::string output, error;
    int status = -1;
    double seconds = 0;
};

// Runs a built example from the repository root with no display of any kind in its
// environment, and collects what it writes.
DisplaylessRun run_without_display(const std::string& name) {
    char directory[] = "/tmp/zarn-e2e-random-XXXXXX";
    if (mkdtemp(directory) == nullptr) throw e2e::Failure("mkdtemp failed");
    const std::string error_file = std::string(directory) + "/stderr";
    const std::string command = "cd '" + e2e::repository_root() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                                e2e::bin_directory() + "/" + name + "' 2>'" + error_file + "'";
    DisplaylessRun run;
    const e2e::Clock::time_point start = e2e::Clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw e2e::Failure("cannot start " + name);
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    const int status = pclose(pipe);
    run.seconds = e2e::seconds_since(start);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream error(error_file);
    std::stringstream text;
    text << error.rdbuf();
    run.error = text.str();
    std::remove(error_file.c_str());
    rmdir(directory);
    return run;
}

// Without a display an example that opens a window says so in one line and ends with status 1.
TEST(NoDisplay, AWindowThatCannotOpenIsOneLineAndStatusOne) {
    const DisplaylessRun run = run_without_display("beginner_1_hello_world");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(std::count(run.error.begin(), run.error.end(), '\n'), 1) << run.error;
    EXPECT_NE(run.error.find("impossible d'ouvrir la fenêtre"), std::string::npos) << run.error;
    EXPECT_LT(run.seconds, 5.0);
}

TEST(BeginnerRandom, PrintsThreeLinesInTheirFormatsWithoutAnyDisplay) {
    const std::regex format(
        "Entier aléatoire entre 3 et 100 : (-?[0-9]+)\n"
        "Réel aléatoire entre 3\\.0 et 100\\.0 : (-?[0-9]+\\.[0-9]{6})\n"
        "Boolean aléatoire : (-?[0-9]+)\n");
    std::set<std::string> reals;
    for (int i = 0; i < 5; ++i) {
        const DisplaylessRun run = run_without_display("beginner_3_random");
        EXPECT_EQ(run.status, 0) << run.error;
        EXPECT_EQ(run.error, "");
        EXPECT_LT(run.seconds, 5.0);  // waits for nothing
        std::smatch m;
        ASSERT_TRUE(std::regex_match(run.output, m, format)) << run.output;
        if (i == 0)
            e2e::save_output_screenshot("beginner_3_random", "$ build/bin/beginner_3_random\n" + run.output,
                                        e2e::Picture::varies);  // values drawn by chance
        const int integer = std::stoi(m[1]);
        EXPECT_GE(integer, 3);
        EXPECT_LE(integer, 100);
        const double real = std::stod(m[2]);
        EXPECT_GE(real, 3.0);
        EXPECT_LE(real, 100.0);
        const int truth = std::stoi(m[3]);
        EXPECT_TRUE(truth == 0 || truth == 1) << truth;
        reals.insert(m[2]);
    }
    // Seeded anew at each run: the reals (six decimals) do not repeat.
    EXPECT_GE(reals.size(), 4u);
}

// ------------------------------------------------------------------ library information
const char kInfoTitle[] = "beginner - 10 - library informations";

// Rows of the image holding green text, gathered in bands: one band per line of text that
// shows something. A line's own rows may leave a blank row or two between them (an
// underscore lies below the rest of its line), while lines are nine rows apart at least.
std::vector<e2e::Rect> text_bands(const e2e::Image& image) {
    constexpr int kGapInsideALine = 3;
    auto green = [](e2e::Rgb c) { return e2e::shade_of(e2e::kGreen, c); };
    std::vector<e2e::Rect> bands;
    int start = -1, last = -1;  // first and last inked rows of the band being gathered
    for (int y = 0; y <= image.height; ++y) {
        const bool inked = y < image.height &&
                           image.count_where(green, e2e::Rect{0, y, image.width, 1}) > 0;
        if (inked) {
            if (start < 0) start = y;
            last = y;
        }
        if (start >= 0 && (y == image.height || (!inked && y - last > kGapInsideALine))) {
            bands.push_back(image.bounds_where(green, e2e::Rect{0, start, image.width, last + 1 - start}));
            start = -1;
        }
    }
    return bands;
}

TEST(BeginnerLibraryInformations, ShowsTheWholeTextInsideTheWindowUntilEscape) {
    e2e::Display display;
    e2e::Program program(display, "beginner_10_library_informations");
    e2e::Window window = display.find_window(kInfoTitle, program);
    ASSERT_EQ(window.geometry().width, 640);
    ASSERT_EQ(window.geometry().height, 480);
    const e2e::Image shown = window.capture();
    // the text shows the source address, by default the folder the library was built from
    window.save_screenshot("beginner_10_library_informations", e2e::Picture::varies);

    // Green text on black only (the box's outline and background are black too).
    EXPECT_EQ(shown.count_where([](e2e::Rgb c) {
        return c != e2e::kBlack && !e2e::shade_of(e2e::kGreen, c);
    }),
              0);
    // The text lies inside a box at (10, 10) that fits the window: outline (1 pixel) and
    // margin (4 pixels) inside 640 x 480.
    const e2e::Rect text = shown.bounds_where([](e2e::Rgb c) { return e2e::shade_of(e2e::kGreen, c); });
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE((e2e::Rect{15, 15, 640 - 15 - 5, 480 - 15 - 5}.contains(text))) << text;
    EXPECT_GT(text.width, 400);
    EXPECT_GT(text.height, 400);

    // Nineteen lines, three of them empty: sixteen bands of ink.
    const std::vector<e2e::Rect> bands = text_bands(shown);
    ASSERT_EQ(bands.size(), 16u);
    // The address line keeps its four leading blanks, the last line its one.
    EXPECT_GE(bands[4].x, bands[3].x + 10) << bands[4] << " / " << bands[3];
    EXPECT_GE(bands[15].x, bands[14].x + 2) << bands[15] << " / " << bands[14];
    // Lines follow one another every font height + line spacing (9) pixels, the empty ones
    // (the 6th, 9th and 17th) included.
    const int line_of_band[16] = {0, 1, 2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 15, 17, 18};
    const int step = int(std::lround((bands[15].y - bands[0].y) / 18.0));
    EXPECT_GE(step - 9, 13);  // a font of 12 pixels is 13 to 16 pixels high
    EXPECT_LE(step - 9, 16);
    for (int b = 0; b < 16; ++b) {
        EXPECT_NEAR(bands[b].y, bands[0].y + step * line_of_band[b], 3) << "band " << b;
    }

    // Other keys change nothing and do not end it.
    for (const char* key : {"a", "Return", "space", "q", "F1"}) {
        window.key(key);
        e2e::sleep_seconds(0.3);
        ASSERT_TRUE(program.running()) << key;
        EXPECT_EQ(window.capture().pixels, shown.pixels) << key;
    }
    window.key("Escape");
    e2e::Exit end;
    ASSERT_TRUE(program.ends_within(5, &end)) << program.describe();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), "");
}

}  // namespace
