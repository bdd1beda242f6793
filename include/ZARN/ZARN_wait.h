/* ZARN, les attentes : attendre un délai, une touche, un clic, ou le premier des trois. Le
 * programme dort pendant l'attente : il n'occupe pas le processeur. */
#ifndef ZARN_WAIT_H
#define ZARN_WAIT_H

#include "ZARN_event.h"

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Attend `seconds` secondes, la fenêtre restant telle quelle ; les touches et les clics ne
 * finissent pas l'attente et sont perdus. Marche aussi sans fenêtre. Une demande de fermeture
 * est traitée pendant l'attente. */
void ZARN_wait_seconds(int seconds);

/* Attend l'appui d'une touche et range son code (ZARN_KEYBOARD_*), l'état des modificateurs
 * (ZARN_KMOD_*) et le caractère tapé (son point de code, 0 s'il n'y en a pas) ; chaque pointeur
 * peut être nul. Les clics, mouvements et relâchements qui viennent avant sont perdus. Sans
 * fenêtre, écrit une ligne sur la sortie d'erreur et rend la main aussitôt, sans rien écrire.
 * Un caractère tapé sans appui de touche à lui termine l'attente avec le code
 * ZARN_KEYBOARD_UNKNOWN et ce caractère (voir ZARN_get_event). */
void ZARN_wait_keyboard(int* key, int* modifier, int* character);

/* Attend l'appui d'un bouton de la souris et range sa position en pixels de la zone de dessin ;
 * chaque pointeur peut être nul. Les touches, mouvements et relâchements qui viennent avant sont
 * perdus. Sans fenêtre, écrit une ligne sur la sortie d'erreur et rend la main aussitôt, sans
 * rien écrire. */
void ZARN_wait_mouse(int* x, int* y);

/* Attend l'appui d'une touche ou la fin de `seconds` secondes comptées depuis l'appel, le
 * premier des deux. Rend ZARN_KEY et remplit les paramètres de la touche comme
 * ZARN_wait_keyboard(), ou ZARN_NONE quand le délai l'a finie (rien n'est écrit). Les clics sont
 * perdus. */
ZARN_Event ZARN_wait_keyboard_or_seconds(int* key, int* modifier, int* character, int seconds);

/* Attend un clic ou la fin de `seconds` secondes. Rend ZARN_MOUSE_BUTTON et remplit x et y, ou
 * ZARN_NONE quand le délai l'a finie. Les touches sont perdues. */
ZARN_Event ZARN_wait_mouse_or_seconds(int* x, int* y, int seconds);

/* Attend l'appui d'une touche ou un clic. Rend ZARN_KEY (les paramètres de la touche sont
 * remplis) ou ZARN_MOUSE_BUTTON (x et y sont remplis) ; les autres ne sont pas écrits. */
ZARN_Event ZARN_wait_keyboard_or_mouse(int* key, int* modifier, int* character, int* x, int* y);

/* Attend l'appui d'une touche, un clic ou la fin de `seconds` secondes. Rend ZARN_KEY,
 * ZARN_MOUSE_BUTTON ou ZARN_NONE, et remplit les paramètres de ce qui l'a finie. */
ZARN_Event ZARN_wait_keyboard_or_mouse_or_seconds(int* key, int* modifier, int* character, int* x, int* y,
                                           int seconds);

ZARN_END_DECLS

#endif
