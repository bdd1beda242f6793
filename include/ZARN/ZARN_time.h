/* ZARN clocks: time since the program started, and the local date. */
#ifndef ZARN_TIME_H
#define ZARN_TIME_H

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* Returns the number of milliseconds elapsed since the program started (since the library
 * was loaded, on a clock that setting the system's date does not move). It grows with real
 * time and never goes back; after about 24 days, when it no longer fits an int, it stays at
 * INT_MAX. Needs no window. */
int ZARN_get_time(void);

/* Writes the current local date and time of day (in the time zone the system or the TZ
 * environment variable sets), all read from one instant:
 *   seconds 0 to 59, minutes 0 to 59, hours 0 to 23,
 *   day of the month 1 to 31, month 0 to 11 (0 is January, 11 December),
 *   year in full (2009 for 2009), day of the week 0 to 6 (0 is Sunday, 1 Monday, 6 Saturday).
 * Any pointer may be NULL: that field is then not written. Needs no window. */
void ZARN_get_date(int* seconds, int* minutes, int* hours, int* day, int* month, int* year,
                   int* day_of_the_week);

ZARN_END_DECLS

#endif
