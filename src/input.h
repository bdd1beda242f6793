// The input path, in two halves. The first (event.cpp) turns what SDL reports into plain
// inputs, small values that say what the user did and nothing of SDL; it also makes the one
// timed decision of the path, when a key press stops waiting for the text it types, and
// says so with an input of its own. The second (input_deliver.cpp) delivers plain inputs
// into the library's queue, where every queueing rule lives: held-key repeats, the text that
// follows its key, text that comes with no key, merged motions, close requests. The second
// half reads no clock and asks SDL nothing, so that the same inputs always queue the same.
#pragma once

#include <cstddef>
#include <string>

#include "internal.h"

namespace zarn {

struct PlainInput {
    enum Kind : unsigned char {
        KEY,           // a key pressed or released
        TEXT,          // text typed (valid UTF-8), after its key press or with none
        BUTTON,        // a mouse button pressed or released
        MOTION,        // the pointer moved
        CLOSE,         // the window was asked to close
        TEXT_GAVE_UP,  // the oldest key press still waiting for its text stops waiting
    };
    Kind kind = KEY;
    int key = 0;                // KEY: ZARN_KEYBOARD_* code
    int modifier = 0;           // KEY, TEXT, BUTTON: modifier state (SDL 1.2 KMOD_* values)
    bool down = false;          // KEY, BUTTON: pressed (else released)
    bool repeat = false;        // KEY: a press repeated by a held key
    int character = 0;          // KEY: the control code of Return, Escape, Backspace, Tab; else 0
    bool text_follows = false;  // KEY: a press whose text may come after it
    std::string text;           // TEXT
    int button = 0;             // BUTTON: ZARN_BUTTON_* (or a higher SDL 1.2 number)
    int x = 0, y = 0;           // BUTTON, MOTION: drawing-area pixels
};

// Inputs delivered together, as one pump of the system's events brings them: each is queued
// at once, and close requests among them are acted on once, by finish(), after all of them
// are queued (a close asks through two SDL events at once).
class Delivery {
  public:
    void add(const PlainInput& input);
    void finish();

  private:
    bool close_requested_ = false;
};

// Delivers `count` inputs, in order, together.
void deliver(const PlainInput* inputs, size_t count);
inline void deliver(const PlainInput& input) { deliver(&input, 1); }

// True for a queued key press whose text may still come (TEXT_GAVE_UP settles it).
bool awaits_text(const InputEvent& event);

}  // namespace zarn
