// Images resized: see image_resize.h.
#include "image_resize.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zarn {
namespace {

// ---------------------------------------------------------------- resampling
// The picture is resampled one direction after the other, in integers. Each output sample is
// a weighted sum of consecutive source samples, its weights in units of 2^-10 adding up to
// exactly 2^10. Shrinking averages the area of the source that each output sample covers;
// enlarging (or keeping the size) interpolates linearly between the two nearest source
// samples, centre to centre, so that an unchanged size copies exactly.
constexpr int kWeightBits = 10;
constexpr int32_t kWeightOne = 1 << kWeightBits;

struct Taps {
    std::vector<int> first;       // first source sample of each output sample
    std::vector<int> count;       // how many source samples it takes
    std::vector<int16_t> weight;  // their weights, output after output, each output's list
                                  // padded with a zero to an even length (read in pairs)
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
        int32_t total = 0;
        size_t heaviest = taps.weight.size();
        for (double w : raw) {
            const int16_t q = int16_t(std::lround(w * kWeightOne));
            if (q > (heaviest < taps.weight.size() ? taps.weight[heaviest] : 0)) heaviest = taps.weight.size();
            taps.weight.push_back(q);
            total += q;
        }
        taps.weight[heaviest] = int16_t(taps.weight[heaviest] + kWeightOne - total);
        if (raw.size() % 2) taps.weight.push_back(0);
        taps.widest = std::max(taps.widest, int(raw.size()));
    }
    return taps;
}

// While it is resampled a pixel is eight 16-bit samples:
//   0-2  its colours weighted by its alpha, c x a / 2 (blue, green, red);
//   3    a x a / 2, unused;
//   4-6  its plain colours, c x 128;
//   7    its alpha, a x 128.
// The output colour is the average of the colours weighted by (64 a + 1): weighting by alpha
// keeps the colour of transparent pixels out of visible ones; the small 1 keeps a colour where
// every source pixel is transparent (their plain average) and leaves opaque pixels exact.
// Every sample stays below 2^15, so that a pair of them weighted by 2^10 in all fits in 32 bits.
struct Samples {
    int16_t v[8];
};

inline void to_samples(uint32_t p, int32_t q[8]) {
    const int32_t c[4] = {int32_t(p & 0xFF), int32_t((p >> 8) & 0xFF), int32_t((p >> 16) & 0xFF), int32_t(p >> 24)};
    for (int k = 0; k < 4; ++k) {
        q[k] = (c[k] * c[3]) >> 1;
        q[4 + k] = c[k] << 7;
    }
}

// The pixel whose samples, summed with weights adding up to 2^10, are `s`. Computed in
// single precision, operation for operation as the vector version does, so that both give
// the same pixels.
inline uint32_t from_sums(const int32_t s[8]) {
    const uint32_t alpha = std::min<uint32_t>(uint32_t(s[7] + (1 << 16)) >> 17, 255);
    const float weight = float(s[7]) * 0.5f + float(kWeightOne);
    uint32_t c[3];
    for (int k = 0; k < 3; ++k) {
        const float sum = float(s[k]) * 128.0f + float(s[4 + k]) * (1.0f / 128.0f);
        c[k] = std::min<uint32_t>(uint32_t(sum / weight + 0.5f), 255);
    }
    return alpha << 24 | c[2] << 16 | c[1] << 8 | c[0];
}

// Resamples one row of the picture across: `out` receives one Samples per output pixel.
void resample_row(const uint32_t* in, const Taps& across, Samples* out) {
    const size_t n = across.first.size();
    for (size_t x = 0; x < n; ++x) {
        const uint32_t* src = in + across.first[x];
        const int16_t* w = across.weight.data() + across.offset[x];
        int32_t sum[8] = {0, 0, 0, 0, 0, 0, 0, 0}, q[8];
        for (int t = 0, count = across.count[x]; t < count; ++t) {
            to_samples(src[t], q);
            for (int k = 0; k < 8; ++k) sum[k] += w[t] * q[k];
        }
        for (int k = 0; k < 8; ++k) out[x].v[k] = int16_t((sum[k] + (1 << (kWeightBits - 1))) >> kWeightBits);
    }
}

// Writes one output row: the rows `rows` of samples weighted by `w` (padded to pairs).
void resample_down(const Samples* const* rows, const int16_t* w, int count, size_t n, uint32_t* out) {
    for (size_t x = 0; x < n; ++x) {
        int32_t sum[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        for (int t = 0; t < count; ++t)
            for (int k = 0; k < 8; ++k) sum[k] += w[t] * rows[t][x].v[k];
        out[x] = from_sums(sum);
    }
}

#if defined(__GNUC__) && defined(__x86_64__)
// The same with vectors: the eight samples of a pixel in one vector, two source pixels weighted
// at a time by one multiply-add; with AVX2, two output pixels at a time, one in each half.
#define ZARN_SSE41 __attribute__((target("sse4.1"), always_inline)) inline

ZARN_SSE41 int32_t weight_pair(const int16_t* w) {
    int32_t pair;
    std::memcpy(&pair, w, sizeof pair);
    return pair;
}

// Two pixels' bytes, b g r a b g r a, made into their samples side by side, sample by
// sample: coloured (samples 0-3 of both) and plain (4-7), ready for the multiply-add.
ZARN_SSE41 void pair_samples(__m128i bytes, __m128i& coloured, __m128i& plain) {
    const __m128i c = _mm_cvtepu8_epi16(bytes);
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
    const __m128i times_alpha = _mm_srli_epi16(_mm_mullo_epi16(c, a), 1);
    const __m128i times_128 = _mm_slli_epi16(c, 7);
    coloured = _mm_unpacklo_epi16(times_alpha, _mm_srli_si128(times_alpha, 8));
    plain = _mm_unpacklo_epi16(times_128, _mm_srli_si128(times_128, 8));
}

ZARN_SSE41 void across_one(const uint32_t* src, const int16_t* w, int count, Samples* out) {
    const __m128i rounding = _mm_set1_epi32(1 << (kWeightBits - 1));
    __m128i coloured_sum = rounding, plain_sum = rounding;
    for (int t = 0; t < count; t += 2) {
        // the second pixel of a pair past the end of the taps weighs 0 and is not read
        const __m128i bytes = t + 1 < count ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + t))
                                            : _mm_cvtsi32_si128(int(src[t]));
        __m128i coloured, plain;
        pair_samples(bytes, coloured, plain);
        const __m128i wv = _mm_set1_epi32(weight_pair(w + t));
        coloured_sum = _mm_add_epi32(coloured_sum, _mm_madd_epi16(coloured, wv));
        plain_sum = _mm_add_epi32(plain_sum, _mm_madd_epi16(plain, wv));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_packs_epi32(_mm_srai_epi32(coloured_sum, kWeightBits), _mm_srai_epi32(plain_sum, kWeightBits)));
}

__attribute__((target("sse4.1"))) void resample_row_sse41(const uint32_t* in, const Taps& across, Samples* out) {
    const int* first = across.first.data();
    const int* count = across.count.data();
    const size_t* offset = across.offset.data();
    const int16_t* weight = across.weight.data();
    for (size_t x = 0, n = across.first.size(); x < n; ++x)
        across_one(in + first[x], weight + offset[x], count[x], out + x);
}

__attribute__((target("avx2"))) void resample_row_avx2(const uint32_t* in, const Taps& across, Samples* out) {
    const int* first = across.first.data();
    const int* count = across.count.data();
    const size_t* offset = across.offset.data();
    const int16_t* weight = across.weight.data();
    const __m256i rounding = _mm256_set1_epi32(1 << (kWeightBits - 1));
    const size_t n = across.first.size();
    size_t x = 0;
    for (; x + 1 < n; x += 2) {
        if (count[x] != 2 || count[x + 1] != 2) {  // rarer shapes: one output at a time
            across_one(in + first[x], weight + offset[x], count[x], out + x);
            across_one(in + first[x + 1], weight + offset[x + 1], count[x + 1], out + x + 1);
            continue;
        }
        int64_t p0, p1;
        std::memcpy(&p0, in + first[x], sizeof p0);
        std::memcpy(&p1, in + first[x + 1], sizeof p1);
        const __m256i c = _mm256_cvtepu8_epi16(_mm_set_epi64x(p1, p0));
        const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, 0xFF), 0xFF);
        const __m256i times_alpha = _mm256_srli_epi16(_mm256_mullo_epi16(c, a), 1);
        const __m256i times_128 = _mm256_slli_epi16(c, 7);
        const __m256i wv = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi32(weight_pair(weight + offset[x]))),
                                                   _mm_set1_epi32(weight_pair(weight + offset[x + 1])), 1);
        const __m256i coloured = _mm256_add_epi32(
            rounding, _mm256_madd_epi16(_mm256_unpacklo_epi16(times_alpha, _mm256_srli_si256(times_alpha, 8)), wv));
        const __m256i plain = _mm256_add_epi32(
            rounding, _mm256_madd_epi16(_mm256_unpacklo_epi16(times_128, _mm256_srli_si256(times_128, 8)), wv));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_packs_epi32(_mm256_srai_epi32(coloured, kWeightBits), _mm256_srai_epi32(plain, kWeightBits)));
    }
    if (x < n) across_one(in + first[x], weight + offset[x], count[x], out + x);
}

// The pixel of the sums low (samples 0-3) and high (4-7), as from_sums computes it: in the
// low 32 bits.
ZARN_SSE41 __m128i finish_one(__m128i low, __m128i high) {
    const __m128i alpha_sum = _mm_shuffle_epi32(high, 0xFF);
    const __m128 weight = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(alpha_sum), _mm_set1_ps(0.5f)), _mm_set1_ps(float(kWeightOne)));
    const __m128 sum = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(low), _mm_set1_ps(128.0f)),
                                  _mm_mul_ps(_mm_cvtepi32_ps(high), _mm_set1_ps(1.0f / 128.0f)));
    __m128i c = _mm_cvttps_epi32(_mm_add_ps(_mm_div_ps(sum, weight), _mm_set1_ps(0.5f)));
    c = _mm_min_epi32(c, _mm_set1_epi32(255));
    const __m128i alpha = _mm_min_epi32(_mm_srli_epi32(_mm_add_epi32(alpha_sum, _mm_set1_epi32(1 << 16)), 17), _mm_set1_epi32(255));
    c = _mm_packus_epi32(_mm_blend_epi16(c, alpha, 0xC0), c);
    return _mm_packus_epi16(c, c);
}

ZARN_SSE41 uint32_t down_one(const Samples* const* rows, const int16_t* w, int count, size_t x) {
    const __m128i zero = _mm_setzero_si128();
    __m128i low = zero, high = zero;
    for (int t = 0; t < count; t += 2) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t] + x));
        const __m128i b = t + 1 < count ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t + 1] + x)) : zero;
        const __m128i wv = _mm_set1_epi32(weight_pair(w + t));
        low = _mm_add_epi32(low, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), wv));
        high = _mm_add_epi32(high, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), wv));
    }
    return uint32_t(_mm_cvtsi128_si32(finish_one(low, high)));
}

__attribute__((target("sse4.1"))) void resample_down_sse41(const Samples* const* rows, const int16_t* w,
                                                           int count, size_t n, uint32_t* out) {
    for (size_t x = 0; x < n; ++x) out[x] = down_one(rows, w, count, x);
}

__attribute__((target("avx2"))) void resample_down_avx2(const Samples* const* rows, const int16_t* w,
                                                        int count, size_t n, uint32_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    size_t x = 0;
    for (; x + 1 < n; x += 2) {
        __m256i low = zero, high = zero;
        for (int t = 0; t < count; t += 2) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t] + x));
            const __m256i b = t + 1 < count ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t + 1] + x)) : zero;
            const __m256i wv = _mm256_set1_epi32(weight_pair(w + t));
            low = _mm256_add_epi32(low, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), wv));
            high = _mm256_add_epi32(high, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), wv));
        }
        const __m256i alpha_sum = _mm256_shuffle_epi32(high, 0xFF);
        const __m256 weight = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(alpha_sum), _mm256_set1_ps(0.5f)),
                                            _mm256_set1_ps(float(kWeightOne)));
        const __m256 sum = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(low), _mm256_set1_ps(128.0f)),
                                         _mm256_mul_ps(_mm256_cvtepi32_ps(high), _mm256_set1_ps(1.0f / 128.0f)));
        __m256i c = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_div_ps(sum, weight), _mm256_set1_ps(0.5f)));
        c = _mm256_min_epi32(c, _mm256_set1_epi32(255));
        const __m256i alpha = _mm256_min_epi32(
            _mm256_srli_epi32(_mm256_add_epi32(alpha_sum, _mm256_set1_epi32(1 << 16)), 17), _mm256_set1_epi32(255));
        c = _mm256_packus_epi32(_mm256_blend_epi16(c, alpha, 0xC0), c);
        c = _mm256_packus_epi16(c, c);
        out[x] = uint32_t(_mm256_cvtsi256_si32(c));
        out[x + 1] = uint32_t(_mm256_extract_epi32(c, 4));
    }
    if (x < n) out[x] = down_one(rows, w, count, x);
}
#undef ZARN_SSE41
// (static objects may be built before the processor was identified: identify it first)
const bool kHasSse41 = (__builtin_cpu_init(), __builtin_cpu_supports("sse4.1"));
const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

ResamplePath best_path() {
#if defined(__GNUC__) && defined(__x86_64__)
    if (kHasAvx2) return ResamplePath::avx2;
    if (kHasSse41) return ResamplePath::sse41;
#endif
    return ResamplePath::plain;
}

ResamplePath chosen_path = best_path();

void resample_row_fast(const uint32_t* in, const Taps& across, Samples* out) {
    switch (chosen_path) {
#if defined(__GNUC__) && defined(__x86_64__)
        case ResamplePath::avx2: return resample_row_avx2(in, across, out);
        case ResamplePath::sse41: return resample_row_sse41(in, across, out);
#endif
        default: return resample_row(in, across, out);
    }
}

void resample_down_fast(const Samples* const* rows, const int16_t* w, int count, size_t n, uint32_t* out) {
    switch (chosen_path) {
#if defined(__GNUC__) && defined(__x86_64__)
        case ResamplePath::avx2: return resample_down_avx2(rows, w, count, n, out);
        case ResamplePath::sse41: return resample_down_sse41(rows, w, count, n, out);
#endif
        default: return resample_down(rows, w, count, n, out);
    }
}

}  // namespace

std::vector<ResamplePath> resample_paths() {
    std::vector<ResamplePath> paths{ResamplePath::plain};
#if defined(__GNUC__) && defined(__x86_64__)
    if (kHasSse41) paths.push_back(ResamplePath::sse41);
    if (kHasAvx2) paths.push_back(ResamplePath::avx2);
#endif
    return paths;
}

ResamplePath resample_path() { return chosen_path; }

bool use_resample_path(ResamplePath path) {
    for (ResamplePath available : resample_paths())
        if (available == path) {
            chosen_path = path;
            return true;
        }
    return false;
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
    std::unique_ptr<Samples[]> ring(new Samples[ring_size * row_width]);
    std::vector<int64_t> held(ring_size, -1);  // the source row each ring slot holds
    auto row_across = [&](int64_t source_row) -> const Samples* {
        const size_t slot = size_t(source_row) % ring_size;
        Samples* row = ring.get() + slot * row_width;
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
    std::vector<const Samples*> rows(size_t(down.widest));
    for (int64_t y = 0; y < new_h; ++y) {
        const int first = down.first[size_t(y)], count = down.count[size_t(y)];
        for (int t = 0; t < count; ++t) rows[size_t(t)] = row_across(first + t);
        resample_down_fast(rows.data(), down.weight.data() + down.offset[size_t(y)], count, row_width,
                           result + size_t(y) * row_width);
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

}  // namespace zarn
