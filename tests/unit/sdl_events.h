// Input for the unit tests: SDL events pushed onto SDL's queue, as a keyboard, a text layout
// and a mouse would send them, for the library to read back through its own event handling.
// A key event names the library's window (created beforehand), as SDL's would.
#pragma once

#include <cstdint>
#include <cstring>

#include "internal.h"

namespace sdl_events {

// Pushes the press (`down`) or release of the key `sym` at `scancode`; `repeat` marks a
// press that the keyboard repeats while the key is held.
inline void push_key_event(SDL_Keycode sym, SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.windowID = SDL_GetWindowID(zarn::library().window);
    SDL_PushEvent(&e);
}

// Pushes the UTF-8 `text` that a key typed, cut to what one SDL text event holds.
inline void push_text(const char* text) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::strncpy(t.text.text, text, sizeof t.text.text - 1);
    SDL_PushEvent(&t);
}

// Pushes a key event as push_key_event does, followed by the `text` it types when there is
// one.
inline void push_key(SDL_Keycode sym, SDL_Scancode scancode, bool down, bool repeat = false,
                     const char* text = nullptr) {
    push_key_event(sym, scancode, down, repeat);
    if (text) push_text(text);
}

// Pushes a move of the pointer to (x, y), in window pixels.
inline void push_motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

// Pushes the press (`down`) or release of a mouse button (the left one by default) at (x, y),
// in window pixels.
inline void push_button(int x, int y, bool down, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

}  // namespace sdl_events
