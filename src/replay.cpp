// The replay engine (ZARN_REPLAY): the virtual clock, the pump points fed from an input
// source (replay_source.h), the frames compared and shown, and the report. The source of a
// recorded session is here too; a scenario's is in its own file.
#include <SDL2/SDL_image.h>

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <map>

#include "build_info.h"
#include "clock.h"
#include "hashes.h"
#include "internal.h"
#include "platform.h"
#include "record_format.h"
#include "replay_source.h"
#include "session_parts.h"

namespace zarn {

// Until scenarios are read: one line says so, and nothing is run.
__attribute__((weak)) std::unique_ptr<InputSource> make_scenario_source(const std::string&, ReplayEngine&,
                                                                        std::string& error) {
    // A weak body is linked only when no strong definition of the same function is. The null
    // result makes start() report this text and return false.
    error = "cette version de la bibliothèque ne sait pas rejouer les scénarios";
    return nullptr;
}

namespace replay {
namespace {

// Zeros fill the value to 16 digits, so 255 gives 00000000000000ff; the 17th byte holds the
// terminator.
std::string hex16(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// ------------------------------------------------------------------ a recorded session

class RecordedSource : public InputSource {
  public:
    // One pass sorts the records into what the methods look up later: input batches, frame
    // positions, file digests and directories. The records that answer a call (time, date, keys,
    // pointer, window, audio) stay in rec_ and are read by begin_call() as the calls come.
    RecordedSource(Recording recording, ReplayEngine& engine) : rec_(std::move(recording)), engine_(engine) {
        for (size_t i = 0; i < rec_.records.size(); ++i) {
            const Record& r = rec_.records[i];
            if (r.batch >= 0) {
                // Neighbouring input records with the same call and batch numbers form one batch,
                // kept in file order. Three records marked @12.0, @12.0 and @12.1 give two
                // batches, of two inputs and one.
                if (batches_.empty() || batches_.back().call != r.call || batches_.back().batch != r.batch)
                    batches_.push_back({r.call, r.batch, r.real_ms, {}});
                batches_.back().inputs.push_back(r.input);
            } else if (r.type == 'F') {
                // Positions in rec_.records, not copies; they hold because rec_ is not changed
                // after construction.
                frames_.push_back(i);
            } else if (r.type == 'f') {
                // The first record of a path wins, and a later one for the same path is ignored.
                // Directories below follow the same rule.
                if (!files_.count(r.path)) files_[r.path] = r.text;
            } else if (r.type == 'd') {
                if (!directories_.count(r.text)) directories_[r.text] = r.path;
            }
            // Ends up as the call of the last record, which stands in for the end of a recording
            // that has no "end" line.
            last_call_ = r.call;
        }
        const std::string seed = rec_.header_value("seed");
        // A value that does not start with a number gives seed 0.
        seed_ = std::strtoull(seed.c_str(), nullptr, 10);
    }

    uint64_t seed() override { return seed_; }

    // Brings the recorded answers up to the current call. anchor() runs it before the call asks
    // for anything, so time_ms(), key_state(), window() and the others only return what was set
    // here.
    void begin_call(const Moment& now) override {
        if (stop_) return;
        const uint64_t end = rec_.complete ? rec_.end_calls : last_call_;
        // Going past the end is a divergence only when the recording is complete. One cut short
        // simply stops there, with no divergence counted. With an end at call 500, call 501 is the
        // first to stop.
        if (now.call > end) {
            if (rec_.complete)
                engine_.desync("l'appel n° " + std::to_string(now.call) + " (" + now.call_name +
                               ") vient après la fin de l'enregistrement, qui s'arrête à l'appel n° " +
                               std::to_string(end));
            stop_ = "fin-de-l-enregistrement";
            return;
        }
        // A window or audio answer is valid for its own call alone, so both are forgotten here;
        // time, date, keys, buttons and pointer keep their last value until a later record changes
        // them.
        window_at_call_ = nullptr;
        audio_at_call_ = nullptr;
        bool told = false;
        // The cursor also takes records of earlier calls not yet passed: a key change recorded at
        // call 10 still counts if the program is already at call 12. Records are expected in call
        // order, since the loop halts at the first one beyond this call.
        for (; answer_ < rec_.records.size() && rec_.records[answer_].call <= now.call; ++answer_) {
            const Record& r = rec_.records[answer_];
            // Only records of this very call are checked by name, and `told` keeps it to one
            // divergence a call, however many records it has.
            if (r.call == now.call && r.call_name != now.call_name && !told) {
                told = true;
                engine_.desync("l'appel n° " + std::to_string(now.call) + " est " + now.call_name +
                               " ; l'enregistrement y a " + r.call_name);
            }
            // Set for every record passed, input and frame records too, so that keep_pace()
            // follows the latest known moment of the session.
            pace_ms_ = r.real_ms;
            const int64_t* v = r.values;
            switch (r.type) {
                case 't': time_ms_ = int(v[0]); break;
                case 'D':
                    date_ = {int(v[0]), int(v[1]), int(v[2]), int(v[3]), int(v[4]), int(v[5]), int(v[6])};
                    break;
                case 'k': keys_[int(v[0])] = v[1] != 0; break;
                case 'b': buttons_[int(v[0])] = v[1] != 0; break;
                case 'p': pointer_x_ = int(v[0]), pointer_y_ = int(v[1]); break;
                case 'W':
                    // The pointer into rec_.records stays good because that vector is not modified
                    // during the replay. A window record from an earlier call is passed over
                    // without being kept.
                    if (r.call == now.call) window_at_call_ = &r;
                    break;
                case 'A':
                    if (r.call == now.call) audio_at_call_ = &r;
                    break;
                default: break;
            }
        }
    }

    // Gives one batch at a time; replay::pump() asks again until false. `first` marks a new pump
    // and lifts the limit of one batch for the current call.
    bool pump(const Moment& now, bool first, std::vector<PlainInput>& batch) override {
        if (first) taken_this_pump_ = false;
        if (next_batch_ >= batches_.size()) return false;
        const Batch& b = batches_[next_batch_];
        // Overdue batches all come out in one pump, those of the current call one per pump. With
        // batches at calls 5, 5 and 7, a pump at call 7 gives all three; a pump at call 5 gives
        // one, and the second waits for the next pump.
        if (b.call > now.call || (b.call == now.call && taken_this_pump_)) return false;
        if (b.call == now.call) taken_this_pump_ = true;
        batch = b.inputs;
        ++next_batch_;
        return true;
    }

    // Recorded input is tied to call numbers, not to virtual time, so it is either due now or not
    // foreseeable: a batch of a later call gives kNever.
    uint64_t next_input_ns(const Moment& now) override {
        if (next_batch_ < batches_.size() && batches_[next_batch_].call <= now.call) return now.virtual_ns;
        return kNever;
    }

    const char* blocked(const Moment& now) override {
        // Reached when the program waits without a deadline and no input is due. It is a
        // divergence unless the recording was cut short and its batches are used up, in which case
        // the session's end has just been reached.
        if (rec_.complete || next_batch_ < batches_.size())
            engine_.desync("le programme attend sans fin à l'appel n° " + std::to_string(now.call) + " (" +
                           now.call_name + "), où l'enregistrement ne lui donne aucune entrée");
        return "fin-de-l-enregistrement";
    }

    // Null means carry on. The reasons are string literals, so nobody has to free them.
    const char* stop_reason(const Moment&) override { return stop_; }

    // Frames are matched by rank: the third shown is compared with the third recorded. The rank
    // advances after a mismatch too, so one wrong picture does not shift the comparison of those
    // that follow.
    void frame(const Moment& now, uint64_t hash) override {
        ++frames_seen_;
        if (next_frame_ >= frames_.size()) {
            engine_.desync("l'image n° " + std::to_string(frames_seen_) + " (appel n° " + std::to_string(now.call) +
                           ", " + now.call_name + ") n'est pas dans l'enregistrement");
            return;
        }
        const Record& r = rec_.records[frames_[next_frame_++]];
        // The same picture at another call is a divergence as well, so both the hash and the call
        // number must agree.
        if (r.hash != hash || r.call != now.call)
            engine_.desync("l'image n° " + std::to_string(frames_seen_) + " diffère : montrée à l'appel n° " +
                           std::to_string(now.call) + " (" + now.call_name + ") avec le hachage " + hex16(hash) +
                           ", enregistrée à l'appel n° " + std::to_string(r.call) + " avec le hachage " +
                           hex16(r.hash));
    }

    // Called from at_exit() only, when the program ends by itself; an end through Engine::stop()
    // does not come here. The call count is compared only if the "end" line gave one.
    void program_ended(const Moment& now) override {
        if (next_frame_ < frames_.size())
            engine_.desync(std::to_string(frames_.size() - next_frame_) +
                           " image(s) de l'enregistrement ne sont jamais montrées");
        if (rec_.complete && now.call < rec_.end_calls)
            engine_.desync("le programme finit à l'appel n° " + std::to_string(now.call) +
                           ", l'enregistrement à l'appel n° " + std::to_string(rec_.end_calls));
    }

    int64_t pace_ms(const Moment&) override { return pace_ms_; }

    int time_ms(const Moment&) override { return time_ms_; }
    DateFields date(const Moment&) override { return date_; }
    // Testing count() first keeps the lookup from adding an entry to the map. A key or button with
    // no record so far reads as up.
    bool key_state(const Moment&, int key) override { return keys_.count(key) && keys_[key]; }
    bool button_state(const Moment&, int button) override { return buttons_.count(button) && buttons_[button]; }
    void pointer(const Moment&, int* x, int* y) override {
        *x = pointer_x_;
        *y = pointer_y_;
    }
    void window(const Moment& now, int width, int height) override {
        // A recorded size of 0 x 0 stands for a window that failed to open. The reason set here is
        // picked up by replay::window() right after this returns, and it exits with status 1.
        if (window_at_call_ && window_at_call_->values[0] == 0 && window_at_call_->values[1] == 0) {
            // the session's window could not open, and the program ended there
            engine_.note("la fenêtre de l'appel n° " + std::to_string(now.call) +
                         " n'a pas pu s'ouvrir pendant la session : le programme s'arrête ici comme alors");
            stop_ = "fin-du-programme";
            return;
        }
        // A missing record or another size is told and counted, but the replay goes on.
        if (!window_at_call_ || window_at_call_->values[0] != width || window_at_call_->values[1] != height)
            engine_.desync("la fenêtre de l'appel n° " + std::to_string(now.call) + " (" + now.call_name +
                           ") mesure " + std::to_string(width) + " x " + std::to_string(height) +
                           (window_at_call_ ? ", " + std::to_string(window_at_call_->values[0]) + " x " +
                                                  std::to_string(window_at_call_->values[1]) + " dans l'enregistrement"
                                            : ", absente de l'enregistrement à cet appel"));
    }
    // Without an audio record at this call, the live result is passed through and no divergence is
    // counted.
    int audio(const Moment&, int live) override { return audio_at_call_ ? int(audio_at_call_->values[0]) : live; }
    std::string directory(const char* which) override {
        auto it = directories_.find(which);
        return it == directories_.end() ? std::string() : it->second;
    }

  private:
    struct Batch {
        uint64_t call;
        int batch;
        int64_t real_ms;
        std::vector<PlainInput> inputs;
    };
    Recording rec_;
    ReplayEngine& engine_;
    std::vector<Batch> batches_;
    std::vector<size_t> frames_;
    std::map<std::string, std::string> directories_;

  public:
    // Public because data_file() looks paths up here directly, through `recorded`.
    std::map<std::string, std::string> files_;  // path: digest

  private:
    uint64_t last_call_ = 0, seed_ = 0;
    // Three cursors that only move forward: the next batch to deliver, the next entry of frames_
    // to compare, and the first record begin_call() has not passed yet.
    size_t next_batch_ = 0, next_frame_ = 0, answer_ = 0;
    bool taken_this_pump_ = false;
    uint64_t frames_seen_ = 0;
    const char* stop_ = nullptr;
    const Record* window_at_call_ = nullptr;
    const Record* audio_at_call_ = nullptr;
    int64_t pace_ms_ = 0;
    int time_ms_ = 0;
    DateFields date_;
    std::map<int, bool> keys_, buttons_;
    int pointer_x_ = 0, pointer_y_ = 0;
};

// ------------------------------------------------------------------ the engine

// The virtual clock starts here, so that no moment of it is 0 (which the pacing reads as
// "never").
constexpr uint64_t kClockOrigin = kNanosecondsPerSecond;

// Holds the state of one replay: the clock, the current call, the counters and the output files.
// The functions below drive it, and the source calls back into note(), desync() and checkpoint()
// to write the report.
class Engine : public ReplayEngine {
  public:
    std::unique_ptr<InputSource> source;
    std::string file_name, out_dir;
    double speed = 0;
    uint64_t clock = kClockOrigin;
    Moment moment;
    uint64_t frames = 0, desyncs = 0;
    uint64_t real_start = 0;
    bool finished = false;
    int report_fd = -1;
    // the last frame shown, in DIR/derniere-image.raw through a shared mapping
    int raw_fd = -1;
    platform::SharedMapping raw;
    uint64_t last_hash = 0;

    // Runs only when start() gives up; once a replay has started, the engine is released and lives
    // until the process ends.
    ~Engine() {
        if (report_fd >= 0) platform::close_file(report_fd);
    }

    // Refreshes the virtual time from the clock, so the result must be taken again after the clock
    // moves. Sources count from 0, the clock from kClockOrigin.
    Moment now() {
        moment.virtual_ns = clock - kClockOrigin;
        return moment;
    }

    void line(const std::string& text) {
        const std::string out = text + "\n";
        if (report_fd >= 0) {
            platform::write_file(report_fd, out.data(), out.size());  // a report that cannot be written is lost, nothing more
        }
    }

    void note(const std::string& text) override { line(text); }

    // Only the first divergence saves a picture, of the frame on show at that moment, since later
    // ones often follow from it. A single divergence is enough to change the final verdict.
    void desync(const std::string& text) override {
        ++desyncs;
        line("écart : " + text);
        if (desyncs == 1 && !out_dir.empty()) save_shown(out_dir + "/ecart.png");
    }

    bool save_shown(const std::string& path) {
        Library& lib = library();
        if (lib.shown.frame.empty() || lib.shown.width < 1) return false;
        // The surface borrows the library's pixels without copying them, so freeing it leaves them
        // in place. A row takes width * 4 bytes.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(lib.shown.frame.data(), lib.shown.width, lib.shown.height,
                                                                  32, lib.shown.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return false;
        const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
        SDL_FreeSurface(surface);
        if (!saved) report("ZARN_REPLAY_OUT : impossible d'écrire « %s » (SDL : %s)", path.c_str(), SDL_GetError());
        return saved;
    }

    void checkpoint(const std::string& name) override {
        // The name becomes a file name in the output directory, hence no slash and no dot:
        // "niveau-2" passes, "a/b" is refused with a line in the report and no picture.
        bool valid = !name.empty() && name.size() <= 64;
        for (char c : name)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
                valid = false;
        if (!valid) {
            line("checkpoint refusé : nom invalide (seulement A-Z, a-z, 0-9, _ et -)");
            return;
        }
        const Library& lib = library();
        // A hash of 0 is written when no frame has been shown yet.
        const uint64_t hash = lib.shown.frame.empty() ? 0 : frame_hash(lib.shown.frame.data(), lib.shown.width, lib.shown.height);
        if (!out_dir.empty()) save_shown(out_dir + "/" + name + ".png");
        line("checkpoint " + name + " hachage=" + hex16(hash) +
             " virtuel_ms=" + std::to_string((clock - kClockOrigin) / kNanosecondsPerMillisecond));
    }

    void write_raw(const uint32_t* pixels, int width, int height) {
        if (out_dir.empty()) return;
        // The layout is 8 bytes of magic, width and height on 4 bytes each, then 4 bytes a pixel:
        // 320 x 200 takes 16 + 256000 = 256016 bytes.
        const size_t size = 16 + size_t(width) * size_t(height) * 4;
        if (raw_fd < 0) {
            const std::string path = out_dir + "/derniere-image.raw";
            raw_fd = platform::open_for_mapping(path.c_str());
            if (raw_fd < 0) return;
        }
        // The mapping is kept while the byte size stays the same. 320 x 200 and 200 x 320 share
        // one size, which is why the header is written again with every frame.
        if (size != raw.size) {
            platform::unmap_shared(raw);
            if (!platform::map_shared(raw_fd, size, raw)) return;
        }
        auto* bytes = static_cast<unsigned char*>(raw.data);
        std::memcpy(bytes, "ZARNIMG1", 8);
        const uint32_t w = uint32_t(width), h = uint32_t(height);
        std::memcpy(bytes + 8, &w, 4);  // little-endian hosts
        std::memcpy(bytes + 12, &h, 4);
        std::memcpy(bytes + 16, pixels, size - 16);
    }

    // In watch mode: waits until the session's moment `ms`, at the replay's speed.
    void keep_pace() {
        // A speed of 0 or less means no waiting at all: the replay runs as fast as it can.
        if (speed <= 0) return;
        const int64_t ms = source->pace_ms(now());
        if (ms <= 0) return;
        // The target is counted from the start of the replay, not from the last wait, so delays do
        // not add up. Session moment 2000 ms at speed 2 gives 1000000000 ns, one second after the
        // start.
        const uint64_t target = real_start + uint64_t(double(ms) / speed * 1e6);
        platform::sleep_until_ns(target);
    }

    void finish(const char* reason) {
        // The last line is written once. at_exit() reads the same flag to know that the replay has
        // already been closed.
        if (finished) return;
        finished = true;
        const uint64_t real_ms = (platform::now_ns() - real_start) / kNanosecondsPerMillisecond;
        char last[512];
        std::snprintf(last, sizeof last,
                      "fin : raison=%s appels=%" PRIu64 " images=%" PRIu64 " écarts=%" PRIu64 " virtuel_ms=%" PRIu64
                      " réel_ms=%" PRIu64 " verdict=%s",
                      reason, moment.call, frames, desyncs, (clock - kClockOrigin) / kNanosecondsPerMillisecond,
                      real_ms, desyncs ? "DÉSYNCHRONISÉ" : "identique");
        line(last);
        // Without an output directory there is no report file, so the verdict goes to the error
        // stream.
        if (report_fd < 0) std::fprintf(stderr, "%s\n", last);
    }

    [[noreturn]] void stop(const char* reason) {
        // Must come before the exit: with `finished` set, at_exit() does not add the
        // end-of-program checks to a replay that was stopped on purpose.
        finish(reason);
        shut_down_and_exit(0);
    }
};

// Set as the last step of start(). Most functions below use it without a test, so they may be
// called only after start() has returned true.
Engine* engine = nullptr;
RecordedSource* recorded = nullptr;  // the engine's source when it replays a recording

void at_exit() {
    if (!engine || engine->finished) return;
    engine->source->program_ended(engine->now());
    engine->finish("fin-du-programme");
}

// Does not return when the source has a reason to stop, so callers need no result to test.
void check_stop() {
    if (const char* reason = engine->source->stop_reason(engine->now())) engine->stop(reason);
}

}  // namespace

bool start(const std::string& name, const std::string& text, const std::string& out_dir, double speed) {
    // kept once the replay starts (never destroyed then: it reports at exit); dropped if it
    // cannot start
    auto owned = std::make_unique<Engine>();
    Engine* e = owned.get();
    e->file_name = name;
    e->out_dir = out_dir;
    e->speed = speed;
    e->real_start = platform::now_ns();
    if (!out_dir.empty()) {
        const std::string path = out_dir + "/rapport.txt";
        // Opened before the text is examined, so that the warnings below have somewhere to go. If
        // it cannot be opened, the replay is refused.
        e->report_fd = platform::open_for_writing(path.c_str(), true);
        if (e->report_fd < 0) {
            report("ZARN_REPLAY_OUT : impossible d'écrire « %s » (%s) : rien n'est rejoué", path.c_str(),
                   file_error_text(errno));
            return false;
        }
    }
    std::string error;
    const int format = recording_format(text);
    if (format > 0) {
        if (format != kRecordFormat) {
            report(
                "ZARN_REPLAY : « %s » est un enregistrement au format %d, que cette version de la bibliothèque "
                "ne sait pas lire (elle lit le format %d) : rien n'est exécuté",
                name.c_str(), format, kRecordFormat);
            return false;
        }
        Recording recording;
        if (!read_recording(text, recording, error)) {
            report("ZARN_REPLAY : « %s », %s : rien n'est exécuté", name.c_str(), error.c_str());
            return false;
        }
        // Both header values are copied out before the recording is moved into its source, which
        // leaves `recording` unusable.
        const std::string library_version = recording.header_value("library");
        const std::string program = recording.header_value("program-sha256");
        // The source keeps a reference to the engine. It stays valid after release(), which gives
        // up ownership without moving the object.
        e->source = std::make_unique<RecordedSource>(std::move(recording), *e);
        recorded = static_cast<RecordedSource*>(e->source.get());
        const std::string digest = session::path_digest("/proc/self/exe");
        // The comparison is skipped when the digest is "inconnu". Another program or library
        // version only gets a warning line; neither counts as a divergence.
        if (digest != "inconnu" && digest != program)
            e->line("avertissement : ce programme n'est pas celui de la session (son empreinte SHA-256 diffère)");
        if (library_version != ZARN_BUILD_VERSION)
            e->line("avertissement : la session a été enregistrée avec la version " + library_version +
                    " de la bibliothèque, celle-ci est la version " ZARN_BUILD_VERSION);
        e->line("relecture de « " + name + " » : enregistrement au format 1, bibliothèque " + library_version);
    } else if (text.compare(0, 14, "ZARN-SCENARIO ") == 0) {
        // The 14 characters compared include the space after the word. A null source comes with
        // its explanation in `error`.
        e->source = make_scenario_source(text, *e, error);
        if (!e->source) {
            report("ZARN_REPLAY : « %s » : %s : rien n'est exécuté", name.c_str(), error.c_str());
            return false;
        }
        e->line("relecture de « " + name + " » : scénario");
    } else {
        report(
            "ZARN_REPLAY : « %s » n'est ni un enregistrement (« ZARN-RECORD 1 ») ni un scénario "
            "(« ZARN-SCENARIO 1 ») : rien n'est exécuté",
            name.c_str());
        return false;
    }
    engine = owned.release();
    std::atexit(at_exit);
    return true;
}

void anchor(const char* call_name, Activity activity) {
    Engine& e = *engine;
    // each call takes a microsecond, so that a loop that only reads the clock still sees it move
    e.clock += kNanosecondsPerMillisecond / 1000;
    // Calls are numbered from 1. The number and name must be set before begin_call(), which
    // matches them against the records.
    ++e.moment.call;
    e.moment.call_name = call_name;
    e.moment.activity = activity;
    e.source->begin_call(e.now());
    check_stop();
}

void pump() {
    Engine& e = *engine;
    std::vector<PlainInput> batch;
    bool first = true;
    while (e.source->pump(e.now(), first, batch)) {
        first = false;
        deliver(batch.data(), batch.size());
        // A delivered batch may have closed the window; the batches left are then not asked for.
        if (!has_window()) break;
    }
}

bool input_due() {
    Engine& e = *engine;
    return e.source->next_input_ns(e.now()) <= e.now().virtual_ns;
}

uint64_t clock_ns() { return engine->clock; }

// Moves the virtual clock instead of sleeping; real time passes only in keep_pace(). Returns true
// when input comes due by the deadline, false when the deadline is reached first.
bool sleep_until(uint64_t deadline_ns, Activity activity) {
    Engine& e = *engine;
    e.moment.activity = activity;
    if (activity == Activity::BLOCKING_WAIT || activity == Activity::TIMED_WAIT) e.keep_pace();
    const uint64_t due = e.source->next_input_ns(e.now());
    // Source times start at 0 and deadlines at kClockOrigin, so the origin is added before
    // comparing. kNever is left out of the sum, which would turn it into another number.
    const uint64_t due_clock = due == kNever ? kNever : due + kClockOrigin;
    if (due != kNever && due_clock <= deadline_ns) {
        // The maximum keeps the clock from going back when the input was due earlier, as does the
        // one below for a deadline already past.
        e.clock = std::max(e.clock, due_clock);
        check_stop();
        return true;
    }
    // With no deadline and no input to come, nothing could end the wait. This line does not
    // return.
    if (deadline_ns == kNever) e.stop(e.source->blocked(e.now()));
    e.clock = std::max(e.clock, deadline_ns);
    check_stop();
    return false;
}

bool empty_poll() {
    Engine& e = *engine;
    // A poll that finds nothing costs 1 ms of virtual time, so 16 of them move the clock by 16 ms;
    // if input is already due, the clock stays put. This activity is not paced in real time.
    return sleep_until(e.clock + kNanosecondsPerMillisecond, Activity::EMPTY_POLL);
}

void window_closed() { engine->stop("fermeture"); }

uint64_t seed() { return engine->source->seed(); }
int time_ms() { return engine->source->time_ms(engine->now()); }

void date(int fields[7]) {
    const DateFields d = engine->source->date(engine->now());
    // Fixes the order callers receive, from seconds up to year and then day of the week, whatever
    // the layout of DateFields.
    const int values[7] = {d.seconds, d.minutes, d.hours, d.day, d.month, d.year, d.day_of_the_week};
    std::memcpy(fields, values, sizeof values);
}

bool key_state(int key) { return engine->source->key_state(engine->now(), key); }
bool button_state(int button) { return engine->source->button_state(engine->now(), button); }
void pointer(int* x, int* y) { engine->source->pointer(engine->now(), x, y); }
void window(int width, int height) {
    Engine& e = *engine;
    e.source->window(e.now(), width, height);
    // Handled here rather than by check_stop(), which would exit with status 0 instead of 1.
    if (const char* reason = e.source->stop_reason(e.now())) {
        // ended as the session did when its window could not open
        e.finish(reason);
        shut_down_and_exit(1);
    }
}
int audio(int live_result) { return engine->source->audio(engine->now(), live_result); }

std::string directory(const char* which, const std::string& live_value) {
    const std::string given = engine->source->directory(which);
    // An empty answer means the source knows nothing of this directory, so the live one is used.
    return given.empty() ? live_value : given;
}

void data_file(const char* path, const std::string& digest) {
    // Null for a scenario, which has no recorded digests. A path the recording does not list is
    // passed over, and a changed file gets a note, not a divergence.
    if (!recorded) return;
    auto it = recorded->files_.find(path);
    if (it != recorded->files_.end() && it->second != digest)
        engine->note(std::string("avertissement : le fichier « ") + path + " » n'est pas celui de la session");
}

void frame(const uint32_t* pixels, int width, int height) {
    Engine& e = *engine;
    const uint64_t hash = frame_hash(pixels, width, height);
    ++e.frames;
    // The raw image is written before the wait, so whoever watches the mapped file has the new
    // frame during it. The comparison comes last and uses the hash taken at the top.
    e.write_raw(pixels, width, height);
    e.keep_pace();
    e.source->frame(e.now(), hash);
}

}  // namespace replay
}  // namespace zarn
