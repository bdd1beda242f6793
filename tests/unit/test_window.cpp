// The window's contracts, in-process: colours read back exactly from the off-screen image,
// rectangles clipped, calls made without a window, the window's sizes and what its surface
// shows.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define ZARN_UNDER_LEAK_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARN_UNDER_LEAK_SANITIZER 1
#endif
#endif
#if ZARN_UNDER_LEAK_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif
#include "core_fixture.h"
#include "sdl_events.h"

namespace {

TEST_F(Core, WindowStartsBlackAndColoursReadBackExactly) {
    EXPECT_EQ(pixel(0, 0), kBlack);
    EXPECT_EQ(pixel(639, 479), kBlack);
    ZARN_draw_filled_rectangle(10, 20, 3, 2, ZARN_rgba(12, 34, 56, 255));
    EXPECT_EQ(pixel(10, 20), 0xFF0C2238u);
    EXPECT_EQ(pixel(12, 21), 0xFF0C2238u);
    EXPECT_EQ(pixel(13, 20), kBlack);
    EXPECT_EQ(pixel(10, 22), kBlack);
}

TEST_F(Core, TranslucentColoursBlendInProportion) {
    ZARN_draw_filled_rectangle(0, 0, 1, 1, ZARN_rgba(200, 100, 0, 255));
    ZARN_draw_filled_rectangle(0, 0, 1, 1, ZARN_rgba(0, 0, 255, 128));
    const uint32_t p = pixel(0, 0);
    EXPECT_EQ((p >> 16) & 0xFF, 100u);  // 200 * 127 / 255
    EXPECT_EQ((p >> 8) & 0xFF, 50u);
    EXPECT_EQ(p & 0xFF, 128u);
    EXPECT_EQ(p >> 24, 0xFFu);  // the image stays opaque
    ZARN_draw_filled_rectangle(0, 0, 1, 1, ZARN_rgba(255, 255, 255, 0));
    EXPECT_EQ(pixel(0, 0), p);
}

TEST_F(Core, RectanglesClipAndHugeSizesAreSafe) {
    ZARN_draw_filled_rectangle(-5, -5, 10, 10, ZARN_rgba(255, 0, 0, 255));
    EXPECT_EQ(pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(pixel(5, 5), kBlack);
    ZARN_draw_filled_rectangle(600, 400, 2000000000, 2000000000, ZARN_rgba(0, 255, 0, 255));
    EXPECT_EQ(pixel(639, 479), 0xFF00FF00u);
    ZARN_draw_filled_rectangle(100, 100, -10, 10, ZARN_rgba(0, 0, 255, 255));
    EXPECT_EQ(pixel(95, 105), kBlack);
}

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
    ZARN_wait_keyboard(&key, nullptr, nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("fenêtre"), std::string::npos);
    EXPECT_EQ(key, 77);
}

// ------------------------------------------------------------------ window sizes
struct SizeCase {
    int width, height;
    const char* what;
};
const SizeCase kRefusedSizes[] = {
    {0, 480, "no width"},
    {640, -1, "a negative height"},
    {8193, 16, "one pixel too wide"},
    {16, 8193, "one pixel too high"},
    {4097, 4096, "over the area"},
    {100000, 100000, "far too large"},
    {INT_MAX, INT_MAX, "the largest ints"},
};

TEST(WindowSize, ACreationOutsideTheLimitsSaysSoInOneLineAndEndsWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, with its own SDL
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
    const std::vector<uint32_t> image = lib.canvas.pixels(), shown = lib.shown.frame;
    for (const SizeCase& c : kRefusedSizes) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        ZARN_change_window_size(c.width, c.height);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("ZARN : ZARN_change_window_size : taille "), 0u) << said;
        EXPECT_NE(said.find("garde sa taille de 640 x 480"), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
        EXPECT_EQ(ZARN_get_window_width(), 640);
        EXPECT_EQ(ZARN_get_window_height(), 480);
        EXPECT_TRUE(lib.canvas.pixels() == image);
        EXPECT_TRUE(lib.shown.frame == shown);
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
        EXPECT_EQ(lib.canvas.pixels().size(), size_t(c.width) * size_t(c.height));
    }
}

// Each window call three times without a window, then the end of the process (2 if a call
// did more than nothing).
[[noreturn]] void window_calls_without_window() {
    for (int pass = 0; pass < 3; ++pass) {
        ZARN_actualise_window();
        ZARN_change_window_size(100, 100);
        ZARN_enable_full_screen();
        ZARN_disable_full_screen();
        ZARN_save_screen();
        ZARN_load_screen();
        int width = 0;
        ZARN_get_size_of_text("mesurer ne demande pas de fenêtre", &width, nullptr);  // silent
        if (width <= 0 || ZARN_get_window_width() != 0 || ZARN_is_full_screen() != 0) std::exit(2);
    }
    std::exit(0);
}

TEST(CoreWithoutWindow, EachWindowCallSaysOnceThatNoWindowIsOpen) {
    // in a fresh process, where no call has said it yet
    GTEST_FLAG_SET(death_test_style, "threadsafe");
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
    SDL_Surface* surface = SDL_GetWindowSurface(zarn::library().window);
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch) +
                       size_t(x) * surface->format->BytesPerPixel;
    uint32_t value = 0;
    std::memcpy(&value, p, surface->format->BytesPerPixel);
    uint8_t r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return zarn::make_color(r, g, b, 255);
}

TEST_F(Core, TheScreenShowsWhatWasShownLastAndShowsItAgainWhenUncoveredOrResized) {
    const ZARN_Color red = ZARN_rgba(255, 0, 0, 255), blue = ZARN_rgba(0, 0, 255, 255);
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
    SDL_SetWindowSize(zarn::library().window, 800, 300);
    drain();  // the new size arrives as an event: the last frame is shown again at that size
    // 640 x 480 into 800 x 300: 400 x 300, from x = 200
    EXPECT_EQ(zarn::library().shown.view.x, 200);
    EXPECT_EQ(zarn::library().shown.view.w, 400);
    EXPECT_EQ(on_screen(199, 150), kBlack);
    EXPECT_EQ(on_screen(600, 150), kBlack);
    EXPECT_EQ(on_screen(200, 0), white);
    EXPECT_EQ(on_screen(201, 1), green);
    EXPECT_EQ(on_screen(599, 299), white);
    EXPECT_EQ(on_screen(400, 150), green);

    struct PointerCase {
        int wx, wy, x, y;
    };
    const PointerCase kPointer[] = {{200, 0, 0, 0}, {599, 299, 639, 479}, {399, 149, 319, 239}, {400, 150, 320, 240}};
    for (const PointerCase& c : kPointer) {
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
    ASSERT_EQ(SDL_RenderReadPixels(lib.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, read.data(), 320 * 4), 0);
    EXPECT_EQ(read[100 * 320 + 160], 0xFF0000FFu);
    EXPECT_TRUE(lib.shown.frame == lib.canvas.pixels());
    ZARN_free_window();
}

}  // namespace
