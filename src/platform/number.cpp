// Decimal numbers read without std::from_chars for doubles, which the web's C++ library
// lacks (the web's platform layer reads numbers with it): the syntax is checked here, then the C library converts the checked characters.
#include "number.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include <locale.h>

namespace zarn {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The C locale, whose decimal point is '.', whatever locale the program has chosen.
locale_t c_locale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Whether [p, last) starts with `word` in any case.
bool starts_with_word(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p) {
        if (p == last || lower(*p) != *word) return false;
    }
    return true;
}

}  // namespace

std::from_chars_result from_chars_double(const char* first, const char* last, double& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;

    // Infinities and not-a-numbers.
    if (starts_with_word(p, last, "inf")) {
        p += 3;
        if (starts_with_word(p, last, "inity")) p += 5;
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {p, std::errc()};
    }
    if (starts_with_word(p, last, "nan")) {
        p += 3;
        // "nan(chars)": letters, digits and '_' between the parentheses, else only "nan" is read.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (is_digit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return {p, std::errc()};
    }

    // Digits, with at most one point, and at least one digit.
    const char* digits = p;
    size_t count = 0;
    bool nonzero = false;
    while (p != last && is_digit(*p)) nonzero |= *p != '0', ++p, ++count;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && is_digit(*p)) nonzero |= *p != '0', ++p, ++count;
    }
    if (count == 0) return {first, std::errc::invalid_argument};
    // An exponent counts only if digits follow it.
    if (p != last && lower(*p) == 'e') {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && is_digit(*q)) {
            while (q != last && is_digit(*q)) ++q;
            p = q;
        }
    }

    // The checked characters alone go to the C library, read in the C locale.
    const std::string number(digits, p);
    // Out of range: too large for a double, or so small that nothing of it is left; a
    // number that only loses precision (a subnormal one) is read, whatever errno says.
    const double magnitude = strtod_l(number.c_str(), nullptr, c_locale());
    if (std::isinf(magnitude) || (magnitude == 0 && nonzero)) {
        return {p, std::errc::result_out_of_range};
    }
    value = negative ? -magnitude : magnitude;
    return {p, std::errc()};
}

}  // namespace zarn
