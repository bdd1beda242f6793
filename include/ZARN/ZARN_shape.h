/* ZARN, les formes : points, segments, rectangles, cercles, ellipses, polygones et courbes de
 * Bézier. */
#ifndef ZARN_SHAPE_H
#define ZARN_SHAPE_H

#include "ZARN_color.h"

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Chaque forme se dessine dans l'image hors écran de la fenêtre et ne se voit qu'après
 * ZARN_actualise_window(). Les coordonnées sont des pixels de la zone de dessin, x vers la
 * droite et y vers le bas depuis son coin haut gauche. Toutes les valeurs sont acceptées : ce
 * qui sort de la fenêtre est coupé, et une forme immense ne coûte que ce qu'on en voit. Une
 * couleur dont l'alpha est inférieur à 255 se mêle à ce qui est dessous, et chaque pixel d'une
 * forme n'est mêlé qu'une fois, même là où des parties de la forme se rejoignent.
 * Sans fenêtre, ces opérations ne dessinent rien, et le premier appel de chacune le dit en une
 * ligne sur la sortie d'erreur. */

/* Dessine le seul pixel (x, y). Rien ne se passe s'il est hors de la fenêtre. */
void ZARN_draw_point(int x, int y, ZARN_Color color);

/* Dessine le segment de (x1, y1) à (x2, y2), les deux bouts compris, épais d'un pixel.
 * Il a les mêmes pixels quel que soit le bout donné en premier. */
void ZARN_draw_line(int x1, int y1, int x2, int y2, ZARN_Color color);

/* Dessine le contour, épais d'un pixel, du rectangle de `width` x `height` pixels dont le coin
 * haut gauche est (x, y) : le bord exact de la zone que ZARN_draw_filled_rectangle() remplit
 * avec les mêmes paramètres. Une largeur ou une hauteur inférieure à 1 ne dessine rien. */
void ZARN_draw_rectangle(int x, int y, int width, int height, ZARN_Color color);

/* Remplit le rectangle de `width` x `height` pixels dont le coin haut gauche est (x, y).
 * Ce qui sort de la fenêtre est coupé ; une largeur ou une hauteur inférieure à 1 ne dessine
 * rien. Effacer toute la fenêtre à chaque image d'une couleur opaque, puis tout redessiner, est
 * la façon normale de faire une boucle : cela coûte peu. */
void ZARN_draw_filled_rectangle(int x, int y, int width, int height, ZARN_Color color);

/* Dessine le contour du cercle de rayon `radius` centré en (x, y) : il passe par
 * (x - radius, y), (x + radius, y), (x, y - radius) et (x, y + radius).
 * Un rayon de 0 dessine le pixel (x, y) ; un rayon négatif ne dessine rien. */
void ZARN_draw_circle(int x, int y, int radius, ZARN_Color color);

/* Remplit le cercle dont ZARN_draw_circle() dessine le contour avec les mêmes paramètres : son
 * contour et tout son intérieur. Un rayon négatif ne dessine rien. */
void ZARN_draw_filled_circle(int x, int y, int radius, ZARN_Color color);

/* Dessine le contour de l'ellipse centrée en (x, y), d'axes horizontal et vertical, de
 * demi-axe horizontal `radius_x` et vertical `radius_y` : elle passe par (x - radius_x, y),
 * (x + radius_x, y), (x, y - radius_y) et (x, y + radius_y). Avec deux demi-axes égaux, c'est
 * le cercle de ZARN_draw_circle(). Un demi-axe de 0 donne un segment droit ; un demi-axe
 * négatif ne dessine rien. */
void ZARN_draw_ellipse(int x, int y, int radius_x, int radius_y, ZARN_Color color);

/* Remplit l'ellipse dont ZARN_draw_ellipse() dessine le contour avec les mêmes paramètres : son
 * contour et tout son intérieur. Un demi-axe négatif ne dessine rien. */
void ZARN_draw_filled_ellipse(int x, int y, int radius_x, int radius_y, ZARN_Color color);

/* Dessine le contour fermé qui passe dans l'ordre par les n points (x[i], y[i]) : les segments
 * de ZARN_draw_line() de chaque point au suivant, et du dernier au premier.
 * Les tableaux ne sont lus que pendant l'appel ; l'appelant les garde. Un seul point dessine ce
 * pixel ; n inférieur à 1, ou un tableau nul, ne dessine rien. */
void ZARN_draw_polygon(const int* x, const int* y, int n, ZARN_Color color);

/* Remplit le polygone dont ZARN_draw_polygon() dessine le contour avec les mêmes paramètres :
 * son contour et chaque pixel de son intérieur, pour les polygones concaves aussi. Là où le
 * contour se croise lui-même, un pixel est à l'intérieur quand le contour tourne autour de lui
 * (la règle du non-zéro) : les zones entourées deux fois sont remplies elles aussi. n inférieur
 * à 1, ou un tableau nul, ne dessine rien. */
void ZARN_draw_filled_polygon(const int* x, const int* y, int n, ZARN_Color color);

/* Dessine la courbe de Bézier de degré n - 1 dont les points de contrôle sont, dans l'ordre,
 * les n points (x[i], y[i]) (avec 4 points, une cubique) : une ligne de pixels sans trou qui
 * part du premier point et finit au dernier, et ne passe en général pas par les autres.
 * Deux points donnent le segment de ZARN_draw_line(), un seul point ce pixel ; n inférieur à 1,
 * ou un tableau nul, ne dessine rien. Les tableaux ne sont lus que pendant l'appel. */
void ZARN_draw_bezier_curve(const int* x, const int* y, int n, ZARN_Color color);

ZARN_END_DECLS

#endif
