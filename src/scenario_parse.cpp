// The scenario language's parser (scenario_parse.h): pure, no SDL. Each line is checked as a
// whole first (its length, UTF-8, control characters), then cut into words outside quotes,
// and each word is checked against what its step takes; the first fault stops the reading
// with the line it is on.
#include "scenario_parse.h"

#include <cstring>
#include <map>

#include "ZARN/ZARN_keyboard.h"
#include "ZARN/ZARN_mouse.h"

namespace zarn {
namespace scenario {
namespace {

// One row of the table that key_from_name() reads from name to code and key_name() from code to
// name. Both scan it from the top and stop at the first match, so the order of rows decides which
// name is given if two of them share a code.
struct KeyName {
    const char* name;
    int code;
};

// Every code of ZARN_keyboard.h, by the name it has there after ZARN_KEYBOARD_.
const KeyName kKeyNames[] = {
    {"UNKNOWN", ZARN_KEYBOARD_UNKNOWN},
    {"BACKSPACE", ZARN_KEYBOARD_BACKSPACE},
    {"TAB", ZARN_KEYBOARD_TAB},
    {"CLEAR", ZARN_KEYBOARD_CLEAR},
    {"RETURN", ZARN_KEYBOARD_RETURN},
    {"PAUSE", ZARN_KEYBOARD_PAUSE},
    {"ESCAPE", ZARN_KEYBOARD_ESCAPE},
    {"SPACE", ZARN_KEYBOARD_SPACE},
    {"EXCLAIM", ZARN_KEYBOARD_EXCLAIM},
    {"QUOTEDBL", ZARN_KEYBOARD_QUOTEDBL},
    {"HASH", ZARN_KEYBOARD_HASH},
    {"DOLLAR", ZARN_KEYBOARD_DOLLAR},
    {"AMPERSAND", ZARN_KEYBOARD_AMPERSAND},
    {"QUOTE", ZARN_KEYBOARD_QUOTE},
    {"LEFTPAREN", ZARN_KEYBOARD_LEFTPAREN},
    {"RIGHTPAREN", ZARN_KEYBOARD_RIGHTPAREN},
    {"ASTERISK", ZARN_KEYBOARD_ASTERISK},
    {"PLUS", ZARN_KEYBOARD_PLUS},
    {"COMMA", ZARN_KEYBOARD_COMMA},
    {"MINUS", ZARN_KEYBOARD_MINUS},
    {"PERIOD", ZARN_KEYBOARD_PERIOD},
    {"SLASH", ZARN_KEYBOARD_SLASH},
    {"0", ZARN_KEYBOARD_0},
    {"1", ZARN_KEYBOARD_1},
    {"2", ZARN_KEYBOARD_2},
    {"3", ZARN_KEYBOARD_3},
    {"4", ZARN_KEYBOARD_4},
    {"5", ZARN_KEYBOARD_5},
    {"6", ZARN_KEYBOARD_6},
    {"7", ZARN_KEYBOARD_7},
    {"8", ZARN_KEYBOARD_8},
    {"9", ZARN_KEYBOARD_9},
    {"COLON", ZARN_KEYBOARD_COLON},
    {"SEMICOLON", ZARN_KEYBOARD_SEMICOLON},
    {"LESS", ZARN_KEYBOARD_LESS},
    {"EQUALS", ZARN_KEYBOARD_EQUALS},
    {"GREATER", ZARN_KEYBOARD_GREATER},
    {"QUESTION", ZARN_KEYBOARD_QUESTION},
    {"AT", ZARN_KEYBOARD_AT},
    {"LEFTBRACKET", ZARN_KEYBOARD_LEFTBRACKET},
    {"BACKSLASH", ZARN_KEYBOARD_BACKSLASH},
    {"RIGHTBRACKET", ZARN_KEYBOARD_RIGHTBRACKET},
    {"CARET", ZARN_KEYBOARD_CARET},
    {"UNDERSCORE", ZARN_KEYBOARD_UNDERSCORE},
    {"BACKQUOTE", ZARN_KEYBOARD_BACKQUOTE},
    {"a", ZARN_KEYBOARD_a},
    {"b", ZARN_KEYBOARD_b},
    {"c", ZARN_KEYBOARD_c},
    {"d", ZARN_KEYBOARD_d},
    {"e", ZARN_KEYBOARD_e},
    {"f", ZARN_KEYBOARD_f},
    {"g", ZARN_KEYBOARD_g},
    {"h", ZARN_KEYBOARD_h},
    {"i", ZARN_KEYBOARD_i},
    {"j", ZARN_KEYBOARD_j},
    {"k", ZARN_KEYBOARD_k},
    {"l", ZARN_KEYBOARD_l},
    {"m", ZARN_KEYBOARD_m},
    {"n", ZARN_KEYBOARD_n},
    {"o", ZARN_KEYBOARD_o},
    {"p", ZARN_KEYBOARD_p},
    {"q", ZARN_KEYBOARD_q},
    {"r", ZARN_KEYBOARD_r},
    {"s", ZARN_KEYBOARD_s},
    {"t", ZARN_KEYBOARD_t},
    {"u", ZARN_KEYBOARD_u},
    {"v", ZARN_KEYBOARD_v},
    {"w", ZARN_KEYBOARD_w},
    {"x", ZARN_KEYBOARD_x},
    {"y", ZARN_KEYBOARD_y},
    {"z", ZARN_KEYBOARD_z},
    {"DELETE", ZARN_KEYBOARD_DELETE},
    {"KP0", ZARN_KEYBOARD_KP0},
    {"KP1", ZARN_KEYBOARD_KP1},
    {"KP2", ZARN_KEYBOARD_KP2},
    {"KP3", ZARN_KEYBOARD_KP3},
    {"KP4", ZARN_KEYBOARD_KP4},
    {"KP5", ZARN_KEYBOARD_KP5},
    {"KP6", ZARN_KEYBOARD_KP6},
    {"KP7", ZARN_KEYBOARD_KP7},
    {"KP8", ZARN_KEYBOARD_KP8},
    {"KP9", ZARN_KEYBOARD_KP9},
    {"KP_PERIOD", ZARN_KEYBOARD_KP_PERIOD},
    {"KP_DIVIDE", ZARN_KEYBOARD_KP_DIVIDE},
    {"KP_MULTIPLY", ZARN_KEYBOARD_KP_MULTIPLY},
    {"KP_MINUS", ZARN_KEYBOARD_KP_MINUS},
    {"KP_PLUS", ZARN_KEYBOARD_KP_PLUS},
    {"KP_ENTER", ZARN_KEYBOARD_KP_ENTER},
    {"KP_EQUALS", ZARN_KEYBOARD_KP_EQUALS},
    {"UP", ZARN_KEYBOARD_UP},
    {"DOWN", ZARN_KEYBOARD_DOWN},
    {"RIGHT", ZARN_KEYBOARD_RIGHT},
    {"LEFT", ZARN_KEYBOARD_LEFT},
    {"INSERT", ZARN_KEYBOARD_INSERT},
    {"HOME", ZARN_KEYBOARD_HOME},
    {"END", ZARN_KEYBOARD_END},
    {"PAGEUP", ZARN_KEYBOARD_PAGEUP},
    {"PAGEDOWN", ZARN_KEYBOARD_PAGEDOWN},
    {"F1", ZARN_KEYBOARD_F1},
    {"F2", ZARN_KEYBOARD_F2},
    {"F3", ZARN_KEYBOARD_F3},
    {"F4", ZARN_KEYBOARD_F4},
    {"F5", ZARN_KEYBOARD_F5},
    {"F6", ZARN_KEYBOARD_F6},
    {"F7", ZARN_KEYBOARD_F7},
    {"F8", ZARN_KEYBOARD_F8},
    {"F9", ZARN_KEYBOARD_F9},
    {"F10", ZARN_KEYBOARD_F10},
    {"F11", ZARN_KEYBOARD_F11},
    {"F12", ZARN_KEYBOARD_F12},
    {"F13", ZARN_KEYBOARD_F13},
    {"F14", ZARN_KEYBOARD_F14},
    {"F15", ZARN_KEYBOARD_F15},
    {"NUMLOCK", ZARN_KEYBOARD_NUMLOCK},
    {"CAPSLOCK", ZARN_KEYBOARD_CAPSLOCK},
    {"SCROLLOCK", ZARN_KEYBOARD_SCROLLOCK},
    {"RSHIFT", ZARN_KEYBOARD_RSHIFT},
    {"LSHIFT", ZARN_KEYBOARD_LSHIFT},
    {"RCTRL", ZARN_KEYBOARD_RCTRL},
    {"LCTRL", ZARN_KEYBOARD_LCTRL},
    {"RALT", ZARN_KEYBOARD_RALT},
    {"LALT", ZARN_KEYBOARD_LALT},
    {"RMETA", ZARN_KEYBOARD_RMETA},
    {"LMETA", ZARN_KEYBOARD_LMETA},
    {"LSUPER", ZARN_KEYBOARD_LSUPER},
    {"RSUPER", ZARN_KEYBOARD_RSUPER},
    {"MODE", ZARN_KEYBOARD_MODE},
    {"COMPOSE", ZARN_KEYBOARD_COMPOSE},
    {"HELP", ZARN_KEYBOARD_HELP},
    {"PRINT", ZARN_KEYBOARD_PRINT},
    {"SYSREQ", ZARN_KEYBOARD_SYSREQ},
    {"BREAK", ZARN_KEYBOARD_BREAK},
    {"MENU", ZARN_KEYBOARD_MENU},
    {"POWER", ZARN_KEYBOARD_POWER},
    {"EURO", ZARN_KEYBOARD_EURO},
    {"UNDO", ZARN_KEYBOARD_UNDO},
};

// Folds only A to Z, by hand, so the result doesn't depend on the locale and accented letters
// compare byte for byte. Lengths must be equal first: "kp" doesn't match "KP0", while "return"
// matches "RETURN" and "A" matches "a".
bool same_ignoring_case(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The length of the valid UTF-8 sequence at `s[i]`, or 0 if there is none (overlong forms,
// surrogates and values past U+10FFFF are invalid), with its code point.
size_t utf8_sequence(const std::string& s, size_t i, uint32_t& code_point) {
    // `i` must be below s.size(). `code_point` is written only on success, so a caller must look
    // at the returned length before using it.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        code_point = c;
        return 1;
    }
    size_t length;
    // `least` is the smallest value that needs this many bytes. Comparing with it at the end
    // refuses overlong forms: C0 80 decodes to 0, which is below 0x80.
    uint32_t value, least;
    if ((c & 0xE0) == 0xC0) length = 2, value = c & 0x1F, least = 0x80;
    else if ((c & 0xF0) == 0xE0) length = 3, value = c & 0x0F, least = 0x800;
    else if ((c & 0xF8) == 0xF0) length = 4, value = c & 0x07, least = 0x10000;
    else return 0;
    // The subtraction can't wrap, since `i` is inside the string. It refuses a sequence cut short
    // by the end of the text before the loop reads its following bytes.
    if (s.size() - i < length) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits. For E2 82 AC the value goes from 2 to 0x82, then to
        // 0x20AC, the euro sign.
        value = (value << 6) | (next & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    code_point = value;
    return length;
}

// An empty string is valid. The walk moves by whole sequences, so a stray continuation byte is met
// as a first byte and refused.
bool valid_utf8(const std::string& s) {
    uint32_t ignored;
    for (size_t i = 0; i < s.size();) {
        const size_t n = utf8_sequence(s, i, ignored);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Counts the C1 range (U+0080 to U+009F) as control characters too, and takes code points rather
// than bytes: inside a UTF-8 sequence, bytes 0x80 to 0x9F are ordinary.
bool is_control(uint32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// A word as an error quotes it, on one line: at most 40 characters, then "…" (the line is
// valid UTF-8), a tab inside a quoted text shown as a space.
std::string quoted(std::string word) {
    // Replacing a tab byte can't damage a longer character, because every byte of a multi-byte
    // UTF-8 sequence is 0x80 or above.
    for (char& c : word)
        if (c == '\t') c = ' ';
    const std::vector<uint32_t> points = code_points(word);
    if (points.size() <= 40) return "« " + word + " »";
    // The cut is found by adding up the byte lengths of the first 40 characters, so it falls
    // between two characters. With 41 times "é", `bytes` reaches 80 and the quoted part stays
    // valid UTF-8.
    size_t bytes = 0;
    uint32_t ignored;
    for (int k = 0; k < 40; ++k) bytes += utf8_sequence(word, bytes, ignored);
    return "« " + word.substr(0, bytes) + "… »";
}

// The words of one line, outside quotes; a quoted text is one word, kept with its quotes and
// escapes for the step that takes it. A `#` outside quotes ends the line.
bool split_words(const std::string& line, std::vector<std::string>& words, std::string& error) {
    // Words are added to `words` without clearing it, so the caller passes an empty list. The
    // separators are all ASCII, so no cut falls inside a multi-byte character and each word
    // remains valid UTF-8.
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        // Reached only between words or right after one, since both inner loops stop at an
        // unquoted `#`: `idle#x` gives the single word `idle`.
        if (c == '#') break;
        const size_t start = i;
        if (c == '"') {
            // Past the opening quote, a backslash is skipped together with the character after it,
            // so an escaped quote doesn't close the text: `"a\"b"` is one word. Which escapes
            // exist is left to unquote().
            ++i;
            while (i < line.size() && line[i] != '"') i += line[i] == '\\' && i + 1 < line.size() ? 2 : 1;
            // Also catches a text whose last quote is escaped, such as `"abc\"`: the pair is
            // skipped and the end of the line comes first. unquote() can therefore count on the
            // final quote being a real one.
            if (i >= line.size()) {
                error = "texte sans guillemet fermant";
                return false;
            }
            // Steps over the closing quote so that it is part of the word. Something glued to it,
            // as in `"a"b`, is refused rather than read as a second word.
            ++i;
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#') {
                error = "il faut une espace après le guillemet fermant";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#') {
                if (line[i] == '"') {
                    error = "guillemet au milieu d'un mot";
                    return false;
                }
                ++i;
            }
        }
        words.push_back(line.substr(start, i - start));
    }
    return true;
}

// Gives -1 for anything that isn't a hexadecimal digit, which unquote() tests before it uses the
// values.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The text of a quoted word, its escapes (\" \\ \xNN) resolved; it must be valid UTF-8,
// not empty, and free of control characters.
bool unquote(const std::string& word, std::string& text, std::string& error) {
    // A word typed without quotes ends here. The size test is needed as well, since a lone quote
    // character is both the first and the last character of its word.
    if (word.size() < 2 || word.front() != '"' || word.back() != '"') {
        error = "texte attendu entre guillemets, par exemple type \"Bonjour\"";
        return false;
    }
    text.clear();
    // The bound leaves out the closing quote, which also keeps `word[i + 1]` within the word for a
    // backslash in last place.
    for (size_t i = 1; i + 1 < word.size(); ++i) {
        if (word[i] != '\\') {
            text.push_back(word[i]);
            continue;
        }
        const char next = word[i + 1];
        if (next == '"' || next == '\\') {
            text.push_back(next);
            // Skips the escaped character; the loop's own step skips the backslash. The \xNN case
            // moves on by three for the same reason.
            ++i;
        } else if (next == 'x' && i + 3 < word.size() && hex_digit(word[i + 2]) >= 0 &&
                   hex_digit(word[i + 3]) >= 0) {
            // Adds one byte, not one code point: "é" takes two escapes, \xC3\xA9. A single \xC3 is
            // accepted here and refused by the UTF-8 check once the whole text is built.
            text.push_back(char(hex_digit(word[i + 2]) * 16 + hex_digit(word[i + 3])));
            i += 3;
        } else {
            error = "échappement inconnu dans le texte (seuls \\\", \\\\ et \\xNN existent)";
            return false;
        }
    }
    if (text.empty()) {
        error = "texte vide";
        return false;
    }
    // The line was checked before it was cut, but escapes can make new bytes, so validity and
    // control characters are checked again on the result: \x0A is refused here although the line
    // itself held no control character.
    if (!valid_utf8(text)) {
        error = "le texte n'est pas de l'UTF-8 valide";
        return false;
    }
    for (uint32_t c : code_points(text)) {
        if (is_control(c)) {
            error = "caractère de commande dans le texte (une touche comme Return se donne par key)";
            return false;
        }
    }
    return true;
}

// A whole number of decimal digits, from 0 to `max`.
bool number(const std::string& word, uint64_t max, uint64_t& value, std::string& error) {
    // UINT64_MAX has 20 digits, so a longer word is refused at once, even if it only has leading
    // zeros. Shorter ones may have them: "007" is 7.
    if (word.empty() || word.size() > 20) {
        error = word.empty() ? "nombre attendu" : "nombre trop grand " + quoted(word) + " (au plus " + std::to_string(max) + ")";
        return false;
    }
    value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') {
            error = "nombre entier attendu au lieu de " + quoted(word);
            return false;
        }
        const uint64_t digit = uint64_t(c - '0');
        // The first test keeps `value * 10 + digit` from wrapping, so it has to come before the
        // comparison with `max`. With a maximum of 1000, "1001" is refused at its last digit, when
        // 100 would become 1001. On a failure `value` holds what was read so far.
        if (value > (UINT64_MAX - digit) / 10 || value * 10 + digit > max) {
            error = "nombre trop grand " + quoted(word) + " (au plus " + std::to_string(max) + ")";
            return false;
        }
        value = value * 10 + digit;
    }
    return true;
}

// The caller has already checked that words `first` and `first + 1` exist. `x` and `y` change only
// when both numbers are good, and the casts rely on kMaxCoordinate fitting in an int.
bool coordinates(const std::vector<std::string>& words, size_t first, int& x, int& y,
                 std::string& error) {
    uint64_t a, b;
    if (!number(words[first], kMaxCoordinate, a, error) ||
        !number(words[first + 1], kMaxCoordinate, b, error))
        return false;
    x = int(a);
    y = int(b);
    return true;
}

// The month must already be from 1 to 12, since it indexes the table. February gets its 29th day
// in 2024 and 2000, but not in 2100, a century that 400 doesn't divide.
bool days_in_month_hold(const Date& d) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    const int days = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    return d.day >= 1 && d.day <= days;
}

// "YYYY-MM-DD" and "HH:MM:SS", the month from 1 to 12.
bool date(const std::string& day, const std::string& time, Date& out, std::string& error) {
    // Set in advance so that every fault of form below can just return false. An impossible date
    // replaces it and a good one clears it.
    error = "date attendue sous la forme AAAA-MM-JJ HH:MM:SS, par exemple 2024-03-18 09:59:58";
    auto digits = [](const std::string& s, size_t at, size_t n, int& value) {
        value = 0;
        for (size_t k = at; k < at + n; ++k) {
            if (k >= s.size() || s[k] < '0' || s[k] > '9') return false;
            value = value * 10 + (s[k] - '0');
        }
        return true;
    };
    // The two lengths are tested first, which makes the fixed positions of the separators readable
    // in what follows.
    if (day.size() != 10 || time.size() != 8 || day[4] != '-' || day[7] != '-' || time[2] != ':' ||
        time[5] != ':')
        return false;
    if (!digits(day, 0, 4, out.year) || !digits(day, 5, 2, out.month) || !digits(day, 8, 2, out.day) ||
        !digits(time, 0, 2, out.hours) || !digits(time, 3, 2, out.minutes) ||
        !digits(time, 6, 2, out.seconds))
        return false;
    // The order matters: the month's range is tested before days_in_month_hold() uses it. Years
    // before 1970 are refused, so the scenario's start, counted in seconds since 1970-01-01, is
    // never negative.
    if (out.year < 1970 || out.month < 1 || out.month > 12 || !days_in_month_hold(out) ||
        out.hours > 23 || out.minutes > 59 || out.seconds > 59) {
        error = "date impossible « " + day + " " + time + " » (années depuis 1970, mois de 01 à 12)";
        return false;
    }
    error.clear();
    return true;
}

// ScenarioSource hands this name to ReplayEngine::checkpoint(), which makes a file name of it.
// With only these characters it can hold no slash, dot or space.
bool valid_name(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// A decimal from 0 to 1 with at most six digits after the point ("0.1", "1", ".25").
bool fraction(const std::string& word, double& value) {
    // The length limit also keeps the sum small; the range itself is checked at the end.
    if (word.empty() || word.size() > 8) return false;
    double whole = 0, scale = 1;
    bool point = false, digit = false;
    for (char c : word) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
            // After the point each digit weighs a tenth of the one before: "0.25" adds 2 × 0.1,
            // then 5 × 0.01. A second point falls through to the refusal below.
            if (point) {
                scale /= 10;
                whole += (c - '0') * scale;
            } else {
                whole = whole * 10 + (c - '0');
            }
        } else {
            return false;
        }
    }
    value = whole;
    // `digit` refuses a point standing alone, while "1." and ".5" both pass. `value` is written
    // even when it is above 1, so only the returned answer tells whether it may be used.
    return digit && value <= 1;
}

// The options of a checkpoint after its name: threshold=F, weight=N, mask=X,Y,W,H.
bool checkpoint_option(const std::string& word, Step& step, std::string& error) {
    // Cuts at the first `=`. Without one, `key` is the whole word, which is why each branch tests
    // `equals` again: a bare `threshold` must end as an unknown option. A threshold or weight
    // given twice keeps the last value, whereas masks add up.
    const size_t equals = word.find('=');
    const std::string key = word.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
    if (equals != std::string::npos && key == "threshold") {
        if (fraction(value, step.threshold)) return true;
        error = "seuil attendu de 0 à 1 (par exemple threshold=0.1) au lieu de " + quoted(value);
        return false;
    }
    if (equals != std::string::npos && key == "weight") {
        uint64_t weight;
        if (!number(value, 1000, weight, error)) return false;
        if (weight == 0) {
            error = "un poids va de 1 à 1000";
            return false;
        }
        step.weight = int(weight);
        return true;
    }
    if (equals != std::string::npos && key == "mask") {
        if (step.masks.size() >= kMaxMasks) {
            error = "trop de masques (au plus " + std::to_string(kMaxMasks) + " par point de contrôle)";
            return false;
        }
        // Starts with one empty part, and each comma opens another. "1,2,3,4," therefore gives
        // five parts and is refused for its form, while "1,,3,4" gives four and number() refuses
        // the empty one.
        std::vector<std::string> parts(1);
        for (char c : value) {
            if (c == ',') parts.emplace_back();
            else parts.back().push_back(c);
        }
        uint64_t n[4];
        if (parts.size() != 4) {
            error = "masque attendu sous la forme mask=X,Y,LARGEUR,HAUTEUR";
            return false;
        }
        for (int k = 0; k < 4; ++k)
            if (!number(parts[k], kMaxCoordinate, n[k], error)) return false;
        step.masks.push_back(Mask{int(n[0]), int(n[1]), int(n[2]), int(n[3])});
        return true;
    }
    error = "option de point de contrôle inconnue " + quoted(word) +
            " (threshold=, weight= ou mask=)";
    return false;
}

// Key names are taken in any letter case, unlike the step's verb. A negative code from
// key_from_name() is the sign that the name is unknown.
bool step_key(const std::string& word, Step& step, std::string& error) {
    step.key = key_from_name(word);
    if (step.key >= 0) return true;
    error = "touche inconnue " + quoted(word);
    return false;
}

// `words` must hold at least the verb. Only the fields that the step's kind uses are filled; on
// failure the step may be half filled, and parse() drops it.
bool parse_step(const std::vector<std::string>& words, Step& step, std::string& error) {
    const std::string& verb = words[0];
    const size_t args = words.size() - 1;
    // Checks the number of arguments and writes the expected form when it is wrong. Used as the
    // left side of `&&`, it also keeps `words[1]` and `words[2]` from being read when they are
    // missing.
    auto want = [&](size_t n, const char* form) {
        if (args == n) return true;
        error = std::string("« ") + verb + " » s'écrit « " + form + " »";
        return false;
    };
    if (verb == "idle") {
        step.kind = StepKind::IDLE;
        return want(0, "idle");
    }
    if (verb == "checkpoint") {
        step.kind = StepKind::CHECKPOINT;
        // With no argument this call can only fail; it is made for its message. The same goes for
        // the one in `click`.
        if (args < 1) return want(1, "checkpoint NOM");
        if (!valid_name(words[1])) {
            error = "nom de point de contrôle invalide " + quoted(words[1]) +
                    " (de 1 à 64 lettres ASCII, chiffres, « _ » ou « - »)";
            return false;
        }
        // The name goes in the same field as a `type` step's text. parse() reads it there to find
        // duplicates, and the scenario source to take the checkpoint.
        step.text = words[1];
        for (size_t k = 2; k < words.size(); ++k)
            if (!checkpoint_option(words[k], step, error)) return false;
        return true;
    }
    if (verb == "type") {
        step.kind = StepKind::TYPE;
        return want(1, "type \"TEXTE\"") && unquote(words[1], step.text, error);
    }
    if (verb == "key" || verb == "press" || verb == "release") {
        step.kind = verb == "key" ? StepKind::KEY : verb == "press" ? StepKind::PRESS
                                                                    : StepKind::RELEASE;
        return want(1, (verb + " NOM_DE_TOUCHE").c_str()) && step_key(words[1], step, error);
    }
    if (verb == "click") {
        step.kind = StepKind::CLICK;
        if (args != 2 && args != 3) return want(3, "click X Y left|middle|right");
        if (!coordinates(words, 1, step.x, step.y, error)) return false;
        // The button may be left out: `click 10 20` is a left click.
        const std::string button = args == 3 ? words[3] : "left";
        if (button == "left") step.button = ZARN_BUTTON_LEFT;
        else if (button == "middle") step.button = ZARN_BUTTON_MIDDLE;
        else if (button == "right") step.button = ZARN_BUTTON_RIGHT;
        else {
            error = "bouton inconnu " + quoted(button) + " (left, middle ou right)";
            return false;
        }
        return true;
    }
    if (verb == "move") {
        step.kind = StepKind::MOVE;
        return want(2, "move X Y") && coordinates(words, 1, step.x, step.y, error);
    }
    if (verb == "after" || verb == "at") {
        // Both take milliseconds, but the source counts `after` from the previous step and `at`
        // from the start of the replay. An `at` whose time has already passed lets the next step
        // run at once.
        step.kind = verb == "after" ? StepKind::AFTER : StepKind::AT;
        return want(1, (verb + " MS").c_str()) && number(words[1], kMaxMs, step.ms, error);
    }
    if (verb == "close") {
        step.kind = StepKind::CLOSE;
        return want(0, "close");
    }
    error = "étape inconnue " + quoted(verb) +
            " (idle, checkpoint, type, key, press, release, click, move, after, at ou close)";
    return false;
}

// Handles one line before the `---`. Keys may come in any order and all are optional: one that
// isn't given leaves the value that Header starts with.
bool parse_header_line(const std::vector<std::string>& words, Header& header,
                       std::vector<std::string>& seen, std::string& error) {
    const std::string& key = words[0];
    const size_t args = words.size() - 1;
    static const char* const kKeys[] = {"seed", "date", "pointer", "gap", "grace", "idle-timeout", "limit"};
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (!known) {
        error = "clé d'en-tête inconnue " + quoted(key) +
                " (seed, date, pointer, gap, grace, idle-timeout ou limit, puis ---)";
        return false;
    }
    for (const std::string& before : seen) {
        if (before == key) {
            error = "clé d'en-tête « " + key + " » donnée deux fois";
            return false;
        }
    }
    // Noted before its value is read, which is harmless since a bad value ends the whole reading.
    seen.push_back(key);
    auto want = [&](size_t n, const char* form) {
        if (args == n) return true;
        error = "« " + key + " » s'écrit « " + form + " »";
        return false;
    };
    if (key == "seed") return want(1, "seed N") && number(words[1], UINT64_MAX, header.seed, error);
    if (key == "date")
        return want(2, "date AAAA-MM-JJ HH:MM:SS") && date(words[1], words[2], header.date, error);
    if (key == "pointer")
        return want(2, "pointer X Y") &&
               coordinates(words, 1, header.pointer_x, header.pointer_y, error);
    // Four keys are left here and share one form, a time in milliseconds. The last branch is
    // `idle-timeout`, as the list of known keys has already excluded anything else.
    uint64_t* target = key == "gap"     ? &header.gap_ms
                       : key == "grace" ? &header.grace_ms
                       : key == "limit" ? &header.limit_ms
                                        : &header.idle_timeout_ms;
    if (!want(1, (key + " MS").c_str()) || !number(words[1], kMaxMs, *target, error)) return false;
    // A limit of 0 would stop the run at its first anchor, and a gap of 0 would make a press and
    // its release due at the same instant. The other two may be 0: the run then ends with its last
    // step, or an `idle` times out as soon as it is reached.
    if ((key == "gap" || key == "limit") && *target == 0) {
        error = "« " + key + " » ne peut pas valoir 0";
        return false;
    }
    return true;
}

}  // namespace

int key_from_name(const std::string& name) {
    for (const KeyName& k : kKeyNames)
        if (same_ignoring_case(name, k.name)) return k.code;
    return -1;
}

// Gives the name in the table's own letter case, so "a" but "RETURN", and an empty string for a
// code that isn't there.
std::string key_name(int code) {
    for (const KeyName& k : kKeyNames)
        if (k.code == code) return k.name;
    return "";
}

std::vector<uint32_t> code_points(const std::string& utf8) {
    std::vector<uint32_t> out;
    uint32_t c;
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = utf8_sequence(utf8, i, c);
        // Invalid UTF-8 ends the list without an error, leaving the characters before it. The
        // callers that need the whole text run valid_utf8() first.
        if (n == 0) break;
        out.push_back(c);
        i += n;
    }
    return out;
}

// Gives the key and modifier that go with a typed character; the source sends the character itself
// as a separate text input. When no key of the table matches, as for "é" or "%", `key` keeps the
// value TypedKey starts with.
TypedKey key_for_character(uint32_t c) {
    TypedKey typed;
    if (c >= 'A' && c <= 'Z') {
        // Keys are named by the lowercase letter, so "A" is the key `a` with Shift.
        typed.key = int(c - 'A' + 'a');
        typed.modifier = ZARN_KMOD_LSHIFT;
        return typed;
    }
    if (c == 0x20AC) {
        typed.key = ZARN_KEYBOARD_EURO;
        return typed;
    }
    if (c > ' ' && c < 0x7F) {
        // the ASCII characters that name a key: their code is the character's
        for (const KeyName& k : kKeyNames)
            if (k.code == int(c)) typed.key = k.code;
        // No Shift is added for punctuation: "!" gives the EXCLAIM key by itself, whatever keys a
        // real keyboard would need.
        return typed;
    }
    if (c == ' ') {
        typed.key = ZARN_KEYBOARD_SPACE;
        return typed;
    }
    // capitals of Latin-1 (À to Þ but ×) and of Latin Extended-A (even code points, but
    // the few pairs that run odd-even and the letters without a pair) get Shift
    const bool latin1_capital = c >= 0xC0 && c <= 0xDE && c != 0xD7;
    // In these two ranges the capital has the odd code: Ž is U+017D and ž U+017E. Elsewhere in the
    // block it is the even one, as with Ā, U+0100, and ā, U+0101.
    const bool odd_pairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    const bool extended_capital = c >= 0x100 && c <= 0x17F && c != 0x138 && c != 0x149 &&
                                  c != 0x17F && (odd_pairs ? c % 2 == 1 : c % 2 == 0);
    if (latin1_capital || extended_capital || c == 0x178) typed.modifier = ZARN_KMOD_LSHIFT;
    return typed;
}

bool parse(const std::string& text, Scenario& out, std::string& error) {
    // Starts again from the defaults, so nothing is left of an earlier scenario. After a failure
    // `out` may hold the lines read before the fault and must not be played.
    out = Scenario();
    if (text.size() > kMaxBytes) {
        error = "scénario trop grand (" + std::to_string(text.size()) + " octets, au plus " +
                std::to_string(kMaxBytes) + ")";
        return false;
    }
    std::vector<std::string> seen;
    std::map<std::string, int> checkpoints;  // name, line
    bool in_steps = false;
    size_t line_number = 0;
    // Kept apart from `error` because the helpers don't know the line: they write here, and `fail`
    // puts "ligne N : " in front.
    std::string line_error;
    // The second condition makes an empty text go round once, so that it is refused as not being a
    // scenario. A newline at the very end doesn't open another line.
    for (size_t start = 0; start < text.size() || line_number == 0;) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++line_number;
        auto fail = [&](const std::string& what) {
            error = "ligne " + std::to_string(line_number) + " : " + what;
            return false;
        };
        // Accepts CRLF files by dropping one carriage return, before the length is measured. Any
        // other one is refused below as a control character.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kMaxLineBytes)
            return fail("ligne trop longue (au plus " + std::to_string(kMaxLineBytes) + " octets)");
        if (!valid_utf8(line)) return fail("texte qui n'est pas de l'UTF-8 valide");
        for (uint32_t c : code_points(line))
            if (c != '\t' && is_control(c)) return fail("caractère de commande dans la ligne");
        if (line_number == 1) {
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
            // Only blanks at the end of this line are forgiven. A comment after the 1, or a byte
            // order mark before the first letter, makes it fail.
            if (line == "ZARN-SCENARIO 1") continue;
            if (line.compare(0, 14, "ZARN-SCENARIO ") == 0) {
                std::vector<std::string> words;
                std::string ignored;
                // The result is ignored on purpose: the line is already refused, and the words
                // only choose between two messages. "ZARN-SCENARIO 1 x" is told the exact form,
                // "ZARN-SCENARIO 2" that its version is unknown.
                split_words(line.substr(14), words, ignored);
                if (words.empty() || words[0] == "1")
                    return fail("la première ligne doit être exactement « ZARN-SCENARIO 1 »");
                return fail("version de scénario inconnue " + quoted(words[0]) +
                            " : cette bibliothèque lit la version 1");
            }
            return fail("ce n'est pas un scénario : la première ligne doit être « ZARN-SCENARIO 1 »");
        }
        std::vector<std::string> words;
        if (!split_words(line, words, line_error)) return fail(line_error);
        // Blank and comment-only lines are skipped in the header and in the steps, but they are
        // counted, so the numbers match what an editor shows.
        if (words.empty()) continue;
        if (!in_steps) {
            // Only the first `---` separates. With other words after it, it is read as an unknown
            // header key, and a second one as an unknown step.
            if (words[0] == "---" && words.size() == 1) {
                in_steps = true;
                continue;
            }
            if (!parse_header_line(words, out.header, seen, line_error)) return fail(line_error);
            continue;
        }
        if (out.steps.size() >= kMaxSteps)
            return fail("trop d'étapes (au plus " + std::to_string(kMaxSteps) + ")");
        Step step;
        // Kept for the run: the source names this line when an `idle` times out or the program
        // ends too early.
        step.line = int(line_number);
        if (!parse_step(words, step, line_error)) return fail(line_error);
        if (step.kind == StepKind::CHECKPOINT) {
            // emplace() leaves an existing entry as it is, so on a duplicate `named.first` still
            // holds the line where the name was first given.
            const auto named = checkpoints.emplace(step.text, step.line);
            if (!named.second)
                return fail("point de contrôle « " + step.text + " » déjà donné ligne " +
                            std::to_string(named.first->second));
        }
        out.steps.push_back(std::move(step));
    }
    // The number is that of the last line read. Once the separator has been seen, having no step
    // at all is accepted: the source then counts its scenario as finished straight away.
    if (!in_steps) {
        error = "ligne " + std::to_string(line_number) + " : la ligne « --- » qui sépare l'en-tête des étapes manque";
        return false;
    }
    return true;
}

}  // namespace scenario
}  // namespace zarn
