/* ZARN input boxes: framed boxes in which the user types a line of text, either in one blocking
 * call (ZARN_wait_prompt) or in boxes that live in the window and deliver their lines as
 * ZARN_PROMPT events (ZARN_create_prompt). Both kinds edit and draw their text the same way:
 * the message, then the typed text (accented letters included) and a cursor, on one line at
 * the left of the box, halfway down; Backspace erases the last character, Return or Enter
 * validates; a text wider than the box is shifted so that its end stays in sight. */
#ifndef ZARN_PROMPT_H
#define ZARN_PROMPT_H

#include "ZARN_color.h"

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* An input box living in the window; its lines arrive as ZARN_PROMPT events. */
typedef struct ZARN_Prompt ZARN_Prompt;

/* Draws an input box of `width` x `height` pixels whose top-left corner is (x, y), with a
 * one-pixel outline in `border_color`, a `background_color` inside and `message` (UTF-8) in
 * `text_color` ahead of what the user types, shows it, and waits until the user validates the
 * line with Return (or Enter). Meanwhile every key and mouse input goes to the box and none is
 * kept for later (Escape does nothing); held keys repeat. Input boxes made by
 * ZARN_create_prompt() lose the keyboard to it. When the wait ends, the pixels that the box
 * covered are put back as they were (shown at the next ZARN_actualise_window()); the inputs
 * that came after Return stay for the program.
 * Stores in `*text` a new NUL-terminated UTF-8 string holding the typed line alone, without the
 * message; the caller owns it and releases it with free(). `text` may be null: the line is then
 * dropped. A null `message` is taken as empty.
 * Returns 1 when a line was validated. Without a window, writes one line on standard error,
 * stores a new empty string and returns 0; if the window goes away during the wait, stores a
 * new empty string and returns 0. */
int ZARN_wait_prompt(int x, int y, int width, int height, ZARN_Color border_color,
                     ZARN_Color text_color, ZARN_Color background_color, const char* message,
                     char** text);

/* Creates an input box of the current window: `width` x `height` pixels, top-left corner at
 * (x, y), drawn like the box of ZARN_wait_prompt() by ZARN_draw_all_prompt().
 * A click in the box gives it the keyboard (that click is not delivered to the program); while
 * it has the keyboard, key and mouse events go to the box and ZARN_get_event() does not deliver
 * them, and held keys repeat in it. Return (or Enter) delivers the typed line as one ZARN_PROMPT
 * event, whose text is a new string the caller frees with free() and whose prompt is this
 * handle; the box then empties and keeps the keyboard. A click outside every box (delivered as
 * usual) or Escape takes the keyboard away from it. Several boxes may exist at once.
 * Returns the box, which the caller releases with ZARN_free_prompt(). Without a window, writes
 * one line on standard error and returns null. A null `message` is taken as empty. */
ZARN_Prompt* ZARN_create_prompt(int x, int y, int width, int height, ZARN_Color border_color,
                                ZARN_Color text_color, ZARN_Color background_color,
                                const char* message);

/* Draws every input box of the current window that has not been freed, in the order they were
 * created, with its message and the text being typed; the box that has the keyboard shows a
 * cursor. Call it after the other drawings and before ZARN_actualise_window(). Does nothing
 * without a window or without boxes. */
void ZARN_draw_all_prompt(void);

/* Releases an input box, even while it has the keyboard (the keyboard then goes back to the
 * program), and drops the lines of it that were not yet fetched. Does nothing with null.
 * The handle must not be used afterwards.
 * Libérer une seconde fois une zone déjà libérée écrit une ligne sur la sortie d'erreur et ne
 * fait rien. */
void ZARN_free_prompt(ZARN_Prompt* prompt);

ZARN_END_DECLS

#endif
