/* ZARN shapes: points, lines, rectangles, circles, ellipses, polygons and Bezier curves. */
#ifndef ZARN_SHAPE_H
#define ZARN_SHAPE_H

#include "ZARN_color.h"

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Every shape is drawn into the window's off-screen image and shows only after
 * ZARN_actualise_window(). Coordinates are pixels of the drawing area, x to the right and
 * y downwards from its top-left corner. Any values are accepted: the parts of a shape that
 * lie outside the window are clipped, and the time a call takes depends only on the part
 * that can be seen. A colour whose alpha is below 255 is blended with what lies under it,
 * and each pixel of a shape is blended once, even where parts of the shape meet.
 * Without a window these operations draw nothing, and the first call of each of them says so
 * in one line on standard error. */

/* Draws the single pixel (x, y). Nothing happens if it lies outside the window. */
void ZARN_draw_point(int x, int y, ZARN_Color color);

/* Draws the segment from (x1, y1) to (x2, y2), both ends included, one pixel thick.
 * It has the same pixels whichever end is given first. */
void ZARN_draw_line(int x1, int y1, int x2, int y2, ZARN_Color color);

/* Draws the one-pixel outline of the rectangle of `width` x `height` pixels whose top-left
 * corner is (x, y): the border of exactly the area that ZARN_draw_filled_rectangle() fills
 * with the same arguments. A width or height below 1 draws nothing. */
void ZARN_draw_rectangle(int x, int y, int width, int height, ZARN_Color color);

/* Fills the rectangle of `width` x `height` pixels whose top-left corner is (x, y).
 * Parts outside the window are clipped; a width or height below 1 draws nothing.
 * Clearing the whole window with an opaque colour at each frame costs little: when the colour
 * is the one of the clear before, only what was drawn since is painted over. */
void ZARN_draw_filled_rectangle(int x, int y, int width, int height, ZARN_Color color);

/* Draws the outline of the circle of the given radius centred on (x, y): it passes through
 * (x - radius, y), (x + radius, y), (x, y - radius) and (x, y + radius).
 * A radius of 0 draws the pixel (x, y); a negative radius draws nothing. */
void ZARN_draw_circle(int x, int y, int radius, ZARN_Color color);

/* Fills the circle that ZARN_draw_circle() outlines with the same arguments: its outline
 * and everything inside it. A negative radius draws nothing. */
void ZARN_draw_filled_circle(int x, int y, int radius, ZARN_Color color);

/* Draws the outline of the axis-aligned ellipse centred on (x, y) with horizontal half-axis
 * `radius_x` and vertical half-axis `radius_y`: it passes through (x - radius_x, y),
 * (x + radius_x, y), (x, y - radius_y) and (x, y + radius_y). With equal half-axes it is
 * the circle of ZARN_draw_circle(). A half-axis of 0 gives a straight segment; a negative
 * half-axis draws nothing. */
void ZARN_draw_ellipse(int x, int y, int radius_x, int radius_y, ZARN_Color color);

/* Fills the ellipse that ZARN_draw_ellipse() outlines with the same arguments: its outline
 * and everything inside it. A negative half-axis draws nothing. */
void ZARN_draw_filled_ellipse(int x, int y, int radius_x, int radius_y, ZARN_Color color);

/* Draws the closed outline through the n points (x[i], y[i]) in order: the segments of
 * ZARN_draw_line() from each point to the next, and from the last back to the first.
 * The arrays are only read during the call; the caller keeps them. One point draws that
 * pixel; n below 1, or a null array, draws nothing. */
void ZARN_draw_polygon(const int* x, const int* y, int n, ZARN_Color color);

/* Fills the polygon that ZARN_draw_polygon() outlines with the same arguments: its outline
 * and every pixel inside it, for concave polygons too. Where the outline crosses itself, a
 * pixel is inside when the outline winds around it (the non-zero rule), so that areas
 * enclosed twice are filled as well. n below 1, or a null array, draws nothing. */
void ZARN_draw_filled_polygon(const int* x, const int* y, int n, ZARN_Color color);

/* Draws the Bezier curve of degree n - 1 whose control points are the n points
 * (x[i], y[i]) in order (with 4 points, a cubic): an unbroken line of pixels that starts
 * at the first point and ends at the last, and in general does not pass through the others.
 * Two points give the segment of ZARN_draw_line(), one point that pixel; n below 1, or a
 * null array, draws nothing. The arrays are only read during the call. */
void ZARN_draw_bezier_curve(const int* x, const int* y, int n, ZARN_Color color);

ZARN_END_DECLS

#endif
