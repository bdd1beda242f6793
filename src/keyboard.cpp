// Keyboard: translation between SDL2's keys and the library's key codes (kept at their historic
// values), the keyboard's current state, and code points turned into UTF-8 strings.
// Owns no state: the key tables are constant, the keyboard's state is SDL's.

#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "session.h"

namespace zarn {
namespace {

// One key: its library code and the SDL2 key code that stands for it.
struct KeyPair {
    int code;
    SDL_Keycode sdl;
};

// The library's codes for SDL2's key codes. The forward translation takes the first entry of
// a key code; the backward one the first entry of a library code, so the usual key of each
// code comes first and its alternatives after it.
constexpr KeyPair kKeys[] = {
    // control keys whose code is their ASCII value
    {ZARN_KEYBOARD_BACKSPACE, SDLK_BACKSPACE},
    {ZARN_KEYBOARD_TAB, SDLK_TAB},
    {ZARN_KEYBOARD_RETURN, SDLK_RETURN},
    {ZARN_KEYBOARD_RETURN, SDLK_RETURN2},
    {ZARN_KEYBOARD_ESCAPE, SDLK_ESCAPE},
    {ZARN_KEYBOARD_DELETE, SDLK_DELETE},
    {ZARN_KEYBOARD_CLEAR, SDLK_CLEAR},
    {ZARN_KEYBOARD_PAUSE, SDLK_PAUSE},

    // printable keys: SDL2 gives them the character they type without modifiers
    {ZARN_KEYBOARD_SPACE, SDLK_SPACE},
    {ZARN_KEYBOARD_EXCLAIM, SDLK_EXCLAIM},
    {ZARN_KEYBOARD_QUOTEDBL, SDLK_QUOTEDBL},
    {ZARN_KEYBOARD_HASH, SDLK_HASH},
    {ZARN_KEYBOARD_DOLLAR, SDLK_DOLLAR},
    {ZARN_KEYBOARD_AMPERSAND, SDLK_AMPERSAND},
    {ZARN_KEYBOARD_QUOTE, SDLK_QUOTE},
    {ZARN_KEYBOARD_LEFTPAREN, SDLK_LEFTPAREN},
    {ZARN_KEYBOARD_RIGHTPAREN, SDLK_RIGHTPAREN},
    {ZARN_KEYBOARD_ASTERISK, SDLK_ASTERISK},
    {ZARN_KEYBOARD_PLUS, SDLK_PLUS},
    {ZARN_KEYBOARD_COMMA, SDLK_COMMA},
    {ZARN_KEYBOARD_MINUS, SDLK_MINUS},
    {ZARN_KEYBOARD_PERIOD, SDLK_PERIOD},
    {ZARN_KEYBOARD_SLASH, SDLK_SLASH},
    {ZARN_KEYBOARD_0, SDLK_0},
    {ZARN_KEYBOARD_1, SDLK_1},
    {ZARN_KEYBOARD_2, SDLK_2},
    {ZARN_KEYBOARD_3, SDLK_3},
    {ZARN_KEYBOARD_4, SDLK_4},
    {ZARN_KEYBOARD_5, SDLK_5},
    {ZARN_KEYBOARD_6, SDLK_6},
    {ZARN_KEYBOARD_7, SDLK_7},
    {ZARN_KEYBOARD_8, SDLK_8},
    {ZARN_KEYBOARD_9, SDLK_9},
    {ZARN_KEYBOARD_COLON, SDLK_COLON},
    {ZARN_KEYBOARD_SEMICOLON, SDLK_SEMICOLON},
    {ZARN_KEYBOARD_LESS, SDLK_LESS},
    {ZARN_KEYBOARD_EQUALS, SDLK_EQUALS},
    {ZARN_KEYBOARD_GREATER, SDLK_GREATER},
    {ZARN_KEYBOARD_QUESTION, SDLK_QUESTION},
    {ZARN_KEYBOARD_AT, SDLK_AT},
    {ZARN_KEYBOARD_LEFTBRACKET, SDLK_LEFTBRACKET},
    {ZARN_KEYBOARD_BACKSLASH, SDLK_BACKSLASH},
    {ZARN_KEYBOARD_RIGHTBRACKET, SDLK_RIGHTBRACKET},
    {ZARN_KEYBOARD_CARET, SDLK_CARET},
    {ZARN_KEYBOARD_UNDERSCORE, SDLK_UNDERSCORE},
    {ZARN_KEYBOARD_BACKQUOTE, SDLK_BACKQUOTE},
    {ZARN_KEYBOARD_a, SDLK_a},
    {ZARN_KEYBOARD_b, SDLK_b},
    {ZARN_KEYBOARD_c, SDLK_c},
    {ZARN_KEYBOARD_d, SDLK_d},
    {ZARN_KEYBOARD_e, SDLK_e},
    {ZARN_KEYBOARD_f, SDLK_f},
    {ZARN_KEYBOARD_g, SDLK_g},
    {ZARN_KEYBOARD_h, SDLK_h},
    {ZARN_KEYBOARD_i, SDLK_i},
    {ZARN_KEYBOARD_j, SDLK_j},
    {ZARN_KEYBOARD_k, SDLK_k},
    {ZARN_KEYBOARD_l, SDLK_l},
    {ZARN_KEYBOARD_m, SDLK_m},
    {ZARN_KEYBOARD_n, SDLK_n},
    {ZARN_KEYBOARD_o, SDLK_o},
    {ZARN_KEYBOARD_p, SDLK_p},
    {ZARN_KEYBOARD_q, SDLK_q},
    {ZARN_KEYBOARD_r, SDLK_r},
    {ZARN_KEYBOARD_s, SDLK_s},
    {ZARN_KEYBOARD_t, SDLK_t},
    {ZARN_KEYBOARD_u, SDLK_u},
    {ZARN_KEYBOARD_v, SDLK_v},
    {ZARN_KEYBOARD_w, SDLK_w},
    {ZARN_KEYBOARD_x, SDLK_x},
    {ZARN_KEYBOARD_y, SDLK_y},
    {ZARN_KEYBOARD_z, SDLK_z},
    {ZARN_KEYBOARD_EURO, 0x20AC},  // the key that types € without modifiers

    // keypad (presses are recognised by their scan code first, see kKeypad)
    {ZARN_KEYBOARD_KP0, SDLK_KP_0},
    {ZARN_KEYBOARD_KP1, SDLK_KP_1},
    {ZARN_KEYBOARD_KP2, SDLK_KP_2},
    {ZARN_KEYBOARD_KP3, SDLK_KP_3},
    {ZARN_KEYBOARD_KP4, SDLK_KP_4},
    {ZARN_KEYBOARD_KP5, SDLK_KP_5},
    {ZARN_KEYBOARD_KP6, SDLK_KP_6},
    {ZARN_KEYBOARD_KP7, SDLK_KP_7},
    {ZARN_KEYBOARD_KP8, SDLK_KP_8},
    {ZARN_KEYBOARD_KP9, SDLK_KP_9},
    {ZARN_KEYBOARD_KP_PERIOD, SDLK_KP_PERIOD},
    {ZARN_KEYBOARD_KP_DIVIDE, SDLK_KP_DIVIDE},
    {ZARN_KEYBOARD_KP_MULTIPLY, SDLK_KP_MULTIPLY},
    {ZARN_KEYBOARD_KP_MINUS, SDLK_KP_MINUS},
    {ZARN_KEYBOARD_KP_PLUS, SDLK_KP_PLUS},
    {ZARN_KEYBOARD_KP_ENTER, SDLK_KP_ENTER},
    {ZARN_KEYBOARD_KP_EQUALS, SDLK_KP_EQUALS},

    // arrows and editing keys
    {ZARN_KEYBOARD_UP, SDLK_UP},
    {ZARN_KEYBOARD_DOWN, SDLK_DOWN},
    {ZARN_KEYBOARD_RIGHT, SDLK_RIGHT},
    {ZARN_KEYBOARD_LEFT, SDLK_LEFT},
    {ZARN_KEYBOARD_INSERT, SDLK_INSERT},
    {ZARN_KEYBOARD_HOME, SDLK_HOME},
    {ZARN_KEYBOARD_END, SDLK_END},
    {ZARN_KEYBOARD_PAGEUP, SDLK_PAGEUP},
    {ZARN_KEYBOARD_PAGEDOWN, SDLK_PAGEDOWN},

    // function keys
    {ZARN_KEYBOARD_F1, SDLK_F1},
    {ZARN_KEYBOARD_F2, SDLK_F2},
    {ZARN_KEYBOARD_F3, SDLK_F3},
    {ZARN_KEYBOARD_F4, SDLK_F4},
    {ZARN_KEYBOARD_F5, SDLK_F5},
    {ZARN_KEYBOARD_F6, SDLK_F6},
    {ZARN_KEYBOARD_F7, SDLK_F7},
    {ZARN_KEYBOARD_F8, SDLK_F8},
    {ZARN_KEYBOARD_F9, SDLK_F9},
    {ZARN_KEYBOARD_F10, SDLK_F10},
    {ZARN_KEYBOARD_F11, SDLK_F11},
    {ZARN_KEYBOARD_F12, SDLK_F12},
    {ZARN_KEYBOARD_F13, SDLK_F13},
    {ZARN_KEYBOARD_F14, SDLK_F14},
    {ZARN_KEYBOARD_F15, SDLK_F15},

    // locks and modifiers; the GUI (Windows) keys are the Super keys, and also answer for
    // the Meta codes, which no keyboard of SDL2 produces
    {ZARN_KEYBOARD_NUMLOCK, SDLK_NUMLOCKCLEAR},
    {ZARN_KEYBOARD_CAPSLOCK, SDLK_CAPSLOCK},
    {ZARN_KEYBOARD_SCROLLOCK, SDLK_SCROLLLOCK},
    {ZARN_KEYBOARD_RSHIFT, SDLK_RSHIFT},
    {ZARN_KEYBOARD_LSHIFT, SDLK_LSHIFT},
    {ZARN_KEYBOARD_RCTRL, SDLK_RCTRL},
    {ZARN_KEYBOARD_LCTRL, SDLK_LCTRL},
    {ZARN_KEYBOARD_RALT, SDLK_RALT},
    {ZARN_KEYBOARD_LALT, SDLK_LALT},
    {ZARN_KEYBOARD_LSUPER, SDLK_LGUI},
    {ZARN_KEYBOARD_RSUPER, SDLK_RGUI},
    {ZARN_KEYBOARD_LMETA, SDLK_LGUI},
    {ZARN_KEYBOARD_RMETA, SDLK_RGUI},
    {ZARN_KEYBOARD_MODE, SDLK_MODE},

    // other keys (SDL2 has no Compose key: ZARN_KEYBOARD_COMPOSE is never produced)
    {ZARN_KEYBOARD_HELP, SDLK_HELP},
    {ZARN_KEYBOARD_PRINT, SDLK_PRINTSCREEN},
    {ZARN_KEYBOARD_SYSREQ, SDLK_SYSREQ},
    {ZARN_KEYBOARD_BREAK, SDLK_CANCEL},      // Ctrl + Pause
    {ZARN_KEYBOARD_MENU, SDLK_APPLICATION},  // the Menu key of PC keyboards
    {ZARN_KEYBOARD_MENU, SDLK_MENU},
    {ZARN_KEYBOARD_POWER, SDLK_POWER},
    {ZARN_KEYBOARD_UNDO, SDLK_UNDO},
};

// One keypad key: its library code and its scan code.
struct KeypadPair {
    int code;
    SDL_Scancode scancode;
};

// SDL2 gives the keypad keys key codes that depend on Num Lock and on the layout; their
// scan codes name them surely.
constexpr KeypadPair kKeypad[] = {
    {ZARN_KEYBOARD_KP0, SDL_SCANCODE_KP_0},
    {ZARN_KEYBOARD_KP1, SDL_SCANCODE_KP_1},
    {ZARN_KEYBOARD_KP2, SDL_SCANCODE_KP_2},
    {ZARN_KEYBOARD_KP3, SDL_SCANCODE_KP_3},
    {ZARN_KEYBOARD_KP4, SDL_SCANCODE_KP_4},
    {ZARN_KEYBOARD_KP5, SDL_SCANCODE_KP_5},
    {ZARN_KEYBOARD_KP6, SDL_SCANCODE_KP_6},
    {ZARN_KEYBOARD_KP7, SDL_SCANCODE_KP_7},
    {ZARN_KEYBOARD_KP8, SDL_SCANCODE_KP_8},
    {ZARN_KEYBOARD_KP9, SDL_SCANCODE_KP_9},
    {ZARN_KEYBOARD_KP_PERIOD, SDL_SCANCODE_KP_PERIOD},
    {ZARN_KEYBOARD_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE},
    {ZARN_KEYBOARD_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY},
    {ZARN_KEYBOARD_KP_MINUS, SDL_SCANCODE_KP_MINUS},
    {ZARN_KEYBOARD_KP_PLUS, SDL_SCANCODE_KP_PLUS},
    {ZARN_KEYBOARD_KP_ENTER, SDL_SCANCODE_KP_ENTER},
    {ZARN_KEYBOARD_KP_EQUALS, SDL_SCANCODE_KP_EQUALS},
};

// The scan code of the key that has library code `key` on the current layout
// (SDL_SCANCODE_UNKNOWN if no key has it).
SDL_Scancode scancode_from_zarn(int key) {
    for (const KeypadPair& k : kKeypad) {
        if (k.code == key) return k.scancode;
    }
    const SDL_Keycode sdl = sdl_key_from_zarn(key);
    if (sdl == SDLK_UNKNOWN) return SDL_SCANCODE_UNKNOWN;
    SDL_Scancode scancode = SDL_GetScancodeFromKey(sdl);
    // Keys without a character carry their scan code in their key code.
    if (scancode == SDL_SCANCODE_UNKNOWN && (sdl & SDLK_SCANCODE_MASK) != 0) {
        const int raw = int(sdl & ~SDLK_SCANCODE_MASK);
        if (raw > 0 && raw < SDL_NUM_SCANCODES) scancode = SDL_Scancode(raw);
    }
    return scancode;
}

// Appends the UTF-8 encoding of a valid code point to `out`; returns the bytes written.
int encode_utf8(uint32_t cp, char* out) {
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

}  // namespace

int key_from_sdl(SDL_Keycode key, SDL_Scancode scancode) {
    for (const KeypadPair& k : kKeypad) {
        if (k.scancode == scancode) return k.code;
    }
    // A layout may put an upper-case letter on a key: its code is that of the lower case.
    if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
    for (const KeyPair& k : kKeys) {
        if (k.sdl == key) return k.code;
    }
    return ZARN_KEYBOARD_UNKNOWN;
}

SDL_Keycode sdl_key_from_zarn(int key) {
    if (key == ZARN_KEYBOARD_UNKNOWN) return SDLK_UNKNOWN;
    for (const KeyPair& k : kKeys) {
        if (k.code == key) return k.sdl;
    }
    return SDLK_UNKNOWN;
}

namespace {

// The key's state as SDL sees it now.
int live_key_state(int key) {
    const SDL_Scancode scancode = scancode_from_zarn(key);
    if (scancode == SDL_SCANCODE_UNKNOWN) return ZARN_RELEASED;
    // Brings SDL's view of the keyboard up to date; the events stay queued in SDL for
    // the library's own event pump.
    SDL_PumpEvents();
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (state == nullptr || int(scancode) >= count) return ZARN_RELEASED;
    return state[scancode] ? ZARN_PRESSED : ZARN_RELEASED;
}

}  // namespace
}  // namespace zarn

extern "C" {

int ZARN_get_keyboard_state(int key) {
    return zarn::guarded(ZARN_RELEASED, [&]() -> int {
        zarn::session::anchor("ZARN_get_keyboard_state");
        if (!zarn::has_window()) return ZARN_RELEASED;
        // a replay answers what was recorded, without pumping: a close request left in SDL's
        // queue would otherwise run the exit function here
        if (zarn::session::replaying()) return zarn::session::replayed_key_state(key) ? ZARN_PRESSED : ZARN_RELEASED;
        const int pressed = zarn::live_key_state(key);
        zarn::session::observe_key_state(key, pressed == ZARN_PRESSED);
        return pressed;
    });
}

char* ZARN_convert_unicode_to_string(int code_point) {
    return zarn::guarded(static_cast<char*>(nullptr), [&]() -> char* {
        char* text = static_cast<char*>(std::malloc(5));
        if (text == nullptr) return nullptr;
        int length = 0;
        if (code_point < 0 || (code_point >= 0xD800 && code_point <= 0xDFFF) ||
            code_point > 0x10FFFF) {
            length = zarn::encode_utf8(0xFFFD, text);  // not a code point
        } else if (code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F)) {
            length = 0;  // nothing to show for 0 and the control characters
        } else {
            length = zarn::encode_utf8(uint32_t(code_point), text);
        }
        text[length] = '\0';
        return text;
    });
}

}  // extern "C"
