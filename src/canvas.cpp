// The canvas's writers (canvas.h), and the calls that clear the window's canvas.
#include <algorithm>
#include <string>
#include <vector>

#include "ZARN/ZARN_window.h"
#include "canvas.h"
#include "message.h"
#include "state.h"
#include "window.h"

namespace zarn {

// Reports a given call name only the first time: names are compared by their text, so a call
// repeated every frame prints one line, and a later different effect under the same name is not
// shown.
void warn_no_window(const char* call_name, const char* effect) {
    // the calls already named; a handful at most, so a plain list serves
    static std::vector<std::string>* named = new std::vector<std::string>();
    if (std::find(named->begin(), named->end(), call_name) != named->end()) return;
    named->push_back(call_name);
    report("aucune fenêtre n'est ouverte : %s %s", call_name, effect);
}

// A program that clears its window every frame and draws a few lines of text rewrites those
// lines, not the whole window.
void Canvas::clear(ZARN_Color color) {
    changed_ = true;
    const size_t rows = size_t(height_), width = size_t(width_);
    if (known_ && colour_ == color && first_.size() == rows) {
        // Outside its span a row still has this colour, so a row with first 10 and last 19 costs
        // ten pixels. The reset to INT32_MAX and -1 marks it empty and lets the next mark() take
        // its own columns through min and max.
        for (size_t y = 0; y < rows; ++y) {
            if (first_[y] <= last_[y])
                std::fill(pixels_.data() + y * width + size_t(first_[y]),
                          pixels_.data() + y * width + size_t(last_[y]) + 1, color);
            first_[y] = INT32_MAX;
            last_[y] = -1;
        }
        return;
    }
    std::fill(pixels_.begin(), pixels_.end(), color);
    first_.assign(rows, INT32_MAX);
    last_.assign(rows, -1);
    colour_ = color;
    // Set last: if an assign throws while the spans were unknown, they stay unknown and mark()
    // does not index them.
    known_ = true;
}

void Canvas::blend_span(int64_t y, int64_t x1, int64_t x2, ZARN_Color color) {
    if (y < 0 || y >= height_) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max<int64_t>(x1, 0);
    x2 = std::min<int64_t>(x2, int64_t(width_) - 1);
    const unsigned alpha = alpha_of(color);
    // Returning before writable_row keeps an invisible or wholly clipped span from marking the
    // canvas as changed.
    if (x1 > x2 || alpha == 0) return;
    if (alpha == 255) return fill_span(y, x1, x2, color);
    uint32_t* r = writable_row(y, x1, x2);
    const Blend blend(color, alpha);  // the colour's share, the same along the span
    for (int64_t x = x1; x <= x2; ++x) r[x] = blend.over(r[x]);
}

void Canvas::save(int64_t x, int64_t y, int64_t width, int64_t height, Region& region) const {
    region.pixels.clear();
    region.x = region.y = region.width = region.height = 0;
    region.canvas_width = width_;
    region.canvas_height = height_;
    const int64_t x1 = std::max<int64_t>(x, 0), y1 = std::max<int64_t>(y, 0);
    // A rectangle at x = -5 of width 20 keeps columns 0 to 14, so region.width is 15.
    const int64_t x2 = std::min<int64_t>(x + width, width_), y2 = std::min<int64_t>(y + height, height_);
    if (x1 >= x2 || y1 >= y2) return;
    region.x = int(x1);
    region.y = int(y1);
    region.width = int(x2 - x1);
    region.height = int(y2 - y1);
    region.pixels.reserve(size_t(region.width) * size_t(region.height));
    for (int64_t r = y1; r < y2; ++r) region.pixels.insert(region.pixels.end(), row(r) + x1, row(r) + x2);
}

void Canvas::put(const Region& region) {
    if (region.empty()) return;
    // Only the right and bottom need clipping, since save() never stores a negative corner. With x
    // = 90 and width 20 on a canvas 100 wide, ten pixels per row are copied, while the source
    // still advances by 20.
    const int64_t x2 = std::min<int64_t>(int64_t(region.x) + region.width, width_);
    const int64_t y2 = std::min<int64_t>(int64_t(region.y) + region.height, height_);
    if (region.x >= x2 || region.y >= y2) return;
    for (int64_t y = region.y; y < y2; ++y)
        std::copy_n(region.pixels.begin() + size_t(y - region.y) * size_t(region.width), size_t(x2 - region.x),
                    writable_row(y, region.x, x2 - 1) + region.x);
}

void Canvas::adopt(int width, int height, std::vector<uint32_t>& pixels) {
    pixels_.swap(pixels);
    width_ = width;
    height_ = height;
    // The spans describe the old pixels and may have another row count; the next clear() rebuilds
    // them.
    known_ = false;
}

void Canvas::resize(int width, int height) {
    // Allocated before any member changes, which is what leaves the canvas intact on
    // std::bad_alloc.
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFF000000u);
    for (int y = 0; y < std::min(height, height_); ++y)
        std::copy_n(pixels_.begin() + size_t(y) * size_t(width_), std::min(width, width_),
                    pixels.begin() + size_t(y) * size_t(width));
    adopt(width, height, pixels);
}

void Canvas::release() {
    std::vector<uint32_t> none;
    adopt(0, 0, none);
    // Assigning new vectors gives the memory back, where clear() would keep the capacity.
    first_ = std::vector<int32_t>();
    last_ = std::vector<int32_t>();
}

}  // namespace zarn

extern "C" void ZARN_clear_window(ZARN_Color color) {
    zarn::guarded([&] {
        // Returns from the lambda only, after the warning.
        if (!zarn::has_window()) return zarn::warn_no_window("ZARN_clear_window", "ne dessine rien");
        const zarn::Canvas& canvas = zarn::library().canvas;
        zarn::fill_rectangle(0, 0, canvas.width(), canvas.height(), color);
    });
}
