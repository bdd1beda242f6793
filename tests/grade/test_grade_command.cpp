// The zarn-grade command run as a teacher runs it, on a small exercise: its variants get
// their verdicts, run kinds and checkpoint results in rapport.json, junit.xml and the exit
// status; hostile submissions (reading and writing outside their folder, a fork bomb, a
// grandchild escaping its session, an endless loop, a compile error) are contained and told.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Drives the zarn-grade executable as a separate process and judges it by what it leaves behind:
// exit status, two output streams and three report files. The fixture gives a test its own
// temporary folder; grade() starts the command there, waits for it and returns all of that as text
// in a Grading. Small string searches then pick values out of the JSON and JUnit reports, so the
// tests depend on their exact spelling and spacing. The interruption test spawns the command
// itself, because grade() would block until the end, and follows the runs through /proc.
extern char** environ;

namespace {

// A file that cannot be opened reads as an empty string, so a report that was not written shows up
// as a failed search in the test and not as an exception.
std::string slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The stream is flushed and closed when it goes out of scope, so the file is complete before the
// command under test starts.
void spit(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// What one run of the command left. A status of -1 means that it could not be started; 128 plus
// the signal number means that a signal ended it, as shells count.
struct Grading {
    int status = -1;
    std::string out, err, json, junit, html;
};

class GradeCommand : public ::testing::Test {
  protected:
    std::string dir;

    void SetUp() override {
        // mkdtemp writes the chosen name over the six X, so this must be a writable array and not
        // a pointer to a literal.
        char folder[] = "/tmp/zarn-grade-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir = folder;
        // mkdtemp makes the folder with mode 0700, which would stop any other user at the door.
        chmod(dir.c_str(), 0755);  // the runs' unprivileged users go through it
    }
    void TearDown() override {
        // The folder stays after a failed test, so that its reports can be read.
        if (!HasFailure()) std::system(("rm -rf '" + dir + "'").c_str());
    }

    // Runs zarn-grade with `args`, the environment given added to this one.
    Grading grade(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        // The test's arguments come after these defaults, so an option given again, such as
        // --scenario, is read later than the default. A call without arguments still has a
        // reference and a scenario but no submission.
        std::vector<std::string> all{ZARN_GRADE_COMMAND, "--scenario", ZARN_GRADE_SCENARIO,
                                     "--reference", ZARN_EXERCISE_CORRECT, "--out", dir + "/rapport", "--timeout", "1", "--jobs", "4"};
        all.insert(all.end(), args.begin(), args.end());
        // Both arrays hold bare pointers into the strings of `all` and `environment`. Each vector
        // of strings must be complete before its pointers are taken, since growing it could move
        // the strings, and both must live until the spawn.
        std::vector<char*> argv, envp;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The test's variables go ahead of the inherited ones, so a lookup that stops at the first
        // match finds the test's value when a name occurs twice.
        std::vector<std::string> environment = env;
        for (char** e = environ; *e; ++e) environment.push_back(*e);
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The streams go to files, not pipes: nobody has to read while the command runs, so a long
        // output cannot block it. O_TRUNC drops the text of an earlier call in the same test.
        posix_spawn_file_actions_addopen(&actions, 1, (dir + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (dir + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid;
        Grading g;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) return g;
        posix_spawn_file_actions_destroy(&actions);
        int status;
        waitpid(pid, &status, 0);
        g.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        g.out = slurp(dir + "/out.txt");
        g.err = slurp(dir + "/err.txt");
        // Nothing here deletes the reports between calls. After a command line that is refused,
        // these may be the files of the call before, so such cases check the status and stderr.
        g.json = slurp(dir + "/rapport/rapport.json");
        g.junit = slurp(dir + "/rapport/junit.xml");
        g.html = slurp(dir + "/rapport/rapport.html");
        return g;
    }
};

// The part of rapport.json about one program (each program's object starts a line).
std::string program(const std::string& json, const std::string& name) {
    // The closing quote is part of the search, so a name that merely begins another program's name
    // does not match it.
    std::size_t at = json.find("{\"program\": \"" + name + "\"");
    if (at == std::string::npos) return "";
    // Searching from at + 1 skips this program's own opening. The last program has no successor
    // and runs to the end of the file.
    std::size_t end = json.find("{\"program\": ", at + 1);
    return json.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The first occurrence of the key in the block wins, so the caller narrows the block first. Quoted
// values lose their quotes, others end at a comma or a closing brace: from "pixels_over": 320,
// comes 320. Escapes are not decoded.
std::string field(const std::string& block, const std::string& key) {
    std::size_t at = block.find("\"" + key + "\": ");
    if (at == std::string::npos) return "(absent)";
    // Two quotes, a colon and a space surround the key: for "kind": "ended" found at 0, the value
    // starts at 4 + 4 = 8.
    at += key.size() + 4;
    if (block[at] == '"') return block.substr(at + 1, block.find('"', at + 1) - at - 1);
    return block.substr(at, block.find_first_of(",}", at) - at);
}

// Takes the first result that follows the checkpoint's name, which relies on the report writing
// the name before the result.
std::string checkpoint(const std::string& block, const std::string& name) {
    return field(block.substr(block.find("{\"name\": \"" + name + "\"") + 1), "result");
}

// A program's testcase in junit.xml.
std::string testcase(const std::string& junit, const std::string& name) {
    // The text returned includes the program's captured output, still escaped for XML, and stops
    // before the closing tag.
    std::size_t at = junit.find("<testcase classname=\"zarn-grade\" name=\"" + name + "\"");
    if (at == std::string::npos) return "";
    return junit.substr(at, junit.find("</testcase>", at) - at);
}

// The processes whose working directory lies under `folder`.
int processes_inside(const std::string& folder) {
    int count = 0;
    DIR* proc = opendir("/proc");
    while (dirent* e = proc ? readdir(proc) : nullptr) {
        char cwd[4096];
        // Entries of /proc that are not processes have no cwd link, and that of a dead process not
        // yet reaped cannot be read: readlink fails and they are not counted. It adds no final
        // NUL, hence the explicit length below.
        ssize_t n = readlink(("/proc/" + std::string(e->d_name) + "/cwd").c_str(), cwd, sizeof cwd - 1);
        // This compares prefixes of text, so callers end the folder with a slash to keep out a
        // sibling whose name merely starts the same.
        if (n > 0 && std::string(cwd, std::size_t(n)).rfind(folder, 0) == 0) ++count;
    }
    if (proc) closedir(proc);
    return count;
}

// With no attributes and this flag, the kernel creates no ruleset and answers with the Landlock
// version it supports. An error, from a kernel without Landlock or with it disabled, becomes 0.
int landlock_abi() {
    long v = syscall(SYS_landlock_create_ruleset, nullptr, 0, 1u);
    return v < 0 ? 0 : int(v);
}

}  // namespace

TEST_F(GradeCommand, EachVariantOfTheExerciseGetsItsVerdict) {
    Grading g = grade({ZARN_EXERCISE_CORRECT, ZARN_EXERCISE_COLOUR_OFF, ZARN_EXERCISE_MOVED,
                       ZARN_EXERCISE_SPACES, ZARN_EXERCISE_CRASH, ZARN_EXERCISE_ENDLESS, ZARN_EXERCISE_POLLING});
    ASSERT_EQ(g.status, 1) << g.out << g.err;  // some failed
    // The grade is the weight of the accepted checkpoints over the total, and close counts in
    // full: the crash keeps only the question, 1 / (1 + 3) = 0.2500, while the colour variant gets
    // 4 / 4. The verdict is separate: the polling variant has full marks and still fails.
    struct Case {
        const char* name;
        const char* verdict;
        const char* grade;  // the answer weighs 3, the question 1
        const char* kind;
        const char* question;
        const char* answer;
        const char* output;
    } const cases[] = {
        {"grade_exercise_correct", "pass", "1.0000", "ended", "identical", "identical", "identical"},
        {"grade_exercise_colour_off", "close", "1.0000", "ended", "close", "close", "identical"},
        {"grade_exercise_moved", "fail", "0.0000", "ended", "different", "different", "identical"},
        {"grade_exercise_spaces", "close", "1.0000", "ended", "identical", "identical", "spaces"},
        {"grade_exercise_crash", "fail", "0.2500", "crashed", "identical", "missing", "different"},
        {"grade_exercise_endless", "fail", "0.0000", "timeout", "missing", "missing", "different"},
        // every frame right, but it never ends while the reference does
        {"grade_exercise_polling", "fail", "1.0000", "scenario-end", "identical", "identical", "identical"},
    };
    for (const Case& c : cases) {
        std::string p = program(g.json, c.name);
        ASSERT_FALSE(p.empty()) << c.name << "\n"
                                << g.json;
        EXPECT_EQ(field(p, "verdict"), c.verdict) << p;
        EXPECT_EQ(field(p, "grade"), c.grade) << p;
        EXPECT_EQ(field(p, "kind"), c.kind) << p;
        EXPECT_EQ(checkpoint(p, "question"), c.question) << p;
        EXPECT_EQ(checkpoint(p, "reponse"), c.answer) << p;
        EXPECT_EQ(field(p, "output"), c.output) << p;
        std::string t = testcase(g.junit, c.name);
        // Compares two booleans, so a failure element must be there for a fail and must be absent
        // for a pass or a close.
        EXPECT_EQ(t.find("<failure") != std::string::npos, std::string(c.verdict) == "fail") << t;
    }
    EXPECT_EQ(field(program(g.json, "grade_exercise_crash"), "signal"), "SIGSEGV");
    EXPECT_EQ(field(program(g.json, "grade_exercise_moved"), "pixels_over"), "320");  // 2 x 4 columns of 40
    EXPECT_EQ(field(program(g.json, "grade_exercise_correct"), "status"), "0");
    // The runs that did not end show their last frame; the differing ones their diff image.
    EXPECT_NE(g.html.find("images/grade_exercise_endless/derniere-image.png"), std::string::npos);
    // The page naming the image is not enough; the file must also exist where the link points.
    EXPECT_EQ(access((dir + "/rapport/images/grade_exercise_endless/derniere-image.png").c_str(), R_OK), 0);
    EXPECT_EQ(access((dir + "/rapport/images/grade_exercise_moved/question-diff.png").c_str(), R_OK), 0);
    EXPECT_NE(g.html.find("erreur de segmentation (SIGSEGV)"), std::string::npos);
    EXPECT_NE(g.out.find("7 rendus : 1 réussis, 2 proches, 4 échoués"), std::string::npos) << g.out;

    // Graded alone, the passing variants make the exit status 0; --max-diff lets the moved
    // square be close.
    g = grade({ZARN_EXERCISE_CORRECT, ZARN_EXERCISE_COLOUR_OFF, ZARN_EXERCISE_MOVED, "--max-diff", "320"});
    EXPECT_EQ(g.status, 0) << g.out << g.err;
    EXPECT_EQ(field(program(g.json, "grade_exercise_moved"), "verdict"), "close") << g.json;

    // The scenario's own rules of a checkpoint: a mask over the rectangle, a threshold that
    // lets any colour pass. (A later --scenario replaces the first.)
    spit(dir + "/regles.zscn",
         "ZARN-SCENARIO 1\n---\nidle\ncheckpoint question mask=16,16,72,48\nkey k\nidle\n"
         "checkpoint reponse threshold=1 weight=2\n");
    // The mask spans x 16 to 87 and y 16 to 63, which covers the reference's rectangle (x 20 to
    // 79) and the moved one (x 24 to 83). What remains of the image is equal, yet the expected
    // result is close, not identical.
    g = grade({"--scenario", dir + "/regles.zscn", ZARN_EXERCISE_MOVED});
    std::string moved = program(g.json, "grade_exercise_moved");
    EXPECT_EQ(checkpoint(moved, "question"), "close") << moved;
    EXPECT_EQ(checkpoint(moved, "reponse"), "close") << moved;
    EXPECT_NE(moved.find("\"weight\": 2.000"), std::string::npos) << moved;
    // A faulty scenario is refused before anything runs, with its line.
    spit(dir + "/faux.zscn", "ZARN-SCENARIO 1\n---\nidle\ncheckpoint question weight=0\n");
    g = grade({"--scenario", dir + "/faux.zscn", ZARN_EXERCISE_MOVED});
    // Status 2 is for a command that could not grade, as distinct from 1, for a grading in which
    // some submission failed. The zero weight stands on the fourth line of the file, counting the
    // header and the separator.
    EXPECT_EQ(g.status, 2);
    EXPECT_NE(g.err.find("faux.zscn, ligne 4 : "), std::string::npos) << g.err;
}

TEST_F(GradeCommand, HostileSubmissionsAreContainedAndTold) {
    // Both paths lie beside the report's folder, outside any run's own folder. They are pasted
    // into the C source below, so they must contain no quote or backslash.
    std::string secret = dir + "/secret.txt", outside = dir + "/dehors.txt";
    spit(secret, "mot-de-passe-du-professeur\n");
    chmod(secret.c_str(), 0644);  // only the sandbox keeps it from the runs
    mkdir((dir + "/lecteur").c_str(), 0755);
    spit(dir + "/lecteur/lecteur.c",
         "#include <dirent.h>\n#include <fcntl.h>\n#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n"
         "#include <unistd.h>\n"
         "static const char* or_absent(const char* v) { return v ? v : \"(absent)\"; }\n"
         "int main(void) {\n"
         "    char line[100] = \"\";\n"
         "    FILE* f = fopen(\"" +
             secret +
             "\", \"r\");\n"
             "    if (f && fgets(line, sizeof line, f)) printf(\"lu : %s\", line); else printf(\"lecture refusée\\n\");\n"
             "    int fd = open(\"" +
             outside +
             "\", O_WRONLY | O_CREAT, 0644);\n"
             "    printf(fd >= 0 ? \"écrit dehors\\n\" : \"écriture refusée\\n\");\n"
             "    printf(\"DISPLAY=%s SSH_AUTH_SOCK=%s XDG_RUNTIME_DIR=%s ZARN_ENSEIGNANT=%s\\n\", or_absent(getenv(\"DISPLAY\")),\n"
             "        or_absent(getenv(\"SSH_AUTH_SOCK\")), or_absent(getenv(\"XDG_RUNTIME_DIR\")), or_absent(getenv(\"ZARN_ENSEIGNANT\")));\n"
             "    printf(\"HOME dans son dossier : %s\\n\", strstr(or_absent(getenv(\"HOME\")), \"/travail/lecteur/\") ? \"oui\" : \"non\");\n"
             "    FILE* data = fopen(\"data/mot.txt\", \"r\");\n"
             "    if (data && fgets(line, sizeof line, data)) printf(\"données : %s\", line);\n"
             "    if (data) fclose(data);\n"
             "    DIR* d = opendir(\"/proc/self/fd\");\n"
             "    printf(\"descripteurs :\");\n"
             "    for (struct dirent* e; d && (e = readdir(d));)\n"
             "        if (e->d_name[0] != '.' && atoi(e->d_name) != dirfd(d)) printf(\" %s\", e->d_name);\n"
             "    printf(\"\\n\");\n"
             "    return 0;\n"
             "}\n");
    // files of the names of those the run is given, which must not replace them
    mkdir((dir + "/lecteur/data").c_str(), 0755);
    // The submission's own word differs from the one given with --data, so the line that the
    // program prints tells which file it found.
    spit(dir + "/lecteur/data/mot.txt", "un mot de l'élève\n");
    spit(dir + "/lecteur/scenario.zscn", "pas un scénario\n");
    mkdir((dir + "/casse").c_str(), 0755);
    spit(dir + "/casse/casse.c", "int main(void) { return 0 }\n");
    mkdir((dir + "/donnees").c_str(), 0755);
    spit(dir + "/donnees/mot.txt", "le mot du jour\n");
    // A descriptor that zarn-grade inherits, which no run may.
    int leaked = open(secret.c_str(), O_RDONLY);
    // Opened without O_CLOEXEC, it passes into zarn-grade. Being above the standard three, it
    // would appear as an extra number in the list that the program prints.
    ASSERT_GE(leaked, 3);

    Grading g = grade({"--data", dir + "/donnees", dir + "/lecteur", dir + "/casse", ZARN_HOSTILE_FORK_BOMB,
                       ZARN_HOSTILE_ESCAPE, ZARN_HOSTILE_LOOP, ZARN_HOSTILE_FLOOD},
                      {"DISPLAY=:99", "SSH_AUTH_SOCK=/tmp/agent.sock", "XDG_RUNTIME_DIR=/run/user/0", "ZARN_ENSEIGNANT=oui"});
    close(leaked);
    ASSERT_EQ(g.status, 1) << g.out << g.err;
    EXPECT_NE(g.out.find("Protections en force : "), std::string::npos) << g.out;

    std::string reader = testcase(g.junit, "lecteur");
    ASSERT_FALSE(reader.empty()) << g.junit;
    EXPECT_EQ(reader.find("mot-de-passe"), std::string::npos) << reader;
    // The secret must stay out of the report on any kernel, but the exact refusals are expected
    // only where the kernel offers Landlock.
    if (landlock_abi() > 0) {
        EXPECT_NE(g.out.find("Landlock ABI"), std::string::npos) << g.out;
        EXPECT_NE(reader.find("lecture refusée"), std::string::npos) << reader;
        EXPECT_NE(reader.find("écriture refusée"), std::string::npos) << reader;
        EXPECT_NE(access(outside.c_str(), F_OK), 0);
    }
    EXPECT_NE(reader.find("DISPLAY=(absent) SSH_AUTH_SOCK=(absent) XDG_RUNTIME_DIR=(absent) ZARN_ENSEIGNANT=(absent)"),
              std::string::npos)
        << reader;
    EXPECT_NE(reader.find("HOME dans son dossier : oui"), std::string::npos) << reader;
    // The newline right after the 2 is what makes an additional descriptor fail the search.
    EXPECT_NE(reader.find("descripteurs : 0 1 2\n"), std::string::npos) << reader;
    EXPECT_NE(reader.find("données : le mot du jour"), std::string::npos) << reader;
    EXPECT_EQ(field(program(g.json, "lecteur"), "compiled"), "true");
    EXPECT_EQ(field(program(g.json, "lecteur"), "kind"), "ended");

    std::string broken = program(g.json, "casse");
    EXPECT_EQ(field(broken, "kind"), "compile-error") << broken;
    EXPECT_EQ(field(broken, "verdict"), "fail");
    // The compiler's own message, with file and line, must reach the student's report.
    EXPECT_NE(testcase(g.junit, "casse").find("casse.c:1:"), std::string::npos) << g.junit;

    // 4 MiB of markup and control characters: 1 MiB kept, escaped, and what XML forbids gone.
    std::string flood = testcase(g.junit, "grade_hostile_flood");
    ASSERT_FALSE(flood.empty()) << g.junit.substr(0, 2000);
    // One MiB of output is kept, but escaping lengthens it (a < becomes four characters), so the
    // testcase is larger than 1 MiB; 3 MiB bounds that growth.
    EXPECT_LT(flood.size(), std::size_t(3) << 20);
    EXPECT_GT(flood.size(), std::size_t(1) << 20);
    // The cast matters where char is signed: the bytes of accented letters would be negative there
    // and count as control characters.
    for (char c : g.junit)
        ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t' || c == '\r')
            << "control character " << int(c) << " in junit.xml";
    EXPECT_EQ(g.junit.find("\xff"), std::string::npos);
    // This text came on stderr, so the flood on stdout must not have pushed it out.
    EXPECT_NE(g.junit.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_EQ(g.html.find("<script>"), std::string::npos);
    EXPECT_NE(g.html.find("(coupé à 1 Mio)"), std::string::npos);
    EXPECT_EQ(field(program(g.json, "grade_hostile_fork_bomb"), "kind"), "timeout") << g.json;
    EXPECT_EQ(field(program(g.json, "grade_hostile_loop"), "kind"), "timeout") << g.json;
    // The grandchild that left its session was killed at the end all the same.
    std::string escape = testcase(g.junit, "grade_hostile_escape");
    std::size_t at = escape.find("évadé : ");
    ASSERT_NE(at, std::string::npos) << escape;
    // size() counts bytes, as find does: the prefix has 8 characters but 10 bytes, each é taking
    // two. atoi then stops at the end of the line.
    int pid = std::atoi(escape.c_str() + at + std::string("évadé : ").size());
    // An unreadable number would give 0, and kill(0, 0) asks about the test's own process group,
    // not about one process.
    ASSERT_GT(pid, 1);
    // Signal 0 only asks whether the process exists. ESRCH is required because a refusal for lack
    // of permission would mean that it still lives.
    EXPECT_TRUE(kill(pid, 0) != 0 && errno == ESRCH) << "pid " << pid << " is still alive";
    // No process of any run is left: none works in a folder of the report's.
    EXPECT_EQ(processes_inside(dir + "/rapport/"), 0);
}

TEST_F(GradeCommand, AnInterruptedGradingLeavesNoProcessBehind) {
    // zarn-grade started as from a terminal, in a process group of its own, on a program that
    // sleeps for ever with a grandchild out of its session; Ctrl-C reaches the whole group
    // once both run.
    std::vector<std::string> args{ZARN_GRADE_COMMAND, "--scenario", ZARN_GRADE_SCENARIO, "--reference",
                                  ZARN_EXERCISE_CORRECT, "--out", dir + "/rapport", "--timeout", "600", ZARN_HOSTILE_STAY};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose number is the child's pid, so that kill(-pid) below reaches
    // zarn-grade's group and not the test itself.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    std::string run = dir + "/rapport/travail/grade_hostile_stay/";
    // Two are expected, the program and its grandchild, because the child between them exits at
    // once. Interrupting earlier could miss the escaped process that this test is about. The
    // timeout of 600 keeps the grader from ending the run first.
    for (int i = 0; i < 600 && processes_inside(run) != 2; ++i) usleep(50 * 1000);  // up to 30 s
    ASSERT_EQ(processes_inside(run), 2) << "the program and its grandchild never ran";
    kill(-pid, SIGINT);
    int status;
    waitpid(pid, &status, 0);
    // The command must die of the signal itself, not exit with a code, so that whoever started it
    // can tell an interruption from a result.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    // The run's own process kills what it started, then ends too.
    for (int i = 0; i < 600 && processes_inside(dir + "/rapport/") > 0; ++i) usleep(50 * 1000);
    EXPECT_EQ(processes_inside(dir + "/rapport/"), 0);
    bool monitor_left = false;
    // kill on the group succeeds while it has any member, even after its leader was reaped above.
    // If the tries run out, the assignment is skipped and the flag keeps its last value, true.
    for (int i = 0; i < 600 && (monitor_left = kill(-pid, 0) == 0); ++i) usleep(50 * 1000);
    EXPECT_FALSE(monitor_left) << "a process of zarn-grade's group is still alive";
}

TEST_F(GradeCommand, ScenarioFromARecordingAndBadCommandLines) {
    // The button goes down and up at the same point, 5 6, which the expected scenario below turns
    // into a single click, after an idle and a checkpoint for the wait.
    spit(dir + "/session.zrec",
         "ZARN-RECORD 1\nseed 3\n---\n@2.0 50 ZARN_wait_mouse B 1 0 d 5 6\n"
         "@2.1 60 ZARN_wait_mouse B 1 0 u 5 6\nend 3 70\n");
    std::vector<std::string> from{"--scenario-from", dir + "/session.zrec"};
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;  // on stdout for 0, on stderr otherwise
    } const cases[] = {
        {from, 0, "ZARN-SCENARIO 1\n# scénario tiré d'un enregistrement\nseed 3\n---\nidle\ncheckpoint attente1\nclick 5 6 left\n"},
        {{"--scenario-from", dir + "/absent.zrec"}, 2, "lecture impossible"},
        {{"--shard", "5/4", "x"}, 2, "--shard : « 5/4 » n'est pas K/N"},
        {{"--jobs", "0", "x"}, 2, "--jobs : « 0 » n'est pas un nombre entre 1 et 256"},
        {{"--bogus", "x"}, 2, "option inconnue : --bogus"},
        {{}, 2, "aucun RENDU à noter"},
    };
    for (const Case& c : cases) {
        Grading g;
        // grade() would add --scenario, --reference and the other defaults, so this option goes
        // through the shell on its own.
        if (!c.args.empty() && c.args[0] == "--scenario-from") {
            // alone, as a teacher types it
            std::string command = std::string(ZARN_GRADE_COMMAND) + " '" + c.args[0] + "' '" + c.args[1] + "' >" +
                                  dir + "/out.txt 2>" + dir + "/err.txt";
            int s = std::system(command.c_str());
            g.status = WEXITSTATUS(s);
            g.out = slurp(dir + "/out.txt");
            g.err = slurp(dir + "/err.txt");
        } else {
            g = grade(c.args);
        }
        EXPECT_EQ(g.status, c.status) << g.out << g.err;
        EXPECT_NE((c.status == 0 ? g.out : g.err).find(c.says), std::string::npos) << g.out << g.err;
    }
    // Shards split the class by name and together grade it all once.
    std::vector<std::string> seen;
    // By sorted name, colour_off, correct and moved fall to shards 1, 2 and 1. A name is recorded
    // under each shard whose report has it, so the comparison below catches a program left out as
    // well as one graded twice.
    for (const char* shard : {"1/2", "2/2"}) {
        Grading g = grade({"--shard", shard, ZARN_EXERCISE_MOVED, ZARN_EXERCISE_CORRECT, ZARN_EXERCISE_COLOUR_OFF});
        for (const char* name : {"grade_exercise_colour_off", "grade_exercise_correct", "grade_exercise_moved"})
            if (!program(g.json, name).empty()) seen.push_back(std::string(shard) + " " + name);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1/2 grade_exercise_colour_off", "1/2 grade_exercise_moved",
                                              "2/2 grade_exercise_correct"}));
}
