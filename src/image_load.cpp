// Image files: decoded through SDL2_image and converted into the library's one pixel format.
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "internal.h"

namespace zarn {

ZARN_Image* load_image(const char* path) {
    if (!path) {
        report_file("l'image", nullptr, "aucun chemin donné");
        return nullptr;
    }
    HeldStderr held;
    SDL_Surface* loaded = IMG_Load(path);
    const std::string decoder = held.restore();
    if (!loaded) {
        std::string reason = IMG_GetError();
        if (!decoder.empty()) reason += " (" + decoder + ")";
        report_file("l'image", path, reason.c_str());
        return nullptr;
    }
    // A conversion copies the pixels without blending: alpha stays as stored, and the
    // colours of transparent pixels are kept.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        report_file("l'image", path, SDL_GetError());
        return nullptr;
    }
    ZARN_Image* image = nullptr;
    if (!image_size_allowed(argb->w, argb->h)) {
        report_file("l'image", path, "image trop grande");
    } else if (SDL_LockSurface(argb) == 0) {
        image = new ZARN_Image;
        image->width = argb->w;
        image->height = argb->h;
        image->pixels.resize(size_t(argb->w) * size_t(argb->h));
        for (int y = 0; y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch));
            std::copy_n(row, argb->w, image->pixels.begin() + size_t(y) * size_t(argb->w));
        }
        SDL_UnlockSurface(argb);
    } else {
        report_file("l'image", path, SDL_GetError());
    }
    SDL_FreeSurface(argb);
    return image;
}

}  // namespace zarn

extern "C" {

ZARN_Image* ZARN_load_image(const char* path) {
    return zarn::guarded(static_cast<ZARN_Image*>(nullptr), [&] { return zarn::load_image(path); });
}

}  // extern "C"
