// The scenario's input source (replay_source.h): plays a teacher's scenario (scenario_parse.h)
// against whatever program runs, on the replay engine's virtual clock. It runs the steps in
// order, each once the one before it is done: an `idle` until the program is quiescent, a
// checkpoint at once, an input step as batches of plain inputs one gap apart. It keeps its own
// key, button and pointer state for the state queries, and gives fixed answers for the date,
// the directories and the seed, so that every run of a scenario sees the same world.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <set>

#include "ZARN/ZARN_keyboard.h"
#include "replay_source.h"
#include "scenario_parse.h"

namespace zarn {
namespace {

namespace sc = scenario;

constexpr uint64_t kNsPerMs = 1000000;
// How long a program that polls or presents must show no new frame to be quiescent: a few
// frames, so that a program that polls before it draws is not caught half-drawn.
constexpr uint64_t kQuietNs = 100 * kNsPerMs;

// The directories every scenario run is given, whatever folder it runs in.
const char kCurrentDirectory[] = "/home/eleve/exercice";
const char kHomeDirectory[] = "/home/eleve";
const char kTemporaryDirectory[] = "/tmp";

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar (month 1 to 12), and back.
int64_t days_from_civil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

// The modifier bit that a held key sets, or 0.
int modifier_of(int key) {
    switch (key) {
        case ZARN_KEYBOARD_LSHIFT: return ZARN_KMOD_LSHIFT;
        case ZARN_KEYBOARD_RSHIFT: return ZARN_KMOD_RSHIFT;
        case ZARN_KEYBOARD_LCTRL: return ZARN_KMOD_LCTRL;
        case ZARN_KEYBOARD_RCTRL: return ZARN_KMOD_RCTRL;
        case ZARN_KEYBOARD_LALT: return ZARN_KMOD_LALT;
        case ZARN_KEYBOARD_RALT: return ZARN_KMOD_RALT;
        case ZARN_KEYBOARD_LMETA:
        case ZARN_KEYBOARD_LSUPER: return ZARN_KMOD_LMETA;
        case ZARN_KEYBOARD_RMETA:
        case ZARN_KEYBOARD_RSUPER: return ZARN_KMOD_RMETA;
        case ZARN_KEYBOARD_MODE: return ZARN_KMOD_MODE;
        default: return 0;
    }
}

// The control code that a press of `key` gives, as the input path gives it.
int control_character(int key) {
    switch (key) {
        case ZARN_KEYBOARD_RETURN:
        case ZARN_KEYBOARD_KP_ENTER: return 13;
        case ZARN_KEYBOARD_ESCAPE: return 27;
        case ZARN_KEYBOARD_BACKSPACE: return 8;
        case ZARN_KEYBOARD_TAB: return 9;
        default: return 0;
    }
}

class ScenarioSource : public InputSource {
  public:
    ScenarioSource(sc::Scenario scenario, ReplayEngine& engine)
        : sc_(std::move(scenario)), engine_(engine), pointer_x_(sc_.header.pointer_x), pointer_y_(sc_.header.pointer_y) {
        const sc::Date& d = sc_.header.date;
        start_seconds_ = days_from_civil(d.year, d.month, d.day) * 86400 + d.hours * 3600 +
                         d.minutes * 60 + d.seconds;
    }

    uint64_t seed() override { return sc_.header.seed; }

    void begin_call(const Moment& now) override { advance(now, false); }

    bool pump(const Moment& now, bool first, std::vector<PlainInput>& batch) override {
        // one batch a pump point, so that what is held between a press and its release shows
        if (!first) return false;
        advance(now, false);
        if (queue_.empty() || queue_.front().due_ns > now.virtual_ns) return false;
        batch = std::move(queue_.front().inputs);
        queue_.pop_front();
        for (const PlainInput& input : batch) apply(input);
        last_delivery_ns_ = now.virtual_ns;
        return true;
    }

    uint64_t next_input_ns(const Moment& now) override {
        advance(now, true);
        if (!queue_.empty()) return queue_.front().due_ns;
        if (step_ >= sc_.steps.size()) return kNever;
        // a step waits for its time, or an idle for quiet or its timeout: wake then
        uint64_t wake = ready_ns_;
        if (idle_waiting_) {
            const uint64_t timeout = idle_since_ns_ + sc_.header.idle_timeout_ms * kNsPerMs;
            wake = std::min(timeout, quiet_from() + kQuietNs);
        }
        // and at the latest when the limit stops the run
        wake = std::min(wake, sc_.header.limit_ms * kNsPerMs);
        return std::max(wake, now.virtual_ns + kNsPerMs);
    }

    const char* blocked(const Moment&) override { return "bloqué"; }

    const char* stop_reason(const Moment& now) override {
        if (now.virtual_ns >= sc_.header.limit_ms * kNsPerMs) return "limite";
        if (finished_ && now.virtual_ns >= end_ns_ + sc_.header.grace_ms * kNsPerMs)
            return "scénario-terminé";
        return nullptr;
    }

    void frame(const Moment& now, uint64_t) override { last_frame_ns_ = now.virtual_ns; }

    void program_ended(const Moment&) override {
        if (step_ < sc_.steps.size())
            engine_.note("le programme s'est terminé avant l'étape de la ligne " +
                         std::to_string(sc_.steps[step_].line) + " du scénario");
    }

    int time_ms(const Moment& now) override {
        const uint64_t ms = now.virtual_ns / kNsPerMs;
        return ms > uint64_t(INT_MAX) ? INT_MAX : int(ms);
    }

    DateFields date(const Moment& now) override {
        const int64_t seconds = start_seconds_ + int64_t(now.virtual_ns / (1000 * kNsPerMs));
        const int64_t days = seconds / 86400, rest = seconds % 86400;
        DateFields f;
        civil_from_days(days, f.year, f.month, f.day);
        f.month -= 1;  // ZARN_get_date's months run from 0
        f.hours = int(rest / 3600);
        f.minutes = int(rest / 60 % 60);
        f.seconds = int(rest % 60);
        f.day_of_the_week = int((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
        return f;
    }

    bool key_state(const Moment&, int key) override { return keys_.count(key) != 0; }
    bool button_state(const Moment&, int button) override { return buttons_.count(button) != 0; }
    void pointer(const Moment&, int* x, int* y) override {
        if (x) *x = pointer_x_;
        if (y) *y = pointer_y_;
    }
    void window(const Moment&, int, int) override {}
    int audio(const Moment&, int live) override { return live; }

    std::string directory(const char* which) override {
        const std::string w = which ? which : "";
        if (w == "cwd") return kCurrentDirectory;
        if (w == "home") return kHomeDirectory;
        if (w == "tmp") return kTemporaryDirectory;
        return "";
    }

  private:
    struct Pending {
        uint64_t due_ns;
        std::vector<PlainInput> inputs;
    };

    // What has been quiet since: the later of the idle's start, the last new frame and the
    // last input delivered.
    uint64_t quiet_from() const {
        return std::max(idle_since_ns_, std::max(last_frame_ns_, last_delivery_ns_));
    }

    // Whether the program is quiescent now; `sleeping` when the engine is about to let it
    // sleep (a wait that found nothing, an empty poll, a frame-rate delay), since a wait's call
    // may still find input already queued.
    bool quiet(const Moment& now, bool sleeping) const {
        if (!sleeping) return false;
        switch (now.activity) {
            case Activity::BLOCKING_WAIT:
            case Activity::TIMED_WAIT:
                return true;
            // a present's pacing counts as well: frame() tells only new frames
            case Activity::EMPTY_POLL:
            case Activity::FRAME_DELAY:
            case Activity::PRESENT:
                return now.virtual_ns >= quiet_from() + kQuietNs;
            default:
                return false;
        }
    }

    void apply(const PlainInput& input) {
        switch (input.kind) {
            case PlainInput::KEY:
                if (input.key == ZARN_KEYBOARD_UNKNOWN) break;
                if (input.down) keys_.insert(input.key);
                else keys_.erase(input.key);
                break;
            case PlainInput::BUTTON:
                if (input.down) buttons_.insert(input.button);
                else buttons_.erase(input.button);
                pointer_x_ = input.x;
                pointer_y_ = input.y;
                break;
            case PlainInput::MOTION:
                pointer_x_ = input.x;
                pointer_y_ = input.y;
                break;
            default:
                break;
        }
    }

    // The modifiers of the keys that the scenario holds.
    int held_modifiers() const {
        int modifiers = 0;
        for (int key : keys_) modifiers |= modifier_of(key);
        return modifiers;
    }

    // Queues `batches` one gap apart from `start_ns`; the next step waits one more gap.
    void queue(std::vector<std::vector<PlainInput>> batches, uint64_t start_ns) {
        const uint64_t gap = sc_.header.gap_ms * kNsPerMs;
        uint64_t due = start_ns;
        for (auto& inputs : batches) {
            queue_.push_back({due, std::move(inputs)});
            due += gap;
        }
        last_ns_ = due - gap;
        ready_ns_ = due;
    }

    static PlainInput key_input(int key, int modifier, bool down) {
        PlainInput in;
        in.kind = PlainInput::KEY;
        in.key = key;
        in.modifier = modifier;
        in.down = down;
        in.character = down ? control_character(key) : 0;
        return in;
    }

    static PlainInput pointer_input(PlainInput::Kind kind, int x, int y, int button, bool down) {
        PlainInput in;
        in.kind = kind;
        in.x = x;
        in.y = y;
        in.button = button;
        in.down = down;
        return in;
    }

    // The batches of an input step.
    std::vector<std::vector<PlainInput>> inputs_of(const sc::Step& step) const {
        std::vector<std::vector<PlainInput>> out;
        const int held = held_modifiers();
        switch (step.kind) {
            case sc::StepKind::TYPE:
                for (uint32_t c : sc::code_points(step.text)) {
                    const sc::TypedKey typed = sc::key_for_character(c);
                    const int modifier = held | typed.modifier;
                    PlainInput press = key_input(typed.key, modifier, true);
                    press.text_follows = true;
                    PlainInput text;
                    text.kind = PlainInput::TEXT;
                    text.modifier = modifier;
                    text.text = utf8_of(c);
                    out.push_back({press, text});
                    out.push_back({key_input(typed.key, modifier, false)});
                }
                break;
            case sc::StepKind::KEY:
                out.push_back({key_input(step.key, held | modifier_of(step.key), true)});
                out.push_back({key_input(step.key, held, false)});
                break;
            case sc::StepKind::PRESS:
                out.push_back({key_input(step.key, held | modifier_of(step.key), true)});
                break;
            case sc::StepKind::RELEASE:
                out.push_back({key_input(step.key, held & ~modifier_of(step.key), false)});
                break;
            case sc::StepKind::CLICK:
                out.push_back({pointer_input(PlainInput::MOTION, step.x, step.y, 0, false)});
                out.push_back({pointer_input(PlainInput::BUTTON, step.x, step.y, step.button, true)});
                out.push_back({pointer_input(PlainInput::BUTTON, step.x, step.y, step.button, false)});
                for (auto& batch : out)
                    for (PlainInput& in : batch) in.modifier = held;
                break;
            case sc::StepKind::MOVE:
                out.push_back({pointer_input(PlainInput::MOTION, step.x, step.y, 0, false)});
                break;
            case sc::StepKind::CLOSE: {
                PlainInput close;
                close.kind = PlainInput::CLOSE;
                out.push_back({close});
                break;
            }
            default:
                break;
        }
        return out;
    }

    static std::string utf8_of(uint32_t c) {
        std::string s;
        if (c < 0x80) {
            s += char(c);
        } else if (c < 0x800) {
            s += char(0xC0 | (c >> 6));
            s += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += char(0xE0 | (c >> 12));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        } else {
            s += char(0xF0 | (c >> 18));
            s += char(0x80 | ((c >> 12) & 0x3F));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
        return s;
    }

    // Runs the steps that may run now, up to one that waits: for its time, for the inputs
    // queued before it to be delivered, or for the program to be quiescent.
    void advance(const Moment& now, bool sleeping) {
        const uint64_t t = now.virtual_ns;
        while (queue_.empty() && t >= ready_ns_) {
            if (step_ >= sc_.steps.size()) {
                if (!finished_) {
                    finished_ = true;
                    end_ns_ = t;
                }
                return;
            }
            const sc::Step& step = sc_.steps[step_];
            switch (step.kind) {
                case sc::StepKind::AFTER:
                    ready_ns_ = last_ns_ + step.ms * kNsPerMs;
                    last_ns_ = ready_ns_;
                    break;
                case sc::StepKind::AT:
                    ready_ns_ = step.ms * kNsPerMs;
                    last_ns_ = std::max(t, ready_ns_);
                    break;
                case sc::StepKind::IDLE: {
                    if (!idle_waiting_) {
                        idle_waiting_ = true;
                        idle_since_ns_ = t;
                    }
                    const bool timed_out = t >= idle_since_ns_ + sc_.header.idle_timeout_ms * kNsPerMs;
                    if (!quiet(now, sleeping) && !timed_out) return;
                    if (!quiet(now, sleeping))
                        engine_.note("idle de la ligne " + std::to_string(step.line) +
                                     " : le programme n'a pas attendu en " +
                                     std::to_string(sc_.header.idle_timeout_ms) +
                                     " ms virtuelles, le scénario continue");
                    idle_waiting_ = false;
                    last_ns_ = t;
                    break;
                }
                case sc::StepKind::CHECKPOINT:
                    engine_.checkpoint(step.text);
                    last_ns_ = t;
                    break;
                default:
                    queue(inputs_of(step), t);
                    break;
            }
            ++step_;
        }
    }

    sc::Scenario sc_;
    ReplayEngine& engine_;
    size_t step_ = 0;            // the next step to run
    std::deque<Pending> queue_;  // the inputs of the step under way, not yet delivered
    uint64_t ready_ns_ = 0;      // the next step runs no earlier
    uint64_t last_ns_ = 0;       // when the previous step happened (`after` counts from it)
    bool finished_ = false;      // every step has run
    uint64_t end_ns_ = 0;        // when the last one was done (the grace counts from it)
    bool idle_waiting_ = false;
    uint64_t idle_since_ns_ = 0;
    uint64_t last_frame_ns_ = 0;
    uint64_t last_delivery_ns_ = 0;
    std::set<int> keys_, buttons_;
    int pointer_x_, pointer_y_;
    int64_t start_seconds_ = 0;  // the start date, in seconds since 1970-01-01
};

}  // namespace

std::unique_ptr<InputSource> make_scenario_source(const std::string& text, ReplayEngine& engine,
                                                  std::string& error) {
    sc::Scenario scenario;
    if (!sc::parse(text, scenario, error)) return nullptr;
    return std::make_unique<ScenarioSource>(std::move(scenario), engine);
}

}  // namespace zarn
