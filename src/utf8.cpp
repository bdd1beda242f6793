// UTF-8 as the library checks it: the length of one valid sequence, and a text's invalid bytes
// escaped (for messages) or replaced by U+FFFD (for what is drawn).
#include <cstdint>
#include <cstdio>
#include <string>

#include "utf8.h"

namespace zarn {

// Length of the valid UTF-8 sequence at s[i] (shortest form, no surrogate, at most U+10FFFF),
// or 0 when the bytes there are not one.
size_t utf8_length_at(const unsigned char* s, size_t i, size_t n) {
    const unsigned char c = s[i];
    size_t length;
    uint32_t code, min;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        code = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        code = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        code = c & 0x07;
        min = 0x10000;
    } else return 0;
    if (i + length > n) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (s[i + k] & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

namespace {

// The `size` bytes of `text`, each byte that is not part of valid UTF-8 replaced by what
// `replace` appends for it.
template <class Replace>
std::string repair_utf8(const char* text, size_t size, Replace replace) {
    std::string out;
    out.reserve(size);
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < size;) {
        const size_t length = utf8_length_at(s, i, size);
        if (length == 0) {
            replace(out, s[i]);
            ++i;
        } else {
            out.append(text + i, length);
            i += length;
        }
    }
    return out;
}

}  // namespace

std::string escape_invalid_utf8(const char* text, size_t size) {
    return repair_utf8(text, size, [](std::string& out, unsigned char byte) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(byte));
        out += escaped;
    });
}

std::string sanitize_utf8(const char* text) {
    if (!text) return std::string();
    return repair_utf8(text, std::char_traits<char>::length(text), [](std::string& out, unsigned char) {
        out += "\xEF\xBF\xBD";  // U+FFFD, the replacement character
    });
}

// True when `text` is valid UTF-8 (then it needs no replacement).
bool valid_utf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        const size_t length = utf8_length_at(s, i, text.size());
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace zarn
