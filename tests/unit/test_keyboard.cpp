// Key codes and modifier masks keep the historic SDL 1.2 values (checked against the text of
// Debian's SDL 1.2 header, which cannot be included next to SDL2's); SDL2 keys translate to
// them through the table, both ways; the device-state queries answer without a window; code
// points become UTF-8 strings.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "internal.h"

namespace {

// The header is read as text at run time, so a machine without it still builds these tests. The
// two that read it then stop at their first assertion with the package to install.
const char kSdl12Header[] = "/usr/include/SDL/SDL_keysym.h";

// Every key code of the public header, by its name without the prefix.
// clang-format off
#define KEY(name) {#name, ZARN_KEYBOARD_##name}
// KEY(a) becomes {"a", ZARN_KEYBOARD_a}. The map is keyed by name, so names that share a value,
// such as UNKNOWN and FIRST, keep separate entries. It is compared whole with the SDL 1.2 header
// and with the public one: a code added, dropped or renumbered on one side makes a test fail until
// this list agrees.
const std::map<std::string, int> kOurKeys = {
    KEY(UNKNOWN), KEY(FIRST), KEY(BACKSPACE), KEY(TAB), KEY(CLEAR), KEY(RETURN), KEY(PAUSE),
    KEY(ESCAPE), KEY(SPACE), KEY(EXCLAIM), KEY(QUOTEDBL), KEY(HASH), KEY(DOLLAR),
    KEY(AMPERSAND), KEY(QUOTE), KEY(LEFTPAREN), KEY(RIGHTPAREN), KEY(ASTERISK), KEY(PLUS),
    KEY(COMMA), KEY(MINUS), KEY(PERIOD), KEY(SLASH), KEY(0), KEY(1), KEY(2), KEY(3), KEY(4),
    KEY(5), KEY(6), KEY(7), KEY(8), KEY(9), KEY(COLON), KEY(SEMICOLON), KEY(LESS), KEY(EQUALS),
    KEY(GREATER), KEY(QUESTION), KEY(AT), KEY(LEFTBRACKET), KEY(BACKSLASH), KEY(RIGHTBRACKET),
    KEY(CARET), KEY(UNDERSCORE), KEY(BACKQUOTE), KEY(a), KEY(b), KEY(c), KEY(d), KEY(e),
    KEY(f), KEY(g), KEY(h), KEY(i), KEY(j), KEY(k), KEY(l), KEY(m), KEY(n), KEY(o), KEY(p),
    KEY(q), KEY(r), KEY(s), KEY(t), KEY(u), KEY(v), KEY(w), KEY(x), KEY(y), KEY(z),
    KEY(DELETE), KEY(KP0), KEY(KP1), KEY(KP2), KEY(KP3), KEY(KP4), KEY(KP5), KEY(KP6),
    KEY(KP7), KEY(KP8), KEY(KP9), KEY(KP_PERIOD), KEY(KP_DIVIDE), KEY(KP_MULTIPLY),
    KEY(KP_MINUS), KEY(KP_PLUS), KEY(KP_ENTER), KEY(KP_EQUALS), KEY(UP), KEY(DOWN), KEY(RIGHT),
    KEY(LEFT), KEY(INSERT), KEY(HOME), KEY(END), KEY(PAGEUP), KEY(PAGEDOWN), KEY(F1), KEY(F2),
    KEY(F3), KEY(F4), KEY(F5), KEY(F6), KEY(F7), KEY(F8), KEY(F9), KEY(F10), KEY(F11),
    KEY(F12), KEY(F13), KEY(F14), KEY(F15), KEY(NUMLOCK), KEY(CAPSLOCK), KEY(SCROLLOCK),
    KEY(RSHIFT), KEY(LSHIFT), KEY(RCTRL), KEY(LCTRL), KEY(RALT), KEY(LALT), KEY(RMETA),
    KEY(LMETA), KEY(LSUPER), KEY(RSUPER), KEY(MODE), KEY(COMPOSE), KEY(HELP), KEY(PRINT),
    KEY(SYSREQ), KEY(BREAK), KEY(MENU), KEY(POWER), KEY(EURO), KEY(UNDO), KEY(LAST),
};
#undef KEY

#define MOD(name) {#name, ZARN_KMOD_##name}
// Thirteen single masks come first, the enumerators of SDLMod. The last row holds the four
// left-or-right combinations, which SDL 1.2 defines as macros and the test works out separately.
const std::map<std::string, int> kOurModifiers = {
    MOD(NONE), MOD(LSHIFT), MOD(RSHIFT), MOD(LCTRL), MOD(RCTRL), MOD(LALT), MOD(RALT),
    MOD(LMETA), MOD(RMETA), MOD(NUM), MOD(CAPS), MOD(MODE), MOD(RESERVED),
    MOD(CTRL), MOD(SHIFT), MOD(ALT), MOD(META),
};
#undef MOD
// clang-format on

std::string read_file(const std::string& path) {
    // A file that cannot be opened gives an empty string, not an error, so callers assert on
    // emptiness before they trust a comparison.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string without_comments(std::string text) {
    // Block comments go first: a // inside one would otherwise take its closing mark away with the
    // rest of the line. [\s\S] is used because a dot does not match a newline, and *? stops at the
    // nearest closing mark. The space put in keeps the words on either side apart. Commas inside
    // comments must be gone before parse_enum splits on commas.
    text = std::regex_replace(text, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
    return std::regex_replace(text, std::regex(R"(//[^\n]*)"), " ");
}

// The enumerators of the C enum `typedef enum [tag] { ... } type_name;` of `text`, with their
// values (explicit, or one more than the previous one), whose names start with `prefix`.
std::map<std::string, int> parse_enum(const std::string& text, const std::string& type_name,
                                      const std::string& prefix) {
    std::map<std::string, int> values;
    std::smatch found;
    // [^}]* cannot cross a closing brace, so the body is that of the enum which ends in type_name,
    // even when another enum stands before it. type_name goes into the pattern as it is and must
    // be a plain identifier.
    const std::regex whole("typedef\\s+enum\\s*\\w*\\s*\\{([^}]*)\\}\\s*" + type_name + "\\s*;");
    // An enum that is not found gives an empty map; both callers check the size before using the
    // result.
    if (!std::regex_search(text, found, whole)) return values;
    const std::string body = found[1];
    // One entry is a name and, optionally, = and a single word such as 97 or 0x0040. The \s* at
    // both ends absorbs the line breaks left around it by the split.
    const std::regex item(R"(^\s*(\w+)\s*(?:=\s*(\w+))?\s*$)");
    long next = 0;
    std::stringstream items(body);
    std::string entry;
    while (std::getline(items, entry, ',')) {
        std::smatch m;
        // The blank piece after a trailing comma does not match and is passed over without moving
        // the counter.
        if (!std::regex_match(entry, m, item)) continue;
        // Base 0 reads decimal and 0x values as C does. With no value the running counter applies:
        // "A = 8, B, C = 20, D" gives 8, 9, 20 and 21.
        const long value = m[2].matched ? std::strtol(m[2].str().c_str(), nullptr, 0) : next;
        next = value + 1;
        const std::string name = m[1];
        // The prefix is tested after the counter has moved, so an enumerator left out of the
        // result still counts for the one that follows. The prefix is cut off to give the names
        // kOurKeys and kOurModifiers use: SDLK_TAB is stored as TAB.
        if (name.compare(0, prefix.size(), prefix) == 0) values[name.substr(prefix.size())] = int(value);
    }
    return values;
}

TEST(KeyCodes, AreThoseOfSdl12WithoutTheWorldKeys) {
    const std::string header = without_comments(read_file(kSdl12Header));
    ASSERT_FALSE(header.empty()) << kSdl12Header << " is missing (package libsdl1.2-compat-dev)";
    std::map<std::string, int> expected = parse_enum(header, "SDLKey", "SDLK_");
    // The size is taken before the WORLD_ names are dropped, so this floor is higher than the 138
    // expected below.
    ASSERT_GT(expected.size(), 200u) << "the key enumeration of " << kSdl12Header << " was not found";
    // erase invalidates the iterator it is given, so the loop goes on from the one it returns and
    // advances by itself only past entries it keeps. 6 is the length of "WORLD_".
    for (auto it = expected.begin(); it != expected.end();) {
        it = it->first.compare(0, 6, "WORLD_") == 0 ? expected.erase(it) : std::next(it);
    }
    EXPECT_EQ(expected.size(), 138u);
    EXPECT_EQ(kOurKeys, expected);
}

// kOurKeys takes its values from the macros themselves, so it cannot show a code that the header
// has and the list lacks. Reading the header's text finds it.
TEST(KeyCodes, ThePublicHeaderDefinesExactlyTheseCodes) {
    const std::string header =
        without_comments(read_file(ZARN_SOURCE_DIR "/include/ZARN/ZARN_keyboard.h"));
    ASSERT_FALSE(header.empty());
    std::map<std::string, int> defined;
    // Only a plain decimal value is read properly: a code defined through another macro would be
    // absent from the map, and 0x61 would be read as 0. Either way the comparison fails, so codes
    // must stay decimal literals.
    const std::regex define(R"(#define\s+ZARN_KEYBOARD_(\w+)\s+(\d+))");
    for (auto it = std::sregex_iterator(header.begin(), header.end(), define);
         it != std::sregex_iterator(); ++it) {
        defined[(*it)[1]] = std::atoi((*it)[2].str().c_str());
    }
    EXPECT_EQ(defined, kOurKeys);
}

TEST(KeyCodes, ModifierMasksAreThoseOfSdl12) {
    const std::string header = without_comments(read_file(kSdl12Header));
    ASSERT_FALSE(header.empty()) << kSdl12Header << " is missing (package libsdl1.2-compat-dev)";
    std::map<std::string, int> expected = parse_enum(header, "SDLMod", "KMOD_");
    // These are the enumerators alone; the combinations join the map below, making 17 entries to
    // compare.
    ASSERT_EQ(expected.size(), 13u);
    // The combinations are macros: (KMOD_LCTRL|KMOD_RCTRL) and so on.
    const std::regex combined(R"(#define\s+KMOD_(\w+)\s*\(\s*KMOD_(\w+)\s*\|\s*KMOD_(\w+)\s*\))");
    int combinations = 0;
    for (auto it = std::sregex_iterator(header.begin(), header.end(), combined);
         it != std::sregex_iterator(); ++it, ++combinations) {
        // Both operands must already be in the map from the enum: at() throws for an unknown name,
        // which fails the test instead of adding a zero mask. For CTRL, 0x0040 | 0x0080 gives
        // 0x00C0.
        expected[(*it)[1]] = expected.at((*it)[2]) | expected.at((*it)[3]);
    }
    EXPECT_EQ(combinations, 4);
    EXPECT_EQ(kOurModifiers, expected);
}

// --------------------------------------------------------------- translation from SDL2
struct FromSdl {
    // The key code follows the keyboard layout, the scancode the physical place of the key. Rows
    // where the two disagree settle which one decides.
    SDL_Keycode key;
    SDL_Scancode scancode;
    // Written as a number, not as a ZARN_KEYBOARD_ name, so that a wrong value in the public
    // header cannot hide here. 0 means that the key has no code.
    int expected;
    const char* what;
};
// SDL builds the key code of a key without a character from its scancode and a high marker bit.
// Here that is 47 | 0x40000000, which is no character and must translate to 0.
constexpr SDL_Keycode kDeadKey = SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_LEFTBRACKET);
// For letters the key code wins: SDLK_a at the place of Q is still 97. On the keypad the scancode
// wins: SDLK_END from KP_1 is 257, not the 279 of the End key. With no scancode, the key code
// alone must be enough, as for keypad 9.
const FromSdl kFromSdl[] = {
    {SDLK_a, SDL_SCANCODE_A, 97, "letter"},
    {SDLK_a, SDL_SCANCODE_Q, 97, "a where an AZERTY layout puts it"},
    {'A', SDL_SCANCODE_A, 97, "upper-case letter"},
    {SDLK_k, SDL_SCANCODE_K, 107, "k"},
    {SDLK_9, SDL_SCANCODE_9, 57, "digit"},
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 59, "punctuation"},
    {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 96, "back quote"},
    {SDLK_KP_0, SDL_SCANCODE_KP_0, 256, "keypad 0"},
    {SDLK_0, SDL_SCANCODE_KP_0, 256, "keypad 0 given the digit's key code"},
    {SDLK_END, SDL_SCANCODE_KP_1, 257, "keypad 1 without Num Lock"},
    {SDLK_KP_9, SDL_SCANCODE_UNKNOWN, 265, "keypad 9 known by its key code only"},
    {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 266, "keypad period"},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 271, "keypad Enter"},
    {SDLK_KP_EQUALS, SDL_SCANCODE_KP_EQUALS, 272, "keypad equals"},
    {SDLK_UP, SDL_SCANCODE_UP, 273, "up"},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, 276, "left"},
    {SDLK_INSERT, SDL_SCANCODE_INSERT, 277, "Insert"},
    {SDLK_HOME, SDL_SCANCODE_HOME, 278, "Home"},
    {SDLK_END, SDL_SCANCODE_END, 279, "End"},
    {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 280, "Page Up"},
    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 281, "Page Down"},
    {SDLK_DELETE, SDL_SCANCODE_DELETE, 127, "Delete"},
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8, "Backspace"},
    {SDLK_TAB, SDL_SCANCODE_TAB, 9, "Tab"},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, 13, "Return"},
    {SDLK_RETURN2, SDL_SCANCODE_RETURN2, 13, "second Return"},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27, "Escape"},
    {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 19, "Pause"},
    {SDLK_CLEAR, SDL_SCANCODE_CLEAR, 12, "Clear"},
    {SDLK_F1, SDL_SCANCODE_F1, 282, "F1"},
    {SDLK_F15, SDL_SCANCODE_F15, 296, "F15"},
    {SDLK_F16, SDL_SCANCODE_F16, 0, "F16 has no code"},
    {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 300, "Num Lock"},
    {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 301, "Caps Lock"},
    {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, 302, "Scroll Lock"},
    {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 303, "right Shift"},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 304, "left Shift"},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 305, "right Ctrl"},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 306, "left Ctrl"},
    {SDLK_RALT, SDL_SCANCODE_RALT, 307, "right Alt"},
    {SDLK_LALT, SDL_SCANCODE_LALT, 308, "left Alt"},
    {SDLK_LGUI, SDL_SCANCODE_LGUI, 311, "left GUI"},
    {SDLK_RGUI, SDL_SCANCODE_RGUI, 312, "right GUI"},
    {SDLK_MODE, SDL_SCANCODE_MODE, 313, "AltGr"},
    {SDLK_HELP, SDL_SCANCODE_HELP, 315, "Help"},
    {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 316, "Print Screen"},
    {SDLK_SYSREQ, SDL_SCANCODE_SYSREQ, 317, "Sys Req"},
    {SDLK_CANCEL, SDL_SCANCODE_CANCEL, 318, "Break"},
    {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 319, "Menu key"},
    {SDLK_MENU, SDL_SCANCODE_MENU, 319, "Menu"},
    {SDLK_POWER, SDL_SCANCODE_POWER, 320, "Power"},
    {0x20AC, SDL_SCANCODE_E, 321, "euro sign"},
    {SDLK_UNDO, SDL_SCANCODE_UNDO, 322, "Undo"},
    {kDeadKey, SDL_SCANCODE_LEFTBRACKET, 0, "dead key"},
    {0xE9, SDL_SCANCODE_2, 0, "non-ASCII character (e acute)"},
    {'%', SDL_SCANCODE_5, 0, "ASCII character without a code"},
    {'{', SDL_SCANCODE_LEFTBRACKET, 0, "brace"},
    {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0, "unknown"},
};

TEST(KeyTranslation, FromSdl2KeysToCodes) {
    for (const FromSdl& c : kFromSdl) {
        EXPECT_EQ(zarn::key_from_sdl(c.key, c.scancode), c.expected) << c.what;
    }
}

// Walks the whole list, so a key added to kOurKeys must also get an SDL2 counterpart or a place
// among the exceptions.
TEST(KeyTranslation, EveryCodeGoesToSdl2AndBack) {
    for (const auto& [name, code] : kOurKeys) {
        const SDL_Keycode sdl = zarn::sdl_key_from_zarn(code);
        if (name == "UNKNOWN" || name == "FIRST" || name == "LAST" || name == "COMPOSE") {
            // No SDL2 key stands for them.
            EXPECT_EQ(sdl, SDLK_UNKNOWN) << name;
            continue;
        }
        ASSERT_NE(sdl, SDLK_UNKNOWN) << name;
        // SDL2 has one GUI key on each side: it answers for the Meta codes too.
        int expected = code;
        // LMETA goes to the left GUI key, which comes back as 311, the code of LSUPER; RMETA
        // likewise comes back as 312.
        if (name == "LMETA") expected = ZARN_KEYBOARD_LSUPER;
        if (name == "RMETA") expected = ZARN_KEYBOARD_RSUPER;
        // The way back is tried with the key code alone, then with the scancode SDL gives for it,
        // because a scancode can change the result.
        EXPECT_EQ(zarn::key_from_sdl(sdl, SDL_SCANCODE_UNKNOWN), expected) << name;
        EXPECT_EQ(zarn::key_from_sdl(sdl, SDL_GetScancodeFromKey(sdl)), expected) << name;
    }
    // Codes below and above the table's range must give the unknown key as well.
    EXPECT_EQ(zarn::sdl_key_from_zarn(-1), SDLK_UNKNOWN);
    EXPECT_EQ(zarn::sdl_key_from_zarn(5000), SDLK_UNKNOWN);
}

// --------------------------------------------------------------- device state
TEST(DeviceState, WithoutAWindowNothingIsHeldAndThePointerIsAtTheOrigin) {
    // The tests share the library's state, so each one that opens a window frees it before it
    // ends; this check catches one left open.
    ASSERT_FALSE(zarn::has_window());
    EXPECT_EQ(ZARN_get_keyboard_state(ZARN_KEYBOARD_a), ZARN_RELEASED);
    EXPECT_EQ(ZARN_get_mouse_button_state(ZARN_BUTTON_LEFT), ZARN_RELEASED);
    // Starting from 77 shows that the zeros were written, not merely left in place.
    int x = 77, y = 77;
    ZARN_get_mouse_position(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ZARN_get_mouse_position(nullptr, nullptr);  // null out-parameters are not written
}

TEST(DeviceState, WithAWindowKeysAndButtonsAtRestAreReleased) {
    ZARN_create_window("keyboard", "keyboard", 200, 100);
    // Besides ordinary keys, the list has codes with no SDL2 key (COMPOSE, UNKNOWN) and numbers
    // outside the range. A query for any of them must answer released.
    const int keys[] = {ZARN_KEYBOARD_a, ZARN_KEYBOARD_ESCAPE, ZARN_KEYBOARD_KP0,
                        ZARN_KEYBOARD_LSHIFT, ZARN_KEYBOARD_F15, ZARN_KEYBOARD_COMPOSE,
                        ZARN_KEYBOARD_UNKNOWN, -5, 100000};
    for (int key : keys) EXPECT_EQ(ZARN_get_keyboard_state(key), ZARN_RELEASED) << key;
    const int buttons[] = {ZARN_BUTTON_LEFT, ZARN_BUTTON_MIDDLE, ZARN_BUTTON_RIGHT, 0, 4, -1};
    for (int button : buttons) {
        EXPECT_EQ(ZARN_get_mouse_button_state(button), ZARN_RELEASED) << button;
    }
    ZARN_free_window();
}

TEST(DeviceState, ThePointerPositionIsThatOfTheDrawingArea) {
    ZARN_create_window("mouse", "mouse", 200, 100);
    struct Case {
        int x, y;
    };
    // The area is 200 by 100, so (0, 0) and (199, 99) are its first and last pixels.
    const Case cases[] = {{0, 0}, {150, 60}, {199, 99}, {37, 5}};
    for (const Case& c : cases) {
        // The offscreen video driver moves SDL's pointer where it is warped.
        SDL_WarpMouseInWindow(zarn::library().window, c.x, c.y);
        // No case has a negative coordinate, so -1 left in either variable shows that it was not
        // written.
        int x = -1, y = -1;
        ZARN_get_mouse_position(&x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        int only_y = -1;
        // A null for one coordinate must not stop the other from being written.
        ZARN_get_mouse_position(nullptr, &only_y);
        EXPECT_EQ(only_y, c.y);
    }
    ZARN_free_window();
}

// --------------------------------------------------------------- characters
struct Conversion {
    // Signed, so that negative arguments can be tested too.
    int code_point;
    const char* expected;
};
// Three outcomes: an empty string for no character and for controls, the UTF-8 bytes for a
// character, and U+FFFD for a number that is no code point. The rows sit on both sides of each
// change of length. For 0x20AC the bits split into 2, 0x02 and 0x2C, which give E0+2, 80+02 and
// 80+2C: E2 82 AC.
const Conversion kConversions[] = {
    {0, ""},     // no character
    {0x01, ""},  // control characters show nothing
    {0x0D, ""},
    {0x1F, ""},
    {0x7F, ""},
    {0x9F, ""},
    {0x20, " "},
    {'k', "k"},
    {'~', "~"},
    {0xA0, "\xC2\xA0"},              // first two-byte character after the C1 controls
    {0xE9, "\xC3\xA9"},              // é
    {0xE7, "\xC3\xA7"},              // ç
    {0x7FF, "\xDF\xBF"},             // last two-byte
    {0x800, "\xE0\xA0\x80"},         // first three-byte
    {0x20AC, "\xE2\x82\xAC"},        // €
    {0xD7FF, "\xED\x9F\xBF"},        // just below the surrogates
    {0xE000, "\xEE\x80\x80"},        // just above them
    {0xFFFF, "\xEF\xBF\xBF"},        // last three-byte
    {0x10000, "\xF0\x90\x80\x80"},   // first four-byte
    {0x1F600, "\xF0\x9F\x98\x80"},   // an emoji
    {0x10FFFF, "\xF4\x8F\xBF\xBF"},  // last code point
    {0xD800, "\xEF\xBF\xBD"},        // surrogates are no code points: U+FFFD
    {0xDFFF, "\xEF\xBF\xBD"},
    {0x110000, "\xEF\xBF\xBD"},  // beyond Unicode
    {-1, "\xEF\xBF\xBD"},
    {INT_MIN, "\xEF\xBF\xBD"},
    {INT_MAX, "\xEF\xBF\xBD"},
};

TEST(UnicodeToString, GivesTheUtf8OfTheCharacterAsANewString) {
    for (const Conversion& c : kConversions) {
        char* text = ZARN_convert_unicode_to_string(c.code_point);
        // An empty result is still a string to be freed, not a null pointer, and this must hold
        // before the text is compared.
        ASSERT_NE(text, nullptr) << c.code_point;
        EXPECT_STREQ(text, c.expected) << "code point " << std::hex << c.code_point;
        // The caller owns the string and releases it with free, not delete.
        std::free(text);
    }
}

TEST(UnicodeToString, EachCallGivesItsOwnString) {
    char* first = ZARN_convert_unicode_to_string(0xE0);
    char* second = ZARN_convert_unicode_to_string(0xE0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The pointers are compared while both strings are alive: after a free, the allocator may hand
    // out the same address again.
    EXPECT_NE(first, second);
    std::free(first);
    EXPECT_STREQ(second, "\xC3\xA0");  // still valid after the other one is freed
    std::free(second);
}

}  // namespace
