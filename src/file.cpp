// The opening of every file the library reads: the opened descriptor checked, never the path
// again, and SDL's readers on that descriptor.
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "file.h"
#include "message.h"
#include "platform.h"

namespace zarn {

bool check_regular_file(int fd, uint64_t limit, uint64_t* size, std::string& reason) {
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        reason = file_error_text(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        reason = file_error_text(EISDIR);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = S_ISFIFO(info.st_mode)  ? "c'est un tube nommé (FIFO), pas un fichier ordinaire"
                 : S_ISCHR(info.st_mode) ? "c'est un périphérique, pas un fichier ordinaire"
                 : S_ISBLK(info.st_mode) ? "c'est un périphérique, pas un fichier ordinaire"
                 : S_ISSOCK(info.st_mode) ? "c'est une prise (socket), pas un fichier ordinaire"
                                          : "ce n'est pas un fichier ordinaire";
        return false;
    }
    if (uint64_t(info.st_size) > limit) {
        reason = "fichier trop gros (" + size_text(uint64_t(info.st_size)) + ", au plus " +
                 size_text(limit) + ")";
        return false;
    }
    if (size) *size = uint64_t(info.st_size);
    return true;
}

int open_regular_file(const char* path, uint64_t limit, uint64_t* size, std::string& reason) {
    if (!path || !*path) {
        reason = path ? "nom de fichier vide" : "aucun chemin donné";
        return -1;
    }
    // O_NONBLOCK: opening a FIFO with no writer, or a device, must not wait. The descriptor
    // itself is checked, never the path again, so that nothing can be swapped in between.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        reason = file_error_text(errno);
        return -1;
    }
    if (!check_regular_file(fd, limit, size, reason)) {
        close(fd);
        return -1;
    }
    return fd;
}

SDL_RWops* rwops_from_descriptor(int fd) {
    if (fd < 0) return nullptr;
    std::FILE* stream = fdopen(fd, "rb");
    if (!stream) {
        close(fd);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFP(stream, SDL_TRUE);
    if (!rw) std::fclose(stream);
    return rw;
}

RWopsHandle checked_rwops(int fd, uint64_t limit, const char* what, const char* name) {
    std::string reason;
    if (!check_regular_file(fd, limit, nullptr, reason)) {
        close(fd);
        report_file(what, name, reason.c_str());
        return nullptr;
    }
    RWopsHandle rw(rwops_from_descriptor(fd));
    if (!rw) report_file(what, name, "mémoire insuffisante");
    return rw;
}

namespace {

// Reads what is left of the descriptor into `bytes`, at most `limit` bytes.
bool read_descriptor(int fd, size_t limit, std::vector<char>& bytes, std::string& reason) {
    struct stat info {};
    const size_t hint = fstat(fd, &info) == 0 && info.st_size > 0 ? size_t(info.st_size) : 0;
    // The size is only a hint: the file may grow or shrink while it is read.
    bytes.resize(std::min(hint, limit) + 1);
    size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (bytes.size() > limit) {
                reason = "fichier trop gros (au plus " + size_text(limit) + ")";
                return false;
            }
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        const ssize_t got = read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reason = file_error_text(errno);
            return false;
        }
        if (got == 0) break;
        used += size_t(got);
    }
    bytes.resize(used);
    return true;
}

}  // namespace

bool read_whole_file(const char* path, size_t limit, std::vector<char>& bytes, std::string& reason) {
    const int fd = open_regular_file(path, limit, nullptr, reason);
    if (fd < 0) return false;
    const bool ok = read_descriptor(fd, limit, bytes, reason);
    close(fd);
    return ok;
}

// ------------------------------------------------------------------ files inside a directory

int open_inside_directory(const char* directory, const std::string& name, uint64_t limit,
                          uint64_t* size, std::string& reason, bool* outside) {
    int fd = -1;
    if (name.empty() || name[0] == '/')
        reason = kOutsideDirectory;
    else
        fd = platform::open_beneath(directory && *directory ? directory : ".", name, limit, size, reason);
    if (outside)
        *outside = fd < 0 && reason.compare(0, std::strlen(kOutsideDirectory), kOutsideDirectory) == 0;
    return fd;
}

}  // namespace zarn
