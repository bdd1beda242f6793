// Fuzzes the reading of recordings, files that a teacher receives: any bytes are read, and a
// recording that reads is written again line by line and must read back the same.
#include <string>

#include "common.h"
#include "record_format.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)zarn::recording_format(text);
    zarn::Recording recording;
    std::string error;
    if (!zarn::read_recording(text, recording, error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    std::string again = "ZARN-RECORD 1\n---\n";
    for (const zarn::Record& record : recording.records) again += zarn::record_line(record);
    zarn::Recording back;
    if (!zarn::read_recording(again, back, error) || back.records.size() != recording.records.size())
        __builtin_trap();
    for (size_t i = 0; i < back.records.size(); ++i) {
        const zarn::Record &a = recording.records[i], &b = back.records[i];
        if (a.call != b.call || a.batch != b.batch || a.type != b.type || a.hash != b.hash ||
            a.input.text != b.input.text || a.input.key != b.input.key || a.path != b.path)
            __builtin_trap();
    }
    return 0;
}
