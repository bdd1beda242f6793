// The text of a recording, format 1 (docs/format-enregistrement.md): its header, then one
// record a line, "@CALL[.BATCH] REAL_MS CALL_NAME TYPE ARGS...", then "end CALLS REAL_MS".
// Written by record.cpp, read back here, as an untrusted file: every number is bounded, every
// line and the whole file too, and a fault is told with its line number.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "input.h"

namespace zarn {

constexpr const char* kRecordMagic = "ZARN-RECORD";
constexpr int kRecordFormat = 1;
// What a recording may hold at most.
constexpr uint64_t kMaxRecordingBytes = uint64_t(64) << 20;
constexpr size_t kMaxRecords = 1000000;  // 4 h of frames at 60 per second; about 300 MB at most
constexpr size_t kMaxRecordLine = 64 << 10;

struct Record {
    uint64_t call = 0;
    int batch = -1;       // input records only
    int64_t real_ms = 0;  // since the recording started
    std::string call_name;
    char type = 0;           // K T B M Q X t D k b p W F A d f
    PlainInput input;        // K T B M Q X
    int64_t values[7] = {};  // t: ms; D: date fields; k, b: code, 0|1; p, W: x y; A: result
    uint64_t hash = 0;       // F
    std::string text;        // d: which; f: the file's digest
    std::string path;        // d, f: the path
};

struct Recording {
    int format = 0;
    std::vector<std::pair<std::string, std::string>> header;  // key, rest of the line
    std::vector<Record> records;
    bool complete = false;  // its "end" line was read
    uint64_t end_calls = 0;
    int64_t end_ms = 0;
    std::string header_value(const char* key) const;
};

// `text` quoted: between double quotes, with \" \\ and \xNN for control bytes and bytes
// that are not valid UTF-8.
std::string quote_text(const std::string& text);
// The line of one record.
std::string record_line(const Record& record);

// The format number on the first line of `text` ("ZARN-RECORD 1" gives 1), 0 when it is not
// a recording.
int recording_format(const std::string& text);
// Reads a recording of format 1; false with `error` (French, with the line) when it is faulty.
bool read_recording(const std::string& text, Recording& out, std::string& error);

}  // namespace zarn
