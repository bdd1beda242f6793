// Images: resized, drawn into the window's off-screen image, and read or changed pixel by
// pixel (image_load.cpp loads them from files).
// Each ZARN_Image owns its pixels; the facility keeps no other state.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "internal.h"

namespace zarn {
namespace {

// ---------------------------------------------------------------- resampling
// The picture is resampled one direction after the other, in integers. Each output sample is
// a weighted sum of consecutive source samples, its weights in units of 2^-10 adding up to
// exactly 2^10. Shrinking averages the area of the source that each output sample covers;
// enlarging (or keeping the size) interpolates linearly between the two nearest source
// samples, centre to centre, so that an unchanged size copies exactly.
constexpr int kWeightBits = 10;
constexpr uint32_t kWeightOne = 1u << kWeightBits;

struct Taps {
    std::vector<int> first;       // first source sample of each output sample
    std::vector<int> count;       // how many source samples it takes
    std::vector<uint32_t> weight; // their weights, output after output
    std::vector<size_t> offset;   // where each output's weights start in `weight`
    int widest = 0;               // the largest count
};

Taps make_taps(int from, int to) {
    Taps taps;
    taps.first.resize(size_t(to));
    taps.count.resize(size_t(to));
    taps.offset.resize(size_t(to));
    const double scale = double(from) / double(to);
    std::vector<double> raw;
    for (int i = 0; i < to; ++i) {
        raw.clear();
        int first = 0;
        if (scale > 1.0) {
            const double start = i * scale;
            const double end = std::min(double(from), (i + 1) * scale);
            first = int(std::floor(start));
            for (int j = first; j < from && j < end; ++j)
                raw.push_back(std::max(0.0, std::min(end, j + 1.0) - std::max(start, double(j))) / (end - start));
        } else {
            const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(from - 1));
            first = int(std::floor(centre));
            const double t = centre - first;
            raw.push_back(1.0 - t);
            if (t > 0 && first + 1 < from) raw.push_back(t);
        }
        // rounded weights, the rounding error given to the heaviest so that they add up exactly
        taps.first[size_t(i)] = first;
        taps.count[size_t(i)] = int(raw.size());
        taps.offset[size_t(i)] = taps.weight.size();
        uint32_t total = 0;
        size_t heaviest = taps.weight.size();
        for (double w : raw) {
            const uint32_t q = uint32_t(std::lround(w * kWeightOne));
            if (q > (heaviest < taps.weight.size() ? taps.weight[heaviest] : 0u)) heaviest = taps.weight.size();
            taps.weight.push_back(q);
            total += q;
        }
        taps.weight[heaviest] += kWeightOne - total;
        taps.widest = std::max(taps.widest, int(raw.size()));
    }
    return taps;
}

// While it is resampled a pixel is four channels: alpha times 2^10, and each colour times
// (64 alpha + 1). Weighting the colour by alpha keeps the colour of transparent pixels out of
// visible ones; the small 1 keeps a colour where every source pixel is transparent (their
// plain average) and leaves opaque pixels exact. Each channel is below 2^22, so that a sum of
// channels weighted by 2^10 in all stays below 2^32.
struct Channels {
    uint32_t b, g, r, a;  // the order of the bytes of an 0xAARRGGBB word in memory
};

inline Channels to_channels(uint32_t p) {
    const uint32_t alpha = p >> 24, w = 64 * alpha + 1;
    return {(p & 0xFFu) * w, ((p >> 8) & 0xFFu) * w, ((p >> 16) & 0xFFu) * w, alpha << 10};
}

// Resamples one row of the picture across: `out` receives new_w pixels of four channels,
// each a weighted sum brought back to the channels' own scale (rounded).
void resample_row(const uint32_t* in, const Taps& across, Channels* out) {
    const size_t n = across.first.size();
    for (size_t x = 0; x < n; ++x) {
        const uint32_t* src = in + across.first[x];
        const uint32_t* w = across.weight.data() + across.offset[x];
        uint32_t a = 1u << (kWeightBits - 1), r = a, g = a, b = a;
        for (int t = 0, count = across.count[x]; t < count; ++t) {
            const Channels c = to_channels(src[t]);
            a += w[t] * c.a, r += w[t] * c.r, g += w[t] * c.g, b += w[t] * c.b;
        }
        out[x] = {b >> kWeightBits, g >> kWeightBits, r >> kWeightBits, a >> kWeightBits};
    }
}

#if defined(__GNUC__) && defined(__x86_64__)
// The same with the four channels of a pixel in one vector: about a quarter of the work.
__attribute__((target("sse4.1"))) void resample_row_sse41(const uint32_t* in, const Taps& across,
                                                          Channels* out) {
    const size_t n = across.first.size();
    const __m128i rounding = _mm_set1_epi32(1 << (kWeightBits - 1));
    const __m128i one = _mm_set1_epi32(1);
    const __m128i alpha_factor = _mm_set_epi32(1 << 10, 0, 0, 0);
    for (size_t x = 0; x < n; ++x) {
        const uint32_t* src = in + across.first[x];
        const uint32_t* w = across.weight.data() + across.offset[x];
        __m128i sum = rounding;
        for (int t = 0, count = across.count[x]; t < count; ++t) {
            const __m128i p = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(int(src[t])));  // b, g, r, a
            const __m128i alpha = _mm_shuffle_epi32(p, 0xFF);
            // 64 alpha + 1 for the colours, 2^10 for alpha itself
            const __m128i factor = _mm_blend_epi16(_mm_add_epi32(_mm_slli_epi32(alpha, 6), one), alpha_factor, 0xC0);
            sum = _mm_add_epi32(sum, _mm_mullo_epi32(_mm_mullo_epi32(p, factor), _mm_set1_epi32(int(w[t]))));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_srli_epi32(sum, kWeightBits));
    }
}

// Channels of the pixel `p`, weighted by `weight`: one vector of b, g, r, a. The factors
// (64 alpha + 1) x weight and 2^10 x weight stay below 2^24, so one multiplication serves.
__attribute__((target("sse4.1"))) inline __m128i weighted_channels(uint32_t p, uint32_t weight) {
    const __m128i c = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(int(p)));
    const uint32_t colour_factor = (64 * (p >> 24) + 1) * weight;
    const __m128i factor = _mm_insert_epi32(_mm_set1_epi32(int(colour_factor)), int(weight << 10), 3);
    return _mm_mullo_epi32(c, factor);
}

// Rows whose every output sample takes at most two source samples (enlarging, halving):
// no loop over the taps.
__attribute__((target("sse4.1"))) void resample_row_two_taps_sse41(const uint32_t* in, const Taps& across,
                                                                   Channels* out) {
    const size_t n = across.first.size();
    const __m128i rounding = _mm_set1_epi32(1 << (kWeightBits - 1));
    for (size_t x = 0; x < n; ++x) {
        const uint32_t* src = in + across.first[x];
        const uint32_t* w = across.weight.data() + across.offset[x];
        __m128i sum = _mm_add_epi32(rounding, weighted_channels(src[0], w[0]));
        if (across.count[x] == 2) sum = _mm_add_epi32(sum, weighted_channels(src[1], w[1]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_srli_epi32(sum, kWeightBits));
    }
}

// Packs one output row from its summed channels, as from_channels does, four lanes at once.
__attribute__((target("sse4.1"))) void pack_row_sse41(const Channels* sum, size_t n, uint32_t* out) {
    for (size_t x = 0; x < n; ++x) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sum + x));
        // halved so that the lanes convert as signed numbers; the colours' weight halved too
        const __m128 half = _mm_cvtepi32_ps(_mm_srli_epi32(s, 1));
        const __m128 weight = _mm_set1_ps(float(sum[x].a) / 32.0f + float(kWeightOne) / 2.0f);
        // 1 / weight: the processor's estimate, refined by one Newton step to float precision
        const __m128 estimate = _mm_rcp_ps(weight);
        const __m128 inverse = _mm_mul_ps(estimate, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(weight, estimate)));
        __m128 v = _mm_add_ps(_mm_mul_ps(half, inverse), _mm_set1_ps(0.5f));
        __m128i c = _mm_min_epi32(_mm_cvttps_epi32(v), _mm_set1_epi32(255));
        const int alpha = int(std::min<uint32_t>((sum[x].a + (1u << 19)) >> 20, 255));
        c = _mm_insert_epi32(c, alpha, 3);
        c = _mm_packus_epi32(c, c);
        c = _mm_packus_epi16(c, c);
        out[x] = uint32_t(_mm_cvtsi128_si32(c));
    }
}
// (static objects may be built before the processor was identified: identify it first)
const bool kHasSse41 = (__builtin_cpu_init(), __builtin_cpu_supports("sse4.1"));
#endif

void resample_row_fast(const uint32_t* in, const Taps& across, Channels* out) {
#if defined(__GNUC__) && defined(__x86_64__)
    if (kHasSse41 && across.widest <= 2) return resample_row_two_taps_sse41(in, across, out);
    if (kHasSse41) return resample_row_sse41(in, across, out);
#endif
    resample_row(in, across, out);
}

// Adds row `in`, weighted by `weight`, to `sum` (or sets `sum` to it): `count` channels each.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("sse4.1", "default")))
#endif
void accumulate(uint32_t* sum, const uint32_t* in, uint32_t weight, size_t count, bool first) {
    if (first)
        for (size_t i = 0; i < count; ++i) sum[i] = weight * in[i];
    else
        for (size_t i = 0; i < count; ++i) sum[i] += weight * in[i];
}

// The pixel whose channels, summed with weights adding up to 2^10, are `sum`.
inline uint32_t from_channels(const Channels& sum) {
    // alpha: sum.a / 2^20, rounded; the colours' weight: 64 alpha + 1, in the same units as theirs
    const uint32_t alpha = std::min<uint32_t>((sum.a + (1u << 19)) >> 20, 255);
    const double weight = double(sum.a) / 16.0 + double(kWeightOne);
    const double inverse = 1.0 / weight;
    auto component = [&](uint32_t v) { return std::min<uint32_t>(uint32_t(double(v) * inverse + 0.5), 255); };
    return (alpha << 24) | (component(sum.r) << 16) | (component(sum.g) << 8) | component(sum.b);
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

    // Rows resampled across are kept in a small ring, enough for one output row's taps:
    // each source row is resampled once, and nothing larger than a few rows is held.
    const size_t ring_size = size_t(down.widest) + 1;
    const size_t row_width = size_t(new_w);
    std::unique_ptr<Channels[]> ring(new Channels[ring_size * row_width]);
    std::vector<int64_t> held(ring_size, -1);  // the source row each ring slot holds
    auto row_across = [&](int64_t source_row) -> const Channels* {
        const size_t slot = size_t(source_row) % ring_size;
        Channels* row = ring.get() + slot * row_width;
        if (held[slot] != source_row) {
            resample_row_fast(image.pixels.data() + size_t(source_row) * size_t(w), across, row);
            held[slot] = source_row;
        }
        return row;
    };
    // A picture that shrinks (or keeps a side) is written over itself: output row y ends
    // before the first source row that a later output row reads, and the rows read for row
    // y are resampled into the ring before it is written. One that grows needs a new buffer.
    const bool in_place = new_w <= w && new_h <= h;
    std::vector<uint32_t> grown(in_place ? 0 : size_t(new_w) * size_t(new_h));
    uint32_t* const result = in_place ? image.pixels.data() : grown.data();
    std::unique_ptr<Channels[]> sum(new Channels[row_width]);
    std::vector<const Channels*> rows(size_t(down.widest));
    for (int64_t y = 0; y < new_h; ++y) {
        const int first = down.first[size_t(y)], count = down.count[size_t(y)];
        const uint32_t* weights = down.weight.data() + down.offset[size_t(y)];
        for (int t = 0; t < count; ++t) rows[size_t(t)] = row_across(first + t);
        uint32_t* out = result + size_t(y) * row_width;
        if (count == 1) {
            // one source row of weight 2^10
            const Channels* in = rows[0];
            for (size_t x = 0; x < row_width; ++x)
                out[x] = from_channels({in[x].b << kWeightBits, in[x].g << kWeightBits,
                                        in[x].r << kWeightBits, in[x].a << kWeightBits});
            continue;
        }
        for (int t = 0; t < count; ++t)
            accumulate(&sum[0].b, &rows[size_t(t)]->b, weights[t], 4 * row_width, t == 0);
#if defined(__GNUC__) && defined(__x86_64__)
        if (kHasSse41) {
            pack_row_sse41(sum.get(), row_width, out);
            continue;
        }
#endif
        for (size_t x = 0; x < row_width; ++x) out[x] = from_channels(sum[x]);
    }
    if (in_place) {
        image.pixels.resize(size_t(new_w) * size_t(new_h));
        // a picture shrunk far gives back what it no longer needs
        if (image.pixels.capacity() > 4 * image.pixels.size()) image.pixels.shrink_to_fit();
    } else {
        image.pixels.swap(grown);
    }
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
        // src[i] lands on dst[i], from the first visible column on
        const uint32_t* src = image.pixels.data() + size_t(wy - y) * size_t(image.width) + size_t(left - x);
        uint32_t* dst = lib.pixels.data() + size_t(wy) * size_t(lib.width) + size_t(left);
        const int64_t count = right - left;
        int64_t wx = 0;
#ifdef __SSE2__
        // four pixels at a time, in 16-bit lanes: (p a + d (255 - a) + 127) / 255 exactly, as
        // (t + (t >> 8)) >> 8 with t = p a + d (255 - a) + 128
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255),
                      half = _mm_set1_epi16(128), opaque = _mm_set1_epi32(int(0xFF000000u));
        auto lay_two = [&](__m128i p, __m128i d) {
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF);
            const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(p, a),
                                                          _mm_mullo_epi16(d, _mm_sub_epi16(full, a))), half);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        for (; wx + 4 <= count; wx += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + wx));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + wx));
            const __m128i low = lay_two(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero));
            const __m128i high = lay_two(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + wx),
                             _mm_or_si128(_mm_packus_epi16(low, high), opaque));
        }
#endif
        for (; wx < count; ++wx) {
            const uint32_t p = src[wx];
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
