// Fuzzes the scenario language on arbitrary bytes: a scenario is a file a teacher receives.
// Whatever the text, reading it ends, and what it gives holds: either steps whose names and
// texts are what the language allows, or one French line that names a line and prints no
// control character. A scenario that reads is then played by the driver against a simulated
// program that alternates waits, polls and presents, as the replay engine drives it: an input
// said to be due must come, and the virtual clock must move, so that no wait ever spins.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "common.h"
#include "replay_source.h"
#include "scenario_parse.h"

namespace sc = zarn::scenario;

namespace {

bool printable_line(const std::string& s) {
    for (char c : s)
        if ((unsigned char)c < 0x20 || c == 0x7F) return false;
    return true;
}

struct Engine : zarn::ReplayEngine {
    void checkpoint(const std::string& name) override {
        for (char c : name)
            if (!(isalnum((unsigned char)c) || c == '_' || c == '-')) abort();
    }
    void note(const std::string& line) override {
        if (!printable_line(line)) abort();
    }
    void desync(const std::string&) override { abort(); }  // a scenario never desyncs
};

// Plays `text` for at most 4000 turns of a program chosen by `kind`.
void play(const std::string& text, unsigned kind) {
    using zarn::Activity;
    Engine engine;
    std::string error;
    std::unique_ptr<zarn::InputSource> source = zarn::make_scenario_source(text, engine, error);
    if (!source) abort();  // it parsed
    zarn::Moment now;
    (void)source->seed();
    std::vector<zarn::PlainInput> batch;
    const Activity sleeps[] = {Activity::BLOCKING_WAIT, Activity::TIMED_WAIT, Activity::EMPTY_POLL,
                               Activity::FRAME_DELAY, Activity::PRESENT};
    for (unsigned turn = 0; turn < 4000; ++turn) {
        now.call++;
        now.activity = Activity::CALL;
        source->begin_call(now);
        if (source->stop_reason(now)) return;
        for (bool first = true; source->pump(now, first, batch); first = false) {
            if (batch.empty()) abort();
        }
        if ((kind >> (turn % 8)) & 1) source->frame(now, turn);
        const Activity sleep = sleeps[(kind + turn) % 5];
        now.activity = sleep;
        const uint64_t due = source->next_input_ns(now);
        if (due <= now.virtual_ns && !source->pump(now, true, batch)) abort();  // due, yet nothing
        const uint64_t deadline = sleep == Activity::BLOCKING_WAIT ? zarn::kNever : now.virtual_ns + 16000000;
        if (due == zarn::kNever && deadline == zarn::kNever) {
            if (!source->blocked(now)) abort();
            return;
        }
        now.virtual_ns = std::max(now.virtual_ns + 1, std::min(due, deadline));
        const zarn::DateFields d = source->date(now);
        if (d.month < 0 || d.month > 11 || d.day < 1 || d.day > 31 || d.day_of_the_week < 0 ||
            d.day_of_the_week > 6 || source->time_ms(now) < 0)
            abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    sc::Scenario scenario;
    std::string error;
    if (!sc::parse(text, scenario, error)) {
        if (error.empty() || !printable_line(error)) abort();
        if (error.compare(0, 6, "ligne ") != 0 && error.compare(0, std::string("scénario ").size(), "scénario ") != 0) abort();
        return 0;
    }
    if (!error.empty() || scenario.steps.size() > sc::kMaxSteps) abort();
    for (const sc::Step& step : scenario.steps) {
        if (step.kind == sc::StepKind::CHECKPOINT) {
            if (step.text.empty() || step.text.size() > sc::kMaxNameBytes) abort();
            for (char c : step.text)
                if (!(isalnum((unsigned char)c) || c == '_' || c == '-')) abort();
        }
        if (step.kind == sc::StepKind::TYPE) {
            const std::vector<uint32_t> points = sc::code_points(step.text);
            size_t bytes = 0;
            for (uint32_t c : points) {
                bytes += c < 0x80 ? 1 : c < 0x800 ? 2
                                    : c < 0x10000 ? 3
                                                  : 4;
                (void)sc::key_for_character(c);
            }
            if (points.empty() || bytes != step.text.size() || !printable_line(step.text)) abort();
        }
        if (step.x < 0 || step.y < 0 || step.x > sc::kMaxCoordinate || step.ms > sc::kMaxMs) abort();
    }
    play(text, size ? data[size - 1] : 0);
    return 0;
}
