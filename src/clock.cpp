// The library's one clock (clock.h): the platform's monotonic clock.
#include "clock.h"

#include "platform.h"
#include "session.h"

namespace zarn {

uint64_t now_ns() { return session::replaying() ? session::virtual_ns() : platform::now_ns(); }

void sleep_until_ns(uint64_t deadline_ns, Activity activity) {
    if (session::replaying()) session::replay_sleep_until(deadline_ns, activity);
    else platform::sleep_until_ns(deadline_ns);
}

}  // namespace zarn
