// File-system paths: the working, temporary and home directories, questions about what a
// path names, and joining and splitting paths as text. The facility owns one PathState: the
// three directories, each found once at its first request and then kept to the end.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "internal.h"
#include "session.h"

namespace zarn {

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
    while (path.size() > 1 && path.back() == kSeparator) path.pop_back();
    return path;
}

static bool is_absolute(const char* path) { return path && path[0] == kSeparator; }

static bool is_directory(const char* path) {
    struct stat info {};
    return path && *path && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

static std::string find_current_directory() {
    std::vector<char> buffer(256);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) return buffer.data();
        if (errno != ERANGE || buffer.size() >= (size_t(1) << 20)) break;
        buffer.resize(buffer.size() * 2);
    }
    report("impossible de connaître le répertoire courant (%s) : « . » est utilisé à la place",
           errno == ENOENT ? "il a été supprimé" : "erreur du système");
    return ".";
}

static std::string find_temporary_directory() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (is_absolute(tmpdir) && is_directory(tmpdir)) return without_trailing_separators(tmpdir);
    return "/tmp";
}

// The home directory that the user database gives for the user running the program, or "".
static std::string home_from_user_database() {
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? size_t(hint) : 16384);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (size_t(1) << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error == 0 && found && is_absolute(found->pw_dir)) return found->pw_dir;
        return "";
    }
}

static std::string find_home_directory() {
    const char* home = std::getenv("HOME");
    if (is_absolute(home)) return without_trailing_separators(home);
    const std::string from_database = home_from_user_database();
    if (!from_database.empty()) return without_trailing_separators(from_database);
    report("répertoire personnel introuvable (ni HOME ni la base des utilisateurs ne le "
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
        while (!joined.empty() && joined.back() == kSeparator) joined.pop_back();
        while (*piece == kSeparator) ++piece;
        joined += kSeparator;
        joined += piece;
    }
    return joined;
}

// Length of `path` once its separators at the end are set aside.
static size_t length_without_trailing_separators(const std::string& path) {
    size_t end = path.size();
    while (end > 0 && path[end - 1] == kSeparator) --end;
    return end;
}

static std::string base_name(const std::string& path) {
    const size_t end = length_without_trailing_separators(path);
    if (end == 0) return path.empty() ? "" : "/";  // "" stays "", the root stays the root
    const size_t last = path.rfind(kSeparator, end - 1);
    const size_t start = last == std::string::npos ? 0 : last + 1;
    return path.substr(start, end - start);
}

static std::string directory_name(const std::string& path) {
    const size_t end = length_without_trailing_separators(path);
    if (end == 0) return path.empty() ? "." : "/";
    size_t last = path.rfind(kSeparator, end - 1);
    if (last == std::string::npos) return ".";  // a bare name lies in the working directory
    while (last > 0 && path[last - 1] == kSeparator) --last;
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
        struct stat info {};
        return path && *path && stat(path, &info) == 0 ? 1 : 0;
    });
}

int ZARN_path_is_a_file(const char* path) {
    return zarn::guarded(0, [&] {
        struct stat info {};
        return path && *path && stat(path, &info) == 0 && S_ISREG(info.st_mode) ? 1 : 0;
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
