// The recorder (ZARN_RECORD): it only watches and writes. Each record is written as soon as it
// is known, one write() a line, so that a session cut short (the program killed) leaves a
// recording that replays up to its last line. The header goes out with the first record, once
// the first window's size is known if the program opens one first.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <random>

#include "build_info.h"
#include "clock.h"
#include "hashes.h"
#include "internal.h"
#include "platform.h"
#include "record_format.h"
#include "session_parts.h"

namespace zarn {
namespace record {
namespace {

// The state behind each function of this recorder. anchor() sets `call`, `call_name` and `batch`,
// and make() stamps the first two on each record. The `*_known` and `last_*` fields and the two
// maps remember what was last written, so that time, date, key, button and pointer records go out
// only on a change.
struct Recorder {
    int fd = -1;
    std::string path;
    bool header_written = false;
    // Latched by the first write that fails: nothing more is written, and the failure is reported
    // once.
    bool failed = false;
    uint64_t start_ns = 0;
    uint64_t seed = 0;
    int start_date[7] = {};
    uint64_t call = 0;
    // A borrowed pointer: the name given to anchor() must stay valid until the next anchor().
    const char* call_name = "";
    int batch = 0;  // batches already written in this call
    int window_width = 0, window_height = 0;
    bool time_known = false;
    int last_time = 0;
    bool date_known = false;
    int last_date[7] = {};
    std::map<int, bool> keys, buttons;
    bool pointer_known = false;
    int pointer_x = 0, pointer_y = 0;
};

Recorder& recorder() {
    static Recorder* r = new Recorder;  // never destroyed: the end line is written at exit
    return *r;
}

// Elapsed time since start(), which sets `start_ns`; it is the real-time field of each record and
// of the end line.
int64_t real_ms() { return int64_t((now_ns() - recorder().start_ns) / kNanosecondsPerMillisecond); }

void write_text(const std::string& text) {
    Recorder& r = recorder();
    if (r.fd < 0 || r.failed) return;
    if (!platform::write_file(r.fd, text.data(), text.size())) {
        r.failed = true;
        report("ZARN_RECORD : l'enregistrement « %s » ne peut plus être écrit (%s) : il s'arrête ici",
               r.path.c_str(), file_error_text(errno));
    }
}

std::string library_path() { return platform::library_file(); }

// Both put() and write_end() come through here, so the header precedes any record, and a session
// with no record still gets one. The flag is set first, so the header is composed once even if
// writing it fails.
void write_header() {
    Recorder& r = recorder();
    if (r.header_written) return;
    r.header_written = true;
    char line[256];
    std::string header = "ZARN-RECORD 1\nformat 1\nlibrary " ZARN_BUILD_VERSION "\n";
    header += "program-sha256 " + session::path_digest("/proc/self/exe") + "\n";
    header += "library-sha256 " + session::path_digest(library_path().c_str()) + "\n";
    header += "seed " + std::to_string(r.seed) + "\n";
    const int* d = r.start_date;
    // The date fields run from seconds up to year, then weekday, with months counted from 0: {5,
    // 30, 14, 9, 0, 2024, 2} gives "start 2024-01-09 14:30:05".
    std::snprintf(line, sizeof line, "start %04d-%02d-%02d %02d:%02d:%02d\n", d[5], d[4] + 1, d[3], d[2], d[1], d[0]);
    header += line;
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    header += std::string("video ") + (driver ? driver : "aucun") + "\n";
    if (r.window_width > 0)
        header += "window " + std::to_string(r.window_width) + " " + std::to_string(r.window_height) + "\n";
    else
        header += "window aucune\n";
    // The "---" line is what tells read_recording() that records begin.
    header += "hash xxh64\n---\n";
    write_text(header);
}

// Fills what all records share; the caller adds the values its type needs, and inputs() also the
// batch.
Record make(char type) {
    Recorder& r = recorder();
    Record record;
    record.call = r.call;
    record.real_ms = real_ms();
    record.call_name = r.call_name;
    record.type = type;
    return record;
}

void put(const Record& record) {
    write_header();
    write_text(record_line(record));
}

// Registered with atexit() by start(). Setting `fd` to -1 after closing makes any later
// write_text() do nothing. Its "end" line is what makes the reader mark a recording complete.
void write_end() {
    Recorder& r = recorder();
    if (r.fd < 0) return;
    write_header();
    write_text("end " + std::to_string(r.call) + " " + std::to_string(real_ms()) + "\n");
    platform::close_file(r.fd);
    r.fd = -1;
}

// Leaves `fields` untouched if the local time can't be had. A leap second (60) becomes 59, the
// highest that read_answer() takes.
void local_date(int fields[7]) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!platform::local_time(now, local)) return;
    const int values[7] = {local.tm_sec > 59 ? 59 : local.tm_sec, local.tm_min, local.tm_hour, local.tm_mday,
                           local.tm_mon, local.tm_year + 1900, local.tm_wday};
    std::memcpy(fields, values, sizeof values);
}

}  // namespace

// Must come before the other functions can write: until `fd` is open, write_text() drops its text.
// On failure `fd` stays negative, so the session goes on unrecorded.
bool start(const std::string& path) {
    Recorder& r = recorder();
    r.path = path;
    r.fd = platform::open_for_writing(path.c_str(), false);
    if (r.fd < 0) {
        report("ZARN_RECORD : impossible d'écrire l'enregistrement « %s » (%s) : la session n'est pas enregistrée",
               path.c_str(), file_error_text(errno));
        return false;
    }
    r.start_ns = now_ns();
    try {
        // The seed is drawn here, ahead of the header that states it; the clock takes over if
        // there is no entropy source.
        std::random_device device;
        r.seed = (uint64_t(device()) << 32) | device();
    } catch (const std::exception&) {
        r.seed = now_ns() ^ uint64_t(std::time(nullptr));
    }
    local_date(r.start_date);
    std::atexit(write_end);
    return true;
}

// The same number as the header's "seed" line, so it is meaningful only after start() has
// succeeded.
uint64_t seed() { return recorder().seed; }

// Opens a new call: the records that follow carry its number and name until the next anchor().
// Numbers start at 1, the lowest read_record() accepts, and batches restart at 0.
void anchor(const char* call_name) {
    Recorder& r = recorder();
    ++r.call;
    r.call_name = call_name;
    r.batch = 0;
}

// The inputs of one invocation share a batch number. In call 7, two inputs and then one more give
// "@7.0", "@7.0" and "@7.1".
void inputs(const PlainInput* inputs, size_t count) {
    Recorder& r = recorder();
    for (size_t i = 0; i < count; ++i) {
        // Indexed by `kind`, so the letters must keep the order of the PlainInput kinds and agree
        // with read_input().
        const char* types = "KTBMQX";
        Record record = make(types[inputs[i].kind]);
        record.batch = r.batch;
        record.input = inputs[i];
        put(record);
    }
    ++r.batch;
}

void time(int ms) {
    Recorder& r = recorder();
    if (r.time_known && ms == r.last_time) return;
    r.time_known = true;
    r.last_time = ms;
    Record record = make('t');
    record.values[0] = ms;
    put(record);
}

void date(const int fields[7]) {
    Recorder& r = recorder();
    if (r.date_known && std::memcmp(fields, r.last_date, sizeof r.last_date) == 0) return;
    r.date_known = true;
    std::memcpy(r.last_date, fields, sizeof r.last_date);
    Record record = make('D');
    for (int i = 0; i < 7; ++i) record.values[i] = fields[i];
    put(record);
}

// With no earlier record for key 65: released writes nothing, pressed writes "65 1", pressed again
// nothing, released "65 0".
static void state(std::map<int, bool>& known, char type, int code, bool pressed) {
    auto it = known.find(code);
    if (it != known.end() ? it->second == pressed : !pressed) return;  // released until told otherwise
    // Bounds the map: once it holds more than 4096 codes, a new one is neither remembered nor
    // written.
    if (known.size() > 4096 && it == known.end()) return;
    known[code] = pressed;
    Record record = make(type);
    record.values[0] = code;
    record.values[1] = pressed ? 1 : 0;
    put(record);
}

void key_state(int key, bool pressed) { state(recorder().keys, 'k', key, pressed); }
void button_state(int button, bool pressed) { state(recorder().buttons, 'b', button, pressed); }

void pointer(int x, int y) {
    Recorder& r = recorder();
    if (r.pointer_known && x == r.pointer_x && y == r.pointer_y) return;
    r.pointer_known = true;
    r.pointer_x = x;
    r.pointer_y = y;
    Record record = make('p');
    record.values[0] = x;
    record.values[1] = y;
    put(record);
}

void window(int width, int height) {
    Recorder& r = recorder();
    // The first size is kept for the header, and must be stored before put(), which may write that
    // header. Each call still writes its own record.
    if (!r.window_width) {
        r.window_width = width;
        r.window_height = height;
    }
    Record record = make('W');
    record.values[0] = width;
    record.values[1] = height;
    put(record);
}

void audio(int result) {
    Record record = make('A');
    // Reduced to 0 or 1, the two values read_answer() accepts.
    record.values[0] = result ? 1 : 0;
    put(record);
}

// `which` is written as a bare word, and reads back only if it is "cwd", "home" or "tmp".
void directory(const char* which, const std::string& path) {
    Record record = make('d');
    record.text = which;
    record.path = path;
    put(record);
}

// The digest is also a bare word: it must hold no space and at most 80 characters to be read back.
void data_file(const char* path, const std::string& digest) {
    Record record = make('f');
    record.text = digest;
    record.path = path;
    put(record);
}

// Stores a hash in place of the pixels, and does so for each frame, even one equal to the last.
void frame(const uint32_t* pixels, int width, int height) {
    Record record = make('F');
    record.hash = frame_hash(pixels, width, height);
    put(record);
}

}  // namespace record
}  // namespace zarn
