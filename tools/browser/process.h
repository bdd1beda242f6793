// What the browser asks of the system, behind one interface: its own folder, the examples'
// files, and the examples it starts as programs of their own, whose standard output and error
// it reads through pipes. process_posix.cpp for Linux, process_windows.cpp for Windows.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace browser {

// The suffix of a program's file: "" on Linux, ".exe" on Windows.
extern const char* const kProgramSuffix;

// The folder of the browser's own executable, where the build puts the examples too.
std::string own_directory(const char* argv0);
bool is_directory(const std::string& path);
// The absolute form of an existing path, or "".
std::string absolute(const std::string& path);
bool is_readable_file(const std::string& path);
// The size of the regular file at `path`, or -1 when there is none.
long long regular_file_size(const std::string& path);
// A monospace font of the system for the code, or "".
std::string monospace_font();

// Whether the program at `path` can be started: "" if it can, else a short French reason
// ("pas encore compilé", "pas un programme exécutable").
std::string program_problem(const std::string& path);

// Sleeps for `milliseconds`.
void sleep_ms(int milliseconds);

// Reads what is there of the pipe `fd`, waiting at most `timeout_ms` for something: the number
// of bytes read, 0 at its end, -1 when nothing came in time.
long read_pipe(int fd, char* buffer, std::size_t size, int timeout_ms);
// Writes `size` bytes on the descriptor `fd` (the browser's own standard output or error), as
// far as it takes them.
void write_all(int fd, const char* buffer, std::size_t size);
void close_pipe(int fd);
// The browser's own standard output and error.
extern const int kStandardOutput, kStandardError;

// An example started as a program of its own.
class Child {
  public:
    Child() = default;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts `path` in the folder `directory` (unless empty), with `name` as its program name,
    // its standard output and error into two pipes (output_fd(), error_fd()). Returns "" or why
    // it could not start, in French.
    std::string start(const std::string& path, const std::string& name, const std::string& directory);
    int output_fd() const { return output_fd_; }
    int error_fd() const { return error_fd_; }
    // True once it has ended (its end is then known to describe_end()).
    bool ended();
    // Asks it to end, looks `looks` times whether it has, calling `between_looks` between two
    // looks, then ends it, and waits for its end.
    void stop(int looks, const std::function<void()>& between_looks);
    // How it ended, in one sentence; *failure says whether it failed.
    std::string describe_end(const char* program, bool* failure) const;

  private:
    void* handle_ = nullptr;  // the process's handle (Windows)
    long id_ = -1;            // its process id
    int status_ = 0;          // how it ended, once ended
    bool ended_ = false;
    int output_fd_ = -1, error_fd_ = -1;
};

}  // namespace browser
