// Fuzzes the image loader: the input is written to a file and loaded; an image that loads is
// measured, read, cut and resized, as a program would use it.
#include <string>

#include "ZARN/ZARN_image.h"
#include "common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZARN_Image* image = ZARN_load_image(fuzz::write_file("input", data, size).c_str());
    if (!image) return 0;
    int width = 0, height = 0;
    ZARN_get_image_size(image, &width, &height);
    int red, green, blue, alpha;
    ZARN_get_pixel_on_image(image, width - 1, height - 1, &red, &green, &blue, &alpha);
    ZARN_free_image(ZARN_copy_partial_image(image, width / 2, height / 2, width, height));
    if (width <= 256 && height <= 256) ZARN_resize_image_with_proportions(image, 17, 9);
    ZARN_free_image(image);
    return 0;
}
