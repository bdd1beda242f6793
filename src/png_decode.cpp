// PNG files decoded with libpng directly, with the library's own error and warning handlers:
// libpng's default ones print English lines on standard error, even for some valid files.
// The rows are decoded straight into the image's ARGB8888 pixels, with no other full copy.
#include <png.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "internal.h"

namespace zarn {
namespace {

struct PngReading {
    SDL_RWops* rw = nullptr;
    bool truncated = false;
    char message[160] = "";  // libpng's own words for the error, kept to choose the reason
};

void on_error(png_structp png, png_const_charp text) {
    auto* reading = static_cast<PngReading*>(png_get_error_ptr(png));
    std::snprintf(reading->message, sizeof reading->message, "%s", text ? text : "");
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}  // a warning changes nothing in the picture

void on_read(png_structp png, png_bytep out, size_t size) {
    auto* reading = static_cast<PngReading*>(png_get_io_ptr(png));
    if (size > 0 && SDL_RWread(reading->rw, out, 1, size) != size) {
        reading->truncated = true;
        png_error(png, "end of file");
    }
}

// The part that libpng may leave by a long jump: it owns no object with a destructor, the
// caller's `image` and `rows` outlive it.
bool read_png(png_structp png, png_infop info, ZARN_Image& image, std::vector<png_bytep>& rows,
              bool& no_memory) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (!image_size_allowed(width, height)) png_error(png, "size");
    // every kind becomes 8-bit RGBA: palette and grey expanded, tRNS made alpha, 16-bit
    // samples cut to their high byte, alpha 255 added where there is none
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_gray_to_rgb(png);
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    png_set_bgr(png);  // B, G, R, A in memory: one 0xAARRGGBB word
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
#else
    png_set_swap_alpha(png);  // A, R, G, B in memory
    png_set_add_alpha(png, 0xFF, PNG_FILLER_BEFORE);
#endif
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "row size");
    try {
        image.pixels.assign(size_t(width) * height, 0u);
        rows.resize(height);
    } catch (const std::bad_alloc&) {
        no_memory = true;
        return false;
    }
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(image.pixels.data() + size_t(y) * width);
    png_read_image(png, rows.data());
    image.width = int(width);
    image.height = int(height);
    return true;
}

}  // namespace

bool decode_png(SDL_RWops* rw, ZARN_Image& image, std::string& reason) {
    PngReading reading;
    reading.rw = rw;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        reason = "mémoire insuffisante pour décoder l'image";
        return false;
    }
    png_set_read_fn(png, &reading, on_read);
    std::vector<png_bytep> rows;
    bool no_memory = false;
    const bool read = read_png(png, info, image, rows, no_memory);
    png_destroy_read_struct(&png, &info, nullptr);
    if (read) return true;
    image.pixels = std::vector<uint32_t>();
    image.width = image.height = 0;
    if (no_memory)
        reason = "mémoire insuffisante pour les pixels de l'image";
    else if (reading.truncated)
        reason = "fichier PNG tronqué";
    else if (std::strstr(reading.message, "CRC"))
        reason = "fichier PNG endommagé : somme de contrôle (CRC) incorrecte";
    else if (std::strstr(reading.message, "IDAT") || std::strstr(reading.message, "data") ||
             std::strstr(reading.message, "zlib") || std::strstr(reading.message, "compress"))
        reason = "fichier PNG endommagé : données compressées invalides";
    else
        reason = "fichier PNG endommagé ou d'une variante non prise en charge";
    return false;
}

}  // namespace zarn
