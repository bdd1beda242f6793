// The library's one clock: every reading of time that the library makes, for its waits, its
// pacing and ZARN_get_time, is now_ns(), so that there is one place that says what time it is.
#pragma once

#include <cstdint>

#include "replay_source.h"

namespace zarn {

constexpr uint64_t kNanosecondsPerSecond = 1000000000u;
constexpr uint64_t kNanosecondsPerMillisecond = 1000000u;

// Monotonic time in nanoseconds (a replay's virtual clock), from an unspecified start: it neither jumps nor goes back
// when the system's date is set.
uint64_t now_ns();

// Sleeps until the moment `deadline_ns` of now_ns(); a replay's clock jumps there instead (or
// to the next input due, whichever comes first), `activity` saying what the program does.
void sleep_until_ns(uint64_t deadline_ns, Activity activity);

}  // namespace zarn
