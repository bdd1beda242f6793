// End-to-end test rig: runs a built example program in a private X server (Xvfb, with the
// openbox window manager in it), finds its window, drives it with real input through XTest,
// reads the window's pixels, and collects the program's output, exit status and timing.
//
// Every wait has a timeout. A wait that runs out, or any failure of the rig itself, throws
// e2e::Failure with a message saying what was awaited; GoogleTest reports it and ends the test,
// and the destructors stop the program and the X server. Nothing here waits without end.
//
// A typical test, one launch per scenario:
//
//     e2e::Display display;                              // Xvfb + openbox, own display number
//     e2e::Program program(display, "beginner_1_hello_world");
//     e2e::Window window = display.find_window("beginner - 1 - hello world", program);
//     EXPECT_EQ(window.geometry().width, 640);
//     e2e::Image image = window.capture();
//     EXPECT_EQ(image.at(12, 125), e2e::Rgb(255, 0, 255));
//     window.key("a");
//     window.click(100, 100);
//     window.save_screenshot("beginner_1_hello_world");  // only when ZARN_GALLERY_DIR is set
//     e2e::Exit end = program.wait_exit(20);
//     EXPECT_EQ(end.status, 0);
//     EXPECT_NEAR(end.seconds, 10, 1);
//     EXPECT_EQ(program.standard_output(), "");
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Xlib's own types, without pulling <X11/Xlib.h> (and its macros: None, Status, Bool...) into
// every test.
typedef struct _XDisplay XDisplay;
typedef unsigned long XWindowId;
typedef unsigned long XKeySym;

namespace e2e {

// Thrown by the rig when something it waits for does not happen in time, or when it cannot
// do what it is asked (X server that does not start, unknown key name...).
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Monotonic clock used for every timing the rig reports.
using Clock = std::chrono::steady_clock;
// Seconds elapsed since `since`.
double seconds_since(Clock::time_point since);
// Sleeps for `seconds`.
void sleep_seconds(double seconds);

// The repository root (tests run there) and the directory of the built programs.
std::string repository_root();
std::string bin_directory();

// ------------------------------------------------------------------ pixels
// One opaque pixel colour.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    constexpr Rgb() = default;
    constexpr Rgb(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Rgb& o) const { return !(*this == o); }
};
// Prints "(r, g, b)", so that failed comparisons are readable.
std::ostream& operator<<(std::ostream& out, const Rgb& c);

constexpr Rgb kBlack(0, 0, 0);
constexpr Rgb kWhite(255, 255, 255);
constexpr Rgb kRed(255, 0, 0);
constexpr Rgb kGreen(0, 255, 0);
constexpr Rgb kBlue(0, 0, 255);
constexpr Rgb kMagenta(255, 0, 255);

// A rectangle of pixels: (x, y) is its top-left pixel; right() and bottom() are its last
// column and row (inclusive). An empty rectangle has width or height 0.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width - 1; }
    int bottom() const { return y + height - 1; }
    bool contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    // True when `inner` lies wholly inside this rectangle (an empty one always does).
    bool contains(const Rect& inner) const {
        return inner.empty() || (contains(inner.x, inner.y) &&
                                 contains(inner.right(), inner.bottom()));
    }
    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};
// Prints "x,y wxh (to right,bottom)".
std::ostream& operator<<(std::ostream& out, const Rect& r);

// A copy of a window's pixels (or of a part of it), row after row.
struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;

    bool empty() const { return pixels.empty(); }
    // The pixel at (x, y); throws Failure outside the image.
    Rgb at(int x, int y) const;
    // The part of the image inside `area` (clipped to the image).
    Image crop(const Rect& area) const;
    // Number of pixels equal to `c` / for which `test` is true, inside `area` (default: all).
    long count(Rgb c) const;
    long count(Rgb c, const Rect& area) const;
    long count_where(const std::function<bool(Rgb)>& test) const;
    long count_where(const std::function<bool(Rgb)>& test, const Rect& area) const;
    // Smallest rectangle holding every pixel equal to `c` / for which `test` is true, inside
    // `area` (default: all); empty when there is none.
    Rect bounds_of(Rgb c) const;
    Rect bounds_of(Rgb c, const Rect& area) const;
    Rect bounds_where(const std::function<bool(Rgb)>& test) const;
    Rect bounds_where(const std::function<bool(Rgb)>& test, const Rect& area) const;
    // Splits the pixels for which `test` holds, inside `area` (default: all), into text lines:
    // bands of rows holding such pixels, merged when fewer than `min_gap` rows without any
    // separate them (accents, dots). Each line is the bounding rectangle of its pixels, top
    // to bottom.
    std::vector<Rect> lines_where(const std::function<bool(Rgb)>& test, int min_gap = 3) const;
    std::vector<Rect> lines_where(const std::function<bool(Rgb)>& test, const Rect& area,
                                  int min_gap = 3) const;
    // Writes the image as an 8-bit RGB PNG file; throws Failure if it cannot.
    void save_png(const std::string& path) const;
};

// True for a pixel that is not black (anti-aliased text edges included).
bool not_black(Rgb c);
// True for a pixel whose hue is that of `c` at some strength on black: text drawn in `c` and
// blended onto a black background by its anti-aliased edges (each component is k * c / 255,
// within rounding). Black itself is not such a pixel. Use it as a predicate:
//     image.bounds_where([](e2e::Rgb p) { return e2e::shade_of(e2e::kGreen, p); })
bool shade_of(Rgb c, Rgb pixel);

// Gallery pictures (docs/gallery/<name>.png). With ZARN_GALLERY_DIR set (tools/refresh_gallery.sh
// sets it), a picture is written there as <name>.png. Otherwise a `fixed` picture is compared
// with the gallery's, pixel for pixel, and a difference is a failure, so that what the examples
// draw cannot drift from the gallery unseen; one that `varies` (it shows the time, chance or
// the folder it runs in) is not compared.
enum class Picture { fixed,
                     varies };

// A picture of a program's terminal output (light text on a dark background, in a monospace
// font), for the examples that open no window: written or compared as above.
void save_output_screenshot(const std::string& name, const std::string& output,
                            Picture picture = Picture::fixed);

// ------------------------------------------------------------------ X server
class Program;
class Window;

// How a Display's server runs. By default it never resets (-noreset) and openbox manages it.
struct DisplayOptions {
    // The server's own default: it resets (drops every window, property and atom of the
    // session) whenever its last client leaves.
    bool reset_when_last_client_leaves = false;
    // Without a window manager, windows are not framed, focused nor listed: find_window,
    // activate and close_window need one. A bare server's clients are the program and the
    // rig's own connection alone.
    bool window_manager = true;
};

// A private X server: Xvfb on a display number of its own (chosen by the server, -displayfd),
// screen 1280x1024x24, no TCP, with openbox running in it. The constructor returns once the
// window manager owns the screen (_NET_SUPPORTING_WM_CHECK set) and has managed a probe window
// of the rig, so that windows get frames, a close button, focus and full screen. The
// destructor stops openbox and Xvfb.
class Display {
  public:
    // `timeout` bounds the start of Xvfb and of openbox, each.
    explicit Display(double timeout = 15, const DisplayOptions& options = {});
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The display name, e.g. ":7", and the rig's own connection to it.
    const std::string& name() const { return name_; }
    XDisplay* connection() const { return x_; }
    // The screen's size (1280 x 1024).
    int screen_width() const;
    int screen_height() const;

    // Loads a keyboard layout with setxkbmap (e.g. "fr", or "us"), with an optional variant.
    // Call it before starting the program that will read the keys; type_text() then types
    // each character with the keycode (and shift level) that this layout gives it.
    void set_keyboard_layout(const std::string& layout, const std::string& variant = "");

    // Waits until a top-level window whose title (_NET_WM_NAME, else WM_NAME) is exactly
    // `title` is managed by the window manager, mapped and viewable, active (it has the
    // focus), and drawn: its pixels have stayed the same for a short while (settle_seconds)
    // after it appeared. `program`, when given, is watched meanwhile: if it ends first, the
    // failure names its exit status and standard error. Throws Failure after `timeout`.
    Window find_window(const std::string& title, Program& program, double timeout = 15,
                       double settle_seconds = 0.3);
    Window find_window(const std::string& title, double timeout = 15, double settle_seconds = 0.3);
    // True if a managed window with exactly this title exists now.
    bool has_window(const std::string& title) const;
    // Titles of all windows the window manager manages now (for failure messages).
    std::vector<std::string> window_titles() const;

    // Input that goes to whichever window has the focus or lies under the pointer.
    // Keys are named as X key symbols: "a", "A", "Return", "Escape", "space", "F1",
    // "Shift_L", "eacute"...; a name that is not a key symbol throws Failure.
    void key(const std::string& keysym);  // press then release
    void press_key(const std::string& keysym);
    void release_key(const std::string& keysym);
    // Types a UTF-8 text: for each character, the key that the current layout gives it is
    // pressed and released, with Shift and/or AltGr held when the character is on that level;
    // "\n" types Return and "\t" Tab. A character reachable only through a dead key (ê, ë...)
    // is typed as the dead key then the base letter. Throws Failure for a character the
    // layout does not have.
    void type_text(const std::string& utf8);
    // Types a UTF-8 text the way test tools and virtual keyboards do for characters that
    // may be on no key: each character's key symbol is put on a keycode that has none,
    // that keycode is pressed and released, and then emptied again. The program gets the
    // text with no key press of its own. Throws Failure if no keycode is free.
    void type_on_spare_key(const std::string& utf8);
    // Pointer, in root (screen) coordinates.
    void move_pointer_root(int x, int y);
    void press_button(int button = 1);
    void release_button(int button = 1);
    // Flushes the rig's requests and waits until the server has handled them.
    void sync() const;
    // A line on the state of the screen (manager running, mapped top-level windows), for
    // failure messages.
    std::string describe_screen() const;

    // The rig's own connection: closed, so that the server counts the program's connections
    // alone (a server that resets does so when they end), and opened again. Nothing that
    // talks to the server may be called while it is closed.
    void disconnect();
    void reconnect(double timeout = 5);
    // Ends the X server (and its window manager) now, as a user's session that ends would:
    // the programs' connections break. The rig's connection is closed first; nothing that
    // talks to the server may be called afterwards.
    void end_server();

  private:
    friend class Window;
    friend class Program;
    void stop();
    void check_wm_alive();  // throws (after stopping everything) if openbox died or is late
    Window find(const std::string& title, Program* program, double timeout, double settle);
    XWindowId root() const;
    unsigned long atom(const char* name) const;
    std::vector<XWindowId> managed_windows() const;
    std::string title_of(XWindowId w) const;
    XWindowId active_window() const;
    void key_code(unsigned keycode, bool press);
    void type_keysym(XKeySym sym, const std::string& what);

    std::string name_;
    DisplayOptions options_;
    XDisplay* x_ = nullptr;
    pid_t xvfb_ = -1;
    pid_t wm_ = -1;
    std::string home_;  // private HOME of the window manager (its config and cache)
    Clock::time_point wm_started_;
    double wm_timeout_ = 0;
};

// A top-level window of a program, found by Display::find_window. Coordinates given to its
// input operations are in the window's drawing area (as the program sees them); the rig turns
// them into root coordinates, since the window manager places and frames the window.
class Window {
  public:
    // `title` names the window in failure messages once it is gone.
    Window(Display& display, XWindowId id, std::string title = "")
        : display_(&display), id_(id), title_(std::move(title)) {}

    XWindowId id() const { return id_; }
    Display& display() const { return *display_; }
    // Its title now (_NET_WM_NAME, else WM_NAME); "" if the window is gone.
    std::string title() const;
    // False once the window has been destroyed or unmapped.
    bool exists() const;
    bool viewable() const;
    // True when it is the window manager's active (focused) window.
    bool active() const;
    // Its drawing area in root coordinates: x, y of its top-left pixel on the screen,
    // width and height of the drawing area (the frame excluded).
    Rect geometry() const;
    // The atoms of its _NET_WM_STATE, e.g. "_NET_WM_STATE_FULLSCREEN".
    std::vector<std::string> states() const;
    bool has_state(const std::string& state) const;

    // Its pixels now (the whole drawing area), and one pixel of it. Throws if it is gone.
    Image capture() const;
    Rgb pixel(int x, int y) const;
    // Captures until `test` holds for the capture, which is returned; throws Failure naming
    // `what` after `timeout` seconds.
    Image wait_until(const std::function<bool(const Image&)>& test, const std::string& what,
                     double timeout = 5) const;
    // Waits until its size is width x height (after a resize or full screen).
    void wait_for_size(int width, int height, double timeout = 5) const;

    // Its capture as the gallery picture <name>: written to ZARN_GALLERY_DIR (created if
    // needed) when that variable is set, else compared with the gallery's (see Picture).
    void save_screenshot(const std::string& name, Picture picture = Picture::fixed) const;

    // Asks the window manager to make this window the active one and waits until it is.
    void activate(double timeout = 5);
    // Keyboard input to this window: each first makes sure the window is active.
    // Key names as for Display::key.
    void key(const std::string& keysym);
    void press_key(const std::string& keysym);
    void release_key(const std::string& keysym);
    void type_text(const std::string& utf8);
    void type_on_spare_key(const std::string& utf8);
    // Pointer input, at (x, y) of the drawing area: moves the pointer there first.
    void click(int x, int y, int button = 1);
    void press_button(int x, int y, int button = 1);
    void release_button(int x, int y, int button = 1);
    void move_pointer(int x, int y);
    // Sends the close request that the window manager's close button sends: a
    // _NET_CLOSE_WINDOW request to the manager, which passes WM_DELETE_WINDOW to the program.
    void close_window();
    // Waits until the window is gone (destroyed or unmapped); throws after `timeout`.
    void wait_gone(double timeout = 5) const;

  private:
    void ensure_active();
    std::string label() const;  // "the window \"title\"", for messages
    Display* display_;
    XWindowId id_;
    std::string title_;
};

// ------------------------------------------------------------------ programs
// How the program's audio goes: nowhere (SDL's dummy driver), or into a file of the program's
// private temporary directory (SDL's disk driver; see Program::audio_file()).
enum class Audio { dummy,
                   disk };

// How a program ended.
struct Exit {
    bool exited = false;  // ended by exit() or return from main
    int status = -1;      // its exit status (when exited)
    int signal = 0;       // the signal that killed it (when not exited)
    double seconds = 0;   // from its start to its end
};

// A built example, bin/<name>, started in the repository root on the given display. Its
// standard output and error go to files of a private temporary directory and are read once
// the program has ended. The destructor kills it if it still runs and removes the directory.
class Program {
  public:
    // `environment` adds, replaces ("NAME=value") or removes ("NAME") variables for this
    // program. A `name` with a slash is the path of a program (a test's own), run as is with
    // `arguments`.
    Program(const Display& display, const std::string& name, Audio audio = Audio::dummy,
            const std::vector<std::string>& environment = {},
            const std::vector<std::string>& arguments = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    const std::string& name() const { return name_; }
    pid_t pid() const { return pid_; }
    // Seconds since the program was started.
    double elapsed() const;
    // True while the program has not ended.
    bool running();
    // Waits for the end; returns true if it ended within `seconds` (fills *end if given).
    bool ends_within(double seconds, Exit* end = nullptr);
    // Waits for the end and returns how it ended; throws Failure if it still runs after
    // `timeout` seconds.
    Exit wait_exit(double timeout);
    // Sends SIGKILL (if still running) and reaps it.
    void kill();

    // What the program wrote; complete only once it has ended (throws before that).
    std::string standard_output() const;
    std::string standard_error() const;
    // Waits until the program has written the line `line` on its standard output (which it
    // must flush); throws Failure, with the program's state, if it ends first or after
    // `timeout` seconds.
    void wait_for_output_line(const std::string& line, double timeout = 15);
    // The file SDL's disk audio driver writes into (with Audio::disk), and the private
    // temporary directory of this run.
    std::string audio_file() const { return directory_ + "/audio.raw"; }
    const std::string& directory() const { return directory_; }

    // "name: still running" or "name: exit status 3, standard error: ...", for messages.
    std::string describe();

  private:
    bool reap(bool block);
    std::string name_;
    std::string directory_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int raw_status_ = 0;
    Clock::time_point started_;
    Clock::time_point ended_at_;
};

}  // namespace e2e
