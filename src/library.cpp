// The library's single state, its one-line messages, and the orderly end of a program.
// The state is built before the library's other static objects and never destroyed, so that
// no destructor touches SDL after exit() has begun.
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "internal.h"

namespace zarn {

LibraryHolder::LibraryHolder() : state() {}
__attribute__((init_priority(101))) LibraryHolder library_holder;

void report(const char* format, ...) {
    std::fputs("ZARN : ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void report_file(const char* what, const char* file, const char* reason) {
    char directory[PATH_MAX];
    if (!getcwd(directory, sizeof directory)) std::snprintf(directory, sizeof directory, "?");
    report("impossible de lire %s « %s » (répertoire courant : %s) : %s", what,
           file ? file : "(aucun nom)", directory, reason && *reason ? reason : "erreur inconnue");
}

HeldStderr::HeldStderr() {
    std::fflush(stderr);
    held_ = std::tmpfile();
    saved_ = held_ ? dup(STDERR_FILENO) : -1;
    if (saved_ >= 0) dup2(fileno(held_), STDERR_FILENO);
}

HeldStderr::~HeldStderr() {
    restore();
    if (held_) std::fclose(held_);
}

std::string HeldStderr::restore() {
    if (saved_ < 0) return {};
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    char line[256] = "";
    std::rewind(held_);
    if (!std::fgets(line, sizeof line, held_)) return {};
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// French reason for a file that cannot be opened or read.
const char* file_error_text(int error) {
    switch (error) {
    case ENOENT: return "fichier introuvable";
    case ENOTDIR: return "chemin invalide";
    case EACCES:
    case EPERM: return "accès refusé";
    case EISDIR: return "c'est un répertoire";
    case ENOMEM: return "mémoire insuffisante";
    default: return "erreur de lecture";
    }
}

bool read_whole_file(const char* path, size_t limit, std::vector<char>& bytes, std::string& reason) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        reason = file_error_text(errno);
        return false;
    }
    struct stat info {};
    bool ok = false;
    if (fstat(fd, &info) != 0) {
        reason = file_error_text(errno);
    } else if (S_ISDIR(info.st_mode)) {
        reason = file_error_text(EISDIR);
    } else if (!S_ISREG(info.st_mode)) {
        reason = "ce n'est pas un fichier ordinaire";
    } else if (uint64_t(info.st_size) > limit) {
        reason = "fichier trop gros";
    } else {
        // The size is only a hint: the file may grow or shrink while it is read.
        bytes.resize(size_t(info.st_size) + 1);
        size_t used = 0;
        ok = true;
        for (;;) {
            if (used == bytes.size()) {
                if (bytes.size() > limit) {
                    reason = "fichier trop gros";
                    ok = false;
                    break;
                }
                bytes.resize(std::min(bytes.size() * 2, limit + 1));
            }
            const ssize_t got = read(fd, bytes.data() + used, bytes.size() - used);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                reason = file_error_text(errno);
                ok = false;
                break;
            }
            if (got == 0) break;
            used += size_t(got);
        }
        bytes.resize(used);
    }
    close(fd);
    return ok;
}

void shut_down_and_exit(int status) {
    Library& lib = library();
    if (lib.close_audio) lib.close_audio();
    close_text();
    close_window();
    SDL_Quit();
    std::exit(status);
}

}  // namespace zarn
