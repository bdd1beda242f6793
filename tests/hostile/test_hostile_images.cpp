// Hostile images: progressive JPEGs whose scans would take minutes to decode, damaged PNGs,
// PNGs that make libpng warn or inflate a text chunk without end, and a program started with
// its standard error closed. Each case is made here and loaded by the helper program in a
// fresh process under a time and a memory limit; it must end in time, give its value, and
// write one French line when it fails, none when the file is valid.
// Each case prints its time and peak memory; ZARN_HOSTILE_HELPER names another build's helper.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

namespace {

using namespace hostile;

constexpr long kPeakLimitMiB = 400;  // a valid picture at the pixel limit stays below
constexpr long kUndecodedMiB = 64;   // what a load refused before decoding stays below

// ---------------------------------------------------------------- PNG

std::string big_endian(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

std::string png_chunk(const char* type, const std::string& data) {
    const std::string body = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return big_endian(uint32_t(data.size())) + body + big_endian(uint32_t(crc));
}

std::string deflated(const std::string& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), 9);
    out.resize(size);
    return out;
}

// An RGBA picture of `side` x `side` pixels of noise (which does not compress), with `extra`
// chunks between its header and its data.
std::string png(int side, const std::string& extra = "") {
    std::string raw;
    uint32_t seed = 12345;
    for (int y = 0; y < side; ++y) {
        raw += '\0';
        for (int i = 0; i < side * 4; ++i) raw += char((seed = seed * 1103515245u + 12345u) >> 24);
    }
    const std::string header = big_endian(uint32_t(side)) + big_endian(uint32_t(side)) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + png_chunk("IHDR", header) + extra +
           png_chunk("IDAT", deflated(raw)) + png_chunk("IEND", "");
}

// ---------------------------------------------------------------- progressive JPEG

// Bits of a scan's entropy-coded data, most significant first, 0xFF bytes stuffed with 0x00.
class Bits {
  public:
    void put(uint32_t value, int length) {
        for (int i = length - 1; i >= 0; --i) {
            acc_ = acc_ << 1 | (value >> i & 1);
            if (++n_ == 8) {
                out_ += char(acc_);
                if (acc_ == 0xFF) out_ += '\0';
                acc_ = n_ = 0;
            }
        }
    }
    std::string done() {
        if (n_) put((1u << (8 - n_)) - 1, 8 - n_);
        return out_;
    }

  private:
    std::string out_;
    uint32_t acc_ = 0;
    int n_ = 0;
};

// A grey progressive JPEG of `width` x `height`: a scan of the DC coefficients (every other
// block white, so that the data holds stuffed 0xFF bytes), then `ac_scans` scans of the other
// coefficients, all zero (runs of empty blocks, a few bytes a scan). Both Huffman tables give
// each symbol a 4-bit code, its index.
std::string progressive_jpeg(int width, int height, int ac_scans) {
    const int blocks = ((width + 7) / 8) * ((height + 7) / 8);
    auto u16 = [](int v) { return std::string{char(v >> 8), char(v)}; };
    std::string j("\xFF\xD8", 2);
    j += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    j += std::string("\xFF\xC2\x00\x0B\x08", 5) + u16(height) + u16(width) + std::string("\x01\x01\x11\x00", 4);
    std::string dc("\x00\x00\x00\x00\x0C", 5), ac("\x10\x00\x00\x00\x0F", 5);
    dc += std::string(12, '\0');
    ac += std::string(12, '\0');
    for (int i = 0; i < 12; ++i) dc += char(i);
    for (int r = 0; r < 15; ++r) ac += char(r << 4);
    j += "\xFF\xC4" + u16(int(dc.size()) + 2) + dc + "\xFF\xC4" + u16(int(ac.size()) + 2) + ac;
    Bits dc_bits;
    for (int b = 0; b < blocks; ++b) {  // differences of +2047 and -2047: category 11
        dc_bits.put(11, 4);
        dc_bits.put(b % 2 == 0 ? 2047 : 0, 11);
    }
    j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x00", 10) + dc_bits.done();
    Bits ac_bits;
    for (int left = blocks; left > 0;) {
        const int run = std::min(left, 32767);
        int r = 0;
        while ((2 << r) <= run) ++r;
        ac_bits.put(uint32_t(r), 4);
        ac_bits.put(uint32_t(run - (1 << r)), r);
        left -= run;
    }
    const std::string scan = std::string("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x00", 10) + ac_bits.done();
    for (int i = 0; i < ac_scans; ++i) j += (i % 7 == 0 ? std::string(5, '\xFF') : "") + scan;
    return j + "\xFF\xD9";
}

// Makes the case's file `name` (only that one: each case runs in a process of its own).
void make_file(const std::string& name) {
    if (g_directory.empty()) {
        char pattern[] = "/tmp/zarn_hostile_images_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        g_directory = pattern;
    }
    if (name == "scan_bomb.jpg") write_file(name, progressive_jpeg(16384, 2048, 20000));
    // 8192 x 1024: 131072 blocks a scan, 800 scans at most
    if (name == "scans_at_limit.jpg") write_file(name, progressive_jpeg(8192, 1024, 799));
    if (name == "scans_over_limit.jpg") write_file(name, progressive_jpeg(8192, 1024, 800));
    if (name == "small_many_scans.jpg") write_file(name, progressive_jpeg(64, 64, 1000));
    if (name == "progressive_at_pixel_limit.jpg") write_file(name, progressive_jpeg(16384, 2048, 9));

    const std::string good = png(64);
    if (name == "good.png") write_file(name, good);
    if (name == "truncated.png") write_file(name, good.substr(0, good.size() / 2));
    if (name == "bad_crc.png") {
        std::string bad_crc = good;
        bad_crc[32] ^= 0x55;  // the last byte of the header chunk's CRC
        write_file(name, bad_crc);
    }
    if (name == "bad_data.png") {
        // the data's CRC right, over compressed bytes that do not inflate
        const size_t idat = good.find("IDAT");
        const uint32_t length = uint32_t(uint8_t(good[idat - 4])) << 24 | uint32_t(uint8_t(good[idat - 3])) << 16 |
                                uint32_t(uint8_t(good[idat - 2])) << 8 | uint8_t(good[idat - 1]);
        const std::string garbage = good.substr(idat + 4, 2) + std::string(length - 2, '\xEE');
        write_file(name, good.substr(0, idat - 4) + png_chunk("IDAT", garbage) + good.substr(idat + 8 + length));
    }
    // valid pictures that make libpng warn: an ancillary chunk with a wrong CRC, a text whose
    // compressed text inflates to 256 MiB of zeros (libpng keeps at most a few MB of a chunk)
    if (name == "warns.png") {
        std::string text_bad_crc = png_chunk("tEXt", std::string("Title\0bonjour", 13));
        text_bad_crc[text_bad_crc.size() - 1] ^= 1;
        write_file(name, png(64, text_bad_crc));
    }
    if (name == "text_bomb.png") {
        std::string zeros(size_t(1) << 20, '\0');
        z_stream z{};
        deflateInit(&z, 1);
        std::string bomb;
        std::vector<unsigned char> out(1 << 16);
        for (int i = 0; i < 256; ++i) {
            z.next_in = reinterpret_cast<Bytef*>(zeros.data());
            z.avail_in = uInt(zeros.size());
            do {
                z.next_out = out.data();
                z.avail_out = uInt(out.size());
                deflate(&z, i == 255 ? Z_FINISH : Z_NO_FLUSH);
                bomb.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        write_file(name, png(64, png_chunk("zTXt", std::string("Comment\0\0", 9) + bomb)));
    }
}

// ---------------------------------------------------------------- running the helper

const char* const kEnglish[] = {"libpng", "warning", "error", "Error", "Corrupt", "Premature",
                                "CRC error", "incorrect data", "Invalid", "Couldn't", "failed", "extraneous"};

// ---------------------------------------------------------------- the table

struct ImageCase {
    const char* name;
    const char* file;
    const char* result;   // "null" or "loaded"
    const char* reason;   // a part of the one line; none for a file that loads
    long peak_below_mib;  // the peak memory that the case stays below
};
void PrintTo(const ImageCase& c, std::ostream* out) { *out << c.name; }

const ImageCase kCases[] = {
    // scans counted to the end, the file refused before anything is decoded
    {"JpegScanBomb", "scan_bomb.jpg", "null", "20001 passes (balayages) sur 16384 x 2048 pixels, au plus 200", kUndecodedMiB},
    {"JpegOneScanOverTheLimit", "scans_over_limit.jpg", "null", "801 passes (balayages) sur 8192 x 1024 pixels, au plus 800", kUndecodedMiB},
    {"JpegSmallPictureManyScans", "small_many_scans.jpg", "null", "1001 passes (balayages) sur 64 x 64 pixels, au plus 1000", kUndecodedMiB},
    {"JpegScansAtTheLimit", "scans_at_limit.jpg", "loaded", nullptr, kPeakLimitMiB},
    {"JpegProgressiveAtThePixelLimit", "progressive_at_pixel_limit.jpg", "loaded", nullptr, kPeakLimitMiB},
    // damaged PNGs: libpng's own words never reach standard error
    {"PngTruncated", "truncated.png", "null", "fichier PNG tronqué", kUndecodedMiB},
    {"PngHeaderCrc", "bad_crc.png", "null", "somme de contrôle (CRC) incorrecte", kUndecodedMiB},
    {"PngDataThatDoesNotInflate", "bad_data.png", "null", "données compressées invalides", kUndecodedMiB},
    // valid PNGs on which libpng warns
    {"PngTextChunkWithWrongCrc", "warns.png", "loaded", nullptr, kUndecodedMiB},
    {"PngTextInflatingFarBeyondItsLimit", "text_bomb.png", "loaded", nullptr, kUndecodedMiB},
};

class HostileImages : public testing::TestWithParam<ImageCase> {};

TEST_P(HostileImages, EndsInTimeWithTheLineItCalls) {
    const ImageCase& c = GetParam();
    make_file(c.file);
    ASSERT_FALSE(g_directory.empty());
    const HelperRun run = run_helper({"image", c.file});
    std::printf("[ figures  ] %s: %.2f s, %ld MiB at peak\n", c.name, run.seconds, run.peak_mib);
    ASSERT_FALSE(run.timed_out) << "still running after " << kTimeLimitSeconds << " s";
    ASSERT_EQ(run.status, 0) << run.err;
#ifndef ZARN_HOSTILE_ASAN
    EXPECT_LT(run.peak_mib, c.peak_below_mib);
#endif
    EXPECT_EQ(run.out, std::string(c.result) + "\n");
    if (!c.reason) {
        EXPECT_EQ(run.err, "");
        return;
    }
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("ZARN : ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << "expected « " << c.reason << " » in:\n"
                                                         << run.err;
    for (const char* english : kEnglish) EXPECT_EQ(run.err.find(english), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Files, HostileImages, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ImageCase>& info) { return info.param.name; });

// Started with `2>&-`, a program still loads an image larger than a read buffer, and a sound:
// the file opened must not become its standard error.
TEST(HostileImagesClosedStderr, AnImageOver4KiBAndASoundLoad) {
    make_file("good.png");
    struct stat info {};
    ASSERT_EQ(stat((g_directory + "/good.png").c_str(), &info), 0);
    ASSERT_GT(info.st_size, 4096);
    const HelperRun image = run_helper({"image", "good.png"}, true);
    ASSERT_FALSE(image.timed_out);
    EXPECT_EQ(image.status, 0);
    EXPECT_EQ(image.out, "loaded\n");
    const HelperRun sound = run_helper({"sound", ZARN_SOURCE_DIR "/data/musics/walk.ogg"}, true);
    ASSERT_FALSE(sound.timed_out);
    EXPECT_EQ(sound.status, 0);
    EXPECT_EQ(sound.out, "loaded\n");
}

class RemoveFiles : public testing::Environment {
  public:
    void TearDown() override {
        if (g_directory.empty()) return;
        for (const char* name : {"scan_bomb.jpg", "scans_at_limit.jpg", "scans_over_limit.jpg",
                                 "small_many_scans.jpg", "progressive_at_pixel_limit.jpg", "good.png",
                                 "truncated.png", "bad_crc.png", "bad_data.png", "warns.png", "text_bomb.png"})
            unlink((g_directory + "/" + name).c_str());
        rmdir(g_directory.c_str());
    }
};
testing::Environment* const kRemoveFiles = testing::AddGlobalTestEnvironment(new RemoveFiles);

}  // namespace
