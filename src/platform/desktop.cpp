// The desktop's sleeps: absolute monotonic deadlines, and waits for input: on the X server's
// connection under X11, in SDL's own event wait elsewhere. Also the desktop's side of the
// display: which video driver SDL is asked for, why it could not start, the connection to the
// X server held between windows, and what the loss of the window's connection does.
#include "platform.h"

#include "beneath.h"
#include "internal.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

// The default font, embedded in the library by the build (default_font.S).
extern "C" const unsigned char zarn_default_font_data[];
extern "C" const uint64_t zarn_default_font_size;

namespace zarn {
namespace platform {
namespace {

constexpr uint64_t kNanosecondsPerSecond = 1000000000u;

}  // namespace

uint64_t now_ns() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * kNanosecondsPerSecond + uint64_t(now.tv_nsec);
}

void sleep_until_ns(uint64_t deadline_ns) {
    timespec when;
    when.tv_sec = time_t(deadline_ns / kNanosecondsPerSecond);
    when.tv_nsec = long(deadline_ns % kNanosecondsPerSecond);
    // An absolute deadline: a sleep interrupted by a signal resumes towards the same moment.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, nullptr) == EINTR) {
    }
}

void sleep_ms(int64_t milliseconds) {
    if (milliseconds <= 0) return;
    sleep_until_ns(now_ns() + uint64_t(milliseconds) * 1000000u);
}

namespace {

// The descriptor of the connection to the X server that shows the program's window, or -1
// where the window is not an X11 one.
int x11_connection() {
    SDL_Window* window = library().window;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
    return ConnectionNumber(info.info.x11.display);
#else
    return -1;
#endif
}

}  // namespace

bool wait_for_sdl_event(int64_t timeout_ms, bool just_pumped) {
    const int connection = x11_connection();
    if (connection < 0) {
        if (timeout_ms < 0) return SDL_WaitEvent(nullptr) == 1;
        return SDL_WaitEventTimeout(nullptr, int(std::min<int64_t>(timeout_ms, 1 << 30))) == 1;
    }
    // Under X11, SDL's own wait wakes itself with a message sent on a second connection to
    // the server; that message may reach the window after the program has closed it, an X
    // error that ends the program. The wait watches the server's connection instead: what
    // the server sends is all the input there is.
    const uint64_t deadline = timeout_ms < 0 ? 0 : now_ns() + uint64_t(timeout_ms) * 1000000u;
    for (bool pump = !just_pumped;; pump = true) {
        if (pump) {
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
        }
        int wait_ms = -1;
        if (timeout_ms >= 0) {
            const uint64_t now = now_ns();
            if (now >= deadline) return false;
            wait_ms = int(std::min<uint64_t>((deadline - now + 999999u) / 1000000u, 1u << 30));
        }
        pollfd watched{connection, POLLIN, 0};
        const int ready = poll(&watched, 1, wait_ms);
        if (ready < 0 && errno != EINTR) return false;
        if (ready == 0 && timeout_ms >= 0 && now_ns() >= deadline) return false;  // nothing came
    }
}

void yield() {}

namespace {

bool is_set(const char* value) { return value && *value; }

// Descriptors free below which a display that does not start is taken to lack them: starting
// SDL's X11 video takes four at once (the connection's socket, files read meanwhile), and
// twice that leaves room for what another setup reads.
constexpr int kDescriptorsForDisplay = 8;

// True when fewer than kDescriptorsForDisplay descriptors can still be opened because the
// process or the system has no more to give.
bool descriptors_exhausted() {
    int opened[kDescriptorsForDisplay];
    int count = 0;
    bool exhausted = false;
    while (count < kDescriptorsForDisplay) {
        const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            exhausted = errno == EMFILE || errno == ENFILE;
            break;
        }
        opened[count++] = fd;
    }
    for (int i = 0; i < count; ++i) close(opened[i]);
    return exhausted;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// True when the other end of the socket `fd` has closed it.
bool connection_closed(int fd) {
    pollfd watched{fd, POLLRDHUP, 0};
    return poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}

// Xlib calls this when the connection to the server breaks, and ends the process itself if it
// returns: so it never returns. Buffered output is written first, as exit() would; nothing
// else runs, since anything that touched the display now would end up here again.
int display_lost(::Display* display) {
    const char* name = display ? DisplayString(display) : nullptr;
    report(
        "la fenêtre a perdu son écran%s%s%s : la connexion au serveur X est coupée (serveur arrêté ?) ; "
        "le programme s'arrête",
        is_set(name) ? " « " : "", is_set(name) ? name : "", is_set(name) ? " »" : "");
    std::fflush(nullptr);
    _exit(1);
}
#endif

}  // namespace

void choose_video_driver() {
    if (is_set(SDL_getenv("SDL_VIDEODRIVER"))) return;
    if (is_set(SDL_getenv("DISPLAY")) && !is_set(SDL_getenv("WAYLAND_DISPLAY")))
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
}

std::string video_failure_cause() {
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool x11 = is_set(asked) ? !SDL_strcasecmp(asked, "x11") : is_set(display) && !is_set(wayland);
    const std::string x_screen = is_set(display) ? std::string("l'écran « ") + display + " »" : "l'écran";
    if (descriptors_exhausted()) {
        std::string cause = "trop de fichiers ouverts pour se connecter à ";
        cause += x11 ? x_screen : "l'écran";
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            cause += " (limite de " + std::to_string(limit.rlim_cur) + " fichiers ouverts à la fois atteinte)";
        return cause;
    }
    if (x11) {
        if (!is_set(display))
            return "le pilote x11 est demandé (variable SDL_VIDEODRIVER) mais la variable DISPLAY n'est pas définie";
        return "impossible de se connecter au serveur X de " + x_screen + " (variable DISPLAY)";
    }
    if (is_set(asked))
        return std::string("le pilote vidéo « ") + asked + " » demandé par la variable SDL_VIDEODRIVER n'a pas pu démarrer";
    if (is_set(display) || is_set(wayland))
        return std::string("impossible de se connecter à l'écran (DISPLAY=") + (display ? display : "") +
               ", WAYLAND_DISPLAY=" + (wayland ? wayland : "") + ")";
    return "aucun écran n'est disponible (ni X11 ni Wayland : la variable DISPLAY est-elle définie ?)";
}

void keep_display_connection() {
#if defined(SDL_VIDEO_DRIVER_X11)
    const int connection = x11_connection();
    if (connection < 0) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(library().window, &info)) return;
    const char* name = DisplayString(info.info.x11.display);
    // Xlib's functions, taken from the Xlib that SDL loaded, so that the library itself links to
    // no X library; the handle is kept, so that they stay loaded.
    static void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    void* scope = xlib ? xlib : RTLD_DEFAULT;
    // Xlib's own handler writes its English line and ends the program.
    using SetIoErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
    if (void* set = dlsym(scope, "XSetIOErrorHandler")) reinterpret_cast<SetIoErrorHandler>(set)(display_lost);
    // A quiet connection of the library's own, made with the first window and held until the
    // program ends: nothing is ever sent or read through it. SDL's connection closes with each
    // window, and the server still counts the program among its clients meanwhile.
    static ::Display* kept = nullptr;
    static std::string kept_name;
    if (kept && (kept_name != (name ? name : "") || connection_closed(ConnectionNumber(kept)))) {
        // Another server now: its descriptor is closed without a word to the server, which may
        // have gone (Xlib would end the program); Xlib's few bytes for it are left, listed.
        static std::vector<::Display*>* left = new std::vector<::Display*>();
        close(ConnectionNumber(kept));
        left->push_back(kept);
        kept = nullptr;
    }
    if (kept || !name) return;
    using OpenDisplay = ::Display* (*)(const char*);
    if (void* open = dlsym(scope, "XOpenDisplay")) {
        kept = reinterpret_cast<OpenDisplay>(open)(name);
        kept_name = name;
    }
#endif
}

// ------------------------------------------------------------------ quiet back-ends

namespace {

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

}  // namespace

void quiet_backends() { set_quiet_handlers(); }

// ------------------------------------------------------------------ default font, numbers

TTF_Font* open_default_font(int size) {
    SDL_RWops* data = SDL_RWFromConstMem(zarn_default_font_data, int(zarn_default_font_size));
    return data ? TTF_OpenFontRW(data, 1, size) : nullptr;
}

std::from_chars_result read_double(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}

// ------------------------------------------------------------------ files inside a folder

int open_beneath(const char* directory, const std::string& name, uint64_t limit, uint64_t* size,
                 std::string& reason) {
    return open_beneath_walking(directory, name, limit, size, reason);
}

bool sessions_available() { return true; }

}  // namespace platform
}  // namespace zarn
