/* ZARN events: the keys, clicks, pointer motions and input-box lines, fetched one at a time. */
#ifndef ZARN_EVENT_H
#define ZARN_EVENT_H

#include "ZARN_prompt.h"

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Kinds of event. */
typedef enum ZARN_Event {
    ZARN_NONE = 0,          /* nothing pending */
    ZARN_KEY = 1,           /* a key pressed or released */
    ZARN_PROMPT = 2,        /* a line validated in an input box */
    ZARN_MOUSE_BUTTON = 3,  /* a mouse button pressed or released */
    ZARN_MOUSE_MOTION = 4   /* the pointer moved */
} ZARN_Event;

/* Button and key states. */
#define ZARN_PRESSED 0
#define ZARN_RELEASED 1

/* Takes the next pending event, without waiting, and returns its kind (ZARN_NONE if none is
 * pending). Each out-parameter may be null; those that the event's kind does not fill keep
 * their value:
 * - ZARN_KEY (each press and each release; a key held down gives one press and one release):
 *   key (ZARN_KEYBOARD_*), modifier (ZARN_KMOD_*), character (the code point that the press
 *   types, 0 if none and on releases; 13, 27, 8 and 9 for Return, Escape, Backspace and Tab),
 *   state (ZARN_PRESSED or ZARN_RELEASED).
 *   Un caractère tapé sans appui de touche à lui (méthode de saisie, touche de composition,
 *   clavier virtuel, programme qui simule la frappe sur un code de touche libre) arrive comme un
 *   appui de code ZARN_KEYBOARD_UNKNOWN qui porte ce caractère, suivi aussitôt de son
 *   relâchement (ZARN_KEYBOARD_UNKNOWN, caractère 0) ; un texte de plusieurs caractères donne
 *   un appui et un relâchement par caractère. Un appui attend son caractère une vingtaine de
 *   millisecondes au plus : s'il est livré sans lui, le caractère arrivé en retard va
 *   seulement à la zone de saisie qui a le clavier, et ne donne pas un second appui.
 * - ZARN_MOUSE_BUTTON (press and release): x, y, button (ZARN_BUTTON_*), state; key receives
 *   ZARN_KEYBOARD_UNKNOWN and modifier the current modifier state.
 * - ZARN_MOUSE_MOTION: x, y (drawing-area pixels). Motions that pile up are merged.
 * - ZARN_PROMPT: text receives a new string (release it with free()) holding the line validated
 *   in an input box, and prompt receives that box.
 * While an input box has the keyboard, key and mouse events go to it and are not delivered.
 * A close request is handled here too (see ZARN_execute_at_exit).
 *
 * It never waits for an event, and returns at once whenever input is pending. A program that
 * calls it back to back, doing next to nothing in between, and finds nothing pending for a
 * while (a millisecond or so) is only waiting for input: the call then gives the processor
 * away for at most about a millisecond before it returns ZARN_NONE, and returns at once if
 * input arrives meanwhile. That is the library's choice, so that a loop that only polls does
 * not keep a processor busy. A program that does real work between two calls (a simulation
 * that polls once per step, a redraw) is never slowed: a tenth of the time that a call takes,
 * and at least 150 nanoseconds (a few hundred instructions), between calls counts as work. */
ZARN_Event ZARN_get_event(int* key, int* modifier, int* character, char** text, ZARN_Prompt** prompt,
                   int* x, int* y, int* button, int* state);

ZARN_END_DECLS

#endif
