// Texts: one-line UTF-8 texts in the embedded default font, and the entry points of the framed
// text boxes (laid out by text_box.cpp). Lines are measured
// with SDL_ttf's sizing, without rendering. Rendered lines are kept as runs of coverage in a
// least-recently-used cache bounded in bytes; a line enters it only when it is drawn a second
// time, so that lines drawn once cost no more than rendering them. A line too wide to be
// rendered in one piece is cut into pieces, and only the pieces in sight are rendered.
#include <algorithm>
#include <array>
#include <limits>
#include <list>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <cstdarg>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "internal.h"
#include "platform.h"

namespace zarn {

constexpr int kDefaultFontSize = 12;
// Bytes that the cache of rendered lines holds at most, and the largest line it keeps.
constexpr size_t kCacheBytes = kTextCacheBytes;
constexpr size_t kMaxEntryBytes = kCacheBytes / 4;
// Largest rendering made in one piece (SDL_ttf renders 4 bytes a pixel), and the longest line
// (in bytes) measured and rendered in one piece; longer or wider lines go piece by piece.
constexpr int64_t kMaxRenderBytes = int64_t(4) << 20;
constexpr size_t kWholeLineBytes = 1024;
// Bytes of one piece of a long line at most (fewer for tall fonts: see whole_line_bytes).
constexpr size_t kPieceBytes = 256;

namespace {

// One rendered line as runs of lit pixels: row `y`, columns `x` to `x + length - 1`, whose
// coverages lie at `offset` in the line's coverage bytes.
struct Run {
    int32_t y, x, length;
    uint32_t offset;
};

struct Entry {
    TTF_Font* font = nullptr;
    std::string text;
    uint64_t hash = 0;
    int width = 0;
    std::vector<Run> runs;
    std::vector<uint8_t> coverage;
    size_t bytes = 0;  // what the entry holds in memory, as counted against kCacheBytes
};

uint64_t hash_line(TTF_Font* font, std::string_view line) {
    const uint64_t h = std::hash<std::string_view>()(line);
    return h ^ (uint64_t(reinterpret_cast<uintptr_t>(font)) * 0x9E3779B97F4A7C15ull);
}

}  // namespace

struct TextCache {
    std::list<Entry> entries;  // most recently used first
    std::unordered_map<uint64_t, std::list<Entry>::iterator> index;
    size_t bytes = 0;
    // Hashes of lines rendered once and not kept: a line found here is kept when drawn again.
    std::array<uint64_t, 1024> seen{};

    Entry* find(TTF_Font* font, std::string_view line, uint64_t hash) {
        const auto found = index.find(hash);
        if (found == index.end()) return nullptr;
        Entry& e = *found->second;
        if (e.font != font || e.text != line) return nullptr;
        entries.splice(entries.begin(), entries, found->second);
        return &e;
    }
    void erase(std::list<Entry>::iterator it) {
        bytes -= it->bytes;
        index.erase(it->hash);
        entries.erase(it);
    }
    // Keeps `entry` (whose size is at most kMaxEntryBytes), dropping the least recently used
    // entries beyond the budget, and an older entry of the same hash.
    Entry& insert(Entry&& entry) {
        const auto same = index.find(entry.hash);
        if (same != index.end()) erase(same->second);
        bytes += entry.bytes;
        entries.push_front(std::move(entry));
        index[entries.front().hash] = entries.begin();
        while (bytes > kCacheBytes && entries.size() > 1) erase(std::prev(entries.end()));
        return entries.front();
    }
    // True when the line was rendered once before; otherwise remembers it.
    bool seen_before(uint64_t hash) {
        uint64_t& slot = seen[hash % seen.size()];
        if (slot == hash) return true;
        slot = hash;
        return false;
    }
    void forget(TTF_Font* font) {
        for (auto it = entries.begin(); it != entries.end();) {
            const auto next = std::next(it);
            if (it->font == font) erase(it);
            it = next;
        }
        seen.fill(0);
    }
};

namespace {

TextCache& cache() {
    Library& lib = library();
    if (!lib.text.cache) lib.text.cache = new TextCache();
    return *lib.text.cache;
}

// ------------------------------------------------------------------ blending
// The part of the image where a drawing may land: the clip rectangle within the image.
struct Clip {
    int64_t left, top, right, bottom;  // right and bottom just past
    bool empty() const { return left >= right || top >= bottom; }
};

Clip clip_to_image(int64_t cx, int64_t cy, int64_t cw, int64_t ch) {
    const Library& lib = library();
    Clip c;
    c.left = std::max<int64_t>(cx, 0);
    c.top = std::max<int64_t>(cy, 0);
    c.right = std::min<int64_t>(cx + std::max<int64_t>(cw, 0), lib.canvas.width());
    c.bottom = std::min<int64_t>(cy + std::max<int64_t>(ch, 0), lib.canvas.height());
    return c;
}

// Weight of each coverage in a colour of alpha `alpha`, as the off-screen image blends.
struct Weights {
    std::array<uint8_t, 256> of;
    explicit Weights(unsigned alpha) {
        for (unsigned c = 0; c < 256; ++c) of[c] = uint8_t((c * alpha + 127) / 255);
    }
};

#ifdef __SSE2__
// Four pixels at once, with the same arithmetic as blend() in 16-bit lanes: `w01` and `w23` hold
// the weights of pixels 0, 1 and 2, 3, each repeated over its four channels.
inline void blend4(uint32_t* dst, __m128i w01, __m128i w23, __m128i color16) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i one = _mm_set1_epi16(1), half = _mm_set1_epi16(127);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    auto lanes = [&](__m128i d16, __m128i w) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(color16, w), _mm_mullo_epi16(d16, _mm_sub_epi16(full, w)));
        t = _mm_add_epi16(t, half);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
    };
    const __m128i lo = lanes(_mm_unpacklo_epi8(d, zero), w01);
    const __m128i hi = lanes(_mm_unpackhi_epi8(d, zero), w23);
    const __m128i out = _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(int(0xFF000000u)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
}

// Weights of four coverages held in the low 16-bit lanes of `c`, scaled by the colour's
// alpha as Weights does, each repeated over the four channels of its pixel.
inline void spread4(__m128i c, unsigned alpha, __m128i* w01, __m128i* w23) {
    if (alpha != 255) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(c, _mm_set1_epi16(short(alpha))), _mm_set1_epi16(127));
        c = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)), 8);
    }
    const __m128i pairs = _mm_unpacklo_epi16(c, c);  // c0 c0 c1 c1 c2 c2 c3 c3
    *w01 = _mm_unpacklo_epi32(pairs, pairs);
    *w23 = _mm_unpackhi_epi32(pairs, pairs);
}

inline __m128i color_lanes(ZARN_Color color) {
    return _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), _mm_setzero_si128());
}
#endif

// Blends a span of coverages onto `row`.
inline void blend_coverage(uint32_t* row, const uint8_t* coverage, size_t n, ZARN_Color color,
                           const Weights* weights) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128i color16 = color_lanes(color);
    const unsigned alpha = alpha_of(color);
    for (; i + 4 <= n; i += 4) {
        uint32_t four;
        std::memcpy(&four, coverage + i, 4);
        // blank gaps inside runs, and the solid middles of strokes in an opaque colour
        if (four == 0) continue;
        if (four == 0xFFFFFFFFu && alpha == 255) {
            const __m128i solid = _mm_set1_epi32(int(color | 0xFF000000u));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), solid);
            continue;
        }
        __m128i w01, w23;
        spread4(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(four)), _mm_setzero_si128()), alpha, &w01, &w23);
        blend4(row + i, w01, w23, color16);
    }
#endif
    if (weights) {
        for (; i < n; ++i) row[i] = blend(row[i], color, weights->of[coverage[i]]);
    } else {
        for (; i < n; ++i) row[i] = blend(row[i], color, coverage[i]);
    }
}

// Blends the runs of a cached line at (x, y).
void blend_runs(const Entry& line, int64_t x, int64_t y, ZARN_Color color, const Clip& clip) {
    Canvas& canvas = library().canvas;
    const unsigned alpha = alpha_of(color);
    if (alpha == 0) return;
    const Weights* weights = nullptr;
    std::optional<Weights> table;
    if (alpha != 255) weights = &table.emplace(alpha);
    for (const Run& run : line.runs) {
        const int64_t py = y + run.y;
        if (py < clip.top || py >= clip.bottom) continue;
        const int64_t from = std::max(x + run.x, clip.left);
        const int64_t to = std::min(x + run.x + run.length, clip.right);
        if (from >= to) continue;
        blend_coverage(canvas.writable_row(py, from, to - 1) + from,
                       line.coverage.data() + run.offset + size_t(from - x - run.x), size_t(to - from),
                       color, weights);
    }
}

// Blends the first `rows` rows of an ARGB rendering's alpha at (x, y).
void blend_surface(const SDL_Surface* s, int rows, int64_t x, int64_t y, ZARN_Color color,
                   const Clip& clip) {
    Canvas& canvas = library().canvas;
    const unsigned alpha = alpha_of(color);
    const int64_t left = std::max(x, clip.left), right = std::min(x + s->w, clip.right);
    const int64_t top = std::max(y, clip.top), bottom = std::min(y + rows, clip.bottom);
    if (alpha == 0 || left >= right || top >= bottom) return;
    const Weights* weights = nullptr;
    std::optional<Weights> table;
    if (alpha != 255) weights = &table.emplace(alpha);
    for (int64_t py = top; py < bottom; ++py) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                size_t(py - y) * size_t(s->pitch)) +
                              (left - x);
        uint32_t* row = canvas.writable_row(py, left, right - 1);
        const size_t n = size_t(right - left);
        size_t i = 0;
#ifdef __SSE2__
        const __m128i color16 = color_lanes(color);
        for (; i + 4 <= n; i += 4) {
            const __m128i a = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), 24);
            // most pixels of a line are blank: skip them four at a time
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) continue;
            __m128i w01, w23;
            spread4(_mm_packs_epi32(a, a), alpha, &w01, &w23);
            blend4(row + left + i, w01, w23, color16);
        }
#endif
        for (; i < n; ++i) {
            const unsigned c = src[i] >> 24;
            row[left + i] = blend(row[left + i], color, weights ? weights->of[c] : c);
        }
    }
}

// ------------------------------------------------------------------ rendering
// The line rendered by SDL_ttf, in ARGB8888 (null if it cannot be).
SDL_Surface* render(TTF_Font* font, std::string_view line) {
    const std::string text(line);  // SDL_ttf wants it zero-terminated
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return argb;
}

// The runs of lit pixels of the first `rows` rows of a rendering. Gaps shorter than kGap
// blank pixels stay inside a run (a blank pixel blends to itself), so that runs are long
// enough to be blended several pixels at once.
Entry runs_of(const SDL_Surface* s, int rows) {
    constexpr int kGap = 16;
    Entry e;
    e.width = s->w;
    for (int y = 0; y < rows; ++y) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                size_t(y) * size_t(s->pitch));
        int x = 0;
        for (;;) {
            while (x < s->w && (src[x] >> 24) == 0) ++x;
            if (x == s->w) break;
            Run run{y, x, 0, uint32_t(e.coverage.size())};
            int last = x;  // last lit pixel of the run
            for (; x < s->w && x - last < kGap; ++x)
                if ((src[x] >> 24) != 0) last = x;
            // whole groups of four where the line's box allows
            run.length = last + 1 - run.x;
            if (run.x + ((run.length + 3) & ~3) <= s->w) run.length = (run.length + 3) & ~3;
            for (int k = run.x; k < run.x + run.length; ++k) e.coverage.push_back(uint8_t(src[k] >> 24));
            e.runs.push_back(run);
            x = run.x + run.length;
        }
    }
    e.runs.shrink_to_fit();
    e.coverage.shrink_to_fit();
    return e;
}

// Width of a line in one piece as SDL_ttf sizes it (the width of its rendering); 0 if none.
int sized_width(TTF_Font* font, std::string_view line) {
    const std::string text(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return std::max(w, 0);
}

// ------------------------------------------------------------------ lines in one piece
// Longest line, in bytes, rendered in one piece. A character is taken as at most two line
// heights wide, so that a rendering in one piece stays within kMaxRenderBytes.
size_t whole_line_bytes(TTF_Font* font) {
    const int64_t height = std::max(line_height(font), 1);
    return size_t(std::clamp<int64_t>(kMaxRenderBytes / (4 * 2 * height * height), 4, kWholeLineBytes));
}

// Draws a line in one piece, through the cache.
void draw_whole(TTF_Font* font, int64_t x, int64_t y, std::string_view line, uint64_t hash,
                ZARN_Color color, const Clip& clip) {
    TextCache& c = cache();
    if (const Entry* e = c.find(font, line, hash)) {
        blend_runs(*e, x, y, color, clip);
        return;
    }
    SDL_Surface* s = render(font, line);
    if (!s) return;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const int rows = std::min(s->h, line_height(font));
    const bool keep = size_t(s->w) * size_t(std::max(rows, 0)) + line.size() <= kMaxEntryBytes &&
                      c.seen_before(hash);
    if (keep) {
        Entry e = runs_of(s, rows);
        e.font = font;
        e.text = std::string(line);
        e.hash = hash;
        e.bytes = sizeof(Entry) + e.text.capacity() + e.runs.size() * sizeof(Run) + e.coverage.size() + 64;
        blend_runs(c.insert(std::move(e)), x, y, color, clip);
    } else {
        blend_surface(s, rows, x, y, color, clip);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

// ------------------------------------------------------------------ lines in pieces
// End of the piece of `line` that starts at byte `start`: at most `limit` bytes, cut just
// after a space in its second half if there is one, else at a character boundary.
size_t piece_end(std::string_view line, size_t start, size_t limit) {
    size_t end = start + limit;
    if (end >= line.size()) return line.size();
    while (end > start + 1 && (uint8_t(line[end]) & 0xC0) == 0x80) --end;
    for (size_t k = end; k > start + limit / 2; --k)
        if (line[k - 1] == ' ') return k;
    return end;
}

size_t piece_limit(TTF_Font* font) { return std::min(kPieceBytes, whole_line_bytes(font)); }

// Calls `each(piece, its hash, its left edge, its width)` for the pieces of a long line, laid
// side by side from 0, until it returns false; returns the width of the pieces passed.
template <class F>
int64_t for_each_piece(TTF_Font* font, std::string_view line, F&& each) {
    const size_t limit = piece_limit(font);
    int64_t left = 0;
    for (size_t start = 0; start < line.size();) {
        const size_t end = piece_end(line, start, limit);
        const std::string_view piece = line.substr(start, end - start);
        const uint64_t hash = hash_line(font, piece);
        const Entry* e = cache().find(font, piece, hash);
        const int width = e ? e->width : sized_width(font, piece);
        if (!each(piece, hash, left, width)) break;
        left += width;
        start = end;
    }
    return left;
}

}  // namespace

// Width of a line: SDL_ttf's sizing of it in one piece, or the sum of its pieces.
int64_t line_width(TTF_Font* font, std::string_view line) {
    if (!font || line.empty()) return 0;
    if (line.size() <= whole_line_bytes(font)) {
        if (const Entry* e = cache().find(font, line, hash_line(font, line))) return e->width;
        return sized_width(font, line);
    }
    return for_each_piece(font, line, [](std::string_view, uint64_t, int64_t, int) { return true; });
}

namespace {

// Whether the valid UTF-8 `text` holds a control character: C0 (below U+0020), DEL or C1
// (U+0080 to U+009F, written C2 80 to C2 9F). Key presses type none of them either.
bool has_control(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t b = uint8_t(text[i]);
        if (b < 0x20 || b == 0x7F) return true;
        if (b == 0xC2 && i + 1 < text.size() && uint8_t(text[i + 1]) <= 0x9F) return true;
    }
    return false;
}

}  // namespace

// The valid UTF-8 `text` without its control characters: they have no glyph to draw, and
// measure nothing. Returns `text` itself when it holds none, else a view of `scratch`.
std::string_view without_controls(std::string_view text, std::string& scratch) {
    if (!has_control(text)) return text;
    scratch.clear();
    scratch.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t b = uint8_t(text[i]);
        if (b < 0x20 || b == 0x7F) continue;
        if (b == 0xC2 && i + 1 < text.size() && uint8_t(text[i + 1]) <= 0x9F) {
            ++i;
            continue;
        }
        scratch += char(b);
    }
    return scratch;
}

bool start_ttf() {
    return TTF_WasInit() || TTF_Init() == 0;
}

TTF_Font* open_default_face(int size) { return platform::open_default_font(size); }

TTF_Font* default_font() {
    Library& lib = library();
    if (lib.text.default_font) return lib.text.default_font;
    if (!start_ttf()) {
        report("impossible de démarrer le rendu des textes : %s", TTF_GetError());
        return nullptr;
    }
    lib.text.default_font = open_default_face(kDefaultFontSize);
    if (!lib.text.default_font) report("impossible d'ouvrir la police par défaut : %s", TTF_GetError());
    return lib.text.default_font;
}

void forget_font(TTF_Font* font) {
    Library& lib = library();
    if (!lib.text.cache) return;
    lib.text.cache->forget(font);
}

size_t text_cache_bytes() {
    const Library& lib = library();
    return lib.text.cache ? lib.text.cache->bytes : 0;
}

void close_text() {
    close_fonts();
    Library& lib = library();
    delete lib.text.cache;
    lib.text.cache = nullptr;
    if (lib.text.default_font && TTF_WasInit()) TTF_CloseFont(lib.text.default_font);
    lib.text.default_font = nullptr;
    while (TTF_WasInit()) TTF_Quit();
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

int line_height(TTF_Font* font) {
    if (!font) return 0;
    // Hinted descenders can reach one row below the font's nominal height: the line box
    // includes that row, so that the ink of every line lies inside it.
    return std::max(TTF_FontHeight(font), TTF_FontAscent(font) - TTF_FontDescent(font) + 1);
}

void measure_text(TTF_Font* font, std::string_view line, int* width, int* height) {
    const int64_t w = line_width(font, line);
    if (width) *width = int(std::min<int64_t>(w, std::numeric_limits<int>::max()));
    if (height) *height = line_height(font);
}

void draw_text_clipped(TTF_Font* font, int64_t x, int64_t y, std::string_view line, ZARN_Color color,
                       int64_t cx, int64_t cy, int64_t cw, int64_t ch) {
    if (!font || line.empty() || !has_window() || alpha_of(color) == 0) return;
    const Clip clip = clip_to_image(cx, cy, cw, ch);
    if (clip.empty() || y >= clip.bottom || y + line_height(font) <= clip.top || x >= clip.right) return;
    if (line.size() <= whole_line_bytes(font)) {
        draw_whole(font, x, y, line, hash_line(font, line), color, clip);
        return;
    }
    // piece by piece, rendering only the pieces in sight
    for_each_piece(font, line, [&](std::string_view piece, uint64_t hash, int64_t left, int width) {
        if (x + left >= clip.right) return false;
        if (x + left + width > clip.left) draw_whole(font, x + left, y, piece, hash, color, clip);
        return true;
    });
}

namespace {

// The C string `text` as a line is drawn and measured: invalid UTF-8 replaced by U+FFFD, and
// control characters (C0, DEL, C1) left out. A view of `text` itself or of `scratch`.
std::string_view drawable_text(const char* text, std::string& scratch) {
    if (!text) return {};
    std::string_view view(text);
    std::string valid;
    if (!valid_utf8(view)) {
        valid = sanitize_utf8(text);
        view = valid;
    }
    view = without_controls(view, scratch);
    if (!valid.empty() && view.data() == valid.data()) {
        scratch = std::move(valid);
        view = scratch;
    }
    return view;
}

}  // namespace

void draw_text_line(TTF_Font* font, int x, int y, const char* text, ZARN_Color color) {
    if (!text || !has_window()) return;
    const Library& lib = library();
    std::string scratch;
    draw_text_clipped(font, x, y, drawable_text(text, scratch), color, 0, 0, lib.canvas.width(), lib.canvas.height());
}

}  // namespace zarn

extern "C" {

void ZARN_draw_text(int x, int y, const char* text, ZARN_Color color) {
    zarn::guarded([&] {
        if (!zarn::has_window()) return zarn::warn_no_window("ZARN_draw_text", "ne dessine rien");
        if (!text) return;
        zarn::draw_text_line(zarn::default_font(), x, y, text, color);
    });
}

void ZARN_draw_formatted_text(int x, int y, ZARN_Color color, const char* format, ...) {
    va_list args;
    va_start(args, format);
    zarn::guarded([&] {
        if (!zarn::has_window()) return zarn::warn_no_window("ZARN_draw_formatted_text", "ne dessine rien");
        if (!format) return;
        // most texts fit in the first buffer; a longer one is formatted again at its size
        char small[256];
        va_list again;
        va_copy(again, args);
        const int wanted = std::vsnprintf(small, sizeof small, format, args);
        if (wanted < 0 || size_t(wanted) < sizeof small) {
            va_end(again);
            if (wanted >= 0) zarn::draw_text_line(zarn::default_font(), x, y, small, color);
            return;
        }
        size_t length = std::min(size_t(wanted), zarn::kFormattedTextBytes);
        std::string text(length, '\0');
        std::vsnprintf(&text[0], length + 1, format, again);
        va_end(again);
        if (size_t(wanted) > length) {
            // cut short: the last character stays whole or goes
            size_t lead = length;
            while (lead > 0 && (uint8_t(text[lead - 1]) & 0xC0) == 0x80) --lead;
            if (lead > 0) {
                const uint8_t b = uint8_t(text[lead - 1]);
                const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3
                                                : b >= 0xC0   ? 2
                                                              : 1;
                if (lead - 1 + need > length) text.resize(lead - 1);
            }
        }
        zarn::draw_text_line(zarn::default_font(), x, y, text.c_str(), color);
    });
    va_end(args);
}

void ZARN_get_size_of_text(const char* text, int* width, int* height) {
    zarn::guarded([&] {
        std::string scratch;
        zarn::measure_text(zarn::default_font(), zarn::drawable_text(text, scratch), width, height);
    });
}

void ZARN_draw_adapted_text_box(int x, int y, const char* text, int line_spacing,
                                ZARN_Color border_color, ZARN_Color text_color,
                                ZARN_Color background_color, int justification) {
    zarn::guarded([&] {
        if (!zarn::has_window()) return zarn::warn_no_window("ZARN_draw_adapted_text_box", "ne dessine rien");
        TTF_Font* font = zarn::default_font();
        zarn::draw_framed_text(font, x, y, -1, -1, text, line_spacing, justification, 0, 0, border_color, text_color,
                               background_color);
    });
}

void ZARN_get_size_of_adapted_text_box(const char* text, int line_spacing, int* width, int* height) {
    zarn::guarded([&] {
        const zarn::BoxLayout box =
            zarn::box_outline(zarn::default_font(), 0, 0, -1, -1, text, line_spacing, ZARN_TEXT_LEFT, 0, 0);
        const int64_t most = std::numeric_limits<int>::max();
        if (width) *width = int(std::clamp<int64_t>(box.width, 0, most));
        if (height) *height = int(std::clamp<int64_t>(box.height, 0, most));
    });
}

void ZARN_draw_text_box(int x, int y, int width, int height, const char* text, int line_spacing,
                        ZARN_Color border_color, ZARN_Color text_color, ZARN_Color background_color,
                        int justification, int horizontal, int vertical) {
    zarn::guarded([&] {
        if (!zarn::has_window()) return zarn::warn_no_window("ZARN_draw_text_box", "ne dessine rien");
        if (width < 1 || height < 1) return;
        TTF_Font* font = zarn::default_font();
        zarn::draw_framed_text(font, x, y, width, height, text, line_spacing, justification, horizontal, vertical,
                               border_color, text_color, background_color);
    });
}

}  // extern "C"
