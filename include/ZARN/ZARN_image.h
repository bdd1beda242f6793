/* ZARN images: PNG, JPEG, BMP and GIF files loaded, resized, drawn and read pixel by pixel. */
#ifndef ZARN_IMAGE_H
#define ZARN_IMAGE_H

#include "ZARN_color.h"

/* An image held by the library: width x height pixels, each with its red, green, blue and
 * alpha components (0 to 255), kept exactly as loaded or set, never premultiplied. */
typedef struct ZARN_Image ZARN_Image;

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Loads the image file at `path` (a relative path starts from the working directory).
 * Four formats are read, told apart by their first bytes whatever the file's name: PNG, JPEG,
 * BMP and GIF (its first frame). Any other format (TGA, SVG, WebP, TIFF...) is refused.
 * Every pixel keeps its components exactly as the file stores them, alpha included; a file
 * without alpha gives alpha 255 everywhere, and a GIF's transparent colour gives alpha 0.
 * Each call gives a new, independent image, even for the same file. Needs no window.
 * Returns a new image that the caller owns and releases with ZARN_free_image(). If the file is
 * missing, is not a regular file (a directory, a device, a FIFO: refused at once, never waited
 * on), is larger than 256 MiB, is of another format or is damaged, writes one line on standard
 * error naming the file and the reason and returns NULL. So too, before anything is decoded,
 * for an image whose header declares more than 16384 pixels a side or 2^25 (33,554,432) pixels
 * in all; for a GIF that counts its screen and each of its frames. An image at that limit
 * holds 128 MiB, and its loading needs twice that for a moment. */
ZARN_Image* ZARN_load_image(const char* path);

/* Releases the image. The pointer must not be used afterwards. Does nothing with NULL.
 * Une image déjà libérée, libérée une seconde fois ou passée à une autre fonction, écrit une
 * ligne sur la sortie d'erreur (« cette image a déjà été libérée ») et l'appel ne fait rien. */
void ZARN_free_image(ZARN_Image* image);

/* Scales the image in place to the largest size that fits within a `width` x `height` box
 * with its ratio of width to height kept; a smaller image is enlarged by the same rule. One
 * side then equals the box's side; the other is the image's side times the same factor,
 * rounded to the nearest whole pixel (halves up), at least 1 pixel. The picture is resampled
 * with a smooth (linear, area-averaging when shrinking) filter; transparent pixels do not
 * bleed their colour into visible ones. The same pointer stays valid and every later
 * operation sees the new size.
 * A box with a side of 0 or less leaves the image unchanged, and so does a new size of more
 * than 16384 pixels a side or 2^25 pixels in all (with one line on standard error).
 * Does nothing with NULL. */
void ZARN_resize_image_with_proportions(ZARN_Image* image, int width, int height);

/* Draws the whole image into the window's off-screen image with its top-left corner at
 * (x, y). Each pixel is laid over the window by its alpha: 255 replaces the window's pixel,
 * 0 leaves it, a value between mixes both colours in proportion to alpha / 255. What falls
 * outside the window is cut off. The image is not changed. Nothing shows before
 * ZARN_actualise_window(). Does nothing with NULL. Without a window it draws nothing, and
 * its first such call says so in one line on standard error. */
void ZARN_draw_image(ZARN_Image* image, int x, int y);

/* Sets the alpha component of every pixel of the image to `alpha` (0 = ZARN_ALPHA_TRANSPARENT
 * to 255 = ZARN_ALPHA_OPAQUE; values outside are brought to the nearer end), in place; red,
 * green and blue stay as they are, and the former alpha is lost. What was drawn from the
 * image before is not changed. Does nothing with NULL. */
void ZARN_set_alpha_on_image(int alpha, ZARN_Image* image);

/* Stores the image's width in pixels in *width and its height in *height. Either pointer may
 * be NULL and is then not written. With a NULL image nothing is written. */
void ZARN_get_image_size(ZARN_Image* image, int* width, int* height);

/* Stores the components (0 to 255) of the image's pixel at column x, row y (origin at the
 * image's top-left pixel) in *red, *green, *blue and *alpha, exactly as the image holds them.
 * Any of the four pointers may be NULL and is then not written. A position outside the image,
 * or a NULL image, writes nothing. The image is not changed. */
void ZARN_get_pixel_on_image(ZARN_Image* image, int x, int y, int* red, int* green, int* blue,
                             int* alpha);

/* Returns a new `width` x `height` image holding a copy of the pixels of `image` in the
 * rectangle whose top-left corner is (x, y), alpha included; the source is not changed.
 * The rectangle may reach outside the source: its pixels that lie outside are fully
 * transparent black (0, 0, 0, 0) in the copy, which keeps the asked size.
 * The caller owns the result and releases it with ZARN_free_image(). Returns NULL with a NULL
 * image, and, with one line on standard error, for a width or height of 0 or less, or a size
 * of more than 16384 pixels a side or 2^25 pixels in all. */
ZARN_Image* ZARN_copy_partial_image(ZARN_Image* image, int x, int y, int width, int height);

ZARN_END_DECLS

#endif
