// Colours: ZARN_Color packs red, green, blue and alpha as 0xAARRGGBB, the layout of the
// off-screen image's pixels, so that drawing needs no conversion.
#include "internal.h"

extern "C" ZARN_Color ZARN_rgba(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    return zarn::make_color(red, green, blue, alpha);
}
