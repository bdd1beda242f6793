// Fuzzes text measuring, box layout and text drawing on arbitrary bytes (UTF-8 or not) and
// arbitrary numbers: the input's last bytes give the positions, sizes, spacing and placement,
// the rest is the text. Drawing goes to a small window of SDL's offscreen driver.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "ZARN/ZARN_text.h"
#include "ZARN/ZARN_window.h"
#include "common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start();
    ZARN_create_window("fuzz", "fuzz", 320, 240);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    int x = in.ConsumeIntegral<int>();
    int y = in.ConsumeIntegral<int>();
    int width = in.ConsumeIntegral<int>();
    int height = in.ConsumeIntegral<int>();
    int spacing = in.ConsumeIntegral<int>();
    int justification = in.ConsumeIntegralInRange<int>(-1, 3);
    int horizontal = in.ConsumeIntegralInRange<int>(-1, 3);
    int vertical = in.ConsumeIntegralInRange<int>(-1, 3);
    // Small positions and sizes most of the time, so that something is drawn in the window.
    if (in.ConsumeBool()) {
        x %= 400, y %= 300, width %= 400, height %= 300, spacing %= 40;
    }
    std::string text = in.ConsumeRemainingBytesAsString();
    const char* t = text.c_str();

    int w = 0, h = 0;
    ZARN_get_size_of_text(t, &w, &h);
    ZARN_get_size_of_adapted_text_box(t, spacing, &w, &h);
    ZARN_draw_text(x, y, t, 0xFFFFFFFF);
    ZARN_draw_adapted_text_box(x, y, t, spacing, 0xFFFF0000, 0xFF00FF00, 0x800000FF, justification);
    ZARN_draw_text_box(x, y, width, height, t, spacing, 0xFFFF0000, 0xFF00FF00, 0x800000FF,
                       justification, horizontal, vertical);
    fuzz::reset_texts();
    return 0;
}
