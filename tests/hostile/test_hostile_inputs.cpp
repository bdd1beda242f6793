// Hostile input: files that a student picks by mistake or that are made to hurt (FIFOs,
// devices, decompression bombs, huge declared sizes, books that multiply memory or lead out of
// their directory, names that are not UTF-8). Each case is made here, then loaded by the
// helper program in a fresh process (fork and exec, so no SDL state is shared), under a time
// limit and a memory limit. The case must end in time, give its failed value, and write one
// line on standard error: valid UTF-8, French, naming the real reason.
// Each case prints its time and peak memory. To measure another build of the library with the
// same cases, name its helper in ZARN_HOSTILE_HELPER (and a memory limit in MiB in
// ZARN_HOSTILE_MEMORY_MIB).
#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

namespace {

using namespace hostile;

constexpr long kPeakLimitMiB = 400;  // resident memory actually used, plain build

// ---------------------------------------------------------------- making the files

std::string big_endian(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
std::string little_endian_16(uint16_t v) { return {char(v), char(v >> 8)}; }
std::string little_endian_32(uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

std::string png_chunk(const char* type, const std::string& data) {
    std::string body = std::string(type, 4) + data;
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    return big_endian(uint32_t(data.size())) + body + big_endian(crc);
}

// A whole, valid PNG of `width` x `height` black pixels (8-bit RGBA, or 1-bit grey for the
// big ones, whose rows are deflated one at a time so that the test itself stays small).
std::string png(uint32_t width, uint32_t height, bool one_bit_grey) {
    const size_t row = one_bit_grey ? 1 + (width + 7) / 8 : 1 + size_t(width) * 4;
    std::string ihdr = big_endian(width) + big_endian(height);
    ihdr += one_bit_grey ? std::string("\x01\x00\x00\x00\x00", 5) : std::string("\x08\x06\x00\x00\x00", 5);
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<unsigned char> in(row, 0), out(1 << 16);
    std::string idat;
    for (uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = in.data();
        z.avail_in = last ? 0 : uInt(row);
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return std::string("\x89PNG\r\n\x1A\n", 8) + png_chunk("IHDR", ihdr) + png_chunk("IDAT", idat) +
           png_chunk("IEND", "");
}

// A GIF whose logical screen and one frame declare `frame_w` x `frame_h` (the screen
// `screen_w` x `screen_h`), with a one-pixel image's worth of data.
std::string gif(uint16_t screen_w, uint16_t screen_h, uint16_t frame_w, uint16_t frame_h) {
    std::string g = "GIF89a" + little_endian_16(screen_w) + little_endian_16(screen_h);
    g += std::string("\x00\x00\x00", 3);  // no colour table
    g += "\x2C" + std::string(4, '\0') + little_endian_16(frame_w) + little_endian_16(frame_h);
    g += std::string("\x00\x02\x02\x4C\x01\x00\x3B", 7);  // code size 2, one block, trailer
    return g;
}

// A 100 x 100 GIF whose codes (2-bit pixels) build a table where two entries are each
// other's prefix, then ask for one of them: a decoder that follows prefixes without a bound
// loops for ever, writing past its stack.
std::string gif_codes_in_a_circle() {
    std::string g = "GIF89a" + little_endian_16(100) + little_endian_16(100);
    g += std::string("\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 9);  // two colours
    g += "\x2C" + std::string(4, '\0') + little_endian_16(100) + little_endian_16(100) + '\0';
    // clear, 0, 0, 0, then 10 (past the table), 9, 0, 9 and the end code
    g += std::string("\x02\x04\x04\xA0\x09\x59\x00\x3B", 8);
    return g;
}

// A BMP header that declares `width` x `height` 24-bit pixels, with none of them.
std::string bmp(int32_t width, int32_t height) {
    std::string info = little_endian_32(40) + little_endian_32(uint32_t(width)) +
                       little_endian_32(uint32_t(height)) + little_endian_16(1) + little_endian_16(24) +
                       std::string(24, '\0');
    return "BM" + little_endian_32(uint32_t(14 + info.size())) + std::string(4, '\0') +
           little_endian_32(uint32_t(14 + info.size())) + info;
}

// A JPEG whose frame header, after a thousand comment segments, declares `width` x `height`.
std::string jpeg(uint16_t width, uint16_t height) {
    std::string j("\xFF\xD8", 2);
    for (int i = 0; i < 1000; ++i) j += std::string("\xFF\xFE\x00\x06", 4) + "note";
    j += std::string("\xFF\xC0\x00\x0B\x08", 5);
    j += {char(height >> 8), char(height), char(width >> 8), char(width)};
    j += std::string("\x01\x01\x11\x00\xFF\xD9", 6);
    return j;
}

// A WAV header of 8 kHz mono 8-bit sound followed by `bytes` of silence, made sparse.
void wav(const std::string& name, uint32_t bytes) {
    std::string w = "RIFF" + little_endian_32(36 + bytes) + "WAVEfmt " + little_endian_32(16) +
                    little_endian_16(1) + little_endian_16(1) + little_endian_32(8000) +
                    little_endian_32(8000) + little_endian_16(1) + little_endian_16(8) + "data" +
                    little_endian_32(bytes);
    write_file(name, w);
    ASSERT_EQ(truncate((g_directory + "/" + name).c_str(), off_t(w.size() + bytes)), 0);
}

std::string book(const std::string& sequences) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animation_book>\n" + sequences +
           "</animation_book>\n";
}

std::string frames(int count, const std::string& frame) {
    std::string out;
    for (int i = 0; i < count; ++i) out += frame;
    return out;
}

void make_files() {
    char pattern[] = "/tmp/zarn_hostile_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_directory = pattern;
    const std::string d = g_directory + "/";
    for (const char* sub : {"images", "sounds"}) ASSERT_EQ(mkdir((d + sub).c_str(), 0755), 0);
    for (const char* fifo : {"fifo.png", "fifo.ttf", "fifo.ogg", "fifo_music.ogg", "fifo.xml",
                             "images/fifo.png"})
        ASSERT_EQ(mkfifo((d + fifo).c_str(), 0644), 0) << fifo;

    // images
    write_file("screen.gif", gif(65535, 65535, 1, 1));
    write_file("frame.gif", gif(1, 1, 65535, 65535));
    write_file("circle.gif", gif_codes_in_a_circle());
    write_file("huge.png", png(20000, 20000, true));
    write_file("many_pixels.png", png(8192, 8192, true));
    write_file("huge.bmp", bmp(100000, -100000));
    write_file("huge.jpg", jpeg(65000, 65000));
    write_file("image.tga", std::string("\x00\x00\x02", 3) + std::string(9, '\0') +
                                little_endian_16(2) + little_endian_16(2) + "\x20\x08" +
                                std::string(16, '\x7F'));
    write_file("image.svg",
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" "
               "height=\"100000\"><rect width=\"100000\" height=\"100000\"/></svg>\n");
    write_file("empty.png", "");
    write_file("caf\xE9\xFF.png", "pas une image");
    // files far larger than any image or font, made sparse: nothing of them is read
    for (const char* name : {"sparse.png", "sparse.ttf"}) {
        write_file(name, png(1, 1, false));
        ASSERT_EQ(truncate((d + name).c_str(), off_t(300) << 20), 0);
    }

    // fonts and sounds
    write_file("words.ttf", "pas une police du tout");
    write_file("words.ogg", "pas un son du tout, ni une musique");
    wav("long.wav", 30u << 20);  // 30 MiB at 8 kHz: more than an hour, 560 MiB decoded

    // books: one picture of 1 x 1 and the examples' sound, a picture and a sound outside
    write_file("images/dot.png", png(1, 1, false));
    write_file("outside.png", png(1, 1, false));
    ASSERT_EQ(symlink("../outside.png", (d + "images/escape.png").c_str()), 0);
    ASSERT_EQ(symlink((d + "outside.png").c_str(), (d + "images/absolute.png").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", (d + "sounds/zero.ogg").c_str()), 0);
    ASSERT_EQ(symlink("fifo.png", (d + "images/fifo_link.png").c_str()), 0);
    std::ifstream walk(std::string(ZARN_SOURCE_DIR) + "/data/musics/walk.ogg", std::ios::binary);
    write_file("sounds/walk.ogg", std::string(std::istreambuf_iterator<char>(walk), {}));
    const std::string big = "<frame><image file=\"dot.png\" width=\"8192\" height=\"8192\"/></frame>\n";
    write_file("huge_rectangles.xml", book("<sequence name=\"s\">\n" + frames(40, big) + "</sequence>\n"));
    std::string budget;
    for (int i = 0; i < 40; ++i)
        budget += "<frame><image file=\"dot.png\" x=\"-" + std::to_string(i) +
                  "\" width=\"4096\" height=\"4096\"/></frame>\n";
    write_file("over_budget.xml", book("<sequence name=\"s\">\n" + budget + "</sequence>\n"));
    const std::string shared = "<frame><image file=\"dot.png\" x=\"-5\" width=\"2048\" height=\"2048\"/></frame>\n";
    write_file("shared_rectangles.xml", book("<sequence name=\"s\">\n" + frames(2000, shared) + "</sequence>\n"));
    write_file("many_frames.xml", book("<sequence name=\"s\">\n" +
                                       frames(200000, "<frame><image file=\"dot.png\"/></frame>\n") +
                                       "</sequence>\n"));
    write_file("outside_rectangle.xml",
               book("<sequence name=\"s\"><frame><image file=\"dot.png\" x=\"5\" width=\"4\" "
                    "height=\"4\"/></frame></sequence>\n"));
    write_file("escaping_link.xml",
               book("<sequence name=\"s\"><frame><image file=\"escape.png\"/></frame></sequence>\n"));
    write_file("absolute_link.xml",
               book("<sequence name=\"s\"><frame><image file=\"absolute.png\"/></frame></sequence>\n"));
    write_file("zero_sound.xml",
               book("<sequence name=\"s\"><frame><image file=\"dot.png\"/><sound file=\"zero.ogg\"/>"
                    "</frame></sequence>\n"));
    write_file("fifo_frame.xml",
               book("<sequence name=\"s\"><frame><image file=\"fifo_link.png\"/><sound file=\"walk.ogg\"/>"
                    "</frame></sequence>\n"));
    std::string names;
    for (int i = 0; i < 99999; ++i) names += "<sequence name=\"n" + std::to_string(i) + "\"/>\n";
    names += "<sequence name=\"n0\"/>\n";
    write_file("duplicate_names.xml", book(names));
}

// ---------------------------------------------------------------- running one case

bool valid_utf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2
                                   : (c & 0xF0) == 0xE0   ? 3
                                   : (c & 0xF8) == 0xF0   ? 4
                                                          : 0;
        if (length == 0 || i + length > n) return false;
        uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            code = code << 6 | (s[i + k] & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// What the decoders and runtimes say in English, which must never reach a line of ours.
const char* const kEnglish[] = {"Couldn't", "couldn't", "Unsupported", "unsupported", "Out of memory",
                                "failed", "std::", "cannot", "Error", "error:",
                                "No such", "ModPlug", "SDL_RWFromFile", "Not a ", "bad_alloc"};

// ---------------------------------------------------------------- the table

struct HostileCase {
    const char* name;
    std::vector<std::string> args;  // for the helper, paths relative to the files' directory
    const char* result;             // what the helper prints: "null" or "loaded"
    const char* reason;             // a part of the line: the real reason
};

const HostileCase kCases[] = {
    // FIFOs: opening one for reading waits for a writer, and reading it waits for data
    {"ImageFifo", {"image", "fifo.png"}, "null", "tube nommé"},
    {"FontFifo", {"font", "fifo.ttf", "20"}, "null", "tube nommé"},
    {"SoundFifo", {"sound", "fifo.ogg"}, "null", "tube nommé"},
    {"MusicFifo", {"music", "fifo_music.ogg"}, "null", "tube nommé"},
    {"XmlFifo", {"xml", "fifo.xml", "/a"}, "null", "tube nommé"},
    {"BookFrameFifo", {"book", "fifo_frame.xml", "images", "sounds"}, "loaded", "tube nommé"},
    // devices that never end
    {"SoundDevZero", {"sound", "/dev/zero"}, "null", "périphérique"},
    {"MusicDevZero", {"music", "/dev/zero"}, "null", "périphérique"},
    {"ImageDevZero", {"image", "/dev/zero"}, "null", "périphérique"},
    {"BookSoundLinkedToDevZero", {"book", "zero_sound.xml", "images", "sounds"}, "null", "hors de son répertoire"},
    // sizes declared in headers: refused before anything is decoded
    {"GifScreen65535", {"image", "screen.gif"}, "null", "65535 x 65535"},
    {"GifFrame65535", {"image", "frame.gif"}, "null", "65535 x 65535"},
    {"Png20000", {"image", "huge.png"}, "null", "20000 x 20000"},
    {"PngOverThePixelCount", {"image", "many_pixels.png"}, "null", "8192 x 8192"},
    {"Bmp100000", {"image", "huge.bmp"}, "null", "100000 x 100000"},
    {"JpegFrameAfterThousandSegments", {"image", "huge.jpg"}, "null", "65000 x 65000"},
    // data that a decoder would follow without end
    {"GifCodesInACircle", {"image", "circle.gif"}, "null", "codes enchaînés en boucle"},
    // files larger than the caps, refused unread
    {"ImageFileOf300MiB", {"image", "sparse.png"}, "null", "fichier trop gros (300 Mio, au plus 256 Mio)"},
    {"FontFileOf300MiB", {"font", "sparse.ttf", "20"}, "null", "fichier trop gros (300 Mio, au plus 64 Mio)"},
    // formats that are not read
    {"Tga", {"image", "image.tga"}, "null", "format d'image non reconnu"},
    {"Svg", {"image", "image.svg"}, "null", "SVG"},
    {"EmptyImage", {"image", "empty.png"}, "null", "fichier vide"},
    {"NotAFont", {"font", "words.ttf", "20"}, "null", "pas une police"},
    {"FontSize100000", {"font", ZARN_SOURCE_DIR "/data/font/Garuda-Oblique.ttf", "100000"}, "null", "taille 100000"},
    {"NotASound", {"sound", "words.ogg"}, "null", "format de son non reconnu"},
    {"NotAMusic", {"music", "words.ogg"}, "null", "format de son non reconnu"},
    {"SoundDecodingToHundredsOfMiB", {"sound", "long.wav"}, "null", "son trop long"},
    // books
    {"BookHugeRectangles", {"book", "huge_rectangles.xml", "images", "sounds"}, "null", "trop grand"},
    {"BookOverItsMemoryBudget", {"book", "over_budget.xml", "images", "sounds"}, "null", "mémoire permise"},
    {"BookManyFrames", {"book", "many_frames.xml", "images", "sounds"}, "null", "étapes"},
    {"BookRectangleOutsideItsPicture", {"book", "outside_rectangle.xml", "images", "sounds"}, "null", "entièrement hors"},
    {"BookLinkEscapingItsDirectory", {"book", "escaping_link.xml", "images", "sounds"}, "null", "hors de son répertoire"},
    {"BookAbsoluteLinkOutside", {"book", "absolute_link.xml", "images", "sounds"}, "null", "hors de son répertoire"},
    {"BookDuplicateNameAmong100000", {"book", "duplicate_names.xml", "images", "sounds"}, "null", "deux séquences"},
    // names and texts that are not UTF-8
    {"FileNameNotUtf8", {"image", "caf\xE9\xFF.png"}, "null", "caf\\xE9\\xFF.png"},
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class Hostile : public testing::TestWithParam<HostileCase> {
  protected:
    static void SetUpTestSuite() {
        if (g_directory.empty()) make_files();
    }
};

TEST_P(Hostile, EndsInTimeWithinMemoryWithOneFrenchLine) {
    const HostileCase& c = GetParam();
    ASSERT_FALSE(g_directory.empty());
    const HelperRun run = run_helper(c.args);
    std::printf("[ figures  ] %s: %.2f s, %ld MiB at peak\n", c.name, run.seconds, run.peak_mib);
    ASSERT_FALSE(run.timed_out) << "still running after " << kTimeLimitSeconds << " s";
    ASSERT_EQ(run.status, 0) << "the helper did not end normally; standard error:\n"
                             << run.err;
#ifndef ZARN_HOSTILE_ASAN
    EXPECT_LT(run.peak_mib, kPeakLimitMiB);
#endif
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.result);
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
    EXPECT_TRUE(valid_utf8(run.err)) << run.err;
    EXPECT_EQ(run.err.rfind("ZARN : ", 0), 0u) << run.err;
    for (const char* english : kEnglish) EXPECT_EQ(run.err.find(english), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << "expected « " << c.reason << " » in:\n"
                                                         << run.err;
}

INSTANTIATE_TEST_SUITE_P(Inputs, Hostile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// Pictures cut many times from one rectangle are shared: two thousand 2048 x 2048 frames load
// within the memory of a few.
TEST(HostileShared, RepeatedRectanglesShareOnePicture) {
    if (g_directory.empty()) make_files();
    const HelperRun run = run_helper({"book", "shared_rectangles.xml", "images", "sounds"});
    std::printf("[ figures  ] shared rectangles: %.2f s, %ld MiB at peak\n", run.seconds, run.peak_mib);
    ASSERT_FALSE(run.timed_out);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "loaded\n");
    EXPECT_EQ(run.err, "");
#ifndef ZARN_HOSTILE_ASAN
    EXPECT_LT(run.peak_mib, kPeakLimitMiB);
#endif
}

// The made files are removed at the end, FIFOs and links included.
class RemoveFiles : public testing::Environment {
  public:
    void TearDown() override {
        if (g_directory.empty()) return;
        nftw(
            g_directory.c_str(),
            [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
};
testing::Environment* const kRemoveFiles = testing::AddGlobalTestEnvironment(new RemoveFiles);

}  // namespace
