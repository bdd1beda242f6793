/* ZARN, les événements : touches, clics, mouvements du pointeur et lignes des zones de saisie,
 * lus un à un. */
#ifndef ZARN_EVENT_H
#define ZARN_EVENT_H

#include "ZARN_prompt.h"

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Les genres d'événement. */
typedef enum ZARN_Event {
    ZARN_NONE = 0,          /* rien en attente */
    ZARN_KEY = 1,           /* une touche enfoncée ou relâchée */
    ZARN_PROMPT = 2,        /* une ligne validée dans une zone de saisie */
    ZARN_MOUSE_BUTTON = 3,  /* un bouton de la souris enfoncé ou relâché */
    ZARN_MOUSE_MOTION = 4   /* le pointeur a bougé */
} ZARN_Event;

/* États des boutons et des touches (attention : enfoncé vaut 0). */
#define ZARN_PRESSED 0
#define ZARN_RELEASED 1

/* Prend l'événement suivant, sans attendre, et rend son genre (ZARN_NONE s'il n'y en a pas).
 * Chaque paramètre de sortie peut être nul ; ceux que le genre de l'événement ne remplit pas
 * gardent leur valeur :
 * - ZARN_KEY (chaque appui et chaque relâchement ; une touche tenue enfoncée donne un appui et
 *   un relâchement) : key (ZARN_KEYBOARD_*), modifier (ZARN_KMOD_*), character (le point de
 *   code que l'appui tape, 0 s'il n'en tape pas et pour les relâchements ; 13, 27, 8 et 9 pour
 *   Entrée, Échap, Retour arrière et Tab), state (ZARN_PRESSED ou ZARN_RELEASED).
 *   Un caractère tapé sans appui de touche à lui (méthode de saisie, touche de composition,
 *   clavier virtuel, programme qui simule la frappe sur un code de touche libre) arrive comme un
 *   appui de code ZARN_KEYBOARD_UNKNOWN qui porte ce caractère, suivi aussitôt de son
 *   relâchement (ZARN_KEYBOARD_UNKNOWN, caractère 0) ; un texte de plusieurs caractères donne
 *   un appui et un relâchement par caractère. Un appui attend son caractère une vingtaine de
 *   millisecondes au plus : s'il est livré sans lui, le caractère arrivé en retard va
 *   seulement à la zone de saisie qui a le clavier, et ne donne pas un second appui.
 * - ZARN_MOUSE_BUTTON (appui et relâchement) : x, y, button (ZARN_BUTTON_*), state ; key reçoit
 *   ZARN_KEYBOARD_UNKNOWN et modifier l'état actuel des modificateurs.
 * - ZARN_MOUSE_MOTION : x, y (en pixels de la zone de dessin). Des mouvements accumulés sont
 *   réunis en un seul.
 * - ZARN_PROMPT : text reçoit une chaîne neuve (à libérer avec free()), la ligne validée dans
 *   une zone de saisie, et prompt reçoit cette zone.
 * Tant qu'une zone de saisie a le clavier, les événements des touches et de la souris vont à
 * elle et ne sont pas rendus. Une demande de fermeture est traitée ici aussi (voir
 * ZARN_execute_at_exit).
 *
 * Elle n'attend jamais d'événement et rend la main tout de suite dès qu'une entrée attend. Un
 * programme qui ne fait que l'appeler en boucle, sans rien faire d'autre, et ne trouve rien
 * pendant un moment, ne fait qu'attendre une entrée : l'appel laisse alors le processeur au plus
 * une milliseconde environ avant de rendre ZARN_NONE, et rend la main aussitôt si une entrée
 * arrive entre-temps. C'est un choix de la bibliothèque, pour qu'une boucle qui ne fait que lire
 * les événements n'occupe pas un processeur. Un programme qui travaille vraiment entre deux
 * appels (une simulation, un dessin) n'est jamais ralenti. */
ZARN_Event ZARN_get_event(int* key, int* modifier, int* character, char** text, ZARN_Prompt** prompt,
                   int* x, int* y, int* button, int* state);

ZARN_END_DECLS

#endif
