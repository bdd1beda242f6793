// What differs between the platforms the library runs on (the desktop: src/platform/desktop.cpp
// and the walk of src/platform/beneath_walk.cpp; the web: src/platform/web.cpp and its
// companions), behind one set of routines; CMake chooses the platform's files. Every sleep of
// the library goes through them, so that each platform has one place that knows how to sleep
// and how to let its host run (a web page must paint and deliver input while a program waits);
// so do the display's specifics, the default font's source, the reading of numbers and the
// opening of files inside a folder. The facilities hold no platform test of their own.
#pragma once

#include <SDL2/SDL_ttf.h>

#include <charconv>
#include <cstdint>
#include <string>

namespace zarn {

// The start of the reason given for a name that leads out of its folder.
inline constexpr const char* kOutsideDirectory = "ce chemin mène hors de son répertoire";

namespace platform {

// Monotonic time in nanoseconds, from an unspecified start.
uint64_t now_ns();
// Sleeps until the monotonic moment `deadline_ns`; returns at once if it has passed.
void sleep_until_ns(uint64_t deadline_ns);
// Sleeps for `milliseconds` (nothing if it is 0 or less).
void sleep_ms(int64_t milliseconds);
// Sleeps until SDL has an event pending, at most `timeout_ms` (negative: no limit); true when
// an event is pending, false when the time ran out (SDL counts whole milliseconds: a wait may
// end up to one early). Needs SDL's video started (a window open). `just_pumped` says that
// SDL's events were pumped and its queue emptied right before: the wait then starts at once.
bool wait_for_sdl_event(int64_t timeout_ms, bool just_pumped = false);
// Lets the host run for a moment without sleeping: nothing on the desktop, a return to the
// browser's event loop on the web.
void yield();

// Before SDL's video starts: where the environment names an X server alone (DISPLAY set,
// WAYLAND_DISPLAY not) and SDL_VIDEODRIVER names no driver, SDL is asked for its X11 driver,
// so that it tries no other display system whose library would write its own complaint.
void choose_video_driver();
// Why SDL's video did not start, or found no display, in French, as far as the program's
// state and environment tell (no descriptor left, the X server named by DISPLAY unreachable,
// no display named at all...).
std::string video_failure_cause();
// Once a window is open, under X11: the server's connection stays open after the window is
// freed, until the next window's connection is made or the program ends, so that a server
// which resets when its last client leaves does not reset between two windows (and refuse the
// next one meanwhile). And the loss of the connection (the X server ended or unreachable) ends
// the program with one French line on standard error and status 1, instead of Xlib's own.
void keep_display_connection();

// Before SDL starts its audio or video: the libraries it loads that would write their own
// complaints on standard error (ALSA, Wayland's client library, JACK) are given a handler that
// keeps quiet, where the platform has them.
void quiet_backends();

// The library's default font at `size` (the desktop's is inside the library, the web's in the
// page's shared data), or null.
TTF_Font* open_default_font(int size);

// Reads the decimal number that fills [first, last) exactly as std::from_chars(first, last,
// value, std::chars_format::general) reads it, whatever the locale.
std::from_chars_result read_double(const char* first, const char* last, double& value);

// Opens `name`, relative, inside `directory` and never outside it, whatever links lie on the
// way: -1 with `reason` in French (starting with kOutsideDirectory when the name leads out)
// otherwise the descriptor of a regular file of at most `limit` bytes (its size in `size`).
int open_beneath(const char* directory, const std::string& name, uint64_t limit, uint64_t* size,
                 std::string& reason);

// Whether sessions can be recorded and replayed here (ZARN_RECORD, ZARN_REPLAY): on the
// desktop; not in a web page, which has no file to write them to.
bool sessions_available();

}  // namespace platform
}  // namespace zarn
