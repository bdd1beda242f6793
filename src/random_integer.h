// The mapping of a random generator's 64-bit words to an integer of a range, every integer of
// it as likely. It is the library's own, so that the same words give the same integers
// whatever the C++ library (whose uniform_int_distribution may map them otherwise).
#pragma once

#include <cstdint>

namespace zarn {

// An integer of [lower, upper] (lower <= upper) from the words `next()` gives: a word taken
// modulo the range's size, drawing again the few highest words that would make the lowest
// integers of the range likelier (at most one word in 2^32 for a range of ints).
template <class Next>
int64_t uniform_integer(Next&& next, int64_t lower, int64_t upper) {
    const uint64_t size = uint64_t(upper) - uint64_t(lower) + 1;  // 0: the whole 64-bit range
    if (size == 0) return int64_t(next());
    const uint64_t unfair = (0 - size) % size;  // 2^64 mod size: the words left over at the top
    for (;;) {
        const uint64_t word = next();
        if (word >= unfair) return int64_t(uint64_t(lower) + word % size);
    }
}

}  // namespace zarn
