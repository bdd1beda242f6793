// UTF-8 as the library checks it (utf8.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarn {

// The `size` bytes of `text` with each byte that is not part of valid UTF-8 shown as \xNN.
std::string escape_invalid_utf8(const char* text, size_t size);
// Length of the valid UTF-8 sequence at s[i] of the n bytes at s (shortest form, no surrogate,
// at most U+10FFFF), or 0 when the bytes there are not one.
size_t utf8_length_at(const unsigned char* s, size_t i, size_t n);
// Replaces every invalid UTF-8 sequence of `text` by U+FFFD.
std::string sanitize_utf8(const char* text);
// True when `text` is valid UTF-8 (then it needs no replacement).
bool valid_utf8(std::string_view text);

}  // namespace zarn
