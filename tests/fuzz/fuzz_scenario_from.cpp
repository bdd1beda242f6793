// Fuzzes the scenario that zarn-grade makes from a recording, on arbitrary bytes: a recording
// is a file a teacher receives. Whatever the bytes, the making ends, and it gives either a
// scenario that the library's reader takes, or one French line that names a line.
#include <cstdlib>
#include <string>

#include "common.h"
#include "grade.h"
#include "scenario_parse.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string recording(reinterpret_cast<const char*>(data), size);
    std::string scenario, error;
    if (!zarn::grade::scenario_from_recording(recording, scenario, error)) {
        const std::string made = "le scénario obtenu";
        if (error.compare(0, 6, "ligne ") != 0 && error.compare(0, made.size(), made) != 0) abort();
        for (char c : error)
            if (static_cast<unsigned char>(c) < 0x20) abort();
        return 0;
    }
    zarn::scenario::Scenario parsed;
    std::string why;
    if (!error.empty() || !zarn::scenario::parse(scenario, parsed, why)) abort();
    return 0;
}
