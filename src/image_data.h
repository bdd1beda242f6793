// The object behind an image handle, the sizes an image may have, and the loaders that make
// one from an opened file (image_load.cpp, png_decode.cpp).
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "handles.h"

// Pixels are 0xAARRGGBB words (SDL_PIXELFORMAT_ARGB8888, the layout of ZARN_Color and of the
// off-screen image), row after row, with straight (not premultiplied) alpha.
struct ZARN_Image {
    ZARN_HANDLE_STORAGE(zarn::Handle::image)
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

namespace zarn {

// Largest side, and largest pixel count, that the library makes an image of. An image of
// 2^25 pixels holds 128 MiB; loading a PNG needs nothing more (decoded in place), the other
// formats keep SDL2_image's decoded picture alive with it for a moment, and a progressive
// JPEG's decoder keeps every coefficient meanwhile: 384 MiB at most in all.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(1) << 25;
inline bool image_size_allowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}
// Loads the image from an opened descriptor (taken over and closed), named `name` in messages.
ZARN_Image* load_image_from(int fd, const char* name);

// Decodes the PNG file that `rw` reads (from its start) into `image`; on failure gives the
// French reason and leaves `image` empty.
bool decode_png(SDL_RWops* rw, ZARN_Image& image, std::string& reason);

}  // namespace zarn
