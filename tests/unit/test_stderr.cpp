// Standard error stays the program's own while images and sounds load: the lines that
// another thread writes all arrive, and only the library's own lines are added to them. The
// libraries that SDL starts for sound and windows (ALSA, Wayland) add none of theirs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ZARN/ZARN_all.h"

namespace {

std::string read_all(int fd) {
    std::string text;
    char buffer[65536];
    lseek(fd, 0, SEEK_SET);
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(got));
    return text;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Standard error pointed at an unlinked temporary file for as long as it lives.
class CapturedStderr {
  public:
    CapturedStderr() {
        char name[] = "/tmp/zarn_stderr_XXXXXX";
        file_ = mkstemp(name);
        unlink(name);
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file_, STDERR_FILENO);
    }
    ~CapturedStderr() {
        if (saved_ >= 0) text();
        close(file_);
    }
    std::string text() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
        return read_all(file_);
    }

  private:
    int file_ = -1, saved_ = -1;
};

TEST(Stderr, AnotherThreadsLinesAllArriveWhileImagesLoad) {
    constexpr int kLines = 20000;
    int damaged_loads = 0;
    std::string text;
    {
        CapturedStderr captured;
        std::atomic<bool> writing{true};
        std::thread writer([&] {
            char line[64];
            for (int i = 0; i < kLines; ++i) {
                const int n = std::snprintf(line, sizeof line, "ligne %d de l'autre fil\n", i);
                if (write(STDERR_FILENO, line, size_t(n)) != n) break;
                if (i % 64 == 0) std::this_thread::yield();
            }
            writing = false;
        });
        // decodes with the thread writing, at least a few times whatever the machine's speed
        for (int round = 0; round < 3 || writing; ++round) {
            ZARN_free_image(ZARN_load_image("./data/images/map.png"));
            ZARN_free_image(ZARN_load_image("./tests/fixtures/images/indexed.png"));
            ZARN_free_image(ZARN_load_image("./tests/fixtures/images/corrupt.png"));
            ++damaged_loads;
        }
        writer.join();
        text = captured.text();
    }
    int others = 0, ours = 0;
    for (const std::string& line : lines_of(text)) {
        if (line.rfind("ZARN : ", 0) == 0) {
            ++ours;
            EXPECT_NE(line.find("corrupt.png"), std::string::npos) << line;
        } else {
            ++others;
            EXPECT_NE(line.find(" de l'autre fil"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(others, kLines);
    EXPECT_EQ(ours, damaged_loads);
}

// Runs `body` in a child process whose standard error is a file, and gives what it wrote.
template <class F>
std::string child_stderr(F body) {
    char name[] = "/tmp/zarn_stderr_child_XXXXXX";
    const int file = mkstemp(name);
    unlink(name);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(file, STDERR_FILENO);
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::string text = read_all(file);
    close(file);
    return text;
}

// Without a sound card and without a compositor, only the library may speak: ALSA and the
// Wayland client library would otherwise write their own English lines.
TEST(Stderr, SoundAndWindowSystemsAddNoLineOfTheirs) {
    const std::string audio = child_stderr([] {
        setenv("SDL_AUDIODRIVER", "alsa", 1);
        setenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf", 1);
        if (ZARN_init_audio() == 0) ZARN_free_audio();
    });
    for (const std::string& line : lines_of(audio)) EXPECT_EQ(line.rfind("ZARN : ", 0), 0u) << audio;

    const std::string window = child_stderr([] {
        setenv("SDL_VIDEODRIVER", "wayland", 1);
        setenv("WAYLAND_DISPLAY", "zarn-no-such-compositor", 1);
        unsetenv("XDG_RUNTIME_DIR");
        ZARN_create_window("t", "t", 64, 48);  // fails, and ends the program with one line
    });
    const std::vector<std::string> lines = lines_of(window);
    ASSERT_EQ(lines.size(), 1u) << window;
    EXPECT_EQ(lines[0].rfind("ZARN : ", 0), 0u) << window;
}

// What a program prints into a pipe (the examples browser reads its examples' output so) is
// not held back until it ends: it is there even when the program is killed at once after.
TEST(Stdout, PrintedLinesReachAPipeEvenWhenTheProgramIsKilled) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    std::fflush(stdout);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(pipe_ends[0]);
        dup2(pipe_ends[1], STDOUT_FILENO);
        std::printf("ligne écrite\n");
        std::printf("puis une autre\n");
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    close(pipe_ends[1]);
    const std::string printed = read_all(pipe_ends[0]);
    close(pipe_ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(printed, "ligne écrite\npuis une autre\n");
}

}  // namespace
