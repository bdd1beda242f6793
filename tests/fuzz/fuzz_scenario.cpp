// Fuzzes the scenario language on arbitrary bytes: a scenario is a file a teacher receives.
// Whatever the text, reading it ends, and what it gives holds: either steps whose names and
// texts are what the language allows, or one French line that names a line and prints no
// control character.
#include <cstdlib>
#include <string>

#include "common.h"
#include "scenario_parse.h"

namespace sc = zarn::scenario;

namespace {

bool printable_line(const std::string& s) {
    for (char c : s)
        if ((unsigned char)c < 0x20 || c == 0x7F) return false;
    return true;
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
                bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
                (void)sc::key_for_character(c);
            }
            if (points.empty() || bytes != step.text.size() || !printable_line(step.text)) abort();
        }
        if (step.x < 0 || step.y < 0 || step.x > sc::kMaxCoordinate || step.ms > sc::kMaxMs) abort();
    }
    return 0;
}
