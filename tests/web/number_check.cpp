// Checks that the web's replacement for std::from_chars on doubles reads exactly what the
// desktop's std::from_chars reads: the same end, the same error and the same value, on a
// table of hard cases and on many random strings of number characters.
// Built and run on the desktop by tools/test_web.sh.
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "../../src/platform/number.h"

namespace {

int failures = 0;

void check(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    double want = 12345, got = 12345;
    const std::from_chars_result a = std::from_chars(first, last, want, std::chars_format::general);
    const std::from_chars_result b = zarn::from_chars_double(first, last, got);
    const bool same_value = a.ec != std::errc() || (std::isnan(want) && std::isnan(got)) ||
                            std::memcmp(&want, &got, sizeof want) == 0;
    if (a.ptr != b.ptr || a.ec != b.ec || !same_value) {
        ++failures;
        std::printf("différence sur \"%s\" : fin %td/%td, erreur %d/%d, valeur %.17g/%.17g\n",
                    text.c_str(), a.ptr - first, b.ptr - first, int(a.ec), int(b.ec), want, got);
    }
}

}  // namespace

int main() {
    // clang-format off
    const char* table[] = {
        "", "0", "-0", "+1", "1", "-1", "12.5", ".5", "5.", ".", "-.", "-", "--1", "1e", "1e+",
        "1e-", "1e5", "1E5", "1e+5", "1e-5", "1.5e3x", "1,5", " 1", "1 ", "0x10", "0x", "1p3",
        "inf", "-inf", "INF", "Infinity", "infinit", "infinityy", "nan", "NaN", "nan(1a_)", "nan(",
        "nan()", "nan(!)", "-nan", "in", "na", "e5", "1e400", "-1e400", "1e-400", "1e-310",
        "2.2250738585072014e-308", "4.9406564584124654e-324", "1.7976931348623157e308",
        "1.7976931348623159e308", "0.1", "3.14159265358979323846264338327950288",
        "000000000000000000000000000000000000001", "1e0000000000000000000000000000000000002",
        "123456789012345678901234567890", "0.000000000000000000000000000000000000000000001e10",
        "1..2", "1.2.3", "1e5e5", "١", "1\xc3\xa9",
    };
    // clang-format on
    for (const char* t : table) check(t);

    // Random strings over the characters a number is made of.
    const char alphabet[] = "0123456789.-+eEinfatyINFATY()x ";
    std::mt19937 random(20261221);
    for (int i = 0; i < 200000; ++i) {
        std::string s(random() % 12, ' ');
        for (char& c : s) c = alphabet[random() % (sizeof alphabet - 1)];
        check(s);
    }
    // The same under a locale whose decimal point is a comma, when the machine has one.
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        check("1.5");
        check("1,5");
    }
    std::printf("%s : %d différence(s)\n", failures ? "ÉCHEC" : "OK", failures);
    return failures ? 1 : 0;
}
