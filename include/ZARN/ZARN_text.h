/* ZARN, les textes : des lignes de texte UTF-8 et des boîtes de texte encadrées, dans la police
 * par défaut de la bibliothèque (12 pixels). */
#ifndef ZARN_TEXT_H
#define ZARN_TEXT_H

#include "ZARN_color.h"

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Comment les lignes d'une boîte s'alignent entre elles. */
#define ZARN_TEXT_CENTER 0
#define ZARN_TEXT_LEFT 1
#define ZARN_TEXT_RIGHT 2

/* Où se place le bloc des lignes dans une boîte de taille donnée, horizontalement... */
#define ZARN_HORIZONTAL_CENTER 0
#define ZARN_HORIZONTAL_LEFT 1
#define ZARN_HORIZONTAL_RIGHT 2
/* ... et verticalement. */
#define ZARN_VERTICAL_CENTER 0
#define ZARN_VERTICAL_TOP 1
#define ZARN_VERTICAL_BOTTOM 2

/* Écrit une ligne de texte UTF-8 dans la police par défaut, son coin haut gauche en (x, y).
 * Le texte couvre exactement le rectangle que donne ZARN_get_size_of_text() ; il n'est jamais
 * coupé en lignes : "\n" et les autres caractères de contrôle (codes 0 à 31, 127 et 128 à 159)
 * ne dessinent rien et ne mesurent rien ; ce qui sort de la fenêtre est coupé. Un texte vide ou nul n'écrit rien ; de l'UTF-8 invalide s'écrit comme un signe de
 * remplacement. Une ligne très longue ne coûte pas plus de mémoire que la fenêtre n'en montre. */
void ZARN_draw_text(int x, int y, const char* text, ZARN_Color color);

/* Dessine une boîte ajustée à `text`, son coin haut gauche en (x, y) : le fond
 * (`background_color`), un contour d'un pixel (`border_color`) et les lignes du texte ("\n"
 * les sépare) en `text_color`, alignées entre elles selon `justification` (ZARN_TEXT_*). D'une
 * ligne à la suivante, il y a la hauteur de la police plus `line_spacing` pixels. Une marge de
 * 4 pixels sépare le texte du contour. Un texte nul compte comme un texte vide. */
void ZARN_draw_adapted_text_box(int x, int y, const char* text, int line_spacing,
                                ZARN_Color border_color, ZARN_Color text_color,
                                ZARN_Color background_color, int justification);

/* Dessine une boîte d'exactement `width` x `height` pixels en (x, y), disposée comme le fait
 * ZARN_draw_adapted_text_box() ; le bloc des lignes s'y place selon `horizontal`
 * (ZARN_HORIZONTAL_*) et `vertical` (ZARN_VERTICAL_*). Ce qui ne tient pas est coupé au bord
 * intérieur du contour. Une largeur ou une hauteur inférieure à 1 ne dessine rien. */
void ZARN_draw_text_box(int x, int y, int width, int height, const char* text, int line_spacing,
                        ZARN_Color border_color, ZARN_Color text_color,
                        ZARN_Color background_color, int justification, int horizontal,
                        int vertical);

/* Range dans *width et *height la taille en pixels de la zone que ZARN_draw_text() couvre pour
 * `text` (son coin haut gauche est le (x, y) donné à ZARN_draw_text). Un texte vide mesure 0 sur
 * la hauteur de la police. Chacun des pointeurs peut être nul. N'a pas besoin de fenêtre et
 * ne dessine rien. */
void ZARN_get_size_of_text(const char* text, int* width, int* height);

/* Range dans *width et *height la taille en pixels de la boîte que
 * ZARN_draw_adapted_text_box() dessine pour le même texte et le même interligne, contour
 * compris. Chacun des pointeurs peut être nul. N'a pas besoin de fenêtre. */
void ZARN_get_size_of_adapted_text_box(const char* text, int line_spacing, int* width, int* height);

/* Ajout propre à ZARN. Marque une fonction à la manière de printf, pour que GCC et Clang
 * vérifient son format et ses arguments. */
/* Sous Windows avec MinGW, le format est lu par le printf du C99 que la bibliothèque contient
 * (%lld, %zu...), et non par celui de msvcrt : GCC le vérifie comme tel (gnu_printf). */
#if defined(__MINGW32__) && defined(__GNUC__) && !defined(__clang__)
#define ZARN_PRINTF_FORMAT(format_index, first_argument) \
    __attribute__((format(gnu_printf, format_index, first_argument)))
#elif defined(__GNUC__) || defined(__clang__)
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
