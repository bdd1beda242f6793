// The session's mode, read from the environment once, as the library loads and before the
// program's first call; and each hook of session.h handed to the recorder or the replay.
#include "session.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <algorithm>

#include "internal.h"
#include "platform.h"
#include "record_format.h"
#include "hashes.h"
#include "session_parts.h"

namespace zarn {
namespace session {

// Starts as LIVE and changes in two places only: read_session_environment sets RECORD after
// record::start succeeds, and start_replay sets REPLAY after replay::start succeeds. A start that
// fails leaves it as it was.
Mode mode_value = Mode::LIVE;

namespace {

std::string take_variable(const char* name) {
    const char* value = std::getenv(name);
    // The value is copied before the variable is removed, since the pointer from getenv may not
    // outlive the removal. An unset variable and an empty one both give "", so callers cannot tell
    // them apart.
    std::string copy = value ? value : "";
    // a program that this one starts (the examples browser starts examples) records nothing
    // unless asked
    platform::unset_environment(name);
    return copy;
}

// `pattern` with each %p replaced by the process id (and %% by %).
std::string expand_name(const std::string& pattern) {
    std::string out;
    // One pass from left to right, and what is written is never scanned again: with process id 42,
    // "a%%p-%p" gives "a%p-42". A % at the end, or before any other character, is copied as it is.
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'p') {
            out += std::to_string(platform::process_id());
            ++i;
        } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// A speed of watch mode: a positive number, at most 1000.

bool read_speed(const std::string& text, double& speed) {
    double value = 0;
    const auto result = platform::read_double(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text, so "2x" is refused. Writing !(value > 0) rather than
    // value <= 0 also refuses NaN, for which every comparison is false. `speed` is left untouched
    // on a refusal.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !(value > 0) || value > 1000)
        return false;
    speed = value;
    return true;
}

// Runs before main, and before constructors of the same binary that have a higher priority number
// or none. Globals that need dynamic initialization may therefore not exist yet, so nothing
// reached from here may rely on them; mode_value is safe to set because its initial value is a
// constant.
__attribute__((constructor(200))) void read_session_environment() {
    // All four variables are taken before the first return, so they leave the environment even
    // when no session starts.
    const std::string replay_file = take_variable("ZARN_REPLAY");
    const std::string out_dir = take_variable("ZARN_REPLAY_OUT");
    const std::string speed_text = take_variable("ZARN_REPLAY_SPEED");
    const std::string record_file = take_variable("ZARN_RECORD");
    if (replay_file.empty() && record_file.empty()) return;
    if (!platform::sessions_available()) {
        report(
            "ZARN_RECORD et ZARN_REPLAY ne sont pas disponibles sur cette plateforme : la session se "
            "déroule normalement");
        return;
    }
    // A replay wins when both files are given: this branch returns or exits before the recording
    // is reached.
    if (!replay_file.empty()) {
        // 0 means that no speed was given, hence no watch mode; read_speed never yields it, as it
        // accepts only numbers above 0.
        double speed = 0;
        if (!speed_text.empty() && !read_speed(speed_text, speed)) {
            report(
                "ZARN_REPLAY_SPEED : « %s » n'est pas une vitesse (un nombre de 0 à 1000, 1 pour le rythme "
                "enregistré) : rien n'est exécuté",
                speed_text.c_str());
            std::exit(1);
        }
        std::vector<char> bytes;
        std::string reason;
        if (!read_whole_file(replay_file.c_str(), size_t(kMaxRecordingBytes), bytes, reason)) {
            report("ZARN_REPLAY : impossible de lire « %s » (%s) : rien n'est exécuté", replay_file.c_str(),
                   reason.c_str());
            std::exit(1);
        }
        // no screen, no sound card: SDL's drivers that need none, unless the environment
        // chooses others; watch mode shows a real window
        if (speed == 0) {
            platform::set_environment_default("SDL_VIDEODRIVER", "dummy");
            platform::set_environment_default("SDL_AUDIODRIVER", "dummy");
        }
        if (!start_replay(replay_file, std::string(bytes.begin(), bytes.end()), out_dir, speed)) std::exit(1);
        return;
    }
    // Unlike a replay that cannot start, which ends the process, a recording that cannot start
    // leaves the mode LIVE and the program runs on.
    if (record::start(expand_name(record_file))) mode_value = Mode::RECORD;
}

}  // namespace

// The digest of the file open at `fd`, read without moving its offset: its SHA-256 when it
// holds at most 2 MiB; beyond, so that loading a large music stays quick, the SHA-256 of its
// size and of its first and last MiB.
std::string file_digest(int fd) {
    constexpr uint64_t kEnd = uint64_t(1) << 20;
    platform::FileKind kind{};
    uint64_t file_size = 0;
    if (!platform::describe_file(fd, kind, file_size)) return "inconnu";
    Sha256 sha;
    std::vector<char> buffer(size_t(1) << 16);
    // Adds the bytes from `from` up to but not including `to`, at most 64 KiB at a time. A read
    // may return less than asked, so the position advances by what was really read.
    auto add_range = [&](uint64_t from, uint64_t to) {
        while (from < to) {
            const int64_t n = platform::read_file_at(fd, buffer.data(),
                                                     size_t(std::min<uint64_t>(to - from, buffer.size())), from);
            if (n <= 0) return;
            sha.add(buffer.data(), size_t(n));
            from += uint64_t(n);
        }
    };
    // A file of exactly 2 MiB is still hashed whole. Above that the two ranges cannot overlap: for
    // 3 MiB they are the first and the third MiB, and a change in the second that keeps the size
    // does not alter the digest. The prefix keeps the two kinds of digest apart.
    if (file_size <= 2 * kEnd) {
        add_range(0, file_size);
        return "sha256:" + sha.hex();
    }
    const std::string size = std::to_string(file_size) + "\n";
    sha.add(size.data(), size.size());
    add_range(0, kEnd);
    add_range(file_size - kEnd, file_size);
    return "ends-sha256:" + sha.hex();
}

std::string path_digest(const char* path) {
    const int fd = platform::open_for_reading(path);
    if (fd < 0) return "inconnu";
    std::string digest = file_digest(fd);
    platform::close_file(fd);
    return digest;
}

// The mode changes only once the replay has started, so a false return leaves the session as it
// was.
bool start_replay(const std::string& name, const std::string& text, const std::string& out_dir, double speed) {
    if (!replay::start(name, text, out_dir, speed)) return false;
    mode_value = Mode::REPLAY;
    return true;
}

// There is no live case here: every mode but recording goes to the replay.
void anchor_call(const char* call_name, Activity activity) {
    if (recording()) record::anchor(call_name);
    else replay::anchor(call_name, activity);
}

void record_inputs(const PlainInput* inputs, size_t count) { record::inputs(inputs, count); }

void replay_pump() { replay::pump(); }
bool replay_input_due() { return replay::input_due(); }
uint64_t virtual_ns() { return replay::clock_ns(); }
bool replay_sleep_until(uint64_t deadline_ns, Activity activity) { return replay::sleep_until(deadline_ns, activity); }
bool replay_empty_poll() { return replay::empty_poll(); }
void watch_window_closed() { replay::window_closed(); }

// In live mode returns false and leaves `*value` unwritten, so the caller must have a seed of its
// own.
bool seed(uint64_t* value) {
    if (live()) return false;
    *value = recording() ? record::seed() : replay::seed();
    return true;
}

// A replay answers with its own time and ignores `live_ms`; the other modes return `live_ms`
// unchanged, recorded or not.
int observe_time(int live_ms) {
    if (replaying()) return replay::time_ms();
    if (recording()) record::time(live_ms);
    return live_ms;
}

void observe_date(int fields[7]) {
    if (replaying()) replay::date(fields);
    else if (recording()) record::date(fields);
}

bool replayed_key_state(int key) { return replay::key_state(key); }
bool replayed_button_state(int button) { return replay::button_state(button); }
void replayed_pointer(int* x, int* y) { replay::pointer(x, y); }

// This and the two observers below act only while recording; a replay's answers come from the
// replayed_ functions above.
void observe_key_state(int key, bool pressed) {
    if (recording()) record::key_state(key, pressed);
}
void observe_button_state(int button, bool pressed) {
    if (recording()) record::button_state(button, pressed);
}
void observe_pointer(int x, int y) {
    if (recording()) record::pointer(x, y);
}

void observe_window(int width, int height) {
    if (recording()) record::window(width, height);
    else if (replaying()) replay::window(width, height);
}

int observe_audio(int live_result) {
    if (replaying()) return replay::audio(live_result);
    if (recording()) record::audio(live_result);
    return live_result;
}

// The replay is handed the live value too, but the caller gets what the replay returns.
std::string observe_directory(const char* which, std::string live_value) {
    if (replaying()) return replay::directory(which, live_value);
    if (recording()) record::directory(which, live_value);
    return live_value;
}

// Both modes use the same digest function, so a digest taken in a replay can be compared with a
// recorded one.
void data_file(const char* path, int fd) {
    const std::string digest = file_digest(fd);
    if (recording()) record::data_file(path, digest);
    else replay::data_file(path, digest);
}

void frame_shown(const uint32_t* pixels, int width, int height) {
    if (recording()) record::frame(pixels, width, height);
    else if (replaying()) replay::frame(pixels, width, height);
}

}  // namespace session
}  // namespace zarn
