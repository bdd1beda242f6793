// The input path's second half fed plain inputs directly, as a replay would feed it: the text
// that follows its key, text with no key of its own, late text after the wait for it gave up,
// held-key repeats, merged motions and close requests; and, through SDL, the first half's
// decision that a press waits no longer for its text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "input.h"
#include "internal.h"
#include "sdl_events.h"

namespace {

using zarn::PlainInput;

PlainInput key(int code, bool down, bool text_follows = false, bool repeat = false, int character = 0) {
    PlainInput in;
    in.kind = PlainInput::KEY;
    in.key = code;
    in.down = down;
    in.text_follows = text_follows;
    in.repeat = repeat;
    in.character = character;
    return in;
}
// A press of a key that types text, its text to come in a TEXT input.
PlainInput typing(int code) { return key(code, true, true); }
PlainInput text(const char* utf8) {
    PlainInput in;
    in.kind = PlainInput::TEXT;
    in.text = utf8;
    return in;
}
PlainInput only(PlainInput::Kind kind) {
    PlainInput in;
    in.kind = kind;
    return in;
}
PlainInput mouse(PlainInput::Kind kind, int x, int y, bool down = true) {
    PlainInput in = only(kind);
    in.x = x;
    in.y = y;
    in.down = down;
    in.button = ZARN_BUTTON_LEFT;
    return in;
}
const PlainInput kGaveUp = only(PlainInput::TEXT_GAVE_UP);

// One event as ZARN_get_event gives it, with what a test compares.
struct Got {
    int kind, key, character, state, x, y;
    bool operator==(const Got& o) const {
        return kind == o.kind && key == o.key && character == o.character && state == o.state && x == o.x &&
               y == o.y;
    }
};
std::ostream& operator<<(std::ostream& out, const Got& g) {
    return out << "{kind " << g.kind << ", key " << g.key << ", character " << g.character << ", state "
               << g.state << ", at " << g.x << "," << g.y << "}";
}
Got press(int code, int character) { return {ZARN_KEY, code, character, ZARN_PRESSED, -1, -1}; }
Got release(int code) { return {ZARN_KEY, code, 0, ZARN_RELEASED, -1, -1}; }
Got motion(int x, int y) { return {ZARN_MOUSE_MOTION, -1, -1, -1, x, y}; }
Got click(int x, int y) { return {ZARN_MOUSE_BUTTON, ZARN_KEYBOARD_UNKNOWN, -1, ZARN_PRESSED, x, y}; }

std::vector<Got> fetch_all() {
    std::vector<Got> got;
    for (;;) {
        Got g{0, -1, -1, -1, -1, -1};
        char* line = nullptr;
        g.kind = ZARN_get_event(&g.key, nullptr, &g.character, &line, nullptr, &g.x, &g.y, nullptr, &g.state);
        std::free(line);
        if (g.kind == ZARN_NONE) return got;
        got.push_back(g);
    }
}

class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        alarm(60);  // a wait that never ends fails the test instead of hanging it
        ZARN_create_window("input", "input", 640, 480);
        fetch_all();
    }
    void TearDown() override {
        ZARN_free_window();
        alarm(0);
    }
    static void feed(const std::vector<PlainInput>& inputs) {
        for (const PlainInput& in : inputs) zarn::deliver(in);
    }
};

struct Case {
    const char* name;
    std::vector<PlainInput> inputs;
    std::vector<Got> want;
};

const int a = ZARN_KEYBOARD_a, e = ZARN_KEYBOARD_e, none = ZARN_KEYBOARD_UNKNOWN;

const Case kCases[] = {
    {"text after its key",
     {typing(a), text("a"), key(a, false), key(ZARN_KEYBOARD_RETURN, true, false, false, 13)},
     {press(a, 'a'), release(a), press(ZARN_KEYBOARD_RETURN, 13)}},
    {"text after its key, its release before it",
     {typing(e), key(e, false), text("é")},
     {press(e, 0xE9), release(e)}},
    {"text with no key: one press of no known key per character, each released",
     {text("Éric")},
     {press(none, 0xC9), release(none), press(none, 'r'), release(none), press(none, 'i'), release(none),
      press(none, 'c'), release(none)}},
    {"text with no key after a key that had its own",
     {typing(a), text("a"), key(a, false), text("€")},
     {press(a, 'a'), release(a), press(none, 0x20AC), release(none)}},
    {"text after a key that types none",
     {key(ZARN_KEYBOARD_RIGHT, true), text("É")},
     {press(ZARN_KEYBOARD_RIGHT, 0), press(none, 0xC9), release(none)}},
    {"late text after the wait gave up is no second press",
     {typing(a), kGaveUp, key(a, false), text("a"), typing(e), text("e")},
     {press(a, 0), release(a), press(e, 'e')}},
    {"text after a later key is that key's, not the late one",
     {typing(a), kGaveUp, typing(e), text("e"), text("É")},
     {press(a, 0), press(e, 'e'), press(none, 0xC9), release(none)}},
    {"held-key repeats go, with the text they type",
     {typing(e), text("é"), key(e, true, true, true), text("é"), key(e, true, true, true), text("é"),
      key(e, false), text("ù")},
     {press(e, 0xE9), release(e), press(none, 0xF9), release(none)}},
    {"motions merge, clicks keep their place",
     {mouse(PlainInput::MOTION, 1, 1), mouse(PlainInput::MOTION, 3, 4), mouse(PlainInput::BUTTON, 5, 6),
      mouse(PlainInput::MOTION, 7, 8), mouse(PlainInput::MOTION, 9, 10)},
     {motion(3, 4), click(5, 6), motion(9, 10)}},
};

TEST_F(Input, EachSequenceGivesItsEvents) {
    for (const Case& c : kCases) {
        feed(c.inputs);
        EXPECT_EQ(fetch_all(), c.want) << c.name;
    }
}

TEST_F(Input, TextWithNoKeyEndsAKeyWaitWithItsCharacter) {
    feed({mouse(PlainInput::BUTTON, 1, 1), text("É")});
    int code = -1, character = -1;
    ZARN_wait_keyboard(&code, nullptr, &character);
    EXPECT_EQ(code, ZARN_KEYBOARD_UNKNOWN);
    EXPECT_EQ(character, 0xC9);
    EXPECT_EQ(fetch_all(), std::vector<Got>{release(none)}) << "its release comes after, as a key's";
}

TEST_F(Input, BoxesTakeTextWithNoKeyAndLateTextOnce) {
    const ZARN_Color green = ZARN_rgba(0, 255, 0, 255), black = ZARN_rgba(0, 0, 0, 255);
    ZARN_Prompt* box = ZARN_create_prompt(10, 100, 200, 30, green, green, black, "P : ");
    const int enter = ZARN_KEYBOARD_RETURN, r = ZARN_KEYBOARD_r, i = ZARN_KEYBOARD_i;

    // the blocking box
    feed({text("É"), typing(r), kGaveUp, text("r"), key(enter, true, false, false, 13)});
    char* waited = nullptr;
    ZARN_wait_prompt(10, 70, 200, 90, ZARN_rgba(255, 0, 0, 255), green, black, "m : ", &waited);
    ASSERT_NE(waited, nullptr);
    EXPECT_STREQ(waited, "Ér");
    std::free(waited);
    feed({key(enter, false)});
    EXPECT_EQ(fetch_all(), std::vector<Got>{}) << "the release of Return is the box's";

    // an event box, given the keyboard by a click
    feed({mouse(PlainInput::BUTTON, 50, 110), mouse(PlainInput::BUTTON, 50, 110, false), text("É"), typing(r),
          kGaveUp, key(r, false), text("r"), typing(i), text("i"), key(i, false), text("c"),
          key(enter, true, false, false, 13), key(enter, false)});
    char* line = nullptr;
    ZARN_Prompt* from = nullptr;
    EXPECT_EQ(ZARN_get_event(nullptr, nullptr, nullptr, &line, &from, nullptr, nullptr, nullptr, nullptr), ZARN_PROMPT);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, "Éric");
    EXPECT_EQ(from, box);
    std::free(line);
    EXPECT_EQ(fetch_all(), std::vector<Got>{});
    ZARN_free_prompt(box);
    EXPECT_FALSE(zarn::library().input_filter);
}

int g_calls = 0;
size_t g_queued_at_call = 0;

TEST_F(Input, ACloseRequestActsOnceAfterTheInputsThatCameWithIt) {
    g_calls = 0;
    ZARN_execute_at_exit(
        [](void*) {
            ++g_calls;
            g_queued_at_call = zarn::library().queue.size();
        },
        nullptr);
    // SDL asks twice for one close: the window's request, then the end of the last window
    const std::vector<PlainInput> batch = {only(PlainInput::CLOSE), typing(a), text("a"), only(PlainInput::CLOSE)};
    zarn::deliver(batch.data(), batch.size());
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_queued_at_call, 1u) << "the key that came with the request was queued first";
    zarn::deliver(only(PlainInput::CLOSE));
    EXPECT_EQ(g_calls, 2);
    EXPECT_EQ(fetch_all(), std::vector<Got>{press(a, 'a')});
    ZARN_execute_at_exit(nullptr, nullptr);
}

// Through SDL: a press whose text does not come goes out without it once the wait for it
// gives up; the text that comes after is then no second press.
TEST_F(Input, APressWhoseTextComesLateGoesOutOnceWithoutIt) {
    sdl_events::push_key_event(SDLK_a, SDL_SCANCODE_A, true);
    std::vector<Got> got = fetch_all();
    sdl_events::push_text("a");
    sdl_events::push_key_event(SDLK_a, SDL_SCANCODE_A, false);
    const std::vector<Got> after = fetch_all();
    got.insert(got.end(), after.begin(), after.end());
    EXPECT_EQ(got, (std::vector<Got>{press(a, 0), release(a)}));
    // text from SDL with no key event at all is a press of no known key
    sdl_events::push_text("É");
    EXPECT_EQ(fetch_all(), (std::vector<Got>{press(none, 0xC9), release(none)}));
}

}  // namespace
