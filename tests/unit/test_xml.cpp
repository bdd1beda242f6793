// XML documents: loading (and refusing) files, finding values by path, reading them as text,
// integer and real number, and staying safe with hostile files.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "ZARN/ZARN_xml.h"

namespace {

// Loads XML files through the ZARN_ calls and checks what the string, integer and double getters
// answer for a path. The files come from the fixture directory, from the data directory or from a
// TempDir that a test fills itself and that deletes its content when it goes out of scope.
// Document holds the loaded handle and frees it at the end of its scope, while returned strings
// belong to the caller and go to free(). A failed load gives null and one line on standard error;
// a getter that finds nothing gives null, 0 or 0.0 in silence. Two tests use paths relative to the
// directory that holds data, so the working directory matters.
const std::string kFixtures = std::string(ZARN_SOURCE_DIR) + "/tests/fixtures/xml/";

using Owned = std::unique_ptr<char, decltype(&std::free)>;
// The getter's strings must go back through free(), not delete. A null needs no special case, as
// unique_ptr does not call its deleter for it.
Owned own(char* s) { return Owned(s, &std::free); }

// A document released at the end of the scope.
struct Document {
    // Null when the load failed; the destructor then passes that null to ZARN_free_xml, which has
    // to accept it.
    ZARN_Xml* xml;
    explicit Document(const std::string& path) : xml(ZARN_load_xml(path.c_str())) {}
    ~Document() { ZARN_free_xml(xml); }
    // The string getter's result, "(null)" for NULL.
    std::string text(const char* path) const {
        const Owned s = own(ZARN_get_string_value_from_xml(xml, nullptr, path));
        // Keeps a missing element apart from an empty one: the first reads "(null)", the second
        // "".
        return s ? std::string(s.get()) : "(null)";
    }
};

struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp replaces the six X in place, so the pattern must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/zarn_xml_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() {
        const std::string command = "rm -rf '" + path + "'";
        // A non-fatal failure, since googletest's fatal assertions cannot be used in a destructor.
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << path;
    }
    // Writes `content` into the file `name` of the directory and returns its path.
    std::string write(const std::string& name, const std::string& content) const {
        const std::string file = path + "/" + name;
        // The temporary stream is destroyed at the end of this statement, so the content is
        // flushed and the file closed before the path is returned. Writing a std::string keeps
        // zero bytes, which the UTF-16 test depends on.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
};

double seconds_since(std::chrono::steady_clock::time_point start) {
    // The steady clock is not moved by adjustments of the system time, so the limits below measure
    // real duration.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Loads `path` while standard error is captured; returns what was written there.
std::string load_and_capture_error(const std::string& path, ZARN_Xml** xml) {
    // Capture must be ended by GetCapturedStderr before another begins, so this helper cannot be
    // called while a test is capturing by itself.
    testing::internal::CaptureStderr();
    *xml = ZARN_load_xml(path.c_str());
    return testing::internal::GetCapturedStderr();
}

}  // namespace

// ------------------------------------------------------------------ reading values

TEST(XmlValues, StringGetterReturnsTheTrimmedTextOfTheFirstMatch) {
    Document doc(kFixtures + "values.xml");
    ASSERT_NE(doc.xml, nullptr);
    struct Case {
        const char* path;
        const char* want;
    };
    const Case cases[] = {
        {"/informations/nom_programme", "Éditeur « forêt »"},  // UTF-8 kept as is
        {"informations/nom_programme", "Éditeur « forêt »"},   // the first slash may go
        {"/informations/vide", ""},                            // present, no text
        {"/informations/espaces", "texte entouré d'espaces"},
        {"/informations/entites", "a < b && c été"},
        {"/informations/cdata", "<pas une balise> & rien"},
        {"/informations/mixte", "Jean Dupont fils"},  // inner elements' text too
        {"/informations/année", "accentuée"},         // names with accents
        {"/informations/doublon", "premier"},
        {"/informations/groupe/valeur", "5"},  // found in the second groupe
        {"/informations/entiers/simple", "2009"},
        // XPath beyond plain names
        {"/informations/@version", "2"},
        {"/informations/liste/element[2]", "deux"},
        {"//valeur", "5"},
        // missing
        {"/informations/nom_programmes", "(null)"},
        {"/nom_programme", "(null)"},  // not from the root
        {"/autre/nom_programme", "(null)"},
        {"/informations/nom_programme/enfant", "(null)"},
    };
    for (const Case& c : cases) EXPECT_EQ(doc.text(c.path), c.want) << c.path;
}

// A refused text and a true 0 give the same answer, so the getter alone cannot tell them apart.
// Numbers with trailing or inner characters are refused whole; no leading part is kept.
TEST(XmlValues, IntegerGetterReadsTheWholeTextOrGivesZero) {
    Document doc(kFixtures + "values.xml");
    ASSERT_NE(doc.xml, nullptr);
    struct Case {
        const char* element;
        int want;
    };
    // The minimum is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would have a wider type.
    const Case cases[] = {
        {"simple", 2009},
        {"negatif", -12},
        {"plus", 7},
        {"zeros", 7},
        {"espaces", 42},
        {"maximum", 2147483647},
        {"minimum", -2147483647 - 1},
        // no numbers, or none that fits an int
        {"trop_grand", 0},
        {"reel", 0},
        {"suffixe", 0},
        {"hexa", 0},
        {"deux_signes", 0},
        {"signe", 0},
        {"milieu", 0},
        {"vide", 0},
        {"absent", 0},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("/informations/entiers/") + c.element;
        EXPECT_EQ(ZARN_get_integer_value_from_xml(doc.xml, nullptr, path.c_str()), c.want)
            << path;
    }
}

TEST(XmlValues, DoubleGetterReadsTheWholeTextWithADotOrGivesZero) {
    Document doc(kFixtures + "values.xml");
    ASSERT_NE(doc.xml, nullptr);
    struct Case {
        const char* element;
        double want;
    };
    const Case cases[] = {
        {"pi", 3.14},
        {"entier", 7.0},
        {"exposant", 2e10},
        {"negatif", -0.5},
        {"plus", 2.5},
        {"point", 0.5},
        {"espaces", 1.25},
        // no numbers, or none that fits a double
        {"virgule", 0.0},
        {"unite", 0.0},
        {"infini", 0.0},
        {"nan", 0.0},
        {"trop_grand", 0.0},
        {"hexa", 0.0},
        {"vide", 0.0},
        {"absent", 0.0},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("/informations/reels/") + c.element;
        // The comparison is exact, without tolerance: the getter must give the very double the
        // compiler makes of the literal, for example for 3.14.
        EXPECT_EQ(ZARN_get_double_value_from_xml(doc.xml, nullptr, path.c_str()), c.want)
            << path;
    }
}

TEST(XmlValues, DoubleGetterIgnoresTheLocale) {
    // A French locale writes 3,14; the file's 3.14 must still read as 3.14. The locale is
    // compiled into a private directory, as none may be installed.
    TempDir dir;
    const std::string compile = "localedef -i fr_FR -f ISO-8859-1 '" + dir.path +
                                "/fr_FR.ISO-8859-1' >/dev/null 2>&1";
    if (std::system(compile.c_str()) != 0) GTEST_SKIP() << "localedef cannot make fr_FR";
    // glibc looks in LOCPATH when it loads a locale, so the variable has to be set before
    // setlocale is called.
    setenv("LOCPATH", dir.path.c_str(), 1);
    // The result is kept and asserted only after the locale is restored; a fatal assertion here
    // would return and leave the French locale in force for later tests.
    const bool french = setlocale(LC_NUMERIC, "fr_FR.ISO-8859-1") != nullptr;
    char shown[16];
    // Printing 3.14 proves that the decimal comma is really active; without that the test could
    // pass under the C locale and show nothing.
    std::snprintf(shown, sizeof shown, "%.2f", 3.14);
    Document doc(kFixtures + "values.xml");
    const double pi = ZARN_get_double_value_from_xml(doc.xml, nullptr, "/informations/reels/pi");
    // The mirror case: a number written with a comma stays refused even where the locale would
    // accept it.
    const double comma =
        ZARN_get_double_value_from_xml(doc.xml, nullptr, "/informations/reels/virgule");
    // Locale and environment belong to the whole process, so both are put back before the first
    // assertion that can leave the test.
    setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    ASSERT_TRUE(french);
    ASSERT_STREQ(shown, "3,14");  // the locale is in force
    EXPECT_EQ(pi, 3.14);
    EXPECT_EQ(comma, 0.0);
}

TEST(XmlValues, BadPathsCountAsMissingWithoutMessage) {
    Document doc(kFixtures + "values.xml");
    ASSERT_NE(doc.xml, nullptr);
    std::string deep_path;
    // 2000 steps of 13 characters make a path of 26000 characters, far deeper than the document.
    for (int i = 0; i < 2000; ++i) deep_path += "/informations";
    // Opened and never closed: a parser that recursed for each parenthesis would go 100000 levels
    // down.
    const std::string parentheses(100000, '(');
    // The count() and string() entries are valid XPath, but they yield a number and a string
    // instead of elements, and so count as missing too.
    const std::string paths[] = {
        "",
        "/",
        "///",
        "/informations/[",
        "/informations/nom programme",
        "@@",
        "count(/informations)",
        "string(/informations/nom_programme)",
        deep_path,
        parentheses,
    };
    for (const std::string& path : paths) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(ZARN_get_integer_value_from_xml(doc.xml, nullptr, path.c_str()), 0);
        EXPECT_EQ(ZARN_get_double_value_from_xml(doc.xml, nullptr, path.c_str()), 0.0);
        char* text = ZARN_get_string_value_from_xml(doc.xml, nullptr, path.c_str());
        const std::string error = testing::internal::GetCapturedStderr();
        // "/" names the document itself: it has text, but it is no number.
        if (path != "/") {
            EXPECT_EQ(text, nullptr) << path.substr(0, 40);
        }
        // Does nothing for the null of a missing path, and releases the string that "/" gives.
        free(text);
        EXPECT_EQ(error, "") << path.substr(0, 40);
    }
    EXPECT_EQ(ZARN_get_string_value_from_xml(doc.xml, nullptr, nullptr), nullptr);
    EXPECT_EQ(ZARN_get_integer_value_from_xml(doc.xml, nullptr, nullptr), 0);
}

TEST(XmlValues, StringsAreTheCallersAndOutliveTheDocument) {
    ZARN_Xml* xml = ZARN_load_xml((kFixtures + "values.xml").c_str());
    ASSERT_NE(xml, nullptr);
    char* first = ZARN_get_string_value_from_xml(xml, nullptr, "/informations/doublon");
    char* again = ZARN_get_string_value_from_xml(xml, nullptr, "/informations/doublon");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(first, again);  // a new string each time
    first[0] = 'P';           // the caller may change it without changing the document
    // Freed before the strings are read: the comparisons below would touch released memory if the
    // getter returned pointers into the document.
    ZARN_free_xml(xml);
    EXPECT_STREQ(first, "Premier");
    EXPECT_STREQ(again, "premier");
    free(first);
    free(again);
}

TEST(XmlValues, OtherEncodingsComeBackInUtf8) {
    TempDir dir;
    // "Élève" in Latin-1, declared so.
    const std::string latin1 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a><b>\xC9l\xE8ve</b></a>";
    // "Été" in UTF-16 little-endian with its byte order mark.
    const std::string utf8 = "<a><b>Été</b></a>";
    // The text carries no XML declaration, so the byte order mark is what announces UTF-16
    // little-endian.
    std::string utf16 = "\xFF\xFE";
    for (size_t i = 0; i < utf8.size();) {
        unsigned code = static_cast<unsigned char>(utf8[i]);
        size_t length = 1;
        if (code >= 0xC0) {  // two-byte sequences only in this text
            // Joins five bits of the lead byte with six of the next: "É" is C3 89, giving (3 << 6)
            // | 9 = 0xC9.
            code = ((code & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            length = 2;
        }
        // Little-endian puts the low byte first. The high byte is 0 for each character here, so
        // 0xC9 becomes C9 00.
        utf16 += char(code & 0xFF);
        utf16 += char(code >> 8);
        i += length;
    }
    Document from_latin1(dir.write("latin1.xml", latin1));
    Document from_utf16(dir.write("utf16.xml", utf16));
    EXPECT_EQ(from_latin1.text("/a/b"), "Élève");
    EXPECT_EQ(from_utf16.text("/a/b"), "Été");
}

TEST(XmlValues, BytesThatAreNotUtf8InAFileThatSaysUtf8ComeBackReplaced) {
    TempDir dir;
    // Latin-1 "é", a lone continuation byte, a truncated sequence and an overlong "/", in a
    // file that declares UTF-8; the valid "ü" between them stays.
    Document doc(dir.write("wrong.xml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                           "<a><b>caf\xE9 \x80 \xC3\xBC \xE2\x82 \xC0\xAF</b></a>"));
    // One mark stands for each rejected byte, not for each bad sequence, so the truncated E2 82
    // and the overlong C0 AF count two apiece: six marks in all.
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    EXPECT_EQ(doc.text("/a/b"), "caf" + r + " " + r + " \xC3\xBC " + r + r + " " + r + r);
}

// ------------------------------------------------------------------ files that do not load

TEST(XmlLoad, MissingOrBrokenFilesGiveOneLineAndNull) {
    TempDir dir;
    const std::string big = dir.path + "/gros.xml";
    {
        const int fd = open(big.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        // ftruncate sets the length without writing data, so the file is 16777217 bytes long for
        // the loader yet takes almost no disk space.
        ASSERT_EQ(ftruncate(fd, (off_t(16) << 20) + 1), 0);  // 16 MiB and one byte, sparse
        close(fd);
    }
    const std::string fifo = dir.path + "/tube.xml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);

    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {dir.path + "/absent.xml", "introuvable"},
        {kFixtures + "malformed.xml", "ligne 3"},
        {dir.write("vide.xml", ""), "aucun élément racine"},
        {dir.write("texte.xml", "pas du XML"), "aucun élément racine"},
        {dir.write("coupe.xml", "<a><b>texte"), "mal formé"},
        {dir.write("deux_racines.xml", "<a/><b/>"), "plusieurs éléments racines"},
        {big, "trop gros"},
        {fifo, "pas un fichier ordinaire"},         // must not wait for a writer
        {"/dev/zero", "pas un fichier ordinaire"},  // must not read without end
        {dir.path, "répertoire"},
    };
    for (const Case& c : cases) {
        // A non-null start, never dereferenced, so that the null checked below can only come from
        // the load.
        ZARN_Xml* xml = reinterpret_cast<ZARN_Xml*>(1);
        const std::string error = load_and_capture_error(c.path, &xml);
        EXPECT_EQ(xml, nullptr) << c.path;
        ZARN_free_xml(xml);
        // Finding the prefix at position 0 with rfind means that the message starts with it.
        EXPECT_EQ(error.rfind("ZARN : ", 0), 0u) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A single newline means a single line, even where the XML parser has several complaints
        // about the file.
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    }
    ZARN_Xml* xml = nullptr;
    EXPECT_NE(load_and_capture_error("", &xml), "");
    EXPECT_EQ(xml, nullptr);
    // The helper takes a std::string, which cannot be built from null, so the null path is tried
    // with a capture of its own.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZARN_load_xml(nullptr), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

TEST(XmlLoad, EveryGetterAcceptsTheNullOfAFailedLoad) {
    // The load is expected to complain; capturing keeps its message out of the test output.
    testing::internal::CaptureStderr();
    ZARN_Xml* xml = ZARN_load_xml("./data/configuration_files/pas_la.xml");
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(xml, nullptr);
    EXPECT_EQ(ZARN_get_string_value_from_xml(xml, nullptr, "/informations/nom_programme"),
              nullptr);
    EXPECT_EQ(ZARN_get_integer_value_from_xml(xml, nullptr, "/informations/annee_production"),
              0);
    EXPECT_EQ(ZARN_get_double_value_from_xml(xml, nullptr, "/informations/reel_prefere"), 0.0);
    ZARN_free_xml(xml);
}

TEST(XmlLoad, TheRepositorysInformationsFileHoldsTheThreeValues) {
    Document doc("./data/configuration_files/informations.xml");
    ASSERT_NE(doc.xml, nullptr);
    const std::string name = doc.text("/informations/nom_programme");
    EXPECT_NE(name, "(null)");
    // C3 is the UTF-8 lead byte of the letters from U+00C0 to U+00FF, which include é, è and à.
    EXPECT_NE(name.find("\xC3"), std::string::npos) << "accented letters expected: " << name;
    // Any positive year will do, so the data file's value may change; 0 would mean missing or
    // unreadable.
    EXPECT_GT(ZARN_get_integer_value_from_xml(doc.xml, nullptr, "/informations/annee_production"),
              0);
    EXPECT_NE(ZARN_get_double_value_from_xml(doc.xml, nullptr, "/informations/reel_prefere"),
              0.0);
}

// ------------------------------------------------------------------ hostile files

TEST(XmlHostile, ExternalEntitiesAreNeitherReadNorFetched) {
    Document doc(kFixtures + "external_entity.xml");
    ASSERT_NE(doc.xml, nullptr);
    const std::string text = doc.text("/informations/nom_programme");
    EXPECT_EQ(text, "&secret;");  // left as written
    EXPECT_EQ(text.find("root:"), std::string::npos);
    // The entity does not cost the rest of the document: another element still reads normally.
    EXPECT_EQ(ZARN_get_integer_value_from_xml(doc.xml, nullptr, "/informations/annee_production"),
              2009);
}

TEST(XmlHostile, NothingIsFetchedFromTheNetwork) {
    // A listening socket on a port of our own: any fetch of the DTD or entity would show up
    // as a pending connection.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at zero by the initialisation, so the system picks a free one; getsockname
    // then tells which.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // No accept is needed: the system completes incoming connections by itself and queues them on
    // the listening socket.
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    TempDir dir;
    // Three separate reasons to fetch: the external DTD, the entity e used in the text, and the
    // parameter entity p expanded inside the internal subset.
    const std::string file = dir.write(
        "distant.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"" + url + "/a.dtd\" [\n" +
                           "<!ENTITY e SYSTEM \"" + url + "/e\">\n<!ENTITY % p SYSTEM \"" + url +
                           "/p\">\n%p;\n]>\n<a><b>&e;</b></a>\n");
    {
        Document doc(file);
        ASSERT_NE(doc.xml, nullptr);
        EXPECT_EQ(doc.text("/a/b"), "&e;");
    }
    // A listening socket becomes readable when a connection waits in its queue. The document is
    // already freed, so a connection made while loading, reading or freeing would be seen; 0 means
    // that the 200 ms passed without one.
    pollfd pending{listener, POLLIN, 0};
    EXPECT_EQ(poll(&pending, 1, 200), 0) << "the library connected to " << url;
    close(listener);
}

TEST(XmlHostile, NestedEntitiesAreNotExpanded) {
    const auto start = std::chrono::steady_clock::now();
    Document doc(kFixtures + "billion_laughs.xml");
    ASSERT_NE(doc.xml, nullptr);
    // The reference comes back as written, which shows that no level of the nesting was expanded.
    EXPECT_EQ(doc.text("/informations/nom_programme"), "&lol9;");
    EXPECT_EQ(doc.text("/informations/annee_production"), "2009");
    // The limit covers the load and both reads, where an expansion could hide in either.
    EXPECT_LT(seconds_since(start), 1.0);
}

TEST(XmlHostile, DeeplyNestedDocumentsLoadSearchAndFree) {
    // A million nested elements: anything that recursed once per level would exhaust the
    // stack here.
    const int depth = 1000000;
    std::string content;
    // Each level takes 3 bytes to open and 4 to close. The total of about 7 million bytes stays
    // below the 16 MiB size at which files are known here to load.
    content.reserve(size_t(depth) * 7 + 32);
    for (int i = 0; i < depth; ++i) content += "<a>";
    content += "<b> fond </b>";
    for (int i = 0; i < depth; ++i) content += "</a>";
    TempDir dir;
    const std::string file = dir.write("profond.xml", content);

    const auto start = std::chrono::steady_clock::now();
    {
        Document doc(file);
        ASSERT_NE(doc.xml, nullptr);
        EXPECT_EQ(doc.text("/a"), "fond");  // all the text, a million levels down
        EXPECT_EQ(doc.text("/a/a/a"), "fond");
        EXPECT_EQ(doc.text("//b"), "fond");  // a search through every level
        // A path step goes down to direct children only, and b lies a million levels lower.
        EXPECT_EQ(doc.text("/a/b"), "(null)");
    }
    // Document's scope has ended, so the time includes freeing the whole tree as well as the
    // searches.
    EXPECT_LT(seconds_since(start), 10.0);
}

TEST(XmlHostile, WideDocumentsAndLongTextsAreRead) {
    std::string content = "<a>";
    // The elements sought come after these 200000 siblings, so a lookup has to get past all of
    // them.
    for (int i = 0; i < 200000; ++i) content += "<c/>";
    // 4 << 20 is 4194304 characters in a single text; the getter must return it whole, since the
    // comparison below is with the full string.
    const std::string long_text(4 << 20, 'x');
    content += "<b>" + long_text + "</b><n>12</n></a>";
    TempDir dir;
    Document doc(dir.write("large.xml", content));
    ASSERT_NE(doc.xml, nullptr);
    EXPECT_EQ(doc.text("/a/b"), long_text);
    EXPECT_EQ(ZARN_get_integer_value_from_xml(doc.xml, nullptr, "/a/n"), 12);
}
