// The opening of every file the library reads: the opened descriptor checked, never the path
// again, and SDL's readers on that descriptor.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "file.h"
#include "message.h"
#include "platform.h"
#include "session.h"

namespace zarn {

// Leaves `fd` open whatever the result, so closing it stays with the caller. `*size` is written
// only on success, `reason` only on failure.
bool check_regular_file(int fd, uint64_t limit, uint64_t* size, std::string& reason) {
    platform::FileKind kind;
    uint64_t bytes = 0;
    if (!platform::describe_file(fd, kind, bytes)) {
        reason = file_error_text(errno);
        return false;
    }
    // A directory gets the system's own wording through EISDIR, though no call failed with it.
    if (kind == platform::FileKind::directory) {
        reason = file_error_text(EISDIR);
        return false;
    }
    if (kind != platform::FileKind::regular) {
        reason = kind == platform::FileKind::fifo     ? "c'est un tube nommé (FIFO), pas un fichier ordinaire"
                 : kind == platform::FileKind::device ? "c'est un périphérique, pas un fichier ordinaire"
                 : kind == platform::FileKind::socket ? "c'est une prise (socket), pas un fichier ordinaire"
                                                      : "ce n'est pas un fichier ordinaire";
        return false;
    }
    // The limit is inclusive: a file of exactly `limit` bytes passes.
    if (bytes > limit) {
        reason = "fichier trop gros (" + size_text(bytes) + ", au plus " + size_text(limit) + ")";
        return false;
    }
    if (size) *size = bytes;
    return true;
}

int open_regular_file(const char* path, uint64_t limit, uint64_t* size, std::string& reason) {
    if (!path || !*path) {
        reason = path ? "nom de fichier vide" : "aucun chemin donné";
        return -1;
    }
    // Opening never waits on a FIFO or a device. The descriptor itself is checked, never the
    // path again, so that nothing can be swapped in between.
    const int fd = platform::open_for_reading(path);
    if (fd < 0) {
        reason = file_error_text(errno);
        return -1;
    }
    if (!check_regular_file(fd, limit, size, reason)) {
        // The caller only sees -1, so the descriptor has to be closed here or it would leak.
        platform::close_file(fd);
        return -1;
    }
    // Only a file that passed the checks is made known to the session, while its descriptor is
    // still open.
    session::observe_data_file(path, fd);
    return fd;
}

SDL_RWops* rwops_from_descriptor(int fd) { return platform::rwops_from_descriptor(fd); }

// Takes over `fd`: on every path it is either closed or owned by the returned handle, so the
// caller must not close it.
RWopsHandle checked_rwops(int fd, uint64_t limit, const char* what, const char* name) {
    std::string reason;
    if (!check_regular_file(fd, limit, nullptr, reason)) {
        platform::close_file(fd);
        report_file(what, name, reason.c_str());
        return nullptr;
    }
    RWopsHandle rw(rwops_from_descriptor(fd));
    // No close here: rwops_from_descriptor has already closed the descriptor when it returns null.
    if (!rw) report_file(what, name, "mémoire insuffisante");
    return rw;
}

namespace {

// Reads what is left of the descriptor into `bytes`, at most `limit` bytes.
bool read_descriptor(int fd, size_t limit, std::vector<char>& bytes, std::string& reason) {
    platform::FileKind kind;
    uint64_t known = 0;
    // When the size can't be had the hint is 0, and the buffer starts at one byte and grows. The
    // extra byte lets a file of the expected size end without growing it: with 10 bytes known, 11
    // are allocated, and the next read finds the end.
    const size_t hint = platform::describe_file(fd, kind, known) ? size_t(std::min<uint64_t>(known, limit)) : 0;
    // The size is only a hint: the file may grow or shrink while it is read.
    bytes.resize(std::min(hint, limit) + 1);
    size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            // The buffer never exceeds limit + 1 bytes, so filling that last byte proves the file
            // too big. With a limit of 100 and a hint of 10, it grows 11, 22, 44, 88, 101; a file
            // of exactly 100 bytes leaves one byte free and passes.
            if (bytes.size() > limit) {
                reason = "fichier trop gros (au plus " + size_text(limit) + ")";
                return false;
            }
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        // The room asked for is never zero, since a full buffer was dealt with above; a result of
        // 0 therefore means end of file.
        const int64_t got = platform::read_file(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reason = file_error_text(errno);
            return false;
        }
        if (got == 0) break;
        used += size_t(got);
    }
    // Drops the unused tail; an empty file gives an empty vector and still succeeds.
    bytes.resize(used);
    return true;
}

}  // namespace

// The limit applies twice: to the size at opening, then to the bytes actually read, in case the
// file has grown since.
bool read_whole_file(const char* path, size_t limit, std::vector<char>& bytes, std::string& reason) {
    const int fd = open_regular_file(path, limit, nullptr, reason);
    if (fd < 0) return false;
    const bool ok = read_descriptor(fd, limit, bytes, reason);
    platform::close_file(fd);
    return ok;
}

// ------------------------------------------------------------------ files inside a directory

int open_inside_directory(const char* directory, const std::string& name, uint64_t limit,
                          uint64_t* size, std::string& reason, bool* outside) {
    int fd = -1;
    // A name refused here leaves `fd` at -1 and goes through the same ending as a failed opening.
    if (name.empty() || name[0] == '/' || platform::is_absolute_path(name.c_str()))
        reason = kOutsideDirectory;
    else
        fd = platform::open_beneath(directory && *directory ? directory : ".", name, limit, size, reason);
    if (fd >= 0) session::observe_data_file((std::string(directory && *directory ? directory : ".") + "/" + name).c_str(), fd);
    // The reason is matched by its beginning, so details may follow kOutsideDirectory. Testing
    // `fd` first keeps a text left in `reason` from counting after a success.
    if (outside)
        *outside = fd < 0 && reason.compare(0, std::strlen(kOutsideDirectory), kOutsideDirectory) == 0;
    return fd;
}

}  // namespace zarn
