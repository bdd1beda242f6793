// The library's clocks: milliseconds since the program started, read on the library's clock
// (clock.h) from an origin taken when the library is loaded, and the local date split into its
// fields. The origin is the facility's only state: a constant set once, before main() runs.
#include <climits>
#include <cstdint>
#include <ctime>

#include "clock.h"
#include "internal.h"
#include "platform.h"

namespace zarn {

// Initialised while the library is loaded, whichever facility the program uses first.
static const uint64_t kStartNs = now_ns();

static int elapsed_ms() {
    const uint64_t ms = (now_ns() - kStartNs) / kNanosecondsPerMillisecond;
    return ms > uint64_t(INT_MAX) ? INT_MAX : int(ms);
}

static void current_date(int* seconds, int* minutes, int* hours, int* day, int* month,
                         int* year, int* day_of_the_week) {
    const std::time_t now = std::time(nullptr);  // the one instant all fields come from
    std::tm local{};
    if (!platform::local_time(now, local)) return;
    // A leap second (60) is shown as the last ordinary second of its minute.
    if (seconds) *seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
    if (minutes) *minutes = local.tm_min;
    if (hours) *hours = local.tm_hour;
    if (day) *day = local.tm_mday;
    if (month) *month = local.tm_mon;
    if (year) *year = local.tm_year + 1900;
    if (day_of_the_week) *day_of_the_week = local.tm_wday;
}

}  // namespace zarn

extern "C" {

int ZARN_get_time(void) {
    return zarn::guarded(0, [] { return zarn::elapsed_ms(); });
}

void ZARN_get_date(int* seconds, int* minutes, int* hours, int* day, int* month, int* year,
                   int* day_of_the_week) {
    zarn::guarded([&] {
        zarn::current_date(seconds, minutes, hours, day, month, year, day_of_the_week);
    });
}

}  // extern "C"
