// The window: its creation and release, the off-screen image shown by ZARN_actualise_window,
// full screen (the image scaled to the screen, proportions kept), size changes, the saved
// screen copy, and the exit function called on a close request.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "internal.h"
#ifdef __EMSCRIPTEN__
#include "platform.h"
#endif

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

// (Re)creates the streaming texture that holds the shown frame, at the image's size.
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

[[noreturn]] void fail_to_open(const char* why) {
    report("impossible d'ouvrir la fenêtre : %s", why && *why ? why : "raison inconnue");
    close_window();
    SDL_Quit();
    std::exit(1);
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
    lib.pixels.clear();
    lib.pixels.shrink_to_fit();
    lib.width = lib.height = 0;
    lib.full_screen = false;
    lib.queue.clear();
    // the copy kept by ZARN_save_screen belongs to this window
    saved_screen() = SavedScreen();
}

// Shows the last frame put in the texture again (after the window was uncovered).
void show_again() {
    Library& lib = library();
    if (!lib.renderer || !lib.texture) return;
    SDL_SetRenderDrawColor(lib.renderer, 0, 0, 0, 255);
    SDL_RenderClear(lib.renderer);
    SDL_RenderCopy(lib.renderer, lib.texture, nullptr, nullptr);
    SDL_RenderPresent(lib.renderer);
}

void present() {
    Library& lib = library();
    if (!lib.texture) return;
    SDL_UpdateTexture(lib.texture, nullptr, lib.pixels.data(), lib.width * int(sizeof(uint32_t)));
    show_again();
}

void window_to_drawing(int* x, int* y) {
    Library& lib = library();
    if (!lib.renderer) return;
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(lib.renderer, *x, *y, &lx, &ly);
    *x = int(std::floor(lx));
    *y = int(std::floor(ly));
}

void create_window(const char* title, int width, int height) {
    Library& lib = library();
    if (lib.window) {  // a second window replaces the first, as if it had been freed
        close_window();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (width <= 0 || height <= 0) {
        report("taille de fenêtre invalide : %d x %d", width, height);
        std::exit(1);
    }
    // Ctrl+C and SIGTERM end the program as usual; a close request is ours to handle.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The software renderer shows the image as it is, on every display; SDL_RENDER_DRIVER
    // in the environment still chooses another one.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Wayland's client library writes its own complaint when it finds no compositor: the
    // failure, if any, is our one line.
    HeldStderr quiet;
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    quiet.restore();
    if (started != 0) fail_to_open(SDL_GetError());
    // With no display SDL falls back to drivers that show nothing; those serve only when
    // asked for by name (SDL_VIDEODRIVER), as tests do.
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((!requested || !*requested) && driver &&
        (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "evdev"))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        fail_to_open("aucun écran n'est disponible (ni X11 ni Wayland : la variable DISPLAY est-elle définie ?)");
    }

    lib.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    if (!lib.window) fail_to_open(SDL_GetError());
    lib.renderer = SDL_CreateRenderer(lib.window, -1, 0);
    if (!lib.renderer) fail_to_open(SDL_GetError());
    // the image first: if it cannot be had, no size may promise pixels that are not there
    lib.pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
    lib.width = width;
    lib.height = height;
    if (!make_texture()) fail_to_open(SDL_GetError());
    SDL_StartTextInput();
    present();
}

void change_window_size(int width, int height) {
    Library& lib = library();
    if (!lib.window || width <= 0 || height <= 0) return;
    // keep what fits of the image, black elsewhere
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFF000000u);
    for (int y = 0; y < std::min(height, lib.height); ++y)
        std::copy_n(lib.pixels.begin() + size_t(y) * lib.width, std::min(width, lib.width),
                    pixels.begin() + size_t(y) * width);
    lib.pixels.swap(pixels);
    lib.width = width;
    lib.height = height;
    SDL_SetWindowSize(lib.window, width, height);
    if (!lib.full_screen) SDL_SetWindowPosition(lib.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    if (!make_texture()) report("impossible de changer la taille de la fenêtre : %s", SDL_GetError());
    present();
}

void set_full_screen(bool on) {
    Library& lib = library();
    if (!lib.window) return;
    if (SDL_SetWindowFullscreen(lib.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        report("impossible de changer le mode plein écran : %s", SDL_GetError());
        return;
    }
    lib.full_screen = on;
    if (!on) SDL_SetWindowSize(lib.window, lib.width, lib.height);
    show_again();
}

}  // namespace zarn

extern "C" {

void ZARN_create_window(const char* title, const char* short_title, int width, int height) {
    (void)short_title;
    zarn::guarded([&] { zarn::create_window(title, width, height); });
}

void ZARN_free_window(void) {
    zarn::guarded([] {
        if (!zarn::has_window()) return;
        zarn::close_window();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    });
}

void ZARN_actualise_window(void) {
    zarn::guarded([] {
        if (!zarn::has_window()) return;
        zarn::pump_events();
        zarn::present();
#ifdef __EMSCRIPTEN__
        zarn::platform::yield();  // the page paints the frame while the program waits
#endif
    });
}

void ZARN_change_window_size(int width, int height) {
    zarn::guarded([&] { zarn::change_window_size(width, height); });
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
        if (!zarn::has_window() || saved.pixels.empty()) return;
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
