// The browser's side of the system on Linux: /proc/self/exe, posix_spawn, pipes read with poll.
#include "process.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

// Starts an example with posix_spawn, its standard output and error on two separate pipes, and
// answers questions about paths with stat, access and realpath. A successful start() leaves the
// process id and the two read ends in the Child; the caller drains them with read_pipe() and asks
// ended(), which reaps the process and keeps its wait status. describe_end() only translates that
// kept status, so it has to come after ended() or stop() has recorded it. Child does not close the
// two descriptors: that is left to the caller, with close_pipe().
extern char** environ;

namespace browser {

const char* const kProgramSuffix = "";
const int kStandardOutput = STDOUT_FILENO, kStandardError = STDERR_FILENO;

std::string own_directory(const char* argv0) {
    std::vector<char> buffer(PATH_MAX + 1);
    // readlink() writes no final null, so the string is built from the count n. When the link
    // cannot be read, argv0 takes its place.
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    std::string self = n > 0 ? std::string(buffer.data(), std::size_t(n)) : std::string(argv0 ? argv0 : "");
    std::size_t slash = self.rfind('/');
    if (slash == std::string::npos) return ".";
    // A program right under the root gives "/", where substr(0, 0) would give an empty path.
    return slash == 0 ? "/" : self.substr(0, slash);
}

bool is_directory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string absolute(const std::string& path) {
    // Given a null buffer, realpath() allocates the result itself, hence the free() below; it
    // returns null for a path that does not exist.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return "";
    std::string result = resolved;
    free(resolved);
    return result;
}

bool is_readable_file(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

long long regular_file_size(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (long long)st.st_size : -1;
}

std::string monospace_font() {
    const char* mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    return is_readable_file(mono) ? mono : "";
}

std::string program_problem(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return "pas encore compilé";
    // On a directory X_OK means that it may be entered, so the regular-file test is needed as
    // well.
    if (!S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0) return "pas un programme exécutable";
    return "";
}

void sleep_ms(int milliseconds) { usleep(useconds_t(milliseconds) * 1000); }

long read_pipe(int fd, char* buffer, std::size_t size, int timeout_ms) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, timeout_ms);
    // A timeout (0) and an interrupted poll (-1) are both told as "nothing yet", so the caller
    // simply asks again.
    if (ready <= 0) return -1;
    const ssize_t n = read(fd, buffer, size);
    // Other read errors are returned as 0, the end, so that a loop reading the pipe stops.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return -1;
    return n < 0 ? 0 : long(n);
}

void write_all(int fd, const char* buffer, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        const ssize_t w = write(fd, buffer + written, size - written);
        if (w <= 0) break;
        written += std::size_t(w);
    }
}

void close_pipe(int fd) {
    if (fd >= 0) close(fd);
}

namespace {

std::string french_error(int error) {
    switch (error) {
        case ENOENT: return "le fichier n'existe pas";
        case EACCES: return "le fichier n'est pas exécutable";
        case ENOEXEC: return "le fichier n'est pas un programme";
        default: return std::strerror(error);
    }
}

}  // namespace

Child::~Child() {
    if (id_ > 0 && !ended_) stop(0, [] {});
}

std::string Child::start(const std::string& path, const std::string& name, const std::string& directory) {
    int out[2], err[2];
    // O_CLOEXEC closes these four descriptors in the started program. The copies that dup2 makes
    // on 1 and 2 do not carry the flag, so they alone stay open there.
    if (pipe2(out, O_CLOEXEC) != 0) return french_error(errno);
    if (pipe2(err, O_CLOEXEC) != 0) {
        int error = errno;
        close(out[0]);
        close(out[1]);
        return french_error(error);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    char* argv[] = {const_cast<char*>(name.c_str()), nullptr};
    pid_t pid = -1;
    // posix_spawn() returns the error number itself, which is why errno is not read here.
    int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The write ends are closed here whether or not the start succeeded: while one stayed open in
    // the browser, read_pipe() would never see the end of the output.
    close(out[1]);
    close(err[1]);
    if (error != 0) {
        close(out[0]);
        close(err[0]);
        return french_error(error);
    }
    id_ = pid;
    output_fd_ = out[0];
    error_fd_ = err[0];
    return "";
}

bool Child::ended() {
    // A Child that was never started counts as ended, so stop() does nothing on it.
    if (ended_ || id_ <= 0) return true;
    int status = 0;
    // WNOHANG makes this return 0 at once while the process runs. Success reaps it, and a second
    // waitpid() could not give the status again, so it is kept in status_.
    pid_t r = waitpid(pid_t(id_), &status, WNOHANG);
    if (r == pid_t(id_)) {
        status_ = status;
        ended_ = true;
    } else if (r < 0 && errno != EINTR) {
        ended_ = true;
    }
    return ended_;
}

void Child::stop(int looks, const std::function<void()>& between_looks) {
    if (ended()) return;
    kill(pid_t(id_), SIGTERM);
    // With looks at 0, as from the destructor, SIGKILL follows SIGTERM immediately.
    for (int i = 0; i < looks; ++i) {
        if (ended()) return;
        between_looks();
    }
    // SIGKILL cannot be caught or ignored, so the blocking wait below can count on an end; it is
    // repeated when a signal interrupts it.
    kill(pid_t(id_), SIGKILL);
    int status = 0;
    while (waitpid(pid_t(id_), &status, 0) < 0 && errno == EINTR) {
    }
    status_ = status;
    ended_ = true;
}

std::string Child::describe_end(const char* program, bool* failure) const {
    char line[200];
    *failure = true;
    const int status = status_;
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) == 0) {
            *failure = false;
            std::snprintf(line, sizeof line, "%s s'est terminé normalement.", program);
        } else {
            std::snprintf(line, sizeof line, "%s s'est terminé avec le code %d.", program, WEXITSTATUS(status));
        }
    } else if (WIFSIGNALED(status)) {
        std::snprintf(line, sizeof line, "%s a été arrêté par le signal %d (%s).", program, WTERMSIG(status),
                      strsignal(WTERMSIG(status)));
    } else {
        std::snprintf(line, sizeof line, "%s s'est terminé.", program);
    }
    return line;
}

}  // namespace browser
