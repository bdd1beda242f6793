// The library's clocks: milliseconds since the program started, read on the library's clock
// (clock.h) from an origin taken when the library is loaded, and the local date split into its
// fields. The origin is the facility's only state: a constant set once, before main() runs.
#include <climits>
#include <cstdint>
#include <ctime>

#include "clock.h"
#include "internal.h"
#include "session.h"

namespace zarn {

// Initialised while the library is loaded, whichever facility the program uses first.
static const uint64_t kStartNs = now_ns();

static int elapsed_ms() {
    const uint64_t ms = (now_ns() - kStartNs) / kNanosecondsPerMillisecond;
    return ms > uint64_t(INT_MAX) ? INT_MAX : int(ms);
}

static void current_date(int* seconds, int* minutes, int* hours, int* day, int* month,
                         int* year, int* day_of_the_week) {
    int fields[7] = {};
    if (!session::replaying()) {
        const std::time_t now = std::time(nullptr);  // the one instant all fields come from
        std::tm local{};
        if (!localtime_r(&now, &local)) return;
        // A leap second (60) is shown as the last ordinary second of its minute.
        const int found[7] = {local.tm_sec > 59 ? 59 : local.tm_sec, local.tm_min, local.tm_hour, local.tm_mday,
                              local.tm_mon, local.tm_year + 1900, local.tm_wday};
        std::copy(found, found + 7, fields);
    }
    // a replay gives the recorded date, and a recording writes it (as fields: no time zone)
    session::observe_date(fields);
    if (seconds) *seconds = fields[0];
    if (minutes) *minutes = fields[1];
    if (hours) *hours = fields[2];
    if (day) *day = fields[3];
    if (month) *month = fields[4];
    if (year) *year = fields[5];
    if (day_of_the_week) *day_of_the_week = fields[6];
}

}  // namespace zarn

extern "C" {

int ZARN_get_time(void) {
    return zarn::guarded(0, [] {
        zarn::session::anchor("ZARN_get_time");
        return zarn::session::observe_time(zarn::elapsed_ms());
    });
}

void ZARN_get_date(int* seconds, int* minutes, int* hours, int* day, int* month, int* year,
                   int* day_of_the_week) {
    zarn::guarded([&] {
        zarn::session::anchor("ZARN_get_date");
        zarn::current_date(seconds, minutes, hours, day, month, year, day_of_the_week);
    });
}

}  // extern "C"
