// The library's internal C++ core: the one place where its state lives, and the routines
// that the facilities share (off-screen image, events, waits, texts, messages).
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ZARN/ZARN_all.h"
#include "canvas.h"
#include "handles.h"
#include "poll_judge.h"

// Pixels are 0xAARRGGBB words (SDL_PIXELFORMAT_ARGB8888, the layout of ZARN_Color and of the
// off-screen image), row after row, with straight (not premultiplied) alpha.
struct ZARN_Image {
    ZARN_HANDLE_STORAGE(zarn::Handle::image)
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// A loaded TrueType font (the default font is one too).
struct ZARN_Font {
    ZARN_HANDLE_STORAGE(zarn::Handle::font)
    TTF_Font* font = nullptr;
};

namespace zarn {

// ------------------------------------------------------------------ images
// Largest side, and largest pixel count, that the library makes an image of. An image of
// 2^25 pixels holds 128 MiB; loading a PNG needs nothing more (decoded in place), the other
// formats keep SDL2_image's decoded picture alive with it for a moment, and a progressive
// JPEG's decoder keeps every coefficient meanwhile: 384 MiB at most in all.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(1) << 25;
inline bool image_size_allowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}
// Loads the image from an opened descriptor (taken over and closed), named `name` in messages.
ZARN_Image* load_image_from(int fd, const char* name);

// ------------------------------------------------------------------ events
// One input as the library delivers it, already translated from SDL.
struct InputEvent {
    int kind = ZARN_NONE;      // ZARN_KEY, ZARN_MOUSE_BUTTON, ZARN_MOUSE_MOTION, ZARN_PROMPT
    int key = 0;               // ZARN_KEYBOARD_* code
    int modifier = 0;          // modifier state (SDL 1.2 KMOD_* values)
    int character = 0;         // code point typed by a key press, 0 if none
    int state = ZARN_PRESSED;  // ZARN_PRESSED or ZARN_RELEASED (keys and buttons)
    int x = 0, y = 0;          // pointer position in drawing-area pixels
    int button = 0;            // ZARN_BUTTON_*
    bool repeat = false;       // a key press repeated by a held key
    std::string text;          // UTF-8 typed by a key press, or late; the line of a ZARN_PROMPT event
    ZARN_Prompt* prompt = nullptr;
};
// Kind of a queued input that only an input box takes: text that came after its key press
// had already gone out without it. Never delivered to the program.
constexpr int INPUT_LATE_TEXT = 100;

// Kinds of input that a blocking wait can end on.
enum WaitCause : unsigned {
    WAIT_KEY = 1u << 0,     // a key press
    WAIT_BUTTON = 1u << 1,  // a mouse-button press
};

// ------------------------------------------------------------------ state
struct TextCache;  // rendered lines, kept by text.cpp

// How fast the library lets a program's loop run (pace.cpp): when the last frame was shown,
// which inputs came and went since, and the run of empty polls going on.
struct Pacing {
    uint64_t refresh_ns = 0;           // one refresh of the window's display
    uint64_t shown_ns = 0;             // when the last frame was shown (0: none yet)
    uint64_t inputs_arrived = 0;       // inputs read from the system, counted
    uint64_t inputs_taken = 0;         // inputs taken from the queue (program, input box or wait)
    uint64_t inputs_taken_at_show = 0;  // inputs_taken when the last frame was shown
    bool polled_since_show = false;    // ZARN_get_event was called since the last frame
    PollJudge judge;                   // whether empty polls rest
    uint64_t host_ns = 0;              // when the host was last let run (the web's event loop)
};

struct Library {
    // window and its off-screen image (ARGB8888, width * height, row after row)
    SDL_Window* window = nullptr;
    // Where the display has a framebuffer of its own (X11), frames are copied into the
    // window's surface; elsewhere (Wayland) SDL's renderer shows them from a texture.
    bool window_surface = false;
    SDL_Renderer* renderer = nullptr;  // renderer path only
    SDL_Texture* texture = nullptr;    // renderer path only: the frame shown last
    // The off-screen image. Its changed() tells whether it was drawn on since the program last
    // had it shown (by ZARN_actualise_window or an input box's wait): only those shows mark
    // it shown.
    Canvas canvas;
    bool full_screen = false;
    // the hint of hint.cpp: whether the program had a frame shown, whether the hint was told,
    // and since when the program polls with drawings never shown (0: not yet)
    struct {
        bool shown = false;
        bool told = false;
        uint64_t polling_since_ns = 0;
    } hint;
    // the frame shown last, kept to show it again when the window is uncovered or resized
    std::vector<uint32_t> shown;
    int shown_width = 0;
    int shown_height = 0;
    // where the window's surface shows the drawing area (scaled in full screen), and the
    // surface that the frame shown last was copied into
    SDL_Rect view{0, 0, 0, 0};
    SDL_Surface* surface = nullptr;
    void* surface_pixels = nullptr;
    int surface_width = 0;
    int surface_height = 0;
    bool present_failure_reported = false;

    // input
    std::deque<InputEvent> queue;
    // Whose is typed text that finds no key press waiting for it (input_deliver.cpp): none
    // (it came with no key of its own), a press that went out without it, or a repeat of a
    // held key that was dropped.
    enum class StrayText : unsigned char { KEYLESS, LATE, REPEAT };
    StrayText stray_text = StrayText::KEYLESS;
    // Sees every input before it is delivered or waited on; returns true when it took the
    // input for itself (the input boxes use it). Null when no box exists.
    std::function<bool(InputEvent&)> input_filter;
    // Called with exit_data when the window is asked to close; null means "end the program".
    void (*exit_function)(void*) = nullptr;
    void* exit_data = nullptr;
    Pacing pace;

    // audio: closes the audio output if it is open (set by the audio facility)
    void (*close_audio)(void) = nullptr;

    // texts: the default font and the cache of rendered lines
    TTF_Font* default_font = nullptr;
    TextCache* text_cache = nullptr;

    // frame-rate pacing
    int frame_rate = 24;
    uint64_t next_frame_ns = 0;

    // random values: one generator for the whole run, seeded on first use
    std::mt19937_64 random_engine;
    bool random_seeded = false;
};

// The library's single state. It is built before any other static object of the library and
// never destroyed (its holder's destructor leaves it alone), so that no destructor touches SDL
// after exit() has begun. Reached directly, without a call, by every drawing.
union LibraryHolder {
    LibraryHolder();
    ~LibraryHolder() {}
    Library state;
};
extern LibraryHolder library_holder __attribute__((visibility("hidden")));
inline Library& library() { return library_holder.state; }

// True when a window is open.
inline bool has_window() { return library().window != nullptr; }

// ------------------------------------------------------------------ off-screen image
// Says once per `call_name`, on standard error, that no window is open and what the call
// therefore does ("aucune fenêtre n'est ouverte : <call_name> <effect>"). Drawing calls call it
// only from the branch where nothing is drawn, so that drawing costs nothing more.
void warn_no_window(const char* call_name, const char* effect);

// A filled rectangle, clipped to the image; nothing without a window.
void fill_rectangle(int64_t x, int64_t y, int64_t width, int64_t height, ZARN_Color color);
// Largest side, and largest pixel count, of a window's drawing area.
constexpr int kMaxWindowSide = 8192;
constexpr int64_t kMaxWindowPixels = int64_t(1) << 24;
// Shows the off-screen image in the window, at once (ZARN_actualise_window paces it first).
// The window's own shows (at its creation, at a new size) pass false: they do not count as
// the program's, and leave `changed` as it was.
void present(bool by_program = true);
// Tells once, on standard error, that drawings show only after ZARN_actualise_window, when
// the program has drawn but never had anything shown (hint.cpp) and then starts a blocking
// wait, ends (frees its window or returns with it open), or has polled for about a second.
void hint_on_wait();
void hint_on_poll();
void hint_on_end();
// A show of the program's: from then on the hint is never told.
void hint_on_show();
// Destroys the window and drops its image and pending inputs (SDL's video stays started).
void close_window();
// Shows the frame shown last once more (when the window is uncovered).
void show_again();
// (Re)creates the renderer's streaming texture at the image's size (renderer path only);
// false if it cannot be.
bool make_texture();
// Converts a position in the window's pixels (as SDL_GetMouseState gives it) to drawing-area
// pixels: they differ in full screen, where the drawing area is scaled to the screen.
void window_to_drawing(int* x, int* y);

// ------------------------------------------------------------------ events and waits
// Moves everything SDL has queued into the library's queue (translating it), handles
// exposure and close requests. Never blocks for long.
void pump_events();
// Takes the next input from the library's queue after the input filter; false when empty.
// Repeated key presses are dropped here.
bool take_input(InputEvent& out);
// Sleeps until something may have arrived, at most `timeout_ms` (negative: no limit).
void sleep_for_input(int64_t timeout_ms);
// Pacing (pace.cpp), on the platform's primitives. A frame is shown at most once per refresh
// of the display, unless it answers an input; a loop that polls back to back and finds
// nothing for a while rests briefly in ZARN_get_event.
// Reads the refresh rate of the window's display (a fallback where it reports none).
void pace_follow_display();
// Before ZARN_actualise_window shows a frame: sleeps for the rest of the refresh when the
// last frame was shown less than one refresh ago and no input is waiting or came meanwhile.
void pace_before_show();
// At the start of ZARN_get_event.
void pace_poll_starts();
// When ZARN_get_event found nothing pending: may rest up to about 1 ms, waking at once on
// input; true if input arrived meanwhile (it is then in the queue).
bool pace_poll_found_nothing();
// At the end of ZARN_get_event; `delivered` when it returned an event.
void pace_poll_ends(bool delivered);
// ZARN_delay_according_to_frame_rate: sleeps until one period of the frame rate after the
// last deadline, so that the pace does not drift; a pass late by less than a period catches
// up, one later still starts the pace again from now.
void pace_frame_rate();
// What a close request does: the exit function if one is registered, else the program ends.
void handle_close_request();
// Halts audio, closes fonts and SDL, and ends the program with `status` (exit(), not _exit()).
[[noreturn]] void shut_down_and_exit(int status);

// Translates an SDL2 key to its ZARN_KEYBOARD_* code (ZARN_KEYBOARD_UNKNOWN if none).
int key_from_sdl(SDL_Keycode key, SDL_Scancode scancode);
// The SDL2 key code for a ZARN_KEYBOARD_* code (SDLK_UNKNOWN if none).
SDL_Keycode sdl_key_from_zarn(int key);

// ------------------------------------------------------------------ texts
// The library's default font (embedded), opened on first use; null if it cannot be.
TTF_Font* default_font();
// A new face of the embedded font at `size` (the caller closes it); null if it cannot be.
TTF_Font* open_default_face(int size);
// Longest text, in bytes, that ZARN_draw_formatted_text draws: the rest is left out.
constexpr size_t kFormattedTextBytes = size_t(64) << 10;
// Starts SDL_ttf if needed; false if it cannot be.
bool start_ttf();
// Forgets the cached renderings made with `font` (call it before closing a font).
void forget_font(TTF_Font* font);
// Bytes that the cache of rendered lines holds at most, and holds now.
constexpr size_t kTextCacheBytes = size_t(4) << 20;
size_t text_cache_bytes();
// Full reset of the texts: closes the default font, empties the cache of rendered lines (and
// forgets which lines were seen once) and stops SDL_ttf. Safe to call at any time and
// repeatedly (it does nothing the second time); the next text call starts afresh, so a test
// or fuzzing run may call it between inputs. Fonts loaded from files do not survive it.
void close_text();
// Replaces every invalid UTF-8 sequence of `text` by U+FFFD.
std::string sanitize_utf8(const char* text);
// True when `text` is valid UTF-8 (then it needs no replacement).
bool valid_utf8(std::string_view text);
// Splits `text` at each '\n'.
std::vector<std::string> split_lines(const std::string& text);
// Height of a line box in `font`: every line of that font measures this high.
int line_height(TTF_Font* font);
// Size of the area that one line covers (its line box), measured without rendering it; an
// empty line is 0 x font height. The drawing of the line lies exactly inside it.
void measure_text(TTF_Font* font, std::string_view line, int* width, int* height);
// Draws one line (valid UTF-8) with its top-left corner at (x, y), clipped to the clip
// rectangle; only what the clip rectangle shows of a very long line is rendered.
void draw_text_clipped(TTF_Font* font, int64_t x, int64_t y, std::string_view line, ZARN_Color color,
                       int64_t cx, int64_t cy, int64_t cw, int64_t ch);
// Draws the C string `text` (any bytes; invalid UTF-8 is shown as U+FFFD) as one line at
// (x, y), clipped to the window. A null text draws nothing.
void draw_text_line(TTF_Font* font, int x, int y, const char* text, ZARN_Color color);

// Layout of a framed text box: where the outline lies and where each line is drawn, in 64
// bits, so that no position or size of int arguments can overflow.
struct BoxLayout {
    int64_t x = 0, y = 0, width = 0, height = 0;  // outline, outermost pixels included
    struct Line { std::string text; int64_t x, y; };
    std::vector<Line> lines;
};
// Outline thickness and inner margin between outline and text, in pixels.
constexpr int kBoxBorder = 1;
constexpr int kBoxMargin = 4;
// Lays out `text` in a box at (x, y). With width or height < 0 the box is fitted to the text.
BoxLayout layout_box(TTF_Font* font, int x, int y, int width, int height, const char* text,
                     int line_spacing, int justification, int horizontal, int vertical);
// Draws a laid-out box: background, outline, lines clipped to the inside.
void draw_box(TTF_Font* font, const BoxLayout& box, ZARN_Color border, ZARN_Color text,
              ZARN_Color background);
// Draws `text` framed in a box laid out as layout_box does; only the lines in sight are laid
// out and drawn.
void draw_framed_text(TTF_Font* font, int x, int y, int width, int height, const char* text, int line_spacing,
                      int justification, int horizontal, int vertical, ZARN_Color border, ZARN_Color text_color,
                      ZARN_Color background);
// The outline of the box that layout_box lays out, without its lines.
BoxLayout box_outline(TTF_Font* font, int x, int y, int width, int height, const char* text, int line_spacing,
                      int justification, int horizontal, int vertical);
// Width of a line of valid UTF-8, as it is drawn.
int64_t line_width(TTF_Font* font, std::string_view line);
// The valid UTF-8 `text` without its control characters (they have no glyph, and measure
// nothing): `text` itself when it holds none, else a view of `scratch`.
std::string_view without_controls(std::string_view text, std::string& scratch);

// ------------------------------------------------------------------ messages
// Writes one line on standard error, prefixed with "ZARN : " (printf format, French).
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a file that cannot be read: names the file and the working directory.
void report_file(const char* what, const char* file, const char* reason);

// The `size` bytes of `text` with each byte that is not part of valid UTF-8 shown as \xNN.
std::string escape_invalid_utf8(const char* text, size_t size);
// Length of the valid UTF-8 sequence at s[i] of the n bytes at s (shortest form, no surrogate,
// at most U+10FFFF), or 0 when the bytes there are not one.
size_t utf8_length_at(const unsigned char* s, size_t i, size_t n);
// French reason for a file that cannot be opened or read, from its errno.
const char* file_error_text(int error);
// A size in bytes as a message shows it ("16 Mio", "734 octets").
std::string size_text(uint64_t bytes);

// Every file the library reads is opened by one of the two calls below, which check the
// opened descriptor itself (never the path again, which could have been swapped meanwhile):
// it must be a regular file of at most `limit` bytes. Devices, FIFOs, sockets and directories
// are refused before anything is read, and opening never blocks. Each returns the descriptor
// (the caller closes it) and stores the file's size in *size (if not null), or returns -1 with
// the French reason in `reason`.
int open_regular_file(const char* path, uint64_t limit, uint64_t* size, std::string& reason);
// The same for the relative `name` inside `directory`: a name, or a symbolic link met on the
// way, that leads outside the directory is refused, and then *outside (if not null) is set.
int open_inside_directory(const char* directory, const std::string& name, uint64_t limit,
                          uint64_t* size, std::string& reason, bool* outside = nullptr);
// Checks an opened descriptor as the two calls above do.
bool check_regular_file(int fd, uint64_t limit, uint64_t* size, std::string& reason);
// An SDL_RWops that reads the descriptor and closes it when it is closed itself; null (and the
// descriptor closed) if it cannot be made. The decoders read files only through these.
SDL_RWops* rwops_from_descriptor(int fd);
// Closes an SDL_RWops when it goes out of scope; release() hands it to a decoder that closes it.
struct RWopsCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RWopsHandle = std::unique_ptr<SDL_RWops, RWopsCloser>;
// The file open at `fd` read through an SDL_RWops, once it is known to be a regular file of at
// most `limit` bytes; otherwise `fd` is closed, one line names `what` and `name` with the
// reason, and the result is null.
RWopsHandle checked_rwops(int fd, uint64_t limit, const char* what, const char* name);
// Reads the whole regular file at `path` into `bytes`, at most `limit` bytes; on failure
// writes the reason into `reason` and returns false.
bool read_whole_file(const char* path, size_t limit, std::vector<char>& bytes, std::string& reason);

// Loads the sound from an opened descriptor (taken over and closed), named `name` in messages.
ZARN_Sound* load_sound_from(int fd, const char* name);
// The bytes that a loaded sound holds.
size_t sound_bytes(const ZARN_Sound* sound);
// Closes every font still open and marks each dead (the text shutdown calls it before SDL_ttf
// stops, since SDL_ttf does not close them itself).
void close_fonts();

// Gives the libraries that SDL loads for sound and windows (ALSA, Wayland, JACK) handlers
// that keep their own complaints off standard error; call it before starting SDL's audio or
// video. Only the first call does anything.
void quiet_backends();

// Decodes the PNG file that `rw` reads (from its start) into `image`; on failure gives the
// French reason and leaves `image` empty.
bool decode_png(SDL_RWops* rw, ZARN_Image& image, std::string& reason);

// The French line for an exception that reached a C entry point (its own text is English).
void report_exception(const std::exception* error);

// Runs `body`, turning any C++ exception into a message, so that none leaves the library.
template <class R, class F>
R guarded(R fallback, F&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        report_exception(&e);
    } catch (...) {
        report_exception(nullptr);
    }
    return fallback;
}
template <class F>
void guarded(F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        report_exception(&e);
    } catch (...) {
        report_exception(nullptr);
    }
}

}  // namespace zarn
