// The library's one clock (clock.h): the platform's monotonic clock.
#include "clock.h"

#include "platform.h"

namespace zarn {

uint64_t now_ns() { return platform::now_ns(); }

}  // namespace zarn
