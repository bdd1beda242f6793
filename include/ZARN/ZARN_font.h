/* ZARN fonts: TrueType fonts loaded from files, to draw texts with. */
#ifndef ZARN_FONT_H
#define ZARN_FONT_H

#include "ZARN_color.h"

/* A TrueType font at one size. */
typedef struct ZARN_Font ZARN_Font;

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Opens the TrueType (or OpenType) font file at `path` to draw texts at `size` points, at
 * 72 dots per inch: `size` is the height in pixels of the font's em square. A line drawn with
 * it is taller, by the room the font keeps for its accents and descenders (38 pixels for
 * Garuda Oblique at size 20). Needs no window. The glyphs are read from the file as they are
 * first drawn, through the file opened here: renaming or replacing the file afterwards does not
 * change the font.
 * Returns a new font that the caller owns and releases with ZARN_free_font().
 * If the file is missing, is not a regular file (a directory, a device, a FIFO: refused at
 * once), is larger than 64 MiB or is not a font it can read, or if `size` is not from 1 to
 * 1000, writes one line on standard error naming the file and the reason and returns NULL; the
 * other font operations accept that NULL and do nothing with it.
 * A font still open when the program ends (or when the library stops drawing texts) is closed
 * then; drawing with it afterwards does nothing, and ZARN_free_font() still releases it. */
ZARN_Font* ZARN_load_font(const char* path, int size);

/* Draws one line of UTF-8 text, its top-left corner at (x, y), in `color`, with the glyphs
 * of `font`: as ZARN_draw_text() does with the default font. The text is never wrapped
 * ("\n" is not a line break here), is clipped at the window's edges and shows only after
 * ZARN_actualise_window(). Characters that the font lacks are drawn as its missing-glyph
 * mark; invalid UTF-8 is drawn as a replacement mark.
 * Note the order of the arguments: the font comes before the colour.
 * Does nothing if `font` or `text` is NULL, if the text is empty, or without a window. */
void ZARN_draw_text_with_font(int x, int y, const char* text, ZARN_Font* font,
                              ZARN_Color color);

/* Releases `font`, which must not be used afterwards. Works before or after the window is
 * freed. Does nothing if `font` is NULL.
 * Une police déjà libérée, libérée une seconde fois ou passée à une autre fonction, écrit une
 * ligne sur la sortie d'erreur et l'appel ne fait rien. */
void ZARN_free_font(ZARN_Font* font);

ZARN_END_DECLS

#endif
