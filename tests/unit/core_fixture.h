// The fixture of the core's in-process tests, on SDL's offscreen video driver: a 640 x 480
// window open for each test, its off-screen image read back pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "internal.h"

namespace {

constexpr ZARN_Color kBlack = 0xFF000000u;

class Core : public ::testing::Test {
protected:
    void SetUp() override { ZARN_create_window("core", "core", 640, 480); }
    void TearDown() override { ZARN_free_window(); }

    static uint32_t pixel(int x, int y) { return zarn::library().canvas.pixels()[size_t(y) * 640 + x]; }

    // Bounding box of the pixels that differ from black, in the given area.
    struct Rect { int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1; };
    static Rect ink(int x, int y, int w, int h, uint32_t only = 0) {
        Rect r;
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px) {
                const uint32_t p = pixel(px, py);
                if (p == kBlack || (only && p != only && (p & 0x00FFFFFF) != (only & 0x00FFFFFF))) continue;
                if (only && p != only) continue;
                r.x1 = std::min(r.x1, px); r.y1 = std::min(r.y1, py);
                r.x2 = std::max(r.x2, px); r.y2 = std::max(r.y2, py);
            }
        return r;
    }
    // Bounding box of every non-black pixel, coloured or blended.
    static Rect any_ink(int x, int y, int w, int h) {
        Rect r;
        for (int py = std::max(y, 0); py < std::min(y + h, 480); ++py)
            for (int px = std::max(x, 0); px < std::min(x + w, 640); ++px) {
                if (pixel(px, py) == kBlack) continue;
                r.x1 = std::min(r.x1, px); r.y1 = std::min(r.y1, py);
                r.x2 = std::max(r.x2, px); r.y2 = std::max(r.y2, py);
            }
        return r;
    }
};

// Takes every event waiting in the library's queue.
inline void drain() {
    while (ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) != ZARN_NONE) {
    }
}

}  // namespace
