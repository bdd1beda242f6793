// zarn-check: checks, in a few seconds, that ZARN works on this machine, and says in French
// what does not. Three checks, each ending with one verdict line, then a summary:
//  1. a window opens and shows a text (in a child process: the library ends a program whose
//     window cannot open, and the other checks must still run);
//  2. the audio output opens;
//  3. a hello-world program is compiled with cc and pkg-config, as a student does, then run.
// Exit status 0 when every check passes, 1 otherwise. A teacher runs it once on each machine,
// a student when something goes wrong.
#include <ZARN/ZARN_all.h>

#include <SDL.h>

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace {

// Runs three checks in a fixed order, printing a verdict as soon as it is known, then sums them up
// in the exit status. The window check forks a child and judges it by its exit status and by what
// it wrote on standard error; the audio check runs in this process; the compiler check drives the
// shell through run() in a temporary folder. A check reports failure by returning a Verdict with
// passed still false and the reason in detail, so one that fails does not stop those after it.
// Exceptions end in main().
const char kHello[] =
    "#include <ZARN/ZARN_all.h>\n"
    "#include <stdio.h>\n"
    "\n"
    "int main(void)\n"
    "{\n"
    "    printf(\"%s %s\\n\", ZARN_get_package_name(), ZARN_get_version());\n"
    "    return 0;\n"
    "}\n";

// The same text is run by the shell and quoted in the messages and the help, so what the user
// reads is the command that was tried.
const char kCompile[] = "cc hello.c $(pkg-config --cflags --libs zarn-0) -o hello";

// The result of one check. passed starts false in the three checks, so an early return is a
// failure without more ado; name points to a string literal and is not freed.
struct Verdict {
    const char* name;
    bool passed;
    std::string detail;
};

void say(const Verdict& v) {
    std::printf("%s %s : %s\n", v.passed ? "[ OK ]  " : "[ÉCHEC] ", v.name, v.detail.c_str());
    // Flushed at once, so that a verdict is visible while the next check is still running.
    std::fflush(stdout);
}

// The last non-empty line of a text, without its end of line.
std::string last_line(const std::string& text) {
    // The end of lines and spaces after the text are skipped first: for "a\nb\n", end is 2, the
    // newline before it is at 1, and the result is "b".
    std::size_t end = text.find_last_not_of("\n\r ");
    if (end == std::string::npos) return "";
    std::size_t start = text.rfind('\n', end);
    start = start == std::string::npos ? 0 : start + 1;
    return text.substr(start, end - start + 1);
}

std::string first_line(const std::string& text) {
    std::size_t start = text.find_first_not_of("\n\r ");
    if (start == std::string::npos) return "";
    std::size_t end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// In seconds, from the monotonic clock: setting the machine's time during the check does not move
// the deadline. Only differences between two calls have a meaning.
double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// ------------------------------------------------------------------ 1. window and text
void show_window() {
    // Runs in the forked child only and never returns: both paths leave through _exit(), so the
    // child cannot go on into the parent's checks.
    ZARN_create_window("zarn-check", "zarn-check", 480, 120);
    const char* text = "ZARN fonctionne sur cette machine.";
    int width = 0, height = 0;
    ZARN_get_size_of_text(text, &width, &height);
    if (width <= 0 || height <= 0) {
        // Standard error is the pipe to the parent here, so this line ends up in the verdict.
        std::fprintf(stderr, "le texte n'a pas de taille (%d x %d) : la police ne se charge pas\n", width, height);
        _exit(1);
    }
    ZARN_draw_text((480 - width) / 2, (120 - height) / 2, text, ZARN_rgba(255, 255, 255, 255));
    ZARN_actualise_window();
    ZARN_wait_seconds(1);
    ZARN_free_window();
    // _exit() does not flush stdio and skips the exit handlers inherited from the parent, so the
    // buffered output is sent out by hand.
    std::fflush(stdout);
    _exit(0);
}

Verdict check_window() {
    Verdict v{"Fenêtre", false, ""};
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as unset. This only chooses the wording of a
    // failure: the window is tried in either case.
    bool no_screen = (!display || !*display) && (!wayland || !*wayland) && (!driver || !*driver);

    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        v.detail = std::string("impossible de lancer la vérification : ") + std::strerror(errno);
        return v;
    }
    // Text still in the buffer would be copied into the child by fork() and printed twice, since
    // the child flushes its standard output too.
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid < 0) {
        v.detail = std::string("impossible de lancer la vérification : ") + std::strerror(errno);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        return v;
    }
    if (pid == 0) {
        close(pipe_fds[0]);
        // Only standard error is captured; the child's standard output stays that of this program.
        dup2(pipe_fds[1], STDERR_FILENO);
        close(pipe_fds[1]);
        show_window();
    }
    // As long as the parent held a write end, read() would not return 0 after the child's end, and
    // the loop would run to its deadline.
    close(pipe_fds[1]);

    // What the library wrote, until the child ends; a window that hangs is given 20 s.
    std::string errors;
    double deadline = now() + 20;
    bool hung = false;
    for (;;) {
        double left = deadline - now();
        if (left <= 0) {
            hung = true;
            break;
        }
        pollfd p{pipe_fds[0], POLLIN, 0};
        // The 1 added rounds up: with 0.4 ms left, the cast alone gives 0, and poll() would return
        // at once in a busy loop. It waits 1 ms instead, and the test above then ends the loop.
        int ready = poll(&p, 1, int(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buffer[512];
        ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Past 4096 bytes the text is dropped but still read, because a full pipe would block the
        // child and make it look hung.
        if (errors.size() < 4096) errors.append(buffer, std::size_t(n));
    }
    close(pipe_fds[0]);
    // Without the kill, the waitpid() below would block for as long as the child hangs. After a
    // normal end of the pipe the child is left to exit by itself.
    if (hung) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    // Text on standard error fails the check even when the exit status is 0; its first line is
    // then given as the reason.
    std::string said = first_line(errors);
    if (hung) {
        v.detail = "la fenêtre ne s'est pas fermée en 20 secondes (le système d'affichage ne répond pas)";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && said.empty()) {
        v.passed = true;
        v.detail = "une fenêtre s'est ouverte et a affiché un texte.";
    } else {
        if (no_screen)
            v.detail = "aucun écran n'est accessible (ni DISPLAY ni WAYLAND_DISPLAY n'est défini)";
        else
            v.detail = "la fenêtre n'a pas pu s'ouvrir ou afficher son texte";
        if (!said.empty())
            v.detail += " : " + said;
        else if (WIFSIGNALED(status))
            v.detail += std::string(" : arrêtée par le signal ") + std::to_string(WTERMSIG(status)) + " (" +
                        strsignal(WTERMSIG(status)) + ")";
    }
    return v;
}

// ------------------------------------------------------------------ 2. audio
Verdict check_audio() {
    Verdict v{"Son", false, ""};
    // 0 means success, and only then is the audio freed.
    if (ZARN_init_audio() == 0) {
        v.passed = true;
        v.detail = "la sortie audio s'est ouverte.";
        ZARN_free_audio();
        return v;
    }
    // SDL's reason, read right after the failure (the library keeps it too, for the line of
    // the next audio call that fails because of it).
    const char* why = SDL_GetError();
    v.detail = "la sortie audio ne s'ouvre pas (pas de carte son, ou aucun pilote audio utilisable)";
    if (why && *why) v.detail += std::string(" (SDL : ") + why + ")";
    return v;
}

// ------------------------------------------------------------------ 3. compiling hello.c
bool on_path(const char* command) {
    // Searches the way the shell does, without running anything: folders are separated by ':' and
    // an empty one means the current folder.
    const char* path = std::getenv("PATH");
    std::string paths = path ? path : "/usr/bin:/bin";
    std::size_t at = 0;
    // The <= lets an empty last folder be seen: for "/bin:", of size 5, the second turn starts at
    // 5, finds an empty name and tries "."; the third start, 6, ends the loop.
    while (at <= paths.size()) {
        std::size_t end = paths.find(':', at);
        if (end == std::string::npos) end = paths.size();
        std::string folder = paths.substr(at, end - at);
        if (folder.empty()) folder = ".";
        std::string candidate = folder + "/" + command;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

// Runs a shell command, returns its status and what it wrote (standard error included).
int run(const std::string& command, std::string* output) {
    output->clear();
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buffer[512];
    std::size_t n;
    // Output past 65536 bytes is read and dropped: were the reading to stop, a talkative command
    // would block on the full pipe and pclose() would wait for it.
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        if (output->size() < 65536) output->append(buffer, n);
    int status = pclose(p);
    // The result is -1 both when the command could not be launched and when the shell did not exit
    // normally, so callers compare with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes one shell word of a text, whatever it holds. A single quote cannot be escaped inside
// single quotes, so the string is closed, an escaped quote added, and the string reopened: it's
// becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) {
        if (c == '\'')
            result += "'\\''";
        else
            result += c;
    }
    return result + "'";
}

// The folder that holds this program, from /proc/self/exe.
std::string own_directory() {
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return "";
    std::string self(buffer.data(), std::size_t(n));
    std::size_t slash = self.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : self.substr(0, slash);
}

// When pkg-config does not find zarn-0 but this program lies in a private install, the line
// that makes the shell find it.
std::string missing_path_advice() {
    std::string bin = own_directory();
    if (bin.empty()) return "";
    // The parent of the program's folder is taken as the install prefix: /opt/zarn/bin gives
    // /opt/zarn, then /opt/zarn/lib/pkgconfig and /opt/zarn/lib64/pkgconfig are tried.
    std::string prefix = bin.substr(0, bin.rfind('/'));
    for (const char* lib : {"/lib/pkgconfig", "/lib64/pkgconfig"}) {
        std::string pc = prefix + lib;
        struct stat st;
        if (stat((pc + "/zarn-0.pc").c_str(), &st) == 0) {
            // The single quotes around the echoed text keep $PATH unexpanded, so ~/.bashrc
            // receives the variable and not its value of today.
            // ${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH} adds the colon and the old value only when
            // there is one, which avoids an empty last folder.
            return "\n         ZARN est installé dans " + prefix +
                   " : lancez une fois cette commande, puis ouvrez un nouveau terminal :\n"
                   "         echo 'export PATH=\"" +
                   bin + ":$PATH\" PKG_CONFIG_PATH=\"" + pc +
                   "${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}\"' >> ~/.bashrc";
        }
    }
    return "";
}

Verdict check_compiler() {
    Verdict v{"Compilation", false, ""};
    // The tools are looked for before they are used, so that a missing one is named with the
    // command that installs it, rather than reported as a failed compilation.
    if (!on_path("cc")) {
        v.detail = "la commande cc est introuvable : aucun compilateur C n'est installé (sudo apt install gcc)";
        return v;
    }
    if (!on_path("pkg-config")) {
        v.detail = "la commande pkg-config est introuvable (sudo apt install pkg-config)";
        return v;
    }
    std::string output;
    if (run("pkg-config --exists zarn-0", &output) != 0) {
        v.detail =
            "pkg-config ne trouve pas zarn-0 (ZARN n'est pas installé, ou PKG_CONFIG_PATH ne "
            "mène pas à son dossier lib/pkgconfig)" +
            missing_path_advice();
        return v;
    }

    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/zarn-check-XXXXXX";
    // mkdtemp() replaces the six X in place, so it needs a writable copy ending with a null; the
    // real name is read back from it afterwards.
    std::vector<char> name(folder.begin(), folder.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        v.detail = "impossible de créer un dossier temporaire dans " + folder.substr(0, folder.rfind('/')) +
                   " : " + std::strerror(errno);
        return v;
    }
    folder = name.data();
    std::string source = folder + "/hello.c";
    FILE* f = std::fopen(source.c_str(), "w");
    bool written = f && std::fputs(kHello, f) >= 0;
    // fputs() may only fill the buffer, so a full disk can show up as late as fclose(). The file
    // is closed even when fputs() failed.
    if (f && std::fclose(f) != 0) written = false;

    // Taken from the library this program runs with, whereas hello uses the one that pkg-config
    // finds: a different name or version between the two fails the check.
    std::string expected = std::string(ZARN_get_package_name()) + " " + ZARN_get_version();
    if (!written) {
        v.detail = "impossible d'écrire " + source + " : " + std::strerror(errno);
    } else if (run("cd " + quoted(folder) + " && " + kCompile, &output) != 0) {
        v.detail = std::string("« ") + kCompile + " » a échoué";
        // The last line that is not blank is quoted, to keep the verdict on one line however much
        // the compiler wrote.
        std::string said = last_line(output);
        if (!said.empty()) v.detail += " (cc : " + said + ")";
    } else if (run("cd " + quoted(folder) + " && ./hello", &output) != 0) {
        v.detail = "le programme compilé ne se lance pas";
        std::string said = last_line(output);
        if (!said.empty()) v.detail += " (" + said + ")";
    } else if (last_line(output) != expected) {
        v.detail = "le programme compilé a écrit « " + last_line(output) + " » au lieu de « " + expected + " »";
    } else {
        v.passed = true;
        v.detail = std::string("« ") + kCompile + " » a fait un programme qui s'est lancé et a écrit « " +
                   expected + " ».";
    }
    std::string ignored;
    // Reached by all the branches above, since the earlier returns come before the folder exists.
    // Its result is ignored: a failed removal does not change the verdict.
    run("rm -rf " + quoted(folder), &ignored);
    return v;
}

int run_checks(int argc, char* argv[]) {
    // Only the first argument is looked at. An unknown one gives 2, distinct from the 1 of a
    // failed check, so past this test argc > 1 means that help was asked for.
    if (argc > 1 && std::strcmp(argv[1], "--aide") != 0 && std::strcmp(argv[1], "--help") != 0) {
        std::fprintf(stderr, "zarn-check : option inconnue « %s » (seule --aide est comprise)\n", argv[1]);
        return 2;
    }
    if (argc > 1) {
        std::printf(
            "zarn-check : vérifie que ZARN fonctionne sur cette machine (une fenêtre et un texte, "
            "le son, un programme compilé avec « %s » puis lancé), en quelques secondes.\n"
            "Chaque vérification finit par une ligne [ OK ] ou [ÉCHEC] ; le bilan vient à la fin. "
            "Code de sortie : 0 si tout a réussi, 1 sinon.\n",
            kCompile);
        return 0;
    }
    std::printf("%s %s : vérification de cette machine\n", ZARN_get_package_name(), ZARN_get_version());
    std::fflush(stdout);

    std::vector<Verdict> verdicts;
    // The window comes first, so the fork happens before this process has opened the audio.
    verdicts.push_back(check_window());
    say(verdicts.back());
    verdicts.push_back(check_audio());
    say(verdicts.back());
    verdicts.push_back(check_compiler());
    say(verdicts.back());

    std::string failed;
    int passed = 0;
    // With only the sound failing, passed is 2 and failed is "Son", which gives "Bilan : 2
    // vérifications réussies sur 3 ; à revoir : Son."
    for (const Verdict& v : verdicts) {
        if (v.passed)
            ++passed;
        else
            failed += std::string(failed.empty() ? "" : ", ") + v.name;
    }
    if (failed.empty())
        std::printf("Bilan : les %d vérifications ont réussi ; ZARN est prêt sur cette machine.\n", passed);
    else
        std::printf("Bilan : %d %s sur %zu ; à revoir : %s.\n", passed,
                    passed > 1 ? "vérifications réussies" : "vérification réussie", verdicts.size(), failed.c_str());
    return failed.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        return run_checks(argc, argv);
    } catch (const std::exception& error) {
        // The cast gives null unless the exception is a std::bad_alloc, which is how the two
        // French texts are told apart. The status is 1, as for a failed check.
        std::fprintf(stderr, "zarn-check : vérification interrompue : %s\n",
                     dynamic_cast<const std::bad_alloc*>(&error) ? "mémoire insuffisante" : "erreur inattendue");
        return 1;
    }
}
