// Images: drawn into the window's off-screen image, and read or changed pixel by pixel
// (image_load.cpp loads them from files, image_resize.cpp resizes them).
// Each ZARN_Image owns its pixels; the facility keeps no other state.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "image_resize.h"
#include "internal.h"

namespace zarn {
namespace {

// ---------------------------------------------------------------- drawing and pixels
void draw_image(const ZARN_Image& image, int x, int y) {
    if (!has_window()) return warn_no_window("ZARN_draw_image", "ne dessine rien");
    Canvas& canvas = library().canvas;
    // the part of the image that lies inside the window, in window coordinates
    const int64_t left = std::max<int64_t>(x, 0);
    // The bounds are 64-bit so that adding the image's size to a coordinate near the limit of int
    // cannot overflow. An image 100 wide drawn at x = -30 in a window 640 wide gives left = 0 and
    // right = 70, so its columns 30 to 99 land on window columns 0 to 69.
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + image.width, canvas.width());
    const int64_t bottom = std::min<int64_t>(int64_t(y) + image.height, canvas.height());
    for (int64_t wy = top; wy < bottom; ++wy) {
        // src[i] lands on dst[i], from the first visible column on
        const uint32_t* src = image.pixels.data() + size_t(wy - y) * size_t(image.width) + size_t(left - x);
        // The column range passed here is inclusive, hence right - 1, while right itself is one
        // past the last column drawn.
        uint32_t* dst = canvas.writable_row(wy, left, right - 1) + left;
        const int64_t count = right - left;
        int64_t wx = 0;
#ifdef __SSE2__
        // four pixels at a time, in 16-bit lanes: (p a + d (255 - a) + 127) / 255 exactly, as
        // (t + (t >> 8)) >> 8 with t = p a + d (255 - a) + 128
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255),
                      half = _mm_set1_epi16(128), opaque = _mm_set1_epi32(int(0xFF000000u));
        // Takes two pixels widened to 16 bits per channel; the shuffles copy each pixel's alpha
        // into its four lanes. The largest t is 255 * 255 + 128 = 65153, and adding t >> 8 gives
        // 65407, so nothing overflows an unsigned lane, provided the shifts stay logical. With p =
        // 200, a = 128 and d = 100, t is 38428 and the result 150.
        auto blend_two = [&](__m128i p, __m128i d) {
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF);
            const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(p, a),
                                                          _mm_mullo_epi16(d, _mm_sub_epi16(full, a))),
                                            half);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        for (; wx + 4 <= count; wx += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + wx));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + wx));
            const __m128i low = blend_two(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero));
            const __m128i high = blend_two(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero));
            // The blend also ran on the alpha lane, whose result means nothing here; the OR
            // overwrites it with 255 so the window's pixels stay opaque.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + wx),
                             _mm_or_si128(_mm_packus_epi16(low, high), opaque));
        }
#endif
        // Finishes the columns that do not fill a group of four, or the whole row without SSE2.
        // For 70 columns the vector loop does 68 and this one 2.
        for (; wx < count; ++wx) {
            const uint32_t p = src[wx];
            if ((p >> 24) != 0) dst[wx] = blend(dst[wx], p);
        }
    }
}

// Replaces the alpha of every pixel, so transparency that varied across the image is lost.
// Clamping keeps the value in eight bits: 300 becomes 255 and -5 becomes 0.
void set_alpha(ZARN_Image& image, int alpha) {
    const uint32_t a = uint32_t(std::clamp(alpha, 0, 255)) << 24;
    for (uint32_t& p : image.pixels) p = (p & 0x00FFFFFFu) | a;
}

// Outside the image the outputs keep whatever the caller had in them. A null output pointer just
// skips that channel.
void get_pixel(const ZARN_Image& image, int x, int y, int* red, int* green, int* blue, int* alpha) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    const uint32_t p = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
    if (red) *red = int((p >> 16) & 0xFF);
    if (green) *green = int((p >> 8) & 0xFF);
    if (blue) *blue = int(p & 0xFF);
    if (alpha) *alpha = int(p >> 24);
}

// Returns a new image of exactly the size asked for, even when the rectangle leaves the source,
// and the caller must free it. The size is checked before anything is allocated.
ZARN_Image* copy_partial(const ZARN_Image& image, int x, int y, int width, int height) {
    if (!image_size_allowed(width, height)) {
        report("copie partielle d'image de taille invalide : %d x %d", width, height);
        return nullptr;
    }
    auto* copy = new ZARN_Image;
    copy->width = width;
    copy->height = height;
    copy->pixels.assign(size_t(width) * size_t(height), 0u);  // outside the source: transparent
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + width, image.width);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + height, image.height);
    // Without left < right, a rectangle beside the source would hand std::copy a reversed range.
    // Copying 50 columns from x = -10 of a source 30 wide reads columns 0 to 29 into columns 10 to
    // 39 and leaves the rest transparent.
    for (int64_t sy = top; sy < bottom && left < right; ++sy) {
        const uint32_t* src = image.pixels.data() + size_t(sy) * size_t(image.width);
        std::copy(src + left, src + right,
                  copy->pixels.begin() + size_t(sy - y) * size_t(width) + size_t(left - x));
    }
    return copy;
}

}  // namespace
}  // namespace zarn

extern "C" {

// The delete releases the pixels and goes through the type's own operator delete, which marks the
// address as freed. A second call with the same pointer is therefore refused by usable while the
// object waits in quarantine.
void ZARN_free_image(ZARN_Image* image) {
    if (!zarn::usable(zarn::Handle::image, image, "ZARN_free_image")) return;
    zarn::guarded([&] { delete image; });
}

void ZARN_resize_image_with_proportions(ZARN_Image* image, int width, int height) {
    if (!zarn::usable(zarn::Handle::image, image, "ZARN_resize_image_with_proportions")) return;
    zarn::guarded([&] { zarn::resize_image(*image, width, height); });
}

// The handle must pass usable before it is dereferenced, since that check never reads through the
// pointer.
void ZARN_draw_image(ZARN_Image* image, int x, int y) {
    if (!zarn::usable(zarn::Handle::image, image, "ZARN_draw_image")) return;
    zarn::guarded([&] { zarn::draw_image(*image, x, y); });
}

// Changes the image's own pixels, so later draws, copies and pixel reads all see the new alpha.
void ZARN_set_alpha_on_image(int alpha, ZARN_Image* image) {
    if (!zarn::usable(zarn::Handle::image, image, "ZARN_set_alpha_on_image")) return;
    zarn::guarded([&] { zarn::set_alpha(*image, alpha); });
}

// When the handle is refused, neither output is written, so callers should initialise them.
void ZARN_get_image_size(ZARN_Image* image, int* width, int* height) {
    if (!zarn::usable(zarn::Handle::image, image, "ZARN_get_image_size")) return;
    if (width) *width = image->width;
    if (height) *height = image->height;
}

void ZARN_get_pixel_on_image(ZARN_Image* image, int x, int y, int* red, int* green, int* blue,
                             int* alpha) {
    if (!zarn::usable(zarn::Handle::image, image, "ZARN_get_pixel_on_image")) return;
    zarn::guarded([&] { zarn::get_pixel(*image, x, y, red, green, blue, alpha); });
}

// Null comes back for a refused handle as well as for a size that is not allowed.
ZARN_Image* ZARN_copy_partial_image(ZARN_Image* image, int x, int y, int width, int height) {
    if (!zarn::usable(zarn::Handle::image, image, "ZARN_copy_partial_image")) return nullptr;
    return zarn::guarded(static_cast<ZARN_Image*>(nullptr),
                         [&] { return zarn::copy_partial(*image, x, y, width, height); });
}

}  // extern "C"
