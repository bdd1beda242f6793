/* ZARN library information: name, version, licence and source address. */
#ifndef ZARN_INFO_H
#define ZARN_INFO_H

#include "ZARN_export.h"
ZARN_BEGIN_DECLS

/* The four operations below return zero-terminated UTF-8 strings that belong to the library:
 * the caller never frees or changes them. Each returns the same string on every call; none
 * needs a window or can fail. */

/* Returns the library's name: "ZARN". */
const char* ZARN_get_package_name(void);

/* Returns the library's version, as major.minor.patch (for instance "0.1.0"). */
const char* ZARN_get_version(void);

/* Returns the short name of the licence under which the library and its examples are
 * distributed, the GNU General Public License, version 3 or any later version; it fits
 * "la licence %s". The full text is in the file gpl.txt of the source directory. */
const char* ZARN_get_licence(void);

/* Returns the address where the library's source code can be fetched, on one line. It is
 * chosen when the library is configured (CMake variable ZARN_SOURCE_URL; by default the
 * file:// address of the source directory it was built from). */
const char* ZARN_get_web_distribution(void);

ZARN_END_DECLS

#endif
