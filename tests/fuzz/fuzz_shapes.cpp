// Fuzzes every drawing call with extreme arguments: coordinates near INT_MIN and INT_MAX or far
// off the window, huge, zero and negative radii and sizes, and polygons and curves of many
// points. The input's bytes choose the calls and their arguments, in turn; drawing goes to a
// small window of SDL's offscreen driver.
#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <vector>

#include "ZARN/ZARN_shape.h"
#include "ZARN/ZARN_window.h"
#include "common.h"

namespace {

// A coordinate or a size: most often near the window, else at the ends of int's range,
// else anything.
int number(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: return in.ConsumeIntegralInRange<int>(-400, 400);
        case 1: return INT_MAX - in.ConsumeIntegralInRange<int>(0, 1000);
        case 2: return INT_MIN + in.ConsumeIntegralInRange<int>(0, 1000);
        default: return in.ConsumeIntegral<int>();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start();
    ZARN_create_window("fuzz", "fuzz", 320, 240);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<int> xs, ys;
    for (int calls = 0; calls < 16 && in.remaining_bytes() > 0; ++calls) {
        const int call = in.ConsumeIntegralInRange<int>(0, 10);
        const ZARN_Color colour = in.ConsumeIntegral<uint32_t>();
        const int a = number(in), b = number(in), c = number(in), d = number(in);
        switch (call) {
            case 0: ZARN_draw_point(a, b, colour); break;
            case 1: ZARN_draw_line(a, b, c, d, colour); break;
            case 2: ZARN_draw_rectangle(a, b, c, d, colour); break;
            case 3: ZARN_draw_filled_rectangle(a, b, c, d, colour); break;
            case 4: ZARN_draw_circle(a, b, c, colour); break;
            case 5: ZARN_draw_filled_circle(a, b, c, colour); break;
            case 6: ZARN_draw_ellipse(a, b, c, d, colour); break;
            case 7: ZARN_draw_filled_ellipse(a, b, c, d, colour); break;
            default: {
                // up to 2000 points, or a count that the arrays do not hold (n below 1)
                const int n = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(-2, 2000)
                                               : in.ConsumeIntegralInRange<int>(0, 8);
                xs.assign(size_t(n > 0 ? n : 0), 0);
                ys.assign(xs.size(), 0);
                for (size_t i = 0; i < xs.size(); ++i) {
                    xs[i] = in.remaining_bytes() > 0 ? number(in) : int(unsigned(a) + unsigned(i));
                    ys[i] = in.remaining_bytes() > 0 ? number(in) : int(unsigned(b) - unsigned(i));
                }
                const int* px = n > 0 ? xs.data() : nullptr;
                const int* py = n > 0 ? ys.data() : nullptr;
                if (call == 8) ZARN_draw_polygon(px, py, n, colour);
                else if (call == 9) ZARN_draw_filled_polygon(px, py, n, colour);
                else ZARN_draw_bezier_curve(px, py, n, colour);
            }
        }
    }
    return 0;
}
