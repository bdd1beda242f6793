// Input boxes, in-process on SDL's offscreen video driver, fed with SDL events: the line that
// ZARN_wait_prompt gives back (accents, Backspace, control keys), what its box shows while it
// waits, and the event boxes: keyboard taken by a click, lines delivered as ZARN_PROMPT events
// in order, inputs withheld while a box has the keyboard, release of a box that has it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "internal.h"
#include "sdl_events.h"

namespace {

constexpr ZARN_Color kBlack = 0xFF000000u;
constexpr ZARN_Color kGreen = 0xFF00FF00u;
constexpr ZARN_Color kRed = 0xFFFF0000u;
constexpr int kWidth = 640, kHeight = 480;
constexpr int kPad = zarn::kBoxBorder + zarn::kBoxMargin;  // from the outline to the text

// ------------------------------------------------------------------ feeding SDL events
using sdl_events::push_button;
using sdl_events::push_key_event;
using sdl_events::push_motion;
using sdl_events::push_text;

// A key that types `text`, pressed then released, as a layout sends it.
void type_key(SDL_Keycode sym, SDL_Scancode scancode, const char* text) {
    push_key_event(sym, scancode, true);
    push_text(text);
    push_key_event(sym, scancode, false);
}

// Types each character of a UTF-8 text on a key of its own, as a layout sends it: letters on
// their keys, other characters on a key with no ASCII code (as é on a French layout); a
// combining mark comes in the same text as the letter before it.
void type(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        size_t next = i + 1;
        while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80) ++next;
        while (next + 1 < utf8.size() && static_cast<unsigned char>(utf8[next]) == 0xCC) next += 2;
        const std::string one = utf8.substr(i, next - i);
        const unsigned char c = static_cast<unsigned char>(one[0]);
        if (one.size() == 1 && c >= 'a' && c <= 'z')
            type_key(SDL_Keycode(c), SDL_Scancode(SDL_SCANCODE_A + (c - 'a')), one.c_str());
        else
            type_key(SDL_Keycode(0xE9), SDL_SCANCODE_2, one.c_str());
        i = next;
    }
}

void press_special(SDL_Keycode sym, SDL_Scancode scancode) {
    push_key_event(sym, scancode, true);
    push_key_event(sym, scancode, false);
}
void backspace() { press_special(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE); }
void enter() { press_special(SDLK_RETURN, SDL_SCANCODE_RETURN); }
void escape() { press_special(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }

void click(int x, int y) {
    push_button(x, y, true);
    push_button(x, y, false);
}

// ------------------------------------------------------------------ reading events back
struct Got {
    int kind = ZARN_NONE;
    int key = -1, state = -1, x = -1, y = -1, button = -1;
    std::string text;
    ZARN_Prompt* prompt = nullptr;
};

// Every event ZARN_get_event delivers until none is pending; the strings are freed here.
std::vector<Got> fetch_all() {
    std::vector<Got> all;
    for (;;) {
        Got g;
        char* text = nullptr;
        g.kind = ZARN_get_event(&g.key, nullptr, nullptr, &text, &g.prompt, &g.x, &g.y, &g.button, &g.state);
        if (g.kind == ZARN_NONE) return all;
        if (g.kind == ZARN_PROMPT) {
            EXPECT_NE(text, nullptr);
            if (text) g.text = text;
            std::free(text);
        }
        all.push_back(g);
    }
}

std::vector<int> kinds(const std::vector<Got>& events) {
    std::vector<int> k;
    for (const Got& g : events) k.push_back(g.kind);
    return k;
}

class Prompt : public ::testing::Test {
  protected:
    void SetUp() override {
        alarm(60);  // a wait that never ends fails the test instead of hanging it
        ZARN_create_window("prompt", "prompt", kWidth, kHeight);
        fetch_all();
    }
    void TearDown() override {
        ZARN_free_window();
        alarm(0);
    }

    static uint32_t pixel(int x, int y) { return zarn::library().canvas.pixels()[size_t(y) * kWidth + x]; }
    static std::vector<uint32_t> area(int x, int y, int w, int h) {
        std::vector<uint32_t> out;
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px) out.push_back(pixel(px, py));
        return out;
    }
    static void clear() { zarn::fill_rectangle(0, 0, kWidth, kHeight, kBlack); }
    static int text_width(const char* text) {
        int w = 0;
        ZARN_get_size_of_text(text, &w, nullptr);
        return w;
    }
    static int font_height() {
        int h = 0;
        ZARN_get_size_of_text("", nullptr, &h);
        return h;
    }
    // Where a box of height `height` at y puts its line.
    static int text_y(int y, int height) { return y + (height - font_height()) / 2; }

    // Runs ZARN_wait_prompt on what was pushed; returns the line and checks it is a string of
    // its own that free() takes.
    static std::string wait_line(int* result = nullptr, const char* message = "message : ") {
        char* text = reinterpret_cast<char*>(0x1);  // must be overwritten
        const int r = ZARN_wait_prompt(10, 70, 200, 90, kRed, kGreen, kBlack, message, &text);
        if (result) *result = r;
        EXPECT_NE(text, nullptr);
        EXPECT_NE(text, reinterpret_cast<char*>(0x1));
        if (!text || text == reinterpret_cast<char*>(0x1)) return "<no string>";
        std::string line = text;
        std::free(text);
        return line;
    }
};

// ------------------------------------------------------------------ the blocking box
struct Typing {
    const char* name;
    std::vector<std::string> steps;  // "\b" is Backspace, anything else is typed
    std::string want;
};

const Typing kTypings[] = {
    {"plain letters", {"bonjour"}, "bonjour"},
    {"accented letters", {"été à Noël ç"}, "été à Noël ç"},
    {"backspace over an accented letter", {"café", "\b"}, "caf"},
    {"backspace takes one letter, not one byte", {"ça", "\b", "\b", "x"}, "x"},
    {"backspace after a letter and its combining mark", {"e\xCC\x81", "\b"}, ""},
    {"backspace on an empty line", {"\b", "\b", "ok"}, "ok"},
    {"an empty line", {}, ""},
    {"control characters are not kept", {"a\tb\x7F"}, "ab"},
    {"a line much wider than the box", {std::string(300, 'm') + "fin"}, std::string(300, 'm') + "fin"},
};

TEST_F(Prompt, WaitGivesBackTheTypedLineAloneAsANewString) {
    for (const Typing& t : kTypings) {
        SCOPED_TRACE(t.name);
        for (const std::string& step : t.steps) {
            if (step == "\b") backspace();
            else type(step);
        }
        enter();
        int result = -1;
        EXPECT_EQ(wait_line(&result), t.want);
        EXPECT_EQ(result, 1);
    }
}

TEST_F(Prompt, WaitShowsTheMessageAndTheTypedTextThenPutsBackWhatWasUnderTheBox) {
    ZARN_draw_text(10, 10, "Veuillez entrer un message", kGreen);
    ZARN_draw_filled_rectangle(100, 100, 300, 20, 0xFF123456u);  // partly under the box
    const std::vector<uint32_t> before = zarn::library().canvas.pixels();
    type("été");
    enter();
    EXPECT_EQ(wait_line(), "été");
    // the off-screen image is as it was: the program draws its echo on a clean area
    EXPECT_TRUE(zarn::library().canvas.pixels() == before);

    // the last frame shown during the wait held the box with "message : été"
    const std::vector<uint32_t> shown = zarn::library().shown.frame;
    ASSERT_EQ(shown.size(), size_t(kWidth) * kHeight);
    clear();
    ZARN_draw_text(10 + kPad, text_y(70, 90), "message : été", kGreen);
    const int text_end = 10 + kPad + text_width("message : été");
    for (int y = 71; y < 159; ++y)
        for (int x = 11; x < 209; ++x) {
            if (x == text_end + 1) continue;  // the cursor
            ASSERT_EQ(shown[size_t(y) * kWidth + x], pixel(x, y)) << "at " << x << "," << y;
        }
    // outline in the border colour, cursor in the text colour
    EXPECT_EQ(shown[size_t(70) * kWidth + 10], kRed);
    EXPECT_EQ(shown[size_t(159) * kWidth + 209], kRed);
    EXPECT_EQ(shown[size_t(text_y(70, 90) + 5) * kWidth + text_end + 1], kGreen);
}

TEST_F(Prompt, WaitLeavesTheInputsAfterReturnToTheProgram) {
    type("a");
    enter();
    type_key(SDLK_z, SDL_SCANCODE_Z, "z");
    EXPECT_EQ(wait_line(), "a");
    const std::vector<Got> after = fetch_all();
    // z pressed and released; Return's release went with its press, to the box
    ASSERT_EQ(kinds(after), (std::vector<int>{ZARN_KEY, ZARN_KEY}));
    EXPECT_EQ(after[0].key, ZARN_KEYBOARD_z);
    EXPECT_EQ(after[0].state, ZARN_PRESSED);
    EXPECT_EQ(after[1].key, ZARN_KEYBOARD_z);
    EXPECT_EQ(after[1].state, ZARN_RELEASED);
}

TEST_F(Prompt, ReturnReleasedLongAfterTheWaitStaysTheBoxs) {
    type("a");
    push_key_event(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    EXPECT_EQ(wait_line(), "a");
    push_key_event(SDLK_RETURN, SDL_SCANCODE_RETURN, false);  // released only now
    push_key_event(SDLK_RETURN, SDL_SCANCODE_RETURN, true);   // a new press is the program's
    const std::vector<Got> after = fetch_all();
    ASSERT_EQ(kinds(after), std::vector<int>{ZARN_KEY});
    EXPECT_EQ(after[0].key, ZARN_KEYBOARD_RETURN);
    EXPECT_EQ(after[0].state, ZARN_PRESSED);
}

TEST_F(Prompt, WaitTakesHeldKeyRepeatsButNotARepeatedReturn) {
    push_key_event(SDLK_RETURN, SDL_SCANCODE_RETURN, true, true);  // Return still held from before
    push_key_event(SDLK_x, SDL_SCANCODE_X, true);
    push_text("x");
    push_key_event(SDLK_x, SDL_SCANCODE_X, true, true);
    push_text("x");
    push_key_event(SDLK_x, SDL_SCANCODE_X, false);
    enter();
    EXPECT_EQ(wait_line(), "xx");
}

TEST_F(Prompt, WaitWithANullOutParameterStillWaitsForTheLine) {
    type("ab");
    enter();
    EXPECT_EQ(ZARN_wait_prompt(10, 10, 100, 30, kRed, kGreen, kBlack, nullptr, nullptr), 1);
    EXPECT_TRUE(fetch_all().empty());  // Return's release went with its press
}

TEST(PromptWithoutWindow, WaitGivesAnEmptyStringAndCreateGivesNull) {
    char* text = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZARN_wait_prompt(10, 70, 200, 90, kRed, kGreen, kBlack, "message : ", &text), 0);
    ZARN_Prompt* box = ZARN_create_prompt(0, 0, 10, 10, kRed, kGreen, kBlack, "x");
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    std::free(text);
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    ZARN_draw_all_prompt();
    ZARN_free_prompt(nullptr);
    ZARN_free_prompt(box);
}

// ------------------------------------------------------------------ event boxes
class PromptEvents : public Prompt {
  protected:
    void SetUp() override {
        Prompt::SetUp();
        left = ZARN_create_prompt(10, 100, 200, 30, kGreen, kGreen, kBlack, "Prompt 1 : ");
        right = ZARN_create_prompt(220, 100, 200, 30, kGreen, kGreen, kBlack, "Prompt 2 : ");
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
    }
    void TearDown() override {
        ZARN_free_prompt(left);
        ZARN_free_prompt(right);
        EXPECT_FALSE(zarn::library().input_filter);  // nothing of the boxes stays behind
        Prompt::TearDown();
    }
    ZARN_Prompt* left = nullptr;
    ZARN_Prompt* right = nullptr;
};

TEST_F(PromptEvents, AClickGivesTheKeyboardAndReturnDeliversTheLineWithTheBox) {
    click(300, 110);  // in the right-hand box
    type("quit");
    enter();
    const std::vector<Got> got = fetch_all();
    ASSERT_EQ(kinds(got), std::vector<int>{ZARN_PROMPT});  // neither the click nor the keys
    EXPECT_EQ(got[0].text, "quit");
    EXPECT_EQ(got[0].prompt, right);

    // the box emptied and kept the keyboard
    type("été");
    enter();
    const std::vector<Got> again = fetch_all();
    ASSERT_EQ(kinds(again), std::vector<int>{ZARN_PROMPT});
    EXPECT_EQ(again[0].text, "été");
    EXPECT_EQ(again[0].prompt, right);
}

TEST_F(PromptEvents, EachLineGoesOutBeforeTheInputsThatFollowIt) {
    click(20, 110);
    type("un");
    enter();
    type("deux");
    enter();
    escape();  // gives the keyboard up: what follows is the program's
    type_key(SDLK_z, SDL_SCANCODE_Z, "z");
    const std::vector<Got> got = fetch_all();
    ASSERT_EQ(kinds(got), (std::vector<int>{ZARN_PROMPT, ZARN_PROMPT, ZARN_KEY, ZARN_KEY}));
    EXPECT_EQ(got[0].text, "un");
    EXPECT_EQ(got[1].text, "deux");
    EXPECT_EQ(got[0].prompt, left);
    EXPECT_EQ(got[2].key, ZARN_KEYBOARD_z);
    EXPECT_EQ(got[2].state, ZARN_PRESSED);
    EXPECT_EQ(got[3].state, ZARN_RELEASED);
}

TEST_F(PromptEvents, WhileABoxHasTheKeyboardNoKeyOrMouseEventIsDelivered) {
    push_motion(50, 50);
    const std::vector<Got> free_motion = fetch_all();
    ASSERT_EQ(kinds(free_motion), std::vector<int>{ZARN_MOUSE_MOTION});

    click(20, 110);
    push_motion(60, 300);
    type("abc");
    push_button(5, 5, true, SDL_BUTTON_X1);  // a side button is no click: the box keeps the keyboard
    push_button(5, 5, false, SDL_BUTTON_X1);
    backspace();
    push_key_event(SDLK_b, SDL_SCANCODE_B, true);
    push_text("b");
    push_key_event(SDLK_b, SDL_SCANCODE_B, true, true);  // held keys repeat in the box
    push_text("b");
    EXPECT_TRUE(fetch_all().empty());

    // a click outside every box gives the keyboard up, and that click is delivered
    push_button(500, 400, true);
    push_button(500, 400, false);
    push_key_event(SDLK_b, SDL_SCANCODE_B, false);       // b was pressed in the box: its release stays there
    push_key_event(SDLK_c, SDL_SCANCODE_C, true, true);  // outside a box, repeats are dropped
    type_key(SDLK_k, SDL_SCANCODE_K, "k");
    const std::vector<Got> out = fetch_all();
    ASSERT_EQ(kinds(out), (std::vector<int>{ZARN_MOUSE_BUTTON, ZARN_MOUSE_BUTTON, ZARN_KEY, ZARN_KEY}));
    EXPECT_EQ(out[0].state, ZARN_PRESSED);
    EXPECT_EQ(out[0].x, 500);
    EXPECT_EQ(out[0].y, 400);
    EXPECT_EQ(out[1].state, ZARN_RELEASED);
    EXPECT_EQ(out[2].key, ZARN_KEYBOARD_k);

    // the line typed meanwhile is still in the box
    click(20, 110);
    enter();
    const std::vector<Got> line = fetch_all();
    ASSERT_EQ(kinds(line), std::vector<int>{ZARN_PROMPT});
    EXPECT_EQ(line[0].text, "abbb");
}

TEST_F(PromptEvents, ALineValidatedDuringAKeyWaitStaysForTheEvents) {
    click(20, 110);
    type("un");
    enter();
    escape();  // gives the keyboard up: the next key is the wait's
    type_key(SDLK_k, SDL_SCANCODE_K, "k");
    int key = 0;
    ZARN_wait_keyboard(&key, nullptr, nullptr);
    EXPECT_EQ(key, ZARN_KEYBOARD_k);
    const std::vector<Got> after = fetch_all();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0].kind, ZARN_PROMPT);
    EXPECT_EQ(after[0].text, "un");
    EXPECT_EQ(after[0].prompt, left);
}

TEST_F(PromptEvents, ALineOfABoxFreedDuringAWaitIsDropped) {
    click(20, 110);
    type("un");
    enter();
    escape();
    // while the wait sleeps: a close request, whose exit function frees the box, then a key
    ZARN_execute_at_exit([](void* box) { ZARN_free_prompt(*static_cast<ZARN_Prompt**>(box)); *static_cast<ZARN_Prompt**>(box) = nullptr; }, &left);
    std::thread later([window = SDL_GetWindowID(zarn::library().window)] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = window;
        SDL_PushEvent(&e);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        push_key_event(SDLK_k, SDL_SCANCODE_K, true);
    });
    int key = 0;
    ZARN_wait_keyboard(&key, nullptr, nullptr);
    later.join();
    ZARN_execute_at_exit(nullptr, nullptr);
    EXPECT_EQ(key, ZARN_KEYBOARD_k);
    EXPECT_EQ(left, nullptr);
    for (const Got& g : fetch_all()) EXPECT_NE(g.kind, ZARN_PROMPT) << "a line of the freed box";
}

TEST_F(PromptEvents, EachBoxKeepsItsOwnLine) {
    click(20, 110);
    type("gauche");
    click(300, 110);  // to the other box: not delivered either
    type("droite");
    enter();
    click(20, 110);
    enter();
    const std::vector<Got> got = fetch_all();
    ASSERT_EQ(kinds(got), (std::vector<int>{ZARN_PROMPT, ZARN_PROMPT}));
    EXPECT_EQ(got[0].text, "droite");
    EXPECT_EQ(got[0].prompt, right);
    EXPECT_EQ(got[1].text, "gauche");
    EXPECT_EQ(got[1].prompt, left);
}

TEST_F(PromptEvents, BoxesShowMessageAndTypedTextAndOnlyTheOneWithTheKeyboardHasACursor) {
    click(300, 110);
    type("çà");
    fetch_all();
    clear();
    ZARN_draw_all_prompt();
    const std::vector<uint32_t> drawn = area(0, 0, kWidth, 140);

    // the same lines drawn as plain texts, the outlines as rectangles
    clear();
    ZARN_draw_text(10 + kPad, text_y(100, 30), "Prompt 1 : ", kGreen);
    ZARN_draw_text(220 + kPad, text_y(100, 30), "Prompt 2 : çà", kGreen);
    const int cursor_x = 220 + kPad + text_width("Prompt 2 : çà") + 1;
    for (int x : {10, 220}) {
        ZARN_draw_filled_rectangle(x, 100, 200, 1, kGreen);
        ZARN_draw_filled_rectangle(x, 129, 200, 1, kGreen);
        ZARN_draw_filled_rectangle(x, 100, 1, 30, kGreen);
        ZARN_draw_filled_rectangle(x + 199, 100, 1, 30, kGreen);
    }
    ZARN_draw_filled_rectangle(cursor_x, text_y(100, 30), 1, font_height(), kGreen);
    EXPECT_TRUE(area(0, 0, kWidth, 140) == drawn);
}

TEST_F(PromptEvents, ALineWiderThanTheBoxShowsItsEndInsideTheBox) {
    click(20, 110);
    type(std::string(80, 'w') + "fin");
    fetch_all();
    clear();
    ZARN_draw_all_prompt();
    // nothing outside the box (the other box, right of it, apart)
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < 220; ++x) {
            if (x < 10 || x >= 210 || y < 100 || y >= 130) {
                ASSERT_EQ(pixel(x, y), kBlack) << x << "," << y;
            }
        }
    // nothing in the margins but the outline
    for (int y = 101; y < 129; ++y) {
        for (int x : {11, 12, 13, 14, 205, 206, 207, 208}) ASSERT_EQ(pixel(x, y), kBlack) << x << "," << y;
    }
    // the cursor ends the text against the right margin, with "fin" just before it
    const int cursor_x = 210 - kPad - 1;
    const int y = text_y(100, 30);
    EXPECT_EQ(pixel(cursor_x, y + 3), kGreen);
    const std::vector<uint32_t> end = area(cursor_x - 1 - text_width("fin") + 1, y, text_width("fin") - 2,
                                           font_height());
    clear();
    ZARN_draw_text(cursor_x - 1 - text_width("fin"), y, "fin", kGreen);
    const std::vector<uint32_t> want = area(cursor_x - 1 - text_width("fin") + 1, y, text_width("fin") - 2,
                                            font_height());
    EXPECT_TRUE(end == want);
}

TEST_F(PromptEvents, FreeingTheBoxThatHasTheKeyboardGivesItBackAndDropsItsPendingLines) {
    click(20, 110);
    type("perdu");
    EXPECT_TRUE(fetch_all().empty());
    // a line of the box still queued when the box goes must not come out with its handle
    zarn::InputEvent line;
    line.kind = ZARN_PROMPT;
    line.text = "perdu";
    line.prompt = left;
    zarn::library().queue.push_back(line);
    ZARN_free_prompt(left);
    left = nullptr;
    type_key(SDLK_k, SDL_SCANCODE_K, "k");
    const std::vector<Got> got = fetch_all();
    ASSERT_EQ(kinds(got), (std::vector<int>{ZARN_KEY, ZARN_KEY}));
    EXPECT_EQ(got[0].key, ZARN_KEYBOARD_k);

    // the last box gone, the filter goes too; a click where a box was is delivered
    ZARN_free_prompt(right);
    right = nullptr;
    EXPECT_FALSE(zarn::library().input_filter);
    click(300, 110);
    EXPECT_EQ(kinds(fetch_all()), (std::vector<int>{ZARN_MOUSE_BUTTON, ZARN_MOUSE_BUTTON}));
}

TEST_F(PromptEvents, ABlockingWaitTakesTheKeyboardFromTheEventBoxes) {
    click(20, 110);
    type("avant");
    zarn::pump_events();
    fetch_all();
    type("pendant");
    enter();
    EXPECT_EQ(wait_line(), "pendant");
    // the event box lost the keyboard: keys are the program's again
    type_key(SDLK_k, SDL_SCANCODE_K, "k");
    const std::vector<Got> got = fetch_all();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().key, ZARN_KEYBOARD_k);
    click(20, 110);
    enter();
    const std::vector<Got> line = fetch_all();
    ASSERT_EQ(kinds(line), std::vector<int>{ZARN_PROMPT});
    EXPECT_EQ(line[0].text, "avant");
}

TEST_F(PromptEvents, BoxesOfAClosedWindowAreNeitherDrawnNorGivenTheKeyboard) {
    ZARN_free_window();
    ZARN_create_window("again", "again", kWidth, kHeight);
    fetch_all();
    ZARN_draw_all_prompt();
    EXPECT_EQ(pixel(10, 100), kBlack);
    click(20, 110);
    EXPECT_EQ(kinds(fetch_all()), (std::vector<int>{ZARN_MOUSE_BUTTON, ZARN_MOUSE_BUTTON}));
}

}  // namespace
