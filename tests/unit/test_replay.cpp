// Replays of small recordings written by hand: each runs a little program in a child process
// (a replay lasts until the program ends), then reads what it printed and the report.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <SDL2/SDL.h>

#include "ZARN/ZARN_all.h"
#include "hashes.h"
#include "random_integer.h"
#include "record_format.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

const char* kHeader =
    "ZARN-RECORD 1\nformat 1\nlibrary 0.1.0\nseed 7\nstart 2024-03-18 09:59:58\nvideo x11\nwindow 100 100\n"
    "hash xxh64\n---\n@1 0 ZARN_create_window W 100 100\n";

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string last_line(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    // With no newline left, rfind gives npos and the whole text is the line. "a\nb\n" loses its
    // last newline, finds the other at 1 and gives "b".
    return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
}

struct Replayed {
    int status = -1;
    std::string out, err, report;
    fs::path dir;
};

// Replays `text` in a child that runs `program`.
Replayed replay(const std::string& text, void (*program)()) {
    Replayed run;
    // The process number and the test's name keep test programs run side by side apart. The cases
    // of one test share the path, so whatever an earlier case left is deleted before the directory
    // is made.
    run.dir = fs::temp_directory_path() / ("zarn_replay_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    // fork copies unflushed stdio buffers: text still held here would be written a second time by
    // the child.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen((run.dir / "out").c_str(), "w", stdout) ||
            !std::freopen((run.dir / "err").c_str(), "w", stderr))
            _exit(99);
        // stdout on a file is fully buffered by default. Line buffering hands over each finished
        // line at once, so it is in the file however the child ends.
        setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
        if (!zarn::session::start_replay("essai.zrec", text, run.dir.string(), 0)) std::exit(3);
        program();
        // Returning would go on with the test program inside the child, and _exit would skip the
        // exit handlers and the flushing of stdio.
        std::exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives 128 plus the signal's number, as in a shell: signal 11
    // gives 139, a status that no test expects.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = read_file(run.dir / "out");
    run.err = read_file(run.dir / "err");
    run.report = read_file(run.dir / "rapport.txt");
    return run;
}

void wait_two_keys() {
    ZARN_create_window("t", "t", 100, 100);
    for (int i = 0; i < 2; ++i) {
        int key = 0, modifier = 0, character = 0;
        ZARN_wait_keyboard(&key, &modifier, &character);
        std::printf("%d %d\n", key, character);
    }
}

void wait_keys_or_seconds() {
    ZARN_create_window("t", "t", 100, 100);
    for (int i = 0; i < 3; ++i) {
        int key = 0, modifier = 0, character = 0;
        // The window is call 1, so the waits are calls 2, 4 and 6 and the time is asked in 3, 5
        // and 7. Calls 2 and 6 have no record and run out: 0 + 2000 ms, then a key at 2100, then
        // 2100 + 2000 = 4100.
        const ZARN_Event got = ZARN_wait_keyboard_or_seconds(&key, &modifier, &character, 2);
        std::printf("%s %d %d\n", got == ZARN_KEY ? "touche" : "rien", key, ZARN_get_time());
    }
}

void on_close(void*) {
    std::printf("sortie\n");
    ZARN_wait_seconds(1);  // a close request meanwhile is the same request
    std::printf("sortie finie\n");
}

void close_inside_exit_function() {
    ZARN_create_window("t", "t", 100, 100);
    // The registration takes no call number: the wait after it is call 2. The first close request
    // runs on_close inside that wait, its one-second wait is call 3, and the interrupted wait goes
    // on as call 4, where the key arrives.
    ZARN_execute_at_exit(on_close, nullptr);
    int key = 0;
    ZARN_wait_keyboard(&key, nullptr, nullptr);
    std::printf("touche %d\n", key);
}

void states() {
    ZARN_create_window("t", "t", 100, 100);
    for (int i = 0; i < 3; ++i) {
        int x = -1, y = -1;
        // Each turn makes three numbered calls: 2 to 4, 5 to 7, 8 to 10. A call with no record
        // repeats the last known value, so the key recorded at call 2 still holds at 5. A recorded
        // 1 comes out as 0 and a recorded 0 as 1, hence "0 1 10 20" for the first turn.
        const int k = ZARN_get_keyboard_state(ZARN_KEYBOARD_a);
        const int b = ZARN_get_mouse_button_state(ZARN_BUTTON_LEFT);
        ZARN_get_mouse_position(&x, &y);
        std::printf("%d %d %d %d\n", k, b, x, y);
    }
}

void keys_forever() {
    ZARN_create_window("t", "t", 100, 100);
    // The loop has no way out: the process ends inside call 4, when no whole record is left to
    // replay.
    for (;;) {
        int key = 0;
        ZARN_wait_keyboard(&key, nullptr, nullptr);
        std::printf("%d\n", key);
    }
}

void draw_and_show() {
    ZARN_create_window("t", "t", 100, 100);
    ZARN_draw_filled_rectangle(10, 10, 20, 20, 0xFFFF0000u);
    ZARN_actualise_window();
}

// Leaves both recorded calls unplayed, the window's and the key's. The early end counts as one
// mismatch, not as one per record.
void nothing() {}

// The window's close button, as SDL tells it: it stops a replay, without the exit function.
void close_button() {
    ZARN_create_window("t", "t", 100, 100);
    ZARN_execute_at_exit(on_close, nullptr);
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::printf("pas arrêté\n");
}

void draw_random() {
    ZARN_create_window("t", "t", 100, 100);
    for (int i = 0; i < 3; ++i) std::printf("%d\n", ZARN_get_random_integer(1, 1000000));
}

// A recording, the program that replays it and what must come out. `out` is a borrowed pointer, so
// the string behind it has to outlive the table, as `seeded` does.
struct Case {
    const char* name;
    std::string records;  // after the header
    void (*program)();
    const char* out;
    const char* end;  // the report's last line, up to "virtuel_ms="
    int status = 0;
};

TEST(Replay, GivesTheProgramWhatTheRecordingSays) {
    // The expected hash comes from a frame painted here: black, with a red square from 10 to 29
    // both ways, its first pixel at index 10 * 100 + 10 = 1010. One pixel drawn otherwise by the
    // library would change it.
    const uint64_t red = [] {
        std::vector<uint32_t> frame(100 * 100, 0xFF000000u);
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 30; ++x) frame[size_t(y) * 100 + x] = 0xFFFF0000u;
        return zarn::frame_hash(frame.data(), 100, 100);
    }();
    char frame_line[128], late_frame_line[128];
    std::snprintf(late_frame_line, sizeof late_frame_line, "@%d 5 ZARN_actualise_window F %016llx\n", 3,
                  (unsigned long long)red);
    std::snprintf(frame_line, sizeof frame_line, "@%d 5 ZARN_actualise_window F %016llx\n", 2, (unsigned long long)red);
    // the header's seed (7) instead of the system's entropy
    const std::string seeded = [] {
        // Two words, 7 then 0. Their number and order enter the engine's state, so {7u} alone
        // would give other draws than the library's.
        std::seed_seq seed{7u, 0u};
        std::mt19937_64 engine(seed);
        std::string out;
        for (int i = 0; i < 3; ++i) out += std::to_string(zarn::uniform_integer(engine, 1, 1000000)) + "\n";
        return out;
    }();
    const Case cases[] = {
        {"hasard", "end 1 5\n", draw_random, seeded.c_str(), "fin : raison=fin-du-programme appels=1 images=0 écarts=0"},
        // the first press's text wait gave up: its text comes late, in a later call, and is
        // dropped; the second press's text comes in time
        {"texte tardif",
         "@2.0 3 ZARN_wait_keyboard K 97 0 d -1 0\n@2.1 25 ZARN_wait_keyboard X\n"
         "@2.2 26 ZARN_wait_keyboard T 0 \"a\"\n@3.0 40 ZARN_wait_keyboard K 98 0 d -1 0\n"
         "@3.1 41 ZARN_wait_keyboard T 0 \"b\"\nend 3 50\n",
         wait_two_keys, "97 0\n98 98\n", "fin : raison=fin-du-programme appels=3 images=0 écarts=0"},
        // a timed wait that timed out, one ended by a key, one that timed out again
        {"attentes",
         "@3 2000 ZARN_get_time t 2000\n@4.0 2100 ZARN_wait_keyboard_or_seconds K 120 0 d 0 0\n"
         "@5 2100 ZARN_get_time t 2100\n@7 4100 ZARN_get_time t 4100\nend 7 4100\n",
         wait_keys_or_seconds, "rien 0 2000\ntouche 120 2100\nrien 0 4100\n",
         "fin : raison=fin-du-programme appels=7 images=0 écarts=0 virtuel_ms=4"},
        // a close request while the exit function runs is ignored; the key after it ends the wait
        {"fermeture",
         "@2.0 10 ZARN_wait_keyboard Q\n@3.0 20 ZARN_wait_seconds Q\n"
         "@4.0 1100 ZARN_execute_at_exit K 120 0 d 0 0\nend 4 1200\n",
         close_inside_exit_function, "sortie\nsortie finie\ntouche 120\n",
         "fin : raison=fin-du-programme appels=4 images=0 écarts=0 virtuel_ms=1"},
        {"états",
         "@2 1 ZARN_get_keyboard_state k 97 1\n@4 1 ZARN_get_mouse_position p 10 20\n"
         "@6 2 ZARN_get_mouse_button_state b 1 1\n@8 3 ZARN_get_keyboard_state k 97 0\n"
         "@10 3 ZARN_get_mouse_position p 99 0\nend 10 4\n",
         states, "0 1 10 20\n0 0 10 20\n1 0 99 0\n", "fin : raison=fin-du-programme appels=10 images=0 écarts=0"},
        // killed in the middle of a line: replayed up to the last whole record
        {"coupé", "@2.0 3 ZARN_wait_keyboard K 97 0 d 0 0\n@3.0 5 ZARN_wait_keyboard K 98 0 d 0 0\n@4.0 7 ZARN_wa",
         keys_forever, "97\n98\n", "fin : raison=fin-de-l-enregistrement appels=4 images=0 écarts=0"},
        {"image", frame_line + std::string("end 2 6\n"), draw_and_show, "",
         "fin : raison=fin-du-programme appels=2 images=1 écarts=0"},
        // faults: another frame, another call, a program that stops early
        {"autre image", "@2 5 ZARN_actualise_window F 0123456789abcdef\nend 2 6\n", draw_and_show, "",
         "fin : raison=fin-du-programme appels=2 images=1 écarts=1"},
        {"autre appel", "@2 5 ZARN_get_time t 5\n" + std::string(late_frame_line) + "end 3 6\n",
         draw_and_show, "", "fin : raison=fin-du-programme appels=2 images=1 écarts=3"},
        {"bouton de fermeture", "@5 10 ZARN_get_event t 1\nend 9 50\n", close_button, "",
         "fin : raison=fermeture appels=2 images=0 écarts=0"},
        // the session's window could not open: the program ends there, as it did then
        {"sans fenêtre", "", wait_two_keys, "", "fin : raison=fin-du-programme appels=1 images=0 écarts=0", 1},
        {"fin précoce", "@2.0 3 ZARN_wait_keyboard K 97 0 d 0 0\nend 9 50\n", nothing, "",
         "fin : raison=fin-du-programme appels=0 images=0 écarts=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = kHeader + c.records;
        // The search is case-sensitive, so it passes over the header's "window 100 100" and lands
        // on the record of call 1. Its nine characters are replaced and the end record is added
        // after them.
        if (c.status) text.replace(text.find("W 100 100"), 9, "W 0 0").append("end 1 5\n");
        const Replayed run = replay(text, c.program);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        const std::string end = last_line(run.report);
        // The comparison stops where the expected text stops: "virtuel_ms=4" accepts 4100, and a
        // case without it leaves the virtual time open.
        EXPECT_EQ(end.compare(0, strlen(c.end), c.end), 0) << run.report;
        EXPECT_NE(end.find(strstr(c.end, "écarts=0") ? "verdict=identique" : "verdict=DÉSYNCHRONISÉ"),
                  std::string::npos)
            << end;
        // the first mismatch saves the frame shown then, if any
        EXPECT_EQ(fs::exists(run.dir / "ecart.png"), !strstr(c.end, "écarts=0") && !strstr(c.end, "images=0"));
        fs::remove_all(run.dir);
    }
}

TEST(Replay, RunsNothingOfAFileItCannotReplay) {
    struct Refused {
        std::string text;
        const char* message;
    } cases[] = {
        {"ZARN-RECORD 2\n---\n", "au format 2, que cette version de la bibliothèque ne sait pas lire"},
        {"ZARN-RECORD 1\nseed 1\n", "ligne 1 : l'en-tête ne finit par aucune ligne « --- »"},
        {std::string(kHeader) + "@2 1 ZARN_get_time t 99999999999999999999\n", "ligne 11 : enregistrement illisible"},
        {std::string(kHeader) + "@2 1 ZARN_get_time t -1\n", "ligne 11 : enregistrement illisible"},
        {std::string(kHeader) + "@2.0 1 ZARN_get_event T 0 \"a\n", "ligne 11 : enregistrement illisible"},
        {std::string(kHeader) + "@2 1 ZARN_get_time t 1\n@1 1 ZARN_get_time t 1\n", "ligne 12 : les numéros d'appel"},
        {std::string(kHeader) + "@2.1 1 ZARN_get_event Q\n", "ligne 11 : numéro de lot inattendu"},
        {std::string(kHeader) + "end 1 1\n@2 1 ZARN_get_time t 1\n", "ligne 12 : rien ne peut suivre"},
        {std::string(kHeader) + "@2 1 ZARN_\xff t 1\n", "ligne 11 : enregistrement illisible"},
        // 2000 bytes that are not UTF-8 become 6000 once replaced: over the bound of a text
        {std::string(kHeader) + "@2.0 1 ZARN_get_event T 0 \"" + std::string(2000, '\x99') + "\"\n",
         "ligne 11 : enregistrement illisible"},
        {"ZARN-SCENARI 1\n", "n'est ni un enregistrement"},
        {std::string(kHeader) + "@2 1 ZARN_get_time t " + std::string(70000, '7') + "\n", "ligne 11 : ligne trop longue"},
        {std::string(kHeader) + [] {
             std::string many;
             for (int i = 0; i <= 1000000; ++i) many += "@2 1 ZARN_get_time t 1\n";
             return many;
         }(),
         "ligne 1000010 : trop d'enregistrements"},
        {"ZARN-RECORD 99999999999999999999\n", "n'est ni un enregistrement"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.message);
        const Replayed run = replay(c.text, [] { std::printf("exécuté\n"); });
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // A single line, even when the text at fault holds stray bytes or 70000 digits.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        fs::remove_all(run.dir);
    }
}

// Text is written quoted and read back byte for byte, whatever it holds.
TEST(Replay, QuotesTextThatReadsBackTheSame) {
    for (const std::string& text : {std::string("Zoé \"dit\" \\ non"), std::string("a\x01\x7f\n", 4),
                                    std::string("\xff\xc3(")}) {
        zarn::Record r;
        // Call 1 belongs to the header, and the batches of a call count from 0.
        r.call = 2;
        r.batch = 0;
        r.call_name = "ZARN_get_event";
        r.type = 'T';
        r.input.kind = zarn::PlainInput::TEXT;
        r.input.text = text;
        const std::string line = zarn::record_line(r);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        zarn::Recording back;
        std::string error;
        ASSERT_TRUE(zarn::read_recording(std::string(kHeader) + line, back, error)) << error;
        ASSERT_EQ(back.records.size(), 2u);
        // Index 0 is the header's window. The expected text goes through sanitize_utf8, so bytes
        // that are not UTF-8 come back in their replaced form, not as they were given.
        EXPECT_EQ(back.records[1].input.text, zarn::sanitize_utf8(text.c_str())) << line;
    }
}

TEST(Replay, HashesFramesWithXxh64) {
    // Known results of the algorithm. The replay test computes its expected frame hash with the
    // library's own function, so a hash that is wrong but consistent would pass there and fail
    // here.
    EXPECT_EQ(zarn::xxh64("", 0, 0), 0xEF46DB3751D8E999ull);
    EXPECT_EQ(zarn::xxh64("abc", 3, 0), 0x44BC2CF5AD770999ull);
    zarn::Sha256 sha;
    sha.add("abc", 3);
    EXPECT_EQ(sha.hex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // frames that differ by one pixel, or only by their size, hash apart
    std::vector<uint32_t> a(64 * 48, 0xFF000000u), b = a;
    b[1234] ^= 1;
    EXPECT_NE(zarn::frame_hash(a.data(), 64, 48), zarn::frame_hash(b.data(), 64, 48));
    // Both sizes hold 3072 pixels with the same bytes, so the width and height have to be part of
    // what is hashed.
    EXPECT_NE(zarn::frame_hash(a.data(), 64, 48), zarn::frame_hash(a.data(), 48, 64));
}

}  // namespace
