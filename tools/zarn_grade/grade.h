// zarn-grade's parts, each with a pure interface so that the tests reach them apart from the
// command: the image comparison (compare.cpp), the handling of what a program prints and of
// the submissions' list (text.cpp), the replay's report (text.cpp), the scenario made from a
// recording (scenario_from.cpp), the sandbox (sandbox.cpp) and the reports (report.cpp).
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarn::grade {

// ------------------------------------------------------------------ images (compare.cpp)
// An image as the library shows it: ARGB8888, one 32-bit word a pixel, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Each returns false with a French reason in `error`.
bool load_png(const std::string& path, Image& out, std::string& error);
// The library's last frame: "ZARNIMG1", width, height (little-endian 32 bits), then the
// pixels, ARGB8888 little-endian. A size beyond 4096 x 4096 or a short file is refused.
bool load_last_frame(const std::string& path, Image& out, std::string& error);
bool save_png(const std::string& path, const Image& image, std::string& error);
// The image shrunk (box filter) to at most `max_width` pixels wide; a smaller one is kept.
Image thumbnail(const Image& image, int max_width);

// The perceptual distance of two colours, YIQ-weighted, squared: 0 for the same colour,
// kMaxYiqDelta between black and white. A threshold t in [0, 1] compares with
// kMaxYiqDelta * t * t. Translucent colours are first blended over white.
constexpr double kMaxYiqDelta = 35215.0;
double yiq_delta(std::uint32_t a, std::uint32_t b);
// Whether the pixel (x, y) of `image` looks like anti-aliasing: among its 8 neighbours it
// has both a darker and a brighter one, no more than two of the same brightness, and the
// darkest or the brightest of them lies inside a flat area in `image` and in `other`.
bool is_antialiased(const Image& image, int x, int y, const Image& other);

struct Rect {
    int x, y, width, height;
};
struct CompareOptions {
    double threshold = 0.1;
    std::vector<Rect> masks;  // pixels inside are not compared
};
struct PixelCount {
    long over = 0;         // pixels over the threshold, anti-aliasing set aside
    long antialiased = 0;  // pixels over the threshold that are anti-aliasing
};
// Compares two images of the same size; `diff` (when not null) receives the reference faded,
// red where a pixel is over, yellow where it is anti-aliasing. Images of other sizes have
// every pixel of the larger one over, and the diff is the reference's.
PixelCount compare_images(const Image& reference, const Image& other,
                          const CompareOptions& options, Image* diff);

// ------------------------------------------------------------------ texts (text.cpp)
// Valid UTF-8, each invalid byte replaced by U+FFFD.
std::string valid_utf8(std::string_view text);
// For the HTML report: & < > " ' escaped, invalid UTF-8 replaced.
std::string escape_html(std::string_view text);
// For XML: the same, and the characters that XML 1.0 forbids (controls but tab, newline and
// carriage return; U+FFFE, U+FFFF) removed.
std::string escape_xml(std::string_view text);
// A JSON string, quotes included.
std::string json_string(std::string_view text);
// Checkpoint names are only [A-Za-z0-9_-], 1 to 64 characters.
bool valid_checkpoint_name(std::string_view name);
// A name for a submission's folder: its base name, each character outside [A-Za-z0-9._-]
// replaced by '_', never "." or "..".
std::string folder_name(std::string_view path);

enum class OutputMatch { identical,
                         same_but_spaces,
                         different };
// Compares what two programs printed; for `different`, `diff` receives the differing lines,
// "- " for the reference's, "+ " for the other's, at most `max_lines` of them.
OutputMatch compare_output(const std::string& reference, const std::string& other,
                           std::string* diff, std::size_t max_lines = 200);

struct Shard {
    int index = 1;  // 1 .. count
    int count = 1;
};
// "K/N" with 1 <= K <= N <= 100000.
bool parse_shard(std::string_view text, Shard& out);
// The K-th of N slices of a sorted list: the entries whose rank is K-1 modulo N, so that each
// slice keeps its entries when the list grows at its end.
std::vector<std::string> shard_slice(const std::vector<std::string>& sorted, Shard shard);

// The replay's report, rapport.txt.
struct ReplayCheckpoint {
    std::string name;
    std::string hash;
    long long virtual_ms = 0;
};
struct ReplayReport {
    bool ended = false;  // its last line "fin : ..." was found
    std::string reason;  // the token after raison=, as written (accents kept)
    long long calls = 0, frames = 0, gaps = 0, virtual_ms = 0, real_ms = 0;
    bool synchronised = false;                  // verdict=identique
    std::vector<ReplayCheckpoint> checkpoints;  // those with a valid name and hash, in order
    std::vector<std::string> notes;             // the other lines
};
ReplayReport parse_replay_report(const std::string& text);

// ------------------------------------------------------------------ scenario_from.cpp
// The scenario that replays a recorded session against any program: the inputs that came
// during a blocking wait become `idle`, `checkpoint attenteN`, then the inputs; those of a
// polling loop become `at MS` steps. Returns false with a French reason (and its line).
bool scenario_from_recording(const std::string& recording, std::string& scenario,
                             std::string& error);

// ------------------------------------------------------------------ sandbox.cpp
struct Protections {
    int landlock_abi = 0;  // 0: none
    bool landlock_files = false;
    bool landlock_tcp = false;     // TCP bind and connect refused (ABI 4)
    bool landlock_scopes = false;  // signals and abstract sockets kept inside (ABI 6)
    bool user_namespace = false;
    bool network_namespace = false;
    bool unprivileged_uid = false;  // root gave its runs an unprivileged user
    bool subreaper = false;
    std::vector<std::string> notes;  // French: why something is not in force
};
// Root gives each run slot an unprivileged user of its own, this one and the next ones.
constexpr uid_t kFirstRunUid = 3000000;

// What this machine allows, found once in a throwaway child.
Protections probe_protections();
std::string describe_protections(const Protections& p);

struct SandboxPlan {
    std::string folder;                    // the run's own folder, its working directory
    std::vector<std::string> argv;         // argv[0] is the path of the program
    std::vector<std::string> environment;  // the whole environment, NAME=value
    std::vector<std::string> readable;     // folders and files it may read (and run)
    double cpu_seconds = 10;               // for the whole tree of processes
    double wall_seconds = 60;
    std::size_t capture_cap = 1 << 20;  // bytes kept of each output stream
    uid_t uid = 0;                      // used when run as root (0: keep)
    rlim_t memory = rlim_t(4) << 30;
    rlim_t file_size = rlim_t(256) << 20;
    rlim_t processes = 64;
};
struct SandboxResult {
    enum Kind { exited,
                signaled,
                cpu_timeout,
                wall_timeout,
                failed } kind = failed;
    int status = 0;          // exited
    int signal = 0;          // signaled
    double seconds = 0;      // wall clock
    double cpu_seconds = 0;  // the whole tree's
    std::string out, err;
    bool out_cut = false, err_cut = false;
    std::string failure;  // failed: why, in French
};
// Runs one program in the sandbox and kills every descendant at its end. Must be called from
// a single-threaded process; makes that process a child subreaper. When the caller blocks
// SIGINT, SIGTERM and SIGHUP, one of them ends the run at once, every descendant killed.
SandboxResult run_sandboxed(const SandboxPlan& plan, const Protections& allowed);

// The folders where a program's loader looks for its libraries first: the run paths written
// in the ELF file (DT_RUNPATH, or DT_RPATH), $ORIGIN replaced by the program's folder. Read
// from the file, never by running it; empty for what is not a 64-bit ELF file.
std::vector<std::string> library_run_paths(const std::string& program);

// The French name of a signal, with its short name ("erreur de segmentation (SIGSEGV)").
std::string signal_name(int signal);
// Its short name only, "SIGSEGV" (an ASCII token), or "" for no signal.
std::string signal_token(int signal);

}  // namespace zarn::grade
