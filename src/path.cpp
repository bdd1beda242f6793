// File-system paths: the working, temporary and home directories, questions about what a
// path names, and joining and splitting paths as text. The facility owns one PathState: the
// three directories, each found once at its first request and then kept to the end.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "internal.h"
#include "session.h"
#include "platform.h"

namespace zarn {

// The separator that the library writes; platform::is_separator() tells those it reads.
constexpr char kSeparator = '/';

// The three directories, found at their first request. Allocated once and never released, so
// that the strings handed out stay valid until the very end, exit functions included.
struct PathState {
    bool has_current = false, has_temporary = false, has_home = false;
    std::string current, temporary, home;
};

static PathState& path_state() {
    static PathState* state = new PathState();
    return *state;
}

// A directory path without separators at its end, the root "/" excepted.
static std::string without_trailing_separators(std::string path) {
    while (path.size() > 1 && platform::is_separator(path.back())) path.pop_back();
    return path;
}

static bool is_absolute(const char* path) { return platform::is_absolute_path(path); }

static bool path_kind(const char* path, platform::FileKind& kind) {
    return path && *path && platform::describe_path(path, kind);
}

static bool is_directory(const char* path) {
    platform::FileKind kind;
    return path_kind(path, kind) && kind == platform::FileKind::directory;
}

static std::string find_current_directory() {
    const std::string directory = platform::current_directory();
    if (!directory.empty()) return directory;
    report("impossible de connaître le répertoire courant (%s) : « . » est utilisé à la place",
           errno == ENOENT ? "il a été supprimé" : "erreur du système");
    return ".";
}

static std::string find_temporary_directory() {
    return without_trailing_separators(platform::temporary_directory());
}

static std::string find_home_directory() {
    const std::string home = platform::home_directory();
    if (!home.empty()) return without_trailing_separators(home);
    report(
        "répertoire personnel introuvable (ni HOME ni la base des utilisateurs ne le "
        "donnent) : « / » est utilisé à la place");
    return "/";
}

// Returns `text` copied into memory from malloc(), for the caller to free(); null if memory
// runs out.
static char* new_c_string(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Joins the pieces with exactly one separator between two of them (see ZARN_build_path).
static std::string join_pieces(const std::vector<const char*>& pieces) {
    std::string joined;
    for (const char* piece : pieces) {
        if (!*piece) continue;
        if (joined.empty()) {
            joined = piece;
            continue;
        }
        while (!joined.empty() && platform::is_separator(joined.back())) joined.pop_back();
        while (platform::is_separator(*piece)) ++piece;
        joined += kSeparator;
        joined += piece;
    }
    return joined;
}

// Length of `path` once its separators at the end are set aside.
static size_t length_without_trailing_separators(const std::string& path) {
    size_t end = path.size();
    while (end > 0 && platform::is_separator(path[end - 1])) --end;
    return end;
}

static std::string base_name(const std::string& path) {
    const size_t end = length_without_trailing_separators(path);
    if (end == 0) return path.empty() ? "" : "/";  // "" stays "", the root stays the root
    size_t last = end - 1;
    while (last > 0 && !platform::is_separator(path[last])) --last;
    if (!platform::is_separator(path[last])) last = std::string::npos;
    const size_t start = last == std::string::npos ? 0 : last + 1;
    return path.substr(start, end - start);
}

static std::string directory_name(const std::string& path) {
    const size_t end = length_without_trailing_separators(path);
    if (end == 0) return path.empty() ? "." : "/";
    size_t last = end - 1;
    while (last > 0 && !platform::is_separator(path[last])) --last;
    if (!platform::is_separator(path[last])) return ".";  // a bare name lies in the working directory
    while (last > 0 && platform::is_separator(path[last - 1])) --last;
    return last == 0 ? "/" : path.substr(0, last);
}

}  // namespace zarn

extern "C" {

const char* ZARN_get_current_directory(void) {
    return zarn::guarded(static_cast<const char*>("."), [] {
        zarn::PathState& state = zarn::path_state();
        if (!state.has_current) {
            state.current = zarn::session::observe_directory("cwd", zarn::find_current_directory());
            state.has_current = true;
        }
        return state.current.c_str();
    });
}

const char* ZARN_get_temporary_directory(void) {
    return zarn::guarded(static_cast<const char*>("/tmp"), [] {
        zarn::PathState& state = zarn::path_state();
        if (!state.has_temporary) {
            state.temporary = zarn::session::observe_directory("tmp", zarn::find_temporary_directory());
            state.has_temporary = true;
        }
        return state.temporary.c_str();
    });
}

const char* ZARN_get_home_directory(void) {
    return zarn::guarded(static_cast<const char*>("/"), [] {
        zarn::PathState& state = zarn::path_state();
        if (!state.has_home) {
            state.home = zarn::session::observe_directory("home", zarn::find_home_directory());
            state.has_home = true;
        }
        return state.home.c_str();
    });
}

int ZARN_path_exists(const char* path) {
    return zarn::guarded(0, [&] {
        zarn::platform::FileKind kind;
        return zarn::path_kind(path, kind) ? 1 : 0;
    });
}

int ZARN_path_is_a_file(const char* path) {
    return zarn::guarded(0, [&] {
        zarn::platform::FileKind kind;
        return zarn::path_kind(path, kind) && kind == zarn::platform::FileKind::regular ? 1 : 0;
    });
}

int ZARN_path_is_a_directory(const char* path) {
    return zarn::guarded(0, [&] { return zarn::is_directory(path) ? 1 : 0; });
}

int ZARN_path_is_absolute(const char* path) {
    return zarn::guarded(0, [&] { return zarn::is_absolute(path) ? 1 : 0; });
}

int ZARN_path_is_relative(const char* path) {
    return zarn::guarded(0, [&] { return path && !zarn::is_absolute(path) ? 1 : 0; });
}

char* ZARN_build_path(const char* first, ...) {
    va_list rest;
    va_start(rest, first);
    char* joined = zarn::guarded(static_cast<char*>(nullptr), [&] {
        std::vector<const char*> pieces;
        for (const char* piece = first; piece; piece = va_arg(rest, const char*)) {
            pieces.push_back(piece);
        }
        return zarn::new_c_string(zarn::join_pieces(pieces));
    });
    va_end(rest);
    return joined;
}

char* ZARN_get_base_name(const char* path) {
    if (!path) return nullptr;
    return zarn::guarded(static_cast<char*>(nullptr),
                         [&] { return zarn::new_c_string(zarn::base_name(path)); });
}

char* ZARN_get_directory_name(const char* path) {
    if (!path) return nullptr;
    return zarn::guarded(static_cast<char*>(nullptr),
                         [&] { return zarn::new_c_string(zarn::directory_name(path)); });
}

}  // extern "C"
