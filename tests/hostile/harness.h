// What every table of hostile cases shares: the helper program (hostile_case.cpp) run on one
// case in a fresh process (fork and exec, so no SDL state is shared), from the folder where the
// cases' files are made, with SDL's dummy audio and offscreen video drivers, under a time limit
// and a memory limit; its status, time, peak memory and both outputs. ZARN_HOSTILE_HELPER names
// another build's helper, to measure it with the same cases, and ZARN_HOSTILE_MEMORY_MIB
// another memory limit.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZARN_HOSTILE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARN_HOSTILE_ASAN 1
#endif
#endif

namespace hostile {

// Every case must end within this, and stay within this memory (a small laptop's share).
constexpr double kTimeLimitSeconds = 10.0;
constexpr long kMemoryLimitMiB = 1024;  // address space in the plain build, RSS under ASan

inline std::string g_directory;  // where the cases' files are made, and the helper runs

inline void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream out(g_directory + "/" + name, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

struct HelperRun {
    int status = -1;  // exit status; minus the signal's number when one ended it
    bool timed_out = false;
    double seconds = 0;
    long peak_mib = 0;  // largest resident size
    std::string out, err;
};

inline std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(got));
    return text;
}

inline const char* helper() {
    const char* chosen = std::getenv("ZARN_HOSTILE_HELPER");
    return chosen && *chosen ? chosen : ZARN_HOSTILE_HELPER;
}

inline long memory_limit_mib() {
    const char* chosen = std::getenv("ZARN_HOSTILE_MEMORY_MIB");
    return chosen && *chosen ? std::atol(chosen) : kMemoryLimitMiB;
}

// Runs the helper with `args`; with `close_stderr`, its standard error is closed instead.
inline HelperRun run_helper(const std::vector<std::string>& args, bool close_stderr = false) {
    HelperRun run;
    char out_name[] = "/tmp/zarn_hostile_out_XXXXXX";
    char err_name[] = "/tmp/zarn_hostile_err_XXXXXX";
    const int out = mkstemp(out_name), err = mkstemp(err_name);
    unlink(out_name);
    unlink(err_name);
    std::vector<std::string> argv_text{helper()};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out, STDOUT_FILENO);
        if (close_stderr)
            close(STDERR_FILENO);
        else
            dup2(err, STDERR_FILENO);
        if (chdir(g_directory.c_str()) != 0) _exit(126);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
#ifdef ZARN_HOSTILE_ASAN
        // The sanitizer reserves a shadow far larger than any address-space limit: it is told
        // the limit itself, and lets allocations fail instead of aborting.
        std::string options = "hard_rss_limit_mb=" + std::to_string(memory_limit_mib()) +
                              ":allocator_may_return_null=1:detect_leaks=0";
        if (const char* old = std::getenv("ASAN_OPTIONS")) options = std::string(old) + ":" + options;
        setenv("ASAN_OPTIONS", options.c_str(), 1);
#else
        const rlim_t bytes = rlim_t(memory_limit_mib()) << 20;
        const struct rlimit limit { bytes, bytes };
        setrlimit(RLIMIT_AS, &limit);
#endif
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    for (;;) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid) break;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > kTimeLimitSeconds && !run.timed_out) {
            run.timed_out = true;
            kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peak_mib = usage.ru_maxrss / 1024;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status)
                                                                               : -1;
    lseek(out, 0, SEEK_SET);
    lseek(err, 0, SEEK_SET);
    run.out = read_all(out);
    run.err = read_all(err);
    close(out);
    close(err);
    return run;
}

}  // namespace hostile
