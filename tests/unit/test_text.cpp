// Texts against SDL_ttf itself: every pixel of a drawn line as its own rendering blends it,
// first drawn or cached, clipped or not; measures without rendering; very long lines drawn
// piece by piece within the same measure; the byte budget of the cache; the full reset of
// the texts; and box layouts of extreme int arguments (no overflow).
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "internal.h"

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;  // gcc
#elif defined(__has_feature)
constexpr bool kUnderAddressSanitizer = __has_feature(address_sanitizer);  // clang
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

namespace {

constexpr int kW = 640, kH = 480;

class Text : public ::testing::Test {
  protected:
    void SetUp() override { ZARN_create_window("texte", "texte", kW, kH); }
    void TearDown() override { ZARN_free_window(); }

    static const std::vector<uint32_t>& pixels() { return zarn::library().canvas.pixels(); }
    static uint32_t* paint() { return zarn::library().canvas.writable_everywhere(); }
    // An opaque background where every pixel differs from its neighbours.
    static void paint_background() {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                paint()[size_t(y) * kW + x] = zarn::make_color(uint8_t(x * 7 + y), uint8_t(y * 3), uint8_t(x ^ y), 255);
    }
    static void paint_black() { std::fill_n(paint(), size_t(kW) * kH, 0xFF000000u); }

    // What drawing `line` at (x, y) in `color` must give: SDL_ttf's rendering of it, its
    // coverage blended over the pixels as the off-screen image blends.
    static std::vector<uint32_t> expected(const std::string& line, int x, int y, ZARN_Color color) {
        std::vector<uint32_t> out = pixels();
        TTF_Font* font = zarn::default_font();
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        EXPECT_NE(s, nullptr);
        if (!s) return out;
        const int rows = std::min(s->h, zarn::line_height(font));
        for (int sy = 0; sy < rows; ++sy)
            for (int sx = 0; sx < s->w; ++sx) {
                const int px = x + sx, py = y + sy;
                if (px < 0 || py < 0 || px >= kW || py >= kH) continue;
                const uint32_t src = static_cast<const uint32_t*>(s->pixels)[size_t(sy) * (s->pitch / 4) + sx];
                const unsigned w = ((src >> 24) * zarn::alpha_of(color) + 127) / 255;
                if (w == 0) continue;
                uint32_t& d = out[size_t(py) * kW + px];
                auto channel = [&](int shift) {
                    const unsigned c = (color >> shift) & 0xFF, b = (d >> shift) & 0xFF;
                    return ((c * w + b * (255 - w) + 127) / 255) << shift;
                };
                d = 0xFF000000u | channel(16) | channel(8) | channel(0);
            }
        SDL_FreeSurface(s);
        return out;
    }

    // Bounding columns of the pixels that are not black; {INT_MAX, -1} if none.
    static std::pair<int, int> ink_columns() {
        std::pair<int, int> r{INT_MAX, -1};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if ((pixels()[size_t(y) * kW + x] & 0x00FFFFFFu) != 0) r = {std::min(r.first, x), std::max(r.second, x)};
        return r;
    }
};

TEST_F(Text, EveryPixelIsSdlTtfsRenderingBlendedFirstDrawnAndCached) {
    struct Case {
        const char* line;
        int x, y;
        ZARN_Color color;
    };
    const Case cases[] = {
        {"Nombre de fois que l'on a appuyé sur une touche : 12", 10, 40, ZARN_rgba(0, 255, 0, 255)},
        {"jgpqy ÉÀÇ Âê ù « » 12345", 3, 7, ZARN_rgba(255, 255, 255, 255)},
        {"translucide, à moitié", 100, 200, ZARN_rgba(200, 30, 90, 128)},
        {"coupé à gauche et en haut", -37, -6, ZARN_rgba(10, 20, 250, 255)},
        {"coupé à droite et en bas, bien plus loin que le bord de la fenêtre", 420, 471, ZARN_rgba(250, 250, 0, 200)},
    };
    for (const Case& c : cases) {
        // three times: rendered and not kept, rendered and kept, then drawn from the cache
        for (int pass = 0; pass < 3; ++pass) {
            paint_background();
            const std::vector<uint32_t> want = expected(c.line, c.x, c.y, c.color);
            ZARN_draw_text(c.x, c.y, c.line, c.color);
            ASSERT_EQ(pixels(), want) << c.line << " pass " << pass;
        }
    }
}

TEST_F(Text, MeasuresAreSdlTtfsSizesAndRenderNothing) {
    TTF_Font* font = zarn::default_font();
    const size_t before = zarn::text_cache_bytes();
    for (const char* line : {"a", "Bonjour !", "AVAVA WAWA ffi", "« Ça, c'est l'été ! »", "     "}) {
        int want = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, line, &want, &h), 0);
        int w = -1;
        ZARN_get_size_of_text(line, &w, &h);
        EXPECT_EQ(w, want) << line;
        EXPECT_EQ(h, zarn::line_height(font));
    }
    EXPECT_EQ(zarn::text_cache_bytes(), before);
}

TEST_F(Text, AVeryLongLineIsDrawnPieceByPieceInsideItsMeasure) {
    std::string line;
    for (int i = 0; line.size() < 20000; ++i) line += "mot" + std::to_string(i) + (i % 7 ? " " : "-");
    int w = 0, h = 0;
    ZARN_get_size_of_text(line.c_str(), &w, &h);
    ASSERT_GT(w, 100000);
    const ZARN_Color green = ZARN_rgba(0, 255, 0, 255);
    // its end in sight: the ink stops inside the measure and reaches near its right edge
    paint_black();
    ZARN_draw_text(600 - w, 100, line.c_str(), green);
    const auto end = ink_columns();
    EXPECT_LE(end.second, 599);
    EXPECT_GE(end.second, 590);
    // the same line one pixel further right is the same picture one pixel further right,
    // whatever part of it is in sight: pieces never depend on the clip
    for (int x : {-50000, -12345, 0}) {
        paint_black();
        ZARN_draw_text(x, 100, line.c_str(), green);
        const std::vector<uint32_t> first = pixels();
        paint_black();
        ZARN_draw_text(x + 1, 100, line.c_str(), green);
        for (int y = 100; y < 100 + h; ++y)
            for (int px = 0; px + 1 < kW; ++px)
                ASSERT_EQ(pixels()[size_t(y) * kW + px + 1], first[size_t(y) * kW + px]) << x << " " << px;
    }
}

TEST_F(Text, TheCacheKeepsWithinItsBudgetAndHostileLinesStayCheap) {
    for (int i = 0; i < 3000; ++i) {
        const std::string line = "ligne numéro " + std::to_string(i) + " qui ne revient qu'une fois de plus";
        ZARN_draw_text(0, 0, line.c_str(), ZARN_rgba(255, 255, 255, 255));
        ZARN_draw_text(0, 0, line.c_str(), ZARN_rgba(255, 255, 255, 255));  // drawn twice: kept
    }
    EXPECT_GT(zarn::text_cache_bytes(), zarn::kTextCacheBytes / 2);
    EXPECT_LE(zarn::text_cache_bytes(), zarn::kTextCacheBytes);

    // Lines that would each render to megabytes: measured and drawn, twice, they hold
    // nothing more than the budget, and the process grows by far less than their renderings.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    [[maybe_unused]] const long peak_before_kb = usage.ru_maxrss;
    std::string huge;
    while (huge.size() < 1500000) huge += "Voici une ligne ";
    for (int i = 0; i < 60; ++i) {
        const std::string line = std::to_string(i) + std::string(huge, 0, 20000);
        int w = 0;
        ZARN_get_size_of_text(line.c_str(), &w, nullptr);
        ASSERT_GT(w, 100000);
    }
    for (int pass = 0; pass < 2; ++pass) {
        int w = 0;
        ZARN_get_size_of_text(huge.c_str(), &w, nullptr);
        EXPECT_GT(w, 8000000);
        ZARN_draw_text(-w / 2, 10, huge.c_str(), ZARN_rgba(255, 255, 255, 255));
        ZARN_draw_adapted_text_box(-w / 3, 100, huge.c_str(), 3, 0xFFFF0000u, 0xFFFFFFFFu, 0xFF000000u, ZARN_TEXT_RIGHT);
    }
    EXPECT_LE(zarn::text_cache_bytes(), zarn::kTextCacheBytes);
    getrusage(RUSAGE_SELF, &usage);
    // AddressSanitizer holds freed blocks back for a while: the peak means nothing there
    if (!kUnderAddressSanitizer) {
        EXPECT_LT(usage.ru_maxrss - peak_before_kb, 100 * 1024);  // the line rendered whole takes 500 MB
    }
}

TEST_F(Text, CloseTextIsAFullResetThatMayBeRepeated) {
    const char* line = "avant et après";
    ZARN_draw_text(10, 10, line, ZARN_rgba(0, 255, 0, 255));
    paint_black();
    ZARN_draw_text(10, 10, line, ZARN_rgba(0, 255, 0, 255));  // drawn again: kept
    const std::vector<uint32_t> before = pixels();
    ASSERT_GT(zarn::text_cache_bytes(), 0u);
    zarn::close_text();
    EXPECT_EQ(zarn::text_cache_bytes(), 0u);
    EXPECT_EQ(zarn::library().text.default_font, nullptr);
    EXPECT_EQ(TTF_WasInit(), 0);
    zarn::close_text();  // nothing left to close
    EXPECT_EQ(TTF_WasInit(), 0);
    // the next call starts afresh and draws the same picture
    paint_black();
    ZARN_draw_text(10, 10, line, ZARN_rgba(0, 255, 0, 255));
    EXPECT_EQ(pixels(), before);
    zarn::close_text();
}

TEST_F(Text, BoxLayoutsOfExtremeArgumentsAreExactIn64Bits) {
    TTF_Font* font = zarn::default_font();
    const int64_t lh = zarn::line_height(font), pad = zarn::kBoxBorder + zarn::kBoxMargin;
    // the fitted box of three lines at INT_MIN with a spacing of INT_MAX
    const zarn::BoxLayout box = zarn::layout_box(font, INT_MIN, INT_MIN, -1, -1, "a\nb\nc", INT_MAX,
                                                 ZARN_TEXT_LEFT, 0, 0);
    EXPECT_EQ(box.x, INT_MIN);
    EXPECT_EQ(box.height, 3 * lh + 2 * int64_t(INT_MAX) + 2 * pad);
    ASSERT_EQ(box.lines.size(), 3u);
    EXPECT_EQ(box.lines[2].y, int64_t(INT_MIN) + pad + 2 * (lh + INT_MAX));
    int w = 0, h = 0;
    ZARN_get_size_of_adapted_text_box("a\nb\nc", INT_MAX, &w, &h);
    EXPECT_EQ(h, INT_MAX);  // clamped, never wrapped
    ZARN_get_size_of_adapted_text_box("a\nb\nc", INT_MIN, &w, &h);
    EXPECT_GE(h, 0);

    // drawn, none of them reaches the window, and none overflows on the way
    const ZARN_Color red = ZARN_rgba(255, 0, 0, 255);
    paint_black();
    for (int x : {INT_MIN, INT_MAX, INT_MIN / 2 - 7})
        for (int spacing : {INT_MIN, INT_MAX, 0}) {
            ZARN_draw_adapted_text_box(x, x, "a\nb\nc", spacing, red, red, red, ZARN_TEXT_CENTER);
            ZARN_draw_adapted_text_box(x, x, "a\nb\nc", spacing, red, red, red, ZARN_TEXT_RIGHT);
            if (x == INT_MIN / 2 - 7) continue;  // a box of INT_MAX from there covers the window
            ZARN_draw_text_box(x, x, INT_MAX, INT_MAX, "a\nb\nc", spacing, red, red, red, ZARN_TEXT_RIGHT,
                               ZARN_HORIZONTAL_RIGHT, ZARN_VERTICAL_BOTTOM);
            ZARN_draw_text_box(x, x, INT_MAX, INT_MAX, "a\nb\nc", spacing, red, red, red, ZARN_TEXT_CENTER,
                               ZARN_HORIZONTAL_CENTER, ZARN_VERTICAL_CENTER);
        }
    EXPECT_EQ(ink_columns().second, -1);
    // a box from far left and far up that covers the window paints all of it
    ZARN_draw_text_box(INT_MIN / 2 - 7, INT_MIN / 2 - 7, INT_MAX, INT_MAX, "a", 0, red, red, red, ZARN_TEXT_LEFT,
                       ZARN_HORIZONTAL_LEFT, ZARN_VERTICAL_TOP);
    EXPECT_EQ(pixels()[0], red);
    EXPECT_EQ(pixels().back(), red);
}

// Control characters (C0, DEL, C1) have no glyph: a text that holds them draws and measures as
// the same text without them, in the default font and in a loaded one. In boxes "\n" still
// splits the lines, and the other control characters are left out of each line.
TEST_F(Text, ControlCharactersDrawAndMeasureAsNothing) {
    struct Case {
        const char *with, *without;
    };
    const Case cases[] = {
        {"Score\n: 42", "Score: 42"},
        {"\tà gauche\r", "à gauche"},
        {"a\x01\x1f"
         "b\x7f"
         "c",
         "abc"},
        {"C1\xc2\x85\xc2\x9f fin", "C1 fin"},
        {"\xc2\xa0insécable", "\xc2\xa0insécable"},  // U+00A0 is no control character
        {"\n\n\n", ""},
    };
    ZARN_Font* font = ZARN_load_default_font(20);
    ASSERT_NE(font, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.with);
        int w1 = -1, h1 = -1, w2 = -2, h2 = -2;
        ZARN_get_size_of_text(c.with, &w1, &h1);
        ZARN_get_size_of_text(c.without, &w2, &h2);
        EXPECT_EQ(w1, w2);
        EXPECT_EQ(h1, h2);
        for (bool with_font : {false, true}) {
            paint_background();
            const std::vector<uint32_t> untouched = pixels();
            auto draw = [&](const char* text) {
                if (with_font) ZARN_draw_text_with_font(5, 5, text, font, ZARN_rgba(255, 255, 255, 255));
                else ZARN_draw_text(5, 5, text, ZARN_rgba(255, 255, 255, 255));
            };
            draw(c.without);
            const std::vector<uint32_t> want = pixels();
            if (*c.without) {
                EXPECT_NE(want, untouched);
            }
            std::copy(untouched.begin(), untouched.end(), paint());
            draw(c.with);
            EXPECT_EQ(pixels(), want) << (with_font ? "with a font" : "default font");
        }
    }
    ZARN_free_font(font);
    // boxes: "\r\n" splits as "\n" does, a tab is left out of its line
    const ZARN_Color red = ZARN_rgba(255, 0, 0, 255), green = ZARN_rgba(0, 255, 0, 255);
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    ZARN_get_size_of_adapted_text_box("un\r\n\tdeux", 3, &w1, &h1);
    ZARN_get_size_of_adapted_text_box("un\ndeux", 3, &w2, &h2);
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    paint_black();
    ZARN_draw_adapted_text_box(5, 5, "un\ndeux", 3, red, green, 0xFF000000u, ZARN_TEXT_RIGHT);
    const std::vector<uint32_t> want = pixels();
    paint_black();
    ZARN_draw_adapted_text_box(5, 5, "un\r\n\tdeux", 3, red, green, 0xFF000000u, ZARN_TEXT_RIGHT);
    EXPECT_EQ(pixels(), want);
}

// The formatted text is the text that snprintf makes, drawn: short, long (past any first
// buffer), and cut at 64 KiB on a whole character. A null format draws nothing.
TEST_F(Text, FormattedTextIsTheTextOfSnprintfDrawn) {
    const ZARN_Color white = ZARN_rgba(255, 255, 255, 255);
    char made[400];
    auto same_as_snprintf = [&](auto... args) {
        std::snprintf(made, sizeof made, args...);
        paint_background();
        ZARN_draw_text(3, 7, made, white);
        const std::vector<uint32_t> want = pixels();
        paint_background();
        ZARN_draw_formatted_text(3, 7, white, args...);
        EXPECT_EQ(pixels(), want) << made;
    };
    same_as_snprintf("Score : %d", 42);
    same_as_snprintf("%s a %u ans, %.2f %% et %c%c", "Zoé", 12u, 99.456, 'o', 'k');
    same_as_snprintf("%-5d|%05x|%+.1e|%s", -3, 255u, 12345.678, "");
    same_as_snprintf("%350d fin", 7);  // longer than a first buffer of 256 bytes
    // cut at 65536 bytes: an "é" across the cut goes whole, never as half a character
    const std::string as(65535, 'a');
    int width = 0;
    ZARN_get_size_of_text(as.c_str(), &width, nullptr);
    paint_black();
    ZARN_draw_text(100 - width, 7, as.c_str(), white);
    const std::vector<uint32_t> want = pixels();
    paint_black();
    ZARN_draw_formatted_text(100 - width, 7, white, "%s%s", as.c_str(), "é et la suite");
    EXPECT_EQ(pixels(), want);
    paint_black();
    ZARN_draw_formatted_text(3, 7, white, nullptr);
    EXPECT_EQ(ink_columns().second, -1);
}

// A text box of 10 MiB of line breaks, or of a million short lines, is laid out without
// keeping its lines: measured and drawn, the process grows by little, the measure counts
// every line, and what the window shows is what a box of its first lines shows.
TEST_F(Text, BoxesOfMillionsOfLinesStaySmall) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    [[maybe_unused]] const long peak_before_kb = usage.ru_maxrss;
    const ZARN_Color red = ZARN_rgba(255, 0, 0, 255), green = ZARN_rgba(0, 255, 0, 255);
    const int64_t lh = zarn::line_height(zarn::default_font()), pad = zarn::kBoxBorder + zarn::kBoxMargin;
    const std::string breaks(size_t(10) << 20, '\n');
    int w = 0, h = 0;
    ZARN_get_size_of_adapted_text_box(breaks.c_str(), 0, &w, &h);
    EXPECT_EQ(w, 2 * pad);
    EXPECT_EQ(h, std::min<int64_t>(INT_MAX, int64_t(breaks.size() + 1) * lh + 2 * pad));
    ZARN_draw_adapted_text_box(0, 0, breaks.c_str(), 0, red, green, 0xFF000000u, ZARN_TEXT_CENTER);
    std::string lines;
    for (int i = 0; i < 1000000; ++i) lines += "x\n";
    paint_black();
    ZARN_draw_text_box(-3, -20, 300, INT_MAX, lines.c_str(), 1, red, green, 0xFF000000u, ZARN_TEXT_CENTER,
                       ZARN_HORIZONTAL_LEFT, ZARN_VERTICAL_TOP);
    const std::vector<uint32_t> many = pixels();
    std::string first;
    for (int i = 0; i < 100; ++i) first += "x\n";
    paint_black();
    ZARN_draw_text_box(-3, -20, 300, INT_MAX, first.c_str(), 1, red, green, 0xFF000000u, ZARN_TEXT_CENTER,
                       ZARN_HORIZONTAL_LEFT, ZARN_VERTICAL_TOP);
    EXPECT_EQ(pixels(), many);
    EXPECT_NE(ink_columns().second, -1);
    getrusage(RUSAGE_SELF, &usage);
    if (!kUnderAddressSanitizer) {
        EXPECT_LT(usage.ru_maxrss - peak_before_kb, 60 * 1024);  // the lines kept took 900 MiB
    }
}

}  // namespace
