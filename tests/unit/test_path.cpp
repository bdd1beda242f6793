// Path operations: the three directories (each found once, from the environment or the
// system), questions on the file system, and joining and splitting paths as text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZARN/ZARN_path.h"

namespace {

// A string returned by the library, freed with free().
using Owned = std::unique_ptr<char, decltype(&std::free)>;
// Exercises the path functions through their C interface, mostly with tables of cases. Strings
// that belong to the caller are wrapped by own(), which frees them, and compared through
// text_of(). The three directory functions are called only inside run_in_child: a call in the
// parent would leave its result to all later children, which would no longer start with nothing
// found. Their pointers stay the library's and are not freed. Changes to the environment and to
// the working directory are also made in the child and end with it. Tests that need real files
// make them in a TempDir.
Owned own(char* s) { return Owned(s, &std::free); }
// A null result becomes visible text, so that it shows up as a failed comparison; building a
// std::string from a null pointer is undefined.
std::string text_of(const Owned& s) { return s ? std::string(s.get()) : "(null)"; }

// The three directories are found once per process and kept, so each case that looks at how
// they are found runs in a child process of its own, which starts with nothing found yet.
// The child's result (a string) comes back through a pipe; its standard error is captured.
struct ChildResult {
    std::string output;
    std::string error;
    // Stays -1 if the pipes cannot be made, and is -1 too if a signal ended the child; otherwise
    // it is the exit code.
    int status = -1;
};

// The body runs in a forked copy of the process, so what it changes in captured variables never
// reaches the parent, and a failed gtest check inside it would be lost. Whatever the test needs to
// know must be in the returned string.
ChildResult run_in_child(const std::function<std::string()>& body) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        close(err[0]);
        // From here on, whatever the library prints to standard error goes into the second pipe.
        dup2(err[1], STDERR_FILENO);
        const std::string result = body();
        if (write(out[1], result.data(), result.size()) < 0) _exit(2);
        // _exit and not exit or return: the copy must not flush output buffers inherited from the
        // parent, nor go on with the remaining tests, nor run the destructor of the parent's
        // TempDir.
        _exit(0);
    }
    // read reports the end only when no write end is open any more, so with the parent's copies
    // left open the loops below would never finish.
    close(out[1]);
    close(err[1]);
    ChildResult r;
    char buffer[4096];
    ssize_t got;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) r.output.append(buffer, size_t(got));
    while ((got = read(err[0], buffer, sizeof buffer)) > 0) r.error.append(buffer, size_t(got));
    close(out[0]);
    close(err[0]);
    int raw = 0;
    // Comes after the reading: a child blocked on a full pipe could not exit, and waiting for it
    // first would hang. It also reaps the child.
    waitpid(pid, &raw, 0);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// A private temporary directory, removed with its content at the end of the test.
struct TempDir {
    std::string path;
    TempDir() {
        // A writable array, since mkdtemp replaces the six X in place.
        char pattern[] = "/tmp/zarn_path_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() {
        const std::string command = "rm -rf '" + path + "'";
        // ADD_FAILURE, because the ASSERT macros return from the function they are in and cannot
        // be used in a destructor.
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << path;
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Null and "" are different cases here: null removes the variable, "" leaves it set but empty. The
// tables below try both.
void set_or_unset(const char* name, const char* value) {
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

std::string home_in_user_database() {
    // getpwuid returns a pointer to static storage that a later call may overwrite; the return
    // value is a copy.
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

// ------------------------------------------------------------------ directories

TEST(Directories, TemporaryComesFromTmpdirWhenItNamesADirectoryElseTmp) {
    TempDir dir;
    const std::string with_separators = dir.path + "//";
    struct Case {
        const char* tmpdir;
        std::string want;
    };
    const Case cases[] = {
        {nullptr, "/tmp"},                    // unset
        {"", "/tmp"},                         // empty
        {"relative/dir", "/tmp"},             // not absolute
        {"/no/such/zarn/directory", "/tmp"},  // names nothing
        {dir.path.c_str(), dir.path},         // an existing directory
        {with_separators.c_str(), dir.path},  // its trailing separators dropped
    };
    for (const Case& c : cases) {
        const std::string tmpdir = c.tmpdir ? c.tmpdir : "(unset)";
        const ChildResult r = run_in_child([&] {
            set_or_unset("TMPDIR", c.tmpdir);
            return std::string(ZARN_get_temporary_directory());
        });
        EXPECT_EQ(r.status, 0) << tmpdir;
        EXPECT_EQ(r.output, c.want) << "TMPDIR=" << tmpdir;
    }
}

TEST(Directories, HomeComesFromHomeElseFromTheUserDatabase) {
    const std::string database = home_in_user_database();
    ASSERT_FALSE(database.empty());
    struct Case {
        const char* home;
        std::string want;
    };
    const Case cases[] = {
        {"/home/eva", "/home/eva"},
        {"/home/eva/", "/home/eva"},
        {"/", "/"},
        {nullptr, database},  // unset
        {"", database},       // empty
        {"eva", database},    // not absolute
    };
    for (const Case& c : cases) {
        const ChildResult r = run_in_child([&] {
            set_or_unset("HOME", c.home);
            return std::string(ZARN_get_home_directory());
        });
        EXPECT_EQ(r.output, c.want) << "HOME=" << (c.home ? c.home : "(unset)");
        EXPECT_EQ(r.error, "");
    }
}

TEST(Directories, CurrentIsTheAbsoluteWorkingDirectoryOfTheFirstCall) {
    TempDir dir;
    char resolved[PATH_MAX];
    // /tmp may itself be a symbolic link, and the system reports the working directory with links
    // resolved, so the expected text has to be resolved as well.
    ASSERT_NE(realpath(dir.path.c_str(), resolved), nullptr);
    const ChildResult r = run_in_child([&] {
        // A failed setup step comes back as the output, so the comparison fails and shows why.
        if (chdir(dir.path.c_str()) != 0) return std::string("chdir failed");
        const char* first = ZARN_get_current_directory();
        // Copies the text before moving away; with the pointer alone, text overwritten in place
        // would go unnoticed.
        const std::string seen = first;
        if (chdir("/") != 0) return std::string("chdir failed");
        const char* again = ZARN_get_current_directory();
        // Same string, same text, after moving elsewhere.
        return seen + (again == first && std::string(again) == seen ? "|same" : "|changed");
    });
    EXPECT_EQ(r.output, std::string(resolved) + "|same");
}

TEST(Directories, RemovedWorkingDirectoryGivesDotAndOneMessage) {
    const ChildResult r = run_in_child([] {
        char pattern[] = "/tmp/zarn_gone_XXXXXX";
        const char* dir = mkdtemp(pattern);
        // Removing the directory while it is the working directory leaves the process with one
        // that has no path, which is the failure being tested.
        if (!dir || chdir(dir) != 0 || rmdir(dir) != 0) return std::string("setup failed");
        return std::string(ZARN_get_current_directory());
    });
    EXPECT_EQ(r.output, ".");
    // rfind with position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(r.error.rfind("ZARN : ", 0), 0u) << r.error;
    EXPECT_EQ(std::count(r.error.begin(), r.error.end(), '\n'), 1) << r.error;
}

TEST(Directories, EachStaysValidAndUnchangedAfterTheOthersAndAfterTheEnvironmentChanges) {
    const ChildResult r = run_in_child([] {
        setenv("HOME", "/home/first", 1);
        // "/" is an existing directory made of a separator only, and it must come back whole.
        setenv("TMPDIR", "/", 1);
        const char* current = ZARN_get_current_directory();
        const std::string current_text = current;
        const char* temporary = ZARN_get_temporary_directory();
        const char* home = ZARN_get_home_directory();
        setenv("HOME", "/home/second", 1);
        unsetenv("TMPDIR");
        // Equal pointers show that nothing was allocated again. The texts of the other two
        // directories go into the result, so a buffer rewritten in place would show there.
        const bool same = ZARN_get_current_directory() == current &&
                          ZARN_get_temporary_directory() == temporary &&
                          ZARN_get_home_directory() == home && current_text == current;
        return std::string(temporary) + "|" + home + "|" + (same ? "same" : "changed");
    });
    EXPECT_EQ(r.output, "/|/home/first|same");
}

// ------------------------------------------------------------------ the file system

TEST(FileSystem, ExistsFileAndDirectoryFollowWhatThePathNames) {
    TempDir dir;
    const std::string file = dir / "fichier.txt", sub = dir / "sous", fifo = dir / "tube";
    ASSERT_EQ(close(open(file.c_str(), O_CREAT | O_WRONLY, 0644)), 0);
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(symlink(file.c_str(), (dir / "lien").c_str()), 0);
    ASSERT_EQ(symlink(sub.c_str(), (dir / "lien_rep").c_str()), 0);
    ASSERT_EQ(symlink((dir / "rien").c_str(), (dir / "lien_mort").c_str()), 0);

    struct Case {
        std::string path;
        int exists, file, directory;
    };
    const Case cases[] = {
        {file, 1, 1, 0},
        {sub, 1, 0, 1},
        {sub + "/", 1, 0, 1},
        {sub + "/./../sous", 1, 0, 1},
        {fifo, 1, 0, 0},          // neither a regular file nor a directory
        {dir / "lien", 1, 1, 0},  // links are followed
        {dir / "lien_rep", 1, 0, 1},
        {dir / "lien_mort", 0, 0, 0},  // a link to nothing
        {dir / "rien", 0, 0, 0},
        {file + "/x", 0, 0, 0},  // a file used as a directory
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZARN_path_exists(c.path.c_str()) != 0, c.exists != 0) << c.path;
        EXPECT_EQ(ZARN_path_is_a_file(c.path.c_str()) != 0, c.file != 0) << c.path;
        EXPECT_EQ(ZARN_path_is_a_directory(c.path.c_str()) != 0, c.directory != 0) << c.path;
    }
    EXPECT_EQ(ZARN_path_exists(nullptr), 0);
    EXPECT_EQ(ZARN_path_is_a_file(nullptr), 0);
    EXPECT_EQ(ZARN_path_is_a_directory(nullptr), 0);
}

TEST(FileSystem, RelativePathsAreTakenFromTheWorkingDirectory) {
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "data").c_str(), 0755), 0);
    ASSERT_EQ(close(open((dir / "data/x.png").c_str(), O_CREAT | O_WRONLY, 0644)), 0);
    // chdir acts on the whole process, hence the child.
    const ChildResult r = run_in_child([&] {
        std::string seen;
        if (chdir(dir.path.c_str()) != 0) return seen;
        seen += ZARN_path_is_a_file("./data/./x.png") ? "file " : "none ";
        seen += ZARN_path_is_a_directory("data") ? "dir " : "none ";
        if (chdir("/") != 0) return seen;
        // The same text as in the first question, asked from another place: an answer remembered
        // from before would wrongly say that it exists.
        seen += ZARN_path_exists("./data/./x.png") ? "exists" : "none";
        return seen;
    });
    EXPECT_EQ(r.output, "file dir none");
}

// ------------------------------------------------------------------ judging the text

TEST(PathText, ExactlyOneOfAbsoluteAndRelative) {
    struct Case {
        const char* path;
        bool absolute;
    };
    const Case cases[] = {
        {"/", true},
        {"/home/eva", true},
        {"//x", true},
        {"/./x", true},
        {"", false},
        {".", false},
        {"./data/images/./creature.png", false},
        {"data/x", false},
        {"~/x", false},
        {" /x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZARN_path_is_absolute(c.path) != 0, c.absolute) << "'" << c.path << "'";
        EXPECT_EQ(ZARN_path_is_relative(c.path) != 0, !c.absolute) << "'" << c.path << "'";
    }
    EXPECT_EQ(ZARN_path_is_absolute(nullptr), 0);
    EXPECT_EQ(ZARN_path_is_relative(nullptr), 0);
}

// ------------------------------------------------------------------ building

// Calls ZARN_build_path with the pieces of `pieces` (up to five), NULL after the last.
static Owned build(const std::vector<const char*>& p) {
    switch (p.size()) {
        case 0: return own(ZARN_build_path(nullptr, nullptr));
        case 1: return own(ZARN_build_path(p[0], nullptr));
        case 2: return own(ZARN_build_path(p[0], p[1], nullptr));
        case 3: return own(ZARN_build_path(p[0], p[1], p[2], nullptr));
        case 4: return own(ZARN_build_path(p[0], p[1], p[2], p[3], nullptr));
        default: return own(ZARN_build_path(p[0], p[1], p[2], p[3], p[4], nullptr));
    }
}

TEST(BuildPath, JoinsAnyNumberOfPiecesWithExactlyOneSeparatorBetweenTwo) {
    struct Case {
        std::vector<const char*> pieces;
        const char* want;
    };
    const Case cases[] = {
        {{"/work", "./data/images/./creature.png"}, "/work/./data/images/./creature.png"},
        {{"a", "b"}, "a/b"},
        {{"a/", "b"}, "a/b"},
        {{"a", "/b"}, "a/b"},
        {{"a//", "//b"}, "a/b"},
        {{"/", "tmp"}, "/tmp"},
        {{"/", "/"}, "/"},
        {{"a", "/", "b"}, "a/b"},  // a piece of separators only adds nothing
        {{"a", "b/"}, "a/b/"},     // the last piece keeps its end
        {{"/home/eva", "images", "chats", "chat.png"}, "/home/eva/images/chats/chat.png"},
        {{"a", "b", "c", "d", "e"}, "a/b/c/d/e"},
        {{"a", "", "b"}, "a/b"},    // empty pieces are skipped
        {{"", "b"}, "b"},           // ...so a relative piece stays relative
        {{"a//b", "c"}, "a//b/c"},  // the inside of a piece is kept
        {{"..", ".", "x"}, ".././x"},
        {{"seul"}, "seul"},
        {{"//"}, "//"},
        {{""}, ""},
        {{}, ""},  // no piece at all
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* p : c.pieces) shown += std::string("'") + p + "' ";
        EXPECT_EQ(text_of(build(c.pieces)), c.want) << shown;
    }
}

TEST(BuildPath, ResultIsANewStringAndThePiecesAreUntouched) {
    // Writable arrays, so that a function trimming the separators in place would be caught by the
    // checks below.
    char first[] = "/home/eva/";
    char second[] = "/chat.png";
    char* built = ZARN_build_path(first, second, nullptr);
    ASSERT_NE(built, nullptr);
    EXPECT_STREQ(built, "/home/eva/chat.png");
    EXPECT_STREQ(first, "/home/eva/");
    EXPECT_STREQ(second, "/chat.png");
    EXPECT_NE(built, first);
    free(built);  // the caller's, with the runtime's free
}

// ------------------------------------------------------------------ splitting

TEST(SplitPath, BaseAndDirectoryNames) {
    struct Case {
        const char* path;
        const char* base;
        const char* directory;
    };
    const Case cases[] = {
        {"/work/./data/images/./creature.png", "creature.png", "/work/./data/images/."},
        {"/home/eva/chat.png", "chat.png", "/home/eva"},
        {"data/chat.png", "chat.png", "data"},
        {"chat.png", "chat.png", "."},   // no separator
        {"/chat.png", "chat.png", "/"},  // just under the root
        {"/home/eva/", "eva", "/home"},  // trailing separator
        {"/home/eva///", "eva", "/home"},
        {"eva/", "eva", "."},
        {"/", "/", "/"},  // the root
        {"///", "/", "/"},
        {"a//b", "b", "a"},  // doubled separator
        {"//a", "a", "/"},
        {"a/.", ".", "a"},
        {".", ".", "."},
        {"..", "..", "."},
        {"", "", "."},
        {"/home/Élodie/été.ogg", "été.ogg", "/home/Élodie"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_of(own(ZARN_get_base_name(c.path))), c.base) << "'" << c.path << "'";
        EXPECT_EQ(text_of(own(ZARN_get_directory_name(c.path))), c.directory)
            << "'" << c.path << "'";
    }
    EXPECT_EQ(ZARN_get_base_name(nullptr), nullptr);
    EXPECT_EQ(ZARN_get_directory_name(nullptr), nullptr);
}

TEST(SplitPath, ArgumentIsNotChangedAndResultsAreNewStrings) {
    // The standard basename and dirname may modify their argument or return static storage. The
    // trailing separator gives such a change something to show, and holding both results at once
    // would reveal a shared buffer.
    char path[] = "/home/eva/chat.png/";
    char* base = ZARN_get_base_name(path);
    char* directory = ZARN_get_directory_name(path);
    EXPECT_STREQ(path, "/home/eva/chat.png/");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(directory, nullptr);
    EXPECT_STREQ(base, "chat.png");
    EXPECT_STREQ(directory, "/home/eva");
    free(base);
    free(directory);
}
