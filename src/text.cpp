// Texts: one-line UTF-8 texts in the embedded default font, and framed text boxes laid out by
// one routine (so that a box's measure matches its drawing to the pixel). Rendered lines are
// kept in a bounded least-recently-used cache of coverage masks.
#include <algorithm>
#include <list>
#include <unordered_map>

#include "internal.h"

extern "C" const unsigned char zarn_default_font_data[];
extern "C" const uint64_t zarn_default_font_size;

namespace zarn {

constexpr int kDefaultFontSize = 12;
constexpr size_t kCacheEntries = 512;

// One rendered line: the coverage of each pixel of its line box.
struct RenderedLine {
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

struct TextCache {
    using Key = std::pair<TTF_Font*, std::string>;
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<std::string>()(k.second) ^ (std::hash<const void*>()(k.first) << 1);
        }
    };
    std::list<std::pair<Key, RenderedLine>> entries;  // most recently used first
    std::unordered_map<Key, decltype(entries)::iterator, KeyHash> index;
};

namespace {

TextCache& cache() {
    Library& lib = library();
    if (!lib.text_cache) lib.text_cache = new TextCache();
    return *lib.text_cache;
}

RenderedLine render_line(TTF_Font* font, const std::string& line) {
    RenderedLine out;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return out;
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!argb) return out;
    }
    out.width = argb->w;
    out.height = argb->h;
    out.coverage.resize(size_t(out.width) * size_t(out.height));
    SDL_LockSurface(argb);
    for (int y = 0; y < out.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch));
        for (int x = 0; x < out.width; ++x) out.coverage[size_t(y) * out.width + x] = uint8_t(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return out;
}

const RenderedLine& rendered(TTF_Font* font, const std::string& line) {
    TextCache& c = cache();
    TextCache::Key key{font, line};
    auto found = c.index.find(key);
    if (found != c.index.end()) {
        c.entries.splice(c.entries.begin(), c.entries, found->second);
        return found->second->second;
    }
    c.entries.emplace_front(key, render_line(font, line));
    c.index[key] = c.entries.begin();
    if (c.entries.size() > kCacheEntries) {
        c.index.erase(c.entries.back().first);
        c.entries.pop_back();
    }
    return c.entries.front().second;
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 if it is invalid.
size_t utf8_sequence_length(const unsigned char* s, size_t i, size_t n) {
    const unsigned char c = s[i];
    size_t length;
    uint32_t code, min;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) { length = 2; code = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { length = 3; code = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { length = 4; code = c & 0x07; min = 0x10000; }
    else return 0;
    if (i + length > n) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (s[i + k] & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

bool start_ttf() {
    return TTF_WasInit() || TTF_Init() == 0;
}

TTF_Font* default_font() {
    Library& lib = library();
    if (lib.default_font) return lib.default_font;
    if (!start_ttf()) {
        report("impossible de démarrer le rendu des textes : %s", TTF_GetError());
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // On the web the font is not in the program but in the page's shared data package.
    lib.default_font = TTF_OpenFont("/zarn/default_font.ttf", kDefaultFontSize);
#else
    SDL_RWops* data = SDL_RWFromConstMem(zarn_default_font_data, int(zarn_default_font_size));
    lib.default_font = data ? TTF_OpenFontRW(data, 1, kDefaultFontSize) : nullptr;
#endif
    if (!lib.default_font) report("impossible d'ouvrir la police par défaut : %s", TTF_GetError());
    return lib.default_font;
}

void forget_font(TTF_Font* font) {
    Library& lib = library();
    if (!lib.text_cache) return;
    TextCache& c = *lib.text_cache;
    for (auto it = c.entries.begin(); it != c.entries.end();) {
        if (it->first.first == font) {
            c.index.erase(it->first);
            it = c.entries.erase(it);
        } else {
            ++it;
        }
    }
}

void close_text() {
    Library& lib = library();
    delete lib.text_cache;
    lib.text_cache = nullptr;
    if (lib.default_font && TTF_WasInit()) TTF_CloseFont(lib.default_font);
    lib.default_font = nullptr;
    while (TTF_WasInit()) TTF_Quit();
}

std::string sanitize_utf8(const char* text) {
    std::string out;
    if (!text) return out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const size_t n = std::char_traits<char>::length(text);
    out.reserve(n);
    for (size_t i = 0; i < n;) {
        const size_t length = utf8_sequence_length(s, i, n);
        if (length == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD, the replacement character
            ++i;
        } else {
            out.append(text + i, length);
            i += length;
        }
    }
    return out;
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

void measure_text(TTF_Font* font, const std::string& line, int* width, int* height) {
    int w = 0, h = 0;
    if (font) {
        h = line_height(font);
        if (!line.empty()) w = rendered(font, line).width;
    }
    if (width) *width = w;
    if (height) *height = h;
}

void draw_text_clipped(TTF_Font* font, int x, int y, const std::string& line, ZARN_Color color,
                       int cx, int cy, int cw, int ch) {
    if (!font || line.empty() || !has_window()) return;
    const RenderedLine& r = rendered(font, line);
    blend_mask(x, y, r.coverage.data(), r.width, std::min(r.height, line_height(font)), r.width, color,
               cx, cy, cw, ch);
}

namespace {

// Positions far outside any window stay far outside once clamped to this range, which keeps
// every later sum of a position and a size inside an int.
constexpr int64_t kFar = int64_t(1) << 30;
int clamp_far(int64_t value) { return int(std::clamp(value, -kFar, kFar)); }

}  // namespace

BoxLayout layout_box(TTF_Font* font, int x, int y, int width, int height, const char* text,
                     int line_spacing, int justification, int horizontal, int vertical) {
    const std::vector<std::string> lines = split_lines(sanitize_utf8(text));
    std::vector<int> widths(lines.size());
    int block_width = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        measure_text(font, lines[i], &widths[i], nullptr);
        block_width = std::max(block_width, widths[i]);
    }
    // 64-bit arithmetic: any int arguments are safe
    const int64_t font_height = line_height(font);
    const int64_t count = int64_t(lines.size());
    const int64_t pitch = font_height + line_spacing;
    const int64_t block_height = std::max<int64_t>(0, count * font_height + (count - 1) * line_spacing);
    const int64_t pad = kBoxBorder + kBoxMargin;

    int64_t right, bottom;  // just past the box
    int64_t block_x = int64_t(x) + pad, block_y = int64_t(y) + pad;
    if (width < 0 || height < 0) {
        right = int64_t(x) + block_width + 2 * pad;
        bottom = int64_t(y) + block_height + 2 * pad;
    } else {
        right = int64_t(x) + width;
        bottom = int64_t(y) + height;
        const int64_t free_x = int64_t(width) - 2 * pad - block_width;
        const int64_t free_y = int64_t(height) - 2 * pad - block_height;
        if (horizontal == ZARN_HORIZONTAL_CENTER) block_x += free_x / 2;
        else if (horizontal == ZARN_HORIZONTAL_RIGHT) block_x += free_x;
        if (vertical == ZARN_VERTICAL_CENTER) block_y += free_y / 2;
        else if (vertical == ZARN_VERTICAL_BOTTOM) block_y += free_y;
    }
    BoxLayout box;
    box.x = clamp_far(x);
    box.y = clamp_far(y);
    box.width = clamp_far(right) - box.x;
    box.height = clamp_far(bottom) - box.y;
    for (int64_t i = 0; i < count; ++i) {
        int64_t line_x = block_x;
        if (justification == ZARN_TEXT_CENTER) line_x += (block_width - widths[i]) / 2;
        else if (justification == ZARN_TEXT_RIGHT) line_x += block_width - widths[i];
        box.lines.push_back({lines[i], clamp_far(line_x), clamp_far(block_y + i * pitch)});
    }
    return box;
}

void draw_box(TTF_Font* font, const BoxLayout& box, ZARN_Color border, ZARN_Color text,
              ZARN_Color background) {
    if (box.width <= 0 || box.height <= 0) return;
    const int b = kBoxBorder;
    // background inside the outline, then the outline, each pixel painted once
    fill_rectangle(box.x + b, box.y + b, box.width - 2 * b, box.height - 2 * b, background);
    fill_rectangle(box.x, box.y, box.width, std::min(b, box.height), border);
    if (box.height > b) {
        fill_rectangle(box.x, box.y + box.height - b, box.width, b, border);
        fill_rectangle(box.x, box.y + b, std::min(b, box.width), box.height - 2 * b, border);
        if (box.width > b) fill_rectangle(box.x + box.width - b, box.y + b, b, box.height - 2 * b, border);
    }
    for (const BoxLayout::Line& line : box.lines)
        draw_text_clipped(font, line.x, line.y, line.text, text, box.x + b, box.y + b,
                          box.width - 2 * b, box.height - 2 * b);
}

}  // namespace zarn

extern "C" {

void ZARN_draw_text(int x, int y, const char* text, ZARN_Color color) {
    zarn::guarded([&] {
        if (!text || !zarn::has_window()) return;
        zarn::Library& lib = zarn::library();
        zarn::draw_text_clipped(zarn::default_font(), x, y, zarn::sanitize_utf8(text), color, 0, 0,
                                lib.width, lib.height);
    });
}

void ZARN_get_size_of_text(const char* text, int* width, int* height) {
    zarn::guarded([&] { zarn::measure_text(zarn::default_font(), zarn::sanitize_utf8(text), width, height); });
}

void ZARN_draw_adapted_text_box(int x, int y, const char* text, int line_spacing,
                                ZARN_Color border_color, ZARN_Color text_color,
                                ZARN_Color background_color, int justification) {
    zarn::guarded([&] {
        if (!zarn::has_window()) return;
        TTF_Font* font = zarn::default_font();
        zarn::draw_box(font, zarn::layout_box(font, x, y, -1, -1, text, line_spacing, justification, 0, 0),
                       border_color, text_color, background_color);
    });
}

void ZARN_get_size_of_adapted_text_box(const char* text, int line_spacing, int* width, int* height) {
    zarn::guarded([&] {
        const zarn::BoxLayout box =
            zarn::layout_box(zarn::default_font(), 0, 0, -1, -1, text, line_spacing, ZARN_TEXT_LEFT, 0, 0);
        if (width) *width = box.width;
        if (height) *height = box.height;
    });
}

void ZARN_draw_text_box(int x, int y, int width, int height, const char* text, int line_spacing,
                        ZARN_Color border_color, ZARN_Color text_color, ZARN_Color background_color,
                        int justification, int horizontal, int vertical) {
    zarn::guarded([&] {
        if (!zarn::has_window() || width < 1 || height < 1) return;
        TTF_Font* font = zarn::default_font();
        zarn::draw_box(font,
                       zarn::layout_box(font, x, y, width, height, text, line_spacing, justification,
                                        horizontal, vertical),
                       border_color, text_color, background_color);
    });
}

}  // extern "C"
