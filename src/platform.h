// Where the library gives the processor away: every sleep of the library goes through these
// routines, so that each platform has one place that knows how to sleep and how to let its
// host run (a web page must paint and deliver input while a program waits).
#pragma once

#include <cstdint>

namespace zarn {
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

}  // namespace platform
}  // namespace zarn
