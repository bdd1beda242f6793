// The core's contracts, in-process on SDL's offscreen video driver: colours read back from the
// off-screen image, text measures and box layout against the drawn pixels, UTF-8 handling,
// and the event queue fed with SDL events.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "internal.h"
#include "sdl_events.h"

namespace {

constexpr ZARN_Color kBlack = 0xFF000000u;

class Core : public ::testing::Test {
protected:
    void SetUp() override { ZARN_create_window("core", "core", 640, 480); }
    void TearDown() override { ZARN_free_window(); }

    static uint32_t pixel(int x, int y) { return zarn::library().pixels[size_t(y) * 640 + x]; }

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

TEST_F(Core, TextInkLiesInsideItsMeasuredArea) {
    const char* texts[] = {"Bonjour !", "jgpqy_|", "ÉÀÇ Âê ù", "Simple texte. Avec draw_text()"};
    int y = 10;
    for (const char* text : texts) {
        int w = 0, h = 0;
        ZARN_get_size_of_text(text, &w, &h);
        EXPECT_EQ(h, 15) << text;
        ZARN_draw_text(20, y, text, ZARN_rgba(255, 0, 255, 255));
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
    int w = -1, h = -1;
    ZARN_get_size_of_text("", &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 15);
    ZARN_draw_text(10, 10, "", ZARN_rgba(255, 255, 255, 255));
    ZARN_draw_text(10, 10, nullptr, ZARN_rgba(255, 255, 255, 255));
    ZARN_get_size_of_text(nullptr, nullptr, nullptr);
    EXPECT_LT(any_ink(0, 0, 640, 480).x2, 0);
}

TEST(Utf8, InvalidSequencesBecomeReplacementMarks) {
    struct Case { const char* in; const char* out; };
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
    const int spacing = 9, pad = zarn::kBoxBorder + zarn::kBoxMargin;
    int w1 = 0, w2 = 0, lh = 0;
    ZARN_get_size_of_text("une ligne", &w1, &lh);
    ZARN_get_size_of_text("une ligne plus longue", &w2, nullptr);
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
        ASSERT_EQ(box.lines.size(), 2u);
        EXPECT_EQ(box.width, width);
        EXPECT_EQ(box.height, height);
        EXPECT_EQ(box.lines[0].x, c.want_x) << c.horizontal << "," << c.vertical;
        EXPECT_EQ(box.lines[0].y, c.want_y) << c.horizontal << "," << c.vertical;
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
        EXPECT_EQ(box.lines[0].x - box.lines[1].x, c.offset) << c.justification;
    }
}

TEST_F(Core, AdaptedBoxOutlineIsExactlyItsMeasure) {
    const char* text = "Exemple de boîte dont le contour\ns'adapte\nà la taille du texte.";
    int w = 0, h = 0;
    ZARN_get_size_of_adapted_text_box(text, 9, &w, &h);
    ZARN_draw_adapted_text_box(10, 50, text, 9, ZARN_rgba(255, 0, 0, 255), ZARN_rgba(0, 255, 0, 255),
                               ZARN_rgba(0, 0, 0, 255), ZARN_TEXT_CENTER);
    const Rect all = any_ink(0, 0, 640, 480);
    EXPECT_EQ(all.x1, 10);
    EXPECT_EQ(all.y1, 50);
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
    const Rect inside = any_ink(11, 51, w - 2, h - 2);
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
    const zarn::BoxLayout box = zarn::layout_box(zarn::default_font(), 10, 280, 600, 150, text, 9,
                                                 ZARN_TEXT_LEFT, ZARN_HORIZONTAL_CENTER, ZARN_VERTICAL_CENTER);
    const int left = box.lines[0].x - 10, right = 610 - (box.lines[0].x + block_w);
    const int top = box.lines[0].y - 280, bottom = 430 - (box.lines[0].y + block_h);
    EXPECT_LE(std::abs(left - right), 1);
    EXPECT_LE(std::abs(top - bottom), 1);
    const Rect text_ink = ink(11, 281, 598, 148, 0xFF00FF00u);
    EXPECT_GE(text_ink.x1, box.lines[0].x);
    EXPECT_LE(text_ink.x2, box.lines[0].x + block_w - 1);
    EXPECT_GE(text_ink.y1, box.lines[0].y);
    EXPECT_LE(text_ink.y2, box.lines[0].y + block_h - 1);
}

TEST_F(Core, OverflowingTextStaysInsideAFixedBox) {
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
    text.pop_back();
    int w = 0, h = 0;
    ZARN_get_size_of_adapted_text_box(text.c_str(), 9, &w, &h);
    EXPECT_LE(10 + w, 640);
    EXPECT_LE(10 + h, 480);
}

// ---------------------------------------------------------------- events

using sdl_events::push_button;
using sdl_events::push_key;
using sdl_events::push_motion;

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
    int key = -1, mod = -1, ch = -1, state = -1, x = -7;
    EXPECT_EQ(ZARN_get_event(&key, &mod, &ch, nullptr, nullptr, &x, nullptr, nullptr, &state), ZARN_KEY);
    EXPECT_EQ(key, ZARN_KEYBOARD_e);
    EXPECT_EQ(ch, 0xE9);
    EXPECT_EQ(state, ZARN_PRESSED);
    EXPECT_EQ(x, -7);  // not filled by a key event
    EXPECT_EQ(ZARN_get_event(&key, &mod, &ch, nullptr, nullptr, nullptr, nullptr, nullptr, &state), ZARN_KEY);
    EXPECT_EQ(key, ZARN_KEYBOARD_e);
    EXPECT_EQ(state, ZARN_RELEASED);
    EXPECT_EQ(ch, 0);
    EXPECT_EQ(ZARN_get_event(&key, &mod, &ch, nullptr, nullptr, nullptr, nullptr, nullptr, &state), ZARN_KEY);
    EXPECT_EQ(key, ZARN_KEYBOARD_RETURN);
    EXPECT_EQ(ch, 13);
    EXPECT_EQ(ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), ZARN_NONE);
}

TEST_F(Core, MotionsMergeAndClicksKeepTheirPlace) {
    drain();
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
    EXPECT_EQ(key, ZARN_KEYBOARD_UNKNOWN);
    EXPECT_EQ(ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, &x, &y, nullptr, nullptr), ZARN_MOUSE_MOTION);
    EXPECT_EQ(x, 7);
}

TEST_F(Core, AFullQueueDropsMotionsNeverKeys) {
    drain();
    zarn::Library& lib = zarn::library();
    for (int i = 0; i < 1500; ++i) {
        zarn::InputEvent e;
        e.kind = (i % 2) ? ZARN_MOUSE_MOTION : ZARN_KEY;
        e.key = i;
        lib.queue.push_back(e);
        if (lib.queue.size() > 1024) {  // the same rule as the pump's
            for (auto it = lib.queue.begin(); it != lib.queue.end(); ++it)
                if (it->kind == ZARN_MOUSE_MOTION) { lib.queue.erase(it); break; }
        }
    }
    push_key(SDLK_z, SDL_SCANCODE_Z, true);
    zarn::pump_events();
    EXPECT_LE(lib.queue.size(), 1025u);
    EXPECT_EQ(lib.queue.back().key, ZARN_KEYBOARD_z);
    int keys = 0;
    for (const zarn::InputEvent& e : lib.queue) keys += e.kind == ZARN_KEY;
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
    EXPECT_EQ(ZARN_wait_keyboard_or_seconds(&key, nullptr, nullptr, 1), ZARN_NONE);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, 1000);
    EXPECT_LT(ms, 1300);
    EXPECT_EQ(key, -5);
    push_key(SDLK_d, SDL_SCANCODE_D, true, false, "d");
    EXPECT_EQ(ZARN_wait_mouse_or_seconds(nullptr, nullptr, 0), ZARN_NONE);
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

TEST_F(Core, ExitFunctionReplacesTheEndOfTheProgram) {
    int calls = 0;
    ZARN_execute_at_exit([](void* data) { ++*static_cast<int*>(data); }, &calls);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(zarn::library().window);
    SDL_PushEvent(&e);
    ZARN_actualise_window();
    EXPECT_EQ(calls, 1);
    SDL_PushEvent(&e);
    ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(zarn::has_window());
    ZARN_execute_at_exit(nullptr, nullptr);
}

TEST_F(Core, ADelayLastsItsTimeWhenTheExitFunctionFreesTheWindow) {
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

}  // namespace
