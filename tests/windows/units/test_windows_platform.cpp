// The Windows platform's own behaviour, run under Wine: Windows' forms of paths, UTF-8 file
// names given to the system as wide strings, the checked file opener on folders, devices and
// binary contents, the inside-a-folder check by the opened file's final path, and the folders
// that the environment names.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ZARN/ZARN_image.h"
#include "ZARN/ZARN_path.h"
#include "internal.h"
#include "platform.h"

namespace {

// Converts UTF-8 to the UTF-16 that the wide Windows calls take. Given a length of -1,
// MultiByteToWideChar counts the terminating null too, so the first call sizes the buffer with it,
// the second fills it, and pop_back drops it: "été" needs 4 units and leaves 3, and an empty
// string needs 1 and leaves none.
std::wstring wide(const std::string& utf8) {
    std::wstring out(size_t(MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &out[0], int(out.size()));
    out.pop_back();
    return out;
}

// A fresh folder, with an accented name, removed at the end of the test.
class Folder : public testing::Test {
  protected:
    // The process id in the name keeps runs going on at the same time apart. Tests of one process
    // share the name, so a folder that already exists is accepted.
    void SetUp() override {
        wchar_t temporary[MAX_PATH + 1];
        ASSERT_GT(GetTempPathW(MAX_PATH, temporary), 0u);
        char name[64];
        std::snprintf(name, sizeof name, "zarn dossier été %lu", GetCurrentProcessId());
        // The same two-call pattern in the other direction: `length` includes the terminating
        // null, which pop_back removes below; left in, it would sit in the middle of `folder_`.
        int length = WideCharToMultiByte(CP_UTF8, 0, temporary, -1, nullptr, 0, nullptr, nullptr);
        std::string base(size_t(length), '\0');
        WideCharToMultiByte(CP_UTF8, 0, temporary, -1, &base[0], length, nullptr, nullptr);
        base.pop_back();
        // GetTempPathW's result ends with a backslash, so no separator is added here.
        folder_ = base + name;
        ASSERT_TRUE(CreateDirectoryW(wide(folder_).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    }
    // RemoveDirectoryW removes only empty folders, hence the order: the files, then the subfolders
    // with the last made first, so that nested ones go before their parents, and the test's folder
    // at the end.
    void TearDown() override {
        for (const std::string& file : files_) DeleteFileW(wide(file).c_str());
        for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) RemoveDirectoryW(wide(*it).c_str());
        RemoveDirectoryW(wide(folder_).c_str());
    }
    // Writes `bytes` into the file `name` of the folder (UTF-8), and returns its full path.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = folder_ + "\\" + name;
        // CREATE_ALWAYS empties a file left by an earlier run. The share mode of 0 lets nobody
        // else open the file while this handle is open, so it must be closed before a test reads
        // the file back.
        const HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << path;
        DWORD written = 0;
        WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr);
        CloseHandle(h);
        files_.push_back(path);
        return path;
    }
    // CreateDirectoryW makes only the last part of a path, so a nested folder needs its parent
    // made first. The path is recorded for TearDown.
    std::string make_folder(const std::string& name) {
        const std::string path = folder_ + "\\" + name;
        CreateDirectoryW(wide(path).c_str(), nullptr);
        folders_.push_back(path);
        return path;
    }
    std::string folder_;
    std::vector<std::string> files_, folders_;
};

// Takes ownership of a string allocated with malloc: it is copied, then freed, so the caller can
// compare it without leaking. A null becomes "(null)", which fails the comparison with a readable
// message instead of crashing.
std::string taken(char* text) {
    std::string copy = text ? text : "(null)";
    std::free(text);
    return copy;
}

TEST(WindowsPaths, AbsoluteFormsAndBackslashesAreRead) {
    struct Case {
        const char* path;
        int absolute;
    };
    // "C:data" has a drive but no root: Windows reads it from drive C's current folder, so it
    // counts as relative. "/data" has a root but no drive and counts as absolute.
    for (const Case& c : {Case{"C:\\Users", 1}, Case{"C:/Users", 1}, Case{"d:\\", 1}, Case{"\\\\serveur\\partage", 1},
                          Case{"/data", 1}, Case{"C:data", 0}, Case{"data\\images", 0}, Case{"data/images", 0},
                          Case{"", 0}}) {
        EXPECT_EQ(ZARN_path_is_absolute(c.path), c.absolute) << c.path;
        EXPECT_EQ(ZARN_path_is_relative(c.path), c.path[0] ? 1 - c.absolute : 1) << c.path;
    }
    struct Split {
        const char* path;
        const char* base;
        const char* directory;
    };
    // Separators at the end are dropped before the cut, so data\images followed by two backslashes
    // still gives "images" in "data". A bare name has "." as its directory.
    for (const Split& c : {Split{"C:\\jeux\\chat.png", "chat.png", "C:\\jeux"},
                           Split{"data\\images/chat.png", "chat.png", "data\\images"},
                           Split{"data\\images\\\\", "images", "data"}, Split{"chat.png", "chat.png", "."}}) {
        EXPECT_EQ(taken(ZARN_get_base_name(c.path)), c.base) << c.path;
        EXPECT_EQ(taken(ZARN_get_directory_name(c.path)), c.directory) << c.path;
    }
    // joined with '/', whatever separators the pieces end or start with
    EXPECT_EQ(taken(ZARN_build_path("C:\\jeux\\", "\\images", "chat.png", nullptr)), "C:\\jeux/images/chat.png");
}

TEST(WindowsPaths, TheLibrarysFoldersUseForwardSlashes) {
    // Unlike the results passed through `taken`, these strings are not freed by the test.
    for (const char* folder : {ZARN_get_current_directory(), ZARN_get_temporary_directory(), ZARN_get_home_directory()}) {
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(std::strchr(folder, '\\'), nullptr) << folder;
        EXPECT_EQ(ZARN_path_is_absolute(folder), 1) << folder;
        EXPECT_EQ(ZARN_path_is_a_directory(folder), 1) << folder;
    }
    const char* profile = std::getenv("USERPROFILE");
    ASSERT_NE(profile, nullptr);
    std::string expected = profile;
    for (char& c : expected)
        if (c == '\\') c = '/';
    EXPECT_EQ(std::string(ZARN_get_home_directory()), expected);
}

TEST_F(Folder, AccentedNamesAreFoundAndRead) {
    // Binary mode matters: a PNG signature itself holds a CR LF pair and a Ctrl-Z, which text mode
    // would alter or stop at.
    std::ifstream source(ZARN_SOURCE_DIR "/data/images/red_image.png", std::ios::binary);
    // The extra parentheses round the first iterator keep this line from being parsed as a
    // function declaration.
    const std::string png((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(png.empty());
    const std::string path = write("été.png", png);
    EXPECT_EQ(ZARN_path_exists(path.c_str()), 1);
    EXPECT_EQ(ZARN_path_is_a_file(path.c_str()), 1);
    ZARN_Image* image = ZARN_load_image(path.c_str());
    ASSERT_NE(image, nullptr) << path;
    int width = 0, height = 0;
    ZARN_get_image_size(image, &width, &height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    ZARN_free_image(image);
    // the same name decomposed (e + combining accent) is another name
    EXPECT_EQ(ZARN_path_exists((folder_ + "\\e\xCC\x81te\xCC\x81.png").c_str()), 0);
}

// The test bytes are written as two literals because \x1A followed directly by c would be read as
// one longer hexadecimal escape. The explicit length of 7 matches the bytes a, CR, LF, b, Ctrl-Z,
// c, CR.
TEST_F(Folder, TheOpenerReadsBytesAsTheyAreAndRefusesFoldersAndDevices) {
    // a carriage return, a line end and Ctrl-Z: text mode would change or stop at them
    const std::string bytes(
        "a\r\nb\x1A"
        "c\r",
        7);
    const std::string file = write("données.bin", bytes);
    std::vector<char> read;
    std::string reason;
    ASSERT_TRUE(zarn::read_whole_file(file.c_str(), 1024, read, reason)) << reason;
    EXPECT_EQ(std::string(read.begin(), read.end()), bytes);

    struct Case {
        std::string path;
        const char* reason;
    };
    for (const Case& c : {Case{folder_, "c'est un répertoire"}, Case{"NUL", "c'est un périphérique, pas un fichier ordinaire"},
                          Case{folder_ + "\\absent.png", "fichier introuvable"},
                          Case{std::string("\xFF\xFE.png"), "fichier introuvable"}}) {
        // Cleared for each case, so that a reason left by the previous one cannot satisfy the
        // comparison.
        reason.clear();
        EXPECT_LT(zarn::open_regular_file(c.path.c_str(), 1024, nullptr, reason), 0) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
    }
    reason.clear();
    // The limit of 3 is below the file's 7 bytes. Searching backwards from position 0 can match
    // only there, so the next check tests how the message starts and leaves its end free.
    EXPECT_LT(zarn::open_regular_file(file.c_str(), 3, nullptr, reason), 0);
    EXPECT_EQ(reason.rfind("fichier trop gros", 0), 0u) << reason;
}

TEST_F(Folder, InsideAFolderIsJudgedByTheOpenedFile) {
    make_folder("livre");
    write("livre\\pas.png", "x");
    write("dehors.png", "y");
    const std::string book = folder_ + "\\livre";
    struct Case {
        const char* name;
        bool opens;
        bool outside;
    };
    // `outside` tells a refusal from a plain failure: "absent.png" neither opens nor counts as
    // outside. "../livre/pas.png" leaves the folder but comes back into it, so it opens; a ".." is
    // not refused by itself.
    for (const Case& c : {Case{"pas.png", true, false}, Case{"./pas.png", true, false},
                          Case{"../livre/pas.png", true, false}, Case{"../dehors.png", false, true},
                          Case{"..\\dehors.png", false, true}, Case{"C:\\Windows\\win.ini", false, true},
                          Case{"C:dehors.png", false, true}, Case{"absent.png", false, false}}) {
        std::string reason;
        bool outside = false;
        uint64_t size = 0;
        const int fd = zarn::open_inside_directory(book.c_str(), c.name, 1024, &size, reason, &outside);
        EXPECT_EQ(fd >= 0, c.opens) << c.name << ": " << reason;
        EXPECT_EQ(outside, c.outside) << c.name << ": " << reason;
        if (fd >= 0) {
            EXPECT_EQ(size, 1u);
            // A descriptor left open could keep TearDown from removing the file and its folder.
            zarn::platform::close_file(fd);
        }
    }
}

// The library formats with MinGW's C99 printf, not msvcrt's, whose %zu, %lld and %hhd are not
// C99's, whose exponents have three digits, and whose long double is a double (Wine's msvcrt
// reads %Lg wrong too): what ZARN_draw_formatted_text draws is the text written out by hand.
TEST(WindowsPrintf, FormattedTextsFollowC99) {
    ZARN_create_window("printf", "printf", 400, 40);
    const ZARN_Color white = ZARN_rgba(255, 255, 255, 255);
    // Draws on a canvas cleared to opaque black and returns the pixels by value, so the expected
    // picture survives the next drawing.
    auto drawn = [&](const std::function<void()>& draw) {
        ZARN_clear_window(ZARN_rgba(0, 0, 0, 255));
        draw();
        return zarn::library().canvas.pixels();
    };
    struct Case {
        const char* expected;
        std::function<void()> formatted;
    };
    // 2^40 has its low 32 bits all zero, so a format that read only 32 bits would print 0. The
    // shift needs a 64-bit size_t.
    const size_t big = size_t(1) << 40;
    for (const Case& c : {
             Case{"1099511627776 octets", [&] { ZARN_draw_formatted_text(2, 10, white, "%zu octets", big); }},
             Case{"-9000000000 / 18446744073709551615",
                  [&] { ZARN_draw_formatted_text(2, 10, white, "%lld / %llu", -9000000000LL, ~0ULL); }},
             Case{"-1 et 1.5", [&] { ZARN_draw_formatted_text(2, 10, white, "%hhd et %g", (signed char)-1, 1.5); }},
             Case{"1.5 et 1.000000e+05", [&] { ZARN_draw_formatted_text(2, 10, white, "%Lg et %e", 1.5L, 1e5); }},
         }) {
        const std::vector<uint32_t> want = drawn([&] { ZARN_draw_text(2, 10, c.expected, white); });
        // Without this check, two blank canvases would compare equal and the test would pass with
        // nothing drawn.
        ASSERT_GT(std::count_if(want.begin(), want.end(), [](uint32_t p) { return p != 0xFF000000u; }), 100)
            << "nothing drawn: no window";
        EXPECT_EQ(drawn(c.formatted), want) << c.expected;
    }
    ZARN_free_window();
}

// Links met on the way are judged by the file finally opened: tools/test_windows.sh makes the
// folder ZARN_LINKS_FIXTURE names (Wine's CreateSymbolicLinkW makes none), with livre/pas.png,
// dehors.png, and in livre/ the links sortie.png -> ../dehors.png and dedans.png -> pas.png.
TEST(WindowsLinks, ALinkLeadingOutOfTheFolderIsRefused) {
    const char* fixture = std::getenv("ZARN_LINKS_FIXTURE");
    if (!fixture) GTEST_SKIP() << "ZARN_LINKS_FIXTURE is not set (tools/test_windows.sh sets it)";
    const std::string book = std::string(fixture) + "/livre";
    struct Case {
        const char* name;
        bool opens;
    };
    // "dedans.png" is a link too, yet it opens because its target stays in livre/; only the link
    // whose target lies outside is refused.
    for (const Case& c : {Case{"pas.png", true}, Case{"dedans.png", true}, Case{"sortie.png", false}}) {
        std::string reason;
        bool outside = false;
        const int fd = zarn::open_inside_directory(book.c_str(), c.name, 1024, nullptr, reason, &outside);
        EXPECT_EQ(fd >= 0, c.opens) << c.name << ": " << reason;
        EXPECT_EQ(outside, !c.opens) << c.name << ": " << reason;
        if (fd >= 0) zarn::platform::close_file(fd);
    }
}

// Numbers are read with '.' whatever the C runtime's locale, whose French one writes ','.
TEST(WindowsNumbers, AreReadWhateverTheLocale) {
    // Called with null, setlocale only tells the current locale. The name is copied because a
    // later call may overwrite the string it returns.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "French_France.1252"), nullptr);
    char written[16];
    // Formatted while the French locale is in force but checked only after the old one is
    // restored: the comma proves that the locale really applied during the readings.
    std::snprintf(written, sizeof written, "%g", 3.25);
    struct Case {
        const char* text;
        double value;
        size_t used;
    };
    // "3,25" stops at the comma, giving 3 with one character used; "-1e3" is read whole, all four
    // characters, as -1000.
    for (const Case& c : {Case{"3.25", 3.25, 4}, Case{"3,25", 3, 1}, Case{"-1e3", -1000, 4}}) {
        double value = 0;
        const auto result = zarn::platform::read_double(c.text, c.text + std::strlen(c.text), value);
        // These checks do not end the test on failure, so the restoring of the locale below is
        // still reached and later tests in this process are not affected.
        EXPECT_EQ(result.ec, std::errc()) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(size_t(result.ptr - c.text), c.used) << c.text;
    }
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_STREQ(written, "3,25") << "the French locale was not in force: the case proves nothing";
}

TEST(WindowsTime, TheLocalDateIsTold) {
    // No valid field is -1, so a value that the call leaves unset shows up in the checks.
    int seconds = -1, minutes = -1, hours = -1, day = -1, month = -1, year = -1, weekday = -1;
    ZARN_get_date(&seconds, &minutes, &hours, &day, &month, &year, &weekday);
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_EQ(year, now.wYear);
    // SYSTEMTIME counts months from 1 and the library from 0: January is 1 in `wMonth` and 0 in
    // `month`. Both number the weekdays from Sunday as 0.
    EXPECT_EQ(month, now.wMonth - 1);
    EXPECT_EQ(weekday, now.wDayOfWeek);
    EXPECT_GE(seconds, 0);
}

}  // namespace
