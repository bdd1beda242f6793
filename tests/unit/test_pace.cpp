// The pace of presents and polls against the wall clock and the thread's own time: frames
// at most once per refresh unless they answer input, and polls that rest only when the
// program does nothing else (poll_judge's own rules are tested on made-up timelines).
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "core_fixture.h"
#include "sdl_events.h"

namespace {

// ------------------------------------------------------------------ pace
using Clock = std::chrono::steady_clock;
double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}
double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

TEST_F(Core, FramesComeAtMostOncePerRefreshUnlessTheyAnswerInput) {
    zarn::Library& lib = zarn::library();
    drain();
    lib.pace.refresh_ns = 40000000;  // 25 refreshes a second
    ZARN_actualise_window();
    const int frames = 6;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        ZARN_draw_filled_rectangle(0, 0, 640, 480, ZARN_rgba(uint8_t(40 * i), 0, 0, 255));
        ZARN_actualise_window();
    }
    const double paced = seconds_since(start);
    EXPECT_GE(paced, frames * 0.040 - 0.002) << "each frame waits for the rest of its refresh";
    // each frame answers a key taken just before it: none waits
    start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        sdl_events::push_key(SDLK_a, SDL_SCANCODE_A, i % 2 == 0);
        EXPECT_EQ(ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                  ZARN_KEY)
            << "key " << i;
        ZARN_draw_filled_rectangle(0, 0, 640, 480, ZARN_rgba(0, uint8_t(40 * i), 0, 255));
        ZARN_actualise_window();
    }
    EXPECT_LT(seconds_since(start), paced / 2);
    lib.pace.refresh_ns = 0;
}

TEST_F(Core, AFrameWaitingForItsRefreshIsShownAtOnceWhenInputArrives) {
    zarn::Library& lib = zarn::library();
    drain();
    lib.pace.refresh_ns = 3000000000u;  // a refresh of 3 s
    ZARN_actualise_window();
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sdl_events::push_button(10, 10, true);
    });
    const Clock::time_point start = Clock::now();
    ZARN_actualise_window();
    const double waited = seconds_since(start);
    later.join();
    EXPECT_GE(waited, 0.045);
    EXPECT_LT(waited, 1.5);
    EXPECT_EQ(ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              ZARN_MOUSE_BUTTON);
    lib.pace.refresh_ns = 0;
}

TEST_F(Core, PollsWithNothingInBetweenRestAndPollsBetweenRealWorkAreNeverSlowed) {
    drain();
    auto poll = [] {
        return ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    };
    // Nothing but polls for 0.5 s: the thread mostly sleeps. Its processor time against the
    // clock's tells that on a quiet machine; on a loaded one (or under the sanitizers) a busy
    // thread also waits for its turn, so the thread's voluntary switches tell it too: a loop
    // that never rests gives the processor away only when taken from it.
    Clock::time_point start = Clock::now();
    double cpu = thread_cpu_seconds();
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
    while (seconds_since(start) < 0.5)
        for (int i = 0; i < 100; ++i) poll();
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    const double idle_share = (thread_cpu_seconds() - cpu) / seconds_since(start);
    EXPECT_LT(idle_share, 0.8) << "a loop that only polls keeps the processor busy";
    EXPECT_GT(after.ru_nvcsw - before.ru_nvcsw, 100) << "a loop that only polls never rests";

    // Input still comes at once: a key pushed from elsewhere is delivered within a rest.
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        sdl_events::push_key(SDLK_b, SDL_SCANCODE_B, true);
    });
    int key = 0;
    start = Clock::now();
    while (ZARN_get_event(&key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == ZARN_NONE &&
           seconds_since(start) < 5) {
    }
    later.join();
    EXPECT_EQ(key, ZARN_KEYBOARD_b);
    EXPECT_LT(seconds_since(start), 1.0);

    // A simulation that works about 5 µs a step and polls once a step: the polls take a small
    // part of its time (rests of a millisecond would take far more than the work).
    double in_polls = 0, in_work = 0;
    start = Clock::now();
    volatile double x = 1;
    while (seconds_since(start) < 0.3) {
        const Clock::time_point a = Clock::now();
        poll();
        const Clock::time_point b = Clock::now();
        while (Clock::now() - b < std::chrono::microseconds(5)) x = x * 1.0000001;
        in_polls += std::chrono::duration<double>(b - a).count();
        in_work += std::chrono::duration<double>(Clock::now() - b).count();
    }
    EXPECT_LT(in_polls, in_work) << "the polls of a loop that works were slowed";
}

}  // namespace
