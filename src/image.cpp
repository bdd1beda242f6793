// Images: resized, drawn into the window's off-screen image, and read or changed pixel by
// pixel (image_load.cpp loads them from files).
// Each ZARN_Image owns its pixels; the facility keeps no other state.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "internal.h"

namespace zarn {
namespace {

// ---------------------------------------------------------------- resampling
// One output sample of a 1-D resampling: the source samples it is made of, with weights
// that add up to 1.
struct Tap {
    int index;
    float weight;
};
using Taps = std::vector<std::vector<Tap>>;

// Weights to go from `from` samples to `to`. Shrinking averages the area of the source that
// each output sample covers; enlarging (or keeping the size) interpolates linearly between
// the two nearest source samples, centre to centre, so that an unchanged size copies exactly.
Taps make_taps(int from, int to) {
    Taps taps(static_cast<size_t>(to));
    const double scale = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        std::vector<Tap>& out = taps[size_t(i)];
        if (scale > 1.0) {
            const double start = i * scale;
            const double end = std::min(double(from), (i + 1) * scale);
            for (int j = int(std::floor(start)); j < from && j < end; ++j) {
                const double covered = std::min(end, j + 1.0) - std::max(start, double(j));
                if (covered > 0) out.push_back({j, float(covered / (end - start))});
            }
        } else {
            const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(from - 1));
            const int j = int(std::floor(centre));
            const double t = centre - j;
            out.push_back({j, float(1.0 - t)});
            if (t > 0 && j + 1 < from) out.push_back({j + 1, float(t)});
        }
    }
    return taps;
}

// A pixel while it is resampled: alpha, and the colour weighted by (alpha + kLeak). Weighting
// by alpha keeps the colour of transparent pixels out of visible ones; the small kLeak keeps
// a colour where every source pixel is transparent (their plain average) and leaves opaque
// pixels exact.
struct Sample {
    float a, r, g, b;
};
constexpr float kLeak = 1e-4f;

Sample to_sample(uint32_t p) {
    const float a = float(p >> 24) / 255.0f;
    const float w = a + kLeak;
    return {a, w * float((p >> 16) & 0xFF), w * float((p >> 8) & 0xFF), w * float(p & 0xFF)};
}

uint32_t from_sample(const Sample& s) {
    const float w = s.a + kLeak;
    auto component = [](float v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
    return (component(s.a * 255.0f) << 24) | (component(s.r / w) << 16) |
           (component(s.g / w) << 8) | component(s.b / w);
}

void resize_image(ZARN_Image& image, int box_width, int box_height) {
    if (box_width <= 0 || box_height <= 0) return;
    const int64_t w = image.width, h = image.height;
    // The side whose ratio to the box is the larger one fills the box; the other is scaled
    // by the same factor and rounded to the nearest pixel, halves up.
    int64_t new_w, new_h;
    if (int64_t(box_width) * h <= int64_t(box_height) * w) {
        new_w = box_width;
        new_h = std::max<int64_t>(1, (2 * h * box_width + w) / (2 * w));
    } else {
        new_h = box_height;
        new_w = std::max<int64_t>(1, (2 * w * box_height + h) / (2 * h));
    }
    if (new_w == w && new_h == h) return;
    if (!image_size_allowed(new_w, new_h)) {
        report("image trop grande pour être agrandie à %lld x %lld pixels", (long long)new_w,
               (long long)new_h);
        return;
    }
    const Taps across = make_taps(int(w), int(new_w));
    const Taps down = make_taps(int(h), int(new_h));

    std::vector<Sample> source(image.pixels.size());
    std::transform(image.pixels.begin(), image.pixels.end(), source.begin(), to_sample);
    // across first (new_w x h), then down (new_w x new_h)
    std::vector<Sample> middle(size_t(new_w) * size_t(h));
    for (int64_t y = 0; y < h; ++y) {
        const Sample* in = source.data() + y * w;
        Sample* out = middle.data() + y * new_w;
        for (int64_t x = 0; x < new_w; ++x) {
            Sample s{0, 0, 0, 0};
            for (const Tap& t : across[size_t(x)]) {
                const Sample& p = in[t.index];
                s.a += t.weight * p.a, s.r += t.weight * p.r, s.g += t.weight * p.g, s.b += t.weight * p.b;
            }
            out[x] = s;
        }
    }
    source.clear();
    source.shrink_to_fit();
    std::vector<uint32_t> result(size_t(new_w) * size_t(new_h));
    for (int64_t y = 0; y < new_h; ++y) {
        for (int64_t x = 0; x < new_w; ++x) {
            Sample s{0, 0, 0, 0};
            for (const Tap& t : down[size_t(y)]) {
                const Sample& p = middle[size_t(t.index) * size_t(new_w) + size_t(x)];
                s.a += t.weight * p.a, s.r += t.weight * p.r, s.g += t.weight * p.g, s.b += t.weight * p.b;
            }
            result[size_t(y) * size_t(new_w) + size_t(x)] = from_sample(s);
        }
    }
    image.pixels.swap(result);
    image.width = int(new_w);
    image.height = int(new_h);
}

// ---------------------------------------------------------------- drawing and pixels
// Lays `p` over the opaque window pixel `dst` by the alpha of `p` (same rounding as the
// other drawings of the off-screen image).
inline uint32_t lay_over(uint32_t dst, uint32_t p) {
    const unsigned alpha = p >> 24;
    if (alpha == 255) return p;
    const unsigned keep = 255 - alpha;
    const unsigned r = (((p >> 16) & 0xFF) * alpha + ((dst >> 16) & 0xFF) * keep + 127) / 255;
    const unsigned g = (((p >> 8) & 0xFF) * alpha + ((dst >> 8) & 0xFF) * keep + 127) / 255;
    const unsigned b = ((p & 0xFF) * alpha + (dst & 0xFF) * keep + 127) / 255;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

void draw_image(const ZARN_Image& image, int x, int y) {
    Library& lib = library();
    if (!lib.window) return warn_no_window("ZARN_draw_image", "ne dessine rien");
    // the part of the image that lies inside the window, in window coordinates
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + image.width, lib.width);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + image.height, lib.height);
    for (int64_t wy = top; wy < bottom; ++wy) {
        const uint32_t* src = image.pixels.data() + size_t(wy - y) * size_t(image.width);
        uint32_t* dst = lib.pixels.data() + size_t(wy) * size_t(lib.width);
        for (int64_t wx = left; wx < right; ++wx) {
            const uint32_t p = src[wx - x];
            if ((p >> 24) != 0) dst[wx] = lay_over(dst[wx], p);
        }
    }
}

void set_alpha(ZARN_Image& image, int alpha) {
    const uint32_t a = uint32_t(std::clamp(alpha, 0, 255)) << 24;
    for (uint32_t& p : image.pixels) p = (p & 0x00FFFFFFu) | a;
}

void get_pixel(const ZARN_Image& image, int x, int y, int* red, int* green, int* blue, int* alpha) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    const uint32_t p = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
    if (red) *red = int((p >> 16) & 0xFF);
    if (green) *green = int((p >> 8) & 0xFF);
    if (blue) *blue = int(p & 0xFF);
    if (alpha) *alpha = int(p >> 24);
}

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

void ZARN_free_image(ZARN_Image* image) {
    zarn::guarded([&] { delete image; });
}

void ZARN_resize_image_with_proportions(ZARN_Image* image, int width, int height) {
    if (!image) return;
    zarn::guarded([&] { zarn::resize_image(*image, width, height); });
}

void ZARN_draw_image(ZARN_Image* image, int x, int y) {
    if (!image) return;
    zarn::guarded([&] { zarn::draw_image(*image, x, y); });
}

void ZARN_set_alpha_on_image(int alpha, ZARN_Image* image) {
    if (!image) return;
    zarn::guarded([&] { zarn::set_alpha(*image, alpha); });
}

void ZARN_get_image_size(ZARN_Image* image, int* width, int* height) {
    if (!image) return;
    if (width) *width = image->width;
    if (height) *height = image->height;
}

void ZARN_get_pixel_on_image(ZARN_Image* image, int x, int y, int* red, int* green, int* blue,
                             int* alpha) {
    if (!image) return;
    zarn::guarded([&] { zarn::get_pixel(*image, x, y, red, green, blue, alpha); });
}

ZARN_Image* ZARN_copy_partial_image(ZARN_Image* image, int x, int y, int width, int height) {
    if (!image) return nullptr;
    return zarn::guarded(static_cast<ZARN_Image*>(nullptr),
                         [&] { return zarn::copy_partial(*image, x, y, width, height); });
}

}  // extern "C"
