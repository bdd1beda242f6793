/* ZARN texts: lines of UTF-8 text and framed text boxes, in the library's default font. */
#ifndef ZARN_TEXT_H
#define ZARN_TEXT_H

#include "ZARN_color.h"

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* How the lines of a box are aligned among themselves. */
#define ZARN_TEXT_CENTER 0
#define ZARN_TEXT_LEFT 1
#define ZARN_TEXT_RIGHT 2

/* Where the block of lines lies inside a box of given size, horizontally... */
#define ZARN_HORIZONTAL_CENTER 0
#define ZARN_HORIZONTAL_LEFT 1
#define ZARN_HORIZONTAL_RIGHT 2
/* ...and vertically. */
#define ZARN_VERTICAL_CENTER 0
#define ZARN_VERTICAL_TOP 1
#define ZARN_VERTICAL_BOTTOM 2

/* Draws one line of UTF-8 text, its top-left corner at (x, y), in the default font.
 * The text covers exactly the rectangle that ZARN_get_size_of_text() gives; it is never
 * wrapped ("\n" is not a line break here) and is clipped at the window's edges.
 * An empty or null text draws nothing; invalid UTF-8 is drawn as a replacement mark.
 * A line drawn again is taken from a cache of a few MiB; a very long line is rendered only
 * where the window shows it, so memory stays small whatever its length. */
void ZARN_draw_text(int x, int y, const char* text, ZARN_Color color);

/* Draws a box fitted to `text`, its top-left corner at (x, y): the background, a one-pixel
 * outline in `border_color`, and the lines of the text ("\n" splits them) in `text_color`,
 * aligned among themselves by `justification` (ZARN_TEXT_*). From one line to the next there
 * are the font's height plus `line_spacing` pixels. A margin of 4 pixels separates the text
 * from the outline. A null text is taken as an empty one. */
void ZARN_draw_adapted_text_box(int x, int y, const char* text, int line_spacing,
                                ZARN_Color border_color, ZARN_Color text_color,
                                ZARN_Color background_color, int justification);

/* Draws a box of exactly `width` x `height` pixels at (x, y), laid out as
 * ZARN_draw_adapted_text_box() does; the block of lines is placed inside it by `horizontal`
 * (ZARN_HORIZONTAL_*) and `vertical` (ZARN_VERTICAL_*). Lines that do not fit are clipped
 * to the inside of the outline. A width or height below 1 draws nothing. */
void ZARN_draw_text_box(int x, int y, int width, int height, const char* text, int line_spacing,
                        ZARN_Color border_color, ZARN_Color text_color,
                        ZARN_Color background_color, int justification, int horizontal,
                        int vertical);

/* Stores in *width and *height the size in pixels of the area that ZARN_draw_text() covers for
 * `text` (its top-left corner is the (x, y) given to ZARN_draw_text). An empty text measures 0
 * by the font's height. Either pointer may be null. Needs no window, and renders nothing. */
void ZARN_get_size_of_text(const char* text, int* width, int* height);

/* Stores the size in pixels of the box that ZARN_draw_adapted_text_box() draws for the same
 * text and line spacing, outline included. Either pointer may be null. Needs no window. */
void ZARN_get_size_of_adapted_text_box(const char* text, int line_spacing, int* width, int* height);

ZARN_END_DECLS

#endif
