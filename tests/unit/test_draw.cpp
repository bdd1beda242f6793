// Drawing before any window exists: nothing is drawn, and each kind of call says so once, in
// one French line, however often it is called; measuring a text needs no window and stays
// silent. And the resize's integer filter checked against the same filter in doubles.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "internal.h"

namespace {

int count_lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

struct DrawCall {
    const char* name;
    std::function<void()> call;
};

TEST(DrawingWithoutWindow, EachCallSaysSoOnceInOneFrenchLine) {
    ASSERT_FALSE(zarn::has_window());
    const int xs[] = {1, 5, 9}, ys[] = {1, 9, 1};
    ZARN_Image* image = ZARN_load_image("./data/images/blue_image.png");
    ASSERT_NE(image, nullptr);
    const ZARN_Color red = ZARN_rgba(255, 0, 0, 255);
    const DrawCall calls[] = {
        {"ZARN_draw_point", [&] { ZARN_draw_point(3, 4, red); }},
        {"ZARN_draw_line", [&] { ZARN_draw_line(0, 0, 10, 10, red); }},
        {"ZARN_draw_rectangle", [&] { ZARN_draw_rectangle(0, 0, 10, 10, red); }},
        {"ZARN_draw_filled_rectangle", [&] { ZARN_draw_filled_rectangle(0, 0, 10, 10, red); }},
        {"ZARN_draw_circle", [&] { ZARN_draw_circle(5, 5, 3, red); }},
        {"ZARN_draw_filled_circle", [&] { ZARN_draw_filled_circle(5, 5, 3, red); }},
        {"ZARN_draw_ellipse", [&] { ZARN_draw_ellipse(5, 5, 3, 2, red); }},
        {"ZARN_draw_filled_ellipse", [&] { ZARN_draw_filled_ellipse(5, 5, 3, 2, red); }},
        {"ZARN_draw_polygon", [&] { ZARN_draw_polygon(xs, ys, 3, red); }},
        {"ZARN_draw_filled_polygon", [&] { ZARN_draw_filled_polygon(xs, ys, 3, red); }},
        {"ZARN_draw_bezier_curve", [&] { ZARN_draw_bezier_curve(xs, ys, 3, red); }},
        {"ZARN_draw_image", [&] { ZARN_draw_image(image, 0, 0); }},
        {"ZARN_draw_text", [&] { ZARN_draw_text(0, 0, "Bonjour", red); }},
        {"ZARN_draw_text_with_font", [&] { ZARN_draw_text_with_font(0, 0, "Bonjour", nullptr, red); }},
        {"ZARN_draw_adapted_text_box",
         [&] { ZARN_draw_adapted_text_box(0, 0, "a\nb", 2, red, red, red, ZARN_TEXT_LEFT); }},
        {"ZARN_draw_text_box",
         [&] { ZARN_draw_text_box(0, 0, 50, 30, "a", 2, red, red, red, ZARN_TEXT_LEFT, 0, 0); }},
        {"ZARN_draw_all_prompt", [&] { ZARN_draw_all_prompt(); }},
        {"ZARN_draw_animation", [&] { ZARN_draw_animation(nullptr, 0, 0, 0); }},
        {"ZARN_clear_window", [&] { ZARN_clear_window(red); }},
        {"ZARN_draw_formatted_text", [&] { ZARN_draw_formatted_text(0, 0, red, "%d", 42); }},
    };
    for (const DrawCall& c : calls) {
        testing::internal::CaptureStderr();
        for (int i = 0; i < 5; ++i) c.call();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, std::string("ZARN : aucune fenêtre n'est ouverte : ") + c.name + " ne dessine rien\n");
        // and never again later
        testing::internal::CaptureStderr();
        c.call();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
        EXPECT_TRUE(zarn::library().canvas.pixels().empty()) << c.name;
    }
    ZARN_free_image(image);
}

TEST(DrawingWithoutWindow, MeasuringATextStaysSilent) {
    ASSERT_FALSE(zarn::has_window());
    testing::internal::CaptureStderr();
    int w = 0, h = 0;
    ZARN_get_size_of_text("Bonjour", &w, &h);
    EXPECT_EQ(count_lines(testing::internal::GetCapturedStderr()), 0);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
}

TEST(DrawingWithoutWindow, AWindowOpenedLaterIsDrawnIntoAsUsual) {
    testing::internal::CaptureStderr();
    ZARN_draw_point(2, 2, ZARN_rgba(255, 0, 0, 255));
    testing::internal::GetCapturedStderr();
    ZARN_create_window("draw", "draw", 8, 8);
    ASSERT_TRUE(zarn::has_window());
    ZARN_draw_point(2, 2, ZARN_rgba(255, 0, 0, 255));
    EXPECT_EQ(zarn::library().canvas.pixels()[2 * 8 + 2], 0xFFFF0000u);
    // out of the image with a window open: nothing drawn, nothing said
    testing::internal::CaptureStderr();
    ZARN_draw_point(-1, 20, ZARN_rgba(255, 0, 0, 255));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ZARN_free_window();
}

// A clear of the whole window with the colour of the clear before it rewrites only what was
// drawn since: whatever a drawing changed, the window must have that colour alone afterwards.
// Each drawing runs between two such clears, and once before a clear of another colour.
TEST(ClearingAgain, LeavesOnlyTheClearColourWhateverWasDrawnBetween) {
    ZARN_create_window("clear", "clear", 64, 48);
    ASSERT_TRUE(zarn::has_window());
    const int xs[] = {3, 50, 20}, ys[] = {2, 40, 45};
    ZARN_Image* image = ZARN_load_image("./data/images/blue_image.png");
    ZARN_Font* font = ZARN_load_font("./data/font/Garuda-Oblique.ttf", 20);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(font, nullptr);
    const ZARN_Color red = ZARN_rgba(255, 0, 0, 255), glass = ZARN_rgba(0, 255, 0, 100);
    const ZARN_Color black = ZARN_rgba(0, 0, 0, 255), blue = ZARN_rgba(0, 0, 255, 255);
    auto clear = [](ZARN_Color c) { ZARN_draw_filled_rectangle(0, 0, 64, 48, c); };
    clear(red);
    ZARN_save_screen();                                               // a red window, for ZARN_load_screen
    for (int i = 0; i < 2; ++i) ZARN_draw_text(0, 0, "encore", red);  // a line drawn twice is kept
    ZARN_Prompt* prompt = ZARN_create_prompt(2, 20, 60, 20, red, red, blue, "nom :");
    ASSERT_NE(prompt, nullptr);
    const DrawCall calls[] = {
        {"ZARN_draw_point", [&] { ZARN_draw_point(63, 47, red); }},
        {"ZARN_draw_line", [&] { ZARN_draw_line(0, 47, 63, 0, glass); }},
        {"ZARN_draw_rectangle", [&] { ZARN_draw_rectangle(5, 5, 30, 20, red); }},
        {"ZARN_draw_filled_rectangle", [&] { ZARN_draw_filled_rectangle(-5, 10, 100, 3, glass); }},
        {"ZARN_draw_filled_rectangle (whole, translucent)", [&] { clear(glass); }},
        {"ZARN_draw_circle", [&] { ZARN_draw_circle(32, 24, 30, red); }},
        {"ZARN_draw_filled_circle", [&] { ZARN_draw_filled_circle(60, 5, 9, glass); }},
        {"ZARN_draw_ellipse", [&] { ZARN_draw_ellipse(20, 30, 19, 7, red); }},
        {"ZARN_draw_filled_ellipse", [&] { ZARN_draw_filled_ellipse(40, 30, 10, 20, glass); }},
        {"ZARN_draw_polygon", [&] { ZARN_draw_polygon(xs, ys, 3, red); }},
        {"ZARN_draw_filled_polygon", [&] { ZARN_draw_filled_polygon(xs, ys, 3, glass); }},
        {"ZARN_draw_bezier_curve", [&] { ZARN_draw_bezier_curve(xs, ys, 3, red); }},
        {"ZARN_draw_image", [&] { ZARN_draw_image(image, 30, -10); }},
        {"ZARN_draw_text", [&] { ZARN_draw_text(2, 30, "Bonjour à tous", red); }},
        {"ZARN_draw_text (from the cache)", [&] { ZARN_draw_text(40, 1, "encore", red); }},
        {"ZARN_draw_text_with_font", [&] { ZARN_draw_text_with_font(1, 1, "Ça va", font, glass); }},
        {"ZARN_draw_adapted_text_box",
         [&] { ZARN_draw_adapted_text_box(3, 3, "a\nbé", 2, red, red, blue, ZARN_TEXT_LEFT); }},
        {"ZARN_draw_text_box",
         [&] { ZARN_draw_text_box(10, 10, 50, 30, "texte", 2, red, glass, blue, ZARN_TEXT_CENTER, 0, 0); }},
        {"ZARN_draw_all_prompt", [&] { ZARN_draw_all_prompt(); }},
        {"ZARN_load_screen", [&] { ZARN_load_screen(); }},
        {"ZARN_clear_window (translucent)", [&] { ZARN_clear_window(glass); }},
        {"ZARN_draw_formatted_text", [&] { ZARN_draw_formatted_text(2, 30, red, "%d points", 42); }},
    };
    auto only = [](ZARN_Color c) {
        const std::vector<uint32_t>& pixels = zarn::library().canvas.pixels();
        return std::count(pixels.begin(), pixels.end(), uint32_t(c)) == std::ptrdiff_t(pixels.size());
    };
    for (const DrawCall& c : calls) {
        for (ZARN_Color next : {black, blue}) {
            clear(black);
            clear(black);
            zarn::library().canvas.mark_shown();
            c.call();
            EXPECT_FALSE(only(black)) << c.name << " drew nothing";
            // the image knows it changed since it was last shown
            EXPECT_TRUE(zarn::library().canvas.changed()) << c.name;
            clear(next);
            EXPECT_TRUE(only(next)) << c.name << ", then a clear";
        }
    }
    ZARN_free_prompt(prompt);
    ZARN_free_font(font);
    ZARN_free_image(image);
    // a window of another size, cleared with the same colour: all of it
    clear(black);
    ZARN_change_window_size(80, 60);
    ZARN_draw_filled_rectangle(0, 0, 80, 60, black);
    EXPECT_TRUE(only(black));
    ZARN_free_window();
}

// Clearing the window: every pixel takes the colour, whatever was drawn and whatever the size;
// a translucent colour blends as a window-sized rectangle does. Showing the image forgets that
// it changed; a new size does not.
TEST(ClearWindow, PaintsTheWholeWindowAtAnySize) {
    ZARN_create_window("clear", "clear", 64, 48);
    zarn::Library& lib = zarn::library();
    EXPECT_FALSE(lib.canvas.changed()) << "a new window is black, not drawn on";
    auto only = [&](ZARN_Color c) {
        return std::count(lib.canvas.pixels().begin(), lib.canvas.pixels().end(), uint32_t(c)) == std::ptrdiff_t(lib.canvas.pixels().size());
    };
    const ZARN_Color navy = ZARN_rgba(0, 0, 128, 255), glass = ZARN_rgba(255, 255, 0, 77);
    for (const auto& [w, h] : {std::pair{64, 48}, std::pair{301, 7}}) {
        ZARN_change_window_size(w, h);
        ZARN_draw_text(0, 0, "Bonjour", ZARN_rgba(255, 0, 255, 255));
        ZARN_draw_filled_circle(w - 1, h - 1, 5, ZARN_rgba(0, 255, 0, 255));
        ZARN_clear_window(navy);
        EXPECT_TRUE(only(navy)) << w << " x " << h;
        // translucent: as a rectangle over the whole window, on a picture that is not flat
        ZARN_draw_line(0, 0, w - 1, h - 1, ZARN_rgba(255, 0, 0, 255));
        zarn::Region before;
        lib.canvas.save(0, 0, w, h, before);
        ZARN_draw_filled_rectangle(0, 0, w, h, glass);
        const std::vector<uint32_t> want = lib.canvas.pixels();
        lib.canvas.put(before);
        ZARN_clear_window(glass);
        EXPECT_TRUE(lib.canvas.pixels() == want) << w << " x " << h;
    }
    ZARN_actualise_window();
    EXPECT_FALSE(lib.canvas.changed());
    ZARN_change_window_size(50, 50);
    EXPECT_FALSE(lib.canvas.changed()) << "a new size is no drawing";
    ZARN_clear_window(navy);
    EXPECT_TRUE(lib.canvas.changed());
    ZARN_free_window();
}

// ---------------------------------------------------------------- resampling against a model
// The resize computed in fixed point (and in vector registers where the processor has them)
// against the filter it documents, computed in doubles: each output pixel is the average of
// the source area it covers when shrinking, the linear mix of its two nearest source pixels
// when enlarging, with colours weighted by alpha.
namespace resample_model {

struct Weight {
    int index;
    double weight;
};

std::vector<std::vector<Weight>> weights(int from, int to) {
    std::vector<std::vector<Weight>> all(static_cast<size_t>(to));
    const double scale = double(from) / to;
    for (int i = 0; i < to; ++i) {
        if (scale > 1) {
            const double start = i * scale, end = std::min(double(from), (i + 1) * scale);
            for (int j = int(start); j < from && j < end; ++j) {
                const double covered = std::min(end, j + 1.0) - std::max(start, double(j));
                if (covered > 0) all[size_t(i)].push_back({j, covered / (end - start)});
            }
        } else {
            const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(from - 1));
            const int j = int(centre);
            const double t = centre - j;
            all[size_t(i)].push_back({j, 1 - t});
            if (t > 0 && j + 1 < from) all[size_t(i)].push_back({j + 1, t});
        }
    }
    return all;
}

}  // namespace resample_model

TEST(ImageResizeModel, FixedPointResultsMatchTheFilterInDoubles) {
    struct Case {
        int w, h, box_w, box_h;
    };
    const Case cases[] = {
        {96, 72, 48, 36},    // halved: two taps each way
        {90, 60, 30, 30},    // a third: three taps and more
        {37, 23, 100, 100},  // enlarged
        {64, 48, 50, 50},    // shrunk by a factor that is not whole
    };
    std::mt19937 random(3);
    for (const Case& c : cases) {
        auto* image = new ZARN_Image;
        image->width = c.w;
        image->height = c.h;
        image->pixels.resize(size_t(c.w) * c.h);
        // smooth colours, so that neighbours are alike, and alphas of every kind: opaque,
        // transparent and between, changing from pixel to pixel
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const uint32_t kinds[] = {0, 255, uint32_t(random() % 256)};
                const uint32_t a = kinds[random() % 3];
                image->pixels[size_t(y) * c.w + x] = (a << 24) | (uint32_t(x * 255 / c.w) << 16) |
                                                     (uint32_t(y * 255 / c.h) << 8) | uint32_t(random() % 256);
            }
        const std::vector<uint32_t> source = image->pixels;
        ZARN_resize_image_with_proportions(image, c.box_w, c.box_h);
        const int nw = image->width, nh = image->height;
        const auto across = resample_model::weights(c.w, nw), down = resample_model::weights(c.h, nh);
        int compared = 0;
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                double a = 0, r = 0, g = 0, b = 0, weight = 0;
                for (const auto& wy : down[size_t(y)])
                    for (const auto& wx : across[size_t(x)]) {
                        const uint32_t p = source[size_t(wy.index) * c.w + wx.index];
                        const double w = wy.weight * wx.weight, pa = (p >> 24) / 255.0;
                        a += w * pa;
                        r += w * pa * ((p >> 16) & 0xFF), g += w * pa * ((p >> 8) & 0xFF), b += w * pa * (p & 0xFF);
                        weight += w * pa;
                    }
                const uint32_t got = image->pixels[size_t(y) * nw + x];
                ASSERT_NEAR(double(got >> 24), a * 255, 1.0) << c.w << "x" << c.h << " at " << x << ", " << y;
                if (weight < 0.1) continue;  // colours of nearly transparent pixels are loose
                ++compared;
                ASSERT_NEAR(double((got >> 16) & 0xFF), r / weight, 1.5) << c.w << "x" << c.h << " at " << x << ", " << y;
                ASSERT_NEAR(double((got >> 8) & 0xFF), g / weight, 1.5) << c.w << "x" << c.h << " at " << x << ", " << y;
                ASSERT_NEAR(double(got & 0xFF), b / weight, 1.5) << c.w << "x" << c.h << " at " << x << ", " << y;
            }
        EXPECT_GT(compared, nw * nh / 2);
        ZARN_free_image(image);
    }
}
}  // namespace

namespace {

// The one blend of the off-screen image, over every weight, colour component and pixel
// component: exactly (c * w + d * (255 - w) + 127) / 255 in each channel, the pixel opaque.
TEST(Blend, EveryWeightColourAndPixelRoundsToTheNearest) {
    for (unsigned w = 0; w < 256; ++w)
        for (unsigned c = 0; c < 256; ++c) {
            const zarn::Blend blend(ZARN_Color(c << 16 | (255 - c) << 8 | c), w);
            for (unsigned d = 0; d < 256; ++d) {
                const uint32_t got = blend.over(0xFF000000u | (255 - d) << 16 | d << 8 | d);
                const unsigned red = (c * w + (255 - d) * (255 - w) + 127) / 255;
                const unsigned green = ((255 - c) * w + d * (255 - w) + 127) / 255;
                const unsigned blue = (c * w + d * (255 - w) + 127) / 255;
                const uint32_t want = 0xFF000000u | red << 16 | green << 8 | blue;
                if (got != want) {
                    ASSERT_EQ(got, want) << "weight " << w << ", colour " << c << ", pixel " << d;
                }
            }
        }
}

}  // namespace
