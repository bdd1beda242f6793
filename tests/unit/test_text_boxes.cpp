// Texts and boxes against the drawn pixels: measures, UTF-8 handling, box layout and
// justification, boxes far outside the window.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core_fixture.h"

namespace {

// Checks that measuring, layout and drawing agree, by drawing through the ZARN_ calls or asking
// zarn::layout_box for line positions and comparing with the ink read back from the image.
// Expected positions are built from the library's measures of single lines plus the border and
// margin constants, so no glyph shape is pinned; the line height of 15 is the text metric written
// out. Rectangles of ink have inclusive x2 and y2, and a negative x2 means that no ink was found.
TEST_F(Core, TextInkLiesInsideItsMeasuredArea) {
    const char* texts[] = {"Bonjour !", "jgpqy_|", "ÉÀÇ Âê ù", "Simple texte. Avec draw_text()"};
    int y = 10;
    for (const char* text : texts) {
        int w = 0, h = 0;
        ZARN_get_size_of_text(text, &w, &h);
        EXPECT_EQ(h, 15) << text;
        ZARN_draw_text(20, y, text, ZARN_rgba(255, 0, 255, 255));
        // The band runs from y - 5 to y + 24, so ink above the line or up to ten pixels below it
        // is seen. Lines are 40 apart, hence the bands (5 to 34, then 45 to 74) never catch a
        // neighbour's ink.
        const Rect r = any_ink(0, y - 5, 640, 30);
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
    // Starting at -1 tells a written 0 from an output left untouched.
    int w = -1, h = -1;
    ZARN_get_size_of_text("", &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 15);
    ZARN_draw_text(10, 10, "", ZARN_rgba(255, 255, 255, 255));
    ZARN_draw_text(10, 10, nullptr, ZARN_rgba(255, 255, 255, 255));
    ZARN_get_size_of_text(nullptr, nullptr, nullptr);
    // One scan of the whole window covers both draws above, the empty string and the null one.
    EXPECT_LT(any_ink(0, 0, 640, 480).x2, 0);
}

TEST(Utf8, InvalidSequencesBecomeReplacementMarks) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Each rejected byte gives its own mark: the overlong pair yields two, the three-byte
    // surrogate three. The literal with \xFF is split because a "b" right after it would be read
    // as another hexadecimal digit.
    const Case cases[] = {
        {"abc", "abc"},
        {"é à", "é à"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xC3", "\xEF\xBF\xBD"},                                  // cut sequence
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                  // a valid 4-byte sequence
    };
    for (const Case& c : cases) EXPECT_EQ(zarn::sanitize_utf8(c.in), c.out) << c.in;
}

TEST_F(Core, InvalidUtf8IsDrawnNotCrashed) {
    // The string ends on a lead byte, so a decoder that expected its continuation would read the
    // terminator as part of the character.
    ZARN_draw_text(10, 10, "a\xFF\xFE\xC3", ZARN_rgba(255, 255, 255, 255));
    int w = 0;
    ZARN_get_size_of_text("a\xFF\xFE\xC3", &w, nullptr);
    EXPECT_GT(w, 0);
    EXPECT_GE(any_ink(0, 0, 640, 40).x2, 10);
}

// Box layout: where the block of lines goes for each placement, to the pixel, computed from the
// library's own line measures.
TEST_F(Core, TextBoxPlacesItsBlockForEachPosition) {
    // The lines differ in width, so the block is as wide as the second line and a layout that
    // measured only the first would miss the right and centre positions.
    const char* text = "une ligne\nune ligne plus longue";
    const int spacing = 9, pad = zarn::kBoxBorder + zarn::kBoxMargin;
    int w1 = 0, w2 = 0, lh = 0;
    ZARN_get_size_of_text("une ligne", &w1, &lh);
    ZARN_get_size_of_text("une ligne plus longue", &w2, nullptr);
    // With a line height of 15 the block is 2 * 15 + 9 = 39 pixels high; spacing counts between
    // lines, not after the last.
    const int block_w = std::max(w1, w2), block_h = 2 * lh + spacing;
    const int x = 10, y = 20, width = 400, height = 200;
    struct Case {
        int horizontal, vertical, want_x, want_y;
    };
    // Vertically, with a pad of 5: top is 20 + 5 = 25, bottom is 20 + 200 - 5 - 39 = 176, and
    // centre is 25 + (200 - 10 - 39) / 2 = 100, the odd pixel going below the block.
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
        // Fatal, because the checks below index both lines.
        ASSERT_EQ(box.lines.size(), 2u);
        EXPECT_EQ(box.width, width);
        EXPECT_EQ(box.height, height);
        EXPECT_EQ(box.lines[0].x, c.want_x) << c.horizontal << "," << c.vertical;
        EXPECT_EQ(box.lines[0].y, c.want_y) << c.horizontal << "," << c.vertical;
        // Under left justification both lines share the block's left edge, even when the block
        // itself is placed right or centre.
        EXPECT_EQ(box.lines[1].x, c.want_x);
        EXPECT_EQ(box.lines[1].y, c.want_y + lh + spacing);  // pitch: line height + spacing
    }
}

TEST_F(Core, JustificationAlignsLinesAmongThemselves) {
    const char* text = "court\nune ligne bien plus longue";
    int w_short = 0, w_long = 0;
    ZARN_get_size_of_text("court", &w_short, nullptr);
    ZARN_get_size_of_text("une ligne bien plus longue", &w_long, nullptr);
    struct Case {
        int justification, offset;
    };
    const Case cases[] = {
        {ZARN_TEXT_LEFT, 0},
        {ZARN_TEXT_CENTER, (w_long - w_short) / 2},
        {ZARN_TEXT_RIGHT, w_long - w_short},
    };
    for (const Case& c : cases) {
        const zarn::BoxLayout box =
            zarn::layout_box(zarn::default_font(), 0, 0, -1, -1, text, 9, c.justification, 0, 0);
        // Only the difference between the two lines counts, so the box's position and padding
        // cancel out. The short line comes first, which makes the offsets zero or positive.
        EXPECT_EQ(box.lines[0].x - box.lines[1].x, c.offset) << c.justification;
    }
}

TEST_F(Core, AdaptedBoxOutlineIsExactlyItsMeasure) {
    const char* text = "Exemple de boîte dont le contour\ns'adapte\nà la taille du texte.";
    int w = 0, h = 0;
    ZARN_get_size_of_adapted_text_box(text, 9, &w, &h);
    ZARN_draw_adapted_text_box(10, 50, text, 9, ZARN_rgba(255, 0, 0, 255), ZARN_rgba(0, 255, 0, 255),
                               ZARN_rgba(0, 0, 0, 255), ZARN_TEXT_CENTER);
    // Scanning the whole window, not just the box, also catches ink that spills outside the
    // outline.
    const Rect all = any_ink(0, 0, 640, 480);
    EXPECT_EQ(all.x1, 10);
    EXPECT_EQ(all.y1, 50);
    EXPECT_EQ(all.x2, 10 + w - 1);
    // Here h is 3 * 15 + 2 * 9 + 2 * 5 = 73, so the last inked row is 50 + 73 - 1 = 122.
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
    // The box is filled with black like the empty window, so within the outline only the text
    // counts as ink.
    const Rect inside = any_ink(11, 51, w - 2, h - 2);
    // The text area starts at 10 + 1 + 4 = 15; one pixel of slack is allowed here and on the
    // right.
    EXPECT_GE(inside.x1, 11 + zarn::kBoxMargin - 1);
    EXPECT_LE(inside.x2, 10 + w - 2 - zarn::kBoxMargin + 1);
    // three lines of 15 pixels, 9 apart, inside a 1-pixel outline and a 4-pixel margin
    EXPECT_EQ(h, 3 * 15 + 2 * 9 + 2 * (zarn::kBoxBorder + zarn::kBoxMargin));
}

TEST_F(Core, FixedBoxKeepsItsSizeAndCentresItsText) {
    const char* text =
        "Cette fois-ci,\nla taille de la boîte ne correspond pas à l'espace couvert par le texte.\n"
        "La boîte est ici plus grande.";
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
    // The drawing call returns no positions, so the same arguments are laid out again to learn
    // where the lines went.
    const zarn::BoxLayout box = zarn::layout_box(zarn::default_font(), 10, 280, 600, 150, text, 9,
                                                 ZARN_TEXT_LEFT, ZARN_HORIZONTAL_CENTER, ZARN_VERTICAL_CENTER);
    // 610 is the first column right of the box (10 + 600), as 430 is the first row below it.
    const int left = box.lines[0].x - 10, right = 610 - (box.lines[0].x + block_w);
    const int top = box.lines[0].y - 280, bottom = 430 - (box.lines[0].y + block_h);
    EXPECT_LE(std::abs(left - right), 1);
    // Vertically the free space is 150 - 63 = 87, which cannot be halved: 43 above and 44 below,
    // hence the tolerance of one.
    EXPECT_LE(std::abs(top - bottom), 1);
    // The region leaves out the one-pixel outline on each side and looks for the text's green
    // alone.
    const Rect text_ink = ink(11, 281, 598, 148, 0xFF00FF00u);
    EXPECT_GE(text_ink.x1, box.lines[0].x);
    EXPECT_LE(text_ink.x2, box.lines[0].x + block_w - 1);
    EXPECT_GE(text_ink.y1, box.lines[0].y);
    EXPECT_LE(text_ink.y2, box.lines[0].y + block_h - 1);
}

TEST_F(Core, OverflowingTextStaysInsideAFixedBox) {
    // Within the padding 50 by 20 pixels remain, while four lines need 4 * 15 + 3 * 9 = 87 in
    // height, so the text overflows in both directions.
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
    const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
    const ZARN_Color red = ZARN_rgba(255, 0, 0, 255);
    // positions and sizes whose sums leave the int range: nothing may wrap onto the window
    ZARN_draw_text_box(big - 5, big - 5, big, big, "a\nb", big, red, red, red, ZARN_TEXT_LEFT,
                       ZARN_HORIZONTAL_RIGHT, ZARN_VERTICAL_BOTTOM);
    ZARN_draw_text_box(small, small, 100, 100, "a\nb", small, red, red, red, ZARN_TEXT_CENTER,
                       ZARN_HORIZONTAL_CENTER, ZARN_VERTICAL_CENTER);
    // One coordinate at a time is pushed to the limit here and in the next call; the other stays
    // in the window, so a wrap on a single axis would be enough to leave ink.
    ZARN_draw_adapted_text_box(big - 3, 10, "a\nb\nc", big, red, red, red, ZARN_TEXT_RIGHT);
    ZARN_draw_adapted_text_box(10, big - 3, "a\nb\nc", big, red, red, red, ZARN_TEXT_RIGHT);
    EXPECT_LT(any_ink(0, 0, 640, 480).x2, 0);
    int w = 0, h = 0;
    ZARN_get_size_of_adapted_text_box("a\nb\nc", big, &w, &h);
    EXPECT_GT(h, 0);  // clamped, never wrapped below zero
}

TEST_F(Core, LibraryInformationBoxFitsTheWindow) {
    // 19 lines, the longest of the library-information example
    std::string text;
    for (int i = 0; i < 19; ++i)
        text += "La licence GPL impose aussi quelques devoirs. Par exemple, si vous distribuez un\n";
    // A trailing newline could add an empty twentieth line. The height is 19 * 15 + 18 * 9 + 10 =
    // 457; 24 more would give 481 and miss the limit.
    text.pop_back();
    int w = 0, h = 0;
    ZARN_get_size_of_adapted_text_box(text.c_str(), 9, &w, &h);
    // The 10 is the offset of the box from the window's left and top edges.
    EXPECT_LE(10 + w, 640);
    EXPECT_LE(10 + h, 480);
}

}  // namespace
