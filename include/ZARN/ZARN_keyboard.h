/* ZARN, le clavier : les codes des touches, l'état des modificateurs, l'état actuel du clavier
 * et les caractères. */
#ifndef ZARN_KEYBOARD_H
#define ZARN_KEYBOARD_H

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* ------------------------------------------------------------------ codes des touches
 * Chaque touche du clavier a un code, le même quels que soient les modificateurs tenus : la
 * touche qui tape a sur la disposition du clavier est ZARN_KEYBOARD_a, avec Maj ou sans. Les
 * touches dont le caractère n'est pas un caractère ASCII (é sur un clavier français, par
 * exemple ; le signe euro a ZARN_KEYBOARD_EURO) et les touches mortes ont le code
 * ZARN_KEYBOARD_UNKNOWN ; le caractère que tape un appui vient à part (voir ZARN_wait_keyboard
 * et ZARN_get_event). Les touches du pavé numérique ont leurs propres codes, quel que soit Verr
 * Num. Les codes vont de ZARN_KEYBOARD_FIRST à ZARN_KEYBOARD_LAST ; ZARN_KEYBOARD_COMPOSE n'est
 * jamais produit. */

/* Touches de commande qui ont un code ASCII. */
#define ZARN_KEYBOARD_UNKNOWN 0     /* touche sans code (touche morte, inconnue) */
#define ZARN_KEYBOARD_FIRST 0       /* le premier code */
#define ZARN_KEYBOARD_BACKSPACE 8
#define ZARN_KEYBOARD_TAB 9
#define ZARN_KEYBOARD_CLEAR 12
#define ZARN_KEYBOARD_RETURN 13
#define ZARN_KEYBOARD_PAUSE 19
#define ZARN_KEYBOARD_ESCAPE 27

/* Touches de caractères : leur code est le code ASCII du caractère (lettres en minuscule). */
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

/* Pavé numérique. */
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

/* Flèches et touches d'édition. */
#define ZARN_KEYBOARD_UP 273
#define ZARN_KEYBOARD_DOWN 274
#define ZARN_KEYBOARD_RIGHT 275
#define ZARN_KEYBOARD_LEFT 276
#define ZARN_KEYBOARD_INSERT 277
#define ZARN_KEYBOARD_HOME 278
#define ZARN_KEYBOARD_END 279
#define ZARN_KEYBOARD_PAGEUP 280
#define ZARN_KEYBOARD_PAGEDOWN 281

/* Touches de fonction. */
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

/* Touches de verrouillage et modificateurs. */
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
#define ZARN_KEYBOARD_LSUPER 311    /* touche Windows de gauche */
#define ZARN_KEYBOARD_RSUPER 312    /* touche Windows de droite */
#define ZARN_KEYBOARD_MODE 313      /* AltGr */
#define ZARN_KEYBOARD_COMPOSE 314   /* touche de composition (Multi_key) */

/* Autres touches. */
#define ZARN_KEYBOARD_HELP 315
#define ZARN_KEYBOARD_PRINT 316     /* Impr écran */
#define ZARN_KEYBOARD_SYSREQ 317    /* Syst */
#define ZARN_KEYBOARD_BREAK 318     /* Attn (Ctrl + Pause) */
#define ZARN_KEYBOARD_MENU 319      /* touche Menu (application) */
#define ZARN_KEYBOARD_POWER 320
#define ZARN_KEYBOARD_EURO 321      /* la touche qui tape le signe euro */
#define ZARN_KEYBOARD_UNDO 322

#define ZARN_KEYBOARD_LAST 323      /* un de plus que le dernier code */

/* ------------------------------------------------------------------ état des modificateurs
 * L'état des modificateurs que rendent les événements et les attentes est un ensemble de ces
 * bits, un par modificateur tenu (ou verrouillage allumé) au moment de l'appui ; on en teste un
 * avec `&`, par exemple (mod & ZARN_KMOD_SHIFT) != 0 quand l'une des touches Maj est tenue. */
#define ZARN_KMOD_NONE 0x0000
#define ZARN_KMOD_LSHIFT 0x0001
#define ZARN_KMOD_RSHIFT 0x0002
#define ZARN_KMOD_LCTRL 0x0040
#define ZARN_KMOD_RCTRL 0x0080
#define ZARN_KMOD_LALT 0x0100
#define ZARN_KMOD_RALT 0x0200
#define ZARN_KMOD_LMETA 0x0400    /* touche Windows de gauche */
#define ZARN_KMOD_RMETA 0x0800    /* touche Windows de droite */
#define ZARN_KMOD_NUM 0x1000      /* Verr Num allumé */
#define ZARN_KMOD_CAPS 0x2000     /* Verr Maj allumé */
#define ZARN_KMOD_MODE 0x4000     /* AltGr */
#define ZARN_KMOD_RESERVED 0x8000 /* jamais mis */
#define ZARN_KMOD_CTRL (ZARN_KMOD_LCTRL | ZARN_KMOD_RCTRL)
#define ZARN_KMOD_SHIFT (ZARN_KMOD_LSHIFT | ZARN_KMOD_RSHIFT)
#define ZARN_KMOD_ALT (ZARN_KMOD_LALT | ZARN_KMOD_RALT)
#define ZARN_KMOD_META (ZARN_KMOD_LMETA | ZARN_KMOD_RMETA)

/* ------------------------------------------------------------------ opérations */

/* Dit si la touche de code `key` (un code ZARN_KEYBOARD_...) est enfoncée au moment de
 * l'appel : ZARN_PRESSED (0) si elle l'est, ZARN_RELEASED (1) sinon. La réponse est à jour même
 * si le programme ne lit aucun événement. Les touches de lettres et de symboles se trouvent par
 * le caractère qu'elles tapent sur la disposition du clavier (ZARN_KEYBOARD_a est la touche qui
 * tape a). Seuls comptent les appuis faits quand la fenêtre a le clavier. Sans fenêtre, ou pour
 * un code qu'aucune touche du clavier n'a, le résultat est ZARN_RELEASED. */
int ZARN_get_keyboard_state(int key);

/* Rend une chaîne neuve qui tient le caractère du point de code Unicode `code_point`, en UTF-8
 * et terminée par un zéro, prête pour ZARN_draw_text. L'appelant la possède et la libère avec
 * free(). La chaîne est vide pour 0 et pour les caractères de commande (U+0001 à U+001F,
 * U+007F à U+009F), qui n'ont rien à montrer ; une valeur qui n'est pas un point de code
 * (négative, une moitié de paire de U+D800 à U+DFFF, ou au-delà de U+10FFFF) donne le caractère
 * de remplacement U+FFFD. Rend NULL seulement si la mémoire manque. */
char* ZARN_convert_unicode_to_string(int code_point);

ZARN_END_DECLS

#endif
