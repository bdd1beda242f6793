// The window: its creation and release, full screen (the image scaled to the screen,
// proportions kept), size changes, the saved screen copy, and the exit function called on a
// close request; present.cpp shows its off-screen image.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "internal.h"
#include "platform.h"
#include "session.h"

namespace zarn {
namespace {

// The copy kept by ZARN_save_screen, with the size it was taken at.
Region& saved_screen() {
    static Region* saved = new Region();
    return *saved;
}

bool window_size_allowed(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxWindowSide && height <= kMaxWindowSide &&
           int64_t(width) * height <= kMaxWindowPixels;
}

// Video drivers whose windows have a framebuffer of their own, which SDL hands out as the
// window's surface without going through OpenGL.
bool has_own_framebuffer(const char* driver) {
    return driver && (!std::strcmp(driver, "x11") || !std::strcmp(driver, "offscreen") ||
                      !std::strcmp(driver, "dummy"));
}

// True when SDL is to give the window's own framebuffer as its surface, not a texture of its
// renderer: the library asks for it, SDL_FRAMEBUFFER_ACCELERATION in the environment may
// say otherwise.
bool framebuffer_unaccelerated() {
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return hint && (!std::strcmp(hint, "0") || !SDL_strcasecmp(hint, "false") ||
                    !SDL_strcasecmp(hint, "software"));
}

// SDL's words after a French cause, marked as SDL's: " (SDL : ...)", or nothing when SDL
// gave none.
std::string sdl_words(const char* sdl_error) {
    if (!sdl_error || !*sdl_error) return {};
    return std::string(" (SDL : ") + sdl_error + ")";
}

// The window cannot be opened: one line with the French cause, then SDL's words if any.
[[noreturn]] void fail_to_open(const char* cause, const char* sdl_error) {
    report("impossible d'ouvrir la fenêtre : %s%s", cause && *cause ? cause : "raison inconnue",
           sdl_words(sdl_error).c_str());
    session::observe_window(0, 0);  // recorded as a window of no size
    close_window();
    SDL_Quit();
    std::exit(1);
}

// SDL's video did not start: the cause is told from the program's state and environment.
// When starting its video fails, SDL says only that a driver, or any, is not available: those
// words add nothing to the cause and are left out; others are kept.
[[noreturn]] void fail_to_open(const char* sdl_error) {
    const std::string said = sdl_error ? sdl_error : "";
    const std::string generic = " not available";
    const bool adds_nothing = said == "No available video device" ||
                              (said.size() >= generic.size() &&
                               said.compare(said.size() - generic.size(), generic.size(), generic) == 0);
    fail_to_open(platform::video_failure_cause().c_str(), adds_nothing ? nullptr : sdl_error);
}

}  // namespace

void close_window() {
    Library& lib = library();
    if (lib.texture) SDL_DestroyTexture(lib.texture);
    if (lib.renderer) SDL_DestroyRenderer(lib.renderer);
    if (lib.window) SDL_DestroyWindow(lib.window);
    lib.texture = nullptr;
    lib.renderer = nullptr;
    lib.window = nullptr;
    lib.window_surface = false;
    lib.canvas.release();
    lib.shown.frame.clear();
    lib.shown.frame.shrink_to_fit();
    lib.shown.width = lib.shown.height = 0;
    lib.shown.view = SDL_Rect{0, 0, 0, 0};
    lib.shown.surface = nullptr;
    lib.shown.surface_pixels = nullptr;
    lib.shown.surface_width = lib.shown.surface_height = 0;
    lib.full_screen = false;
    lib.queue.clear();
    lib.stray_text = Library::StrayText::KEYLESS;
    lib.pace.shown_ns = 0;
    // the copy kept by ZARN_save_screen belongs to this window
    saved_screen() = Region();
}

namespace {

void create_window(const char* title, int width, int height) {
    Library& lib = library();
    // the size is checked before anything changes: a refused size keeps an open window open
    // until the program ends
    if (width <= 0 || height <= 0) {
        report("taille de fenêtre invalide : %d x %d", width, height);
        shut_down_and_exit(1);
    }
    if (!window_size_allowed(width, height)) {
        report("taille de fenêtre trop grande : %d x %d (au plus %d pixels de côté et %lld pixels en tout)",
               width, height, kMaxWindowSide, static_cast<long long>(kMaxWindowPixels));
        shut_down_and_exit(1);
    }
    // the image and the shown frame first: if they cannot be had, no window opens
    std::vector<uint32_t> pixels, shown;
    try {
        pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
        shown.reserve(pixels.size());
    } catch (const std::bad_alloc&) {
        report("impossible d'ouvrir la fenêtre : mémoire insuffisante pour %d x %d pixels", width, height);
        shut_down_and_exit(1);
    }
    if (lib.window) {  // a second window replaces the first, as if it had been freed
        close_window();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Ctrl+C and SIGTERM end the program as usual; a close request is ours to handle.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Where a renderer shows the frames, the software one shows the image as it is, on every
    // display; SDL_RENDER_DRIVER in the environment still chooses another one.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    platform::choose_video_driver();
    // Wayland's client library writes its own complaint when it finds no compositor: the
    // failure, if any, is our one line.
    quiet_backends();
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (started != 0) fail_to_open(SDL_GetError());
    // With no display SDL falls back to drivers that show nothing; those serve only when
    // asked for by name (SDL_VIDEODRIVER), as tests do.
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((!requested || !*requested) && driver &&
        (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "evdev"))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fail_to_open(platform::video_failure_cause().c_str(), nullptr);
    }
    // The window's own framebuffer where the driver has one: SDL would otherwise put an
    // OpenGL texture behind the surface, slower to show and far heavier in memory.
    if (has_own_framebuffer(driver)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    lib.window_surface = has_own_framebuffer(driver) && framebuffer_unaccelerated();

    lib.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    if (!lib.window) {
        const std::string cause = "le système d'affichage refuse de créer une fenêtre de " +
                                  std::to_string(width) + " x " + std::to_string(height);
        fail_to_open(cause.c_str(), SDL_GetError());
    }
    platform::keep_display_connection();
    lib.canvas.adopt(width, height, pixels);
    lib.shown.frame.swap(shown);
    if (lib.window_surface) {
        if (!SDL_GetWindowSurface(lib.window))
            fail_to_open("le système d'affichage ne donne pas d'image où dessiner la fenêtre", SDL_GetError());
    } else {
        lib.renderer = SDL_CreateRenderer(lib.window, -1, 0);
        if (!lib.renderer) fail_to_open("le système d'affichage n'a aucun moteur de rendu pour la fenêtre", SDL_GetError());
        if (!make_texture()) {
            const std::string cause = "le moteur de rendu refuse une image de " + std::to_string(width) + " x " +
                                      std::to_string(height);
            fail_to_open(cause.c_str(), SDL_GetError());
        }
    }
    pace_follow_display();
    SDL_StartTextInput();
    present(false);
    lib.canvas.mark_shown();  // black, as made: nothing drawn yet
}

void change_window_size(int width, int height) {
    Library& lib = library();
    if (!lib.window) {
        warn_no_window("ZARN_change_window_size", "ne change rien");
        return;
    }
    if (!window_size_allowed(width, height)) {
        report(
            "ZARN_change_window_size : taille %d x %d refusée (de 1 à %d pixels de côté et au plus %lld "
            "pixels en tout) ; la fenêtre garde sa taille de %d x %d",
            width, height, kMaxWindowSide, static_cast<long long>(kMaxWindowPixels), lib.canvas.width(), lib.canvas.height());
        return;
    }
    // keep what fits of the image, black elsewhere (a new size is no drawing)
    try {
        lib.shown.frame.reserve(size_t(width) * size_t(height));
        lib.canvas.resize(width, height);
    } catch (const std::bad_alloc&) {
        report(
            "ZARN_change_window_size : mémoire insuffisante pour %d x %d pixels ; la fenêtre garde sa "
            "taille de %d x %d",
            width, height, lib.canvas.width(), lib.canvas.height());
        return;
    }
    SDL_SetWindowSize(lib.window, width, height);
    if (!lib.full_screen) SDL_SetWindowPosition(lib.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    if (!lib.window_surface && !make_texture())
        report("impossible de changer la taille de la fenêtre : le système d'affichage refuse %d x %d", width, height);
    present(false);
}

void set_full_screen(bool on) {
    Library& lib = library();
    if (!lib.window) {
        warn_no_window(on ? "ZARN_enable_full_screen" : "ZARN_disable_full_screen", "ne change rien");
        return;
    }
    if (SDL_SetWindowFullscreen(lib.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        report("impossible de changer le mode plein écran : le système d'affichage refuse %s%s",
               on ? "de montrer la fenêtre en plein écran" : "de remettre la fenêtre en mode fenêtre",
               sdl_words(SDL_GetError()).c_str());
        return;
    }
    lib.full_screen = on;
    if (!on) SDL_SetWindowSize(lib.window, lib.canvas.width(), lib.canvas.height());
    pace_follow_display();
    show_again();
}

}  // namespace

}  // namespace zarn

extern "C" {

void ZARN_create_window(const char* title, const char* short_title, int width, int height) {
    (void)short_title;
    zarn::guarded([&] {
        zarn::session::anchor("ZARN_create_window");
        zarn::create_window(title, width, height);
        if (zarn::has_window())
            zarn::session::observe_window(zarn::library().canvas.width(), zarn::library().canvas.height());
    });
}

void ZARN_free_window(void) {
    zarn::guarded([] {
        if (!zarn::has_window()) return;
        zarn::hint_on_end();
        zarn::close_window();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    });
}

void ZARN_actualise_window(void) {
    zarn::guarded([] {
        if (!zarn::has_window()) {
            zarn::warn_no_window("ZARN_actualise_window", "n'affiche rien");
            return;
        }
        zarn::session::anchor("ZARN_actualise_window", zarn::Activity::PRESENT);
        zarn::pump_events();
        if (zarn::has_window()) zarn::pace_before_show();
        // the exit function may have freed the window meanwhile
        if (zarn::has_window()) zarn::present();
        zarn::platform::yield();  // a web page paints the frame while the program waits
    });
}

void ZARN_change_window_size(int width, int height) {
    zarn::guarded([&] {
        zarn::session::anchor("ZARN_change_window_size");
        zarn::change_window_size(width, height);
        if (zarn::has_window())
            zarn::session::observe_window(zarn::library().canvas.width(), zarn::library().canvas.height());
    });
}

int ZARN_get_window_width(void) { return zarn::library().canvas.width(); }

int ZARN_get_window_height(void) { return zarn::library().canvas.height(); }

void ZARN_enable_full_screen(void) {
    zarn::guarded([] { zarn::set_full_screen(true); });
}

void ZARN_disable_full_screen(void) {
    zarn::guarded([] { zarn::set_full_screen(false); });
}

int ZARN_is_full_screen(void) { return zarn::library().full_screen ? 1 : 0; }

void ZARN_save_screen(void) {
    zarn::guarded([] {
        zarn::Library& lib = zarn::library();
        if (!zarn::has_window()) {
            zarn::warn_no_window("ZARN_save_screen", "ne garde rien");
            return;
        }
        lib.canvas.save(0, 0, lib.canvas.width(), lib.canvas.height(), zarn::saved_screen());
    });
}

void ZARN_load_screen(void) {
    zarn::guarded([] {
        if (!zarn::has_window()) {
            zarn::warn_no_window("ZARN_load_screen", "ne dessine rien");
            return;
        }
        // taken at another size, the part that fits
        zarn::library().canvas.put(zarn::saved_screen());
    });
}

void ZARN_execute_at_exit(void (*function)(void*), void* data) {
    zarn::library().exit_function = function;
    zarn::library().exit_data = data;
}

}  // extern "C"
