// Drawing before any window exists: nothing is drawn, and each kind of call says so once, in
// one French line, however often it is called; measuring a text needs no window and stays
// silent.
#include <gtest/gtest.h>

#include <functional>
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
        EXPECT_TRUE(zarn::library().pixels.empty()) << c.name;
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
    EXPECT_EQ(zarn::library().pixels[2 * 8 + 2], 0xFFFF0000u);
    // out of the image with a window open: nothing drawn, nothing said
    testing::internal::CaptureStderr();
    ZARN_draw_point(-1, 20, ZARN_rgba(255, 0, 0, 255));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ZARN_free_window();
}

}  // namespace
