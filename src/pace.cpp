// Pacing: how fast the library lets a program's loop run. A frame is shown at most once per
// refresh of the display, as a display's vertical sync would, unless it answers an input; and
// a loop that only polls for events rests a little while nothing happens. Both rules live here,
// built on the platform's primitives (platform.h), so that every platform paces alike.
// The state is library().pace.
#include <algorithm>

#include "clock.h"
#include "internal.h"
#include "platform.h"
#include "session.h"

namespace zarn {
namespace {

// SDL reports 0 Hz for a display that does not tell its rate (Xvfb, some drivers): 60 Hz then,
// and for rates no display has.
constexpr int kFallbackRefreshHz = 60;
constexpr int kLowestRefreshHz = 20;
constexpr int kHighestRefreshHz = 500;
// An empty poll that the judge (poll_judge.h) lets rest waits about kRestMs in SDL's wait,
// and returns at once if input comes.
constexpr int64_t kRestMs = 1;

Pacing& pacing() { return library().pace; }

uint64_t refresh_ns() {
    Pacing& p = pacing();
    if (!p.refresh_ns) p.refresh_ns = kNanosecondsPerSecond / kFallbackRefreshHz;
    return p.refresh_ns;
}

// Sleeps until `deadline_ns`, or until new input arrives (it is then in the library's queue),
// or until the window is closed; true in the last two cases.
bool rest_until(uint64_t deadline_ns) {
    Library& lib = library();
    const uint64_t seen = lib.pace.inputs_arrived;
    if (session::replaying()) {
        // the virtual clock jumps to the deadline, or input due comes at once
        if (session::replay_sleep_until(deadline_ns, Activity::PRESENT) && has_window()) pump_events();
        return !has_window() || lib.pace.inputs_arrived != seen;
    }
    bool woken = false;
    for (;;) {
        const uint64_t now = now_ns();
        if (now >= deadline_ns) break;
        const uint64_t left = deadline_ns - now;
        // SDL's wait counts whole milliseconds and may end up to one early: a last fraction
        // under half a millisecond is slept without it
        if (!has_window() || left < kNanosecondsPerMillisecond / 2) {
            platform::sleep_until_ns(deadline_ns);
            break;
        }
        if (!platform::wait_for_sdl_event(std::max<int64_t>(1, int64_t(left / kNanosecondsPerMillisecond))))
            continue;
        pump_events();
        if (!has_window() || lib.pace.inputs_arrived != seen) {
            woken = true;
            break;
        }
    }
    lib.pace.host_ns = now_ns();
    return woken;
}

// One rest of an empty poll: about a millisecond in SDL's wait, which ends at once on input;
// true if input arrived (it is then in the library's queue) or the window was closed.
bool rest_once() {
    Library& lib = library();
    const uint64_t seen = lib.pace.inputs_arrived;
    // the poll that found nothing has just pumped SDL's events and emptied its queue
    const bool pending = platform::wait_for_sdl_event(kRestMs, true);
    lib.pace.host_ns = now_ns();
    if (!pending) return false;
    pump_events();
    return !has_window() || lib.pace.inputs_arrived != seen;
}

}  // namespace

void pace_follow_display() {
    Library& lib = library();
    int hz = 0;
    SDL_DisplayMode mode;
    if (lib.window && SDL_GetWindowDisplayMode(lib.window, &mode) == 0) hz = mode.refresh_rate;
    if (lib.window && hz <= 0) {
        const int display = SDL_GetWindowDisplayIndex(lib.window);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) hz = mode.refresh_rate;
    }
    if (hz < kLowestRefreshHz || hz > kHighestRefreshHz) hz = kFallbackRefreshHz;
    lib.pace.refresh_ns = kNanosecondsPerSecond / uint64_t(hz);
}

void pace_before_show() {
    Library& lib = library();
    Pacing& p = lib.pace;
    const uint64_t now = now_ns();
    // A frame that answers an input is shown at once, and so is one of a polling loop that
    // has input waiting: such a loop is never held back while input is pending.
    const bool answers_input = p.inputs_taken != p.inputs_taken_at_show;
    const bool input_waiting = p.polled_since_show && !lib.queue.empty();
    if (p.shown_ns && !answers_input && !input_waiting && now < p.shown_ns + refresh_ns()) {
        const uint64_t deadline = p.shown_ns + refresh_ns();
        // a frame shown at the refresh keeps the beat; one shown early on input starts anew
        if (!rest_until(deadline)) {
            p.shown_ns = deadline;
            p.polled_since_show = false;
            p.inputs_taken_at_show = p.inputs_taken;
            return;
        }
    } else if (now - p.host_ns >= refresh_ns()) {
        platform::yield();
        p.host_ns = now;
    }
    p.shown_ns = now_ns();
    p.polled_since_show = false;
    p.inputs_taken_at_show = p.inputs_taken;
}

void pace_poll_starts() {
    Pacing& p = pacing();
    p.polled_since_show = true;
    p.judge.poll_starts(now_ns());
}

bool pace_poll_found_nothing() {
    if (session::replaying()) {
        // an empty poll takes one virtual millisecond
        const uint64_t seen = library().pace.inputs_arrived;
        if (session::replay_empty_poll() && has_window()) pump_events();
        return !has_window() || library().pace.inputs_arrived != seen;
    }
    const uint64_t now = now_ns();
    if (!pacing().judge.empty_poll_rests(now)) return false;
    return has_window() ? rest_once() : rest_until(now + kRestMs * kNanosecondsPerMillisecond);
}

void pace_poll_ends(bool delivered) {
    Pacing& p = pacing();
    const uint64_t now = now_ns();
    // a program that polls without end still lets its host run once a refresh (the web)
    if (now - p.host_ns >= refresh_ns()) {
        platform::yield();
        p.host_ns = now;
    }
    p.judge.poll_ends(now_ns(), delivered);
}

}  // namespace zarn
