// Files, paths, the local time and the standard streams where the system is POSIX (the
// desktop and the web): descriptors opened with open(2), file names passed as they are.
#include "platform.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zarn {
namespace platform {

namespace {

FileKind kind_of(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::regular;
    if (S_ISDIR(mode)) return FileKind::directory;
    if (S_ISFIFO(mode)) return FileKind::fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::device;
    if (S_ISSOCK(mode)) return FileKind::socket;
    return FileKind::other;
}

}  // namespace

int open_for_reading(const char* path) {
    // O_NONBLOCK: opening a FIFO with no writer, or a device, must not wait.
    return open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

bool describe_file(int fd, FileKind& kind, uint64_t& size) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return false;
    kind = kind_of(info.st_mode);
    size = info.st_size > 0 ? uint64_t(info.st_size) : 0;
    return true;
}

bool describe_path(const char* path, FileKind& kind) {
    struct stat info {};
    if (stat(path, &info) != 0) return false;
    kind = kind_of(info.st_mode);
    return true;
}

int64_t read_file(int fd, void* buffer, size_t size) { return read(fd, buffer, size); }

void close_file(int fd) { close(fd); }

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

std::string current_directory() {
    std::vector<char> buffer(256);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) return buffer.data();
        if (errno != ERANGE || buffer.size() >= (size_t(1) << 20)) return "";
        buffer.resize(buffer.size() * 2);
    }
}

bool is_absolute_path(const char* path) { return path && path[0] == '/'; }

bool is_separator(char c) { return c == '/'; }

std::string temporary_directory() {
    const char* tmpdir = std::getenv("TMPDIR");
    FileKind kind;
    if (is_absolute_path(tmpdir) && describe_path(tmpdir, kind) && kind == FileKind::directory)
        return tmpdir;
    return "/tmp";
}

namespace {

// The home directory that the user database gives for the user running the program, or "".
std::string home_from_user_database() {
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
        if (error == 0 && found && is_absolute_path(found->pw_dir)) return found->pw_dir;
        return "";
    }
}

}  // namespace

std::string home_directory() {
    const char* home = std::getenv("HOME");
    if (is_absolute_path(home)) return home;
    return home_from_user_database();
}

bool local_time(std::time_t moment, std::tm& local) { return localtime_r(&moment, &local) != nullptr; }

void prepare_standard_streams() {
    // A program started with a standard descriptor closed (`2>&-`) would have the next file
    // that it opens take that number: an image being read would become standard error, and a
    // line written there would land in the file.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
}

}  // namespace platform
}  // namespace zarn
