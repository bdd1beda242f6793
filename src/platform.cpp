// The desktop's sleeps: absolute monotonic deadlines, and waits for input: on the X server's
// connection under X11, in SDL's own event wait elsewhere.
#ifndef __EMSCRIPTEN__
#include "platform.h"

#include "internal.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace zarn {
namespace platform {
namespace {

constexpr uint64_t kNanosecondsPerSecond = 1000000000u;

}  // namespace

uint64_t now_ns() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * kNanosecondsPerSecond + uint64_t(now.tv_nsec);
}

void sleep_until_ns(uint64_t deadline_ns) {
    timespec when;
    when.tv_sec = time_t(deadline_ns / kNanosecondsPerSecond);
    when.tv_nsec = long(deadline_ns % kNanosecondsPerSecond);
    // An absolute deadline: a sleep interrupted by a signal resumes towards the same moment.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, nullptr) == EINTR) {
    }
}

void sleep_ms(int64_t milliseconds) {
    if (milliseconds <= 0) return;
    sleep_until_ns(now_ns() + uint64_t(milliseconds) * 1000000u);
}

namespace {

// The descriptor of the connection to the X server that shows the program's window, or -1
// where the window is not an X11 one.
int x11_connection() {
    SDL_Window* window = library().window;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
    return ConnectionNumber(info.info.x11.display);
#else
    return -1;
#endif
}

}  // namespace

bool wait_for_sdl_event(int64_t timeout_ms, bool just_pumped) {
    const int connection = x11_connection();
    if (connection < 0) {
        if (timeout_ms < 0) return SDL_WaitEvent(nullptr) == 1;
        return SDL_WaitEventTimeout(nullptr, int(std::min<int64_t>(timeout_ms, 1 << 30))) == 1;
    }
    // Under X11, SDL's own wait wakes itself with a message sent on a second connection to
    // the server; that message may reach the window after the program has closed it, an X
    // error that ends the program. The wait watches the server's connection instead: what
    // the server sends is all the input there is.
    const uint64_t deadline = timeout_ms < 0 ? 0 : now_ns() + uint64_t(timeout_ms) * 1000000u;
    for (bool pump = !just_pumped;; pump = true) {
        if (pump) {
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
        }
        int wait_ms = -1;
        if (timeout_ms >= 0) {
            const uint64_t now = now_ns();
            if (now >= deadline) return false;
            wait_ms = int(std::min<uint64_t>((deadline - now + 999999u) / 1000000u, 1u << 30));
        }
        pollfd watched{connection, POLLIN, 0};
        const int ready = poll(&watched, 1, wait_ms);
        if (ready < 0 && errno != EINTR) return false;
        if (ready == 0 && timeout_ms >= 0 && now_ns() >= deadline) return false;  // nothing came
    }
}

void yield() {}

}  // namespace platform
}  // namespace zarn
#endif  // __EMSCRIPTEN__
