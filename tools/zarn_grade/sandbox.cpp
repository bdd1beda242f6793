// The sandbox of a submission's compile and run. Student code is untrusted and the grader may
// run as root (a course's CI does), so each program runs:
//  - in its own folder, with Landlock restricting the file system to that folder (all rights)
//    and to what it must read (the system's programs and libraries), TCP refused and signals
//    kept inside when the kernel's Landlock knows them;
//  - in a network namespace of its own (inside a user namespace when not root), with an
//    unprivileged user of its own when started by root;
//  - with a scrubbed environment (the caller gives it whole), no inherited descriptor;
//  - under CPU-time, memory, file-size and process limits, the CPU time counted for the whole
//    tree of its processes, and a wall-clock guard;
//  - under a child subreaper (the calling process), which kills every descendant at the end,
//    those that left the process group or the session included.
// Each captured output stream is kept up to a cap; what comes after is read and dropped.
#include "grade.h"

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace zarn::grade {

namespace {

// Landlock's interface, written here since the system's header may predate the kernel.
struct RulesetAttr {
    std::uint64_t handled_access_fs;
    std::uint64_t handled_access_net;
    std::uint64_t scoped;
};
struct __attribute__((packed)) PathBeneathAttr {
    std::uint64_t allowed_access;
    std::int32_t parent_fd;
};
constexpr unsigned kCreateRulesetVersion = 1u << 0;
constexpr int kRulePathBeneath = 1;
constexpr std::uint64_t kExecute = 1u << 0, kWriteFile = 1u << 1, kReadFile = 1u << 2,
                        kReadDir = 1u << 3, kRefer = 1u << 13, kTruncate = 1u << 14,
                        kIoctlDev = 1u << 15;
constexpr std::uint64_t kNetBindTcp = 1u << 0, kNetConnectTcp = 1u << 1;
constexpr std::uint64_t kScopeAbstractUnix = 1u << 0, kScopeSignal = 1u << 1;

int landlock_version() {
    long v = syscall(SYS_landlock_create_ruleset, nullptr, 0, kCreateRulesetVersion);
    return v < 0 ? 0 : int(v);
}

std::uint64_t fs_rights(int abi) {
    std::uint64_t rights = (1u << 13) - 1;  // ABI 1: execute .. make symbolic link
    if (abi >= 2) rights |= kRefer;
    if (abi >= 3) rights |= kTruncate;
    if (abi >= 5) rights |= kIoctlDev;
    return rights;
}

// The file rights among `rights`: a rule on a file that is not a folder takes only these.
std::uint64_t file_rights(std::uint64_t rights) {
    return rights & (kExecute | kWriteFile | kReadFile | kTruncate | kIoctlDev);
}

// The system's folders that every program reads: programs, libraries, the compiler, fonts;
// from /etc only what the loader, the compiler's alternatives and the time zone need.
const char* const kSystemReadable[] = {
    "/usr",
    "/lib",
    "/lib32",
    "/lib64",
    "/libx32",
    "/bin",
    "/sbin",
    "/etc/ld.so.cache",
    "/etc/ld.so.conf",
    "/etc/ld.so.conf.d",
    "/etc/alternatives",
    "/etc/fonts",
    "/etc/localtime",
    "/etc/pkgconfig",
    "/sys/devices/system/cpu",
    "/proc/self",
    "/dev/urandom",
    "/dev/random",
};

// What the child writes before _exit(127) when its set-up fails.
[[noreturn]] void give_up(const char* what) {
    char line[300];
    int length = std::snprintf(line, sizeof line, "zarn-grade : bac à sable : %s impossible (%s)\n",
                               what, std::strerror(errno));
    if (length > 0) (void)!write(2, line, std::size_t(std::min(length, int(sizeof line) - 1)));
    _exit(127);
}

bool write_file(const char* path, const char* text) {
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = write(fd, text, std::strlen(text)) == ssize_t(std::strlen(text));
    close(fd);
    return ok;
}

// Restricts this process and what it starts; returns false when the kernel refused.
bool restrict_files(const SandboxPlan& plan, const Protections& allowed) {
    int abi = allowed.landlock_abi;
    RulesetAttr attr{};
    attr.handled_access_fs = fs_rights(abi);
    std::size_t size = sizeof(std::uint64_t);
    if (abi >= 4) {
        attr.handled_access_net = kNetBindTcp | kNetConnectTcp;
        size = 2 * sizeof(std::uint64_t);
    }
    if (abi >= 6) {
        attr.scoped = kScopeAbstractUnix | kScopeSignal;
        size = sizeof attr;
    }
    int ruleset = int(syscall(SYS_landlock_create_ruleset, &attr, size, 0));
    if (ruleset < 0) return false;
    auto allow = [&](const std::string& path, std::uint64_t rights) {
        int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
        if (fd < 0) return;  // absent here: nothing to allow
        struct stat st;
        if (fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode)) rights = file_rights(rights);
        PathBeneathAttr rule{rights & attr.handled_access_fs, fd};
        syscall(SYS_landlock_add_rule, ruleset, kRulePathBeneath, &rule, 0);
        close(fd);
    };
    std::uint64_t read = kExecute | kReadFile | kReadDir;
    for (const char* path : kSystemReadable) allow(path, read);
    for (const std::string& path : plan.readable) allow(path, read);
    allow("/dev/null", kReadFile | kWriteFile | kTruncate);
    allow(".", attr.handled_access_fs);
    bool ok = syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    close(ruleset);
    return ok;
}

// In the child, between fork and exec: everything that must hold before the program runs.
[[noreturn]] void start_child(const SandboxPlan& plan, const Protections& allowed, int out, int err,
                              std::vector<char*>& argv, std::vector<char*>& env) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);  // the caller may block its stop signals
    setpgid(0, 0);
    int null = open("/dev/null", O_RDONLY);
    if (null < 0 || dup2(null, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) give_up("redirection");
    if (syscall(SYS_close_range, 3u, ~0u, 0u) != 0) {
        for (int fd = 3; fd < 4096; ++fd) close(fd);
    }
    if (chdir(plan.folder.c_str()) != 0) give_up("entrée dans le dossier");
    bool root = geteuid() == 0;
    if (root) {
        if (allowed.network_namespace && unshare(CLONE_NEWNET) != 0) give_up("espace réseau");
        if (allowed.unprivileged_uid && plan.uid != 0) {
            gid_t gid = gid_t(plan.uid);
            if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 ||
                setresuid(plan.uid, plan.uid, plan.uid) != 0)
                give_up("utilisateur sans privilège");
        }
    } else if (allowed.user_namespace) {
        uid_t uid = getuid();
        gid_t gid = getgid();
        int flags = CLONE_NEWUSER | (allowed.network_namespace ? CLONE_NEWNET : 0);
        if (unshare(flags) != 0) give_up("espace utilisateur");
        char map[64];
        std::snprintf(map, sizeof map, "%u %u 1\n", unsigned(uid), unsigned(uid));
        write_file("/proc/self/setgroups", "deny");
        if (!write_file("/proc/self/uid_map", map)) give_up("table des utilisateurs");
        std::snprintf(map, sizeof map, "%u %u 1\n", unsigned(gid), unsigned(gid));
        if (!write_file("/proc/self/gid_map", map)) give_up("table des groupes");
    }
    auto limit = [](int resource, rlim_t soft, rlim_t hard) {
        rlimit r{soft, hard};
        if (setrlimit(resource, &r) != 0) give_up("limite");
    };
    auto cpu = rlim_t(plan.cpu_seconds + 0.999);
    limit(RLIMIT_CPU, cpu, cpu + 1);
    limit(RLIMIT_AS, plan.memory, plan.memory);
    limit(RLIMIT_FSIZE, plan.file_size, plan.file_size);
    limit(RLIMIT_CORE, 0, 0);
    limit(RLIMIT_NOFILE, 256, 256);
    // The process limit counts every process of the real user: it is set only where that user
    // is the run's own (an unprivileged user, or a user namespace, which counts apart). Root
    // ignores it; elsewhere the tree's CPU time and the kill at the end bound a fork bomb.
    if ((root && allowed.unprivileged_uid && plan.uid != 0) || (!root && allowed.user_namespace))
        limit(RLIMIT_NPROC, plan.processes, plan.processes);
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) give_up("interdiction des privilèges");
    if (allowed.landlock_files && !restrict_files(plan, allowed)) give_up("Landlock");
    execve(argv[0], argv.data(), env.data());
    give_up(("lancement de " + plan.argv[0]).c_str());
}

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The fields of /proc/PID/stat after the process's name (which may hold spaces and ')'),
// read into `text`; null when the process is gone.
const char* stat_fields(pid_t pid, char* text, std::size_t size) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    const ssize_t n = read(fd, text, size - 1);
    close(fd);
    if (n <= 0) return nullptr;
    text[n] = '\0';
    const char* close_paren = std::strrchr(text, ')');
    return close_paren ? close_paren + 1 : nullptr;
}

// Every process's parent, from /proc; pids of processes that vanish meanwhile are left out.
std::map<pid_t, pid_t> parents() {
    std::map<pid_t, pid_t> out;
    DIR* proc = opendir("/proc");
    if (!proc) return out;
    while (dirent* entry = readdir(proc)) {
        char* end;
        long pid = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || pid <= 0) continue;
        char text[1024];
        const char* fields = stat_fields(pid_t(pid), text, sizeof text);
        char state;
        long parent;
        if (fields && std::sscanf(fields, " %c %ld", &state, &parent) == 2) out[pid_t(pid)] = pid_t(parent);
    }
    closedir(proc);
    return out;
}

std::vector<pid_t> descendants() {
    auto parent_of = parents();
    std::vector<pid_t> found{getpid()};
    for (std::size_t i = 0; i < found.size(); ++i)
        for (const auto& [pid, parent] : parent_of)
            if (parent == found[i]) found.push_back(pid);
    found.erase(found.begin());
    return found;
}

// The CPU seconds of the live processes given, read from /proc.
double live_cpu(const std::vector<pid_t>& pids) {
    double ticks = 0;
    for (pid_t pid : pids) {
        char text[1024];
        const char* fields = stat_fields(pid, text, sizeof text);
        if (!fields) continue;
        // after ')': state(3) ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt
        // utime(14) stime(15)
        unsigned long user = 0, system = 0;
        if (std::sscanf(fields, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) == 2)
            ticks += double(user + system);
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

double reaped_cpu() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Kills every descendant and reaps them, the main child's status kept in `status` if it is
// among them. Bounded: a tree that the process limit keeps small ends in a few rounds.
void kill_all(pid_t child, bool& child_reaped, int& status) {
    for (int round = 0; round < 2000; ++round) {
        for (pid_t pid : descendants()) kill(pid, SIGKILL);
        int s;
        pid_t pid = waitpid(-1, &s, WNOHANG | __WALL);
        if (pid < 0 && errno == ECHILD) return;
        if (pid == child) {
            child_reaped = true;
            status = s;
        }
        if (pid == 0) {
            timespec pause{0, 5 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    }
}

// Reads what a stream has now into `kept`, up to `cap`; returns false at its end.
bool drain(int fd, std::string& kept, bool& cut, std::size_t cap) {
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) return false;
        if (n < 0) return errno == EAGAIN || errno == EINTR;
        std::size_t room = kept.size() < cap ? cap - kept.size() : 0;
        kept.append(buffer, std::min(room, std::size_t(n)));
        if (std::size_t(n) > room) cut = true;
    }
}

int chown_to;
int chown_entry(const char* path, const struct stat*, int, FTW*) {
    (void)!lchown(path, uid_t(chown_to), gid_t(chown_to));
    return 0;
}

}  // namespace

Protections probe_protections() {
    Protections p;
    p.landlock_abi = landlock_version();
    p.landlock_files = p.landlock_abi >= 1;
    p.landlock_tcp = p.landlock_abi >= 4;
    p.landlock_scopes = p.landlock_abi >= 6;
    if (!p.landlock_files) p.notes.push_back("Landlock absent de ce noyau : le système de fichiers n'est pas restreint");
    bool root = geteuid() == 0;
    // Namespaces are tried in a throwaway child, which tells by its status what worked.
    pid_t pid = fork();
    if (pid == 0) {
        int got = 0;
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) == 0) got |= 1;
        if (root) {
            if (unshare(CLONE_NEWNET) == 0) got |= 4;
            // a container may map no other user
            uid_t u = kFirstRunUid;
            if (setgroups(0, nullptr) == 0 && setresgid(gid_t(u), gid_t(u), gid_t(u)) == 0 &&
                setresuid(u, u, u) == 0)
                got |= 8;
        } else if (unshare(CLONE_NEWUSER) == 0) {
            got |= 2;
            if (unshare(CLONE_NEWNET) == 0) got |= 4;
        }
        _exit(got);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        int got = WEXITSTATUS(status);
        p.subreaper = got & 1;
        p.user_namespace = got & 2;
        p.network_namespace = got & 4;
        p.unprivileged_uid = root && (got & 8);
    }
    if (root && !p.unprivileged_uid)
        p.notes.push_back("root ne peut pas donner aux programmes un utilisateur sans privilège ici : ils tournent en root");
    if (!root && !p.user_namespace)
        p.notes.push_back("espaces de noms utilisateur refusés par ce système");
    if (!p.network_namespace) p.notes.push_back("pas d'espace réseau à part : le réseau reste joignable" + std::string(p.landlock_tcp ? " (sauf TCP, refusé par Landlock)" : ""));
    if (!p.subreaper) p.notes.push_back("pas de ramasseur de descendants (PR_SET_CHILD_SUBREAPER)");
    return p;
}

std::string describe_protections(const Protections& p) {
    std::string text;
    auto add = [&](const std::string& item) { text += (text.empty() ? "" : ", ") + item; };
    if (p.landlock_files) {
        std::string what = "Landlock ABI " + std::to_string(p.landlock_abi) + " (fichiers";
        if (p.landlock_tcp) what += ", TCP";
        if (p.landlock_scopes) what += ", signaux et sockets abstraites";
        add(what + ")");
    }
    if (p.unprivileged_uid) add("utilisateur sans privilège par programme");
    if (p.user_namespace) add("espace de noms utilisateur");
    if (p.network_namespace) add("espace réseau vide");
    if (p.subreaper) add("ramasseur de descendants");
    add("environnement nettoyé, aucun descripteur hérité");
    add("limites de temps processeur, de mémoire, de taille de fichier et de processus");
    return text;
}

std::vector<std::string> library_run_paths(const std::string& program) {
    std::vector<std::string> found;
    int fd = open(program.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return found;
    struct stat st;
    std::vector<unsigned char> file;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size < (off_t(256) << 20)) {
        file.resize(std::size_t(st.st_size));
        if (pread(fd, file.data(), file.size(), 0) != ssize_t(file.size())) file.clear();
    }
    close(fd);
    auto fits = [&](std::uint64_t offset, std::uint64_t size) {
        return offset <= file.size() && size <= file.size() - offset;
    };
    if (!fits(0, sizeof(Elf64_Ehdr)) || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0 ||
        file[EI_CLASS] != ELFCLASS64)
        return found;
    Elf64_Ehdr head;
    std::memcpy(&head, file.data(), sizeof head);
    if (head.e_phentsize != sizeof(Elf64_Phdr) || !fits(head.e_phoff, std::uint64_t(head.e_phnum) * sizeof(Elf64_Phdr)))
        return found;
    std::vector<Elf64_Phdr> segments(head.e_phnum);
    std::memcpy(segments.data(), file.data() + head.e_phoff, segments.size() * sizeof(Elf64_Phdr));
    // Addresses in the dynamic section are virtual: a loaded segment turns them into offsets.
    auto offset_of = [&](std::uint64_t address, std::uint64_t& offset) {
        for (const Elf64_Phdr& s : segments)
            if (s.p_type == PT_LOAD && address >= s.p_vaddr && address - s.p_vaddr < s.p_filesz) {
                offset = s.p_offset + (address - s.p_vaddr);
                return true;
            }
        return false;
    };
    std::string folder = program.substr(0, program.rfind('/') == std::string::npos ? 0 : program.rfind('/'));
    if (folder.empty()) folder = ".";
    for (const Elf64_Phdr& s : segments) {
        if (s.p_type != PT_DYNAMIC || !fits(s.p_offset, s.p_filesz)) continue;
        std::uint64_t strtab = 0, runpath = ~0ull, rpath = ~0ull;
        std::size_t count = std::size_t(s.p_filesz / sizeof(Elf64_Dyn));
        for (std::size_t i = 0; i < count; ++i) {
            Elf64_Dyn d;
            std::memcpy(&d, file.data() + s.p_offset + i * sizeof d, sizeof d);
            if (d.d_tag == DT_NULL) break;
            if (d.d_tag == DT_STRTAB) strtab = d.d_un.d_ptr;
            if (d.d_tag == DT_RUNPATH) runpath = d.d_un.d_val;
            if (d.d_tag == DT_RPATH) rpath = d.d_un.d_val;
        }
        std::uint64_t table, at = runpath != ~0ull ? runpath : rpath;
        if (at == ~0ull || !offset_of(strtab, table) || !fits(table, at) || table + at >= file.size()) continue;
        std::size_t start = std::size_t(table + at);
        std::size_t end = start;
        while (end < file.size() && file[end] != 0 && end - start < 4096) ++end;
        std::string list(reinterpret_cast<const char*>(file.data()) + start, end - start);
        for (std::size_t from = 0; from <= list.size();) {
            std::size_t colon = list.find(':', from);
            if (colon == std::string::npos) colon = list.size();
            std::string entry = list.substr(from, colon - from);
            for (const char* origin : {"${ORIGIN}", "$ORIGIN"})
                for (std::size_t k; (k = entry.find(origin)) != std::string::npos;)
                    entry.replace(k, std::strlen(origin), folder);
            if (!entry.empty()) found.push_back(entry);
            from = colon + 1;
        }
    }
    return found;
}

std::string signal_token(int signal) {
    if (signal == 0) return "";
    const char* abbrev = sigabbrev_np(signal);
    return abbrev ? std::string("SIG") + abbrev : "SIG" + std::to_string(signal);
}

std::string signal_name(int signal) {
    struct Name {
        int signal;
        const char* french;
    };
    static const Name kNames[] = {
        {SIGSEGV, "erreur de segmentation"},
        {SIGABRT, "abandon"},
        {SIGFPE, "erreur arithmétique"},
        {SIGBUS, "erreur de bus"},
        {SIGILL, "instruction illégale"},
        {SIGKILL, "tué"},
        {SIGTERM, "terminé"},
        {SIGXCPU, "temps processeur dépassé"},
        {SIGXFSZ, "taille de fichier dépassée"},
        {SIGPIPE, "tube fermé"},
        {SIGTRAP, "piège"},
        {SIGSYS, "appel système refusé"},
        {SIGINT, "interrompu"},
        {SIGHUP, "raccroché"},
    };
    std::string shortname = signal_token(signal);
    for (const Name& n : kNames)
        if (n.signal == signal) return std::string(n.french) + " (" + shortname + ")";
    return shortname;
}

SandboxResult run_sandboxed(const SandboxPlan& plan, const Protections& allowed) {
    SandboxResult result;
    if (allowed.subreaper) prctl(PR_SET_CHILD_SUBREAPER, 1);
    if (geteuid() == 0 && allowed.unprivileged_uid && plan.uid != 0) {
        chown_to = int(plan.uid);
        nftw(plan.folder.c_str(), chown_entry, 32, FTW_PHYS);
    }
    std::vector<char*> argv, env;
    for (const std::string& a : plan.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : plan.environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        result.failure = std::string("tubes impossibles (") + std::strerror(errno) + ")";
        return result;
    }
    double reaped_before = reaped_cpu();
    double start = now();
    pid_t child = fork();
    if (child < 0) {
        result.failure = std::string("fork impossible (") + std::strerror(errno) + ")";
        return result;
    }
    if (child == 0) start_child(plan, allowed, out[1], err[1], argv, env);
    close(out[1]);
    close(err[1]);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    fcntl(err[0], F_SETFL, O_NONBLOCK);
    int child_fd = int(syscall(SYS_pidfd_open, child, 0));
    // The stop signals, when the caller blocks them: one of them ends the run at once.
    sigset_t stops, blocked;
    sigemptyset(&stops);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, sig);
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    int stop_fd = sigismember(&blocked, SIGTERM) ? signalfd(-1, &stops, SFD_CLOEXEC | SFD_NONBLOCK) : -1;
    bool stopped = false;

    bool out_open = true, err_open = true, child_reaped = false, cpu_killed = false, wall_killed = false;
    int status = 0;
    double next_check = start + 0.2;
    while (!child_reaped) {
        pollfd fds[4];
        int count = 0;
        if (out_open) fds[count++] = {out[0], POLLIN, 0};
        if (err_open) fds[count++] = {err[0], POLLIN, 0};
        if (child_fd >= 0) fds[count++] = {child_fd, POLLIN, 0};
        if (stop_fd >= 0) fds[count++] = {stop_fd, POLLIN, 0};
        int wait_ms = int(std::max(0.0, next_check - now()) * 1000) + 1;
        poll(fds, nfds_t(count), wait_ms);  // sleeps until output, the child's end or a check
        if (out_open) out_open = drain(out[0], result.out, result.out_cut, plan.capture_cap);
        if (err_open) err_open = drain(err[0], result.err, result.err_cut, plan.capture_cap);
        signalfd_siginfo info;
        if (stop_fd >= 0 && read(stop_fd, &info, sizeof info) == ssize_t(sizeof info)) {
            stopped = true;
            break;
        }
        int s;
        pid_t ended = waitpid(child, &s, WNOHANG);
        if (ended == child) {
            child_reaped = true;
            status = s;
            break;
        }
        double t = now();
        if (t >= next_check) {
            next_check = t + 0.2;
            double cpu = reaped_cpu() - reaped_before + live_cpu(descendants());
            if (cpu > plan.cpu_seconds) cpu_killed = true;
            if (t - start > plan.wall_seconds) wall_killed = true;
            if (cpu_killed || wall_killed) break;
        }
    }
    // The end: every descendant is killed, the main child among them if it still runs.
    kill_all(child, child_reaped, status);
    // every writer is gone: one read each reaches the end of what they wrote
    if (out_open) drain(out[0], result.out, result.out_cut, plan.capture_cap);
    if (err_open) drain(err[0], result.err, result.err_cut, plan.capture_cap);
    close(out[0]);
    close(err[0]);
    if (child_fd >= 0) close(child_fd);
    if (stop_fd >= 0) close(stop_fd);
    result.seconds = now() - start;
    if (stopped) {
        result.kind = SandboxResult::failed;
        result.failure = "arrêté : zarn-grade a été interrompu";
        return result;
    }
    result.cpu_seconds = reaped_cpu() - reaped_before;
    if (cpu_killed) {
        result.kind = SandboxResult::cpu_timeout;
    } else if (wall_killed) {
        result.kind = SandboxResult::wall_timeout;
    } else if (WIFEXITED(status)) {
        result.kind = SandboxResult::exited;
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
        bool over = result.cpu_seconds + 0.05 >= plan.cpu_seconds;
        result.kind = result.signal == SIGXCPU || (result.signal == SIGKILL && over)
                          ? SandboxResult::cpu_timeout
                          : SandboxResult::signaled;
    }
    return result;
}

}  // namespace zarn::grade
