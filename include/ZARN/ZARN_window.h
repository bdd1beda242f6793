/* ZARN window: the one window of a program, its off-screen image, full screen and exit function.
 *
 * Without a window (before ZARN_create_window(), after ZARN_free_window()) the library stays
 * usable and nothing crashes: every drawing (shapes, texts, boxes, images, animations) does
 * nothing, ZARN_actualise_window() shows nothing, ZARN_get_event() returns ZARN_NONE, and
 * ZARN_get_window_width() and ZARN_get_window_height() return 0. The first time each of
 * ZARN_actualise_window(), ZARN_change_window_size(), ZARN_enable_full_screen(),
 * ZARN_disable_full_screen(), ZARN_save_screen(), ZARN_load_screen() and the drawing calls is
 * made without a window, it writes one line on standard error saying so, of the form
 * "aucune fenêtre n'est ouverte : ZARN_actualise_window n'affiche rien"; later calls of the same
 * kind say nothing more. Measuring a text needs no window and says nothing. A wait that only a
 * key or a click can end (ZARN_wait_keyboard(), ZARN_wait_mouse(),
 * ZARN_wait_keyboard_or_mouse()) writes one line on standard error saying that no window is
 * open and returns at once, writing nothing; a wait with a delay just lasts its delay. What
 * needs no window (images, fonts, sounds, clocks, XML, paths) works as usual.
 *
 * Sizes: a drawing area has at most 8192 pixels a side and 2^24 (16777216, as many as
 * 4096 x 4096) pixels in all, whatever the screen. */
#ifndef ZARN_WINDOW_H
#define ZARN_WINDOW_H

#include "ZARN_color.h"

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Opens the program's window, `width` x `height` pixels, titled `title` (UTF-8, shown as is).
 * `short_title`, a shorter name for the window, is accepted but not shown: the systems the
 * library runs on show `title` everywhere.
 * The drawing area starts black. Everything is drawn into an off-screen image, shown by
 * ZARN_actualise_window().
 * Without a display, with a width or height below 1, or with a size over the limits above
 * (more than 8192 pixels a side or 2^24 in all), writes one line
 * on standard error and ends the program with status 1. The size is checked first: a window
 * already open stays as it was until the program ends.
 * Called while a window is open, it first closes that window (what was drawn in it and the
 * inputs not yet fetched are dropped, full screen is left) and opens the new one, black, of
 * the new title and size; a function registered with ZARN_execute_at_exit() stays registered.
 * La ligne d'erreur dit en français pourquoi la fenêtre ne s'ouvre pas (plus aucun fichier ne
 * peut être ouvert, le serveur X nommé par DISPLAY ne répond pas, aucun écran n'est nommé...) ;
 * quand SDL en dit plus, ses propres mots suivent, entre parenthèses : « (SDL : ...) ».
 * Quand l'environnement nomme un serveur X seul (DISPLAY définie, WAYLAND_DISPLAY non) et que
 * SDL_VIDEODRIVER ne nomme aucun pilote, la fenêtre s'ouvre sur ce serveur X, sans essayer
 * d'autre système d'affichage.
 * Si l'écran de la fenêtre disparaît pendant que le programme tourne (le serveur X s'arrête ou
 * coupe la connexion), le programme écrit une ligne sur la sortie d'erreur et s'arrête aussitôt
 * avec le statut 1. */
void ZARN_create_window(const char* title, const char* short_title, int width, int height);

/* Closes the window and frees what it holds. Does nothing if no window is open.
 * La bibliothèque garde une connexion à l'écran jusqu'à la fin du programme : un serveur X qui
 * se réinitialise au départ de son dernier client ne le fait pas entre deux fenêtres, et la
 * fenêtre suivante s'ouvre comme la première. */
void ZARN_free_window(void);

/* Shows in the window everything drawn since the window was created. Also takes the pending
 * inputs from the system (a close request is handled here too). Shows nothing without a window.
 *
 * Pace: a frame is shown at most once per refresh of the display, as a display's vertical
 * sync would (the rate the system reports for the window's screen; 60 per second where it
 * reports none, as virtual screens do). A call that comes sooner than one refresh after the
 * frame shown last sleeps for the rest of that refresh, then shows its frame; it wakes and
 * shows at once when input arrives meanwhile. A frame that follows an input taken since the
 * last one (by ZARN_get_event(), a wait or an input box), or that comes while the program
 * polls with ZARN_get_event() and input is waiting, is shown at once: a loop that handles one
 * event per pass is never held back while input is pending. So a loop that redraws on every
 * pass runs at the display's rate and leaves the processor free the rest of the time.
 * Each call shows one frame: a program that calls it after each of 100 points of one picture
 * waits 100 refreshes (about 1.7 s at 60 per second); draw the whole picture, then call it
 * once. A frame identical to the one on the screen costs one comparison and is not sent
 * again. */
void ZARN_actualise_window(void);

/* Changes the size of the drawing area to `width` x `height` pixels, and the window's size with
 * it (in full screen the area is shown scaled to the screen, and this is the size the window
 * takes back in window mode). What fits of the image is kept, the rest is black, and the
 * result is shown at once. A size below 1 or over the limits above is refused with one line
 * on standard error, and the window stays as it was. Does nothing without a window. */
void ZARN_change_window_size(int width, int height);

/* Returns the width of the drawing area in pixels (0 without a window). Full screen does not
 * change it. */
int ZARN_get_window_width(void);

/* Returns the height of the drawing area in pixels (0 without a window). */
int ZARN_get_window_height(void);

/* Shows the window in full screen: the drawing area keeps its size in pixels and is scaled to
 * fill the screen, proportions kept (black bars where they differ). The display's mode is not
 * changed. Mouse positions stay in drawing-area pixels.
 * Si le système d'affichage refuse le changement de mode (ici comme pour
 * ZARN_disable_full_screen()), une ligne sur la sortie d'erreur le dit, suivie des mots de SDL
 * « (SDL : ...) », et la fenêtre garde son mode. */
void ZARN_enable_full_screen(void);

/* Brings the window back from full screen, at the drawing area's current size. */
void ZARN_disable_full_screen(void);

/* Returns non-zero while the window is in full screen, 0 otherwise. */
int ZARN_is_full_screen(void);

/* Keeps a copy of the whole off-screen image as it is now (shown or not), replacing the copy
 * kept before. */
void ZARN_save_screen(void);

/* Puts the copy kept by ZARN_save_screen() back into the off-screen image (shown at the next
 * ZARN_actualise_window()). Does nothing if no copy was kept. */
void ZARN_load_screen(void);

/* Registers `function`, called with `data` when the user asks to close the window, instead of
 * ending the program: the window stays open and usable, and the program goes on. The function
 * is called on the program's thread, from within the library call that saw the request (a wait,
 * ZARN_get_event or ZARN_actualise_window); each later request calls it again. It may be
 * registered before the window is created. A null function brings back the default: a close
 * request ends the program with status 0. */
void ZARN_execute_at_exit(void (*function)(void* data), void* data);

ZARN_END_DECLS

#endif
