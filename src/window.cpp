// The window: its creation and release, the off-screen image shown by ZARN_actualise_window,
// full screen (the image scaled to the screen, proportions kept), size changes, the saved
// screen copy, and the exit function called on a close request.
//
// A frame is shown in one of two ways. Where the display lends SDL a framebuffer of its own
// (X11, through shared memory when the server is local), the frame is copied into the
// window's surface, and scaled there in full screen: no OpenGL, one copy. Elsewhere (Wayland)
// SDL's software renderer shows it from a texture, which the renderer scales.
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
struct SavedScreen {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

SavedScreen& saved_screen() {
    static SavedScreen* saved = new SavedScreen();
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

// Where an image of w x h shows in a surface of sw x sh: as it is when the sizes agree,
// otherwise scaled as much as the surface allows with its proportions kept, and centred.
SDL_Rect fit_view(int w, int h, int sw, int sh) {
    if (w == sw && h == sh) return SDL_Rect{0, 0, w, h};
    if (int64_t(sw) * h <= int64_t(sh) * w) {
        const int vh = std::max(1, int(int64_t(h) * sw / w));
        return SDL_Rect{0, (sh - vh) / 2, sw, vh};
    }
    const int vw = std::max(1, int(int64_t(w) * sh / h));
    return SDL_Rect{(sw - vw) / 2, 0, vw, sh};
}

// The source pixel that the pixel `d` of a view `view_size` long shows, in an image `size`
// long: the one under its centre.
inline int source_of(int64_t d, int size, int view_size) {
    return int(((2 * d + 1) * size) / (2 * int64_t(view_size)));
}

int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Copies the frame shown last into the window's surface: as it is, or scaled into the view
// with black around it.
void copy_into_surface(SDL_Surface* surface) {
    Library& lib = library();
    const int w = lib.shown_width, h = lib.shown_height;
    const SDL_Rect v = fit_view(w, h, surface->w, surface->h);
    lib.view = v;
    const uint32_t format = surface->format->format;
    // 0x??RRGGBB words, as the image's: copied as they are (the image is opaque)
    const bool same_layout = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    const int bytes = surface->format->BytesPerPixel;
    auto* base = static_cast<uint8_t*>(surface->pixels);
    const size_t pitch = size_t(surface->pitch);
    auto row_at = [&](int y) { return base + size_t(v.y + y) * pitch + size_t(v.x) * size_t(bytes); };

    if (v.w != surface->w || v.h != surface->h) {
        const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
        const SDL_Rect bars[4] = {{0, 0, surface->w, v.y},
                                  {0, v.y + v.h, surface->w, surface->h - v.y - v.h},
                                  {0, v.y, v.x, v.h},
                                  {v.x + v.w, v.y, surface->w - v.x - v.w, v.h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
    if (v.w == w && v.h == h) {
        if (same_layout && v.x == 0 && v.y == 0 && pitch == size_t(w) * 4) {
            std::memcpy(base, lib.shown.data(), size_t(w) * size_t(h) * 4);
            return;
        }
        for (int y = 0; y < h; ++y) {
            const uint32_t* src = lib.shown.data() + size_t(y) * size_t(w);
            if (same_layout) std::memcpy(row_at(y), src, size_t(w) * 4);
            else SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_ARGB8888, src, w * 4, format, row_at(y), int(pitch));
        }
        return;
    }
    // scaled to the nearest pixel; rows that show the same image row are copied once made
    std::vector<int> columns(size_t(v.w));
    for (int x = 0; x < v.w; ++x) columns[size_t(x)] = source_of(x, w, v.w);
    std::vector<uint32_t> converted(same_layout ? 0 : size_t(v.w));
    int made_from = -1;
    uint8_t* made = nullptr;
    for (int y = 0; y < v.h; ++y) {
        const int sy = source_of(y, h, v.h);
        uint8_t* dst = row_at(y);
        if (sy == made_from) {
            std::memcpy(dst, made, size_t(v.w) * size_t(bytes));
            continue;
        }
        const uint32_t* src = lib.shown.data() + size_t(sy) * size_t(w);
        uint32_t* out = same_layout ? reinterpret_cast<uint32_t*>(dst) : converted.data();
        for (int x = 0; x < v.w; ++x) out[x] = src[columns[size_t(x)]];
        if (!same_layout)
            SDL_ConvertPixels(v.w, 1, SDL_PIXELFORMAT_ARGB8888, converted.data(), v.w * 4, format, dst, int(pitch));
        made_from = sy;
        made = dst;
    }
}

void report_present_failure() {
    Library& lib = library();
    if (lib.present_failure_reported) return;
    lib.present_failure_reported = true;
    report("impossible d'afficher l'image dans la fenêtre (%d x %d) : le système d'affichage la refuse",
           lib.width, lib.height);
}

// (Re)creates the streaming texture that holds the shown frame, at the image's size
// (renderer path).
bool make_texture() {
    Library& lib = library();
    if (lib.texture) SDL_DestroyTexture(lib.texture);
    lib.texture = SDL_CreateTexture(lib.renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, lib.width, lib.height);
    if (!lib.texture) return false;
    // the drawing area is scaled to the window, proportions kept (black bars around it)
    SDL_RenderSetLogicalSize(lib.renderer, lib.width, lib.height);
    return true;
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
    lib.pixels.clear();
    lib.pixels.shrink_to_fit();
    forget_dirty_spans();
    lib.shown.clear();
    lib.shown.shrink_to_fit();
    lib.width = lib.height = 0;
    lib.shown_width = lib.shown_height = 0;
    lib.view = SDL_Rect{0, 0, 0, 0};
    lib.surface = nullptr;
    lib.surface_pixels = nullptr;
    lib.surface_width = lib.surface_height = 0;
    lib.full_screen = false;
    lib.queue.clear();
    lib.stray_text = Library::StrayText::KEYLESS;
    lib.pace.shown_ns = 0;
    // the copy kept by ZARN_save_screen belongs to this window
    saved_screen() = SavedScreen();
}

// Shows the frame shown last again (after the window was uncovered or resized).
void show_again() {
    Library& lib = library();
    if (!lib.window || lib.shown.empty()) return;
    if (lib.window_surface) {
        SDL_Surface* surface = SDL_GetWindowSurface(lib.window);
        if (!surface || !surface->pixels || surface->w < 1 || surface->h < 1) {
            report_present_failure();
            return;
        }
        const bool lock = SDL_MUSTLOCK(surface);
        if (lock && SDL_LockSurface(surface) != 0) return;
        copy_into_surface(surface);
        if (lock) SDL_UnlockSurface(surface);
        lib.surface = surface;
        lib.surface_pixels = surface->pixels;
        lib.surface_width = surface->w;
        lib.surface_height = surface->h;
        if (SDL_UpdateWindowSurface(lib.window) != 0) report_present_failure();
        return;
    }
    if (!lib.renderer || !lib.texture) return;
    SDL_SetRenderDrawColor(lib.renderer, 0, 0, 0, 255);
    SDL_RenderClear(lib.renderer);
    SDL_RenderCopy(lib.renderer, lib.texture, nullptr, nullptr);
    SDL_RenderPresent(lib.renderer);
}

void present(bool by_program) {
    Library& lib = library();
    if (!lib.window) return;
    if (by_program) hint_on_show();
    // The same frame as the one on the screen needs no showing: a loop that redraws an
    // unchanged screen costs one comparison. The screen keeps it (an exposure or a new size
    // shows it again), unless the window's surface was made anew meanwhile.
    if (lib.shown_width == lib.width && lib.shown_height == lib.height && lib.shown == lib.pixels) {
        if (!lib.window_surface) return;
        SDL_Surface* surface = SDL_GetWindowSurface(lib.window);
        if (surface && surface == lib.surface && surface->pixels == lib.surface_pixels &&
            surface->w == lib.surface_width && surface->h == lib.surface_height)
            return;
    }
    const bool same = lib.shown_width == lib.width && lib.shown_height == lib.height && lib.shown == lib.pixels;
    lib.shown = lib.pixels;  // the same size as a rule: one copy, no allocation
    lib.shown_width = lib.width;
    lib.shown_height = lib.height;
    // a recording hashes each new frame of the program's; a replay compares it
    if (by_program && !same && !session::live()) session::frame_shown(lib.shown.data(), lib.width, lib.height);
    if (!lib.window_surface) {
        if (!lib.texture) return;
        void* texels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(lib.texture, nullptr, &texels, &pitch) != 0) return;
        for (int y = 0; y < lib.height; ++y)
            std::memcpy(static_cast<uint8_t*>(texels) + size_t(y) * size_t(pitch),
                        lib.shown.data() + size_t(y) * size_t(lib.width), size_t(lib.width) * 4);
        SDL_UnlockTexture(lib.texture);
    }
    show_again();
}

void window_to_drawing(int* x, int* y) {
    Library& lib = library();
    if (lib.window_surface) {
        const SDL_Rect v = lib.view;
        const int w = lib.shown_width, h = lib.shown_height;
        if (v.w < 1 || v.h < 1 || w < 1 || h < 1) return;
        // the image's pixel under the centre of the window's pixel
        *x = int(floor_div((2 * int64_t(*x - v.x) + 1) * w, 2 * int64_t(v.w)));
        *y = int(floor_div((2 * int64_t(*y - v.y) + 1) * h, 2 * int64_t(v.h)));
        return;
    }
    if (!lib.renderer) return;
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(lib.renderer, *x, *y, &lx, &ly);
    *x = int(std::floor(lx));
    *y = int(std::floor(ly));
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
    lib.pixels.swap(pixels);
    forget_dirty_spans();
    lib.shown.swap(shown);
    lib.width = width;
    lib.height = height;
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
    lib.changed = false;  // black, as made: nothing drawn yet
}

void change_window_size(int width, int height) {
    Library& lib = library();
    if (!lib.window) {
        warn_no_window("ZARN_change_window_size", "ne change rien");
        return;
    }
    if (!window_size_allowed(width, height)) {
        report("ZARN_change_window_size : taille %d x %d refusée (de 1 à %d pixels de côté et au plus %lld "
               "pixels en tout) ; la fenêtre garde sa taille de %d x %d",
               width, height, kMaxWindowSide, static_cast<long long>(kMaxWindowPixels), lib.width, lib.height);
        return;
    }
    // keep what fits of the image, black elsewhere
    std::vector<uint32_t> pixels;
    try {
        pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
        lib.shown.reserve(pixels.size());
    } catch (const std::bad_alloc&) {
        report("ZARN_change_window_size : mémoire insuffisante pour %d x %d pixels ; la fenêtre garde sa "
               "taille de %d x %d", width, height, lib.width, lib.height);
        return;
    }
    for (int y = 0; y < std::min(height, lib.height); ++y)
        std::copy_n(lib.pixels.begin() + size_t(y) * lib.width, std::min(width, lib.width),
                    pixels.begin() + size_t(y) * width);
    lib.pixels.swap(pixels);
    const bool drawn = lib.changed;  // a new size is no drawing
    forget_dirty_spans();
    lib.changed = drawn;
    lib.width = width;
    lib.height = height;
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
    if (!on) SDL_SetWindowSize(lib.window, lib.width, lib.height);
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
        if (zarn::has_window()) zarn::session::observe_window(zarn::library().width, zarn::library().height);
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
        if (zarn::has_window()) zarn::session::observe_window(zarn::library().width, zarn::library().height);
    });
}

int ZARN_get_window_width(void) { return zarn::library().width; }

int ZARN_get_window_height(void) { return zarn::library().height; }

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
        zarn::SavedScreen& saved = zarn::saved_screen();
        saved.pixels = lib.pixels;
        saved.width = lib.width;
        saved.height = lib.height;
    });
}

void ZARN_load_screen(void) {
    zarn::guarded([] {
        zarn::Library& lib = zarn::library();
        const zarn::SavedScreen& saved = zarn::saved_screen();
        if (!zarn::has_window()) {
            zarn::warn_no_window("ZARN_load_screen", "ne dessine rien");
            return;
        }
        if (saved.pixels.empty()) return;
        zarn::forget_dirty_spans();
        if (saved.width == lib.width && saved.height == lib.height) {
            std::copy(saved.pixels.begin(), saved.pixels.end(), lib.pixels.begin());
            return;
        }
        // taken at another size: put back the part that fits
        for (int y = 0; y < std::min(saved.height, lib.height); ++y)
            std::copy_n(saved.pixels.begin() + size_t(y) * saved.width,
                        std::min(saved.width, lib.width), lib.pixels.begin() + size_t(y) * lib.width);
    });
}

void ZARN_execute_at_exit(void (*function)(void*), void* data) {
    zarn::library().exit_function = function;
    zarn::library().exit_data = data;
}

}  // extern "C"
