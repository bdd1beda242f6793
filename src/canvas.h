// The pixel core: colours, the one blend of a colour over a pixel, and the canvas, the window's
// off-screen image, whose pixels only its own writers change.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ZARN/ZARN_color.h"

namespace zarn {

// ------------------------------------------------------------------ colours
// ZARN_Color is 0xAARRGGBB, the same layout as the off-screen image's pixels.
inline uint8_t alpha_of(ZARN_Color c) { return uint8_t(c >> 24); }
inline uint8_t red_of(ZARN_Color c) { return uint8_t(c >> 16); }
inline uint8_t green_of(ZARN_Color c) { return uint8_t(c >> 8); }
inline uint8_t blue_of(ZARN_Color c) { return uint8_t(c); }
inline ZARN_Color make_color(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// ------------------------------------------------------------------ the blend
// The one blend of a colour over the off-screen image's opaque pixels: `color` laid at the
// weight `alpha` (0 to 255) over `dst`, rounded to the nearest,
// (color * alpha + dst * (255 - alpha) + 127) / 255 in each component. The colour's share is
// computed once, for the many pixels that a shape, a span or a text lays it on. (The vector
// routines of image.cpp and text.cpp do the same in 16-bit lanes, with the same rounding.)
class Blend {
  public:
    Blend(ZARN_Color color, unsigned alpha)
        : keep_(255 - alpha), rb_share_((color & 0x00FF00FFu) * alpha + 0x00800080u), g_share_(((color >> 8) & 0xFFu) * alpha + 0x80u) {}
    uint32_t over(uint32_t dst) const {
        // red and blue side by side in one word, green alone: each lane stays below 2^16
        uint32_t rb = rb_share_ + (dst & 0x00FF00FFu) * keep_;
        const uint32_t g = g_share_ + ((dst >> 8) & 0xFFu) * keep_;
        // t / 255 rounded is (t + 128 + ((t + 128) >> 8)) >> 8 for every t below 2^16
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        return 0xFF000000u | rb | ((g + (g >> 8)) & 0x0000FF00u);
    }

  private:
    unsigned keep_;
    uint32_t rb_share_, g_share_;
};

// One pixel of that blend.
inline uint32_t blend(uint32_t dst, ZARN_Color color, unsigned alpha) { return Blend(color, alpha).over(dst); }
// The same, at the colour's own alpha: `p` laid over `dst` as an image's pixel is drawn.
inline uint32_t blend(uint32_t dst, ZARN_Color p) {
    const unsigned alpha = p >> 24;
    return alpha == 255 ? p : blend(dst, p, alpha);
}

// ------------------------------------------------------------------ the canvas
// A rectangle of a canvas's pixels, kept to be put back later (an input box's background, the
// screen that ZARN_save_screen keeps), with the size of the canvas it was taken from.
struct Region {
    int x = 0, y = 0, width = 0, height = 0;  // clipped to the canvas
    int canvas_width = 0, canvas_height = 0;
    std::vector<uint32_t> pixels;  // width * height, row after row
    bool empty() const { return pixels.empty(); }
};

// The off-screen image that every drawing goes to: width * height opaque 0xAARRGGBB pixels, row
// after row. Its pixels are private: every writer below records what it touches, so that no
// drawing can forget it. Two records are kept:
// - the dirty spans: once the canvas is cleared with an opaque colour, every pixel outside
//   each row's span of columns (first > last: none) still has that colour, so that clearing it
//   again with the same colour rewrites only what was drawn since. A writer that cannot say
//   cheaply what it touched forgets them, and the next clear rewrites everything;
// - whether it changed since it was last shown (mark_shown).
class Canvas {
  public:
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    uint32_t pixel(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    const uint32_t* row(int64_t y) const { return pixels_.data() + size_t(y) * size_t(width_); }

    // Drawn on since the last mark_shown().
    bool changed() const { return changed_; }
    void mark_shown() { changed_ = false; }

    // ---- the writers; none checks its arguments against the canvas unless it says so
    // Every pixel to the opaque `color`; cleared again with the same colour, only the dirty
    // spans are rewritten.
    void clear(ZARN_Color color);
    // Columns x1..x2 (x1 <= x2) of row y, inside the canvas, to `color` as it is.
    void fill_span(int64_t y, int64_t x1, int64_t x2, ZARN_Color color) {
        mark(y, x1, x2);
        uint32_t* r = pixels_.data() + size_t(y) * size_t(width_);
        std::fill(r + x1, r + x2 + 1, color);
    }
    // Columns x1..x2 of row y (any order), clipped to the canvas, with `color` blended over
    // them at its alpha.
    void blend_span(int64_t y, int64_t x1, int64_t x2, ZARN_Color color);
    // Row y, whose columns x1..x2 (inside the canvas; none when x1 > x2) the caller then
    // writes, and only those; the pointer is to the row's first column.
    uint32_t* writable_row(int64_t y, int64_t x1, int64_t x2) {
        mark(y, x1, x2);
        return pixels_.data() + size_t(y) * size_t(width_);
    }
    // All the pixels, for a writer that touches pixels here and there (points, lines, the
    // shapes blended through a coverage mask): the dirty spans are forgotten.
    uint32_t* writable_everywhere() {
        forget();
        return pixels_.data();
    }
    // Puts back a region taken by save(), the part of it that lies inside the canvas.
    void put(const Region& region);

    // Keeps in `region` the pixels under the rectangle, clipped to the canvas (none outside
    // it); the region's memory is reused.
    void save(int64_t x, int64_t y, int64_t width, int64_t height, Region& region) const;

    // ---- size; none of these counts as a drawing (changed() stays as it was)
    // Takes `pixels` (width * height, swapped with the canvas's own) as the canvas.
    void adopt(int width, int height, std::vector<uint32_t>& pixels);
    // A new size, keeping what fits, black elsewhere. On failure (std::bad_alloc) the canvas
    // is left as it was.
    void resize(int width, int height);
    // No pixels any more (the window closed).
    void release();

  private:
    void mark(int64_t y, int64_t x1, int64_t x2) {
        changed_ = true;
        if (!known_ || x1 > x2) return;
        int32_t& first = first_[size_t(y)];
        int32_t& last = last_[size_t(y)];
        first = std::min(first, int32_t(x1));
        last = std::max(last, int32_t(x2));
    }
    void forget() {
        known_ = false;
        changed_ = true;
    }

    std::vector<uint32_t> pixels_;
    int width_ = 0, height_ = 0;
    // the dirty spans: meaningful while `known_`, against the clear colour `colour_`
    bool known_ = false;
    uint32_t colour_ = 0;
    std::vector<int32_t> first_, last_;
    // apart from known_: next to it, a point's two flags were stored as one word read from
    // memory, and points were 15 % slower
    bool changed_ = false;
};

}  // namespace zarn
