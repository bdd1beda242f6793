// beginner_6_keyboard and beginner_8_mouse_keyboard_timer in a real X server: which key
// brings which answer and how long it stays; which causes end each of the four combined
// waits, and the delays, each counted from its own wait.
//
// What a window should show is drawn in this process by the library itself, on SDL's
// off-screen driver, from the texts and positions that the example is meant to use; the
// example's window must show exactly those pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "internal.h"
#include "reference.h"
#include "rig.h"

#include <X11/Xlib.h>  // last: its macros (None, Bool...) stay out of the other headers

namespace {

using e2e::differences;
using e2e::expect_shows;
using e2e::Image;
using e2e::Rect;
using e2e::Reference;
using e2e::Rgb;

// ------------------------------------------------------------------ keyboard

const char* const kPressK = "Appuyez sur la touche k";

// beginner_6_keyboard: the instruction, and the answer under it when there is one.
Image keyboard_screen(Reference& reference, const char* answer) {
    reference.clear();
    ZARN_draw_text(10, 10, kPressK, ZARN_rgba(0, 255, 0, 255));
    if (answer) ZARN_draw_text(10, 30, answer, ZARN_rgba(0, 255, 0, 255));
    return reference.image();
}

struct KeyCase {
    const char* name;  // the test's name
    const char* key;   // an X key name
    bool right;        // whether it is the key k
    bool caps_lock;    // Caps Lock is on before the program starts
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class BeginnerKeyboard : public testing::TestWithParam<KeyCase> {};

// Only the key's code counts: with Caps Lock on, k types K and is still the key k. (Shift
// could not show it: its own press is a key press, which ends the wait.)
TEST_P(BeginnerKeyboard, AnswersForTheKeyAndEndsTwoSecondsAfterIt) {
    const KeyCase& c = GetParam();
    Reference reference(640, 480);
    e2e::Display display;
    if (c.caps_lock) {
        display.key("Caps_Lock");
        ::Window root, child;
        int root_x, root_y, x, y;
        unsigned mask = 0;
        XQueryPointer(display.connection(), DefaultRootWindow(display.connection()), &root, &child, &root_x,
                      &root_y, &x, &y, &mask);
        ASSERT_TRUE(mask & LockMask) << "Caps Lock is not on";
    }
    e2e::Program program(display, "beginner_6_keyboard");
    e2e::Window window = display.find_window("beginner - 6 - keyboard", program);
    expect_shows(window, keyboard_screen(reference, nullptr), "the instruction");
    // a click is no key
    window.click(100, 100);
    e2e::sleep_seconds(0.2);
    ASSERT_TRUE(program.running()) << program.describe();

    const e2e::Clock::time_point pressed = e2e::Clock::now();
    window.key(c.key);
    expect_shows(window,
                 keyboard_screen(reference, c.right ? "Bien !" : "Vous n'avez pas appuyé sur la touche k"),
                 std::string("the answer to ") + c.name);
    if (std::string(c.name) == "k") window.save_screenshot("beginner_6_keyboard");
    const e2e::Exit end = program.wait_exit(6);
    const double after = e2e::seconds_since(pressed);
    EXPECT_GE(after, 2.0);
    EXPECT_LE(after, 2.7);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, BeginnerKeyboard,
                         testing::Values(KeyCase{"k", "k", true, false}, KeyCase{"caps_lock_k", "k", true, true},
                                         KeyCase{"j", "j", false, false}, KeyCase{"digit", "5", false, false},
                                         KeyCase{"arrow", "Right", false, false},
                                         KeyCase{"escape", "Escape", false, false}),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ combined waits

const char* const kScreens[4] = {
    "Vous passerez à l'écran suivant en:\n    - appuyant sur une touche du clavier\n    - attendant quelques secondes.",
    "Vous passerez à l'écran suivant en:\n    - cliquant sur la souris\n    - attendant quelques secondes.",
    "Vous passerez à l'écran suivant en:\n    - appuyant sur une touche du clavier\n    - cliquant sur la souris.",
    "Vous passerez à l'écran suivant en:\n    - appuyant sur une touche du clavier\n    - cliquant sur la souris\n    - attendant quelques secondes.",
};

// A running beginner_8_mouse_keyboard_timer and the four screens it should show.
class Waits {
  public:
    Waits() : program_(display_, "beginner_8_mouse_keyboard_timer") {
        Reference reference(640, 480);
        for (const char* text : kScreens) {
            reference.clear();
            ZARN_draw_adapted_text_box(10, 10, text, 9, ZARN_rgba(0, 0, 0, 255), ZARN_rgba(0, 255, 0, 255),
                                       ZARN_rgba(0, 0, 0, 255), ZARN_TEXT_LEFT);
            screens_.push_back(reference.image());
        }
        window_ = std::make_unique<e2e::Window>(
            display_.find_window("beginner - 8 - mouse keyboard timer", program_, 15, 0));
    }

    e2e::Program& program() { return program_; }
    e2e::Window& window() { return *window_; }

    // Which screen (1 to 4) the window shows now, 0 if none.
    int screen() const {
        const Image now = window_->capture();
        for (int i = 0; i < 4; ++i)
            if (differences(now, screens_[i]) == 0) return i + 1;
        return 0;
    }
    // Waits until screen n shows, and returns when it was first seen. Fails after `timeout`.
    e2e::Clock::time_point wait_screen(int n, double timeout) {
        const e2e::Clock::time_point start = e2e::Clock::now();
        int last = 0;
        for (;;) {
            last = screen();
            if (last == n) return e2e::Clock::now();
            if (e2e::seconds_since(start) > timeout || !program_.running()) {
                ADD_FAILURE() << "screen " << n << " did not come within " << timeout << " s; screen "
                              << last << " shows; " << program_.describe();
                throw e2e::Failure("no screen " + std::to_string(n));
            }
            e2e::sleep_seconds(0.01);
        }
    }
    // Expects screen n to stay for `seconds`.
    void expect_stays(int n, double seconds, const std::string& what) {
        const e2e::Clock::time_point start = e2e::Clock::now();
        while (e2e::seconds_since(start) < seconds) {
            const int now = screen();
            if (now != n) {
                ADD_FAILURE() << what << ": screen " << now << " instead of " << n << " after "
                              << e2e::seconds_since(start) << " s";
                return;
            }
            e2e::sleep_seconds(0.05);
        }
    }
    // Expects the program to end at once with status 0.
    void expect_end_within(double seconds) {
        const e2e::Clock::time_point start = e2e::Clock::now();
        const e2e::Exit end = program_.wait_exit(seconds + 5);
        EXPECT_LE(e2e::seconds_since(start), seconds) << "the program did not end in time";
        EXPECT_TRUE(end.exited) << program_.describe();
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(program_.standard_output(), "");
        EXPECT_EQ(program_.standard_error(), "");
    }

  private:
    e2e::Display display_;
    e2e::Program program_;
    std::vector<Image> screens_;
    std::unique_ptr<e2e::Window> window_;
};

double between(e2e::Clock::time_point a, e2e::Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// With no input, screens 1, 2 and 4 pass after 5 seconds each; screen 3 waits however long.
// Screen 4's delay counts from its own wait, however long screen 3 lasted.
TEST(BeginnerWaits, WithoutInputTheDelaysPassAndScreenThreeWaits) {
    Waits waits;
    waits.wait_screen(1, 5);
    const e2e::Clock::time_point second = waits.wait_screen(2, 7);
    EXPECT_GE(waits.program().elapsed(), 5.0) << "screen 1 passed early";
    EXPECT_LE(waits.program().elapsed(), 6.5) << "screen 1 passed late";
    const e2e::Clock::time_point third = waits.wait_screen(3, 7);
    EXPECT_NEAR(between(second, third), 5.0, 0.25) << "screen 2's delay";
    waits.window().save_screenshot("beginner_8_mouse_keyboard_timer");
    waits.expect_stays(3, 6.0, "screen 3 without input");
    waits.window().key("space");
    const e2e::Clock::time_point fourth = waits.wait_screen(4, 1);
    EXPECT_LT(e2e::seconds_since(fourth), 0.5);
    waits.expect_stays(4, 4.7, "screen 4 before its delay");
    waits.expect_end_within(0.8);
    EXPECT_NEAR(e2e::seconds_since(fourth), 5.0, 0.4) << "screen 4's delay";
}

// Screen 1 ignores clicks and ends on a key; screen 2 ignores keys, and its delay starts
// afresh from its own wait; a click ends screen 3, and a key ends screen 4 at once.
TEST(BeginnerWaits, EachWaitEndsOnlyOnItsOwnCausesAndDelays) {
    Waits waits;
    const e2e::Clock::time_point first = waits.wait_screen(1, 5);
    waits.window().click(300, 300);
    waits.window().click(20, 20, 3);
    waits.expect_stays(1, 1.0, "screen 1 after clicks");
    e2e::sleep_seconds(3.0 - e2e::seconds_since(first));
    waits.window().key("a");
    const e2e::Clock::time_point second = waits.wait_screen(2, 0.5);
    const double started = waits.program().elapsed();
    waits.window().key("b");
    waits.window().type_text("z");
    waits.expect_stays(2, 4.0, "screen 2 after keys");
    const e2e::Clock::time_point third = waits.wait_screen(3, 2);
    EXPECT_NEAR(between(second, third), 5.0, 0.25) << "screen 2's delay, from its own wait";
    EXPECT_LT(started + between(second, third), 9.8) << "screen 2's delay counted from the start";
    waits.expect_stays(3, 0.5, "screen 3 (the input of earlier screens is not kept for it)");
    waits.window().click(200, 200);
    waits.wait_screen(4, 0.5);
    waits.window().key("Return");
    waits.expect_end_within(0.5);
}

// The other causes: a click ends screen 2, a key screen 3, and a click screen 4, each at once.
TEST(BeginnerWaits, TheOtherCausesEachEndTheirScreenAtOnce) {
    Waits waits;
    waits.wait_screen(1, 5);
    waits.window().key("Escape");
    waits.wait_screen(2, 0.5);
    waits.window().click(100, 400, 1);
    waits.wait_screen(3, 0.5);
    waits.window().key("x");
    waits.wait_screen(4, 0.5);
    waits.window().click(600, 20, 3);
    waits.expect_end_within(0.5);
}

}  // namespace
