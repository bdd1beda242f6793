/* ZARN random values: integers, reals and truth values from one generator. */
#ifndef ZARN_RANDOM_H
#define ZARN_RANDOM_H

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* The three operations draw from one pseudo-random generator (a 64-bit Mersenne Twister),
 * seeded once per run, at the first draw, from the system's entropy source: two runs print
 * different values. They need no window and no earlier call. */

/* Returns an integer drawn at random between `lower` and `upper`, both included, each value
 * equally likely. The bounds may come in either order: (100, 3) draws like (3, 100); with
 * equal bounds the result is that bound. */
int ZARN_get_random_integer(int lower, int upper);

/* Returns a real drawn at random, uniformly, between `lower` included and `upper` excluded:
 * lower <= result < upper. Swapped bounds are put back in order first, so the smaller bound
 * can be drawn and the larger one not; with equal bounds the result is that bound. With an
 * infinite or NaN bound the result is NaN. */
double ZARN_get_random_double(double lower, double upper);

/* Returns a truth value drawn at random: 1 (true) or 0 (false), each with probability 1/2. */
int ZARN_get_random_boolean(void);

ZARN_END_DECLS

#endif
