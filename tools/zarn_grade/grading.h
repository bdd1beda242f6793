// What zarn-grade knows of each graded program once it has run, shared by the command
// (main.cpp) and the reports that it writes (report.cpp).
#pragma once

#include "grade.h"

namespace zarn::grade {

enum class CheckpointResult { identical,
                              close,
                              different,
                              missing };

struct CheckpointGrade {
    std::string name;
    CheckpointResult result = CheckpointResult::missing;
    long pixels_over = 0;
    long pixels_antialiased = 0;
    double weight = 1;
    // Relative to the output folder; empty when not written.
    std::string reference_image, image, diff_image;
};

struct Graded {
    std::string name;       // the folder name of the submission in the reports
    std::string path;       // as given on the command line
    bool compiled = false;  // a folder of sources, compiled here
    // "ended", "crashed", "timeout", "scenario-end", "compile-error", "error"
    std::string kind;
    int status = -1;  // when it ended by itself
    int signal = 0;   // when it crashed
    double seconds = 0, cpu_seconds = 0;
    std::string out, err, compile_output;
    bool out_cut = false, err_cut = false;
    bool has_report = false;
    ReplayReport replay;
    std::vector<CheckpointGrade> checkpoints;
    OutputMatch output = OutputMatch::identical;
    std::string output_diff;
    std::string last_frame;  // relative path of the last frame shown, when it did not end
    std::string verdict;     // "pass", "close", "fail"
    double grade = 0;
    std::vector<std::string> reasons;  // French, why it is not a pass
};

struct GradingRun {
    std::string scenario;
    std::string reference_path;
    Graded reference;
    std::vector<Graded> graded;
    std::string protections;
    std::vector<std::string> protection_notes;
    std::string shard;  // "K/N" or empty
    double threshold = 0.1;
    long max_diff = 0;
};

const char* result_token(CheckpointResult r);
const char* result_french(CheckpointResult r);
const char* verdict_french(const std::string& verdict);
std::string kind_french(const Graded& g);

// Each returns false with a French reason.
bool write_html(const std::string& path, const GradingRun& run, std::string& error);
bool write_json(const std::string& path, const GradingRun& run, std::string& error);
bool write_junit(const std::string& path, const GradingRun& run, std::string& error);

}  // namespace zarn::grade
