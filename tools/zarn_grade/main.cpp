// zarn-grade: grades a class's programs against a scenario, in one command.
//   zarn-grade --scenario exercice.zscn --reference ./corrige [--jobs N] [--timeout S]
//              [--out DIR] [--data DIR] [--max-diff N] [--shard K/N] RENDU...
//   zarn-grade --scenario-from SESSION.zrec > exercice.zscn
// The reference and each submission (a program, or a folder of sources compiled here) run in
// the sandbox, each in its own folder, replaying the scenario through the library
// (ZARN_REPLAY, ZARN_REPLAY_OUT), with no display. Each run is done by a child process of its
// own (the sandbox's subreaper), up to --jobs at once; this process only schedules them, then
// compares each checkpoint and the standard output with the reference's and writes the
// reports. Exit status: 0 when no submission failed, 1 when one did, 2 when grading could not
// be done.
#include "grading.h"
#include "scenario_parse.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <map>
#include <set>

namespace zarn::grade {

namespace {

// Used both as the sandbox's cap for each output stream and as the cap when collect reads the
// saved streams back, so a stream that was kept is not refused for its size.
constexpr std::size_t kCapture = 1 << 20;
constexpr std::size_t kMaxScenario = zarn::scenario::kMaxBytes;
constexpr std::size_t kMaxRecording = 512u << 20;
constexpr std::size_t kMaxCopy = 256u << 20;  // bytes copied of a submission or the data
// Entries of one copied tree, subfolders included. The submission and the data folder are each
// counted from zero.
constexpr int kMaxCopyEntries = 20000;

const char kUsage[] =
    "Utilisation :\n"
    "  zarn-grade --scenario exercice.zscn --reference ./corrige [--jobs N] [--timeout S]\n"
    "             [--out DIR] [--data DIR] [--max-diff N] [--shard K/N] RENDU...\n"
    "  zarn-grade --scenario-from SESSION.zrec > exercice.zscn\n"
    "RENDU : un programme, ou un dossier avec une source .c ou .cpp (compilée ici).\n";

// What the command line asked for, filled by parse. `timeout` is in seconds of processor time, and
// `shard` counts only when `sharded` is set.
struct Options {
    std::string scenario, reference, out = "zarn-grade-rapport", data, scenario_from;
    int jobs = 1;
    double timeout = 10;
    long max_diff = 0;
    Shard shard;
    bool sharded = false;
    std::vector<std::string> submissions;
};

// What the runs share. grade() fills it before the first fork and nothing changes it afterwards,
// so each run's process works on its own copy, inherited through fork, with no locking.
struct Context {
    Options options;
    std::string out;       // absolute
    std::string work;      // out/travail
    std::string scenario;  // its text
    Protections protections;
    std::vector<std::string> readable;
    std::vector<std::string> environment;  // passed through from the teacher's
    // What the scenario gives a checkpoint: its threshold, masks and weight.
    struct CheckpointRule {
        CompareOptions compare;
        double weight = 1;
    };
    // Keyed by checkpoint name. A checkpoint of the replay that has no entry here is judged with
    // the default threshold, no mask and a weight of 1.
    std::map<std::string, CheckpointRule> rules;
};

// One run to do. `name` is also its folder under the work folder, so it must be unique; `slot`
// chooses the user id, 0 for the reference and 1 to --jobs for the submissions.
struct Job {
    std::string name, path;
    bool reference = false;
    int slot = 0;
};

[[noreturn]] void usage_error(const std::string& why) {
    std::fprintf(stderr, "zarn-grade : %s\n%s", why.c_str(), kUsage);
    std::exit(2);
}

bool read_file(const std::string& path, std::size_t cap, std::string& text, std::string& error) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe, which the
    // S_ISREG test then refuses. O_CLOEXEC keeps the descriptor out of programs started later.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        error = path + " : lecture impossible (" + std::strerror(errno) + ")";
        if (fd >= 0) close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        error = path + " : ce n'est pas un fichier ordinaire";
        return false;
    }
    if (std::size_t(st.st_size) > cap) {
        close(fd);
        error = path + " : fichier trop grand (" + std::to_string(st.st_size) + " octets, au plus " +
                std::to_string(cap) + ")";
        return false;
    }
    // `text` is touched from here on only, so the refusals above leave the caller's string as it
    // was.
    text.clear();
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0 && text.size() <= cap) text.append(buffer, std::size_t(n));
    close(fd);
    // The size was tested before reading, but the file may have grown since: the loop stops once
    // past the cap, and the excess of the last block is cut here.
    if (text.size() > cap) text.resize(cap);
    return true;
}

bool write_text(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return bool(file);
}

// Puts the current folder in front of a relative path. Links and \"..\" are not resolved, and the
// path comes back unchanged when the current folder cannot be found.
std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char here[4096];
    if (!getcwd(here, sizeof here)) return path;
    return std::string(here) + "/" + path;
}

// Creates one level only, so the parent must exist already. A folder that is there from an earlier
// grading counts as success.
bool make_folder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

// Removes a folder and what it holds, links not followed.
void remove_tree(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (dir) {
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            std::string child = path + "/" + name;
            struct stat st;
            // lstat looks at the entry itself: a link to a folder is not seen as a folder, so the
            // link is unlinked and its target keeps its content.
            if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) remove_tree(child);
            else unlink(child.c_str());
        }
        closedir(dir);
    }
    // rmdir takes only an empty folder, hence after the children. Failures are not reported: what
    // could not be removed simply stays.
    rmdir(path.c_str());
}

// Copies regular files and folders (links and special files are left out) within a budget.
bool copy_tree(const std::string& from, const std::string& to, std::size_t& bytes, int& entries,
               int depth, std::string& error) {
    // The first call passes 0, so the top folder and 16 levels below it are accepted. `bytes` and
    // `entries` are references, so the budget covers the whole tree and not one folder.
    if (depth > 16) {
        error = from + " : dossiers trop profonds";
        return false;
    }
    if (!make_folder(to)) {
        error = to + " : création impossible (" + std::strerror(errno) + ")";
        return false;
    }
    DIR* dir = opendir(from.c_str());
    if (!dir) {
        error = from + " : lecture impossible (" + std::strerror(errno) + ")";
        return false;
    }
    // The names are gathered and the folder closed before any recursion, so a deep tree does not
    // keep one open descriptor for each level.
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) names.push_back(e->d_name);
    closedir(dir);
    for (const std::string& name : names) {
        if (name == "." || name == "..") continue;
        // Counted before the type is known, so the links and special files that are left out use
        // up the budget too.
        if (++entries > kMaxCopyEntries) {
            error = from + " : trop de fichiers";
            return false;
        }
        std::string source = from + "/" + name, target = to + "/" + name;
        struct stat st;
        if (lstat(source.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (!copy_tree(source, target, bytes, entries, depth + 1, error)) return false;
        } else if (S_ISREG(st.st_mode)) {
            // Charged from the size that lstat gives, before the file is read: three files of 100
            // MiB are refused at the third, since 300 is over 256.
            bytes += std::size_t(st.st_size);
            if (bytes > kMaxCopy) {
                error = from + " : plus de " + std::to_string(kMaxCopy >> 20) + " Mio à copier";
                return false;
            }
            std::string text;
            if (!read_file(source, kMaxCopy, text, error)) return false;
            if (!write_text(target, text)) {
                error = target + " : écriture impossible";
                return false;
            }
            // Of the original mode only the executable bits count. A run may have a user id other
            // than the owner of these copies, so they are made readable to everyone; chmod, unlike
            // file creation, is not reduced by the umask.
            chmod(target.c_str(), (st.st_mode & 0111) ? 0755 : 0644);
        }
    }
    return true;
}

// The sources of a folder submission, sorted: its .c and .cpp files at its top.
std::vector<std::string> sources_in(const std::string& folder) {
    // Holds bare file names, not paths: the compiler is started in the copy of the folder, where
    // they resolve. An unreadable folder gives an empty list, like a folder with no source.
    std::vector<std::string> found;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return found;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        auto ends = [&](const char* suffix) {
            std::size_t n = std::strlen(suffix);
            // Longer than the suffix, so a file called just \".c\" is not a source.
            return name.size() > n && name.compare(name.size() - n, n, suffix) == 0;
        };
        struct stat st;
        // A name that starts with '-' would reach the compiler as an option instead of a file.
        if ((ends(".c") || ends(".cpp")) && name[0] != '-' && stat((folder + "/" + name).c_str(), &st) == 0 &&
            S_ISREG(st.st_mode))
            found.push_back(name);
    }
    closedir(dir);
    // readdir gives no particular order; sorting makes the compile command the same from one run
    // to the next.
    std::sort(found.begin(), found.end());
    return found;
}

// These words travel through the result file: run_job writes them and collect compares them as
// text, so a change here needs the same change there. collect treats a word that it does not know
// as an error.
std::string kind_token(SandboxResult::Kind kind) {
    switch (kind) {
        case SandboxResult::exited: return "exited";
        case SandboxResult::signaled: return "signaled";
        case SandboxResult::cpu_timeout: return "cpu-timeout";
        case SandboxResult::wall_timeout: return "wall-timeout";
        case SandboxResult::failed: return "failed";
    }
    return "failed";
}

// The result file that a run's process leaves for the scheduler: one "key=value" a line.
void write_result(const std::string& folder, const std::map<std::string, std::string>& fields) {
    std::string text;
    for (const auto& [key, value] : fields) {
        // read_result cuts the file at newlines, so one inside a value, as an error message may
        // have, would start a false entry.
        std::string flat = value;
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        text += key + "=" + flat + "\n";
    }
    write_text(folder + "/resultat.txt", text);
}

// The inverse of write_result. A file that is absent or cannot be read gives an empty map, which
// collect takes to mean that the run's process left nothing.
std::map<std::string, std::string> read_result(const std::string& folder) {
    std::map<std::string, std::string> fields;
    std::string text, error;
    if (!read_file(folder + "/resultat.txt", 1 << 20, text, error)) return fields;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Cut at the first '=' only, so a value may hold others: \"error=a=b\" gives the key
        // \"error\" and the value \"a=b\".
        std::size_t eq = line.find('=');
        if (eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return fields;
}

// The part that compiling and running have in common. Both get the same user id, so what the
// compiler writes belongs to the user that then runs it: slot 3 gives 3000003. The caller adds the
// command and the time limits.
SandboxPlan base_plan(const Context& ctx, const std::string& box, const Job& job) {
    SandboxPlan plan;
    plan.folder = box;
    plan.readable = ctx.readable;
    plan.environment = ctx.environment;
    plan.environment.push_back("HOME=" + box);
    plan.environment.push_back("TMPDIR=" + box + "/tmp");
    plan.uid = kFirstRunUid + uid_t(job.slot);
    plan.capture_cap = kCapture;
    return plan;
}

// In the run's own process: lays out its folder, compiles when it is a folder of sources,
// runs the program on the scenario, and leaves what happened in files beside its folder.
[[noreturn]] void run_job(const Context& ctx, const Job& job) {
    std::string home = ctx.work + "/" + job.name;
    std::string box = home + "/bac";
    std::map<std::string, std::string> fields;
    // The way out of this function once there is something to report. It does not return, and the
    // code after each call counts on that. _exit skips the exit handlers and the stdio buffers
    // copied from the scheduler, which are the scheduler's to run and flush.
    auto finish = [&](const std::string& error) {
        if (!error.empty()) fields["error"] = error;
        write_result(home, fields);
        _exit(0);
    };
    // The work folder outlives a grading. Without this, a run whose process dies early could be
    // judged on the result file of an earlier grading.
    remove_tree(home);
    if (!make_folder(home) || !make_folder(box))
        finish("création du dossier " + box + " impossible (" + std::strerror(errno) + ")");
    std::string error;
    struct stat st;
    if (stat(job.path.c_str(), &st) != 0) finish(job.path + " : introuvable (" + std::strerror(errno) + ")");
    std::vector<std::string> sources;
    if (S_ISDIR(st.st_mode)) {
        sources = sources_in(job.path);
        if (sources.empty()) finish(job.path + " : aucune source .c ou .cpp dans ce dossier");
        std::size_t bytes = 0;
        int entries = 0;
        // The whole folder is copied, not just the sources, so headers and the files that the
        // program opens come along.
        if (!copy_tree(job.path, box, bytes, entries, 0, error)) finish(error);
    }
    // What the run is given comes after the submission's own files, which cannot replace it.
    for (const char* name : {"/tmp", "/sortie", "/data", "/scenario.zscn", "/programme"}) {
        // The entry may be a folder or a file, so both removals are tried and the one that does
        // not apply has no effect. Removing \"programme\" also means that the test after compiling
        // finds only a program built here; a \"data\" folder goes even when --data is not given.
        remove_tree(box + name);
        unlink((box + name).c_str());
    }
    if (!make_folder(box + "/tmp") || !make_folder(box + "/sortie"))
        finish("création du dossier " + box + " impossible (" + std::strerror(errno) + ")");
    if (!write_text(box + "/scenario.zscn", ctx.scenario)) finish("écriture du scénario impossible");
    if (!ctx.options.data.empty()) {
        // A budget of its own: what the submission used up does not reduce what the data may take.
        std::size_t bytes = 0;
        int entries = 0;
        if (!copy_tree(ctx.options.data, box + "/data", bytes, entries, 0, error)) finish("données : " + error);
    }
    if (S_ISDIR(st.st_mode)) {
        // A single .cpp file is enough: a.c with b.cpp gives c++ for both.
        bool cpp = std::any_of(sources.begin(), sources.end(),
                               [](const std::string& s) { return s.size() > 4 && s.compare(s.size() - 4, 4, ".cpp") == 0; });
        // The command of the README, with every source of the folder.
        SandboxPlan compile = base_plan(ctx, box, job);
        // The shell is there for the $(pkg-config ...) substitution. The last \"sh\" becomes $0
        // and the sources appended below become \"$@\", so a file name with spaces stays one
        // argument and is not read as shell text. The library flags come after the sources, as
        // linkers that resolve from left to right need.
        compile.argv = {"/bin/sh", "-c",
                        std::string(cpp ? "c++" : "cc") + " \"$@\" $(pkg-config --cflags --libs zarn-0) -o programme", "sh"};
        for (const std::string& s : sources) compile.argv.push_back(s);
        // Limits for the compiler, independent of --timeout, which concerns the program alone.
        compile.cpu_seconds = 120;
        compile.wall_seconds = 300;
        SandboxResult built = run_sandboxed(compile, ctx.protections);
        // A failure that begins with this word ends the process without a result file, so an
        // interrupted compilation is not recorded as one that failed. The run below does the same.
        if (built.kind == SandboxResult::failed && built.failure.rfind("arrêté", 0) == 0) _exit(3);
        fields["compiled"] = "1";
        // The two streams end up in one file, each up to the capture cap, which is why collect
        // reads this file with twice the cap.
        write_text(home + "/compilation.txt", built.out + built.err);
        // A zero exit status is not enough: the executable must be there as well. An error in the
        // sources gives \"failed\", while a timeout or a signal gives its own token, which collect
        // shows in brackets.
        if (built.kind != SandboxResult::exited || built.status != 0 || access((box + "/programme").c_str(), X_OK) != 0) {
            fields["compile"] = built.kind == SandboxResult::exited ? "failed" : kind_token(built.kind);
            if (!built.failure.empty()) fields["compile_failure"] = built.failure;
            finish("");
        }
        fields["compile"] = "ok";
    } else if (S_ISREG(st.st_mode)) {
        // A single file is taken as a program already built, so it must be executable by the user
        // who grades, even though the copy is made executable below.
        if (access(job.path.c_str(), X_OK) != 0) finish(job.path + " : ce fichier n'est pas un programme exécutable");
        std::string text;
        if (!read_file(job.path, kMaxCopy, text, error) || !write_text(box + "/programme", text))
            finish(job.path + " : copie impossible");
        chmod((box + "/programme").c_str(), 0755);
    } else {
        finish(job.path + " : ni un programme ni un dossier");
    }
    // A new plan rather than the compiler's, so that neither its time limits nor its command carry
    // over.
    SandboxPlan plan = base_plan(ctx, box, job);
    plan.argv = {box + "/programme"};
    // A program built elsewhere finds its libraries through its run paths: they must be
    // readable, and those relative to its own folder ($ORIGIN) are given to the loader, since
    // it runs from a copy.
    if (!S_ISDIR(st.st_mode)) {
        std::string loader_path;
        // Asked of the original path, made absolute, and not of the copy: $ORIGIN stands for the
        // folder where the program was built, and the copy lies elsewhere.
        for (const std::string& folder : library_run_paths(absolute(job.path))) {
            plan.readable.push_back(folder);
            loader_path += (loader_path.empty() ? "" : ":") + folder;
        }
        if (!loader_path.empty()) {
            auto old = std::find_if(plan.environment.begin(), plan.environment.end(),
                                    [](const std::string& e) { return e.rfind("LD_LIBRARY_PATH=", 0) == 0; });
            // The program's own folders go first and the value already there follows, in a single
            // entry: /opt/a before an old /usr/x gives \"/opt/a:/usr/x\". The old entry is erased
            // so that the variable does not appear twice; 16 is the length of
            // \"LD_LIBRARY_PATH=\".
            if (old != plan.environment.end()) {
                loader_path += ":" + old->substr(16);
                plan.environment.erase(old);
            }
            plan.environment.push_back("LD_LIBRARY_PATH=" + loader_path);
        }
    }
    plan.environment.push_back("ZARN_REPLAY=" + box + "/scenario.zscn");
    plan.environment.push_back("ZARN_REPLAY_OUT=" + box + "/sortie");
    plan.cpu_seconds = ctx.options.timeout;
    // Processor time does not advance while a program sleeps, so a wall clock limit is needed too:
    // 60 seconds for a timeout of 10 or less, 120 for a timeout of 20.
    plan.wall_seconds = std::max(60.0, 6 * ctx.options.timeout);
    SandboxResult ran = run_sandboxed(plan, ctx.protections);
    if (ran.kind == SandboxResult::failed && ran.failure.rfind("arrêté", 0) == 0) _exit(3);
    write_text(home + "/sortie.txt", ran.out);
    write_text(home + "/erreur.txt", ran.err);
    fields["kind"] = kind_token(ran.kind);
    // Status and signal are both written whatever the kind; collect reads the one that goes with
    // it.
    fields["status"] = std::to_string(ran.status);
    fields["signal"] = std::to_string(ran.signal);
    fields["seconds"] = std::to_string(ran.seconds);
    fields["cpu"] = std::to_string(ran.cpu_seconds);
    fields["out_cut"] = ran.out_cut ? "1" : "0";
    fields["err_cut"] = ran.err_cut ? "1" : "0";
    if (!ran.failure.empty()) fields["failure"] = ran.failure;
    finish("");
    _exit(0);
}

// Starts a run's process; returns its pid.
pid_t start_job(const Context& ctx, const Job& job) {
    // Text still in the buffers would be copied into the child and could come out twice.
    std::fflush(stdout);
    std::fflush(stderr);
    // Taken before the fork, for the child to compare with its parent's id below.
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // Interrupted (Ctrl-C reaches the whole group) or orphaned, this process still kills
        // its run's processes: the stop signals are taken by the sandbox's wait.
        sigset_t stops;
        sigemptyset(&stops);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, sig);
        sigprocmask(SIG_BLOCK, &stops, nullptr);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // PR_SET_PDEATHSIG reports only a death that comes after the prctl call. If the scheduler
        // was already gone by then, the parent is another process and this run has nobody to
        // report to.
        if (getppid() != parent) _exit(3);
        // An exception must not leave this block: it would unwind into the child's copy of the
        // scheduler's code and go on from there as a second scheduler. It ends with status 3 and
        // no result file, which collect turns into an error.
        try {
            run_job(ctx, job);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zarn-grade : %s : %s\n", job.name.c_str(), e.what());
        }
        _exit(3);
    }
    // The scheduler arrives here, with -1 when the fork failed; the callers test for it.
    return pid;
}

bool inside(const std::string& path, const std::string& box);

// \"%g\" drops the useless zeros: 10 gives \"10\" and 0.5 gives \"0.5\", where std::to_string
// would write \"10.000000\".
std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// What a run left, read back and classified; the comparison with the reference comes after.
Graded collect(const Context& ctx, const Job& job) {
    Graded g;
    g.name = job.name;
    g.path = job.path;
    std::string home = ctx.work + "/" + job.name, box = home + "/bac", error;
    // An absent key reads as an empty string, so a field that was not written compares unequal to
    // the words tested below.
    auto fields = read_result(home);
    auto field = [&](const char* key) { auto it = fields.find(key); return it == fields.end() ? std::string() : it->second; };
    g.compiled = field("compiled") == "1";
    if (g.compiled) read_file(home + "/compilation.txt", kCapture * 2, g.compile_output, error);
    if (fields.empty()) {
        g.kind = "error";
        g.reasons.push_back("le processus de ce rendu n'a laissé aucun résultat");
        return g;
    }
    if (!field("error").empty()) {
        g.kind = "error";
        g.reasons.push_back(field("error"));
        return g;
    }
    if (g.compiled && field("compile") != "ok") {
        g.kind = "compile-error";
        std::string how = field("compile");
        g.reasons.push_back(how == "failed" ? "la compilation a échoué"
                                            : "la compilation n'a pas fini (" + how + ")");
        if (!field("compile_failure").empty()) g.reasons.push_back(field("compile_failure"));
        return g;
    }
    read_file(home + "/sortie.txt", kCapture, g.out, error);
    read_file(home + "/erreur.txt", kCapture, g.err, error);
    g.out_cut = field("out_cut") == "1";
    g.err_cut = field("err_cut") == "1";
    g.seconds = std::atof(field("seconds").c_str());
    g.cpu_seconds = std::atof(field("cpu").c_str());
    std::string report, report_path = box + "/sortie/rapport.txt";
    // The program wrote this report, so its place is checked before it is opened. A report that is
    // missing, misplaced or over 4 MiB leaves has_report false and the replay empty.
    if (inside(report_path, box) && read_file(report_path, 4u << 20, report, error)) {
        g.replay = parse_replay_report(report);
        g.has_report = true;
    }
    std::string kind = field("kind");
    if (kind == "exited") {
        g.status = std::atoi(field("status").c_str());
        // A normal exit is not enough to say that the program ended by itself: the replay's reason
        // decides. \"limite\" gives a timeout even with status 0, two other reasons give
        // scenario-end, and anything else, an empty reason included, gives ended.
        const std::string& reason = g.replay.reason;
        if (reason == "limite") g.kind = "timeout";
        else if (reason == "scénario-terminé" || reason == "bloqué") g.kind = "scenario-end";
        else g.kind = "ended";
    } else if (kind == "signaled") {
        g.kind = "crashed";
        g.signal = std::atoi(field("signal").c_str());
    } else if (kind == "cpu-timeout" || kind == "wall-timeout") {
        g.kind = "timeout";
        g.reasons.push_back(kind == "cpu-timeout"
                                ? "arrêté après " + seconds_text(ctx.options.timeout) + " s de processeur (--timeout)"
                                : "arrêté par la garde de temps réel");
    } else {
        g.kind = "error";
        g.reasons.push_back(field("failure").empty() ? "lancement impossible" : field("failure"));
    }
    // Added for crashes and timeouts too. An error already has its own reason, and a failed
    // compilation returned above.
    if (!g.has_report && g.kind != "error")
        g.reasons.push_back("aucun rapport de rejeu (sortie/rapport.txt) : le programme est-il lié à ZARN ?");
    return g;
}

// Whether a file that a program wrote lies inside its folder once links are followed: what it
// left may be a link to any file, which this process (perhaps root) must not read for it.
// Nothing can change it meanwhile: every process of the run is dead.
bool inside(const std::string& path, const std::string& box) {
    char real[PATH_MAX], real_box[PATH_MAX];
    // realpath fails on a path that does not exist, so a missing file answers false here, before
    // any attempt to read it. The box is resolved too, since the output folder may itself be
    // reached through a link.
    if (!realpath(path.c_str(), real) || !realpath(box.c_str(), real_box)) return false;
    // The final slash makes the comparison stop at a whole folder name: \"/x/bac2/f\" is not
    // inside \"/x/bac\".
    std::string r = real, b = std::string(real_box) + "/";
    return r.compare(0, b.size(), b) == 0;
}

// Creates the folder for this run's images as it goes, and returns the path relative to the output
// folder, the form that the reports use. To write the file, the callers put ctx.out in front.
std::string image_path(const Context& ctx, const std::string& who, const std::string& file) {
    make_folder(ctx.out + "/images");
    make_folder(ctx.out + "/images/" + who);
    return "images/" + who + "/" + file;
}

// Compares a run with the reference's, checkpoint by checkpoint and output, and gives its
// verdict and grade.
void judge(const Context& ctx, const Graded& reference, Graded& g) {
    std::string box = ctx.work + "/" + g.name + "/bac", ref_box = ctx.work + "/" + reference.name + "/bac";
    std::string error;
    bool runnable = g.kind != "compile-error" && g.kind != "error";
    // The reference's list leads: a checkpoint that only the submission has is ignored, and one
    // that it lacks stays `missing`, the initial result. A program that could not run therefore
    // gets the full list, all missing.
    for (const ReplayCheckpoint& want : reference.replay.checkpoints) {
        CheckpointGrade c;
        c.name = want.name;
        CompareOptions compare;
        auto rule = ctx.rules.find(want.name);
        if (rule != ctx.rules.end()) {
            compare = rule->second.compare;
            c.weight = rule->second.weight;
        }
        c.reference_image = "images/reference/" + want.name + ".png";
        auto got = std::find_if(g.replay.checkpoints.begin(), g.replay.checkpoints.end(),
                                [&](const ReplayCheckpoint& r) { return r.name == want.name; });
        if (runnable && got != g.replay.checkpoints.end()) {
            Image ref_image, image;
            // Cleared because the saves of the previous checkpoint may have left a text in it; the
            // test below takes an empty error to mean that a path was refused before any loading.
            error.clear();
            std::string ref_path = ref_box + "/sortie/" + want.name + ".png", path = box + "/sortie/" + want.name + ".png";
            bool loaded = inside(ref_path, ref_box) && inside(path, box) &&
                          load_png(ref_path, ref_image, error) && load_png(path, image, error);
            if (!loaded && error.empty()) error = "image absente ou hors de son dossier";
            // Equal hashes settle the matter before the images count, so an identical checkpoint
            // needs no readable image and gets none of its own in the report.
            if (got->hash == want.hash) {
                c.result = CheckpointResult::identical;
            } else if (!loaded) {
                c.result = CheckpointResult::missing;
                g.reasons.push_back("point de contrôle " + want.name + " : " + error);
            } else {
                Image diff;
                PixelCount count = compare_images(ref_image, image, compare, &diff);
                c.pixels_over = count.over;
                c.pixels_antialiased = count.antialiased;
                // Reached only when the hashes differ, so even 0 pixels over gives `close` and not
                // `identical`. With the default --max-diff of 0, anti-aliasing differences alone
                // are still close, and one pixel over makes it different.
                c.result = count.over <= ctx.options.max_diff ? CheckpointResult::close : CheckpointResult::different;
                c.image = image_path(ctx, g.name, want.name + ".png");
                c.diff_image = image_path(ctx, g.name, want.name + "-diff.png");
                save_png(ctx.out + "/" + c.image, image, error);
                save_png(ctx.out + "/" + c.diff_image, diff, error);
            }
        }
        g.checkpoints.push_back(c);
    }
    // The last frame shown by a run that did not end by itself.
    Image last;
    std::string last_path = box + "/sortie/derniere-image.raw";
    // Covers crashes, timeouts and a scenario that ran out. The picture is a help for the reader:
    // if it cannot be loaded, nothing is added to the reasons and the verdict does not change.
    if (runnable && g.kind != "ended" && inside(last_path, box) && load_last_frame(last_path, last, error)) {
        g.last_frame = image_path(ctx, g.name, "derniere-image.png");
        save_png(ctx.out + "/" + g.last_frame, last, error);
    }
    if (runnable) g.output = compare_output(reference.out, g.out, &g.output_diff);

    // The kind must be the reference's, so stopping at the end of the scenario is right when the
    // reference does it too. For programs that ended, the exit status must match as well: 1
    // against 0 is not a good run.
    bool run_ok = runnable && g.kind == reference.kind && g.kind != "crashed" && g.kind != "timeout" &&
                  (g.kind != "ended" || g.status == reference.status);
    // collect has already given the reason of a timeout that the sandbox imposed, so only the
    // scenario's own limit is added here; a crash is shown by its kind.
    if (runnable && !run_ok) {
        if (g.kind == "timeout" && g.replay.reason == "limite") g.reasons.push_back("limite de temps virtuel du scénario atteinte");
        else if (g.kind != "timeout" && g.kind != "crashed")
            g.reasons.push_back("exécution : " + kind_french(g) + ", la référence : " + kind_french(reference));
    }
    double total = 0, passing = 0;
    bool all_identical = true, none_failed = true;
    for (const CheckpointGrade& c : g.checkpoints) {
        total += c.weight;
        // `close` earns the full weight, like `identical`; the two differ in the verdict only.
        bool passes = c.result == CheckpointResult::identical || c.result == CheckpointResult::close;
        if (passes) passing += c.weight;
        all_identical = all_identical && c.result == CheckpointResult::identical;
        none_failed = none_failed && passes;
        if (!passes && runnable)
            g.reasons.push_back("point de contrôle " + c.name + " : " + result_french(c.result) +
                                (c.result == CheckpointResult::different ? " (" + std::to_string(c.pixels_over) + " pixels au-delà du seuil)" : ""));
    }
    if (runnable && g.output == OutputMatch::different) g.reasons.push_back("sortie standard différente");
    // One close checkpoint, or output that differs by its spaces, turns a pass into close. A bad
    // run, a failed checkpoint or different output makes it a fail.
    if (run_ok && all_identical && g.output == OutputMatch::identical) g.verdict = "pass";
    else if (run_ok && none_failed && g.output != OutputMatch::different) g.verdict = "close";
    else g.verdict = "fail";
    // The share of the weight that passed: weights 1, 1 and 2 with the last one failed give 2 / 4
    // = 0.5. The output does not enter into it, so a run can fail on its output with a grade of 1.
    // With no weight at all the verdict decides, 0 or 1.
    g.grade = total > 0 ? passing / total : (g.verdict == "fail" ? 0 : 1);
    if (!runnable) g.grade = 0;
}

void say_result(const Graded& g) {
    std::printf("%-24s %-8s %4.0f %%  %s", g.name.c_str(), verdict_french(g.verdict), g.grade * 100,
                kind_french(g).c_str());
    // the first reason, unless the run's kind already said it
    bool said = g.kind == "crashed" || g.kind == "timeout";
    if (!g.reasons.empty() && !said) std::printf(" ; %s", g.reasons.front().c_str());
    std::printf("\n");
    std::fflush(stdout);
}

// Directories that pkg-config names for the library (headers, library, run path): the sandbox
// must let the compiler and the program read them.
std::vector<std::string> library_folders() {
    std::vector<std::string> found;
    FILE* pipe = popen("pkg-config --cflags --libs zarn-0 2>/dev/null", "r");
    // Without a pipe the list is just empty, and grading goes on with the folders taken from the
    // environment.
    if (!pipe) return found;
    char buffer[4096];
    std::string text;
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        // The flags are cut at spaces and newlines, and the prefix is taken off:
        // \"-I/opt/z/include\" gives \"/opt/z/include\". A prefix standing alone gives nothing, so
        // no empty path enters the list.
        std::string word = text.substr(start, end - start);
        for (const char* prefix : {"-I", "-L", "-Wl,-rpath,"})
            if (word.rfind(prefix, 0) == 0 && word.size() > std::strlen(prefix))
                found.push_back(word.substr(std::strlen(prefix)));
        start = end + 1;
    }
    return found;
}

// Splits a list like PATH and appends its entries: \"/a::/b\" adds \"/a\" and \"/b\". The empty
// entry, which the loader would read as the current folder, is dropped. A null list, from a
// variable that is not set, adds nothing.
void add_path_list(std::vector<std::string>& to, const char* list) {
    if (!list) return;
    std::string text = list;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) to.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

Options parse(int argc, char** argv) {
    Options o;
    // Takes the next word and moves the loop's own index past it, which is why `i` comes by
    // reference. usage_error does not return, so a missing value never reaches argv[argc].
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc) usage_error(std::string(argv[i]) + " demande une valeur");
        return argv[++i];
    };
    auto number = [&](const std::string& option, const std::string& text, double low, double high) {
        char* end;
        double v = std::strtod(text.c_str(), &end);
        // The whole text must be a number, so \"10s\" is refused. The range is written as a
        // negated test because NaN, which strtod accepts, fails both comparisons and is refused
        // too.
        if (text.empty() || *end != '\0' || !(v >= low && v <= high))
            usage_error(option + " : « " + valid_utf8(text) + " » n'est pas un nombre entre " +
                        std::to_string(long(low)) + " et " + std::to_string(long(high)));
        return v;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given twice keeps its last value. Words that do not begin with \"--\", apart
        // from -h, are submissions, wherever they stand among the options.
        if (a == "--scenario") o.scenario = value(i);
        else if (a == "--reference") o.reference = value(i);
        else if (a == "--out") o.out = value(i);
        else if (a == "--data") o.data = value(i);
        else if (a == "--scenario-from") o.scenario_from = value(i);
        else if (a == "--jobs") o.jobs = int(number(a, value(i), 1, 256));
        else if (a == "--timeout") o.timeout = number(a, value(i), 0.1, 86400);
        else if (a == "--max-diff") o.max_diff = long(number(a, value(i), 0, 1e9));
        else if (a == "--shard") {
            std::string s = value(i);
            if (!parse_shard(s, o.shard)) usage_error("--shard : « " + valid_utf8(s) + " » n'est pas K/N avec 1 ≤ K ≤ N");
            o.sharded = true;
        } else if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            std::exit(0);
        } else if (a.rfind("--", 0) == 0) usage_error("option inconnue : " + valid_utf8(a));
        else o.submissions.push_back(a);
    }
    return o;
}

// The scenario goes to standard output, meant to be redirected to a file, so messages go to
// standard error and do not end up in it.
int scenario_from(const std::string& path) {
    std::string recording, scenario, error;
    if (!read_file(path, kMaxRecording, recording, error)) {
        std::fprintf(stderr, "zarn-grade : %s\n", error.c_str());
        return 2;
    }
    if (!scenario_from_recording(recording, scenario, error)) {
        std::fprintf(stderr, "zarn-grade : %s, %s\n", path.c_str(), error.c_str());
        return 2;
    }
    std::fwrite(scenario.data(), 1, scenario.size(), stdout);
    // The flush is where a full disk or a closed pipe shows up, since the text may have stayed in
    // the buffer until then.
    return std::fflush(stdout) == 0 ? 0 : 2;
}

int grade(const Options& options) {
    Context ctx;
    ctx.options = options;
    std::string error;
    if (!read_file(options.scenario, kMaxScenario, ctx.scenario, error)) {
        std::fprintf(stderr, "zarn-grade : scénario : %s\n", error.c_str());
        return 2;
    }
    zarn::scenario::Scenario parsed;
    if (!zarn::scenario::parse(ctx.scenario, parsed, error)) {
        std::fprintf(stderr, "zarn-grade : %s, %s\n", options.scenario.c_str(), error.c_str());
        return 2;
    }
    for (const zarn::scenario::Step& step : parsed.steps) {
        if (step.kind != zarn::scenario::StepKind::CHECKPOINT) continue;
        // A name used by several steps has one rule: the masks add up, while the weight, and the
        // threshold when it is not negative, come from the last step. A negative threshold leaves
        // the default of 0.1.
        Context::CheckpointRule& rule = ctx.rules[step.text];
        if (step.threshold >= 0) rule.compare.threshold = step.threshold;
        for (const zarn::scenario::Mask& m : step.masks) rule.compare.masks.push_back({m.x, m.y, m.width, m.height});
        rule.weight = step.weight;
    }
    // Tested once here, so that a wrong folder stops the grading at once instead of becoming an
    // error of every run.
    if (!options.data.empty()) {
        struct stat st;
        if (stat(options.data.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            std::fprintf(stderr, "zarn-grade : --data %s : ce n'est pas un dossier\n", options.data.c_str());
            return 2;
        }
    }
    // HOME, TMPDIR and the replay's paths are built from this one and read by programs that work
    // in another folder, so a relative path would lead them elsewhere.
    ctx.out = absolute(options.out);
    ctx.work = ctx.out + "/travail";
    if (!make_folder(ctx.out) || !make_folder(ctx.work)) {
        std::fprintf(stderr, "zarn-grade : %s : création impossible (%s)\n", ctx.out.c_str(), std::strerror(errno));
        return 2;
    }
    // mkdir's mode is reduced by the umask, and a folder that already existed keeps its own. The
    // runs, perhaps under other user ids, must be able to pass through both folders.
    chmod(ctx.out.c_str(), 0755);
    chmod(ctx.work.c_str(), 0755);
    ctx.protections = probe_protections();
    ctx.readable = library_folders();
    add_path_list(ctx.readable, std::getenv("LD_LIBRARY_PATH"));
    add_path_list(ctx.readable, std::getenv("PKG_CONFIG_PATH"));
    // The teacher's environment is not passed on but for these: where the library and its
    // pkg-config file are, and the language of the compiler's messages.
    ctx.environment = {"PATH=/usr/local/bin:/usr/bin:/bin"};
    for (const char* name : {"LD_LIBRARY_PATH", "PKG_CONFIG_PATH", "LANG", "LC_ALL", "LANGUAGE"})
        if (const char* v = std::getenv(name)) ctx.environment.push_back(std::string(name) + "=" + v);

    // Submissions sorted by name, so that the slices of --shard are stable.
    std::vector<std::pair<std::string, std::string>> named;  // folder name, path
    for (const std::string& path : options.submissions) named.emplace_back(folder_name(path), path);
    // Sorted by folder name, then by path, so two submissions of the same name get their numbers
    // in the order of their paths, not in that of the command line.
    std::sort(named.begin(), named.end());
    std::vector<std::string> order;
    std::map<std::string, std::string> path_of;
    // The reference's run uses this folder name, so a submission called \"reference\" becomes
    // \"reference-2\".
    std::set<std::string> taken{"reference"};
    for (auto& [name, path] : named) {
        std::string unique = name;
        // Tries suffixes until one is free: prog, prog and prog-2 become prog, prog-2 and
        // prog-2-2. Two submissions sharing a name would share a work folder and wipe each other's
        // files.
        for (int k = 2; taken.count(unique); ++k) unique = name + "-" + std::to_string(k);
        taken.insert(unique);
        order.push_back(unique);
        path_of[unique] = path;
    }
    // Cut after the naming, so with the same submissions each slice gives the same names. A slice
    // may be empty, for instance 4/5 of three submissions: the reports are still written and the
    // status is 0.
    if (options.sharded) order = shard_slice(order, options.shard);

    GradingRun run;
    run.scenario = options.scenario;
    run.reference_path = options.reference;
    run.protections = describe_protections(ctx.protections);
    run.protection_notes = ctx.protections.notes;
    run.max_diff = options.max_diff;
    if (options.sharded) run.shard = std::to_string(options.shard.index) + "/" + std::to_string(options.shard.count);
    std::printf("Protections en force : %s\n", run.protections.c_str());
    for (const std::string& note : ctx.protections.notes) std::printf("  (%s)\n", note.c_str());
    std::fflush(stdout);

    // The reference first: every submission is compared with it.
    Job reference{"reference", options.reference, true, 0};
    pid_t pid = start_job(ctx, reference);
    int status;
    // The wait is a full stop: no submission starts until the reference has finished and proved
    // usable.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        std::fprintf(stderr, "zarn-grade : lancement de la référence impossible (%s)\n", std::strerror(errno));
        return 2;
    }
    run.reference = collect(ctx, reference);
    const Graded& ref = run.reference;
    // A reference that crashed, timed out or left no replay report gives nothing to compare with,
    // so the grading stops here. The only kinds that go on are \"ended\" and \"scenario-end\",
    // which judge relies on.
    if (ref.kind == "error" || ref.kind == "compile-error" || ref.kind == "crashed" || ref.kind == "timeout" || !ref.has_report) {
        std::string why = ref.reasons.empty() ? kind_french(ref) : ref.reasons.front();
        std::fprintf(stderr, "zarn-grade : la référence %s ne donne pas de quoi noter : %s\n", options.reference.c_str(), why.c_str());
        if (!ref.compile_output.empty()) std::fprintf(stderr, "%s", ref.compile_output.c_str());
        return 2;
    }
    for (const ReplayCheckpoint& c : ref.replay.checkpoints) {
        Image image;
        std::string path = ctx.work + "/reference/bac/sortie/" + c.name + ".png";
        // The report gets a copy at most 320 pixels wide. The comparison in judge reads the full
        // image again from the work folder, so this shrinking has no effect on the pixel counts.
        if (load_png(path, image, error)) save_png(ctx.out + "/" + image_path(ctx, "reference", c.name + ".png"), thumbnail(image, 320), error);
    }
    std::printf("Référence : %s, %zu points de contrôle\n", kind_french(ref).c_str(), ref.replay.checkpoints.size());

    // The submissions, up to --jobs at once, each slot with its own user when root.
    std::map<pid_t, Job> running;
    std::vector<int> free_slots;
    // Pushed in descending order because slots are taken from the back: with 3 jobs the list is 3,
    // 2, 1 and slot 1 goes first. Slot 0 stays the reference's.
    for (int s = options.jobs; s >= 1; --s) free_slots.push_back(s);
    std::map<std::string, Graded> done;
    std::size_t next = 0;
    while (next < order.size() || !running.empty()) {
        // Fills the free slots, then the wait below frees at least one before the next turn, so
        // there are never more than --jobs runs at once.
        while (next < order.size() && !free_slots.empty()) {
            Job job{order[next], path_of[order[next]], false, free_slots.back()};
            free_slots.pop_back();
            ++next;
            pid_t p = start_job(ctx, job);
            if (p < 0) {
                std::fprintf(stderr, "zarn-grade : fork impossible (%s)\n", std::strerror(errno));
                // The runs still going are not waited for: the death signal that start_job asked
                // for reaches them when this process ends.
                return 2;
            }
            running[p] = job;
        }
        pid_t ended = waitpid(-1, &status, 0);  // sleeps until a run's process ends
        if (ended < 0) {
            if (errno == EINTR) continue;
            break;
        }
        auto it = running.find(ended);
        if (it == running.end()) continue;
        Job job = it->second;
        running.erase(it);
        // Given back only once the run's process has been reaped, so two runs in progress do not
        // share a slot, nor the user id that comes with it.
        free_slots.push_back(job.slot);
        Graded g = collect(ctx, job);
        // Collecting and judging happen here, in the scheduler, one run at a time, so the result
        // lines appear in the order in which the runs finish.
        judge(ctx, ref, g);
        say_result(g);
        done[job.name] = std::move(g);
    }
    // Back to the sorted order, so the reports do not depend on which run finished first.
    for (const std::string& name : order) run.graded.push_back(std::move(done[name]));

    // Stops at the first report that cannot be written, so `error` holds that one's reason.
    bool written = write_html(ctx.out + "/rapport.html", run, error) &&
                   write_json(ctx.out + "/rapport.json", run, error) &&
                   write_junit(ctx.out + "/junit.xml", run, error);
    if (!written) {
        std::fprintf(stderr, "zarn-grade : %s\n", error.c_str());
        return 2;
    }
    int passed = 0, close = 0, failed = 0;
    for (const Graded& g : run.graded) {
        passed += g.verdict == "pass";
        close += g.verdict == "close";
        failed += g.verdict == "fail";
    }
    std::printf("%zu rendus : %d réussis, %d proches, %d échoués. Rapports : %s/rapport.html, rapport.json, junit.xml\n",
                run.graded.size(), passed, close, failed, ctx.out.c_str());
    // A close submission does not count as failed here, so a class of passes and closes gives 0.
    return failed == 0 ? 0 : 1;
}

}  // namespace

}  // namespace zarn::grade

int main(int argc, char** argv) {
    using namespace zarn::grade;
    // With the signal ignored, writing to a reader that has gone, as with \"| head\", returns an
    // error instead of killing the grading halfway.
    signal(SIGPIPE, SIG_IGN);
    try {
        Options options = parse(argc, argv);
        // Turning a recording into a scenario is a separate mode that runs no program, so it is
        // settled before the options that grading requires are checked.
        if (!options.scenario_from.empty()) {
            if (!options.scenario.empty() || !options.submissions.empty())
                usage_error("--scenario-from s'emploie seul");
            return scenario_from(options.scenario_from);
        }
        if (options.scenario.empty()) usage_error("--scenario manque");
        if (options.reference.empty()) usage_error("--reference manque");
        if (options.submissions.empty()) usage_error("aucun RENDU à noter");
        return grade(options);
    } catch (const std::exception& e) {
        // Status 2 and not 1, which would tell a calling script that a submission had failed when
        // the grading itself did not finish.
        std::fprintf(stderr, "zarn-grade : erreur interne (%s)\n", e.what());
        return 2;
    }
}
