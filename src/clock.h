// The library's one clock: every reading of time that the library makes, for its waits, its
// pacing and ZARN_get_time, is now_ns(), so that there is one place that says what time it is.
#pragma once

#include <cstdint>

namespace zarn {

constexpr uint64_t kNanosecondsPerSecond = 1000000000u;
constexpr uint64_t kNanosecondsPerMillisecond = 1000000u;

// Monotonic time in nanoseconds, from an unspecified start: it neither jumps nor goes back
// when the system's date is set.
uint64_t now_ns();

}  // namespace zarn
