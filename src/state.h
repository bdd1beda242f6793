// The library's one state, shared between its facilities (state.cpp), and the program's end.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <vector>

#include "canvas.h"
#include "events.h"
#include "poll_judge.h"

namespace zarn {

struct TextCache;  // rendered lines, kept by text.cpp

// How fast the library lets a program's loop run (pace.cpp): when the last frame was shown,
// which inputs came and went since, and the run of empty polls going on.
struct Pacing {
    uint64_t refresh_ns = 0;            // one refresh of the window's display
    uint64_t shown_ns = 0;              // when the last frame was shown (0: none yet)
    uint64_t inputs_arrived = 0;        // inputs read from the system, counted
    uint64_t inputs_taken = 0;          // inputs taken from the queue (program, input box or wait)
    uint64_t inputs_taken_at_show = 0;  // inputs_taken when the last frame was shown
    bool polled_since_show = false;     // ZARN_get_event was called since the last frame
    PollJudge judge;                    // whether empty polls rest
    uint64_t host_ns = 0;               // when the host was last let run (the web's event loop)
};

struct Library {
    // the window and its off-screen image (window.cpp)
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
    // (present.cpp)
    struct Shown {
        std::vector<uint32_t> frame;
        int width = 0;
        int height = 0;
        // where the window's surface shows the drawing area (scaled in full screen), and the
        // surface that the frame was copied into
        SDL_Rect view{0, 0, 0, 0};
        SDL_Surface* surface = nullptr;
        void* surface_pixels = nullptr;
        int surface_width = 0;
        int surface_height = 0;
        bool failure_reported = false;
    } shown;

    // input (event.cpp, input_deliver.cpp), and what a close request does
    std::deque<InputEvent> queue;
    // Whose is typed text that finds no key press waiting for it (input_deliver.cpp): none
    // (it came with no key of its own), a press that went out without it, or a repeat of a
    // held key that was dropped.
    enum class StrayText : unsigned char { KEYLESS,
                                           LATE,
                                           REPEAT };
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

    // texts (text.cpp): the default font and the cache of rendered lines
    struct {
        TTF_Font* default_font = nullptr;
        TextCache* cache = nullptr;
    } text;

    // the frame-rate pace of ZARN_delay_according_to_frame_rate (pace.cpp): the rate, and the
    // next deadline (0: none yet)
    struct {
        int rate = 24;
        uint64_t next_ns = 0;
    } frames;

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

// Halts audio, closes fonts and SDL, and ends the program with `status` (exit(), not _exit()).
[[noreturn]] void shut_down_and_exit(int status);

}  // namespace zarn
