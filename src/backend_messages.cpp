// Standard error belongs to the program and to the library's one-line messages: nothing here
// ever redirects it. Instead, the libraries that SDL loads and that would print their own
// English complaints (ALSA without a sound card, Wayland's client library without a
// compositor, JACK without its server) are given a handler that keeps quiet, before SDL
// starts them (platform::quiet_backends); the failure, if any, is then told by the library's
// own French line.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "internal.h"
#include "platform.h"

namespace zarn {
namespace {

// Before main(): a program started with a standard descriptor closed (`2>&-`) would have the
// next file that it opens take that number, and a line written on standard error would land in
// it; each closed one is opened on the null device (platform::prepare_standard_streams).
// Standard output is also made to go out line by line, into a pipe too (the examples browser,
// a grading tool): what the program prints is seen as it prints it, in order with the library's
// lines on standard error, and is not lost if the program crashes.
__attribute__((constructor)) void open_closed_standard_descriptors() { platform::prepare_standard_streams(); }

}  // namespace

void quiet_backends() {
    static std::once_flag once;
    std::call_once(once, platform::quiet_backends);
}

}  // namespace zarn
