// The hint that drawings show only after ZARN_actualise_window, in-process: the show of an
// input box's wait counts as the program's, and an event loop that never shows is told after
// about a second of polling, by the library's own clock, not at its first poll.
#include <gtest/gtest.h>

#include <string>

#include "internal.h"
#include "platform.h"
#include "sdl_events.h"

namespace {

const char* const kHint =
    "ZARN : rien n'est encore affiché : les dessins n'apparaissent qu'après ZARN_actualise_window()\n";

// A fresh window, and the hint as at the start of a program.
class Hint : public ::testing::Test {
  protected:
    void SetUp() override {
        ZARN_create_window("hint", "hint", 320, 200);
        zarn::library().hint = {};
    }
    void TearDown() override {
        zarn::library().hint.told = true;  // nothing more to say at the end of this test
        ZARN_free_window();
    }
};

TEST_F(Hint, AnInputBoxsWaitShowsTheWindowItself) {
    ZARN_draw_text(10, 10, "Votre nom :", ZARN_rgba(255, 255, 255, 255));
    sdl_events::push_key(SDLK_a, SDL_SCANCODE_A, true, false, "a");
    sdl_events::push_key(SDLK_a, SDL_SCANCODE_A, false);
    sdl_events::push_key(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    sdl_events::push_key(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
    testing::internal::CaptureStderr();
    char* line = nullptr;
    ZARN_wait_prompt(10, 40, 200, 30, ZARN_rgba(255, 0, 0, 255), ZARN_rgba(0, 255, 0, 255),
                     ZARN_rgba(0, 0, 0, 255), "nom : ", &line);
    ZARN_draw_text(10, 80, "Bonjour", ZARN_rgba(255, 255, 255, 255));
    ZARN_wait_seconds(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, "a");
    free(line);
}

TEST_F(Hint, AnEventLoopThatNeverShowsIsToldOnceAfterAboutASecond) {
    ZARN_draw_filled_circle(100, 100, 30, ZARN_rgba(0, 0, 255, 255));
    testing::internal::CaptureStderr();
    const uint64_t start = zarn::platform::now_ns();
    uint64_t told_after = 0;
    while (zarn::platform::now_ns() - start < 1500000000ull) {
        ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!told_after && zarn::library().hint.told) told_after = zarn::platform::now_ns() - start;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kHint);
    EXPECT_GE(told_after, 1000000000ull) << "told before a second of polling";
    EXPECT_LT(told_after, 1500000000ull);
}

}  // namespace
