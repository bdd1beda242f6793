// The off-screen image that every drawing goes to: clipped, alpha-blended pixel writes.
// The image itself (pixels, size) lives in the library's state; window.cpp shows it.
#include <algorithm>
#include <string>
#include <vector>

#include "internal.h"

namespace zarn {

void warn_no_window(const char* call_name, const char* effect) {
    // the calls already named; a handful at most, so a plain list serves
    static std::vector<std::string>* named = new std::vector<std::string>();
    if (std::find(named->begin(), named->end(), call_name) != named->end()) return;
    named->push_back(call_name);
    report("aucune fenêtre n'est ouverte : %s %s", call_name, effect);
}

void blend_span(int x1, int x2, int y, ZARN_Color color) {
    Library& lib = library();
    if (y < 0 || y >= lib.height) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, lib.width - 1);
    const unsigned alpha = alpha_of(color);
    if (x1 > x2 || alpha == 0) return;
    mark_dirty(y, x1, x2);
    uint32_t* row = lib.pixels.data() + size_t(y) * size_t(lib.width);
    if (alpha == 255) {
        std::fill(row + x1, row + x2 + 1, color);
        return;
    }
    const Blend blend(color, alpha);  // the colour's share, the same along the span
    for (int x = x1; x <= x2; ++x) row[x] = blend.over(row[x]);
}

namespace {

// Clears the whole image to an opaque colour. Cleared again with the same colour, only the
// spans drawn on since are rewritten: a program that clears its window every frame and draws
// a few lines of text rewrites those lines, not the whole window.
void clear_image(ZARN_Color color) {
    Library& lib = library();
    lib.changed = true;
    DirtySpans& m = lib.dirty;
    const size_t rows = size_t(lib.height), width = size_t(lib.width);
    if (m.known && m.colour == color && m.first.size() == rows) {
        for (size_t y = 0; y < rows; ++y) {
            if (m.first[y] <= m.last[y])
                std::fill(lib.pixels.data() + y * width + size_t(m.first[y]),
                          lib.pixels.data() + y * width + size_t(m.last[y]) + 1, color);
            m.first[y] = INT32_MAX;
            m.last[y] = -1;
        }
        return;
    }
    std::fill(lib.pixels.begin(), lib.pixels.end(), color);
    m.first.assign(rows, INT32_MAX);
    m.last.assign(rows, -1);
    m.colour = color;
    m.known = true;
}

}  // namespace

void fill_rectangle(int x, int y, int width, int height, ZARN_Color color) {
    if (width <= 0 || height <= 0) return;
    Library& lib = library();
    // 64-bit ends, so that huge sizes cannot overflow
    const int64_t y1 = std::max<int64_t>(y, 0);
    const int64_t y2 = std::min<int64_t>(int64_t(y) + height - 1, lib.height - 1);
    const int64_t x1 = std::max<int64_t>(x, 0);
    const int64_t x2 = std::min<int64_t>(int64_t(x) + width - 1, lib.width - 1);
    if (x1 > x2 || y1 > y2) return;
    if (alpha_of(color) == 255 && x1 == 0 && y1 == 0 && x2 == lib.width - 1 && y2 == lib.height - 1)
        return clear_image(color);
    for (int64_t row = y1; row <= y2; ++row) blend_span(int(x1), int(x2), int(row), color);
}

}  // namespace zarn

extern "C" void ZARN_draw_filled_rectangle(int x, int y, int width, int height, ZARN_Color color) {
    zarn::guarded([&] {
        if (!zarn::has_window()) zarn::warn_no_window("ZARN_draw_filled_rectangle", "ne dessine rien");
        zarn::fill_rectangle(x, y, width, height, color);
    });
}

extern "C" void ZARN_clear_window(ZARN_Color color) {
    zarn::guarded([&] {
        if (!zarn::has_window()) return zarn::warn_no_window("ZARN_clear_window", "ne dessine rien");
        const zarn::Library& lib = zarn::library();
        zarn::fill_rectangle(0, 0, lib.width, lib.height, color);
    });
}
