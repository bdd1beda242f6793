// The window as the other facilities see it (window.cpp, present.cpp, hint.cpp): its sizes,
// the showing of its image, the hint for drawings never shown, and what a drawing does without it.
#pragma once

#include <cstdint>

#include "ZARN/ZARN_color.h"

namespace zarn {

// Says once per `call_name`, on standard error, that no window is open and what the call
// therefore does ("aucune fenêtre n'est ouverte : <call_name> <effect>"). Drawing calls call it
// only from the branch where nothing is drawn, so that drawing costs nothing more.
void warn_no_window(const char* call_name, const char* effect);

// A filled rectangle, clipped to the image; nothing without a window.
void fill_rectangle(int64_t x, int64_t y, int64_t width, int64_t height, ZARN_Color color);
// Largest side, and largest pixel count, of a window's drawing area.
constexpr int kMaxWindowSide = 8192;
constexpr int64_t kMaxWindowPixels = int64_t(1) << 24;
// Shows the off-screen image in the window, at once (ZARN_actualise_window paces it first).
// The window's own shows (at its creation, at a new size) pass false: they do not count as
// the program's, and leave `changed` as it was.
void present(bool by_program = true);
// Tells once, on standard error, that drawings show only after ZARN_actualise_window, when
// the program has drawn but never had anything shown (hint.cpp) and then starts a blocking
// wait, ends (frees its window or returns with it open), or has polled for about a second.
void hint_on_wait();
void hint_on_poll();
void hint_on_end();
// A show of the program's: from then on the hint is never told.
void hint_on_show();
// Destroys the window and drops its image and pending inputs (SDL's video stays started).
void close_window();
// Shows the frame shown last once more (when the window is uncovered).
void show_again();
// (Re)creates the renderer's streaming texture at the image's size (renderer path only);
// false if it cannot be.
bool make_texture();
// Converts a position in the window's pixels (as SDL_GetMouseState gives it) to drawing-area
// pixels: they differ in full screen, where the drawing area is scaled to the screen.
void window_to_drawing(int* x, int* y);

}  // namespace zarn
