// The two sides of a session behind the hooks of session.h: the recorder (record.cpp) and the
// replay engine (replay.cpp). session.cpp reads the environment and calls one or the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "input.h"
#include "replay_source.h"

namespace zarn {
namespace record {

// Opens the recording at `path` and starts recording; false (one line told) if it cannot.
bool start(const std::string& path);
uint64_t seed();
void anchor(const char* call_name);
void inputs(const PlainInput* inputs, size_t count);
void time(int ms);
void date(const int fields[7]);
void key_state(int key, bool pressed);
void button_state(int button, bool pressed);
void pointer(int x, int y);
void window(int width, int height);
void audio(int result);
void directory(const char* which, const std::string& path);
void frame(const uint32_t* pixels, int width, int height);
void data_file(const char* path, const std::string& digest);

}  // namespace record

namespace replay {

// Starts the replay of the file named `name` whose contents are `text`, its report in
// `out_dir` (empty: the last line on standard error), at `speed` (0: as fast as possible).
// False, with one line told, when the file cannot be replayed; nothing is run then.
bool start(const std::string& name, const std::string& text, const std::string& out_dir, double speed);

}  // namespace replay
}  // namespace zarn

namespace zarn {
namespace replay {

// The hooks of session.h, on the replay's side.
void anchor(const char* call_name, Activity activity);
void pump();
bool input_due();
uint64_t clock_ns();
bool sleep_until(uint64_t deadline_ns, Activity activity);
bool empty_poll();
void window_closed();
uint64_t seed();
int time_ms();
void date(int fields[7]);
bool key_state(int key);
bool button_state(int button);
void pointer(int* x, int* y);
void window(int width, int height);
int audio(int live_result);
std::string directory(const char* which, const std::string& live_value);
void frame(const uint32_t* pixels, int width, int height);
void data_file(const char* path, const std::string& digest);

}  // namespace replay
}  // namespace zarn
