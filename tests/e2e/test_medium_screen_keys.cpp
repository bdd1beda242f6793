// medium_8_full_screen, medium_9_keyboard_accents and medium_10_mouse_or_keyboard_access in a
// real X server: the four full-screen stages read back from the window's geometry on the
// screen and from its pixels, accented characters typed on a French layout, the device-state
// lines following a held key and the left button only; and, in this process, the library's
// mouse positions in full screen.
//
// What each window should show is drawn in this process by the library itself, on SDL's
// off-screen driver, from the texts and positions that the example is meant to use; the
// example's window must show exactly those pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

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

// ------------------------------------------------------------------ full screen

// The drawing area of width x height as a full-screen window shows it, scaled into `shown`
// (a rectangle of the window's capture): each pixel of the drawing area is read at the centre
// of the part of the screen that shows it.
Image unscale(const Image& screen, const Rect& shown, int width, int height) {
    Image out;
    out.width = width;
    out.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.pixels.push_back(screen.at(shown.x + int((x + 0.5) * shown.width / width),
                                           shown.y + int((y + 0.5) * shown.height / height)));
    return out;
}

// Where a full-screen window of the screen's size shows a drawing area of width x height:
// scaled as much as the screen allows with its proportions kept, and centred.
Rect scaled_area(int screen_w, int screen_h, int width, int height) {
    if (double(screen_w) / width <= double(screen_h) / height) {
        const int h = int(double(height) * screen_w / width);
        return Rect{0, (screen_h - h) / 2, screen_w, h};
    }
    const int w = int(double(width) * screen_h / height);
    return Rect{(screen_w - w) / 2, 0, w, screen_h};
}

// One screen of medium_8_full_screen for a size and a mode, as the example draws it.
Image full_screen_stage(int width, int height, bool full_screen) {
    Reference reference(width, height);
    const ZARN_Color black = ZARN_rgba(0, 0, 0, 255), red = ZARN_rgba(255, 0, 0, 255);
    ZARN_draw_filled_rectangle(0, 0, width, height, ZARN_rgba(255, 255, 0, 255));
    ZARN_draw_rectangle(0, 0, width, height, red);
    const int middle = height / 2;
    ZARN_draw_text(10, middle - 70, "Différentes résolutions d'écran vont défiler.", black);
    ZARN_draw_text(10, middle - 50, "Ces résolutions seront testées en mode plein écran et en mode fenêtre.", black);
    ZARN_draw_text(10, middle - 30, "Veuillez attendre la fin de la démonstration.", black);
    const std::string resolution = "Résolution : " + std::to_string(width) + " X " + std::to_string(height);
    ZARN_draw_text(10, middle, resolution.c_str(), black);
    ZARN_draw_text(10, middle + 20, full_screen ? "Mode : Plein écran" : "Mode : fenêtre", black);
    ZARN_draw_text(10, middle + 50, "Appuyer sur une touche pour continuer.", red);
    return reference.image();
}

TEST(MediumFullScreen, FourStagesShownAtTheirSizeAndModeOnTheScreen) {
    struct Stage {
        int width, height;
        bool full_screen;
        const char* key;  // the key that ends it: any key does
    };
    const Stage stages[] = {{640, 480, false, "space"},
                            {640, 480, true, "Return"},
                            {550, 160, false, "x"},
                            {550, 160, true, "Escape"}};
    e2e::Display display;
    e2e::Program program(display, "medium_8_full_screen");
    e2e::Window window = display.find_window("medium - 8 - full screen", program);
    const int screen_w = display.screen_width(), screen_h = display.screen_height();

    for (int i = 0; i < 4; ++i) {
        const Stage& s = stages[i];
        const std::string what = "stage " + std::to_string(i + 1);
        const Image want = full_screen_stage(s.width, s.height, s.full_screen);
        // Full screen covers the whole screen and shows the drawing area scaled, proportions
        // kept, black around it; the window mode shows it as it is, at the size set last.
        if (s.full_screen) {
            window.wait_for_size(screen_w, screen_h);
            EXPECT_EQ(window.geometry(), (Rect{0, 0, screen_w, screen_h})) << what;
            EXPECT_TRUE(window.has_state("_NET_WM_STATE_FULLSCREEN")) << what;
            const Rect area = scaled_area(screen_w, screen_h, s.width, s.height);
            const Image shown = expect_shows(window, want, what, [&](const Image& now) {
                return unscale(now, area, s.width, s.height);
            });
            EXPECT_EQ(shown.bounds_where(e2e::not_black), area) << what << ": where the drawing area shows";
        } else {
            window.wait_for_size(s.width, s.height);
            EXPECT_FALSE(window.has_state("_NET_WM_STATE_FULLSCREEN")) << what;
            expect_shows(window, want, what);
        }
        if (i == 0) window.save_screenshot("medium_8_full_screen");
        if (i == 0) {
            // clicks do not end a stage
            window.click(300, 200);
            window.click(20, 20, 3);
            e2e::sleep_seconds(0.3);
            EXPECT_EQ(window.geometry().width, 640) << "a click ended stage 1";
            EXPECT_EQ(differences(window.capture(), want), 0) << "a click changed stage 1";
        }
        window.key(s.key);
    }
    const e2e::Exit end = program.wait_exit(5);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");
}

// The library in this process, on the rig's X server: in full screen, the pointer's position
// polled with ZARN_get_mouse_position and the position of a click event are both in pixels of
// the drawing area, at its first size and at a size set while in full screen.
TEST(LibraryFullScreen, MousePositionsAreInDrawingAreaPixels) {
    e2e::Display display;
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const char* const title = "zarn - souris en plein écran";
    ZARN_create_window(title, "souris", 640, 480);
    struct Closer {
        ~Closer() { ZARN_free_window(); }  // before the X server goes
    } closer;
    ZARN_draw_filled_rectangle(0, 0, 640, 480, ZARN_rgba(0, 0, 255, 255));
    ZARN_actualise_window();
    e2e::Window window = display.find_window(title);
    const int screen_w = display.screen_width(), screen_h = display.screen_height();

    // Lets the library see what the X server sent until `done` holds, for at most 5 s.
    auto pump_until = [](const std::function<bool()>& done, const std::function<std::string()>& what) {
        const e2e::Clock::time_point start = e2e::Clock::now();
        while (!done()) {
            ZARN_actualise_window();
            if (e2e::seconds_since(start) > 5) throw e2e::Failure("timed out waiting for " + what());
            e2e::sleep_seconds(0.02);
        }
    };
    struct Case {
        int width, height;  // the drawing area's size
        int x, y;           // a position in it
    };
    const Case cases[] = {{640, 480, 100, 200}, {640, 480, 639, 0}, {550, 160, 429, 117}, {550, 160, 3, 159}};
    ZARN_enable_full_screen();
    for (const Case& c : cases) {
        if (ZARN_get_window_width() != c.width) ZARN_change_window_size(c.width, c.height);
        ASSERT_EQ(ZARN_get_window_width(), c.width);
        ASSERT_EQ(ZARN_get_window_height(), c.height);
        ASSERT_NE(ZARN_is_full_screen(), 0);
        ZARN_draw_filled_rectangle(0, 0, c.width, c.height, ZARN_rgba(0, 0, 255, 255));
        ZARN_actualise_window();
        const Rect area = scaled_area(screen_w, screen_h, c.width, c.height);
        pump_until([&] { return window.geometry() == Rect{0, 0, screen_w, screen_h} &&
                                window.capture().bounds_of(e2e::kBlue) == area; },
                   [] { return std::string("the drawing area to fill the screen"); });
        std::ostringstream what;
        what << c.width << "x" << c.height << " at (" << c.x << ", " << c.y << ")";
        // the screen pixel at the middle of those that show (x, y)
        const double scale = std::min(double(screen_w) / c.width, double(screen_h) / c.height);
        const int root_x = area.x + int((c.x + 0.5) * scale);
        const int root_y = area.y + int((c.y + 0.5) * scale);

        while (ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr) != ZARN_NONE) {
        }
        display.move_pointer_root(root_x, root_y);
        int x = -1, y = -1;
        auto last = [&] {
            return what.str() + " (last (" + std::to_string(x) + ", " + std::to_string(y) + "))";
        };
        pump_until([&] { ZARN_get_mouse_position(&x, &y); return x == c.x && y == c.y; },
                   [&] { return "the polled position " + last(); });
        display.press_button(1);
        display.release_button(1);
        int button = 0, state = -1;
        x = y = -1;
        pump_until([&] { return ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, &x, &y, &button, &state) ==
                                ZARN_MOUSE_BUTTON; }, [&] { return "the click " + last(); });
        EXPECT_EQ(x, c.x) << "click " << what.str();
        EXPECT_EQ(y, c.y) << "click " << what.str();
        EXPECT_EQ(button, ZARN_BUTTON_LEFT);
        EXPECT_EQ(state, ZARN_PRESSED);
    }
}

// ------------------------------------------------------------------ keyboard accents

// medium_9_keyboard_accents showing `character` (nothing when empty) under its instruction.
Image accents_screen(Reference& reference, const std::string& character) {
    reference.clear();
    ZARN_draw_text(10, 10, "Vous pouvez faire apparaitre les caractères accentué !", ZARN_rgba(0, 255, 0, 255));
    ZARN_draw_text(10, 100, character.c_str(), ZARN_rgba(0, 255, 0, 255));
    return reference.image();
}

TEST(MediumKeyboardAccents, DrawsTheTypedCharacterAndEndsTwoSecondsAfterEscape) {
    Reference reference(640, 480);
    e2e::Display display;
    display.set_keyboard_layout("fr");
    e2e::Program program(display, "medium_9_keyboard_accents");
    e2e::Window window = display.find_window("medium - 9 - keyboard accents", program);
    expect_shows(window, accents_screen(reference, ""), "the instruction alone");

    // each key replaces the character before it; ê comes from a dead key then e
    for (const char* character : {"é", "è", "à", "ç", "ù", "ê", "A"}) {
        window.type_text(character);
        expect_shows(window, accents_screen(reference, character), std::string("the character ") + character);
    }
    window.save_screenshot("medium_9_keyboard_accents");
    // a key that types nothing clears the character, and Escape's own pass does the same
    window.key("Right");
    expect_shows(window, accents_screen(reference, ""), "after an arrow key");
    window.type_text("z");
    expect_shows(window, accents_screen(reference, "z"), "the character z");
    // a character that comes with no key press of its own is drawn all the same
    window.type_on_spare_key("É");
    expect_shows(window, accents_screen(reference, "É"), "the character É typed on no key");
    const e2e::Clock::time_point escape = e2e::Clock::now();
    window.key("Escape");
    expect_shows(window, accents_screen(reference, ""), "after Escape");
    ASSERT_TRUE(program.running()) << "no pause after Escape: " << program.describe();
    const e2e::Exit end = program.wait_exit(6);
    const double after = e2e::seconds_since(escape);
    EXPECT_GE(after, 2.0);
    EXPECT_LE(after, 2.8);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");
}

// ------------------------------------------------------------------ device state

// medium_10_mouse_or_keyboard_access for a state of the devices.
Image device_screen(Reference& reference, bool a_held, int x, int y, bool left_held) {
    reference.clear();
    const ZARN_Color green = ZARN_rgba(0, 255, 0, 255);
    ZARN_draw_text(0, 20, a_held ? "L'utilisateur est en train d'appuyer sur la touche a" : "L'utilisateur n'est pas en train d'appuyer sur la touche a", green);
    const std::string position = "Position de la souris : (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    ZARN_draw_text(0, 40, position.c_str(), green);
    ZARN_draw_text(0, 60, left_held ? "L'utilisateur est en train de cliquer sur le bouton gauche de la souris." : "L'utilisateur n'est pas en train de cliquer sur le bouton gauche de la souris.",
                   green);
    return reference.image();
}

TEST(MediumDeviceState, LinesFollowTheHeldKeyThePointerAndTheLeftButtonOnly) {
    Reference reference(640, 480);
    e2e::Display display;
    e2e::Program program(display, "medium_10_mouse_or_keyboard_access");
    e2e::Window window = display.find_window("medium - 4 events", program, 15, 0);
    EXPECT_EQ(window.geometry().width, 640);
    EXPECT_EQ(window.geometry().height, 480);

    window.move_pointer(123, 45);
    expect_shows(window, device_screen(reference, false, 123, 45, false), "the pointer at (123, 45)");

    // a held key stays held on every pass, however long (the keyboard's repeat included)
    window.press_key("a");
    const Image held = device_screen(reference, true, 123, 45, false);
    expect_shows(window, held, "a held");
    for (int i = 0; i < 10; ++i) {
        e2e::sleep_seconds(0.12);
        EXPECT_EQ(differences(window.capture(), held), 0) << "a still held, " << i;
    }
    window.save_screenshot("medium_10_mouse_or_keyboard_access");
    window.release_key("a");
    expect_shows(window, device_screen(reference, false, 123, 45, false), "a released");

    window.press_button(200, 300, 1);
    expect_shows(window, device_screen(reference, false, 200, 300, true), "the left button held at (200, 300)");
    window.release_button(200, 300, 1);
    expect_shows(window, device_screen(reference, false, 200, 300, false), "the left button released");
    // the other buttons are not the left one
    for (int button : {3, 2}) {
        window.press_button(400 + button, 5, button);
        e2e::sleep_seconds(0.2);
        expect_shows(window, device_screen(reference, false, 400 + button, 5, false),
                     "button " + std::to_string(button) + " held");
        window.release_button(400 + button, 5, button);
    }
    window.move_pointer(639, 479);
    expect_shows(window, device_screen(reference, false, 639, 479, false), "the pointer at the last pixel");

    window.close_window();
    e2e::Exit end;
    ASSERT_TRUE(program.ends_within(5, &end)) << program.describe();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), "");
}

}  // namespace
