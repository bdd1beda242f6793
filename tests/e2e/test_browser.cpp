// End-to-end tests of the examples browser (bin/zarn_examples_browser): its list of the 32
// examples by level, running one by a click and one by the keyboard, the list coming back when
// the example ends, an example that is not built shown greyed, the pictures of the gallery,
// quitting with Escape or by closing the window, and no busy loop while it waits; the source
// view and its paging; an example's standard error shown, however much it writes; the browser
// started from another working directory; a still pointer that selects nothing; a key held
// when an example ends that does not act on the list; a click on the list during a run that
// leaves the example in front; what an example prints on standard output, shown after it
// ends (in place of the picture for an example that opens no window); the colours of the
// source view and its commands wrapped, never cut.
//
// The rows are found by their number badges, boxes of the level's colour (grey for an
// example that is missing) at the left of each row, top to bottom.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "rig.h"

namespace fs = std::filesystem;

namespace {

using e2e::Image;
using e2e::Rect;
using e2e::Rgb;

const std::string kTitle = "ZARN - exemples";

// The 32 programs, in the order of the list: beginner, medium, advanced, each by number.
const char* const kPrograms[] = {
    "beginner_1_hello_world", "beginner_2_shapes", "beginner_3_random",
    "beginner_4_texts_and_boxes", "beginner_5_mouse", "beginner_6_keyboard", "beginner_7_prompt",
    "beginner_8_mouse_keyboard_timer", "beginner_9_colors", "beginner_10_library_informations",
    "medium_1_keyboard_events", "medium_2_mouse_events", "medium_3_prompt_events",
    "medium_4_events", "medium_5_exit", "medium_6_colors", "medium_7_time", "medium_8_full_screen",
    "medium_9_keyboard_accents", "medium_10_mouse_or_keyboard_access",
    "advanced_1_texts_and_boxes", "advanced_2_font", "advanced_3_music", "advanced_4_sound",
    "advanced_5_playlist", "advanced_6_image", "advanced_7_transparency", "advanced_8_zone_click",
    "advanced_9_animation", "advanced_10_read_xml_file", "advanced_11_animation_book",
    "advanced_12_paths"};
constexpr int kCount = 32;

// The browser's colours: the badges of the three levels and of a missing example, the text of
// a listed example (white) and of a missing one, the selected and running rows, the panel's
// texts.
constexpr Rgb kLevelBadge[3] = {Rgb(90, 200, 120), Rgb(240, 170, 60), Rgb(225, 95, 95)};
constexpr Rgb kMissingBadge(85, 85, 85);
constexpr Rgb kMissingText(125, 125, 125);
constexpr Rgb kSelection(44, 62, 100);
constexpr Rgb kRunning(92, 70, 30);
constexpr Rgb kStatusText(185, 192, 205);  // also the line of each listed example
constexpr Rgb kFailureText(240, 130, 110);

// Where the browser draws: the badges lie in the leftmost columns, the texts of a row right
// of them, and the preview panel (picture, then texts, then the last run's outcome) on the
// right.
const Rect kBadgeColumns{0, 30, 46, 640};
constexpr int kRowTextLeft = 48, kRowTextRight = 680;
const Rect kPanel{684, 30, 316, 640};
const Rect kPanelBottom{684, 466, 316, 190};
// The source view: the commands' colour, the code's, the line numbers' and their column.
constexpr Rgb kButton(52, 104, 168);
constexpr Rgb kCommand(250, 220, 120);
constexpr Rgb kCode(225, 230, 238);
constexpr Rgb kBackground(22, 26, 36);
const Rect kNumberColumn{38, 88, 14, 552};  // the last digit of each line number
const Rect kCodeArea{56, 88, 944, 560};
// The colours of the code: comments, strings, C's words, the library's names.
constexpr Rgb kComment(110, 170, 90);
constexpr Rgb kString(215, 150, 120);
constexpr Rgb kKeyword(200, 140, 230);
constexpr Rgb kLibrary(90, 190, 230);
// What an example printed, in the panel; the picture's frame, inside.
constexpr Rgb kOutput(225, 230, 238);
const Rect kPictureBox{689, 41, 294, 220};

struct Row {
    Rect badge;
    int level = -1;                                          // 0 beginner, 1 medium, 2 advanced; -1 for a grey badge
    Rect band() const { return {0, badge.y - 2, 700, 17}; }  // the whole row
    int x() const { return badge.x + badge.width / 2; }
    int y() const { return badge.y + badge.height / 2; }
};

// The rows of the list, top to bottom, from their badges.
std::vector<Row> find_rows(const Image& image) {
    std::vector<Row> rows;
    for (int level = -1; level < 3; ++level) {
        Rgb color = level < 0 ? kMissingBadge : kLevelBadge[level];
        for (const Rect& r : image.lines_where([color](Rgb p) { return p == color; }, kBadgeColumns, 2))
            rows.push_back({r, level});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.badge.y < b.badge.y; });
    return rows;
}

// The window once its list is drawn: find_window returns once the pixels have settled, which
// on a loaded machine may still be before the browser has drawn its rows.
Image listed_window(const e2e::Window& window) {
    return window.wait_until([](const Image& i) { return find_rows(i).size() == std::size_t(kCount); },
                             "the list of every example", 15);
}

// True for a pixel of text drawn in `c`, at its full strength or nearly (each component within
// `tolerance`): the middle of the strokes, not their anti-aliased edges.
bool ink(Rgb c, Rgb p, int tolerance) {
    auto near = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    return near(c.r, p.r) && near(c.g, p.g) && near(c.b, p.b);
}
long count_ink(const Image& image, Rgb c, const Rect& area, int tolerance = 24) {
    return image.count_where([c, tolerance](Rgb p) { return ink(c, p, tolerance); }, area);
}

Rect row_text(const Row& row) {
    return {kRowTextLeft, row.badge.y - 1, kRowTextRight - kRowTextLeft, row.badge.height + 2};
}

bool built(const std::string& bin, const char* program) {
    return access((bin + "/" + program).c_str(), X_OK) == 0;
}

// Checks that the list shows the 32 examples in order, each with its level's badge, or the
// grey badge and grey texts when its program is not in `bin`.
void expect_list(const Image& image, const std::string& bin) {
    std::vector<Row> rows = find_rows(image);
    ASSERT_EQ(rows.size(), std::size_t(kCount)) << "badges found in the list";
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(kPrograms[i]);
        const Row& row = rows[i];
        EXPECT_EQ(row.badge.height, 13);
        if (built(bin, kPrograms[i])) {
            EXPECT_EQ(row.level, i < 10 ? 0 : i < 20 ? 1
                                                     : 2);
            EXPECT_GT(count_ink(image, e2e::kWhite, row_text(row)), 20) << "white title";
            EXPECT_GT(count_ink(image, kStatusText, row_text(row)), 20) << "its line";
        } else {
            EXPECT_EQ(row.level, -1) << "a missing example has a grey badge";
            EXPECT_EQ(count_ink(image, e2e::kWhite, row_text(row)), 0);
            EXPECT_EQ(count_ink(image, kStatusText, row_text(row)), 0);
            EXPECT_GT(count_ink(image, kMissingText, row_text(row), 8), 20) << "grey title and reason";
        }
    }
    if (rows.size() > 1) {
        EXPECT_EQ(rows[1].badge.y - rows[0].badge.y, 17) << "one row per example";
    }
}

// Processes started by `pid` (its main thread) that still exist.
std::vector<pid_t> children_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    pid_t child;
    while (in >> child) children.push_back(child);
    return children;
}

std::string link_target(const std::string& path) {
    std::error_code error;
    fs::path target = fs::read_symlink(path, error);
    return error ? "" : target.string();
}

// Processor time used by `pid` until now, in seconds.
double cpu_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stol(field);  // utime, stime
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

// Waits until `test` holds; throws after `timeout` seconds, naming `what`.
void wait_for(const std::function<bool()>& test, const std::string& what, double timeout = 10) {
    e2e::Clock::time_point start = e2e::Clock::now();
    while (!test()) {
        if (e2e::seconds_since(start) > timeout) throw e2e::Failure("timed out waiting for " + what);
        e2e::sleep_seconds(0.02);
    }
}

// The browser's window once it is the active window again and shows the list again, no row
// marked as running (the example's window has gone).
void wait_back(e2e::Window& browser) {
    wait_for([&] { return browser.active(); }, "the list to get the focus back");
    browser.wait_until(
        [](const Image& image) {
            return find_rows(image).size() == kCount && image.count(kRunning) == 0;
        },
        "the list drawn again");
}

long status_pixels(const Image& image) { return count_ink(image, kStatusText, kPanelBottom); }

bool in_selection(const Image& image, const Row& row) {
    return image.count(kSelection, row.band()) > 200;
}

// ------------------------------------------------------------------ the list, a click

TEST(Browser, ListsTheExamplesRunsOneByAClickAndComesBackWhenItEnds) {
    e2e::Display display;
    e2e::Program browser(display, "zarn_examples_browser");
    e2e::Window window = display.find_window(kTitle, browser);
    EXPECT_EQ(window.geometry().width, 1000);
    EXPECT_EQ(window.geometry().height, 680);
    window.move_pointer(900, 660);  // over the panel: no row pointed at
    Image image = listed_window(window);
    expect_list(image, e2e::bin_directory());
    std::vector<Row> rows = find_rows(image);
    ASSERT_EQ(rows.size(), std::size_t(kCount));

    // Waiting for the user costs (almost) no processor time.
    double before = cpu_seconds(browser.pid());
    e2e::sleep_seconds(2);
    double used = cpu_seconds(browser.pid()) - before;
    testing::Test::RecordProperty("idle_cpu_seconds_in_2_s", std::to_string(used));
    EXPECT_LT(used, 0.2) << "the browser spins while idle";

    // A click on the first row runs hello world, from the repository root.
    window.click(rows[0].x(), rows[0].y());
    e2e::Window hello = display.find_window("beginner - 1 - hello world", browser);
    std::vector<pid_t> children = children_of(browser.pid());
    ASSERT_EQ(children.size(), 1u);
    std::string proc = "/proc/" + std::to_string(children[0]);
    EXPECT_EQ(link_target(proc + "/cwd"), e2e::repository_root());
    EXPECT_EQ(link_target(proc + "/exe"), e2e::bin_directory() + "/beginner_1_hello_world");
    EXPECT_TRUE(browser.running());

    // Closing the example ends it; the list comes back, its program reaped, and answers.
    hello.close_window();
    hello.wait_gone();
    wait_back(window);
    wait_for([&] { return children_of(browser.pid()).empty(); }, "the example to be reaped");
    EXPECT_GT(status_pixels(window.capture()), 20) << "the last run's outcome";
    window.move_pointer(rows[2].x() + 300, rows[2].y());
    window.wait_until([&](const Image& i) { return in_selection(i, rows[2]); },
                      "the pointed row selected");
    EXPECT_FALSE(in_selection(window.capture(), rows[0]));

    // Closing the list while an example runs ends both.
    window.click(rows[0].x(), rows[0].y());
    hello = display.find_window("beginner - 1 - hello world", browser);
    children = children_of(browser.pid());
    ASSERT_EQ(children.size(), 1u);
    window.close_window();
    e2e::Exit end = browser.wait_exit(10);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(children[0]))) << "the example still runs";
    EXPECT_EQ(browser.standard_error(), "");
}

// ------------------------------------------------------------------ the keyboard

TEST(Browser, RunsExamplesChosenWithTheKeysAndQuitsOnEscape) {
    e2e::Display display;
    e2e::Program browser(display, "zarn_examples_browser");
    e2e::Window window = display.find_window(kTitle, browser);
    window.move_pointer(900, 660);
    std::vector<Row> rows = find_rows(listed_window(window));
    ASSERT_EQ(rows.size(), std::size_t(kCount));

    // End chooses the last example, paths, which opens no window and prints the working
    // directory: it is run and the list shows how it ended.
    window.key("End");
    window.wait_until([&](const Image& i) { return in_selection(i, rows[kCount - 1]); },
                      "the last row selected");
    window.key("Return");
    // The outcome is drawn once the browser is done with the example: no row marked running
    // any more (the status line alone shows its label from the start of the run).
    window.wait_until([](const Image& i) { return status_pixels(i) > 20 && i.count(kRunning) == 0; },
                      "the outcome of the paths example");
    wait_for([&] { return children_of(browser.pid()).empty(); }, "the paths example to be reaped");

    // Home, then five times Down: the sixth example, keyboard, which ends two seconds after a
    // key.
    window.key("Home");
    for (int i = 0; i < 5; ++i) window.key("Down");
    window.wait_until([&](const Image& i) { return in_selection(i, rows[5]); }, "the sixth row selected");
    EXPECT_FALSE(in_selection(window.capture(), rows[0]));
    window.key("Return");
    e2e::Window keyboard = display.find_window("beginner - 6 - keyboard", browser);
    keyboard.key("k");
    keyboard.wait_gone(8);
    wait_back(window);
    wait_for([&] { return children_of(browser.pid()).empty(); }, "the example to be reaped");
    EXPECT_TRUE(in_selection(window.capture(), rows[5])) << "the list keeps its choice";

    window.key("Escape");
    e2e::Exit end = browser.wait_exit(5);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_NE(browser.standard_output().find("Répertoire courant : " + e2e::repository_root() + " \n"),
              std::string::npos)
        << browser.standard_output();
    EXPECT_EQ(browser.standard_error(), "");
}

// ------------------------------------------------------------------ missing example, pictures

// The browser started by hand: from a copy of the bin directory, with a working directory of
// the test's own (the rig starts programs from bin/ and the repository root only).
class StartedBrowser {
  public:
    StartedBrowser(const e2e::Display& display, const std::string& program, const std::string& cwd,
                   const std::string& output) {
        pid_ = fork();
        if (pid_ == 0) {
            int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            setenv("DISPLAY", display.name().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            unsetenv("WAYLAND_DISPLAY");
            if (chdir(cwd.c_str()) == 0) execl(program.c_str(), program.c_str(), (char*)nullptr);
            _exit(127);
        }
        if (pid_ < 0) throw e2e::Failure("fork failed");
    }
    ~StartedBrowser() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    bool running() {
        if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
        return !ended_;
    }
    // Its exit status, or -1 when it did not exit normally within `timeout`.
    int wait_exit(double timeout) {
        e2e::Clock::time_point start = e2e::Clock::now();
        while (running() && e2e::seconds_since(start) < timeout) e2e::sleep_seconds(0.01);
        return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

  private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

TEST(Browser, ShowsAMissingExampleGreyedAndTheGalleryPictures) {
    // A copy of bin/ without hello world (the browser itself copied, the other programs
    // linked), and a working directory whose gallery holds one picture, of uniform colour.
    char pattern[] = "/tmp/zarn-e2e-browser-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path base = pattern;
    fs::path bin = base / "bin", root = base / "root";
    fs::create_directories(bin);
    fs::create_directories(root / "docs" / "gallery");
    fs::create_directories(root / "data");
    for (const fs::directory_entry& file : fs::directory_iterator(e2e::bin_directory())) {
        std::string name = file.path().filename().string();
        if (name == "beginner_1_hello_world") continue;
        if (name == "zarn_examples_browser")
            fs::copy_file(file.path(), bin / name);
        else
            fs::create_symlink(file.path(), bin / name);
    }
    const Rgb kPictureColor(30, 140, 200);
    Image picture;
    picture.width = 64;
    picture.height = 48;
    picture.pixels.assign(64 * 48, kPictureColor);
    picture.save_png((root / "docs" / "gallery" / "beginner_4_texts_and_boxes.png").string());

    e2e::Display display;
    std::string output = (base / "output").string();
    StartedBrowser browser(display, (bin / "zarn_examples_browser").string(), root.string(), output);
    e2e::Window window = display.find_window(kTitle);
    window.move_pointer(900, 660);
    Image image = listed_window(window);
    expect_list(image, bin.string());
    std::vector<Row> rows = find_rows(image);
    ASSERT_EQ(rows.size(), std::size_t(kCount));
    EXPECT_EQ(rows[0].level, -1) << "hello world is missing from the copy";

    // Pointing at texts and boxes shows its picture, fitted to the panel; another example
    // without a picture shows none.
    auto picture_pixels = [&](const Image& i) { return i.count(kPictureColor, kPanel); };
    window.move_pointer(rows[3].x() + 200, rows[3].y());
    image = window.wait_until([&](const Image& i) { return picture_pixels(i) > 30000; },
                              "the picture of texts and boxes");
    Rect shown = image.bounds_of(kPictureColor, kPanel);
    EXPECT_NEAR(double(shown.width) / shown.height, 4.0 / 3.0, 0.02) << shown;
    window.move_pointer(rows[1].x() + 200, rows[1].y());
    window.wait_until([&](const Image& i) { return picture_pixels(i) == 0 && in_selection(i, rows[1]); },
                      "no picture for shapes");

    // The missing example, clicked or chosen with Return, runs nothing and says why.
    window.click(rows[0].x(), rows[0].y());
    window.wait_until([](const Image& i) { return count_ink(i, kFailureText, kPanel) > 20; },
                      "the reason shown in the panel");
    window.key("Return");
    e2e::sleep_seconds(1.5);
    EXPECT_TRUE(browser.running());
    EXPECT_TRUE(children_of(browser.pid()).empty());
    EXPECT_EQ(display.window_titles(), std::vector<std::string>{kTitle});

    window.key("Escape");
    EXPECT_EQ(browser.wait_exit(5), 0);
    std::ifstream in(output);
    std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(printed, "");
    std::error_code ignored;
    fs::remove_all(base, ignored);
}

}  // namespace

namespace {

// ------------------------------------------------------------------ the source view

// The number of lines of a file.
int line_count(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) ++n;
    return n;
}

bool in_source_view(const Image& image) {
    return count_ink(image, kCommand, {0, 30, 1000, 56}) > 200 && find_rows(image).empty();
}

// The rows of line numbers shown in the source view.
std::size_t numbered_lines(const Image& image) {
    return image.lines_where([](Rgb p) { return p != kBackground; }, kNumberColumn, 3).size();
}

TEST(Browser, ShowsTheSourceOfAnExamplePagedWithTheKeysBesideItsCommands) {
    e2e::Display display;
    e2e::Program browser(display, "zarn_examples_browser");
    e2e::Window window = display.find_window(kTitle, browser);
    window.move_pointer(900, 660);
    std::vector<Row> rows = find_rows(window.capture());
    ASSERT_EQ(rows.size(), std::size_t(kCount));

    // S on hello world: its 25 lines on one page, numbered, with the two commands.
    int hello_lines = line_count(e2e::repository_root() + "/beginner/1_hello_world.cpp");
    ASSERT_GT(hello_lines, 5);
    window.key("s");
    Image image = window.wait_until(in_source_view, "the source view");
    window.save_screenshot("browser_source_view");
    EXPECT_EQ(numbered_lines(image), std::size_t(hello_lines));
    EXPECT_GT(count_ink(image, kCode, kCodeArea) + count_ink(image, kLibrary, kCodeArea), 500) << "the code";
    EXPECT_GT(count_ink(image, kCommand, {0, 30, 1000, 56}), 1000) << "the two commands";
    // Coloured: the comments, the strings, C's words and the library's names, each in its
    // colour; the first line, a comment alone, has no ink of plain code.
    EXPECT_GT(count_ink(image, kComment, kCodeArea), 400) << "comments";
    EXPECT_GT(count_ink(image, kString, kCodeArea), 100) << "strings";
    EXPECT_GT(count_ink(image, kKeyword, kCodeArea), 40) << "C's words";
    EXPECT_GT(count_ink(image, kLibrary, kCodeArea), 400) << "ZARN_ names";
    std::vector<Rect> code_rows = image.lines_where([](Rgb p) { return p != kBackground; }, kCodeArea, 3);
    ASSERT_FALSE(code_rows.empty());
    EXPECT_GT(count_ink(image, kComment, code_rows[0]), 50);
    EXPECT_EQ(count_ink(image, kCode, code_rows[0]), 0);
    // the commands of hello world fit one line each
    auto command_rows = [](const Image& i) {
        return i.lines_where([](Rgb p) { return ink(kCommand, p, 24); }, Rect{140, 30, 860, 70}, 3).size();
    };
    EXPECT_EQ(command_rows(image), 2u);
    window.key("Escape");
    window.wait_until([](const Image& i) { return find_rows(i).size() == kCount; }, "the list back");
    EXPECT_TRUE(browser.running()) << "Escape in the source view goes back to the list only";

    // The panel's button on medium_4_events, a source longer than a page: paged by the keys.
    window.move_pointer(rows[13].x() + 300, rows[13].y());
    image = window.wait_until([&](const Image& i) { return in_selection(i, rows[13]); }, "events selected");
    Rect button = image.bounds_of(kButton, kPanel);
    ASSERT_FALSE(button.empty()) << "the source button";
    window.click(button.x + button.width / 2, button.y + button.height / 2);
    Image first = window.wait_until(in_source_view, "the source view of events");
    int events_lines = line_count(e2e::repository_root() + "/medium/4_events.cpp");
    std::size_t page = numbered_lines(first);
    ASSERT_GT(events_lines, int(page) + 10);
    EXPECT_GE(page, 30u);
    Image code = first.crop(kCodeArea);

    window.key("Next");  // Page Down
    Image second = window.wait_until([&](const Image& i) { return i.crop(kCodeArea).pixels != code.pixels; },
                                     "the next page");
    EXPECT_EQ(numbered_lines(second), page);
    window.key("End");
    Image last = window.wait_until([&](const Image& i) {
        return i.crop(kCodeArea).pixels != second.crop(kCodeArea).pixels;
    },
                                   "the last page");
    EXPECT_EQ(numbered_lines(last), page) << "the last page is full, ending on the last line";
    window.key("Home");
    window.wait_until([&](const Image& i) { return i.crop(kCodeArea).pixels == code.pixels; }, "the first page again");
    window.key("Down");
    window.wait_until([&](const Image& i) { return i.crop(kCodeArea).pixels != code.pixels; }, "one line down");
    window.key("Up");
    window.wait_until([&](const Image& i) { return i.crop(kCodeArea).pixels == code.pixels; }, "one line up");

    // Return in the source view runs the example; the list comes back when it ends.
    window.key("Return");
    e2e::Window events = display.find_window("medium - 4 events", browser);
    events.close_window();
    events.wait_gone();
    wait_back(window);

    // The longest names: the command with ZARN installed is wrapped over two lines, whole,
    // and the code starts below it, its page one line shorter.
    window.move_pointer(rows[19].x() + 300, rows[19].y());
    window.wait_until([&](const Image& i) { return in_selection(i, rows[19]); }, "mouse and keyboard state selected");
    window.key("s");
    Image longest = window.wait_until(in_source_view, "the source view of mouse and keyboard state");
    EXPECT_EQ(command_rows(longest), 3u);
    Rect commands = longest.bounds_where([](Rgb p) { return ink(kCommand, p, 24); }, Rect{0, 30, 1000, 100});
    Rect comment = longest.bounds_where([](Rgb p) { return ink(kComment, p, 24); }, Rect{56, 30, 944, 620});
    EXPECT_GT(comment.y, commands.y + commands.height) << "the code (a comment first) below the commands";
    const Rect below_box{38, 104, 14, 540};
    EXPECT_EQ(longest.lines_where([](Rgb p) { return p != kBackground; }, below_box, 3).size(), page - 1);
    window.key("Escape");
    window.wait_until([](const Image& i) { return find_rows(i).size() == kCount; }, "the list back");
    window.key("Escape");
    EXPECT_EQ(browser.wait_exit(5).status, 0);
}

// ------------------------------------------------------------------ standard error, working directory

TEST(Browser, ShowsWhatAnExampleWritesOnStandardErrorHoweverMuchItWrites) {
    // A copy of bin/ whose random example is a script that writes far more than a pipe holds
    // on standard error, then a last line, and fails.
    char pattern[] = "/tmp/zarn-e2e-browser-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path base = pattern;
    fs::path bin = base / "bin", root = base / "root";
    fs::create_directories(bin);
    fs::create_directories(root / "data");
    for (const fs::directory_entry& file : fs::directory_iterator(e2e::bin_directory())) {
        std::string name = file.path().filename().string();
        if (name == "beginner_3_random") continue;
        if (name == "zarn_examples_browser")
            fs::copy_file(file.path(), bin / name);
        else
            fs::create_symlink(file.path(), bin / name);
    }
    {
        std::ofstream script(bin / "beginner_3_random");
        script << "#!/bin/sh\n"
                  "i=0\n"
                  "while [ $i -lt 3000 ]; do\n"
                  "  echo \"ligne $i : quelque chose de long pour remplir le tube d'erreur bien vite\" >&2\n"
                  "  i=$((i + 1))\n"
                  "done\n"
                  "echo 'Impossible d'\"'\"'ouvrir la sortie audio' >&2\n"
                  "exit 3\n";
    }
    fs::permissions(bin / "beginner_3_random", fs::perms::owner_all);

    e2e::Display display;
    std::string output = (base / "output").string();
    StartedBrowser browser(display, (bin / "zarn_examples_browser").string(), root.string(), output);
    e2e::Window window = display.find_window(kTitle);
    window.move_pointer(900, 660);
    std::vector<Row> rows = find_rows(window.capture());
    ASSERT_EQ(rows.size(), std::size_t(kCount));
    long before = count_ink(window.capture(), kFailureText, kPanelBottom);

    window.click(rows[2].x(), rows[2].y());
    Image image = window.wait_until(
        [&](const Image& i) { return count_ink(i, kFailureText, kPanelBottom) > before + 400; },
        "the exit code and the standard error in the panel", 20);
    window.save_screenshot("browser_standard_error");
    // The outcome in the failure colour, then "Sortie d'erreur :" and its last lines.
    std::vector<Rect> lines = image.lines_where([](Rgb p) { return ink(kFailureText, p, 24); }, kPanelBottom, 2);
    EXPECT_GE(lines.size(), 5u) << "the exit code and several lines of standard error";
    EXPECT_TRUE(children_of(browser.pid()).empty());

    window.key("Escape");
    EXPECT_EQ(browser.wait_exit(5), 0);
    // The browser passes the example's standard error on, whole, to its own.
    std::ifstream in(output);
    std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GT(printed.size(), 3000u * 60u);
    EXPECT_NE(printed.find("ligne 2999 :"), std::string::npos);
    EXPECT_NE(printed.find("Impossible d'ouvrir la sortie audio\n"), std::string::npos);
    std::error_code ignored;
    fs::remove_all(base, ignored);
}

// ------------------------------------------------------------------ standard output

TEST(Browser, ShowsWhatAnExamplePrintsAndAWindowlessOnesOutputInPlaceOfAPicture) {
    // A copy of bin/ whose random example (no window) and texts and boxes (a window) are
    // scripts that print lines, and a gallery that has a picture for both.
    char pattern[] = "/tmp/zarn-e2e-browser-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path base = pattern;
    fs::path bin = base / "bin", root = base / "root";
    fs::create_directories(bin);
    fs::create_directories(root / "docs" / "gallery");
    fs::create_directories(root / "data");
    for (const fs::directory_entry& file : fs::directory_iterator(e2e::bin_directory())) {
        std::string name = file.path().filename().string();
        if (name == "beginner_3_random" || name == "beginner_4_texts_and_boxes") continue;
        if (name == "zarn_examples_browser")
            fs::copy_file(file.path(), bin / name);
        else
            fs::create_symlink(file.path(), bin / name);
    }
    const char* const scripts[][2] = {
        {"beginner_3_random", "echo 'Entier tiré : 42'\necho 'Réel tiré : 0.5'\necho 'Booléen tiré : 1'\n"},
        {"beginner_4_texts_and_boxes", "echo 'Une ligne écrite par un exemple à fenêtre'\n"},
    };
    const Rgb kPictureColor(30, 140, 200);
    for (const auto& script : scripts) {
        std::ofstream(bin / script[0]) << "#!/bin/sh\n"
                                       << script[1];
        fs::permissions(bin / script[0], fs::perms::owner_all);
        Image picture;
        picture.width = 64;
        picture.height = 48;
        picture.pixels.assign(64 * 48, kPictureColor);
        picture.save_png((root / "docs" / "gallery" / (std::string(script[0]) + ".png")).string());
    }

    e2e::Display display;
    std::string output = (base / "output").string();
    StartedBrowser browser(display, (bin / "zarn_examples_browser").string(), root.string(), output);
    e2e::Window window = display.find_window(kTitle);
    window.move_pointer(900, 660);
    std::vector<Row> rows = find_rows(listed_window(window));
    ASSERT_EQ(rows.size(), std::size_t(kCount));
    auto picture_pixels = [&](const Image& i) { return i.count(kPictureColor, kPanel); };
    auto printed_in_box = [](const Image& i) { return count_ink(i, kOutput, kPictureBox); };

    // Before any run: the windowless example shows no picture (it would be another run's
    // numbers) and no output yet.
    window.move_pointer(rows[2].x() + 200, rows[2].y());
    Image image = window.wait_until([&](const Image& i) { return in_selection(i, rows[2]); }, "random selected");
    EXPECT_EQ(picture_pixels(image), 0);
    EXPECT_EQ(printed_in_box(image), 0);

    // Run, it ends: its three lines take the picture's place.
    window.click(rows[2].x(), rows[2].y());
    image = window.wait_until([&](const Image& i) { return printed_in_box(i) > 150 && i.count(kRunning) == 0; },
                              "the output of random in the preview", 20);
    window.save_screenshot("browser_standard_output");
    EXPECT_EQ(window.capture().lines_where([](Rgb p) { return ink(kOutput, p, 24); }, kPictureBox, 2).size(), 3u);
    EXPECT_EQ(picture_pixels(image), 0);

    // An example with a window: its picture stays, what it printed comes under the outcome.
    window.click(rows[3].x(), rows[3].y());
    image = window.wait_until(
        [&](const Image& i) { return count_ink(i, kOutput, kPanelBottom) > 80 && i.count(kRunning) == 0; },
        "the output of texts and boxes under the outcome", 20);
    EXPECT_GT(picture_pixels(image), 30000);
    EXPECT_EQ(printed_in_box(image), 0);

    // Pointing back at random shows its own last output again.
    window.move_pointer(rows[2].x() + 200, rows[2].y());
    window.wait_until([&](const Image& i) { return in_selection(i, rows[2]) && printed_in_box(i) > 150; },
                      "the output of random kept");

    window.key("Escape");
    EXPECT_EQ(browser.wait_exit(5), 0);
    // and the browser passes the lines on to its own standard output, as they were
    std::ifstream in(output);
    std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(printed.find("Entier tiré : 42\nRéel tiré : 0.5\nBooléen tiré : 1\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Une ligne écrite par un exemple à fenêtre\n"), std::string::npos) << printed;
    std::error_code ignored;
    fs::remove_all(base, ignored);
}

TEST(Browser, StartedFromAnotherFolderFindsTheRepositoryAndRunsTheExamplesThere) {
    char pattern[] = "/tmp/zarn-e2e-browser-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path elsewhere = pattern;
    e2e::Display display;
    std::string output = (elsewhere / "output").string();
    StartedBrowser browser(display, e2e::bin_directory() + "/zarn_examples_browser", elsewhere.string(), output);
    e2e::Window window = display.find_window(kTitle);
    window.move_pointer(900, 660);
    Image image = window.capture();
    std::vector<Row> rows = find_rows(image);
    ASSERT_EQ(rows.size(), std::size_t(kCount));
    EXPECT_EQ(count_ink(image, kFailureText, kPanelBottom), 0) << "no warning about data/";

    // The gallery's picture of the image example, from the repository.
    window.move_pointer(rows[25].x() + 300, rows[25].y());
    window.wait_until([&](const Image& i) {
        Image picture = i.crop({kPanel.x + 4, 44, kPanel.width - 10, 214});
        long colourful = picture.count_where([](Rgb p) { return p != Rgb(22, 26, 36) && !(p == e2e::kBlack); });
        return in_selection(i, rows[25]) && colourful > 5000;
    },
                      "the picture of the image example");

    // The example runs from the repository root, and finds its image there.
    window.click(rows[25].x(), rows[25].y());
    e2e::Window example = display.find_window("advanced - 6 - image");
    std::vector<pid_t> children = children_of(browser.pid());
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(link_target("/proc/" + std::to_string(children[0]) + "/cwd"), e2e::repository_root());
    Image drawn = example.capture();
    EXPECT_GT(drawn.count_where(e2e::not_black), drawn.width * drawn.height / 10) << "the image drawn";
    example.close_window();
    example.wait_gone();
    wait_back(window);
    window.key("Escape");
    EXPECT_EQ(browser.wait_exit(5), 0);
    std::error_code ignored;
    fs::remove_all(elsewhere, ignored);
}

// ------------------------------------------------------------------ pointer, held keys, clicks

TEST(Browser, AStillPointerSelectsNothingAndAKeyHeldPastAnExampleDoesNotActOnTheList) {
    e2e::Display display;
    // Where the window lies, and the row under a pointer put over the sixth example.
    Rect area;
    std::vector<Row> rows;
    {
        e2e::Program first(display, "zarn_examples_browser");
        e2e::Window window = display.find_window(kTitle, first);
        area = window.geometry();
        rows = find_rows(window.capture());
        ASSERT_EQ(rows.size(), std::size_t(kCount));
        window.move_pointer(rows[5].x() + 300, rows[5].y());
        window.wait_until([&](const Image& i) { return in_selection(i, rows[5]); }, "a moving pointer selects");
        window.key("Escape");
        ASSERT_TRUE(first.ends_within(5));
    }

    // Started again under that still pointer: the first example stays selected.
    e2e::Program browser(display, "zarn_examples_browser");
    e2e::Window window = display.find_window(kTitle, browser);
    ASSERT_EQ(window.geometry(), area) << "the window opens at the same place";
    e2e::sleep_seconds(0.5);
    Image image = window.capture();
    EXPECT_TRUE(in_selection(image, rows[0]));
    EXPECT_FALSE(in_selection(image, rows[5])) << "the selection followed a pointer that did not move";

    // The information example ends on a press of Escape; Escape stays held past its end, long
    // enough for the key's auto-repeat to reach the list: the browser stays.
    window.move_pointer(rows[9].x() + 300, rows[9].y());
    window.wait_until([&](const Image& i) { return in_selection(i, rows[9]); }, "the tenth row");
    window.key("Return");
    e2e::Window info = display.find_window("beginner - 10 - library informations", browser);
    info.press_key("Escape");
    info.wait_gone();
    wait_back(window);
    e2e::sleep_seconds(1.5);
    display.release_key("Escape");
    e2e::sleep_seconds(0.3);
    EXPECT_TRUE(browser.running()) << "a held Escape quit the list";
    // A fresh press acts again.
    window.key("Up");
    window.wait_until([&](const Image& i) { return in_selection(i, rows[8]); }, "a fresh key acting");
    window.key("Escape");
    EXPECT_EQ(browser.wait_exit(5).status, 0);
}

TEST(Browser, AClickOnTheListWhileAnExampleRunsLeavesTheExampleInFront) {
    e2e::Display display;
    e2e::Program browser(display, "zarn_examples_browser");
    e2e::Window window = display.find_window(kTitle, browser);
    window.move_pointer(900, 660);
    std::vector<Row> rows = find_rows(window.capture());
    ASSERT_EQ(rows.size(), std::size_t(kCount));
    window.click(rows[0].x(), rows[0].y());
    e2e::Window hello = display.find_window("beginner - 1 - hello world", browser);

    // A click on the list, beside the example's window: the browser steps aside.
    Rect outer = window.geometry(), inner = hello.geometry();
    int x = rows[20].x(), y = rows[20].y();
    ASSERT_FALSE(inner.contains(outer.x + x, outer.y + y)) << "the click must miss the example";
    window.click(x, y);
    wait_for([&] { return !window.viewable(); }, "the browser to step aside");
    wait_for([&] { return hello.active(); }, "the example in front");
    EXPECT_TRUE(hello.viewable());
    EXPECT_TRUE(browser.running());

    // When the example ends, the list comes back in front.
    hello.close_window();
    hello.wait_gone();
    wait_for([&] { return window.viewable(); }, "the list shown again");
    wait_back(window);
    window.key("Escape");
    EXPECT_EQ(browser.wait_exit(5).status, 0);
}

}  // namespace
