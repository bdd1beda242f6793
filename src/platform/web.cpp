// The web's sleeps. A program runs on the browser's main thread: every wait hands control
// back to the page (emscripten_sleep, unwound by ASYNCIFY) so that it paints, plays sound and
// delivers input, and the program resumes where it was.
#include "platform.h"

#include "beneath.h"
#include "number.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <algorithm>

namespace zarn {
namespace platform {
namespace {

// The longest stretch of an event wait between two looks at SDL's queue: the browser hands
// input over only while the program sleeps, so each sleep is a chance for it to come.
constexpr int64_t kEventLookMs = 4;

}  // namespace

uint64_t now_ns() {
    // Milliseconds with a fraction, from the page's start: monotonic.
    return uint64_t(emscripten_get_now() * 1e6);
}

void sleep_until_ns(uint64_t deadline_ns) {
    for (;;) {
        const uint64_t now = now_ns();
        if (now >= deadline_ns) return;
        // Rounded up so that a wait never ends before its deadline.
        emscripten_sleep(unsigned((deadline_ns - now + 999999u) / 1000000u));
    }
}

void sleep_ms(int64_t milliseconds) {
    if (milliseconds <= 0) return;
    sleep_until_ns(now_ns() + uint64_t(milliseconds) * 1000000u);
}

bool wait_for_sdl_event(int64_t timeout_ms, bool just_pumped) {
    const uint64_t deadline = timeout_ms < 0 ? 0 : now_ns() + uint64_t(timeout_ms) * 1000000u;
    for (bool pump = !just_pumped;; pump = true) {
        if (pump) {
            SDL_PumpEvents();
            if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
        }
        int64_t step = kEventLookMs;
        if (timeout_ms >= 0) {
            const uint64_t now = now_ns();
            if (now >= deadline) return false;
            step = std::min<int64_t>(step, int64_t((deadline - now + 999999u) / 1000000u));
        }
        emscripten_sleep(unsigned(step));
    }
}

void yield() { emscripten_sleep(0); }

void choose_video_driver() {}

std::string video_failure_cause() { return "la page n'offre pas de zone d'affichage"; }

void keep_display_connection() {}

void quiet_backends() {}  // the page's libraries write nothing of their own

TTF_Font* open_default_font(int size) {
    // On the web the font is not in the program but in the page's shared data package.
    return TTF_OpenFont("/zarn/default_font.ttf", size);
}

std::from_chars_result read_double(const char* first, const char* last, double& value) {
    return from_chars_double(first, last, value);  // the web's C++ library lacks the double one
}

int open_beneath(const char* directory, const std::string& name, uint64_t limit, uint64_t* size,
                 std::string& reason) {
    return open_beneath_by_real_paths(directory, name, limit, size, reason);
}

bool sessions_available() { return false; }

}  // namespace platform
}  // namespace zarn
