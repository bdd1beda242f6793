// Fonts loaded from files: loading and its failures, drawing with the loaded glyphs, and
// freeing in every order the examples and the library's shutdown can produce.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "internal.h"

namespace {

const char* const kGaruda = "./data/font/Garuda-Oblique.ttf";
const char* const kLine = "Le texte est écrit avec la font Garuda-Oblique.";
const ZARN_Color kGreen = 0xFF00FF00u;

// A fresh black 640 x 480 window for each test.
class Font : public ::testing::Test {
  protected:
    void SetUp() override { ZARN_create_window("font", "font", 640, 480); }
    void TearDown() override { ZARN_free_window(); }

    static const std::vector<uint32_t>& pixels() { return zarn::library().canvas.pixels(); }
    static int width() { return zarn::library().canvas.width(); }
    static int height() { return zarn::library().canvas.height(); }

    void clear() { zarn::fill_rectangle(0, 0, width(), height(), 0xFF000000u); }

    // Smallest rectangle holding every pixel that is not black; empty if none.
    struct Ink {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        long count = 0;
    };
    Ink ink() const {
        Ink r;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if ((pixels()[size_t(y) * width() + x] & 0x00FFFFFFu) != 0) {
                    r.x0 = std::min(r.x0, x), r.y0 = std::min(r.y0, y);
                    r.x1 = std::max(r.x1, x), r.y1 = std::max(r.y1, y);
                    ++r.count;
                }
        return r;
    }
};

TEST_F(Font, LoadedFontDrawsItsOwnGlyphsInsideItsLineBox) {
    ZARN_Font* font = ZARN_load_font(kGaruda, 20);
    ASSERT_NE(font, nullptr);
    ZARN_draw_text_with_font(10, 10, kLine, font, kGreen);
    const std::vector<uint32_t> with_font = pixels();
    const Ink drawn = ink();

    int w = 0, h = 0;
    zarn::measure_text(font->font, kLine, &w, &h);
    ASSERT_GT(drawn.count, 0);
    EXPECT_GE(drawn.x0, 10);
    EXPECT_GE(drawn.y0, 10);
    EXPECT_LT(drawn.x1, 10 + w);
    EXPECT_LT(drawn.y1, 10 + h);
    // The ink spans most of the measured line: the whole line was drawn, not a part of it.
    EXPECT_GT(drawn.x1 - drawn.x0 + 1, w * 9 / 10);
    // Only shades of the text's colour on black.
    for (uint32_t p : with_font)
        ASSERT_EQ(p & 0x00FF00FFu, 0u) << std::hex << p;

    // The default font's rendering of the same line is another picture.
    clear();
    ZARN_draw_text(10, 10, kLine, kGreen);
    EXPECT_NE(pixels(), with_font);
    ZARN_free_font(font);
}

TEST_F(Font, AccentedLettersComeFromTheLoadedFont) {
    ZARN_Font* font = ZARN_load_font(kGaruda, 20);
    ASSERT_NE(font, nullptr);
    // The file really has the letters of the example's line, so none is a missing-glyph mark.
    for (uint32_t c : {0xE9u /* é */, uint32_t('G'), uint32_t('-'), uint32_t('.')})
        EXPECT_TRUE(TTF_GlyphIsProvided32(font->font, c)) << c;
    // "é" and "e" are different pictures (the accent is drawn, not dropped).
    ZARN_draw_text_with_font(10, 10, "é", font, kGreen);
    const std::vector<uint32_t> accented = pixels();
    const Ink with_accent = ink();
    clear();
    ZARN_draw_text_with_font(10, 10, "e", font, kGreen);
    EXPECT_NE(pixels(), accented);
    EXPECT_LT(with_accent.y0, ink().y0);  // the accent rises above the plain letter
    ZARN_free_font(font);
}

TEST_F(Font, SizeScalesTheGlyphs) {
    ZARN_Font* small = ZARN_load_font(kGaruda, 10);
    ZARN_Font* large = ZARN_load_font(kGaruda, 40);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    int ws = 0, hs = 0, wl = 0, hl = 0;
    zarn::measure_text(small->font, kLine, &ws, &hs);
    zarn::measure_text(large->font, kLine, &wl, &hl);
    EXPECT_NEAR(double(wl) / ws, 4.0, 0.5);
    EXPECT_NEAR(double(hl) / hs, 4.0, 0.5);
    ZARN_free_font(small);
    ZARN_free_font(large);
}

// The embedded font at a size of one's choice: at 12 it is the very font of ZARN_draw_text,
// pixel for pixel; at 24 its line is about twice as wide and as tall, inside its measure.
TEST_F(Font, TheDefaultFontAtAGivenSizeIsTheDefaultFontLarger) {
    const char* line = "Score : 42 élèves";
    ZARN_Font* same = ZARN_load_default_font(12);
    ZARN_Font* large = ZARN_load_default_font(24);
    ASSERT_NE(same, nullptr);
    ASSERT_NE(large, nullptr);
    ZARN_draw_text(10, 10, line, kGreen);
    const std::vector<uint32_t> plain = pixels();
    const Ink small = ink();
    clear();
    ZARN_draw_text_with_font(10, 10, line, same, kGreen);
    EXPECT_EQ(pixels(), plain);
    clear();
    ZARN_draw_text_with_font(10, 10, line, large, kGreen);
    const Ink big = ink();
    EXPECT_NEAR(double(big.x1 - big.x0 + 1) / (small.x1 - small.x0 + 1), 2.0, 0.25);
    EXPECT_NEAR(double(big.y1 - big.y0 + 1) / (small.y1 - small.y0 + 1), 2.0, 0.4);
    int w = 0, h = 0;
    zarn::measure_text(large->font, line, &w, &h);
    EXPECT_LT(big.x1, 10 + w);
    EXPECT_LT(big.y1, 10 + h);
    ZARN_free_font(large);
    ZARN_free_font(same);
    // the default font of ZARN_draw_text is not the one freed
    clear();
    ZARN_draw_text(10, 10, line, kGreen);
    EXPECT_EQ(pixels(), plain);
}

TEST(DefaultFontSize, OutsideOneToAThousandGivesNullAndOneLine) {
    for (int size : {0, -12, 1001, INT_MIN}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(ZARN_load_default_font(size), nullptr) << size;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "ZARN : ZARN_load_default_font : taille " + std::to_string(size) +
                            " invalide (de 1 à 1000)\n");
    }
    ZARN_Font* font = ZARN_load_default_font(1000);  // the largest, made without a window
    EXPECT_NE(font, nullptr);
    ZARN_free_font(font);
}

TEST_F(Font, FreedFontLeavesNoRenderingBehindForTheNextOne) {
    // A font loaded after another is freed often gets the same address; what is drawn must
    // still be the new font's glyphs, not those the freed one left in the library's cache.
    const int sizes[] = {12, 36, 12, 36, 12, 36};
    int tallest_small = 0, shortest_large = 1 << 30;
    for (int size : sizes) {
        clear();
        ZARN_Font* font = ZARN_load_font(kGaruda, size);
        ASSERT_NE(font, nullptr);
        ZARN_draw_text_with_font(10, 10, "Garuda", font, kGreen);
        const Ink drawn = ink();
        ZARN_free_font(font);
        const int tall = drawn.y1 - drawn.y0 + 1;
        if (size == 12) tallest_small = std::max(tallest_small, tall);
        else shortest_large = std::min(shortest_large, tall);
    }
    EXPECT_GT(shortest_large, 2 * tallest_small);
}

TEST_F(Font, DrawingIsClippedAtTheWindowsEdges) {
    ZARN_Font* font = ZARN_load_font(kGaruda, 40);
    ASSERT_NE(font, nullptr);
    // The second line's baseline lies 5 rows below the window: its capitals cross the edge.
    const int below = height() - TTF_FontAscent(font->font) + 5;
    ZARN_draw_text_with_font(-30, -20, kLine, font, kGreen);
    ZARN_draw_text_with_font(600, below, kLine, font, kGreen);
    ZARN_draw_text_with_font(-100000, 100000, kLine, font, kGreen);
    const Ink drawn = ink();
    EXPECT_EQ(drawn.x0, 0);            // the first line reaches the left edge
    EXPECT_EQ(drawn.x1, width() - 1);  // the second one the right edge
    EXPECT_EQ(drawn.y1, height() - 1);
    ZARN_free_font(font);
}

TEST_F(Font, NothingToDrawLeavesTheWindowUntouched) {
    ZARN_Font* font = ZARN_load_font(kGaruda, 20);
    ASSERT_NE(font, nullptr);
    ZARN_draw_text_with_font(10, 10, "", font, kGreen);
    ZARN_draw_text_with_font(10, 10, nullptr, font, kGreen);
    ZARN_draw_text_with_font(10, 10, kLine, nullptr, kGreen);
    EXPECT_EQ(ink().count, 0);
    ZARN_free_font(nullptr);
    ZARN_free_font(font);
}

TEST_F(Font, InvalidUtf8IsDrawnAsAMarkNotSkipped) {
    ZARN_Font* font = ZARN_load_font(kGaruda, 20);
    ASSERT_NE(font, nullptr);
    ZARN_draw_text_with_font(10, 10, "a\xC3(b", font, kGreen);  // a truncated sequence
    const Ink broken = ink();
    clear();
    ZARN_draw_text_with_font(10, 10, "a(b", font, kGreen);
    EXPECT_GT(broken.x1, ink().x1);  // one more mark than the valid letters
    ZARN_free_font(font);
}

// Files that cannot give a font: one line on standard error naming the file, and no handle.
struct BadFontCase {
    const char* name;
    const char* path;
    int size;
    const char* named;
    const char* reason;
};
const BadFontCase kBadFonts[] = {
    {"missing", "./data/font/absente.ttf", 20, "./data/font/absente.ttf", "fichier introuvable"},
    {"not_a_font", "./data/font/Garuda-Oblique.LICENSE.txt", 20, "Garuda-Oblique.LICENSE.txt",
     "ce n'est pas une police TrueType"},
    {"directory", "./data/font", 20, "./data/font", "c'est un répertoire"},
    {"size_zero", "./data/font/Garuda-Oblique.ttf", 0, "Garuda-Oblique.ttf", "taille 0 invalide (de 1 à 1000)"},
    {"negative_size", "./data/font/Garuda-Oblique.ttf", -5, "Garuda-Oblique.ttf", "taille -5 invalide"},
    {"size_too_large", "./data/font/Garuda-Oblique.ttf", 100000, "Garuda-Oblique.ttf",
     "taille 100000 invalide (de 1 à 1000)"},
};

class BadFont : public Font, public ::testing::WithParamInterface<BadFontCase> {};

TEST_P(BadFont, GivesNullAndOneLineNamingTheFile) {
    const BadFontCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    ZARN_Font* font = ZARN_load_font(c.path, c.size);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(font, nullptr);
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The example goes on with that handle: drawing and freeing do nothing.
    ZARN_draw_text_with_font(10, 10, kLine, font, kGreen);
    EXPECT_EQ(ink().count, 0);
    ZARN_free_font(font);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFont, ::testing::ValuesIn(kBadFonts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FontLifetime, NullPathGivesNullAndOneLine) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ZARN_load_font(nullptr, 20), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(FontLifetime, LoadsWithoutAWindowAndDrawsInTheNextOne) {
    ZARN_Font* font = ZARN_load_font(kGaruda, 20);
    ASSERT_NE(font, nullptr);
    ZARN_draw_text_with_font(10, 10, kLine, font, kGreen);  // no window: nothing, no crash
    ZARN_create_window("font", "font", 200, 100);
    ZARN_draw_text_with_font(10, 10, kLine, font, kGreen);
    long lit = 0;
    for (uint32_t p : zarn::library().canvas.pixels()) lit += (p & 0x00FFFFFFu) != 0;
    EXPECT_GT(lit, 0);
    ZARN_free_window();
    ZARN_free_font(font);  // after the window, the other order than the example's
}

TEST(FontLifetime, FontFreedAfterTheLibraryStoppedTextsIsLeftAlone) {
    // The library's shutdown stops SDL_ttf, which releases every face; a font freed or drawn
    // with after that must not touch its face again.
    ZARN_create_window("font", "font", 200, 100);
    ZARN_Font* font = ZARN_load_font(kGaruda, 20);
    ASSERT_NE(font, nullptr);
    ZARN_draw_text(0, 0, "a", kGreen);  // the default font is open too
    zarn::close_text();
    ASSERT_EQ(TTF_WasInit(), 0);
    std::fill_n(zarn::library().canvas.writable_everywhere(), zarn::library().canvas.pixels().size(), 0xFF000000u);
    ZARN_draw_text_with_font(10, 10, kLine, font, kGreen);
    for (uint32_t p : zarn::library().canvas.pixels()) ASSERT_EQ(p, 0xFF000000u);
    ZARN_free_font(font);
    ZARN_free_window();
}

TEST(FontLifetime, TheTextShutdownClosesOpenFontsAndTextsStartAgainAfterIt) {
    ZARN_Font* before = ZARN_load_font(kGaruda, 20);
    ASSERT_NE(before, nullptr);
    zarn::close_text();
    EXPECT_EQ(before->font, nullptr);  // dead: its face was closed by the shutdown
    ZARN_Font* after = ZARN_load_font(kGaruda, 20);
    ASSERT_NE(after, nullptr);
    ZARN_create_window("font", "font", 200, 100);
    ZARN_draw_text_with_font(10, 10, kLine, after, kGreen);
    long lit = 0;
    for (uint32_t p : zarn::library().canvas.pixels()) lit += (p & 0x00FFFFFFu) != 0;
    EXPECT_GT(lit, 0);
    ZARN_free_window();
    ZARN_free_font(before);
    ZARN_free_font(after);
}

TEST(FontLifetime, GlyphsAreReadFromTheFileOpenedAtLoadingNotFromItsPathAgain) {
    char pattern[] = "/tmp/zarn_font_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string copy = std::string(pattern) + "/font.ttf";
    {
        std::ifstream in(kGaruda, std::ios::binary);
        std::ofstream out(copy, std::ios::binary);
        out << in.rdbuf();
    }
    ZARN_Font* font = ZARN_load_font(copy.c_str(), 30);
    ASSERT_NE(font, nullptr);
    // The name now leads to something else: the font still draws from the file it opened.
    ASSERT_EQ(unlink(copy.c_str()), 0);
    ASSERT_EQ(mkfifo(copy.c_str(), 0644), 0);
    ZARN_create_window("font", "font", 640, 100);
    ZARN_draw_text_with_font(10, 10, "Wxyzàéû", font, kGreen);
    long lit = 0;
    for (uint32_t p : zarn::library().canvas.pixels()) lit += (p & 0x00FFFFFFu) != 0;
    EXPECT_GT(lit, 0);
    ZARN_free_window();
    ZARN_free_font(font);
    unlink(copy.c_str());
    rmdir(pattern);
}

}  // namespace
