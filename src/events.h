// One input as the library queues it, the kinds of input a wait ends on, and the calls that
// fill the queue and take from it.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>

#include "ZARN/ZARN_event.h"
#include "ZARN/ZARN_prompt.h"

namespace zarn {

// One input as the library delivers it, already translated from SDL.
struct InputEvent {
    int kind = ZARN_NONE;      // ZARN_KEY, ZARN_MOUSE_BUTTON, ZARN_MOUSE_MOTION, ZARN_PROMPT
    int key = 0;               // ZARN_KEYBOARD_* code
    int modifier = 0;          // modifier state (SDL 1.2 KMOD_* values)
    int character = 0;         // code point typed by a key press, 0 if none
    int state = ZARN_PRESSED;  // ZARN_PRESSED or ZARN_RELEASED (keys and buttons)
    int x = 0, y = 0;          // pointer position in drawing-area pixels
    int button = 0;            // ZARN_BUTTON_*
    bool repeat = false;       // a key press repeated by a held key
    std::string text;          // UTF-8 typed by a key press, or late; the line of a ZARN_PROMPT event
    ZARN_Prompt* prompt = nullptr;
};
// Kind of a queued input that only an input box takes: text that came after its key press
// had already gone out without it. Never delivered to the program.
constexpr int INPUT_LATE_TEXT = 100;

// Kinds of input that a blocking wait can end on.
enum WaitCause : unsigned {
    WAIT_KEY = 1u << 0,     // a key press
    WAIT_BUTTON = 1u << 1,  // a mouse-button press
};

// Moves everything SDL has queued into the library's queue (translating it), handles
// exposure and close requests. Never blocks for long.
void pump_events();
// Takes the next input from the library's queue after the input filter; false when empty.
// Repeated key presses are dropped here.
bool take_input(InputEvent& out);
// Sleeps until something may have arrived, at most `timeout_ms` (negative: no limit).
void sleep_for_input(int64_t timeout_ms);
// What a close request does: the exit function if one is registered, else the program ends.
void handle_close_request();
// Translates an SDL2 key to its ZARN_KEYBOARD_* code (ZARN_KEYBOARD_UNKNOWN if none).
int key_from_sdl(SDL_Keycode key, SDL_Scancode scancode);
// The SDL2 key code for a ZARN_KEYBOARD_* code (SDLK_UNKNOWN if none).
SDL_Keycode sdl_key_from_zarn(int key);

}  // namespace zarn
