/* ZARN, la souris : les codes des boutons et l'état actuel de la souris. */
#ifndef ZARN_MOUSE_H
#define ZARN_MOUSE_H

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Les boutons de la souris. */
#define ZARN_BUTTON_LEFT 1
#define ZARN_BUTTON_MIDDLE 2
#define ZARN_BUTTON_RIGHT 3

/* Dit si le bouton `button` de la souris (ZARN_BUTTON_LEFT, ZARN_BUTTON_MIDDLE ou
 * ZARN_BUTTON_RIGHT) est enfoncé au moment de l'appel : ZARN_PRESSED (0) s'il l'est,
 * ZARN_RELEASED (1) sinon. La réponse est à jour même si le programme ne lit aucun événement.
 * Un appui compte dès qu'il est fait dans la fenêtre ; un appui commencé hors d'elle ne compte
 * pas. Sans fenêtre, ou pour un autre code de bouton, le résultat est ZARN_RELEASED. */
int ZARN_get_mouse_button_state(int button);

/* Range la position actuelle du pointeur dans *x et *y, en pixels de la zone de dessin (les
 * coordonnées des dessins, en plein écran aussi), même si le programme ne lit aucun événement.
 * Quand le pointeur est hors de la fenêtre, c'est la dernière position vue dedans, là où il est
 * sorti, gardée dans la zone de dessin (de 0 à largeur - 1, de 0 à hauteur - 1). Sans fenêtre,
 * les deux valent 0. Chacun des pointeurs peut être nul : il n'est alors pas écrit. */
void ZARN_get_mouse_position(int* x, int* y);

ZARN_END_DECLS

#endif
