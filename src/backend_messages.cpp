// Standard error belongs to the program and to the library's one-line messages: nothing here
// ever redirects it. Instead, the libraries that SDL loads and that would print their own
// English complaints (ALSA without a sound card, Wayland's client library without a
// compositor, JACK without its server) are given a handler that keeps quiet, before SDL
// starts them; the failure, if any, is then told by the library's own French line.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "internal.h"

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

#ifndef __EMSCRIPTEN__
void alsa_quiet(const char*, int, const char*, int, const char*, ...) {}
void wayland_quiet(const char*, va_list) {}
void jack_quiet(const char*) {}

// The library as the dynamic loader has it, opened if it is installed: SDL's own dlopen()
// later finds this same copy, with its handler set. The handle is kept for good.
void* installed(const char* name) {
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    return handle ? handle : dlopen(name, RTLD_LAZY | RTLD_LOCAL);
}

template <class Setter, class Handler>
void set_handler(const char* library, const char* setter_name, Handler handler) {
    void* handle = installed(library);
    if (!handle) return;  // not installed: SDL will not use it either
    if (void* setter = dlsym(handle, setter_name)) reinterpret_cast<Setter>(setter)(handler);
}

void set_quiet_handlers() {
    using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using AlsaSetter = int (*)(AlsaHandler);
    set_handler<AlsaSetter, AlsaHandler>("libasound.so.2", "snd_lib_error_set_handler", alsa_quiet);
    using WaylandHandler = void (*)(const char*, va_list);
    using WaylandSetter = void (*)(WaylandHandler);
    set_handler<WaylandSetter, WaylandHandler>("libwayland-client.so.0", "wl_log_set_handler_client",
                                               wayland_quiet);
    using JackHandler = void (*)(const char*);
    using JackSetter = void (*)(JackHandler);
    set_handler<JackSetter, JackHandler>("libjack.so.0", "jack_set_error_function", jack_quiet);
    set_handler<JackSetter, JackHandler>("libjack.so.0", "jack_set_info_function", jack_quiet);
}
#endif

}  // namespace

void quiet_backends() {
#ifndef __EMSCRIPTEN__
    static std::once_flag once;
    std::call_once(once, set_quiet_handlers);
#endif
}

}  // namespace zarn
