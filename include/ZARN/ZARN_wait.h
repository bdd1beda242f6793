/* ZARN waits: blocking waits for a delay, a key, a click, or the first of them. */
#ifndef ZARN_WAIT_H
#define ZARN_WAIT_H

#include "ZARN_event.h"

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Waits `seconds` seconds, showing the window as it is; keys and clicks do not end the wait and
 * are dropped. Works without a window too. A close request is handled during the wait. */
void ZARN_wait_seconds(int seconds);

/* Waits for a key press and stores its key code (ZARN_KEYBOARD_*), modifier state (ZARN_KMOD_*)
 * and typed character (code point, 0 if none); each pointer may be null. Clicks, motions and
 * releases that come first are dropped. Without a window, writes one line on standard error and
 * returns at once, writing nothing. Un caractère tapé sans appui de touche à lui termine
 * l'attente avec le code ZARN_KEYBOARD_UNKNOWN et ce caractère (voir ZARN_get_event). */
void ZARN_wait_keyboard(int* key, int* modifier, int* character);

/* Waits for a press of any mouse button and stores its position in drawing-area pixels; each
 * pointer may be null. Keys, motions and releases that come first are dropped. Without a window,
 * writes one line on standard error and returns at once, writing nothing. */
void ZARN_wait_mouse(int* x, int* y);

/* Waits for a key press or the end of `seconds` seconds, counted from this call, whichever comes
 * first. Returns ZARN_KEY and fills the key out-parameters as ZARN_wait_keyboard() does, or
 * ZARN_NONE when the delay ended it (nothing written). Clicks are dropped. */
ZARN_Event ZARN_wait_keyboard_or_seconds(int* key, int* modifier, int* character, int seconds);

/* Waits for a click or the end of `seconds` seconds. Returns ZARN_MOUSE_BUTTON and fills x and y,
 * or ZARN_NONE when the delay ended it. Keys are dropped. */
ZARN_Event ZARN_wait_mouse_or_seconds(int* x, int* y, int seconds);

/* Waits for a key press or a click. Returns ZARN_KEY (key out-parameters filled) or
 * ZARN_MOUSE_BUTTON (x and y filled); the others are not written. */
ZARN_Event ZARN_wait_keyboard_or_mouse(int* key, int* modifier, int* character, int* x, int* y);

/* Waits for a key press, a click or the end of `seconds` seconds. Returns ZARN_KEY,
 * ZARN_MOUSE_BUTTON or ZARN_NONE, filling the out-parameters of what ended it. */
ZARN_Event ZARN_wait_keyboard_or_mouse_or_seconds(int* key, int* modifier, int* character, int* x, int* y,
                                           int seconds);

ZARN_END_DECLS

#endif
