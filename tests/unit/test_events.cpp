// The event queue fed with SDL events, the blocking waits and the exit function, in-process.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

#include "core_fixture.h"
#include "sdl_events.h"

namespace {

using sdl_events::push_button;
using sdl_events::push_key;
using sdl_events::push_motion;

// Synthetic SDL events go in through the push helpers, and the checks read what ZARN_get_event,
// the waits and the exit function make of them. The tests that look at queued input call drain()
// first, since the library's queue is shared state and an event left in it would be reported ahead
// of theirs. The exit-function tests push a close request that carries the library window's own
// ID, then call something that handles events. Those that register a function in this process
// unregister it before they return.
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
    // The release was pushed without text. Since ch still held 0xE9 from the press, the 0 shows
    // that it is overwritten, not left alone.
    EXPECT_EQ(ch, 0);
    EXPECT_EQ(ZARN_get_event(&key, &mod, &ch, nullptr, nullptr, nullptr, nullptr, nullptr, &state), ZARN_KEY);
    EXPECT_EQ(key, ZARN_KEYBOARD_RETURN);
    // Return was pushed without text too, yet it reports 13, the carriage return.
    EXPECT_EQ(ch, 13);
    // Four events were pushed and three came out, so the queue is empty here; the call also
    // accepts null for every output.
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
    // The first three motions come out as one, with the last position (3, 4). The click stops the
    // merging, so (7, 8) stays a separate event behind it.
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
    // Even numbers make 750 keys and odd ones 750 motions. The 1025th entry is the first to pass
    // the limit, and from then on each push costs the oldest motion.
    for (int i = 0; i < 1500; ++i) {
        zarn::InputEvent e;
        e.kind = (i % 2) ? ZARN_MOUSE_MOTION : ZARN_KEY;
        e.key = i;
        lib.queue.push_back(e);
        if (lib.queue.size() > 1024) {  // the same rule as the pump's
            for (auto it = lib.queue.begin(); it != lib.queue.end(); ++it)
                if (it->kind == ZARN_MOUSE_MOTION) {
                    // Erasing can invalidate the iterator, so the loop has to stop here; one
                    // removal makes up for the one entry just added.
                    lib.queue.erase(it);
                    break;
                }
        }
    }
    push_key(SDLK_z, SDL_SCANCODE_Z, true);
    zarn::pump_events();
    EXPECT_LE(lib.queue.size(), 1025u);
    EXPECT_EQ(lib.queue.back().key, ZARN_KEYBOARD_z);
    int keys = 0;
    for (const zarn::InputEvent& e : lib.queue) keys += e.kind == ZARN_KEY;
    // The 750 keys of the loop and the z that came through SDL.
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
    // A result of 5 would mean that the clicks skipped by the key wait had stayed queued: a wait
    // consumes what it skips.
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
    // The delay runs out, and key keeps its -5 because no key ended the wait.
    EXPECT_EQ(ZARN_wait_keyboard_or_seconds(&key, nullptr, nullptr, 1), ZARN_NONE);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, 1000);
    EXPECT_LT(ms, 1300);
    EXPECT_EQ(key, -5);
    push_key(SDLK_d, SDL_SCANCODE_D, true, false, "d");
    // A delay of 0 returns at once, and the queued key is not taken for a click.
    EXPECT_EQ(ZARN_wait_mouse_or_seconds(nullptr, nullptr, 0), ZARN_NONE);
}

TEST_F(Core, ExitFunctionReplacesTheEndOfTheProgram) {
    int calls = 0;
    // The function gets the address of a local variable, so it must be unregistered before the
    // test returns.
    ZARN_execute_at_exit([](void* data) { ++*static_cast<int*>(data); }, &calls);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(zarn::library().window);
    SDL_PushEvent(&e);
    ZARN_actualise_window();
    EXPECT_EQ(calls, 1);
    // SDL_PushEvent copies the event, so the same one can be sent again.
    SDL_PushEvent(&e);
    ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(zarn::has_window());
    ZARN_execute_at_exit(nullptr, nullptr);
}

TEST_F(Core, ADelayLastsItsTimeWhenTheExitFunctionFreesTheWindow) {
    // The window disappears in the middle of the wait, which must still last its full second.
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
    // If the wait returned, the child would leave with status 3 and the test would fail; only an
    // end during the wait gives 0.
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
