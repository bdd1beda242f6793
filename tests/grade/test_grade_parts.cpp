// zarn-grade's parts apart from any program: the perceptual comparison and its anti-aliasing
// rule, the escaping of untrusted text, the comparison of outputs, the slices of a class, the
// replay's report read back, and the scenario made from a crafted recording.
#include "grade.h"
#include "scenario_parse.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

using namespace zarn::grade;

namespace {

// Colours are 32-bit words with alpha in the top byte, then red, green and blue, so kRed has its
// 0xFF in bits 16 to 23. The tests below compare whole words, alpha included.
constexpr std::uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kRed = 0xFFFF0000;

// Pixels lie row after row in one vector. The sides are widened to std::size_t before the product,
// so it isn't computed in int.
Image filled(int w, int h, std::uint32_t colour) {
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(std::size_t(w) * std::size_t(h), colour);
    return image;
}

// There is no bounds check, so x and y must lie inside the image. In a 24-wide image, (9, 10) is
// entry 10 * 24 + 9 = 249.
void set(Image& image, int x, int y, std::uint32_t colour) {
    image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)] = colour;
}

// A black square on white, its left edge at `left`, with (when asked) a grey column of
// anti-aliasing before it, as a rasteriser draws a shape's soft edge.
Image square(int left, bool soft_edge, std::uint32_t grey = 0xFF808080) {
    // The counts expected in the comparison test rest on this geometry: a 24 by 24 ground, and a
    // square 8 columns wide over the 12 rows 6 to 17. Changing either means working those counts
    // out again.
    Image image = filled(24, 24, kWhite);
    for (int y = 6; y < 18; ++y) {
        for (int x = left; x < left + 8; ++x) set(image, x, y, kBlack);
        // The soft column is extra, outside the eight black ones, so `left` must be at least 1
        // when it is asked for, and at most 16 for the square to fit.
        if (soft_edge) set(image, left - 1, y, grey);
    }
    return image;
}

}  // namespace

TEST(GradeYiq, DistanceFollowsPerceptionAndIsSymmetric) {
    struct Case {
        std::uint32_t a, b;
        double low, high;  // as a share of the largest distance
    } const cases[] = {
        {kWhite, kWhite, 0, 0},
        {kBlack, kWhite, 0.9, 1},            // the largest distance lies between other colours
        {0xFF102030, 0xFF132333, 0, 0.001},  // three units off on each channel: barely seen
        {kRed, 0xFF00FF00, 0.3, 0.9},        // red against green: far
        {0x00000000, kWhite, 0, 0},          // transparent black is white once blended
    };
    for (const Case& c : cases) {
        // Dividing by the largest distance turns the raw delta into a share from 0 to 1, the unit
        // of the table's bounds.
        double d = yiq_delta(c.a, c.b) / kMaxYiqDelta;
        // The 1e-9 of slack on both bounds absorbs floating-point rounding, which matters for the
        // rows whose bound is exactly 0 or 1. The two colours are printed in hexadecimal on
        // failure.
        EXPECT_GE(d, c.low - 1e-9) << std::hex << c.a << " " << c.b;
        EXPECT_LE(d, c.high + 1e-9) << std::hex << c.a << " " << c.b;
        EXPECT_DOUBLE_EQ(yiq_delta(c.a, c.b), yiq_delta(c.b, c.a));
    }
    // Green weighs more than blue in brightness: the same step is further in green.
    EXPECT_GT(yiq_delta(0xFF000000, 0xFF004000), yiq_delta(0xFF000000, 0xFF000040));
}

TEST(GradeAntialiasing, TellsSoftEdgesFromDrawnPixels) {
    // The grey column is x = 9 and the black runs from x = 10 to 17. So (9, 10) has white on its
    // left and black on its right, while (13, 10) and (3, 3) have neighbours of their own colour
    // alone.
    Image soft = square(10, true);
    struct Case {
        const char* what;
        Image image;
        int x, y;
        bool antialiased;
    } const cases[] = {
        {"grey column between white and the black square", soft, 9, 10, true},
        {"inside the flat black square", soft, 13, 10, false},
        {"on the flat white ground", soft, 3, 3, false},
        {"a lone grey dot on white has no darker flat neighbour", [] {
             // All eight neighbours of the dot are white: there is a brighter side but no darker
             // one, so it has to count as a drawn pixel and not as an edge.
             Image i = filled(24, 24, kWhite);
             set(i, 12, 12, 0xFF808080);
             return i;
         }(),
         12, 12, false},
        {"a corner pixel is judged on its three neighbours", soft, 0, 0, false},
    };
    // The same image is passed as both arguments, so the verdict here depends on the pixel's
    // surroundings and not on a difference between two renderings.
    for (const Case& c : cases)
        EXPECT_EQ(is_antialiased(c.image, c.x, c.y, c.image), c.antialiased) << c.what;
}

TEST(GradeCompare, CountsOnlyPixelsOverTheThresholdOutsideAntialiasingAndMasks) {
    Image reference = square(10, true);
    // Only column 9 differs from the reference, over 12 rows, hence the 12 pixels expected as
    // anti-aliased and none over.
    Image lighter_edge = square(10, true, 0xFFA0A0A0);  // another rasteriser's soft edge
    Image colour_off = square(10, true);
    // The grey edge is left alone, so the solid black is the only thing that differs and the
    // threshold alone decides this case.
    for (auto& p : colour_off.pixels)
        if (p == kBlack) p = 0xFF030303;  // three units off
    // Black now fills columns 13 to 20 with grey in 12, against 10 to 17 with grey in 9. Columns
    // 10, 11, 18, 19 and 20 therefore swap black and white, 12 rows each, which gives 60 pixels
    // over. Columns 9 and 12 each meet a soft edge in one of the images and give the 24 set aside.
    Image moved = square(13, true);       // drawn three pixels to the right
    struct Case {
        const char* what;
        // A reference avoids copying the images; it is valid because they are locals declared
        // before the table and outlive it.
        const Image& other;
        // The threshold comes first, then the masks, each as x, y, width and height. {8, 0, 16,
        // 24} covers columns 8 to 23, and so every changed column from 9 to 20. Masked pixels
        // enter neither count, which is why that row expects 0 for anti-aliasing too.
        CompareOptions options;
        long over, antialiased;
    } const cases[] = {
        {"the same image", reference, {}, 0, 0},
        {"a few colour units off is under the threshold", colour_off, {}, 0, 0},
        {"a soft edge of another grey is anti-aliasing", lighter_edge, {}, 0, 12},
        // moved: five columns of solid pixels change, and the two soft edges are set aside
        {"the square moved: its uncovered and newly covered columns", moved, {}, 12 * 5, 12 * 2},
        {"the same, behind a mask over the square", moved, {0.1, {{8, 0, 16, 24}}}, 0, 0},
        {"a threshold of 0 still sets the edge aside", lighter_edge, {0.0, {}}, 0, 12},
    };
    for (const Case& c : cases) {
        Image diff;
        PixelCount n = compare_images(reference, c.other, c.options, &diff);
        EXPECT_EQ(n.over, c.over) << c.what;
        EXPECT_EQ(n.antialiased, c.antialiased) << c.what;
        ASSERT_EQ(diff.pixels.size(), reference.pixels.size()) << c.what;
        // The diff image must tell the same story as the counts: one red pixel for each one over,
        // one yellow for each one set aside. The inputs hold nothing but white, near-black and
        // greys, so these two colours can only be marks made by the comparison.
        long red = std::count(diff.pixels.begin(), diff.pixels.end(), 0xFFFF0000u);
        long yellow = std::count(diff.pixels.begin(), diff.pixels.end(), 0xFFFFD700u);
        EXPECT_EQ(red, c.over) << c.what;
        EXPECT_EQ(yellow, c.antialiased) << c.what;
    }
    // Images of other sizes differ everywhere.
    PixelCount n = compare_images(reference, filled(30, 24, kWhite), {}, nullptr);
    // The count is the whole area of the larger image, 720, and not just the 6 extra columns. The
    // null pointer shows that a caller may go without the diff image.
    EXPECT_EQ(n.over, 30 * 24);
}

TEST(GradeImages, PngAndLastFrameRoundTripAndBadFilesAreRefused) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/zarn-grade-images-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string dir = folder;
    Image image = square(10, true);
    set(image, 0, 0, 0x80123456);  // translucent: alpha kept
    std::string error;
    ASSERT_TRUE(save_png(dir + "/a.png", image, error)) << error;
    Image back;
    ASSERT_TRUE(load_png(dir + "/a.png", back, error)) << error;
    EXPECT_EQ(back.width, 24);
    EXPECT_EQ(back.pixels, image.pixels);

    // Writes the bytes as they are and returns the full path, so that a call to it can stand
    // directly as a loader's argument. The length comes from the string, so NUL bytes inside are
    // written as well.
    auto write = [&](const char* name, const std::string& bytes) {
        FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return dir + "/" + name;
    };
    // A last frame is an 8-byte signature, the width and the height as 32-bit little-endian
    // numbers, then four bytes per pixel. This one is 2 by 1 and takes 8 + 8 + 8 = 24 bytes.
    std::string raw = "ZARNIMG1";
    // The explicit length is needed: built from the bare literal, the string would stop at the
    // first NUL, after one byte.
    raw += std::string("\x02\0\0\0\x01\0\0\0", 8);
    raw += std::string("\x01\x02\x03\xFF\x04\x05\x06\xFF", 8);
    ASSERT_TRUE(load_last_frame(write("ok.raw", raw), back, error)) << error;
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.height, 1);
    // The first byte in the file is the lowest of the word: 01 02 03 FF reads back as 0xFF030201,
    // that is blue, green, red, alpha.
    EXPECT_EQ(back.pixels, (std::vector<std::uint32_t>{0xFF030201, 0xFF060504}));
    // Each file breaks one thing and must be refused for that reason. short.raw keeps 20 of the 24
    // bytes and so loses its last pixel. huge.raw announces a width of 2147483647 with no pixels
    // behind it, and must be refused for its size, not as a truncated file.
    struct Bad {
        const char* name;
        std::string bytes;
        const char* says;
    } const bad[] = {
        {"short.raw", raw.substr(0, 20), "tronquée"},
        {"magic.raw", "ZARNIMG2" + raw.substr(8), "en-tête"},
        {"huge.raw", "ZARNIMG1" + std::string("\xFF\xFF\xFF\x7F\x01\0\0\0", 8), "taille"},
        {"empty.raw", "", "en-tête"},
    };
    for (const Bad& b : bad) {
        // Cleared on each turn, so that a message left by the previous file cannot satisfy the
        // check below.
        error.clear();
        EXPECT_FALSE(load_last_frame(write(b.name, b.bytes), back, error)) << b.name;
        EXPECT_NE(error.find(b.says), std::string::npos) << b.name << ": " << error;
    }
    EXPECT_FALSE(load_png(write("not.png", "not a png"), back, error));
    EXPECT_NE(error.find("illisible"), std::string::npos) << error;
    EXPECT_EQ(thumbnail(filled(640, 480, kRed), 320).width, 320);
    // Shrinking a flat image has to give back exactly the same colour, alpha included.
    EXPECT_EQ(thumbnail(filled(640, 480, kRed), 320).pixels[0], kRed);
    // rmdir removes only an empty folder, so any file added to this test has to be listed here
    // too.
    for (const char* name : {"a.png", "ok.raw", "short.raw", "magic.raw", "huge.raw", "empty.raw", "not.png"})
        unlink((dir + "/" + name).c_str());
    rmdir(folder);
}

TEST(GradeRunPaths, AProgramsRunPathsAreReadFromItsFileWithItsOwnFolderForOrigin) {
    std::string program = ZARN_RUN_PATHS_PROGRAM;
    std::string folder = program.substr(0, program.rfind('/'));
    // The origin is replaced by the program's own folder, while the "/../" after it is kept
    // unresolved and the paths stay in their order in the file.
    EXPECT_EQ(library_run_paths(program), (std::vector<std::string>{folder + "/../zarn-lib", "/opt/zarn"}));
    // Not an ELF file, or none at all: nothing.
    EXPECT_TRUE(library_run_paths(ZARN_SOURCE_DIR "/tests/grade/hostile.c").empty());
    EXPECT_TRUE(library_run_paths("/nonexistent/program").empty());
}

TEST(GradeEscaping, UntrustedTextCannotBreakTheReports) {
    struct Case {
        std::string text, html, xml, json;
    } const cases[] = {
        {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;",
         "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;", "\"<script>alert('x')</script>\""},
        {"a & \"b\"", "a &amp; &quot;b&quot;", "a &amp; &quot;b&quot;", "\"a & \\\"b\\\"\""},
        {std::string("x\x01y\x1b[0m\tz\n", 10), std::string("x\x01y\x1b[0m\tz\n", 10), "xy[0m\tz\n",
         "\"x\\u0001y\\u001b[0m\\tz\\n\""},
        {"Zoé \xEF\xBF\xBE!", "Zoé \xEF\xBF\xBE!", "Zoé !", "\"Zoé \xEF\xBF\xBE!\""},  // U+FFFE: not XML
        {"\xC3(\xFF", "\xEF\xBF\xBD(\xEF\xBF\xBD", "\xEF\xBF\xBD(\xEF\xBF\xBD", "\"\xEF\xBF\xBD(\xEF\xBF\xBD\""},
        {"\xED\xA0\x80 \xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD",  // surrogate, overlong
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD",
         "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {std::string("back\\slash\0nul", 14), std::string("back\\slash\0nul", 14), "back\\slashnul",
         "\"back\\\\slash\\u0000nul\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escape_html(c.text), c.html);
        EXPECT_EQ(escape_xml(c.text), c.xml);
        // The JSON form includes its surrounding quotes, so it can be put in a document as a
        // complete value.
        EXPECT_EQ(json_string(c.text), c.json);
    }
}

TEST(GradeNames, CheckpointAndFolderNamesStayPlain) {
    struct Case {
        const char* name;
        bool valid;
    } const checkpoints[] = {
        {"question", true},
        {"attente_2-b", true},
        {"", false},
        {"../x", false},
        {"a b", false},
        {"é", false},
        {"x.png", false},
    };
    for (const Case& c : checkpoints) EXPECT_EQ(valid_checkpoint_name(c.name), c.valid) << c.name;
    // 64 characters is the longest name accepted; this pair pins both sides of the limit.
    EXPECT_TRUE(valid_checkpoint_name(std::string(64, 'a')));
    EXPECT_FALSE(valid_checkpoint_name(std::string(65, 'a')));
    // The name is the path's last component, a trailing slash being ignored. Replacement goes byte
    // by byte: "é" is two bytes in UTF-8, so with the space "Zoé Martin" gets three underscores. A
    // path such as "..", which names no usable folder, falls back to "rendu".
    struct Folder {
        const char* path;
        const char* name;
    } const folders[] = {
        {"rendus/alice/", "alice"},
        {"./bob.prog", "bob.prog"},
        {"/x/Zoé Martin", "Zo___Martin"},
        {"..", "rendu"},
        {"a/<b>&c", "_b__c"},
    };
    for (const Folder& f : folders) EXPECT_EQ(folder_name(f.path), f.name) << f.path;
}

TEST(GradeOutput, IdenticalSameButSpacesOrDifferentWithTheLines) {
    // Spaces are forgiven in amount, in kind (a tab for a space), at the end of a line and as
    // blank lines at the end, but not where they split a word. The diff stays empty unless the
    // verdict is `different`; its "-" lines come from the reference and its "+" lines from the
    // other output, numbered from 1.
    struct Case {
        const char* reference;
        const char* other;
        OutputMatch match;
        const char* diff;
    } const cases[] = {
        {"a\nb\n", "a\nb\n", OutputMatch::identical, ""},
        {"total : 3\n", "total :  3  \n\n", OutputMatch::same_but_spaces, ""},
        {"a b\n", "a\tb", OutputMatch::same_but_spaces, ""},
        {"x\ny\nz\n", "x\nY\nz\n", OutputMatch::different, "- 2: y\n+ 2: Y\n"},
        {"un\ndeux\n", "un\n", OutputMatch::different, "- 2: deux\n"},
        {"ab\n", "a b\n", OutputMatch::different, "- 1: ab\n+ 1: a b\n"},  // a space inside a word
    };
    for (const Case& c : cases) {
        std::string diff;
        EXPECT_EQ(compare_output(c.reference, c.other, &diff), c.match) << c.other;
        EXPECT_EQ(diff, c.diff) << c.other;
    }
    // A long diff is cut, saying how much is left out.
    std::string many_a, many_b;
    // All 300 lines differ and each gives a "-" and a "+" line, 600 in total. With the limit of 10
    // passed below, 590 are left out.
    for (int i = 0; i < 300; ++i) many_a += "a" + std::to_string(i) + "\n", many_b += "b\n";
    std::string diff;
    compare_output(many_a, many_b, &diff, 10);
    EXPECT_NE(diff.find("… et 590 autres lignes"), std::string::npos) << diff;
}

TEST(GradeShard, SlicesCoverTheClassOnceAndStayStable) {
    struct Case {
        const char* text;
        bool valid;
        int index, count;
    } const cases[] = {
        {"1/1", true, 1, 1},
        {"3/4", true, 3, 4},
        {"0/4", false, 0, 0},
        {"5/4", false, 0, 0},
        {"1/0", false, 0, 0},
        {"2", false, 0, 0},
        {"a/b", false, 0, 0},
        {"1/9999999", false, 0, 0},
        {"/3", false, 0, 0},
        {"-1/3", false, 0, 0},
    };
    for (const Case& c : cases) {
        // A slice is written index/count, with the index running from 1 to the count, so both 0/4
        // and 5/4 are refused.
        Shard s;
        EXPECT_EQ(parse_shard(c.text, s), c.valid) << c.text;
        if (c.valid) {
            // Folds the two fields into one number so that a single check covers both: 3/4 becomes
            // 3004.
            EXPECT_EQ(s.index * 1000 + s.count, c.index * 1000 + c.count) << c.text;
        }
    }
    std::vector<std::string> cls;
    for (char c = 'a'; c <= 'k'; ++c) cls.push_back(std::string(1, c));  // 11
    std::vector<std::string> all;
    for (int k = 1; k <= 3; ++k) {
        auto slice = shard_slice(cls, {k, 3});
        // Eleven names in three slices make 4, 4 and 3: sizes may differ by one at most.
        EXPECT_GE(slice.size(), 3u);
        EXPECT_LE(slice.size(), 4u);
        all.insert(all.end(), slice.begin(), slice.end());
    }
    // The slices interleave, so their union comes out as a, d, g, j, b and so on. Once sorted it
    // must equal the class exactly, which would show up a name missing or given twice.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, cls);
    // Slice 2 of 3 takes the 2nd, 5th, 8th and 11th names. The rule depends on position alone, so
    // a 12th name goes to slice 3 and leaves this one as it was; inserting a name earlier in the
    // list would shift those after it.
    EXPECT_EQ(shard_slice(cls, {2, 3}), (std::vector<std::string>{"b", "e", "h", "k"}));
    cls.push_back("l");  // a late submission at the end moves no one
    EXPECT_EQ(shard_slice(cls, {2, 3}), (std::vector<std::string>{"b", "e", "h", "k"}));
}

TEST(GradeReplayReport, ReadsCheckpointsAndTheLastLineAndDropsForgedNames) {
    ReplayReport r = parse_replay_report(
        "programme : 1c2f\n"
        "checkpoint question hachage=00112233aabbccdd virtuel_ms=120\n"
        "checkpoint ../../etc hachage=00112233aabbccdd virtuel_ms=1\n"
        "checkpoint court hachage=0011 virtuel_ms=1\n"
        "checkpoint question hachage=ffffffffffffffff virtuel_ms=999\n"
        "checkpoint fin hachage=FFEEDDCCBBAA9988 virtuel_ms=3000\n"
        "fin : raison=scénario-terminé appels=812 images=40 écarts=0 virtuel_ms=13000 réel_ms=85 verdict=identique\n");
    // Two of the five checkpoint lines remain: the name holding a path and the four-digit hash are
    // dropped, and the second "question" doesn't replace the first. This must be an ASSERT, since
    // the lines below index the vector.
    ASSERT_EQ(r.checkpoints.size(), 2u);
    EXPECT_EQ(r.checkpoints[0].name, "question");
    EXPECT_EQ(r.checkpoints[0].hash, "00112233aabbccdd");
    EXPECT_EQ(r.checkpoints[0].virtual_ms, 120);
    EXPECT_EQ(r.checkpoints[1].name, "fin");
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.reason, "scénario-terminé");
    EXPECT_EQ(r.calls, 812);
    EXPECT_EQ(r.frames, 40);
    EXPECT_EQ(r.gaps, 0);
    EXPECT_EQ(r.virtual_ms, 13000);
    EXPECT_EQ(r.real_ms, 85);
    EXPECT_TRUE(r.synchronised);
    // Only the line starting with "fin :" marks the replay as ended; without it, the checkpoints
    // read so far don't make a complete report.
    EXPECT_FALSE(parse_replay_report("checkpoint a hachage=0011223344556677\n").ended);
    EXPECT_FALSE(parse_replay_report("fin : raison=limite verdict=DÉSYNCHRONISÉ\n").synchronised);
}

TEST(GradeScenarioFrom, WaitsBecomeCheckpointsAndPollingBecomesTimes) {
    // Each input line gives the call's number, its time in milliseconds, the function and the
    // event. Calls 3 and 4 are waits, so each becomes one idle and one checkpoint, even with
    // several events under the same number. The events polled by ZARN_get_event get an "at" with
    // their time instead. The mouse position read at the start becomes the header's pointer.
    const char* recording =
        "ZARN-RECORD 1\n"
        "format 1\n"
        "seed 7\n"
        "start 2024-03-18 09:59:58\n"
        "---\n"
        "@1 0 ZARN_create_window W 640 480\n"
        "@2 5 ZARN_get_mouse_position p 320 240\n"
        "@3.0 900 ZARN_wait_keyboard K 97 0 d -1 0\n"  // a, its text follows
        "@3.0 900 ZARN_wait_keyboard T 0 \"a\"\n"
        "@3.1 980 ZARN_wait_keyboard K 97 0 u 0 0\n"
        "@4.0 1500 ZARN_wait_mouse M 10 10\n"
        "@4.0 1500 ZARN_wait_mouse M 200 220\n"
        "@4.0 1500 ZARN_wait_mouse B 1 0 d 200 220\n"
        "@4.1 1600 ZARN_wait_mouse B 1 0 u 200 220\n"
        "@9.0 2400 ZARN_get_event K 13 0 d 13 0\n"  // Return, then its repeat
        "@9.0 2400 ZARN_get_event K 13 0 d 13 1\n"
        "@10.0 2450 ZARN_get_event K 13 0 u 13 0\n"
        "@11.0 2450 ZARN_get_event K 9999 0 d 0 0\n"
        "@11.0 2450 ZARN_get_event T 0 \"Zo\\xc3\\xa9 \\\"x\\\"\"\n"
        "@12.0 2600 ZARN_get_event Q\n"
        "@13 2601 ZARN_get_time t 2601\n"
        "end 13 2700\n";
    std::string scenario, error;
    ASSERT_TRUE(scenario_from_recording(recording, scenario, error)) << error;
    // Events are condensed on the way. The press of "a" and its text become one "type", its
    // release disappears, and of two moves in a row the last remains. A press and a release at the
    // same point make one "click", and the repeat of Return is dropped. Everything at 2450 shares
    // one "at".
    EXPECT_EQ(scenario,
              "ZARN-SCENARIO 1\n"
              "# scénario tiré d'un enregistrement\n"
              "seed 7\n"
              "date 2024-03-18 09:59:58\n"
              "pointer 320 240\n"
              "---\n"
              "idle\ncheckpoint attente1\n"
              "type \"a\"\n"
              "idle\ncheckpoint attente2\n"
              "move 200 220\n"
              "click 200 220 left\n"
              "at 2400\n"
              "press RETURN\n"
              "at 2450\n"
              "release RETURN\n"
              "# touche 9999 sans nom, laissée de côté\n"
              "type \"Zo\xC3\xA9 \\\"x\\\"\"\n"  // decoded: the scenario takes UTF-8 as it is
              "at 2600\n"
              "close\n");
    // The library's reader of scenarios takes it as it is.
    zarn::scenario::Scenario parsed;
    ASSERT_TRUE(zarn::scenario::parse(scenario, parsed, error)) << error;
    EXPECT_EQ(parsed.header.seed, 7u);
    EXPECT_EQ(parsed.header.pointer_x, 320);
    // The indices used below count steps from 0 after the "---": two waits of three steps each,
    // counting the text and the move, put the click at 6 and the press of RETURN at 8.
    ASSERT_EQ(parsed.steps.size(), 14u);  // the comment is no step
    EXPECT_EQ(parsed.steps[6].kind, zarn::scenario::StepKind::CLICK);
    EXPECT_EQ(parsed.steps[8].key, zarn::scenario::key_from_name("Return"));
    EXPECT_EQ(parsed.steps[11].text, "Zo\xC3\xA9 \"x\"");
}

TEST(GradeScenarioFrom, BadRecordingsAreRefusedWithTheirLine) {
    // `says` is looked for inside the message, and its line number counts the recording's lines
    // from 1, the header included. The line of 70000 characters must be refused for its length,
    // before its content is judged.
    struct Case {
        std::string recording;
        const char* says;
    } const cases[] = {
        {"", "ligne 1 : enregistrement vide"},
        {"ZARN-SCENARIO 1\n---\n", "ligne 1 : ce n'est pas un enregistrement"},
        {"ZARN-RECORD 2\n---\nend 0 0\n", "ligne 1 : version d'enregistrement inconnue"},
        {"ZARN-RECORD 1\nseed 1\n", "« --- » manquant"},
        {"ZARN-RECORD 1\n---\n@1 0 ZARN_get_event T 0 \"open\n", "ligne 3 : guillemet non fermé"},
        {"ZARN-RECORD 1\n---\n@x 0 ZARN_get_event Q\n", "ligne 3 : numéro d'appel"},
        {"ZARN-RECORD 1\n---\n@1 0 ZARN_get_event Q\nbonjour\n", "ligne 4 : enregistrement attendu"},
        {"ZARN-RECORD 1\n---\n@1 0 ZARN_get_event B x 0 d 1 1\n", "ligne 3 : bouton illisible"},
        {"ZARN-RECORD 1\n---\n@1 0 ZARN_get_event K a 0 d 0 0\n", "ligne 3 : touche illisible"},
        {"ZARN-RECORD 1\n---\n@1 0 ZARN_get_event M 99999999999999999 1\n", "ligne 3 : position"},
        {"ZARN-RECORD 1\n---\n" + std::string(70000, 'x') + "\n", "ligne 3 : ligne trop longue"},
    };
    for (const Case& c : cases) {
        std::string scenario, error;
        EXPECT_FALSE(scenario_from_recording(c.recording, scenario, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // What the scenario cannot take is made to fit: coordinates into the window's range,
    // control characters out of typed texts; a text with nothing left to type is a comment.
    std::string fitted, why;
    ASSERT_TRUE(scenario_from_recording(
        "ZARN-RECORD 1\n---\n@1.0 10 ZARN_get_event M -10 99999\n"
        "@1.0 10 ZARN_get_event T 0 \"\\x01a\\x7f\"\n"
        "@1.0 10 ZARN_get_event T 0 \"\\x1b\"\nend 1 10\n",
        fitted, why))
        << why;
    // One search over consecutive lines also proves their order and that the three events at 10 ms
    // share one "at". In "\x01a" the escape takes exactly two hexadecimal digits, so the "a" after
    // it is kept as text.
    EXPECT_NE(fitted.find("at 10\nmove 0 32767\ntype \"a\"\n# texte sans caractère à taper\n"), std::string::npos)
        << fitted;
    // A start date out of the calendar would make a scenario that the library refuses: told.
    EXPECT_FALSE(scenario_from_recording("ZARN-RECORD 1\nstart 2024-13-01 00:00:00\n---\nend 0 0\n", fitted, why));
    EXPECT_NE(why.find("le scénario obtenu serait refusé : ligne 3"), std::string::npos) << why;
    // Lines of spaces alone are blank lines, as empty ones are.
    ASSERT_TRUE(scenario_from_recording("ZARN-RECORD 1\n---\n \n\t \n@1.0 10 ZARN_get_event Q\nend 1 10\n", fitted, why))
        << why;
    EXPECT_NE(fitted.find("at 10\nclose\n"), std::string::npos) << fitted;
    // A session cut short keeps the inputs it has, and says so.
    std::string scenario, error;
    ASSERT_TRUE(scenario_from_recording("ZARN-RECORD 1\n---\n@1.0 10 ZARN_get_event Q\n", scenario, error));
    // It is the absence of the final "end" line that tells of the cut, and it only adds a comment
    // to the scenario, whereas a missing "---" has the recording refused.
    EXPECT_NE(scenario.find("at 10\nclose\n# enregistrement coupé"), std::string::npos) << scenario;
}
