// Recording and replay of a session, as the facilities see them: one hook per concern, each a
// few words in the facility's code. ZARN_RECORD and ZARN_REPLAY are read once, as the library
// loads (session.cpp), then removed from the environment. Live (neither set), every hook is an
// inline test of one byte.
//
// - Anchors: every public call that looks at the world (events, waits, prompts, presents,
//   time, date, state queries, frame-rate delay, window creation and size, audio output,
//   directories) calls anchor() first; calls are numbered from 1 in that order.
// - Input: the inputs of one pump of SDL's events are recorded by record_batch() between the
//   two halves of the input path (input.h); a replay feeds the second half from the recording
//   or the scenario at each pump point instead (replay_pump()).
// - Clock: a replay's clock is virtual (clock.cpp reads virtual_ns()); its sleeps jump it.
// - Answers: time, date, key, button and pointer states, the window's size, the audio output's
//   result, the directories and the random seed are recorded by the observe_*() hooks, and a
//   replay gives the recorded ones instead (replayed_*()).
// - Frames: each present of a changed image is hashed (frame_shown()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "input.h"
#include "replay_source.h"

namespace zarn {
namespace session {

enum class Mode : unsigned char { LIVE,
                                  RECORD,
                                  REPLAY };
extern Mode mode_value;

inline bool live() { return mode_value == Mode::LIVE; }
inline bool recording() { return mode_value == Mode::RECORD; }
inline bool replaying() { return mode_value == Mode::REPLAY; }

// Starts replaying `text` (the file `name`) as ZARN_REPLAY does, before the program's first
// call, its report in `out_dir` (empty: the last line on standard error), at `speed` (0: as
// fast as possible); false, with one line told, when it cannot be replayed.
bool start_replay(const std::string& name, const std::string& text, const std::string& out_dir, double speed);

// A public call that looks at the world begins.
void anchor_call(const char* call_name, Activity activity);
inline void anchor(const char* call_name, Activity activity = Activity::CALL) {
    if (!live()) anchor_call(call_name, activity);
}

// ---------------------------------------------------------------- recording
// The inputs of one pump, as the first half of the input path made them.
void record_inputs(const PlainInput* inputs, size_t count);
inline void record_batch(const PlainInput* inputs, size_t count) {
    if (recording() && count > 0) record_inputs(inputs, count);
}

// ---------------------------------------------------------------- replay
// Delivers the inputs due now (replay only).
void replay_pump();
// True when an input is due now (replay only).
bool replay_input_due();
// The virtual clock, in nanoseconds (replay only).
uint64_t virtual_ns();
// A sleep of the program until `deadline_ns` (kNever: until input) on the virtual clock: the
// clock jumps to the deadline or to the next input due, whichever comes first; true when
// input is due then. A program blocked with no input ever due ends the replay.
bool replay_sleep_until(uint64_t deadline_ns, Activity activity);
// An empty poll's rest: one virtual millisecond, or less if input comes; true if it came.
bool replay_empty_poll();
// In watch mode, the window's close button was pressed: the replay stops.
void watch_window_closed();

// ---------------------------------------------------------------- answers
// The random seed of a recorded or replayed session; false when live.
bool seed(uint64_t* value);

int observe_time(int live_ms);
// Fields in ZARN_get_date's order: seconds, minutes, hours, day, month, year, day of week.
void observe_date(int fields[7]);
// A replay's answers for the state queries (no SDL, no pump).
bool replayed_key_state(int key);
bool replayed_button_state(int button);
void replayed_pointer(int* x, int* y);
// A recording's: the live answers, recorded when they change.
void observe_key_state(int key, bool pressed);
void observe_button_state(int button, bool pressed);
void observe_pointer(int x, int y);
// The window was created or given a new size.
void observe_window(int width, int height);
int observe_audio(int live_result);
// `which` is "cwd", "home" or "tmp".
std::string observe_directory(const char* which, std::string live_value);

// A data file was opened at `fd` for the program (by the library's checked opener): a
// recording writes its digest, a replay compares it with the recorded one (a warning).
void data_file(const char* path, int fd);
inline void observe_data_file(const char* path, int fd) {
    if (!live() && fd >= 0) data_file(path, fd);
}

// ---------------------------------------------------------------- frames
// A present of the program's showed a frame that differs from the one shown before.
void frame_shown(const uint32_t* pixels, int width, int height);

}  // namespace session
}  // namespace zarn
