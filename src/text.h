// Texts and fonts as the facilities share them (text.cpp, text_box.cpp, font.cpp): the default
// font, the drawing and measuring of lines, the layout of framed boxes.
#pragma once

#include <SDL2/SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ZARN/ZARN_color.h"
#include "handles.h"

// A loaded TrueType font (the default font is one too).
struct ZARN_Font {
    ZARN_HANDLE_STORAGE(zarn::Handle::font)
    TTF_Font* font = nullptr;
};

namespace zarn {

// The library's default font (embedded), opened on first use; null if it cannot be.
TTF_Font* default_font();
// A new face of the embedded font at `size` (the caller closes it); null if it cannot be.
TTF_Font* open_default_face(int size);
// Longest text, in bytes, that ZARN_draw_formatted_text draws: the rest is left out.
constexpr size_t kFormattedTextBytes = size_t(64) << 10;
// Starts SDL_ttf if needed; false if it cannot be.
bool start_ttf();
// Forgets the cached renderings made with `font` (call it before closing a font).
void forget_font(TTF_Font* font);
// Bytes that the cache of rendered lines holds at most, and holds now.
constexpr size_t kTextCacheBytes = size_t(4) << 20;
size_t text_cache_bytes();
// Full reset of the texts: closes the default font, empties the cache of rendered lines (and
// forgets which lines were seen once) and stops SDL_ttf. Safe to call at any time and
// repeatedly (it does nothing the second time); the next text call starts afresh, so a test
// or fuzzing run may call it between inputs. Fonts loaded from files do not survive it.
void close_text();
// Splits `text` at each '\n'.
std::vector<std::string> split_lines(const std::string& text);
// Height of a line box in `font`: every line of that font measures this high.
int line_height(TTF_Font* font);
// Size of the area that one line covers (its line box), measured without rendering it; an
// empty line is 0 x font height. The drawing of the line lies exactly inside it.
void measure_text(TTF_Font* font, std::string_view line, int* width, int* height);
// Draws one line (valid UTF-8) with its top-left corner at (x, y), clipped to the clip
// rectangle; only what the clip rectangle shows of a very long line is rendered.
void draw_text_clipped(TTF_Font* font, int64_t x, int64_t y, std::string_view line, ZARN_Color color,
                       int64_t cx, int64_t cy, int64_t cw, int64_t ch);
// Draws the C string `text` (any bytes; invalid UTF-8 is shown as U+FFFD) as one line at
// (x, y), clipped to the window. A null text draws nothing.
void draw_text_line(TTF_Font* font, int x, int y, const char* text, ZARN_Color color);

// Layout of a framed text box: where the outline lies and where each line is drawn, in 64
// bits, so that no position or size of int arguments can overflow.
struct BoxLayout {
    int64_t x = 0, y = 0, width = 0, height = 0;  // outline, outermost pixels included
    struct Line {
        std::string text;
        int64_t x, y;
    };
    std::vector<Line> lines;
};
// Outline thickness and inner margin between outline and text, in pixels.
constexpr int kBoxBorder = 1;
constexpr int kBoxMargin = 4;
// Lays out `text` in a box at (x, y). With width or height < 0 the box is fitted to the text.
BoxLayout layout_box(TTF_Font* font, int x, int y, int width, int height, const char* text,
                     int line_spacing, int justification, int horizontal, int vertical);
// Draws a laid-out box: background, outline, lines clipped to the inside.
void draw_box(TTF_Font* font, const BoxLayout& box, ZARN_Color border, ZARN_Color text,
              ZARN_Color background);
// Draws `text` framed in a box laid out as layout_box does; only the lines in sight are laid
// out and drawn.
void draw_framed_text(TTF_Font* font, int x, int y, int width, int height, const char* text, int line_spacing,
                      int justification, int horizontal, int vertical, ZARN_Color border, ZARN_Color text_color,
                      ZARN_Color background);
// The outline of the box that layout_box lays out, without its lines.
BoxLayout box_outline(TTF_Font* font, int x, int y, int width, int height, const char* text, int line_spacing,
                      int justification, int horizontal, int vertical);
// Width of a line of valid UTF-8, as it is drawn.
int64_t line_width(TTF_Font* font, std::string_view line);
// The valid UTF-8 `text` without its control characters (they have no glyph, and measure
// nothing): `text` itself when it holds none, else a view of `scratch`.
std::string_view without_controls(std::string_view text, std::string& scratch);

// Closes every font still open and marks each dead (the text shutdown calls it before SDL_ttf
// stops, since SDL_ttf does not close them itself).
void close_fonts();

}  // namespace zarn
