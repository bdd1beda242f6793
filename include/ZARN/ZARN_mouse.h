/* ZARN mouse: button codes and the mouse's current state. */
#ifndef ZARN_MOUSE_H
#define ZARN_MOUSE_H

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Mouse buttons. */
#define ZARN_BUTTON_LEFT 1
#define ZARN_BUTTON_MIDDLE 2
#define ZARN_BUTTON_RIGHT 3

/* Tells whether mouse button `button` (ZARN_BUTTON_LEFT, ZARN_BUTTON_MIDDLE or
 * ZARN_BUTTON_RIGHT) is held down at the moment of the call: ZARN_PRESSED (0) if it is,
 * ZARN_RELEASED (1) otherwise. The answer is current even if the program fetches no events.
 * Presses count from the moment they are made in the window; a press begun outside it does
 * not. Without a window, or for another button code, the result is ZARN_RELEASED. */
int ZARN_get_mouse_button_state(int button);

/* Stores the pointer's current position in *x and *y, in the drawing area's pixels (the
 * coordinates of the drawing operations, also in full screen), even if the program fetches
 * no events. While the pointer is outside the window, the position is the last one seen in
 * it, where the pointer left, kept within the drawing area (0 to width - 1, 0 to height - 1).
 * Without a window both are 0. Either pointer may be null: it is then not written. */
void ZARN_get_mouse_position(int* x, int* y);

ZARN_END_DECLS

#endif
