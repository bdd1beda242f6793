// The advanced examples that open no window: advanced_5_playlist prints its one line,
// advanced_10_read_xml_file prints three values read from ./data (or its corruption message
// and status 1), advanced_12_paths prints its thirteen lines. They need no display: each run
// starts the built program with fork and exec in a working directory of the test's choice
// (the repository root, or a temporary directory holding data files made by the test).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rig.h"

// Each test starts one program through run_program, which captures both output streams into files
// and hands them back with the exit status and the time taken. The tests then compare that text
// byte for byte with literals or with the text built by expected_paths_output. What varies between
// cases is set before the start: the working directory, filled through TempDir, and the
// environment, changed by a list of NAME=value strings. Both are given to the child process only,
// so the test process keeps its own directory and environment from one test to the next.
extern char** environ;

namespace {

// What one finished run left behind. `status` stays -1 unless the program ended by itself, so a
// check for 0 or 1 also fails for a run ended by a signal.
struct Outcome {
    std::string output, error;
    bool exited = false;
    int status = -1;
    double seconds = 0;
};

// Reads the bytes unchanged, so accents and line ends compare exactly. A file that cannot be
// opened gives an empty string, not an error.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A private temporary directory, removed with its content at the end of the test.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/zarn-e2e-headless-XXXXXX";
        if (!mkdtemp(pattern)) throw e2e::Failure("mkdtemp failed");
        char resolved[PATH_MAX];
        // Symbolic links are resolved because expected_paths_output needs the directory in the
        // form the started program reports as its current one; the unresolved name is the
        // fallback.
        path = realpath(pattern, resolved) ? resolved : pattern;
    }
    ~TempDir() {
        const std::string command = "rm -rf '" + path + "'";
        // Reported as a test failure and not thrown: an exception leaving a destructor would end
        // the whole test process.
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << path;
    }
    // Writes `content` into `name` (its directories made first) and returns its path.
    std::string write(const std::string& name, const std::string& content) const {
        std::string made = path;
        // Makes one directory per slash, outermost first: "data/images/creature.png" makes data,
        // then data/images. The result of mkdir is not looked at, so a directory left by an
        // earlier write is simply reused.
        for (size_t slash = name.find('/'); slash != std::string::npos;
             slash = name.find('/', slash + 1)) {
            made = path + "/" + name.substr(0, slash);
            mkdir(made.c_str(), 0755);
        }
        const std::string file = path + "/" + name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before any program is started to read it.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
};

// Runs bin/<name> in `directory`, with the environment of the tests less any display and
// with the `changes` ("NAME=value") applied; kills it after `timeout` seconds.
Outcome run_program(const std::string& name, const std::string& directory,
                    const std::vector<std::string>& changes = {}, double timeout = 20) {
    // Separate from `directory`, so the captured files never appear among the data the program
    // sees. It is removed on return or on a throw, hence the outputs are read into strings first.
    TempDir capture;
    const std::string out = capture.path + "/stdout", err = capture.path + "/stderr";
    const std::string program = e2e::bin_directory() + "/" + name;

    // Built before the fork, so that the child has nothing left to allocate and goes straight to
    // system calls.
    std::vector<std::string> environment;
    for (char** v = environ; *v; ++v) {
        const std::string variable = *v;
        // Only the first '=' separates name from value: "A=b=c" has the key "A".
        const std::string key = variable.substr(0, variable.find('='));
        // Inherited variables that `changes` also names are left out, so the program never gets
        // two entries for one name. The changes are appended afterwards as they stand.
        bool replaced = key == "DISPLAY" || key == "WAYLAND_DISPLAY";
        for (const std::string& change : changes) {
            replaced = replaced || change.substr(0, change.find('=')) == key;
        }
        if (!replaced) environment.push_back(variable);
    }
    environment.insert(environment.end(), changes.begin(), changes.end());
    std::vector<char*> envp;
    // These pointers lead into the strings of `environment`, which must not be resized or edited
    // from here until the exec. The null added next ends the list, as execve requires.
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    const e2e::Clock::time_point start = e2e::Clock::now();
    const pid_t pid = fork();
    if (pid < 0) throw e2e::Failure("fork failed");
    if (pid == 0) {
        // Standard input is empty, so a program that tried to read it would get end of file at
        // once instead of waiting for the terminal.
        const int in = open("/dev/null", O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit, unlike exit, runs no exit handlers and flushes no stdio buffers copied from the
        // test process. Status 126 marks a failure while preparing the child.
        if (in < 0 || o < 0 || e < 0 || chdir(directory.c_str()) != 0) _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(o, STDOUT_FILENO);
        dup2(e, STDERR_FILENO);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        execve(program.c_str(), argv, envp.data());
        // Reached only when execve fails, for instance because the program has not been built; the
        // caller then sees status 127.
        _exit(127);
    }
    Outcome run;
    int raw = 0;
    for (;;) {
        // WNOHANG makes this return 0 while the child still runs, which leaves room for the time
        // check. With a pause of 10 ms between looks, the measured time may exceed the real one by
        // about that much.
        const pid_t done = waitpid(pid, &raw, WNOHANG);
        if (done == pid) break;
        if (e2e::seconds_since(start) > timeout) {
            kill(pid, SIGKILL);
            // Waits for the killed child to be gone, so that no zombie stays and nothing writes to
            // the capture files while they are being removed.
            waitpid(pid, &raw, 0);
            throw e2e::Failure(name + " still ran after " + std::to_string(timeout) + " s");
        }
        e2e::sleep_seconds(0.01);
    }
    run.seconds = e2e::seconds_since(start);
    run.exited = WIFEXITED(raw);
    // WEXITSTATUS has a meaning only after a normal exit, hence the test of `exited` first.
    run.status = run.exited ? WEXITSTATUS(raw) : -1;
    run.output = read_file(out);
    run.error = read_file(err);
    return run;
}

std::string fixture(const std::string& name) {
    return read_file(e2e::repository_root() + "/tests/fixtures/xml/" + name);
}

std::string home_in_user_database() {
    // Reads the user database directly and ignores HOME, which makes it an independent reference
    // for the case where HOME is empty.
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "(none)";
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int count_lines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace

// ------------------------------------------------------------------ playlist

TEST(Playlist, PrintsItsOneLineAndNothingElse) {
    const Outcome run = run_program("advanced_5_playlist", e2e::repository_root());
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "Les playlists ne sont pas encore implémentées dans la librairie ZARN.\n");
    EXPECT_EQ(run.error, "");
    e2e::save_output_screenshot("advanced_5_playlist", "$ build/bin/advanced_5_playlist\n" + run.output);
}

// ------------------------------------------------------------------ reading an XML file

const char* const kCorrupt =
    "Le fichier XML est corrompu, l'élément /informations/nom_programme est manquant.\n";

TEST(ReadXmlFile, PrintsTheThreeValuesOfTheRepositorysFile) {
    const Outcome run = run_program("advanced_10_read_xml_file", e2e::repository_root());
    EXPECT_EQ(run.status, 0);
    // These values come from the data file kept in the repository; a change there has to be
    // repeated here.
    EXPECT_EQ(run.output,
              "Titre : Éditeur de cartes de la forêt enchantée\n"
              "Annee de production : 2009 \n"
              "Mon réel préféré : 3.140000 \n");
    EXPECT_EQ(run.error, "");
    e2e::save_output_screenshot("advanced_10_read_xml_file", "$ build/bin/advanced_10_read_xml_file\n" + run.output);
}

TEST(ReadXmlFile, PrintsWhatItsWorkingDirectorysFileHolds) {
    struct Case {
        const char* what;
        std::string file;
        std::string want;
    };
    const Case cases[] = {
        {"other values, the real with more digits",
         "<informations><reel_prefere>3.14159265</reel_prefere>"
         "<annee_production> 1987 </annee_production>"
         "<nom_programme>Élan — « ça marche »</nom_programme></informations>",
         "Titre : Élan — « ça marche »\nAnnee de production : 1987 \n"
         "Mon réel préféré : 3.141593 \n"},
        {"numbers missing or not numbers: printed unchecked",
         "<informations><nom_programme>x</nom_programme>"
         "<annee_production>deux mille</annee_production></informations>",
         "Titre : x\nAnnee de production : 0 \nMon réel préféré : 0.000000 \n"},
        {"an external entity stays as written",
         fixture("external_entity.xml"),
         "Titre : &secret;\nAnnee de production : 2009 \nMon réel préféré : 0.000000 \n"},
        {"nested entities are not expanded",
         fixture("billion_laughs.xml"),
         "Titre : &lol9;\nAnnee de production : 2009 \nMon réel préféré : 0.000000 \n"},
    };
    for (const Case& c : cases) {
        // A new directory for each case, so no case can read the file of the one before.
        TempDir dir;
        dir.write("data/configuration_files/informations.xml", c.file);
        const Outcome run = run_program("advanced_10_read_xml_file", dir.path);
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_EQ(run.output, c.want) << c.what;
        EXPECT_EQ(run.error, "") << c.what;
        // Tighter than the 20 seconds run_program allows: expanding the nested entities would show
        // up as lost time even if the text came out right.
        EXPECT_LT(run.seconds, 5) << c.what;
    }
}

TEST(ReadXmlFile, CorruptOrMissingFileGivesTheMessageAndStatusOne) {
    // `error` is a fragment expected in the single line on standard error, or null when that
    // stream must stay empty.
    struct Case {
        const char* what;
        std::string file;
        bool write;
        const char* error;
    };
    const Case cases[] = {
        // a well-formed file without the element: the message alone, nothing on stderr
        {"element missing", fixture("missing_element.xml"), true, nullptr},
        {"element misplaced",
         "<informations><groupe><nom_programme>x</nom_programme></groupe></informations>",
         true, nullptr},
        {"other root", "<configuration><nom_programme>x</nom_programme></configuration>",
         true, nullptr},
        // files that do not load: also the library's line on standard error
        {"malformed", fixture("malformed.xml"), true, "mal formé"},
        {"empty", "", true, "aucun élément racine"},
        {"no file", "", false, "introuvable"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The flag decides whether the file exists at all, which separates an empty file from an
        // absent one.
        if (c.write) dir.write("data/configuration_files/informations.xml", c.file);
        const Outcome run = run_program("advanced_10_read_xml_file", dir.path);
        EXPECT_TRUE(run.exited) << c.what;
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.output, kCorrupt) << c.what;
        if (c.error) {
            EXPECT_EQ(count_lines(run.error), 1) << c.what << ": " << run.error;
            EXPECT_NE(run.error.find("./data/configuration_files/informations.xml"),
                      std::string::npos)
                << run.error;
            EXPECT_NE(run.error.find(c.error), std::string::npos) << run.error;
        } else {
            EXPECT_EQ(run.error, "") << c.what;
        }
    }
}

// ------------------------------------------------------------------ paths

// The thirteen lines that advanced_12_paths prints when run in `directory` (an absolute
// path without symbolic links) with these temporary and home directories, according to what
// ./data/images/./creature.png is there.
std::string expected_paths_output(const std::string& directory, const std::string& temporary,
                                  const std::string& home, bool exists, bool is_file,
                                  bool is_directory) {
    const std::string path = "./data/images/./creature.png";
    // The root already ends with a slash, so it adds no prefix: "/" gives
    // "/./data/images/./creature.png", while "/tmp/x" gives "/tmp/x/./data/images/./creature.png".
    // The "./" parts stay, since the path is joined and not normalised.
    const std::string built = (directory == "/" ? "" : directory) + "/" + path;
    std::string out = "\n";
    out += "Répertoire courant : " + directory + " \n";
    out += "Répertoire temporaire : " + temporary + "\n";
    out += "Répertoire personnel : " + home + "\n";
    out += exists ? "Le chemin " + path + " existe.\n" : "Le chemin " + path + " n'existe pas.i\n";
    out += path + (is_file ? " est un fichier.\n" : " n'est pas un fichier.\n");
    out += path + (is_directory ? " est un répertoire.\n" : " n'est pas un repertoire.\n");
    out += path + " est un chemin relatif.\n";
    out += built + " est un chemin absolu.\n";
    out += "Dans la chemin précédent,\n";
    out += "La chaîne de texte se trouvant après le dernier séparateur / est : creature.png\n";
    // Cut before the last slash, so the text ends in "/data/images/." with the dot kept.
    out += "La chaîne de texte s'étendant jusqu'au dernier séparateur / est : " +
           built.substr(0, built.rfind('/')) + "\n";
    out += "\n";
    return out;
}

TEST(Paths, PrintsItsThirteenLinesFromTheRepositoryRoot) {
    TempDir temporary;
    char resolved[PATH_MAX];
    ASSERT_NE(realpath(e2e::repository_root().c_str(), resolved), nullptr);
    const std::string root = resolved;
    // The image is another part's data; the lines follow whether it is there yet.
    struct stat info {};
    // st_mode is meaningful only if stat succeeded, so the checks below test `exists` first.
    const bool exists = stat((root + "/data/images/creature.png").c_str(), &info) == 0;
    const Outcome run = run_program("advanced_12_paths", root,
                                    {"HOME=/home/eleve", "TMPDIR=" + temporary.path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, expected_paths_output(root, temporary.path, "/home/eleve", exists,
                                                exists && S_ISREG(info.st_mode),
                                                exists && S_ISDIR(info.st_mode)));
    // Checks the count on its own, since the comparison above only shows that program and helper
    // agree.
    EXPECT_EQ(count_lines(run.output), 13);
    EXPECT_EQ(run.error, "");
    e2e::save_output_screenshot("advanced_12_paths", "$ build/bin/advanced_12_paths\n" + run.output,
                                e2e::Picture::varies);  // the folders of the machine it runs on
}

TEST(Paths, PrintsItsThirteenLinesFromElsewhere) {
    // `make` says what to put at the image's path: "file", "directory", or null for nothing. The
    // three flags are the answers expected from the program.
    struct Case {
        const char* what;
        const char* make;
        bool exists, file, directory;
    };
    const Case cases[] = {
        {"with the image", "file", true, true, false},
        {"without data", nullptr, false, false, false},
        {"a directory named like the image", "directory", true, false, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The null test comes first because strcmp must not be given a null pointer.
        if (c.make && std::strcmp(c.make, "file") == 0) {
            dir.write("data/images/creature.png", "pas une vraie image");
        } else if (c.make) {
            // Writing a file below creature.png makes write create creature.png itself as a
            // directory.
            dir.write("data/images/creature.png/x", "");
        }
        // TMPDIR names nothing: the library falls back to /tmp; HOME is empty: the user
        // database gives the home directory.
        const Outcome run = run_program("advanced_12_paths", dir.path,
                                        {"TMPDIR=/pas/de/repertoire/zarn", "HOME="});
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_EQ(run.output, expected_paths_output(dir.path, "/tmp", home_in_user_database(),
                                                    c.exists, c.file, c.directory))
            << c.what;
        EXPECT_EQ(run.error, "") << c.what;
    }
}

// Covers the one directory whose name ends in a slash, where joining it with a relative path needs
// its own branch in expected_paths_output.
TEST(Paths, RunFromTheRootDirectory) {
    const Outcome run = run_program("advanced_12_paths", "/", {"HOME=/root", "TMPDIR=/tmp"});
    EXPECT_EQ(run.status, 0);
    struct stat info {};
    const bool exists = stat("/data/images/creature.png", &info) == 0;
    EXPECT_EQ(run.output, expected_paths_output("/", "/tmp", "/root", exists,
                                                exists && S_ISREG(info.st_mode),
                                                exists && S_ISDIR(info.st_mode)));
}
