// The core's contracts, in-process on SDL's offscreen video driver: colours read back from the
// off-screen image, text measures and box layout against the drawn pixels, UTF-8 handling,
// the event queue fed with SDL events, the window's sizes and what its surface shows, and the
// pace of presents and polls.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <cstring>

#include <sys/resource.h>

#include "internal.h"
#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ when AddressSanitizer is on; Clang can be asked through
// __has_feature.
#define ZARN_UNDER_LEAK_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The __has_feature test has an #if of its own, because a preprocessor that lacks it could not
// parse the call in the same expression as defined(). If neither branch is taken the macro stays
// undefined, which #if reads as 0.
#define ZARN_UNDER_LEAK_SANITIZER 1
#endif
#endif
#if ZARN_UNDER_LEAK_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif
#include "sdl_events.h"

namespace {

// Opaque black with the alpha byte set. Pixels are compared as whole 32-bit values, so a plain 0
// would not match a blank window.
constexpr ZARN_Color kBlack = 0xFF000000u;

// Gives each TEST_F a fresh 640 x 480 window. TearDown does no more than free it, so a test that
// sets other library state, such as pace.refresh_ns or the exit function, puts it back itself.
class Core : public ::testing::Test {
protected:
    void SetUp() override { ZARN_create_window("core", "core", 640, 480); }
    void TearDown() override { ZARN_free_window(); }

    // Reads the off-screen image row by row with a fixed stride of 640: (10, 20) is element 20 *
    // 640 + 10 = 12810. There is no bounds check, and the result is meaningless once the drawing
    // area has another width.
    static uint32_t pixel(int x, int y) { return zarn::library().pixels[size_t(y) * 640 + x]; }

    // Bounding box of the pixels that differ from black, in the given area.
    struct Rect { int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1; };
    // With a non-zero only, just the pixels of exactly that value count, so blended glyph edges
    // are left out. The area is not clipped and must lie inside the window. If nothing matches,
    // the Rect keeps its initial x2 of -1, which callers can test for.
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
        // The loops below clip the area to the window, so callers may ask for one that sticks out.
        // The bounds are inclusive: the width of the ink is x2 - x1 + 1, and x2 < 0 means that
        // nothing was drawn.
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

TEST_F(Core, WindowStartsBlackAndColoursReadBackExactly) {
    EXPECT_EQ(pixel(0, 0), kBlack);
    EXPECT_EQ(pixel(639, 479), kBlack);
    ZARN_draw_filled_rectangle(10, 20, 3, 2, ZARN_rgba(12, 34, 56, 255));
    // 12, 34, 56 are 0C, 22, 38 in hexadecimal, under an alpha byte of FF.
    EXPECT_EQ(pixel(10, 20), 0xFF0C2238u);
    EXPECT_EQ(pixel(12, 21), 0xFF0C2238u);
    // A 3 x 2 rectangle at (10, 20) covers columns 10 to 12 and rows 20 to 21, so column 13 and
    // row 22 are the first ones outside.
    EXPECT_EQ(pixel(13, 20), kBlack);
    EXPECT_EQ(pixel(10, 22), kBlack);
}

TEST_F(Core, TranslucentColoursBlendInProportion) {
    ZARN_draw_filled_rectangle(0, 0, 1, 1, ZARN_rgba(200, 100, 0, 255));
    ZARN_draw_filled_rectangle(0, 0, 1, 1, ZARN_rgba(0, 0, 255, 128));
    const uint32_t p = pixel(0, 0);
    // The result must be rounded, not cut: 200 * 127 / 255 is 99.6 and gives 100, and for green
    // 100 * 127 / 255 is 49.8 and gives 50.
    EXPECT_EQ((p >> 16) & 0xFF, 100u);  // 200 * 127 / 255
    EXPECT_EQ((p >> 8) & 0xFF, 50u);
    EXPECT_EQ(p & 0xFF, 128u);
    EXPECT_EQ(p >> 24, 0xFFu);  // the image stays opaque
    // An alpha of 0 must leave the pixel exactly as it was, without any rounding drift.
    ZARN_draw_filled_rectangle(0, 0, 1, 1, ZARN_rgba(255, 255, 255, 0));
    EXPECT_EQ(pixel(0, 0), p);
}

TEST_F(Core, RectanglesClipAndHugeSizesAreSafe) {
    // Columns and rows -5 to 4 are asked for. The part from 0 to 4 is drawn, so (5, 5) stays
    // black.
    ZARN_draw_filled_rectangle(-5, -5, 10, 10, ZARN_rgba(255, 0, 0, 255));
    EXPECT_EQ(pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(pixel(5, 5), kBlack);
    ZARN_draw_filled_rectangle(600, 400, 2000000000, 2000000000, ZARN_rgba(0, 255, 0, 255));
    EXPECT_EQ(pixel(639, 479), 0xFF00FF00u);
    // A negative width draws nothing. (95, 105) is where the rectangle would land if it were taken
    // as 10 pixels extending to the left of x = 100.
    ZARN_draw_filled_rectangle(100, 100, -10, 10, ZARN_rgba(0, 0, 255, 255));
    EXPECT_EQ(pixel(95, 105), kBlack);
}

TEST_F(Core, TextInkLiesInsideItsMeasuredArea) {
    const char* texts[] = {"Bonjour !", "jgpqy_|", "ÉÀÇ Âê ù", "Simple texte. Avec draw_text()"};
    // Lines are 40 pixels apart and each search band is 30 high, from y - 5 to y + 24, so the ink
    // of one text is not found in the band of the next.
    int y = 10;
    for (const char* text : texts) {
        int w = 0, h = 0;
        ZARN_get_size_of_text(text, &w, &h);
        EXPECT_EQ(h, 15) << text;
        ZARN_draw_text(20, y, text, ZARN_rgba(255, 0, 255, 255));
        // The band starts at x = 0, left of the text, and 5 pixels above it, so ink that spills
        // out of the measured area is seen and fails the checks below.
        const Rect r = any_ink(0, y - 5, 640, 30);
        // An assertion, because an empty Rect has huge minimums and negative maximums and would
        // pass the four bounds checks that follow.
        ASSERT_GE(r.x2, 0) << text << " drew nothing";
        EXPECT_GE(r.x1, 20) << text;
        EXPECT_GE(r.y1, y) << text;
        EXPECT_LT(r.x2, 20 + w) << text;
        EXPECT_LT(r.y2, y + h) << text;
        EXPECT_GT(r.x2 - r.x1, w / 2) << text;  // the measure is not far too wide either
        y += 40;
    }
}

TEST_F(Core, EmptyTextDrawsNothingAndMeasuresTheLineHeight) {
    // Starting from -1 shows that both outputs are really written, the width being 0 for an empty
    // text.
    int w = -1, h = -1;
    ZARN_get_size_of_text("", &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 15);
    ZARN_draw_text(10, 10, "", ZARN_rgba(255, 255, 255, 255));
    // A null text is accepted like an empty one, and the measure also accepts null for both
    // outputs.
    ZARN_draw_text(10, 10, nullptr, ZARN_rgba(255, 255, 255, 255));
    ZARN_get_size_of_text(nullptr, nullptr, nullptr);
    EXPECT_LT(any_ink(0, 0, 640, 480).x2, 0);
}

TEST(Utf8, InvalidSequencesBecomeReplacementMarks) {
    struct Case { const char* in; const char* out; };
    // One U+FFFD (EF BF BD) stands for each rejected byte: two for the overlong pair, three for
    // the surrogate. In the third case the literals are split because b is a hex digit and would
    // otherwise be read as part of the \xFF escape.
    const Case cases[] = {
        {"abc", "abc"},
        {"é à", "é à"},
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"\xC3", "\xEF\xBF\xBD"},                          // cut sequence
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},          // a valid 4-byte sequence
    };
    for (const Case& c : cases) EXPECT_EQ(zarn::sanitize_utf8(c.in), c.out) << c.in;
}

TEST_F(Core, InvalidUtf8IsDrawnNotCrashed) {
    // By the rule of the previous test, the three bad bytes become three replacement marks after
    // the a. Drawing and measuring both have to accept such a text.
    ZARN_draw_text(10, 10, "a\xFF\xFE\xC3", ZARN_rgba(255, 255, 255, 255));
    int w = 0;
    ZARN_get_size_of_text("a\xFF\xFE\xC3", &w, nullptr);
    EXPECT_GT(w, 0);
    EXPECT_GE(any_ink(0, 0, 640, 40).x2, 10);
}

// Box layout: where the block of lines goes for each placement, to the pixel, computed from the
// library's own line measures.
TEST_F(Core, TextBoxPlacesItsBlockForEachPosition) {
    const char* text = "une ligne\nune ligne plus longue";
    // The text area starts one outline and one margin inside the box. With the 1 and 4 pixels of
    // the library, pad is 5.
    const int spacing = 9, pad = zarn::kBoxBorder + zarn::kBoxMargin;
    int w1 = 0, w2 = 0, lh = 0;
    ZARN_get_size_of_text("une ligne", &w1, &lh);
    ZARN_get_size_of_text("une ligne plus longue", &w2, nullptr);
    // With 15-pixel lines the block is 2 * 15 + 9 = 39 high. In the 200-pixel box at y = 20, the
    // centred block starts at 25 + (200 - 10 - 39) / 2 = 100 and the bottom one at 220 - 5 - 39 =
    // 176.
    const int block_w = std::max(w1, w2), block_h = 2 * lh + spacing;
    const int x = 10, y = 20, width = 400, height = 200;
    struct Case { int horizontal, vertical, want_x, want_y; };
    const Case cases[] = {
        {ZARN_HORIZONTAL_LEFT, ZARN_VERTICAL_TOP, x + pad, y + pad},
        {ZARN_HORIZONTAL_CENTER, ZARN_VERTICAL_CENTER, x + pad + (width - 2 * pad - block_w) / 2,
         y + pad + (height - 2 * pad - block_h) / 2},
        {ZARN_HORIZONTAL_RIGHT, ZARN_VERTICAL_BOTTOM, x + width - pad - block_w, y + height - pad - block_h},
        {ZARN_HORIZONTAL_RIGHT, ZARN_VERTICAL_TOP, x + width - pad - block_w, y + pad},
        {ZARN_HORIZONTAL_LEFT, ZARN_VERTICAL_BOTTOM, x + pad, y + height - pad - block_h},
    };
    for (const Case& c : cases) {
        const zarn::BoxLayout box = zarn::layout_box(zarn::default_font(), x, y, width, height, text, spacing,
                                                     ZARN_TEXT_LEFT, c.horizontal, c.vertical);
        // The checks below read lines[0] and lines[1], so a wrong number of lines ends the test
        // here.
        ASSERT_EQ(box.lines.size(), 2u);
        EXPECT_EQ(box.width, width);
        EXPECT_EQ(box.height, height);
        EXPECT_EQ(box.lines[0].x, c.want_x) << c.horizontal << "," << c.vertical;
        EXPECT_EQ(box.lines[0].y, c.want_y) << c.horizontal << "," << c.vertical;
        // Both lines start at the same x even when the block is centred or to the right: the
        // horizontal position moves the block as a whole, and the left justification aligns the
        // lines within it.
        EXPECT_EQ(box.lines[1].x, c.want_x);
        EXPECT_EQ(box.lines[1].y, c.want_y + lh + spacing);  // pitch: line height + spacing
    }
}

TEST_F(Core, JustificationAlignsLinesAmongThemselves) {
    const char* text = "court\nune ligne bien plus longue";
    int w_short = 0, w_long = 0;
    ZARN_get_size_of_text("court", &w_short, nullptr);
    ZARN_get_size_of_text("une ligne bien plus longue", &w_long, nullptr);
    struct Case { int justification, offset; };
    const Case cases[] = {
        {ZARN_TEXT_LEFT, 0},
        {ZARN_TEXT_CENTER, (w_long - w_short) / 2},
        {ZARN_TEXT_RIGHT, w_long - w_short},
    };
    for (const Case& c : cases) {
        const zarn::BoxLayout box =
            zarn::layout_box(zarn::default_font(), 0, 0, -1, -1, text, 9, c.justification, 0, 0);
        // Only the difference between the two lines is checked, so the result does not depend on
        // where the block begins. The second line is the longer one and sets the block's width,
        // which makes every offset zero or positive.
        EXPECT_EQ(box.lines[0].x - box.lines[1].x, c.offset) << c.justification;
    }
}

TEST_F(Core, AdaptedBoxOutlineIsExactlyItsMeasure) {
    const char* text = "Exemple de boîte dont le contour\ns'adapte\nà la taille du texte.";
    int w = 0, h = 0;
    // The measure must equal the drawn outline to the pixel. For three lines h is 45 for the text,
    // 18 for the two gaps and 10 for outline and margin on both sides, 73 in all.
    ZARN_get_size_of_adapted_text_box(text, 9, &w, &h);
    ZARN_draw_adapted_text_box(10, 50, text, 9, ZARN_rgba(255, 0, 0, 255), ZARN_rgba(0, 255, 0, 255),
                               ZARN_rgba(0, 0, 0, 255), ZARN_TEXT_CENTER);
    const Rect all = any_ink(0, 0, 640, 480);
    EXPECT_EQ(all.x1, 10);
    EXPECT_EQ(all.y1, 50);
    // The bounds of the ink are inclusive, so a box w wide from x = 10 ends at 10 + w - 1.
    EXPECT_EQ(all.x2, 10 + w - 1);
    EXPECT_EQ(all.y2, 50 + h - 1);
    // the outline is red all round, and the text lies strictly inside it
    for (int x = 10; x < 10 + w; ++x) {
        EXPECT_EQ(pixel(x, 50), 0xFFFF0000u);
        EXPECT_EQ(pixel(x, 50 + h - 1), 0xFFFF0000u);
    }
    for (int y = 50; y < 50 + h; ++y) {
        EXPECT_EQ(pixel(10, y), 0xFFFF0000u);
        EXPECT_EQ(pixel(10 + w - 1, y), 0xFFFF0000u);
    }
    // Starts one pixel inside the box on all sides, which leaves the red outline out of the
    // search. The background is black, so any ink found here belongs to the text.
    const Rect inside = any_ink(11, 51, w - 2, h - 2);
    // Allows the ink to reach one pixel into the margin, on the left here and on the right below.
    EXPECT_GE(inside.x1, 11 + zarn::kBoxMargin - 1);
    EXPECT_LE(inside.x2, 10 + w - 2 - zarn::kBoxMargin + 1);
    // three lines of 15 pixels, 9 apart, inside a 1-pixel outline and a 4-pixel margin
    EXPECT_EQ(h, 3 * 15 + 2 * 9 + 2 * (zarn::kBoxBorder + zarn::kBoxMargin));
}

TEST_F(Core, FixedBoxKeepsItsSizeAndCentresItsText) {
    const char* text =
        "Cette fois-ci,\nla taille de la boîte ne correspond pas à l'espace couvert par le texte.\n"
        "La boîte est ici plus grande.";
    // The box is larger than its text, so the outline must keep the given size: columns 10 to 609
    // and rows 280 to 429.
    ZARN_draw_text_box(10, 280, 600, 150, text, 9, ZARN_rgba(255, 0, 0, 255), ZARN_rgba(0, 255, 0, 255),
                       ZARN_rgba(0, 0, 0, 255), ZARN_TEXT_LEFT, ZARN_HORIZONTAL_CENTER, ZARN_VERTICAL_CENTER);
    const Rect all = any_ink(0, 0, 640, 480);
    EXPECT_EQ(all.x1, 10);
    EXPECT_EQ(all.x2, 609);
    EXPECT_EQ(all.y1, 280);
    EXPECT_EQ(all.y2, 429);
    // the block of lines is centred by the line measures: equal free space on both sides, to 1 px
    int block_w = 0;
    for (const char* line : {"Cette fois-ci,", "la taille de la boîte ne correspond pas à l'espace couvert par le texte.",
                             "La boîte est ici plus grande."}) {
        int w = 0;
        ZARN_get_size_of_text(line, &w, nullptr);
        block_w = std::max(block_w, w);
    }
    const int block_h = 3 * 15 + 2 * 9;
    // The same arguments as the drawing call above, so this layout can be compared with the pixels
    // that call produced.
    const zarn::BoxLayout box = zarn::layout_box(zarn::default_font(), 10, 280, 600, 150, text, 9,
                                                 ZARN_TEXT_LEFT, ZARN_HORIZONTAL_CENTER, ZARN_VERTICAL_CENTER);
    // 610 and 430 are the first column and row past the box. The free space is halved in whole
    // pixels, which can leave one over: for the height, (150 - 10 - 63) / 2 = 38, so 43 pixels are
    // free above and 44 below.
    const int left = box.lines[0].x - 10, right = 610 - (box.lines[0].x + block_w);
    const int top = box.lines[0].y - 280, bottom = 430 - (box.lines[0].y + block_h);
    EXPECT_LE(std::abs(left - right), 1);
    EXPECT_LE(std::abs(top - bottom), 1);
    // Looks for pure green inside the outline, so neither the red frame nor blended glyph edges
    // count. The ink must lie within the block the layout announced.
    const Rect text_ink = ink(11, 281, 598, 148, 0xFF00FF00u);
    EXPECT_GE(text_ink.x1, box.lines[0].x);
    EXPECT_LE(text_ink.x2, box.lines[0].x + block_w - 1);
    EXPECT_GE(text_ink.y1, box.lines[0].y);
    EXPECT_LE(text_ink.y2, box.lines[0].y + block_h - 1);
}

TEST_F(Core, OverflowingTextStaysInsideAFixedBox) {
    // Four lines would need 4 * 15 + 3 * 9 + 10 = 97 pixels of height, and the box has 30. The ink
    // must still end at the outline, column 159 and row 129, so the text is cut at the box.
    ZARN_draw_text_box(100, 100, 60, 30, "un texte bien trop long pour cette boîte\n2\n3\n4", 9,
                       ZARN_rgba(255, 0, 0, 255), ZARN_rgba(0, 255, 0, 255), ZARN_rgba(0, 0, 0, 255),
                       ZARN_TEXT_LEFT, ZARN_HORIZONTAL_LEFT, ZARN_VERTICAL_TOP);
    const Rect all = any_ink(0, 0, 640, 480);
    EXPECT_EQ(all.x1, 100);
    EXPECT_EQ(all.y1, 100);
    EXPECT_EQ(all.x2, 159);
    EXPECT_EQ(all.y2, 129);
}

TEST_F(Core, BoxesFarOutsideTheWindowDrawNothingWhateverTheirSizes) {
    // The two ends of the int range serve as positions, sizes and line spacings, so nearly every
    // sum in the layout would overflow if it were done in int.
    const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
    const ZARN_Color red = ZARN_rgba(255, 0, 0, 255);
    // positions and sizes whose sums leave the int range: nothing may wrap onto the window
    ZARN_draw_text_box(big - 5, big - 5, big, big, "a\nb", big, red, red, red, ZARN_TEXT_LEFT,
                       ZARN_HORIZONTAL_RIGHT, ZARN_VERTICAL_BOTTOM);
    ZARN_draw_text_box(small, small, 100, 100, "a\nb", small, red, red, red, ZARN_TEXT_CENTER,
                       ZARN_HORIZONTAL_CENTER, ZARN_VERTICAL_CENTER);
    // Here one coordinate is ordinary and the other is at the end of the range, so a wrapped sum
    // on a single axis would bring the box back into view.
    ZARN_draw_adapted_text_box(big - 3, 10, "a\nb\nc", big, red, red, red, ZARN_TEXT_RIGHT);
    ZARN_draw_adapted_text_box(10, big - 3, "a\nb\nc", big, red, red, red, ZARN_TEXT_RIGHT);
    EXPECT_LT(any_ink(0, 0, 640, 480).x2, 0);
    int w = 0, h = 0;
    // Two gaps of the largest int plus three lines cannot be held in an int, so the reported
    // height has to be limited.
    ZARN_get_size_of_adapted_text_box("a\nb\nc", big, &w, &h);
    EXPECT_GT(h, 0);  // clamped, never wrapped below zero
}

TEST_F(Core, LibraryInformationBoxFitsTheWindow) {
    // 19 lines, the longest of the library-information example
    std::string text;
    for (int i = 0; i < 19; ++i)
        text += "La licence GPL impose aussi quelques devoirs. Par exemple, si vous distribuez un\n";
    // Drops the last newline, so that newlines stand only between the 19 lines.
    text.pop_back();
    int w = 0, h = 0;
    // The height is 19 * 15 + 18 * 9 + 10 = 457. At an offset of 10 pixels the box ends at 467,
    // which leaves 13 pixels of the window.
    ZARN_get_size_of_adapted_text_box(text.c_str(), 9, &w, &h);
    EXPECT_LE(10 + w, 640);
    EXPECT_LE(10 + h, 480);
}

// ---------------------------------------------------------------- events

using sdl_events::push_button;
using sdl_events::push_key;
using sdl_events::push_motion;

// Takes events until none is left, so that a test starts from an empty queue whatever opening the
// window has produced. Since ZARN_get_event also handles window events, tests call this to have a
// pushed resize or expose event processed.
void drain() {
    while (ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) != ZARN_NONE) {
    }
}

TEST_F(Core, KeyEventsCarryCodeCharacterAndState) {
    drain();
    push_key(SDLK_e, SDL_SCANCODE_E, true, false, "é");
    push_key(SDLK_e, SDL_SCANCODE_E, true, true, "é");  // a repeat of the held key: dropped
    push_key(SDLK_e, SDL_SCANCODE_E, false);
    push_key(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    // Each output starts with a value no event here would give, which shows whether a call filled
    // it or left it alone.
    int key = -1, mod = -1, ch = -1, state = -1, x = -7;
    EXPECT_EQ(ZARN_get_event(&key, &mod, &ch, nullptr, nullptr, &x, nullptr, nullptr, &state), ZARN_KEY);
    EXPECT_EQ(key, ZARN_KEYBOARD_e);
    // The character is the Unicode code point of the text sent with the key: é is U+00E9, although
    // UTF-8 stores it in two bytes.
    EXPECT_EQ(ch, 0xE9);
    EXPECT_EQ(state, ZARN_PRESSED);
    EXPECT_EQ(x, -7);  // not filled by a key event
    EXPECT_EQ(ZARN_get_event(&key, &mod, &ch, nullptr, nullptr, nullptr, nullptr, nullptr, &state), ZARN_KEY);
    EXPECT_EQ(key, ZARN_KEYBOARD_e);
    EXPECT_EQ(state, ZARN_RELEASED);
    // A release carries no character, so ch goes back to 0 and does not keep the é of the press.
    EXPECT_EQ(ch, 0);
    EXPECT_EQ(ZARN_get_event(&key, &mod, &ch, nullptr, nullptr, nullptr, nullptr, nullptr, &state), ZARN_KEY);
    EXPECT_EQ(key, ZARN_KEYBOARD_RETURN);
    EXPECT_EQ(ch, 13);
    // Four key events were pushed and three came out: the queue is empty because the repeat was
    // dropped.
    EXPECT_EQ(ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), ZARN_NONE);
}

TEST_F(Core, MotionsMergeAndClicksKeepTheirPlace) {
    drain();
    // Three motions in a row come out as one with the last position, (3, 4). The one pushed after
    // the click stays separate: merging it with the earlier ones would report movement from after
    // the click before it.
    push_motion(1, 1);
    push_motion(2, 2);
    push_motion(3, 4);
    push_button(5, 6, true);
    push_motion(7, 8);
    int x = 0, y = 0, button = 0, state = -1, key = 99;
    EXPECT_EQ(ZARN_get_event(&key, nullptr, nullptr, nullptr, nullptr, &x, &y, &button, &state), ZARN_MOUSE_MOTION);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(ZARN_get_event(&key, nullptr, nullptr, nullptr, nullptr, &x, &y, &button, &state), ZARN_MOUSE_BUTTON);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(button, ZARN_BUTTON_LEFT);
    EXPECT_EQ(state, ZARN_PRESSED);
    // The 99 has been overwritten: mouse events set the key to unknown, whereas a key event leaves
    // the mouse position as it was.
    EXPECT_EQ(key, ZARN_KEYBOARD_UNKNOWN);
    EXPECT_EQ(ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, &x, &y, nullptr, nullptr), ZARN_MOUSE_MOTION);
    EXPECT_EQ(x, 7);
}

TEST_F(Core, AFullQueueDropsMotionsNeverKeys) {
    drain();
    zarn::Library& lib = zarn::library();
    // Even steps add 750 keys and odd steps 750 motions. Holding the queue at 1024 removes 476
    // motions, so 274 motions and all the keys remain before the real pump runs.
    for (int i = 0; i < 1500; ++i) {
        zarn::InputEvent e;
        e.kind = (i % 2) ? ZARN_MOUSE_MOTION : ZARN_KEY;
        e.key = i;
        lib.queue.push_back(e);
        if (lib.queue.size() > 1024) {  // the same rule as the pump's
            // Removes the oldest motion and leaves the loop at once, because erase invalidates the
            // iterator.
            for (auto it = lib.queue.begin(); it != lib.queue.end(); ++it)
                if (it->kind == ZARN_MOUSE_MOTION) { lib.queue.erase(it); break; }
        }
    }
    push_key(SDLK_z, SDL_SCANCODE_Z, true);
    // Brings the pushed key from SDL's queue into the library's, which is already full. The key
    // must be added at the end without costing another key its place.
    zarn::pump_events();
    EXPECT_LE(lib.queue.size(), 1025u);
    EXPECT_EQ(lib.queue.back().key, ZARN_KEYBOARD_z);
    int keys = 0;
    for (const zarn::InputEvent& e : lib.queue) keys += e.kind == ZARN_KEY;
    // The 750 keys put in by hand and the z pushed through SDL.
    EXPECT_EQ(keys, 751);
    lib.queue.clear();
}

TEST_F(Core, WaitsEndOnlyOnTheCausesTheyName) {
    drain();
    // a click and a release queued before a key: the key wait skips them
    push_button(5, 5, true);
    push_button(5, 5, false);
    push_key(SDLK_a, SDL_SCANCODE_A, true, false, "a");
    int key = 0, x = -1;
    // The wait consumes the two mouse events it skips. Otherwise the mouse wait below would return
    // the click at (5, 5) and not the one at (30, 40).
    ZARN_wait_keyboard(&key, nullptr, nullptr);
    EXPECT_EQ(key, ZARN_KEYBOARD_a);
    // a key before a click: the mouse wait skips it
    push_key(SDLK_b, SDL_SCANCODE_B, true, false, "b");
    push_button(30, 40, true);
    int y = -1;
    ZARN_wait_mouse(&x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    // the combined wait reports what ended it
    push_button(1, 2, true);
    // The b skipped by the mouse wait is gone too: if it were still queued, this call would return
    // ZARN_KEY.
    EXPECT_EQ(ZARN_wait_keyboard_or_mouse(&key, nullptr, nullptr, &x, &y), ZARN_MOUSE_BUTTON);
    push_key(SDLK_c, SDL_SCANCODE_C, true, false, "c");
    EXPECT_EQ(ZARN_wait_keyboard_or_mouse(&key, nullptr, nullptr, &x, &y), ZARN_KEY);
    EXPECT_EQ(key, ZARN_KEYBOARD_c);
}

TEST_F(Core, DelaysCountFromTheirCallAndIgnoreOtherInputs) {
    drain();
    push_button(5, 5, true);  // not a key: does not end a key-or-delay wait
    const auto start = std::chrono::steady_clock::now();
    int key = -5;
    // The queued click must neither end the wait early nor be reported. The upper bound of 1300 ms
    // below leaves room for scheduling delays.
    EXPECT_EQ(ZARN_wait_keyboard_or_seconds(&key, nullptr, nullptr, 1), ZARN_NONE);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, 1000);
    EXPECT_LT(ms, 1300);
    // A wait that ends by its delay leaves the key output untouched.
    EXPECT_EQ(key, -5);
    push_key(SDLK_d, SDL_SCANCODE_D, true, false, "d");
    // A delay of 0 returns at once, and the queued key does not count as a mouse click.
    EXPECT_EQ(ZARN_wait_mouse_or_seconds(nullptr, nullptr, 0), ZARN_NONE);
}

// Uses TEST and not the fixture, so no window is open while these calls run. Freeing the window
// when there is none is also what lets the fixture's TearDown follow a test that has already freed
// it.
TEST(CoreWithoutWindow, OperationsAreHarmless) {
    ZARN_draw_text(0, 0, "rien", ZARN_rgba(255, 255, 255, 255));
    ZARN_draw_filled_rectangle(0, 0, 10, 10, ZARN_rgba(255, 255, 255, 255));
    ZARN_actualise_window();
    ZARN_free_window();
    EXPECT_EQ(ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), ZARN_NONE);
    EXPECT_EQ(ZARN_get_window_width(), 0);
    const auto start = std::chrono::steady_clock::now();
    ZARN_wait_seconds(1);  // a plain sleep without a window
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    int key = 77;
    testing::internal::CaptureStderr();
    // Without a window no key could arrive, so the call returns instead of blocking. It says why
    // on stderr and leaves key unchanged.
    ZARN_wait_keyboard(&key, nullptr, nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("fenêtre"), std::string::npos);
    EXPECT_EQ(key, 77);
}

TEST_F(Core, ExitFunctionReplacesTheEndOfTheProgram) {
    int calls = 0;
    // A lambda without captures converts to a plain function pointer, so the counter travels
    // through the data pointer.
    ZARN_execute_at_exit([](void* data) { ++*static_cast<int*>(data); }, &calls);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    // The close event has to carry the SDL id of the library's own window.
    e.window.windowID = SDL_GetWindowID(zarn::library().window);
    SDL_PushEvent(&e);
    ZARN_actualise_window();
    EXPECT_EQ(calls, 1);
    // SDL_PushEvent copies the event, so the same structure can be sent again. Both presenting a
    // frame and polling must notice a close request.
    SDL_PushEvent(&e);
    ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(zarn::has_window());
    // Unregisters the function before the test returns, because its data pointer refers to the
    // local variable calls.
    ZARN_execute_at_exit(nullptr, nullptr);
}

TEST_F(Core, ADelayLastsItsTimeWhenTheExitFunctionFreesTheWindow) {
    // The window disappears in the middle of the wait, from within the callback that the wait
    // itself triggers. The wait must go on without the window for the rest of its second.
    ZARN_execute_at_exit([](void*) { ZARN_free_window(); }, nullptr);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(zarn::library().window);
    SDL_PushEvent(&e);
    const auto start = std::chrono::steady_clock::now();
    ZARN_wait_seconds(1);
    EXPECT_FALSE(zarn::has_window());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    ZARN_execute_at_exit(nullptr, nullptr);
}

TEST_F(Core, ACloseRequestWithoutExitFunctionEndsTheProgramWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, with its own SDL
    // The status tells the outcomes apart: 0 comes from the close request handled during the wait,
    // while 3 would mean that the wait returned and the program went on. The empty pattern accepts
    // any stderr output.
    EXPECT_EXIT(
        {
            ZARN_create_window("core", "core", 64, 48);
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            e.window.windowID = SDL_GetWindowID(zarn::library().window);
            SDL_PushEvent(&e);
            ZARN_wait_seconds(5);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}


// ------------------------------------------------------------------ window sizes
struct SizeCase {
    // The text in what names the case in the trace of a failed check.
    int width, height;
    const char* what;
};
// Each limit is tried by itself. 8193 x 16 breaks the side limit with a tiny area, and 4097 x 4096
// keeps both sides under 8192 but is 4096 pixels over the area of 4096 x 4096. The last two have
// products that do not fit in 32 bits.
const SizeCase kRefusedSizes[] = {
    {0, 480, "no width"},           {640, -1, "a negative height"},
    {8193, 16, "one pixel too wide"}, {16, 8193, "one pixel too high"},
    {4097, 4096, "over the area"},  {100000, 100000, "far too large"},
    {INT_MAX, INT_MAX, "the largest ints"},
};

TEST(WindowSize, ACreationOutsideTheLimitsSaysSoInOneLineAndEndsWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, with its own SDL
    // Each size gets its own child process, since a refused creation ends the program. Status 3
    // would show that the call had returned, and the pattern admits one line of output and no
    // second one.
    for (const SizeCase& c : kRefusedSizes) {
        SCOPED_TRACE(c.what);
        // a window is open already: the refused size is told before anything else happens
        EXPECT_EXIT(
            {
                ZARN_create_window("core", "core", 64, 48);
                ZARN_create_window("trop grande", "trop grande", c.width, c.height);
                std::exit(3);
            },
            ::testing::ExitedWithCode(1), "^ZARN : taille de fenêtre (invalide|trop grande) : [^\n]*\n$");
    }
}

TEST_F(Core, ARefusedSizeChangeSaysSoInOneLineAndKeepsTheWindowAsItWas) {
    zarn::Library& lib = zarn::library();
    ZARN_draw_filled_rectangle(10, 10, 100, 50, ZARN_rgba(255, 0, 0, 255));
    ZARN_actualise_window();
    // Copies of the drawn image and of the frame last shown, taken before the refusals, so that a
    // change to either buffer is noticed.
    const std::vector<uint32_t> image = lib.pixels, shown = lib.shown;
    for (const SizeCase& c : kRefusedSizes) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        ZARN_change_window_size(c.width, c.height);
        const std::string said = testing::internal::GetCapturedStderr();
        // Position 0 means that the message begins with these words.
        EXPECT_EQ(said.find("ZARN : ZARN_change_window_size : taille "), 0u) << said;
        EXPECT_NE(said.find("garde sa taille de 640 x 480"), std::string::npos) << said;
        // The first newline is also the last character, so the message is a single line.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
        EXPECT_EQ(ZARN_get_window_width(), 640);
        EXPECT_EQ(ZARN_get_window_height(), 480);
        EXPECT_TRUE(lib.pixels == image);
        EXPECT_TRUE(lib.shown == shown);
    }
    // the limits themselves are sizes like any other
    for (const SizeCase& c : {SizeCase{8192, 2, "the widest"}, SizeCase{4096, 4096, "the largest area"},
                              SizeCase{1, 1, "the smallest"}}) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        ZARN_change_window_size(c.width, c.height);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(ZARN_get_window_width(), c.width);
        EXPECT_EQ(ZARN_get_window_height(), c.height);
        EXPECT_EQ(lib.pixels.size(), size_t(c.width) * size_t(c.height));
    }
}

// Each window call three times without a window, then the end of the process (2 if a call
// did more than nothing).
[[noreturn]] void window_calls_without_window() {
    // Three passes over the same calls: the expected output has one line per call, so the second
    // and third passes must be silent.
    for (int pass = 0; pass < 3; ++pass) {
        ZARN_actualise_window();
        ZARN_change_window_size(100, 100);
        ZARN_enable_full_screen();
        ZARN_disable_full_screen();
        ZARN_save_screen();
        ZARN_load_screen();
        int width = 0;
        ZARN_get_size_of_text("mesurer ne demande pas de fenêtre", &width, nullptr);  // silent
        // Status 2 separates a wrong result from wrong output. Measuring a text needs no window,
        // so a width of 0 would be an error here.
        if (width <= 0 || ZARN_get_window_width() != 0 || ZARN_is_full_screen() != 0) std::exit(2);
    }
    std::exit(0);
}

TEST(CoreWithoutWindow, EachWindowCallSaysOnceThatNoWindowIsOpen) {
    // in a fresh process, where no call has said it yet
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is anchored at both ends and lists the messages in the order of the first pass.
    // A repeated message, or one from the text measure, would break the match.
    EXPECT_EXIT(window_calls_without_window(), ::testing::ExitedWithCode(0),
        "^ZARN : aucune fenêtre n'est ouverte : ZARN_actualise_window n'affiche rien\n"
        "ZARN : aucune fenêtre n'est ouverte : ZARN_change_window_size ne change rien\n"
        "ZARN : aucune fenêtre n'est ouverte : ZARN_enable_full_screen ne change rien\n"
        "ZARN : aucune fenêtre n'est ouverte : ZARN_disable_full_screen ne change rien\n"
        "ZARN : aucune fenêtre n'est ouverte : ZARN_save_screen ne garde rien\n"
        "ZARN : aucune fenêtre n'est ouverte : ZARN_load_screen ne dessine rien\n$");
}

// ------------------------------------------------------------------ what the window shows
// The colour of the window surface's pixel (x, y), as 0xFFRRGGBB.
uint32_t on_screen(int x, int y) {
    // The surface is fetched again at each call, because SDL invalidates a window's surface when
    // the window is resized.
    SDL_Surface* surface = SDL_GetWindowSurface(zarn::library().window);
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch) +
                       size_t(x) * surface->format->BytesPerPixel;
    uint32_t value = 0;
    // Copies only the bytes of one pixel into a zeroed value, whatever the surface's depth.
    // SDL_GetRGB then decodes it by the surface's own format, so the result can be compared with a
    // ZARN_Color.
    std::memcpy(&value, p, surface->format->BytesPerPixel);
    uint8_t r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return zarn::make_color(r, g, b, 255);
}

TEST_F(Core, TheScreenShowsWhatWasShownLastAndShowsItAgainWhenUncoveredOrResized) {
    const ZARN_Color red = ZARN_rgba(255, 0, 0, 255), blue = ZARN_rgba(0, 0, 255, 255);
    // on_screen reads the window surface, so the test has no meaning if frames are shown through
    // the renderer.
    ASSERT_TRUE(zarn::library().window_surface) << "offscreen windows have a framebuffer of their own";
    ZARN_draw_filled_rectangle(0, 0, 640, 480, red);
    ZARN_actualise_window();
    EXPECT_EQ(on_screen(320, 240), red);
    // drawn but not shown: the screen keeps the last frame, even when it is uncovered
    ZARN_draw_filled_rectangle(0, 0, 640, 480, blue);
    EXPECT_EQ(on_screen(320, 240), red);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(zarn::library().window);
    SDL_PushEvent(&e);
    // Polling is what handles the expose event. The repaint must come from the last frame shown,
    // not from the image, which is blue by now.
    drain();
    EXPECT_EQ(on_screen(320, 240), red);
    ZARN_actualise_window();
    EXPECT_EQ(on_screen(320, 240), blue);
    ZARN_draw_filled_rectangle(0, 0, 640, 480, red);
    EXPECT_EQ(on_screen(0, 0), blue);
}

// The window made wider than its drawing area behind the library's back, as a window
// manager may: the image is shown scaled with its proportions kept, centred, black around it,
// and pointer positions come back in drawing-area pixels.
TEST_F(Core, AWindowOfAnotherSizeShowsTheImageScaledAndMapsThePointerBack) {
    const ZARN_Color green = ZARN_rgba(0, 255, 0, 255), white = ZARN_rgba(255, 255, 255, 255);
    ZARN_draw_filled_rectangle(0, 0, 640, 480, green);
    ZARN_draw_filled_rectangle(0, 0, 1, 1, white);      // top-left pixel
    ZARN_draw_filled_rectangle(639, 479, 1, 1, white);  // bottom-right pixel
    ZARN_actualise_window();
    // Goes through SDL and not ZARN_change_window_size, so the drawing area stays at 640 x 480.
    // The scale is the smaller of 800 / 640 = 1.25 and 300 / 480 = 0.625, and the 400 columns left
    // over are split into 200 on each side.
    SDL_SetWindowSize(zarn::library().window, 800, 300);
    drain();  // the new size arrives as an event: the last frame is shown again at that size
    // 640 x 480 into 800 x 300: 400 x 300, from x = 200
    EXPECT_EQ(zarn::library().view.x, 200);
    EXPECT_EQ(zarn::library().view.w, 400);
    // 199 and 600 are the last column before the image and the first one after it.
    EXPECT_EQ(on_screen(199, 150), kBlack);
    EXPECT_EQ(on_screen(600, 150), kBlack);
    // One screen pixel stands for 1.6 image pixels, yet the corner is pure white: a single image
    // pixel is picked, not an average with its green neighbours.
    EXPECT_EQ(on_screen(200, 0), white);
    EXPECT_EQ(on_screen(201, 1), green);
    EXPECT_EQ(on_screen(599, 299), white);
    EXPECT_EQ(on_screen(400, 150), green);

    struct PointerCase { int wx, wy, x, y; };
    // The expected values match the centre of the window pixel. For 599 that is (599 - 200 + 0.5)
    // * 1.6 = 639.2, so column 639; for 399 it is 199.5 * 1.6 = 319.2, so column 319. Without the
    // half pixel the last column would come out as 638.
    const PointerCase kPointer[] = {{200, 0, 0, 0}, {599, 299, 639, 479}, {399, 149, 319, 239}, {400, 150, 320, 240}};
    for (const PointerCase& c : kPointer) {
        // The queue is empty at this point, so the next poll returns this motion and the one after
        // it the click. Both kinds of event must map the position the same way.
        sdl_events::push_motion(c.wx, c.wy);
        int x = -1, y = -1;
        EXPECT_EQ(ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, &x, &y, nullptr, nullptr),
                  ZARN_MOUSE_MOTION);
        EXPECT_EQ(x, c.x) << "window pixel " << c.wx << "," << c.wy;
        EXPECT_EQ(y, c.y) << "window pixel " << c.wx << "," << c.wy;
        sdl_events::push_button(c.wx, c.wy, true);
        EXPECT_EQ(ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, &x, &y, nullptr, nullptr),
                  ZARN_MOUSE_BUTTON);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // left of the image: outside the drawing area
    sdl_events::push_motion(100, 150);
    int x = 0;
    ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, &x, nullptr, nullptr, nullptr);
    // The position is reported as negative and not held at 0, so a program can tell that the
    // pointer is on the black border.
    EXPECT_LT(x, 0);
}

// Where the display has no framebuffer of its own, SDL's renderer shows the frames; the
// environment can ask for that path anywhere.
TEST(CoreRendererPath, FramesShowThroughTheRendererWhenAskedFor) {
#if ZARN_UNDER_LEAK_SANITIZER
    // The renderer brings in the graphics driver, which keeps blocks of its own and is unloaded
    // before the leak check can name it: what is allocated meanwhile is not checked.
    __lsan::ScopedDisabler driver_blocks;
#endif
    // Set just before the window is created and removed right after, so windows opened by later
    // tests do not inherit the choice. This is also why the test opens its own window and does not
    // use the fixture.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "1", 1);
    ZARN_create_window("core", "core", 320, 200);
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    zarn::Library& lib = zarn::library();
    ASSERT_TRUE(lib.window);
    EXPECT_FALSE(lib.window_surface);
    ASSERT_TRUE(lib.renderer);
    ZARN_draw_filled_rectangle(0, 0, 320, 200, ZARN_rgba(0, 0, 255, 255));
    ZARN_actualise_window();
    std::vector<uint32_t> read(320 * 200);
    // The last argument is the row length in bytes: 320 pixels of 4 bytes. The format matches the
    // 0xAARRGGBB layout of the library's colours.
    ASSERT_EQ(SDL_RenderReadPixels(lib.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, read.data(), 320 * 4), 0);
    // The pixel (160, 100), in the middle of the window.
    EXPECT_EQ(read[100 * 320 + 160], 0xFF0000FFu);
    EXPECT_TRUE(lib.shown == lib.pixels);
    ZARN_free_window();
}

// ------------------------------------------------------------------ pace
using Clock = std::chrono::steady_clock;
// The steady clock does not jump when the system time is set, so the durations below can be
// trusted to be elapsed time.
double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}
// Processor time of the calling thread alone. It stands still while the thread sleeps, which is
// what tells resting from spinning.
double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

TEST_F(Core, FramesComeAtMostOncePerRefreshUnlessTheyAnswerInput) {
    zarn::Library& lib = zarn::library();
    drain();
    lib.pace.refresh_ns = 40000000;  // 25 refreshes a second
    // Shows one frame first, so that the timed frames below have a previous one to keep their
    // distance from.
    ZARN_actualise_window();
    const int frames = 6;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        ZARN_draw_filled_rectangle(0, 0, 640, 480, ZARN_rgba(uint8_t(40 * i), 0, 0, 255));
        ZARN_actualise_window();
    }
    const double paced = seconds_since(start);
    // Six frames at 40 ms make 240 ms, less 2 ms of tolerance for the timers.
    EXPECT_GE(paced, frames * 0.040 - 0.002) << "each frame waits for the rest of its refresh";
    // each frame answers a key taken just before it: none waits
    start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        // Press and release alternate, so each event is a real change of the key and not a repeat,
        // which would be dropped.
        sdl_events::push_key(SDLK_a, SDL_SCANCODE_A, i % 2 == 0);
        EXPECT_EQ(ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                  ZARN_KEY) << "key " << i;
        ZARN_draw_filled_rectangle(0, 0, 640, 480, ZARN_rgba(0, uint8_t(40 * i), 0, 255));
        ZARN_actualise_window();
    }
    // Compared with the paced run and not with a fixed time, so that a slow machine does not fail
    // the test.
    EXPECT_LT(seconds_since(start), paced / 2);
    // The fixture does not reset the pace, so the test does it.
    lib.pace.refresh_ns = 0;
}

TEST_F(Core, AFrameWaitingForItsRefreshIsShownAtOnceWhenInputArrives) {
    zarn::Library& lib = zarn::library();
    drain();
    // The suffix matters: 3000000000 is beyond the range of a 32-bit int but fits in an unsigned
    // one.
    lib.pace.refresh_ns = 3000000000u;  // a refresh of 3 s
    ZARN_actualise_window();
    // The click is pushed from a second thread, because the main one is blocked inside
    // ZARN_actualise_window at that moment.
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sdl_events::push_button(10, 10, true);
    });
    const Clock::time_point start = Clock::now();
    ZARN_actualise_window();
    const double waited = seconds_since(start);
    // Joined before any check, since destroying a thread that is still joinable ends the program.
    later.join();
    // The lower bound shows that the frame did wait, and is a little under 50 ms because the clock
    // starts after the thread. The upper bound, half the refresh, shows that the click cut the
    // wait short.
    EXPECT_GE(waited, 0.045);
    EXPECT_LT(waited, 1.5);
    // The click that ended the wait is not consumed by it: the program still receives it.
    EXPECT_EQ(ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              ZARN_MOUSE_BUTTON);
    lib.pace.refresh_ns = 0;
}

TEST_F(Core, PollsWithNothingInBetweenRestAndPollsBetweenRealWorkAreNeverSlowed) {
    drain();
    auto poll = [] {
        return ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    };
    // Nothing but polls for 0.5 s: the thread mostly sleeps. Its processor time against the
    // clock's tells that on a quiet machine; on a loaded one (or under the sanitizers) a busy
    // thread also waits for its turn, so the thread's voluntary switches tell it too: a loop
    // that never rests gives the processor away only when taken from it.
    Clock::time_point start = Clock::now();
    double cpu = thread_cpu_seconds();
    rusage before{};
    // RUSAGE_THREAD counts this thread alone, so other threads of the process do not add to the
    // switches.
    getrusage(RUSAGE_THREAD, &before);
    while (seconds_since(start) < 0.5)
        for (int i = 0; i < 100; ++i) poll();
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    const double idle_share = (thread_cpu_seconds() - cpu) / seconds_since(start);
    EXPECT_LT(idle_share, 0.8) << "a loop that only polls keeps the processor busy";
    // ru_nvcsw counts the times the thread gave up the processor by itself. More than 100 in half
    // a second means a rest at least every 5 ms on average.
    EXPECT_GT(after.ru_nvcsw - before.ru_nvcsw, 100) << "a loop that only polls never rests";

    // Input still comes at once: a key pushed from elsewhere is delivered within a rest.
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        sdl_events::push_key(SDLK_b, SDL_SCANCODE_B, true);
    });
    int key = 0;
    start = Clock::now();
    // The 5 seconds are a way out if the key is lost, so that the test fails on the checks below
    // and does not hang.
    while (ZARN_get_event(&key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == ZARN_NONE &&
           seconds_since(start) < 5) {
    }
    later.join();
    EXPECT_EQ(key, ZARN_KEYBOARD_b);
    EXPECT_LT(seconds_since(start), 1.0);

    // A simulation that works about 5 µs a step and polls once a step: the polls take a small
    // part of its time (rests of a millisecond would take far more than the work).
    double in_polls = 0, in_work = 0;
    start = Clock::now();
    // volatile keeps the compiler from removing the multiplications that stand for the work.
    volatile double x = 1;
    while (seconds_since(start) < 0.3) {
        // a to b times the poll, and b to the end of the step times at least 5 µs of work. The two
        // sums are compared at the end, so a poll may cost on average no more than a step of work.
        const Clock::time_point a = Clock::now();
        poll();
        const Clock::time_point b = Clock::now();
        while (Clock::now() - b < std::chrono::microseconds(5)) x = x * 1.0000001;
        in_polls += std::chrono::duration<double>(b - a).count();
        in_work += std::chrono::duration<double>(Clock::now() - b).count();
    }
    EXPECT_LT(in_polls, in_work) << "the polls of a loop that works were slowed";
}

}  // namespace
