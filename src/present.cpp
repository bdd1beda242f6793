// The showing of the off-screen image: the frame shown last copied into the window's surface
// (scaled there into a view with black around it in full screen) or shown from the renderer's
// texture, shown again when the window is uncovered, and the window's pixels mapped back to
// the drawing area's.
//
// A frame is shown in one of two ways. Where the display lends SDL a framebuffer of its own
// (X11, through shared memory when the server is local), the frame is copied into the
// window's surface, and scaled there in full screen: no OpenGL, one copy. Elsewhere (Wayland)
// SDL's software renderer shows it from a texture, which the renderer scales.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "message.h"
#include "session.h"
#include "state.h"
#include "window.h"

namespace zarn {
namespace {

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
    const int w = lib.shown.width, h = lib.shown.height;
    const SDL_Rect v = fit_view(w, h, surface->w, surface->h);
    lib.shown.view = v;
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
            std::memcpy(base, lib.shown.frame.data(), size_t(w) * size_t(h) * 4);
            return;
        }
        for (int y = 0; y < h; ++y) {
            const uint32_t* src = lib.shown.frame.data() + size_t(y) * size_t(w);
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
        const uint32_t* src = lib.shown.frame.data() + size_t(sy) * size_t(w);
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
    if (lib.shown.failure_reported) return;
    lib.shown.failure_reported = true;
    report("impossible d'afficher l'image dans la fenêtre (%d x %d) : le système d'affichage la refuse",
           lib.canvas.width(), lib.canvas.height());
}

}  // namespace

// (Re)creates the streaming texture that holds the shown frame, at the image's size
// (renderer path).
bool make_texture() {
    Library& lib = library();
    if (lib.texture) SDL_DestroyTexture(lib.texture);
    lib.texture = SDL_CreateTexture(lib.renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, lib.canvas.width(), lib.canvas.height());
    if (!lib.texture) return false;
    // the drawing area is scaled to the window, proportions kept (black bars around it)
    SDL_RenderSetLogicalSize(lib.renderer, lib.canvas.width(), lib.canvas.height());
    return true;
}

// Shows the frame shown last again (after the window was uncovered or resized).
void show_again() {
    Library& lib = library();
    if (!lib.window || lib.shown.frame.empty()) return;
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
        lib.shown.surface = surface;
        lib.shown.surface_pixels = surface->pixels;
        lib.shown.surface_width = surface->w;
        lib.shown.surface_height = surface->h;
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
    if (lib.shown.width == lib.canvas.width() && lib.shown.height == lib.canvas.height() && lib.shown.frame == lib.canvas.pixels()) {
        if (!lib.window_surface) return;
        SDL_Surface* surface = SDL_GetWindowSurface(lib.window);
        if (surface && surface == lib.shown.surface && surface->pixels == lib.shown.surface_pixels &&
            surface->w == lib.shown.surface_width && surface->h == lib.shown.surface_height)
            return;
    }
    // a recording hashes each new frame of the program's; a replay compares it
    const bool new_frame = by_program && !session::live() &&
                           !(lib.shown.width == lib.canvas.width() && lib.shown.height == lib.canvas.height() &&
                             lib.shown.frame == lib.canvas.pixels());
    lib.shown.frame = lib.canvas.pixels();  // the same size as a rule: one copy, no allocation
    lib.shown.width = lib.canvas.width();
    lib.shown.height = lib.canvas.height();
    if (new_frame) session::frame_shown(lib.shown.frame.data(), lib.shown.width, lib.shown.height);
    if (!lib.window_surface) {
        if (!lib.texture) return;
        void* texels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(lib.texture, nullptr, &texels, &pitch) != 0) return;
        for (int y = 0; y < lib.canvas.height(); ++y)
            std::memcpy(static_cast<uint8_t*>(texels) + size_t(y) * size_t(pitch),
                        lib.shown.frame.data() + size_t(y) * size_t(lib.canvas.width()), size_t(lib.canvas.width()) * 4);
        SDL_UnlockTexture(lib.texture);
    }
    show_again();
}

void window_to_drawing(int* x, int* y) {
    Library& lib = library();
    if (lib.window_surface) {
        const SDL_Rect v = lib.shown.view;
        const int w = lib.shown.width, h = lib.shown.height;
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

}  // namespace zarn
