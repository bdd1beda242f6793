// Standard error belongs to the program and to the library's one-line messages: nothing here
// ever redirects it. Instead, the libraries that SDL loads and that would print their own
// English complaints (ALSA without a sound card, Wayland's client library without a
// compositor, JACK without its server) are given a handler that keeps quiet, before SDL
// starts them (platform::quiet_backends); the failure, if any, is then told by the library's
// own French line.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "internal.h"
#include "platform.h"

namespace zarn {
namespace {

// A program started with a standard descriptor closed (`2>&-`) would have the next file that
// it opens take that number: an image being read would become standard error, and a line
// written there would land in the file. Each closed one is opened on /dev/null first.
// Standard output is also made to go out line by line, into a pipe too (the examples browser,
// a grading tool): what the program prints is seen as it prints it, in order with the library's
// lines on standard error, and is not lost if the program crashes.
__attribute__((constructor)) void open_closed_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
}


}  // namespace

void quiet_backends() {
    static std::once_flag once;
    std::call_once(once, platform::quiet_backends);
}

}  // namespace zarn
