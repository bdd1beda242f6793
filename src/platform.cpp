// The desktop's sleeps: absolute monotonic deadlines, and SDL's own event wait.
#include "platform.h"

#include <SDL2/SDL.h>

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

bool wait_for_sdl_event(int64_t timeout_ms) {
    if (timeout_ms < 0) return SDL_WaitEvent(nullptr) == 1;
    return SDL_WaitEventTimeout(nullptr, int(std::min<int64_t>(timeout_ms, 1 << 30))) == 1;
}

void yield() {}

}  // namespace platform
}  // namespace zarn
