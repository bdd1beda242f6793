// Framed text boxes, laid out by one routine so that a box's measure matches its drawing to
// the pixel: the outline, the block of lines placed in it, and the lines in sight drawn
// clipped to its inside.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "ZARN/ZARN_text.h"
#include "message.h"
#include "state.h"
#include "text.h"
#include "utf8.h"
#include "window.h"

namespace zarn {

namespace {

// Where a box's outline and its block of lines lie. The lines themselves are not kept: a
// text of millions of lines costs its own bytes and no more, and drawing it lays out only
// the lines in sight.
struct BoxFrame {
    BoxLayout outline;                 // the outline only, no lines
    std::string text;                  // the text, valid UTF-8
    int64_t block_x = 0, block_y = 0;  // top-left corner of the block of lines
    int64_t block_width = 0;
    int64_t pitch = 0;  // from one line's top to the next one's
    int justification = ZARN_TEXT_LEFT;
};

// Calls each(line) for the lines of `text`, cut at each '\n', as they are drawn: without
// their other control characters.
template <class F>
void for_each_text_line(const std::string& text, F&& each) {
    std::string scratch;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (!each(without_controls(std::string_view(text).substr(start, stop - start), scratch))) return;
        if (end == std::string::npos) return;
        start = end + 1;
    }
}

BoxFrame frame_box(TTF_Font* font, int x, int y, int width, int height, const char* text,
                   int line_spacing, int justification, int horizontal, int vertical) {
    BoxFrame frame;
    frame.text = sanitize_utf8(text);
    frame.justification = justification;
    int64_t count = 0;
    for_each_text_line(frame.text, [&](std::string_view line) {
        frame.block_width = std::max(frame.block_width, line_width(font, line));
        ++count;
        return true;
    });
    // 64-bit arithmetic: any int arguments are safe
    const int64_t font_height = line_height(font);
    frame.pitch = font_height + line_spacing;
    const int64_t block_height = std::max<int64_t>(0, count * font_height + (count - 1) * line_spacing);
    const int64_t pad = kBoxBorder + kBoxMargin;

    BoxLayout& box = frame.outline;
    box.x = x;
    box.y = y;
    frame.block_x = int64_t(x) + pad;
    frame.block_y = int64_t(y) + pad;
    if (width < 0 || height < 0) {
        box.width = frame.block_width + 2 * pad;
        box.height = block_height + 2 * pad;
    } else {
        box.width = width;
        box.height = height;
        const int64_t free_x = int64_t(width) - 2 * pad - frame.block_width;
        const int64_t free_y = int64_t(height) - 2 * pad - block_height;
        if (horizontal == ZARN_HORIZONTAL_CENTER) frame.block_x += free_x / 2;
        else if (horizontal == ZARN_HORIZONTAL_RIGHT) frame.block_x += free_x;
        if (vertical == ZARN_VERTICAL_CENTER) frame.block_y += free_y / 2;
        else if (vertical == ZARN_VERTICAL_BOTTOM) frame.block_y += free_y;
    }
    return frame;
}

// Calls each(line, x, y) for the lines of the frame that reach into rows top to bottom - 1,
// with the top-left corner of each.
template <class F>
void place_lines(TTF_Font* font, const BoxFrame& frame, int64_t top, int64_t bottom, F&& each) {
    const int64_t font_height = line_height(font);
    int64_t line_y = frame.block_y;
    for_each_text_line(frame.text, [&](std::string_view line) {
        const int64_t y = line_y;
        line_y += frame.pitch;
        // once the lines go down past the bottom, none of those left can come back
        if (y >= bottom) return frame.pitch < 0;
        if (y + font_height <= top) return frame.pitch > 0;
        int64_t x = frame.block_x;
        if (frame.justification == ZARN_TEXT_CENTER || frame.justification == ZARN_TEXT_RIGHT) {
            const int64_t w = line_width(font, line);
            x += frame.justification == ZARN_TEXT_CENTER ? (frame.block_width - w) / 2 : frame.block_width - w;
        }
        each(line, x, y);
        return true;
    });
}

}  // namespace

BoxLayout layout_box(TTF_Font* font, int x, int y, int width, int height, const char* text,
                     int line_spacing, int justification, int horizontal, int vertical) {
    BoxFrame frame = frame_box(font, x, y, width, height, text, line_spacing, justification, horizontal, vertical);
    BoxLayout box = frame.outline;
    place_lines(font, frame, INT64_MIN, INT64_MAX, [&](std::string_view line, int64_t lx, int64_t ly) {
        box.lines.push_back({std::string(line), lx, ly});
    });
    return box;
}

void draw_box(TTF_Font* font, const BoxLayout& box, ZARN_Color border, ZARN_Color text,
              ZARN_Color background) {
    if (box.width <= 0 || box.height <= 0) return;
    const int64_t b = kBoxBorder;
    // background inside the outline, then the outline, each pixel painted once
    fill_rectangle(box.x + b, box.y + b, box.width - 2 * b, box.height - 2 * b, background);
    fill_rectangle(box.x, box.y, box.width, std::min(b, box.height), border);
    if (box.height > b) {
        fill_rectangle(box.x, box.y + box.height - b, box.width, b, border);
        fill_rectangle(box.x, box.y + b, std::min(b, box.width), box.height - 2 * b, border);
        if (box.width > b) fill_rectangle(box.x + box.width - b, box.y + b, b, box.height - 2 * b, border);
    }
    // the lines, clipped to the inside of the outline
    if (box.width <= 2 * b || box.height <= 2 * b) return;
    for (const BoxLayout::Line& line : box.lines)
        draw_text_clipped(font, line.x, line.y, line.text, text, box.x + b, box.y + b, box.width - 2 * b,
                          box.height - 2 * b);
}

namespace {

// Draws a framed box: the outline as draw_box does, then the lines that the inside shows.
void draw_frame(TTF_Font* font, const BoxFrame& frame, ZARN_Color border, ZARN_Color text,
                ZARN_Color background) {
    const BoxLayout& box = frame.outline;
    draw_box(font, box, border, text, background);
    const int64_t b = kBoxBorder;
    if (box.width <= 2 * b || box.height <= 2 * b) return;
    const Library& lib = library();
    const int64_t top = std::max<int64_t>(box.y + b, 0);
    const int64_t bottom = std::min<int64_t>(box.y + box.height - b, lib.canvas.height());
    if (top >= bottom) return;
    place_lines(font, frame, top, bottom, [&](std::string_view line, int64_t x, int64_t y) {
        draw_text_clipped(font, x, y, line, text, box.x + b, box.y + b, box.width - 2 * b, box.height - 2 * b);
    });
}

}  // namespace

void draw_framed_text(TTF_Font* font, int x, int y, int width, int height, const char* text, int line_spacing,
                      int justification, int horizontal, int vertical, ZARN_Color border, ZARN_Color text_color,
                      ZARN_Color background) {
    draw_frame(font, frame_box(font, x, y, width, height, text, line_spacing, justification, horizontal, vertical),
               border, text_color, background);
}

BoxLayout box_outline(TTF_Font* font, int x, int y, int width, int height, const char* text, int line_spacing,
                      int justification, int horizontal, int vertical) {
    return frame_box(font, x, y, width, height, text, line_spacing, justification, horizontal, vertical).outline;
}

}  // namespace zarn
