/* ZARN colours: 32-bit values made by ZARN_rgba, and the named colours of the X colour database. */
#ifndef ZARN_COLOR_H
#define ZARN_COLOR_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A colour with its opacity. Make one with ZARN_rgba(); treat the value as opaque. */
typedef uint32_t ZARN_Color;

/* Alpha of a fully transparent colour. */
#define ZARN_ALPHA_TRANSPARENT 0
/* Alpha of a fully opaque colour. */
#define ZARN_ALPHA_OPAQUE 255

/* Returns the colour of the given red, green, blue and alpha components (each 0 to 255).
 * An alpha below 255 makes drawings blend with what lies under them. Needs no window. */
ZARN_Color ZARN_rgba(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

#ifdef __cplusplus
}
#endif

#endif
