// Where a replay takes the world from. A replay (ZARN_REPLAY) runs the program on a virtual
// clock with SDL's input ignored; everything the program would learn from the world (inputs,
// time, date, device state, directories, the audio output's result, the random seed) comes
// from an input source instead. Two sources exist: a recorded session (replay.cpp, format
// "ZARN-RECORD 1") and a teacher's scenario ("ZARN-SCENARIO 1"). The replay engine
// (replay.cpp) owns the virtual clock, the report and the frames; a source only answers.
//
// How the engine drives a source:
// - Every public call that looks at the world is an anchor: the engine numbers it (from 1),
//   moves the virtual clock one microsecond on (a loop that only reads the clock sees it
//   move) and calls begin_call() first. Between two anchors the program only computes.
// - At each pump point (the event call, the present's rest, the empty poll's rest, the
//   waits, the prompt) the engine asks pump() for the batches due now, one at a time, each a
//   list of plain inputs delivered together (input.h), until it answers false; `first` is
//   set on the first request of a pump point. A recording gives the batches left over from
//   earlier calls, then at most one batch of the current call per pump point. Delivering a
//   batch may run the program's exit function (a close request), whose calls are anchors
//   too: `now` is then read afresh at each request.
// - When the program would sleep (a blocking or timed wait, a frame-rate delay, an empty
//   poll's rest, a present's pacing), the engine calls next_input_ns() to know when the next
//   input is due, and jumps the clock to it or to the deadline, whichever comes first. With
//   no deadline and no input ever due, the program is blocked: the engine asks blocked() for
//   the reason to stop.
// - stop_reason() is asked at every anchor: a scenario stops at its virtual limit or once
//   its grace is over. A null answer goes on.
// - frame() is told every frame the program has shown whose image changed, with its hash;
//   a recording compares it, a scenario may take a checkpoint through the engine then.
// - The answers (time, date, states, directories, audio) are asked when the program asks.
//
// Stop reasons are the report's `raison=` tokens: "fin-du-programme",
// "fin-de-l-enregistrement", "bloqué", "scénario-terminé", "limite", "fermeture".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input.h"

namespace zarn {

// "No input is ever due", for next_input_ns().
constexpr uint64_t kNever = UINT64_MAX;

// What the program is doing when the engine asks; a scenario's `idle` waits for the quiet
// ones (a blocking or timed wait, an empty poll, a frame-rate delay, presents that show
// nothing new: frame() tells each new frame).
enum class Activity : unsigned char {
    CALL,           // any anchored call (no wait)
    EVENT,          // ZARN_get_event
    EMPTY_POLL,     // ZARN_get_event found nothing
    PRESENT,        // ZARN_actualise_window, and its pacing's rest
    BLOCKING_WAIT,  // a wait without a deadline (key, click, prompt)
    TIMED_WAIT,     // a wait with a deadline
    FRAME_DELAY,    // ZARN_delay_according_to_frame_rate
};

// Where the program stands, as the engine tells a source.
struct Moment {
    uint64_t call = 0;           // the current anchor's number (0 before the first)
    const char* call_name = "";  // its public name ("ZARN_get_event"...)
    uint64_t virtual_ns = 0;     // the virtual clock, since the replay began
    Activity activity = Activity::CALL;
};

// The date's fields as ZARN_get_date gives them.
struct DateFields {
    int seconds = 0, minutes = 0, hours = 0, day = 1, month = 0, year = 2000, day_of_the_week = 6;
};

// The engine's services that a source may use.
class ReplayEngine {
  public:
    virtual ~ReplayEngine() = default;
    // Saves the frame shown last as DIR/NAME.png (NAME only of [A-Za-z0-9_-]) and adds
    // "checkpoint NAME hachage=<16 hex> virtuel_ms=<N>" to the report.
    virtual void checkpoint(const std::string& name) = 0;
    // Adds one line (French) to the report.
    virtual void note(const std::string& line) = 0;
    // A mismatch with what was expected (French): counted, reported, and the first one
    // saves the replayed frame as DIR/ecart.png.
    virtual void desync(const std::string& line) = 0;
};

class InputSource {
  public:
    virtual ~InputSource() = default;

    // Once, before the program's first call. The seed of the random generator.
    virtual uint64_t seed() = 0;

    virtual void begin_call(const Moment& now) = 0;
    virtual bool pump(const Moment& now, bool first, std::vector<PlainInput>& batch) = 0;
    virtual uint64_t next_input_ns(const Moment& now) = 0;
    virtual const char* blocked(const Moment& now) = 0;
    virtual const char* stop_reason(const Moment& now) = 0;
    virtual void frame(const Moment& now, uint64_t hash) = 0;
    // The program ended by itself (exit() or a return from main()).
    virtual void program_ended(const Moment& now) = 0;
    // In watch mode (ZARN_REPLAY_SPEED), the time in ms at which the current moment came in
    // the session, which presents and blocking waits keep pace with.
    virtual int64_t pace_ms(const Moment& now) { return int64_t(now.virtual_ns / 1000000); }

    // Answers.
    virtual int time_ms(const Moment& now) = 0;
    virtual DateFields date(const Moment& now) = 0;
    virtual bool key_state(const Moment& now, int key) = 0;        // ZARN_KEYBOARD_* code
    virtual bool button_state(const Moment& now, int button) = 0;  // ZARN_BUTTON_*
    virtual void pointer(const Moment& now, int* x, int* y) = 0;
    // The window was created or resized to this size: a recording compares it.
    virtual void window(const Moment& now, int width, int height) = 0;
    // ZARN_init_audio's result (0: the output is open); `live` is what the replay's own
    // audio output gave (the dummy driver opens).
    virtual int audio(const Moment& now, int live) = 0;
    // "cwd", "home" or "tmp": the directory the program is given.
    virtual std::string directory(const char* which) = 0;
};

// The scenario source (scenario.cpp): the text of a file whose first line is
// "ZARN-SCENARIO 1"; null with `error` set (French, with the line number) when it is wrong.
std::unique_ptr<InputSource> make_scenario_source(const std::string& text, ReplayEngine& engine,
                                                  std::string& error);

}  // namespace zarn
