// The scenario language ("ZARN-SCENARIO 1"): a teacher's script of inputs anchored to the
// moments a program waits. This is the parser alone, with no SDL and no library state, so
// that the replay's driver (scenario.cpp) and the grader read the same language: text in,
// a header and a list of steps out, or one French error line naming the line at fault.
//
// A scenario is a header of `key value` lines, a line `---`, then one step a line; `#` starts
// a comment outside a quoted text. Every file a teacher receives may be hostile: the text,
// its lines, its steps, its numbers and its names are bounded, and invalid UTF-8 or control
// characters are refused with the line they are on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zarn {
namespace scenario {

// Bounds of what a scenario may hold.
constexpr size_t kMaxBytes = 1 << 20;   // the whole text
constexpr size_t kMaxLineBytes = 4096;  // one line
constexpr size_t kMaxSteps = 100000;    // steps after `---`
constexpr size_t kMaxNameBytes = 64;    // a checkpoint's name
constexpr size_t kMaxMasks = 16;        // masks of one checkpoint
constexpr uint64_t kMaxMs = 86400000;   // any duration or time: one virtual day
constexpr int kMaxCoordinate = 32767;   // a pointer coordinate, 0 to this

// The start date, as a calendar writes it (month 1 to 12); ZARN_get_date's answers are
// derived from it (month 0 to 11, day of the week).
struct Date {
    int year = 2000, month = 1, day = 1, hours = 0, minutes = 0, seconds = 0;
};

struct Header {
    uint64_t seed = 0;
    Date date;
    int pointer_x = 0, pointer_y = 0;
    uint64_t gap_ms = 20;             // between two generated inputs
    uint64_t grace_ms = 10000;        // how long the program may run after the last step
    uint64_t idle_timeout_ms = 1000;  // how long an `idle` waits before going on
    uint64_t limit_ms = 120000;       // after this, any run stops
};

// A rectangle of a checkpoint's picture that comparisons leave out.
struct Mask {
    int x = 0, y = 0, width = 0, height = 0;
};

enum class StepKind : unsigned char {
    IDLE,        // until the program is quiescent
    CHECKPOINT,  // the frame shown now, saved as `name`
    TYPE,        // each character of `text`: press, its text, release
    KEY,         // press and release `key`
    PRESS,       // press `key`
    RELEASE,     // release `key`
    CLICK,       // move to (x, y), press and release `button`
    MOVE,        // move to (x, y)
    AFTER,       // `ms` after the previous step
    AT,          // `ms` after the start
    CLOSE,       // a close request
};

struct Step {
    StepKind kind = StepKind::IDLE;
    int line = 0;      // where it is written, from 1
    std::string text;  // CHECKPOINT: its name; TYPE: the text (valid UTF-8)
    int key = 0;       // KEY, PRESS, RELEASE: a ZARN_KEYBOARD_* code
    int x = 0, y = 0;  // CLICK, MOVE
    int button = 0;    // CLICK: ZARN_BUTTON_LEFT, _MIDDLE or _RIGHT
    uint64_t ms = 0;   // AFTER, AT
    // CHECKPOINT, for the grader: a threshold of its own (negative: the grader's), a weight,
    // and the rectangles to leave out.
    double threshold = -1;
    int weight = 1;
    std::vector<Mask> masks;
};

struct Scenario {
    Header header;
    std::vector<Step> steps;
};

// Reads `text`. On success fills `out` and returns true. Otherwise returns false with `error`
// set to one French line, "ligne N : what is wrong" (or what is wrong with the whole text),
// which the caller prefixes with the file's name.
bool parse(const std::string& text, Scenario& out, std::string& error);

// The key code of a key name: the name of a ZARN_KEYBOARD_* code without its prefix, in any
// case ("Return", "a", "F1", "KP_ENTER", "LShift"); -1 for a name the keyboard has not.
int key_from_name(const std::string& name);

// The name of a key code as the scenario writes it (the ZARN_KEYBOARD_* name without its
// prefix, "RETURN", "a"); empty for a code that has no name.
std::string key_name(int code);

// How `type` types one character (a Unicode code point): the key pressed and the modifiers
// held. The character itself is always the text typed; no keyboard layout is involved.
//   - a character that has a key code of its own (a to z, 0 to 9, space, the ASCII symbols
//     that ZARN_keyboard.h names) is typed with that key and no modifier;
//   - a capital A to Z with the key of its small letter, and Shift (ZARN_KMOD_LSHIFT);
//   - the euro sign with ZARN_KEYBOARD_EURO;
//   - any other character (accented letters, other symbols, other scripts) with
//     ZARN_KEYBOARD_UNKNOWN, as a real keyboard's accented keys give, and Shift when it is a
//     capital letter of Latin-1 or Latin Extended-A (É, À, Œ...).
struct TypedKey {
    int key = 0;
    int modifier = 0;
};
TypedKey key_for_character(uint32_t code_point);

// Splits valid UTF-8 into its code points.
std::vector<uint32_t> code_points(const std::string& utf8);

}  // namespace scenario
}  // namespace zarn
