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
 * The text covers exactly the rectangle that ZARN_get_size_of_text() gives; il n'est jamais
 * coupé en lignes : "\n" et les autres caractères de contrôle (codes 0 à 31, 127 et 128 à 159)
 * ne dessinent rien et ne mesurent rien ; il est coupé aux bords de la fenêtre.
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

/* Ajout propre à ZARN. Marque une fonction à la manière de printf, pour que GCC et Clang
 * vérifient son format et ses arguments. */
#if defined(__GNUC__) || defined(__clang__)
#define ZARN_PRINTF_FORMAT(format_index, first_argument) \
    __attribute__((format(printf, format_index, first_argument)))
#else
#define ZARN_PRINTF_FORMAT(format_index, first_argument)
#endif

/* Ajout propre à ZARN. Écrit, comme ZARN_draw_text(), une ligne dont le coin haut gauche est
 * en (x, y), dans la couleur `color` et la police par défaut, mais le texte est d'abord formé
 * comme le fait printf à partir de `format` et des arguments qui le suivent :
 *     ZARN_draw_formatted_text(10, 10, blanc, "Score : %d", score);
 * écrit exactement ce qu'écrirait ZARN_draw_text() avec le texte rendu par snprintf, sans
 * tampon à prévoir. Attention à l'ordre : la couleur vient avant le format (les arguments du
 * format sont toujours les derniers). Un texte formé de plus de 65536 octets est coupé là (sur
 * un caractère entier). Un format NULL ne dessine rien ; sans fenêtre, rien n'est dessiné. */
void ZARN_draw_formatted_text(int x, int y, ZARN_Color color, const char* format, ...)
    ZARN_PRINTF_FORMAT(4, 5);

ZARN_END_DECLS

#endif
