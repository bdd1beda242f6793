// medium_1_keyboard_events and medium_2_mouse_events in a real X server: the count of key
// presses and the release of q that ends the first; the count of motions, the label that
// follows the pointer and the click that ends the second.
//
// What a window should show is drawn in this process by the library itself, on SDL's
// off-screen driver, from the texts and positions that the example is meant to use; the
// example's window must show exactly those pixels.
#include <gtest/gtest.h>

#include <string>

#include "internal.h"
#include "reference.h"
#include "rig.h"

namespace {

using e2e::differences;
using e2e::expect_shows;
using e2e::Image;
using e2e::Rect;
using e2e::Reference;
using e2e::Rgb;

// True when the window shows `want` now and still 0.3 s later: an input changed nothing.
void expect_unchanged(e2e::Program& program, const e2e::Window& window, const Image& want,
                      const std::string& what) {
    e2e::sleep_seconds(0.3);
    ASSERT_TRUE(program.running()) << what << " ended the program: " << program.describe();
    std::string where;
    EXPECT_EQ(differences(window.capture(), want, &where), 0) << what << " changed the window:" << where;
}

// ------------------------------------------------------------------ keyboard events

// medium_1_keyboard_events after `count` key presses.
Image keyboard_screen(Reference& reference, int count) {
    reference.clear();
    const ZARN_Color green = ZARN_rgba(0, 255, 0, 255);
    ZARN_draw_text(10, 10, "Appuyer sur   q    pour quitter !", green);
    const std::string line = "Nombre de fois que l'on a appuyé sur une touche : " + std::to_string(count);
    ZARN_draw_text(10, 40, line.c_str(), green);
    return reference.image();
}

TEST(MediumKeyboardEvents, CountsPressesOnlyAndEndsOnTheReleaseOfQ) {
    Reference reference(640, 460);
    e2e::Display display;
    e2e::Program program(display, "medium_1_keyboard_events");
    e2e::Window window = display.find_window("medium - 1 - keyboard events", program);
    EXPECT_EQ(window.geometry().width, 640);
    EXPECT_EQ(window.geometry().height, 460);
    expect_shows(window, keyboard_screen(reference, 0), "the count at start");

    // a press counts, its release does not
    window.press_key("a");
    expect_shows(window, keyboard_screen(reference, 1), "after pressing a");
    window.release_key("a");
    expect_unchanged(program, window, keyboard_screen(reference, 1), "releasing a");
    // a key held for a second is one press, whatever the keyboard repeats
    window.press_key("x");
    e2e::sleep_seconds(1.0);
    window.release_key("x");
    expect_unchanged(program, window, keyboard_screen(reference, 2), "holding x");
    // the mouse changes nothing
    window.move_pointer(300, 200);
    window.click(300, 200);
    window.click(20, 20, 3);
    expect_unchanged(program, window, keyboard_screen(reference, 2), "the mouse");
    // ten more keys, the count passes to two digits
    window.type_text("bcdefghij");
    window.key("Escape");
    expect_shows(window, keyboard_screen(reference, 12), "after ten more keys");
    window.save_screenshot("medium_1_keyboard_events");
    // a character typed on no key of its own (as test tools and virtual keyboards send it)
    // is one press too, and its release does not end the program
    window.type_on_spare_key("É");
    expect_shows(window, keyboard_screen(reference, 13), "after an É typed on no key");
    expect_unchanged(program, window, keyboard_screen(reference, 13), "the end of the É");

    // Pressing q counts; a click while q is held does not end the program, since the click's
    // release is no release of q; releasing q ends it at once.
    window.press_key("q");
    expect_shows(window, keyboard_screen(reference, 14), "after pressing q");
    window.click(300, 200);
    expect_unchanged(program, window, keyboard_screen(reference, 14), "a click with q held");
    const e2e::Clock::time_point released = e2e::Clock::now();
    window.release_key("q");
    const e2e::Exit end = program.wait_exit(5);
    EXPECT_LT(e2e::seconds_since(released), 0.5) << "the release of q did not end the program at once";
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");
}

// ------------------------------------------------------------------ mouse events

// medium_2_mouse_events after `count` motions, the last one to (x, y).
Image mouse_screen(Reference& reference, int count, int x, int y) {
    reference.clear();
    const ZARN_Color green = ZARN_rgba(0, 255, 0, 255);
    ZARN_draw_text(10, 10, "Cliquez pour quitter !", green);
    const std::string line = "Nombre de fois que la souris a bougé : " + std::to_string(count);
    ZARN_draw_text(10, 40, line.c_str(), green);
    const std::string label = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    ZARN_draw_text(x, y, label.c_str(), green);
    return reference.image();
}

TEST(MediumMouseEvents, CountsMotionsLabelsThePointerAndEndsOnAClick) {
    Reference reference(640, 460);
    e2e::Display display;
    display.move_pointer_root(2, 2);  // away from where the window opens
    e2e::Program program(display, "medium_2_mouse_events");
    e2e::Window window = display.find_window("medium - 2 - mouse events", program);
    EXPECT_EQ(window.geometry().width, 640);
    EXPECT_EQ(window.geometry().height, 460);
    // before any motion, the label (0,0) at the top-left corner
    expect_shows(window, mouse_screen(reference, 0, 0, 0), "the window at start");

    // each motion adds one, however far it goes; the label is drawn at the pointer, even
    // where it runs out of the window
    struct Move {
        int x, y;
    };
    const Move moves[] = {{100, 200}, {101, 200}, {500, 30}, {615, 452}, {639, 459}, {320, 230}};
    int count = 0;
    for (const Move& m : moves) {
        window.move_pointer(m.x, m.y);
        expect_shows(window, mouse_screen(reference, ++count, m.x, m.y),
                     "after a motion to (" + std::to_string(m.x) + ", " + std::to_string(m.y) + ")");
        if (count == 4) window.save_screenshot("medium_2_mouse_events");
    }
    // keys change nothing and do not end it
    window.type_text("aq");
    window.key("Escape");
    window.key("Return");
    expect_unchanged(program, window, mouse_screen(reference, count, 320, 230), "the keys");

    // a press ends the program at once, without a redraw
    const e2e::Clock::time_point pressed = e2e::Clock::now();
    display.press_button(1);
    const e2e::Exit end = program.wait_exit(5);
    display.release_button(1);
    EXPECT_LT(e2e::seconds_since(pressed), 0.5) << "the click did not end the program at once";
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");
}

TEST(MediumMouseEvents, AClickBeforeAnyMoveEndsIt) {
    e2e::Display display;
    // the pointer waits where the window opens, and does not move
    display.move_pointer_root(display.screen_width() / 2, display.screen_height() / 2);
    e2e::Program program(display, "medium_2_mouse_events");
    e2e::Window window = display.find_window("medium - 2 - mouse events", program);
    ASSERT_TRUE(window.geometry().contains(display.screen_width() / 2, display.screen_height() / 2));
    const e2e::Clock::time_point pressed = e2e::Clock::now();
    display.press_button(3);
    display.release_button(3);
    const e2e::Exit end = program.wait_exit(5);
    EXPECT_LT(e2e::seconds_since(pressed), 0.5);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
}

}  // namespace
