// The canvas on its own, without a window: each of its writers records what it touches, so
// that a clear with the colour of the last clear, which rewrites only the dirty spans, leaves
// exactly the pixels of a full clear; and a region saved and put back is the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "canvas.h"

namespace {

constexpr int kW = 37, kH = 23;
constexpr ZARN_Color kGrey = 0xFF404040u, kRed = 0xFFFF0000u, kGlass = 0x6600FF00u;

// A canvas of kW x kH, cleared once with kGrey: its dirty spans are known from then on.
zarn::Canvas cleared_canvas() {
    zarn::Canvas canvas;
    std::vector<uint32_t> pixels(size_t(kW) * kH, 0xFF000000u);
    canvas.adopt(kW, kH, pixels);
    canvas.clear(kGrey);
    return canvas;
}

bool only(const zarn::Canvas& canvas, ZARN_Color c) {
    for (uint32_t p : canvas.pixels())
        if (p != c) return false;
    return true;
}

struct Writer {
    const char* name;
    std::function<void(zarn::Canvas&)> write;
};

TEST(CanvasWriters, EachLeavesTheNextClearAsAFullClear) {
    // a region of another canvas, to be put partly outside this one
    zarn::Canvas other;
    std::vector<uint32_t> red(size_t(50) * 40, kRed);
    other.adopt(50, 40, red);
    zarn::Region far_region;
    other.save(0, 0, 50, 40, far_region);
    far_region.x = kW - 5;
    far_region.y = 3;
    const Writer writers[] = {
        {"fill_span", [](zarn::Canvas& c) { c.fill_span(4, 3, 30, kRed); }},
        {"fill_span of one pixel at the last column", [](zarn::Canvas& c) { c.fill_span(kH - 1, kW - 1, kW - 1, kRed); }},
        {"blend_span, opaque", [](zarn::Canvas& c) { c.blend_span(0, 0, kW - 1, kRed); }},
        {"blend_span, translucent, ends reversed and outside", [](zarn::Canvas& c) { c.blend_span(7, 900, -900, kGlass); }},
        {"writable_row", [](zarn::Canvas& c) {
             uint32_t* row = c.writable_row(9, 10, 12);
             for (int x = 10; x <= 12; ++x) row[x] = kRed;
         }},
        {"writable_everywhere", [](zarn::Canvas& c) { c.writable_everywhere()[size_t(20) * kW + 33] = kRed; }},
        {"put, a region partly outside", [&](zarn::Canvas& c) { c.put(far_region); }},
        {"resize, black where it grew", [](zarn::Canvas& c) { c.resize(kW + 3, kH); }},
    };
    for (const Writer& w : writers) {
        for (bool drawn_before : {false, true}) {
            zarn::Canvas canvas = cleared_canvas();
            // spans on other rows and columns, so that the writer's mark joins what is there
            if (drawn_before) {
                canvas.fill_span(4, 0, 1, kRed);
                canvas.fill_span(9, 30, 31, kRed);
                canvas.clear(kGrey);
                canvas.fill_span(9, 0, 0, kRed);
            }
            canvas.mark_shown();
            w.write(canvas);
            EXPECT_FALSE(only(canvas, kGrey)) << w.name << " wrote nothing";
            canvas.clear(kGrey);
            EXPECT_TRUE(only(canvas, kGrey)) << w.name << (drawn_before ? ", after other drawings" : "");
        }
    }
}

// Many writes of every kind at random places, then a clear: a mark that kept only the last
// span of a row, or lost one, would leave a pixel of another colour.
TEST(CanvasWriters, AnyMixOfWritesThenAClearIsAFullClear) {
    std::mt19937 random(7);
    auto column = [&] { return int(random() % (kW + 10)) - 5; };
    for (int round = 0; round < 200; ++round) {
        zarn::Canvas canvas = cleared_canvas();
        for (int n = 0; n < 6; ++n) {
            const int y = int(random() % kH);
            int x1 = column(), x2 = column();
            switch (random() % 3) {
                case 0:
                    canvas.blend_span(y, x1, x2, random() % 2 ? kRed : kGlass);
                    break;
                case 1: {
                    x1 = std::clamp(x1, 0, kW - 1);
                    x2 = std::clamp(x2, x1, kW - 1);
                    uint32_t* row = canvas.writable_row(y, x1, x2);
                    for (int x = x1; x <= x2; ++x) row[x] = kRed;
                    break;
                }
                default:
                    canvas.fill_span(y, std::min(std::clamp(x1, 0, kW - 1), std::clamp(x2, 0, kW - 1)),
                                     std::max(std::clamp(x1, 0, kW - 1), std::clamp(x2, 0, kW - 1)), kRed);
            }
        }
        ASSERT_FALSE(only(canvas, kGrey)) << "round " << round;
        canvas.clear(kGrey);
        ASSERT_TRUE(only(canvas, kGrey)) << "round " << round;
    }
}

// Drawings mark the canvas changed until it is shown; a change of size, a transparent span and
// an empty region are no drawing.
TEST(CanvasWriters, KnowWhetherTheCanvasChangedSinceItWasShown) {
    const Writer no_drawing[] = {
        {"blend_span, transparent", [](zarn::Canvas& c) { c.blend_span(3, 0, kW - 1, 0x00FF0000u); }},
        {"blend_span, outside", [](zarn::Canvas& c) { c.blend_span(kH, 0, kW - 1, kRed); }},
        {"put, an empty region", [](zarn::Canvas& c) { c.put(zarn::Region()); }},
        {"resize", [](zarn::Canvas& c) { c.resize(5, 5); }},
    };
    for (const Writer& w : no_drawing) {
        zarn::Canvas canvas = cleared_canvas();
        canvas.mark_shown();
        w.write(canvas);
        EXPECT_FALSE(canvas.changed()) << w.name;
        canvas.fill_span(0, 0, 0, kRed);
        EXPECT_TRUE(canvas.changed()) << w.name << ", then a drawing";
    }
}

// What save() keeps is what lies under the rectangle inside the canvas; put() gives it back
// there, and only there, whatever was drawn meanwhile.
TEST(CanvasRegion, PutBackGivesThePixelsThatWereSaved) {
    struct Case {
        int x, y, width, height;
        int kept_width, kept_height;
    };
    const Case cases[] = {
        {2, 3, 10, 5, 10, 5},
        {-4, -2, 10, 5, 6, 3},             // over the top-left corner
        {kW - 3, kH - 1, 100, 100, 3, 1},  // over the bottom-right corner
        {kW, 0, 5, 5, 0, 0},               // outside
        {3, 3, 0, 4, 0, 0},                // empty
    };
    for (const Case& c : cases) {
        zarn::Canvas canvas = cleared_canvas();
        uint32_t* all = canvas.writable_everywhere();
        for (size_t i = 0; i < size_t(kW) * kH; ++i) all[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        const std::vector<uint32_t> before = canvas.pixels();
        zarn::Region region;
        canvas.save(c.x, c.y, c.width, c.height, region);
        EXPECT_EQ(region.width, c.kept_width) << c.x << ", " << c.y;
        EXPECT_EQ(region.height, c.kept_height) << c.x << ", " << c.y;
        EXPECT_EQ(region.pixels.size(), size_t(c.kept_width) * size_t(c.kept_height));
        canvas.clear(kRed);
        canvas.put(region);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool inside = region.width > 0 && x >= region.x && x < region.x + region.width &&
                                    y >= region.y && y < region.y + region.height;
                ASSERT_EQ(canvas.pixel(x, y), inside ? before[size_t(y) * kW + x] : kRed)
                    << x << ", " << y << " of the case at " << c.x << ", " << c.y;
            }
    }
}

}  // namespace
