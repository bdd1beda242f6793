/* ZARN keyboard: key codes, modifier state, the keyboard's current state, characters. */
#ifndef ZARN_KEYBOARD_H
#define ZARN_KEYBOARD_H

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* ------------------------------------------------------------------ key codes
 * Each key of the keyboard has one code, the same whatever the modifiers held: the key
 * that types a on the current layout is ZARN_KEYBOARD_a, shifted or not. Keys whose
 * character is not an ASCII one (é on a French keyboard, for instance; the euro sign has
 * ZARN_KEYBOARD_EURO) and dead keys have the code ZARN_KEYBOARD_UNKNOWN; the character that
 * a press types comes separately (see ZARN_wait_keyboard and ZARN_get_event). The keypad's
 * keys have codes of their own, whatever Num Lock. Codes range from ZARN_KEYBOARD_FIRST to
 * ZARN_KEYBOARD_LAST; ZARN_KEYBOARD_COMPOSE is never produced. */

/* Control keys with an ASCII code. */
#define ZARN_KEYBOARD_UNKNOWN 0     /* a key without a code (a dead key, a key of no known kind) */
#define ZARN_KEYBOARD_FIRST 0       /* the first code */
#define ZARN_KEYBOARD_BACKSPACE 8
#define ZARN_KEYBOARD_TAB 9
#define ZARN_KEYBOARD_CLEAR 12
#define ZARN_KEYBOARD_RETURN 13
#define ZARN_KEYBOARD_PAUSE 19
#define ZARN_KEYBOARD_ESCAPE 27

/* Printable keys: their code is the ASCII code of the character (letters in lower case). */
#define ZARN_KEYBOARD_SPACE 32
#define ZARN_KEYBOARD_EXCLAIM 33
#define ZARN_KEYBOARD_QUOTEDBL 34
#define ZARN_KEYBOARD_HASH 35
#define ZARN_KEYBOARD_DOLLAR 36
#define ZARN_KEYBOARD_AMPERSAND 38
#define ZARN_KEYBOARD_QUOTE 39
#define ZARN_KEYBOARD_LEFTPAREN 40
#define ZARN_KEYBOARD_RIGHTPAREN 41
#define ZARN_KEYBOARD_ASTERISK 42
#define ZARN_KEYBOARD_PLUS 43
#define ZARN_KEYBOARD_COMMA 44
#define ZARN_KEYBOARD_MINUS 45
#define ZARN_KEYBOARD_PERIOD 46
#define ZARN_KEYBOARD_SLASH 47
#define ZARN_KEYBOARD_0 48
#define ZARN_KEYBOARD_1 49
#define ZARN_KEYBOARD_2 50
#define ZARN_KEYBOARD_3 51
#define ZARN_KEYBOARD_4 52
#define ZARN_KEYBOARD_5 53
#define ZARN_KEYBOARD_6 54
#define ZARN_KEYBOARD_7 55
#define ZARN_KEYBOARD_8 56
#define ZARN_KEYBOARD_9 57
#define ZARN_KEYBOARD_COLON 58
#define ZARN_KEYBOARD_SEMICOLON 59
#define ZARN_KEYBOARD_LESS 60
#define ZARN_KEYBOARD_EQUALS 61
#define ZARN_KEYBOARD_GREATER 62
#define ZARN_KEYBOARD_QUESTION 63
#define ZARN_KEYBOARD_AT 64
#define ZARN_KEYBOARD_LEFTBRACKET 91
#define ZARN_KEYBOARD_BACKSLASH 92
#define ZARN_KEYBOARD_RIGHTBRACKET 93
#define ZARN_KEYBOARD_CARET 94
#define ZARN_KEYBOARD_UNDERSCORE 95
#define ZARN_KEYBOARD_BACKQUOTE 96  /* ` */
#define ZARN_KEYBOARD_a 97
#define ZARN_KEYBOARD_b 98
#define ZARN_KEYBOARD_c 99
#define ZARN_KEYBOARD_d 100
#define ZARN_KEYBOARD_e 101
#define ZARN_KEYBOARD_f 102
#define ZARN_KEYBOARD_g 103
#define ZARN_KEYBOARD_h 104
#define ZARN_KEYBOARD_i 105
#define ZARN_KEYBOARD_j 106
#define ZARN_KEYBOARD_k 107
#define ZARN_KEYBOARD_l 108
#define ZARN_KEYBOARD_m 109
#define ZARN_KEYBOARD_n 110
#define ZARN_KEYBOARD_o 111
#define ZARN_KEYBOARD_p 112
#define ZARN_KEYBOARD_q 113
#define ZARN_KEYBOARD_r 114
#define ZARN_KEYBOARD_s 115
#define ZARN_KEYBOARD_t 116
#define ZARN_KEYBOARD_u 117
#define ZARN_KEYBOARD_v 118
#define ZARN_KEYBOARD_w 119
#define ZARN_KEYBOARD_x 120
#define ZARN_KEYBOARD_y 121
#define ZARN_KEYBOARD_z 122

#define ZARN_KEYBOARD_DELETE 127

/* Keypad. */
#define ZARN_KEYBOARD_KP0 256
#define ZARN_KEYBOARD_KP1 257
#define ZARN_KEYBOARD_KP2 258
#define ZARN_KEYBOARD_KP3 259
#define ZARN_KEYBOARD_KP4 260
#define ZARN_KEYBOARD_KP5 261
#define ZARN_KEYBOARD_KP6 262
#define ZARN_KEYBOARD_KP7 263
#define ZARN_KEYBOARD_KP8 264
#define ZARN_KEYBOARD_KP9 265
#define ZARN_KEYBOARD_KP_PERIOD 266
#define ZARN_KEYBOARD_KP_DIVIDE 267
#define ZARN_KEYBOARD_KP_MULTIPLY 268
#define ZARN_KEYBOARD_KP_MINUS 269
#define ZARN_KEYBOARD_KP_PLUS 270
#define ZARN_KEYBOARD_KP_ENTER 271
#define ZARN_KEYBOARD_KP_EQUALS 272

/* Arrows and editing keys. */
#define ZARN_KEYBOARD_UP 273
#define ZARN_KEYBOARD_DOWN 274
#define ZARN_KEYBOARD_RIGHT 275
#define ZARN_KEYBOARD_LEFT 276
#define ZARN_KEYBOARD_INSERT 277
#define ZARN_KEYBOARD_HOME 278
#define ZARN_KEYBOARD_END 279
#define ZARN_KEYBOARD_PAGEUP 280
#define ZARN_KEYBOARD_PAGEDOWN 281

/* Function keys. */
#define ZARN_KEYBOARD_F1 282
#define ZARN_KEYBOARD_F2 283
#define ZARN_KEYBOARD_F3 284
#define ZARN_KEYBOARD_F4 285
#define ZARN_KEYBOARD_F5 286
#define ZARN_KEYBOARD_F6 287
#define ZARN_KEYBOARD_F7 288
#define ZARN_KEYBOARD_F8 289
#define ZARN_KEYBOARD_F9 290
#define ZARN_KEYBOARD_F10 291
#define ZARN_KEYBOARD_F11 292
#define ZARN_KEYBOARD_F12 293
#define ZARN_KEYBOARD_F13 294
#define ZARN_KEYBOARD_F14 295
#define ZARN_KEYBOARD_F15 296

/* Lock keys and modifiers. */
#define ZARN_KEYBOARD_NUMLOCK 300
#define ZARN_KEYBOARD_CAPSLOCK 301
#define ZARN_KEYBOARD_SCROLLOCK 302
#define ZARN_KEYBOARD_RSHIFT 303
#define ZARN_KEYBOARD_LSHIFT 304
#define ZARN_KEYBOARD_RCTRL 305
#define ZARN_KEYBOARD_LCTRL 306
#define ZARN_KEYBOARD_RALT 307
#define ZARN_KEYBOARD_LALT 308
#define ZARN_KEYBOARD_RMETA 309
#define ZARN_KEYBOARD_LMETA 310
#define ZARN_KEYBOARD_LSUPER 311    /* left Windows / GUI key */
#define ZARN_KEYBOARD_RSUPER 312    /* right Windows / GUI key */
#define ZARN_KEYBOARD_MODE 313      /* AltGr / Mode switch */
#define ZARN_KEYBOARD_COMPOSE 314   /* Compose (Multi_key) */

/* Other keys. */
#define ZARN_KEYBOARD_HELP 315
#define ZARN_KEYBOARD_PRINT 316     /* Print Screen */
#define ZARN_KEYBOARD_SYSREQ 317    /* Sys Req */
#define ZARN_KEYBOARD_BREAK 318     /* Break (Ctrl + Pause) */
#define ZARN_KEYBOARD_MENU 319      /* Menu (application) key */
#define ZARN_KEYBOARD_POWER 320
#define ZARN_KEYBOARD_EURO 321      /* the key that types the euro sign */
#define ZARN_KEYBOARD_UNDO 322

#define ZARN_KEYBOARD_LAST 323      /* one past the last code */

/* ------------------------------------------------------------------ modifier state
 * The modifier state that the events and waits deliver is a set of these bits, one for each
 * modifier held (or lock turned on) when the key was pressed; test one with `&`, e.g.
 * (mod & ZARN_KMOD_SHIFT) != 0 when either Shift is held. */
#define ZARN_KMOD_NONE 0x0000
#define ZARN_KMOD_LSHIFT 0x0001
#define ZARN_KMOD_RSHIFT 0x0002
#define ZARN_KMOD_LCTRL 0x0040
#define ZARN_KMOD_RCTRL 0x0080
#define ZARN_KMOD_LALT 0x0100
#define ZARN_KMOD_RALT 0x0200
#define ZARN_KMOD_LMETA 0x0400    /* left Windows / GUI key */
#define ZARN_KMOD_RMETA 0x0800    /* right Windows / GUI key */
#define ZARN_KMOD_NUM 0x1000      /* Num Lock on */
#define ZARN_KMOD_CAPS 0x2000     /* Caps Lock on */
#define ZARN_KMOD_MODE 0x4000     /* AltGr / Mode switch */
#define ZARN_KMOD_RESERVED 0x8000 /* never set */
#define ZARN_KMOD_CTRL (ZARN_KMOD_LCTRL | ZARN_KMOD_RCTRL)
#define ZARN_KMOD_SHIFT (ZARN_KMOD_LSHIFT | ZARN_KMOD_RSHIFT)
#define ZARN_KMOD_ALT (ZARN_KMOD_LALT | ZARN_KMOD_RALT)
#define ZARN_KMOD_META (ZARN_KMOD_LMETA | ZARN_KMOD_RMETA)

/* ------------------------------------------------------------------ operations */

/* Tells whether the key of code `key` (a ZARN_KEYBOARD_... code) is held down at the moment
 * of the call: ZARN_PRESSED (0) if it is, ZARN_RELEASED (1) otherwise. The answer is current
 * even if the program fetches no events. Letter and symbol keys are found by the character
 * they type on the current layout (ZARN_KEYBOARD_a is the key that types a). Only key presses
 * made while the window has the keyboard focus count. Without a window, or for a code that no
 * key of the keyboard has, the result is ZARN_RELEASED. */
int ZARN_get_keyboard_state(int key);

/* Returns a new string holding the character of Unicode code point `code_point`, encoded in
 * UTF-8 and zero-terminated, ready for ZARN_draw_text. The caller owns it and releases it
 * with free(). The string is empty for 0 and for the control characters (U+0001 to U+001F,
 * U+007F to U+009F), which have nothing to show; a value that is no code point (negative, a
 * surrogate from U+D800 to U+DFFF, or above U+10FFFF) gives the replacement character U+FFFD.
 * Returns null only if memory runs out. */
char* ZARN_convert_unicode_to_string(int code_point);

ZARN_END_DECLS

#endif
