// Hostile audio: sound and music files whose headers lie or make no sense, and musics that
// end in a long tail of zeros or garbage. Every file is made here at test time (the large
// ones as sparse files), then loaded by the helper program in a fresh process under a time
// and a memory limit, as the other hostile cases are. Each case must end in time, give the
// expected result and write at most the one French line that names the reason.
// Each case prints its time and peak memory; ZARN_HOSTILE_HELPER names another helper to
// measure another build with the same files.
#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <ftw.h>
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
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

namespace {

using namespace hostile;

[[maybe_unused]] constexpr long kPeakLimitMiB = 300;  // resident memory actually used, plain build

// ---------------------------------------------------------------- making the files

std::string read_source(const char* path) {
    std::ifstream in(std::string(ZARN_SOURCE_DIR) + "/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string le16(uint16_t v) { return {char(v), char(v >> 8)}; }
std::string le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// A WAV file: its fmt chunk (codec, channels, rate, block alignment, bits, extra bytes), an
// optional fact chunk, and a data chunk that declares `declared` bytes and holds `data`.
std::string wav(uint16_t codec, uint16_t channels, uint32_t rate, uint16_t align, uint16_t bits,
                const std::string& extra, const std::string& data, uint32_t declared,
                const std::string& fact = "") {
    std::string fmt = le16(codec) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
    if (!extra.empty()) fmt += le16(uint16_t(extra.size())) + extra;
    std::string body = "WAVEfmt " + le32(uint32_t(fmt.size())) + fmt;
    if (!fact.empty()) body += "fact" + le32(uint32_t(fact.size())) + fact;
    body += "data" + le32(declared) + data;
    return "RIFF" + le32(uint32_t(body.size())) + body;
}

// An Ogg Vorbis stream of silence, mono at `rate` Hz (the encoder's rate, written in the
// header as `header_rate`): the headers, then one silent packet repeated for `seconds`. Its
// pages carry true granule positions, except the last, which says `last_granule` if that is
// not negative. The comments `tags` (separated by ';') are added when given.
std::string ogg_silence(long rate, uint32_t header_rate, double seconds, int64_t last_granule,
                        const char* tags = nullptr) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.1f) != 0) return "";
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    if (tags) {
        const std::string all = tags;
        for (size_t at = 0; at <= all.size();) {
            const size_t end = std::min(all.find(';', at), all.size());
            vorbis_comment_add(&comment, all.substr(at, end - at).c_str());
            at = end + 1;
        }
    }
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::string out;
    ogg_page page;
    auto take = [&](int (*get)(ogg_stream_state*, ogg_page*)) {
        while (get(&stream, &page)) {
            out.append(reinterpret_cast<char*>(page.header), size_t(page.header_len));
            out.append(reinterpret_cast<char*>(page.body), size_t(page.body_len));
        }
    };
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
    std::vector<unsigned char> id_bytes(id.packet, id.packet + id.bytes);
    std::memcpy(&id_bytes[12], le32(header_rate).data(), 4);
    id.packet = id_bytes.data();
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    take(ogg_stream_flush);

    // Half a second of silence through the encoder, to get a silent packet of steady state.
    std::vector<unsigned char> silent;
    long step = 0;
    const int frames = int(rate / 2);
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    std::fill(buffer[0], buffer[0] + frames, 0.0f);
    vorbis_analysis_wrote(&dsp, frames);
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            if (vorbis_packet_blocksize(&info, &packet) > 0 && silent.empty() && packet.packetno > 4) {
                silent.assign(packet.packet, packet.packet + packet.bytes);
                step = vorbis_packet_blocksize(&info, &packet) / 2;
            }
        }
    }
    if (silent.empty()) return "";
    const uint64_t packets = uint64_t(seconds * double(rate) / double(step));
    for (uint64_t i = 0; i < packets; ++i) {
        ogg_packet packet{};
        packet.packet = silent.data();
        packet.bytes = long(silent.size());
        packet.packetno = int64_t(3 + i);
        packet.granulepos = int64_t(i) * step;
        if (i + 1 == packets) {
            packet.e_o_s = 1;
            if (last_granule >= 0) packet.granulepos = last_granule;
        }
        ogg_stream_packetin(&stream, &packet);
        take(ogg_stream_pageout);
    }
    take(ogg_stream_flush);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// The Ogg Vorbis stream `ogg` with its comments replaced by `tag`, its pages laid out again.
std::string with_comment(const std::string& ogg, const char* tag) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(ogg.size()));
    std::memcpy(buffer, ogg.data(), ogg.size());
    ogg_sync_wrote(&sync, long(ogg.size()));
    ogg_stream_state in, out;
    ogg_page page;
    ogg_packet packet;
    bool started = false;
    std::string result;
    auto take = [&](int (*get)(ogg_stream_state*, ogg_page*)) {
        while (get(&out, &page)) {
            result.append(reinterpret_cast<char*>(page.header), size_t(page.header_len));
            result.append(reinterpret_cast<char*>(page.body), size_t(page.body_len));
        }
    };
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!started) {
            ogg_stream_init(&in, ogg_page_serialno(&page));
            ogg_stream_init(&out, ogg_page_serialno(&page));
            started = true;
        }
        ogg_stream_pagein(&in, &page);
        while (ogg_stream_packetout(&in, &packet) == 1) {
            vorbis_comment comment;
            ogg_packet replaced;
            if (packet.packetno == 1) {
                vorbis_comment_init(&comment);
                vorbis_comment_add(&comment, tag);
                vorbis_commentheader_out(&comment, &replaced);
                replaced.packetno = 1;
                ogg_stream_packetin(&out, &replaced);
                ogg_packet_clear(&replaced);
                vorbis_comment_clear(&comment);
            } else {
                ogg_stream_packetin(&out, &packet);
            }
            take(packet.packetno < 2 ? ogg_stream_flush : ogg_stream_pageout);
        }
    }
    take(ogg_stream_flush);
    if (started) {
        ogg_stream_clear(&in);
        ogg_stream_clear(&out);
    }
    ogg_sync_clear(&sync);
    return result;
}

// Bytes that look like nothing (a simple generator, the same each run).
std::string garbage(size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    return bytes;
}

std::string book(const std::string& sound) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animation_book>\n<sequence name=\"s\"><frame>"
           "<image file=\"dot.png\"/><sound file=\"" +
           sound + "\"/></frame></sequence>\n</animation_book>\n";
}

void make_files() {
    char pattern[] = "/tmp/zarn_hostile_audio_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_directory = pattern;
    const std::string d = g_directory + "/";
    for (const char* sub : {"images", "sounds"}) ASSERT_EQ(mkdir((d + sub).c_str(), 0755), 0);

    // an hour of 8 kHz silence, honest, or whose last page says 1 s; and ten hours that say 1 s
    const double hour = 3600;
    const std::string lying = ogg_silence(8000, 8000, hour, 8000);
    ASSERT_FALSE(lying.empty());
    write_file("lying_hour.ogg", lying);
    write_file("sounds/lying_hour.ogg", lying);
    write_file("honest_hour.ogg", ogg_silence(8000, 8000, hour, -1));
    write_file("lying_ten_hours.ogg", ogg_silence(8000, 8000, 10 * hour, 8000));
    write_file("lying_hour_44100.ogg", ogg_silence(44100, 44100, hour, 44100));
    // half a minute at a declared rate of 1 Hz
    write_file("one_hertz.ogg", ogg_silence(8000, 1, 30, -1));
    // two seconds whose loop ends at its first sample
    write_file("loop_end_1.ogg", ogg_silence(8000, 8000, 2, -1, "LOOPEND=1"));
    write_file("loop_0_1.ogg", ogg_silence(8000, 8000, 2, -1, "LOOPSTART=0;LOOPEND=1"));
    write_file("loop_length_1.ogg", ogg_silence(8000, 8000, 2, -1, "LOOPSTART=0;LOOPLENGTH=1"));

    // WAVs: no channel; 64 KiB at 1 Hz; a streaming header; IMA ADPCM
    const std::string second(16000, '\0');  // one second of 16-bit mono at 8 kHz
    const std::string no_channel = wav(1, 0, 8000, 0, 16, "", second, uint32_t(second.size()));
    write_file("no_channel.wav", no_channel);
    write_file("sounds/no_channel.wav", no_channel);
    write_file("one_hertz.wav", wav(1, 1, 1, 1, 8, "", std::string(65536, '\x80'), 65536));
    write_file("streaming.wav", wav(1, 1, 8000, 2, 16, "", second, 0xFFFFFFFFu));
    std::string blocks;
    for (int i = 0; i < 16; ++i) blocks += std::string(256, '\0');  // 16 blocks of 505 samples
    write_file("ima_adpcm.wav", wav(0x11, 1, 8000, 256, 4, le16(505), blocks, uint32_t(blocks.size()),
                                    le32(16 * 505)));

    // the examples' music followed by a long tail: zeros (sparse) or garbage
    const std::string fugue = read_source("data/musics/fugue.ogg");
    ASSERT_FALSE(fugue.empty());
    write_file("fugue_zeros.ogg", fugue);
    ASSERT_EQ(truncate((d + "fugue_zeros.ogg").c_str(), (off_t(1) << 30) - (off_t(1) << 20)), 0);
    write_file("fugue_garbage.ogg", fugue + garbage(size_t(32) << 20));
    // then 64 MiB of empty pages of its own stream whose CRCs are wrong, after its last page
    // has lost its end-of-stream mark: the decoder, searching the end, rescans them again and again
    std::string open_ended = fugue;
    const size_t last = open_ended.rfind("OggS");
    open_ended[last + 5] = char(open_ended[last + 5] & ~4);
    ogg_page page{};
    page.header = reinterpret_cast<unsigned char*>(&open_ended[last]);
    page.header_len = 27 + uint8_t(open_ended[last + 26]);
    page.body = page.header + page.header_len;
    page.body_len = long(open_ended.size() - last) - page.header_len;
    ogg_page_checksum_set(&page);
    std::string empty_page = "OggS" + std::string(2, '\0') + le32(20000000) + le32(0) +
                             open_ended.substr(last + 14, 4) + std::string(9, '\0');
    std::string pages;
    for (size_t i = 0; i < (size_t(64) << 20) / empty_page.size(); ++i) pages += empty_page;
    write_file("fugue_false_pages.ogg", open_ended + pages);
    // cut inside its headers, and in the middle of its sound
    write_file("fugue_loop_end_1.ogg", with_comment(fugue, "LOOPEND=1"));
    write_file("fugue_loop_start_0_end_1.ogg", with_comment(fugue, "LOOPSTART=0"));
    write_file("fugue_cut_early.ogg", fugue.substr(0, 3000));
    write_file("fugue_cut_half.ogg", fugue.substr(0, fugue.size() / 2));
    // cut where its sound starts: the first page whose granule position is not 0
    size_t sound_starts = 0;
    while (sound_starts + 27 < fugue.size() && fugue.compare(sound_starts, 4, "OggS") == 0 &&
           fugue.substr(sound_starts + 6, 8) == std::string(8, '\0')) {
        const unsigned segments = uint8_t(fugue[sound_starts + 26]);
        size_t size = 27 + segments;
        for (unsigned k = 0; k < segments; ++k) size += uint8_t(fugue[sound_starts + 27 + k]);
        sound_starts += size;
    }
    ASSERT_GT(sound_starts, 0u);
    write_file("fugue_headers_only.ogg", fugue.substr(0, sound_starts));

    // books that name the hostile sounds
    write_file("images/dot.png", read_source("tests/fixtures/images/edge.png"));
    write_file("book_no_channel.xml", book("no_channel.wav"));
    write_file("book_lying.xml", book("lying_hour.ogg"));
}

// ---------------------------------------------------------------- running one case

// What the decoders and SDL say in English, which must never reach a line of ours, except
// after the « (SDL : » that marks SDL's own words.
const char* const kEnglish[] = {"Couldn't", "couldn't", "Unsupported", "unsupported", "Out of memory",
                                "failed", "std::", "cannot", "Error", "error:", "not available",
                                "bad_alloc", "Invalid", "invalid"};

// ---------------------------------------------------------------- the table

struct AudioCase {
    const char* name;
    std::vector<std::string> args;  // for the helper
    const char* result;             // "null" or "loaded"
    const char* reason;             // a part of the line, or null when no line is expected
};

const AudioCase kCases[] = {
    // a last page that lies about the length: decoded up to the bound, then refused
    {"SoundOggLyingLastGranule", {"sound", "lying_hour.ogg"}, "null", "son trop long"},
    {"SoundOggLyingLastGranuleTenHours", {"sound", "lying_ten_hours.ogg"}, "null", "son trop long"},
    {"SoundOggLyingLastGranuleAt44100Hz", {"sound", "lying_hour_44100.ogg"}, "null", "son trop long"},
    {"SoundOggHonestHour", {"sound", "honest_hour.ogg"}, "null", "son trop long : 3600 secondes"},
    {"BookSoundOggLyingLastGranule", {"book", "book_lying.xml", "images", "sounds"}, "loaded", "son trop long"},
    // no channel: refused from the header, as a sound, a music, or a book's sound
    {"SoundWavNoChannel", {"sound", "no_channel.wav"}, "null", "0 canal"},
    {"MusicWavNoChannel", {"music", "no_channel.wav"}, "null", "0 canal"},
    {"BookSoundWavNoChannel", {"book", "book_no_channel.xml", "images", "sounds"}, "loaded", "0 canal"},
    // rates that no sound has
    {"MusicWavOneHertz", {"music", "one_hertz.wav"}, "null", "fréquence de 1 Hz"},
    {"MusicOggOneHertz", {"music", "one_hertz.ogg"}, "null", "fréquence de 1 Hz"},
    {"SoundOggOneHertz", {"sound", "one_hertz.ogg"}, "null", "fréquence de 1 Hz"},
    // what SDL's own loader reads
    {"SoundWavStreamingHeader", {"sound", "streaming.wav"}, "loaded", nullptr},
    {"SoundWavImaAdpcm", {"sound", "ima_adpcm.wav"}, "loaded", nullptr},
    {"MusicWavStreamingHeader", {"music", "streaming.wav"}, "loaded", nullptr},
    // ADPCM is decoded whole for a sound; the mixer does not stream it as a music
    {"MusicWavImaAdpcm", {"music", "ima_adpcm.wav"}, "null", "ADPCM IMA non pris en charge pour une musique"},
    // the end of the music is found once, whatever follows it
    {"MusicOggThenAGibibyteOfZeros", {"music", "fugue_zeros.ogg"}, "loaded", nullptr},
    {"MusicOggThen32MiBOfGarbage", {"music", "fugue_garbage.ogg"}, "loaded", nullptr},
    {"MusicOggThen64MiBOfFalsePages", {"music", "fugue_false_pages.ogg"}, "loaded", nullptr},
    {"SoundOggThenAGibibyteOfZeros", {"sound", "fugue_zeros.ogg"}, "null", "fichier trop gros"},
    // cut short
    {"MusicOggCutInItsHeaders", {"music", "fugue_cut_early.ogg"}, "null", "Ogg"},
    {"MusicOggHeadersOnly", {"music", "fugue_headers_only.ogg"}, "null", "sans aucun son"},
    {"MusicOggCutHalfway", {"music", "fugue_cut_half.ogg"}, "loaded", nullptr},
    {"SoundOggCutHalfway", {"sound", "fugue_cut_half.ogg"}, "loaded", nullptr},
};

void PrintTo(const AudioCase& c, std::ostream* out) { *out << c.name; }

class HostileAudio : public testing::TestWithParam<AudioCase> {
  protected:
    static void SetUpTestSuite() {
        if (g_directory.empty()) make_files();
    }
};

TEST_P(HostileAudio, EndsInTimeWithinMemoryWithTheRightResultAndLine) {
    const AudioCase& c = GetParam();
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
    if (!c.reason) {
        EXPECT_EQ(run.err, "");
        return;
    }
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("ZARN : ", 0), 0u) << run.err;
    const std::string french = run.err.substr(0, run.err.find("(SDL : "));
    for (const char* english : kEnglish) EXPECT_EQ(french.find(english), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << "expected « " << c.reason << " » in:\n"
                                                         << run.err;
}

INSTANTIATE_TEST_SUITE_P(Audio, HostileAudio, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AudioCase>& info) { return info.param.name; });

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
