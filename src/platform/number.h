// Reading a decimal number where the C++ library has no std::from_chars for doubles (the
// web's): the same inputs as std::from_chars(first, last, value, std::chars_format::general).
#pragma once

#include <charconv>

namespace zarn {

// Reads the longest decimal number at `first`: an optional '-', digits with at most one '.',
// at least one digit, an optional exponent (e or E, an optional sign, digits); or "inf",
// "infinity", "nan" or "nan(chars)" in any case. No blank, '+' or hexadecimal form is taken.
// On success `ptr` is past the number and `ec` is errc(); a number out of a double's range
// gives errc::result_out_of_range; no number gives errc::invalid_argument with `ptr` = first.
// The point is always '.', whatever the locale.
std::from_chars_result from_chars_double(const char* first, const char* last, double& value);

}  // namespace zarn
