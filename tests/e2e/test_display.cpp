// The connection to the display, on X servers that reset when their last client leaves (the
// default of Xvfb and of bare servers): a program keeps its connection from one window to the
// next, so that the server does not reset under it; when the server ends, the program says in
// one French line that its window lost its display; and a window that cannot open says why in
// French, SDL's and the display libraries' own English lines left out.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "rig.h"

#ifndef ZARN_DISPLAY_CASE
#error "ZARN_DISPLAY_CASE must name the display tests' own program"
#endif

namespace {

// The lines of a program's standard error.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool valid_utf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0, n = text.size(); i < n;) {
        const unsigned char c = s[i];
        const size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2
                                         : (c & 0xF0) == 0xE0   ? 3
                                         : (c & 0xF8) == 0xF0   ? 4
                                                                : 0;
        if (length == 0 || i + length > n || (length == 2 && c < 0xC2)) return false;
        for (size_t k = 1; k < length; ++k)
            if ((s[i + k] & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// Standard error holds `count` lines, each one of the library's own (valid UTF-8, "ZARN : "
// first), none of which carries the English words that Xlib, SDL or Wayland's library write.
::testing::AssertionResult library_lines_only(const std::string& error, size_t count) {
    const std::vector<std::string> lines = lines_of(error);
    if (lines.size() != count)
        return ::testing::AssertionFailure() << lines.size() << " lines instead of " << count << ":\n"
                                             << error;
    for (const std::string& line : lines) {
        if (line.compare(0, 7, "ZARN : ") != 0 || !valid_utf8(line))
            return ::testing::AssertionFailure() << "not a line of the library: " << line;
        for (const char* english : {"connection", "broken", "not available", "error", "XDG_RUNTIME_DIR"})
            if (line.find(english) != std::string::npos)
                return ::testing::AssertionFailure() << "English words (\"" << english << "\"): " << line;
    }
    return ::testing::AssertionSuccess();
}

// The top-level window titled `title` on a server without a window manager.
XWindowId bare_window(XDisplay* x, const std::string& title, double timeout = 5) {
    const e2e::Clock::time_point start = e2e::Clock::now();
    for (;;) {
        ::Window root_return, parent, *children = nullptr;
        unsigned count = 0;
        XWindowId found = 0;
        if (XQueryTree(x, DefaultRootWindow(x), &root_return, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                XTextProperty name;
                if (XGetWMName(x, children[i], &name) && name.value) {
                    if (std::string(reinterpret_cast<char*>(name.value), name.nitems) == title) found = children[i];
                    XFree(name.value);
                }
            }
            if (children) XFree(children);
        }
        if (found) return found;
        if (e2e::seconds_since(start) > timeout) throw e2e::Failure("no window titled \"" + title + "\"");
        e2e::sleep_seconds(0.02);
    }
}

// What a window manager's close button asks of the window: WM_DELETE_WINDOW, sent to it directly.
void ask_to_close(XDisplay* x, XWindowId window) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &event);
    XSync(x, False);
}

// A property of the root window, "" when it is not there (a reset of the server drops them all).
std::string root_property(XDisplay* x, const char* name) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, name, False), 0, 64, False, XA_STRING, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 8)
        value.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return value;
}

e2e::DisplayOptions resetting_server(bool window_manager) {
    e2e::DisplayOptions options;
    options.reset_when_last_client_leaves = true;
    options.window_manager = window_manager;
    return options;
}

// Windows freed and made again, with the program the server's only client: the server keeps
// its session (a property set on the root window before the cycles is still there after
// them), every window opens, and the program ends as usual when its last window is closed.
TEST(DisplayConnection, OutlivesEachWindowOnAServerThatResetsWhenItsLastClientLeaves) {
    e2e::Display display(15, resetting_server(false));
    XDisplay* x = display.connection();
    const char kMark[] = "ZARN_E2E_SESSION";
    XChangeProperty(x, DefaultRootWindow(x), XInternAtom(x, kMark, False), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>("avant"), 5);
    XSync(x, False);
    e2e::Program program(display, ZARN_DISPLAY_CASE, e2e::Audio::dummy, {}, {"cycles", "30"});
    program.wait_for_output_line("fenêtre 1");
    display.disconnect();  // from here on the program is the server's one client
    program.wait_for_output_line("cycles terminés", 60);
    display.reconnect();
    x = display.connection();
    EXPECT_EQ(root_property(x, kMark), "avant") << "the server reset between two windows";
    ask_to_close(x, bare_window(x, "display - cycles done"));
    const e2e::Exit end = program.wait_exit(10);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0) << program.describe();
    EXPECT_EQ(program.standard_error(), "");
}

// The X server ends while the window is shown, whether the program sleeps in a wait or polls
// for events: one French line names the lost display, and the program ends with status 1.
TEST(DisplayConnection, ServerThatEndsUnderTheWindowIsOneFrenchLineAndStatusOne) {
    struct Case {
        const char* program;
        const char* title;
    };
    const Case kCases[] = {
        {"beginner_1_hello_world", "beginner - 1 - hello world"},      // in ZARN_wait_seconds
        {"medium_1_keyboard_events", "medium - 1 - keyboard events"},  // polling ZARN_get_event
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.program);
        e2e::Display display(15, resetting_server(true));
        e2e::Program program(display, c.program);
        display.find_window(c.title, program);
        const std::string screen = display.name();
        display.end_server();
        const e2e::Exit end = program.wait_exit(10);
        EXPECT_TRUE(end.exited) << program.describe();
        EXPECT_EQ(end.status, 1) << program.describe();
        const std::string error = program.standard_error();
        EXPECT_TRUE(library_lines_only(error, 1));
        EXPECT_NE(error.find("la fenêtre a perdu son écran « " + screen + " »"), std::string::npos) << error;
    }
}

// A window that cannot open says why, in French, whatever SDL and the display libraries found.
TEST(DisplayConnection, WindowThatCannotOpenSaysWhyInFrench) {
    e2e::Display display;
    struct Case {
        const char* what;
        std::string program;
        std::vector<std::string> arguments, environment;
        size_t lines;       // the font's own line comes before the window's
        std::string cause;  // after "impossible d'ouvrir la fenêtre : "
    };
    const Case kCases[] = {
        {"no descriptor left, the X server named by DISPLAY alone", ZARN_DISPLAY_CASE, {"fonts", "32"}, {"SDL_VIDEODRIVER"}, 2, "trop de fichiers ouverts pour se connecter à l'écran « " + display.name() + " » (limite de 32 fichiers ouverts à la fois atteinte)"},
        {"DISPLAY names no server", "beginner_1_hello_world", {}, {"SDL_VIDEODRIVER", "DISPLAY=:64999"}, 1, "impossible de se connecter au serveur X de l'écran « :64999 » (variable DISPLAY)"},
        {"SDL_VIDEODRIVER names no driver", "beginner_1_hello_world", {}, {"SDL_VIDEODRIVER=zarn_aucun"}, 1, "le pilote vidéo « zarn_aucun » demandé par la variable SDL_VIDEODRIVER n'a pas pu démarrer"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        e2e::Program program(display, c.program, e2e::Audio::dummy, c.environment, c.arguments);
        const e2e::Exit end = program.wait_exit(20);
        EXPECT_TRUE(end.exited) << program.describe();
        EXPECT_EQ(end.status, 1) << program.describe();
        const std::string error = program.standard_error();
        EXPECT_TRUE(library_lines_only(error, c.lines));
        const std::vector<std::string> lines = lines_of(error);
        if (lines.empty()) continue;
        EXPECT_EQ(lines.back(), "ZARN : impossible d'ouvrir la fenêtre : " + c.cause);
        if (c.lines == 2) {
            EXPECT_NE(lines.front().find("trop de fichiers ouverts"), std::string::npos) << error;
        }
        EXPECT_EQ(program.standard_output().find("fenêtre ouverte"), std::string::npos);
    }
}

}  // namespace
