// Audio: the output's opening and failure, sounds that overlap and give way, the stop, the
// release of a sound that is sounding, and the music's play counts.
// What is played is captured with SDL's disk audio driver, which writes the mixed output to a
// file: the tests play sounds of constant level (written here as WAV files), so that each play
// shows in the output as a plateau of known height.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "audio_decode.h"
#include "audio_output.h"
#include "internal.h"

namespace {

constexpr int kRate = 44100;

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A temporary directory of the test's own, removed with what it holds.
struct TempDir {
    std::string path;
    TempDir() {
        char pattern[] = "/tmp/zarn_audio_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string file(const char* name) const { return path + "/" + name; }
};

void put16(std::ofstream& out, int v) {
    out.put(char(v & 0xff));
    out.put(char((v >> 8) & 0xff));
}
void put32(std::ofstream& out, uint32_t v) {
    put16(out, int(v & 0xffff));
    put16(out, int(v >> 16));
}

// Writes a mono 16-bit WAV file at 44100 Hz, made of (level, seconds) pieces.
void write_wav(const std::string& path, std::vector<std::pair<int, double>> pieces) {
    std::vector<int16_t> samples;
    for (auto& [level, seconds] : pieces)
        samples.insert(samples.end(), size_t(seconds * kRate), int16_t(level));
    std::ofstream out(path, std::ios::binary);
    uint32_t bytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (int16_t s : samples) put16(out, s);
}

// The audio output of one test, written by SDL's disk driver into the test's directory.
struct Capture {
    TempDir dir;
    std::string raw = dir.file("output.raw");
    Capture() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    }
    ~Capture() { ZARN_free_audio(); }  // also when a test stopped half-way
    // Closes the output and returns the left channel of what was played.
    std::vector<int> finish() {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        EXPECT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
        EXPECT_EQ(frequency, kRate);
        EXPECT_EQ(format, AUDIO_S16LSB);
        EXPECT_EQ(channels, 2);
        ZARN_free_audio();
        std::ifstream in(raw, std::ios::binary);
        std::vector<int> left;
        unsigned char frame[4];
        while (in.read(reinterpret_cast<char*>(frame), 4))
            left.push_back(int16_t(frame[0] | (frame[1] << 8)));
        return left;
    }
};

// Runs of samples above `threshold`, as [first, last) sample indices; gaps shorter than
// `bridge` samples are bridged.
std::vector<std::pair<size_t, size_t>> runs_above(const std::vector<int>& s, int threshold,
                                                  size_t bridge = 64) {
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) <= threshold) continue;
        if (!runs.empty() && i - runs.back().second <= bridge)
            runs.back().second = i + 1;
        else
            runs.push_back({i, i + 1});
    }
    return runs;
}

// How many samples lie within 2 of `level`.
size_t count_level(const std::vector<int>& s, int level) {
    size_t n = 0;
    for (int v : s) n += std::abs(v - level) <= 2;
    return n;
}

int peak(const std::vector<int>& s) {
    int top = 0;
    for (int v : s) top = std::max(top, std::abs(v));
    return top;
}

double seconds(size_t samples) { return double(samples) / kRate; }

// ------------------------------------------------------------------ failure and null handles

TEST(AudioOutput, FailureIsReportedByTheResultAloneAndLeavesEveryOperationHarmless) {
    setenv("SDL_AUDIODRIVER", "zarn_no_such_driver", 1);
    testing::internal::CaptureStderr();
    int result = ZARN_init_audio();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(result, 0);
    EXPECT_EQ(said, "");
    EXPECT_EQ(zarn::library().close_audio, nullptr);

    const char* path = "./data/musics/walk.ogg";
    testing::internal::CaptureStderr();
    ZARN_Sound* sound = ZARN_load_sound(path);
    ZARN_Music* music = ZARN_load_music(path);
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sound, nullptr);
    EXPECT_EQ(music, nullptr);
    // one line for each load, each naming the file
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find(path), said.rfind(path)) << said;

    ZARN_play_sound(sound, 1.0f);
    ZARN_stop_all_sounds();
    ZARN_free_sound(sound);
    ZARN_play_music(music, 1.0f, -1);
    ZARN_stop_music();
    ZARN_free_music(music);
    ZARN_free_audio();
    ZARN_free_audio();
}

TEST(AudioOutput, MissingOrUnreadableFilesGiveOneLineNamingThemAndANullHandle) {
    Capture capture;
    ASSERT_EQ(ZARN_init_audio(), 0);
    std::string not_audio = capture.dir.file("not_audio.ogg");
    std::ofstream(not_audio) << "ceci n'est pas un son";
    const std::string missing = capture.dir.file("absent.ogg");
    for (const std::string& path : {missing, not_audio}) {
        testing::internal::CaptureStderr();
        ZARN_Sound* sound = ZARN_load_sound(path.c_str());
        std::string said_sound = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        ZARN_Music* music = ZARN_load_music(path.c_str());
        std::string said_music = testing::internal::GetCapturedStderr();
        EXPECT_EQ(sound, nullptr) << path;
        EXPECT_EQ(music, nullptr) << path;
        for (const std::string& said : {said_sound, said_music}) {
            EXPECT_NE(said.find(path), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
        ZARN_play_sound(sound, 1.0f);
        ZARN_play_music(music, 1.0f, -1);
        ZARN_free_sound(sound);
        ZARN_free_music(music);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZARN_load_sound(nullptr), nullptr);
    EXPECT_EQ(ZARN_load_music(nullptr), nullptr);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    capture.finish();
}

TEST(AudioOutput, OpensOnceAndHandsTheLibraryItsCloseFunction) {
    Capture capture;
    ASSERT_EQ(ZARN_init_audio(), 0);
    EXPECT_EQ(ZARN_init_audio(), 0);  // already open: nothing more is opened
    ASSERT_NE(zarn::library().close_audio, nullptr);
    zarn::library().close_audio();  // what the library does before the program ends
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(zarn::library().close_audio, nullptr);
    ZARN_free_audio();  // already closed: harmless
}

TEST(AudioOutput, TheDataFilesLoadAsSoundsAndMusic) {
    Capture capture;
    ASSERT_EQ(ZARN_init_audio(), 0);
    for (const char* path : {"./data/musics/walk.ogg", "./data/musics/gallop.ogg",
                             "./data/musics/fugue.ogg"}) {
        ZARN_Sound* sound = ZARN_load_sound(path);
        ZARN_Music* music = ZARN_load_music(path);
        EXPECT_NE(sound, nullptr) << path;
        EXPECT_NE(music, nullptr) << path;
        ZARN_free_sound(sound);
        ZARN_free_music(music);
    }
    capture.finish();
}

TEST(AudioOutput, SoundsAndMusicStillLoadedWhenTheOutputClosesCanBeFreedAfterIt) {
    Capture capture;
    ASSERT_EQ(ZARN_init_audio(), 0);
    ZARN_Sound* sound = ZARN_load_sound("./data/musics/gallop.ogg");
    ZARN_Music* music = ZARN_load_music("./data/musics/fugue.ogg");
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    ZARN_play_sound(sound, 1.0f);
    ZARN_play_music(music, 1.0f, -1);
    sleep_ms(100);
    ZARN_free_audio();             // both still playing
    ZARN_play_sound(sound, 1.0f);  // the output is closed: nothing happens
    ZARN_play_music(music, 1.0f, 1);
    ZARN_stop_all_sounds();
    ZARN_stop_music();
    ZARN_free_sound(sound);
    ZARN_free_music(music);
    ASSERT_EQ(ZARN_init_audio(), 0);  // and the output opens again
    ZARN_Sound* again = ZARN_load_sound("./data/musics/walk.ogg");
    EXPECT_NE(again, nullptr);
    ZARN_free_sound(again);
}

// ------------------------------------------------------------------ sounds

TEST(Sound, APlayIsHeardAtItsVolumeAndPlaysOfOneSoundOverlap) {
    Capture capture;
    std::string wav = capture.dir.file("level.wav");
    write_wav(wav, {{8000, 0.4}});
    ASSERT_EQ(ZARN_init_audio(), 0);
    ZARN_Sound* sound = ZARN_load_sound(wav.c_str());
    ASSERT_NE(sound, nullptr);
    ZARN_play_sound(sound, 0.5f);
    sleep_ms(700);
    ZARN_play_sound(sound, 1.0f);
    sleep_ms(150);
    ZARN_play_sound(sound, 1.0f);  // while the previous play still sounds
    sleep_ms(700);
    ZARN_play_sound(sound, 7.0f);   // brought back to full volume
    ZARN_play_sound(sound, -1.0f);  // silent
    sleep_ms(600);
    ZARN_free_sound(sound);
    std::vector<int> out = capture.finish();

    EXPECT_GT(seconds(count_level(out, 4000)), 0.3);    // the play at half volume
    EXPECT_GT(seconds(count_level(out, 8000)), 0.2);    // one play alone at full volume
    EXPECT_GT(seconds(count_level(out, 16000)), 0.15);  // two plays of it mixed together
    EXPECT_LT(seconds(count_level(out, 16000)), 0.35);  // and only those two
    EXPECT_EQ(peak(out), 16000);
}

TEST(Sound, WhenEveryChannelIsBusyTheOldestPlayGivesWay) {
    Capture capture;
    std::string quiet = capture.dir.file("quiet.wav"), loud = capture.dir.file("loud.wav");
    write_wav(quiet, {{100, 3.0}});
    write_wav(loud, {{10000, 0.3}});
    ASSERT_EQ(ZARN_init_audio(), 0);
    ZARN_Sound* background = ZARN_load_sound(quiet.c_str());
    ZARN_Sound* key = ZARN_load_sound(loud.c_str());
    ASSERT_NE(background, nullptr);
    ASSERT_NE(key, nullptr);
    for (int i = 0; i < 16; ++i) {
        ZARN_play_sound(background, 1.0f);
        sleep_ms(5);
    }
    sleep_ms(200);
    ZARN_play_sound(key, 1.0f);  // a seventeenth play: it must be heard
    sleep_ms(500);
    ZARN_stop_all_sounds();
    sleep_ms(100);
    std::vector<int> out = capture.finish();
    ZARN_free_sound(background);
    ZARN_free_sound(key);

    EXPECT_GT(seconds(count_level(out, 1600)), 0.1);  // sixteen quiet plays together
    // the new play over the fifteen others: exactly one play gave way to it
    EXPECT_GT(seconds(count_level(out, 10000 + 1500)), 0.25);
    EXPECT_EQ(peak(out), 11500);
}

TEST(Sound, StopAllSoundsCutsEveryPlayAtOnce) {
    Capture capture;
    std::string wav = capture.dir.file("long.wav");
    write_wav(wav, {{5000, 2.0}});
    ASSERT_EQ(ZARN_init_audio(), 0);
    ZARN_Sound* sound = ZARN_load_sound(wav.c_str());
    ZARN_play_sound(sound, 1.0f);
    ZARN_play_sound(sound, 1.0f);
    sleep_ms(300);
    ZARN_stop_all_sounds();
    sleep_ms(600);
    ZARN_play_sound(sound, 1.0f);  // sounds can be played again after the stop
    sleep_ms(300);
    ZARN_stop_all_sounds();
    sleep_ms(200);
    std::vector<int> out = capture.finish();
    ZARN_free_sound(sound);

    auto runs = runs_above(out, 1000);
    ASSERT_EQ(runs.size(), 2u);
    for (auto& [first, last] : runs) {
        EXPECT_GT(seconds(last - first), 0.15);
        EXPECT_LT(seconds(last - first), 0.6);  // far short of the sound's two seconds
    }
    EXPECT_EQ(out[runs[0].first + 3000], 10000);
    EXPECT_EQ(out[runs[1].first + 3000], 5000);
}

TEST(Sound, FreeingASoundWhileItSoundsStopsItSafely) {
    Capture capture;
    std::string wav = capture.dir.file("long.wav");
    write_wav(wav, {{5000, 2.0}});
    ASSERT_EQ(ZARN_init_audio(), 0);
    ZARN_Sound* sound = ZARN_load_sound(wav.c_str());
    ZARN_Sound* other = ZARN_load_sound(wav.c_str());
    ZARN_play_sound(sound, 1.0f);
    ZARN_play_sound(sound, 1.0f);
    ZARN_play_sound(other, 0.5f);
    sleep_ms(300);
    ZARN_free_sound(sound);
    sleep_ms(500);
    ZARN_free_sound(other);
    sleep_ms(200);
    std::vector<int> out = capture.finish();

    EXPECT_GT(seconds(count_level(out, 12500)), 0.15);  // all three plays
    EXPECT_GT(seconds(count_level(out, 2500)), 0.3);    // the other sound alone goes on
    auto runs = runs_above(out, 1000);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_LT(seconds(runs[0].second - runs[0].first), 1.3);
}

// ------------------------------------------------------------------ music

struct PlayCountCase {
    int loops;
    int wait_ms;
    size_t bursts;  // plays heard
    const char* what;
};
const PlayCountCase kPlayCounts[] = {
    {1, 1800, 1, "one play"},
    {0, 1800, 1, "zero counts as one play"},
    {3, 2400, 3, "three plays in a row"},
    {-1, 2400, 5, "without end until the stop"},
    {-5, 1400, 3, "any negative count repeats too"},
};

TEST(Music, PlaysAsManyTimesAsAskedOrWithoutEndUntilStopped) {
    for (const PlayCountCase& c : kPlayCounts) {
        SCOPED_TRACE(c.what);
        Capture capture;
        // one play: a quarter of a second of sound, then a quarter of a second of silence
        std::string wav = capture.dir.file("beat.wav");
        write_wav(wav, {{6000, 0.25}, {0, 0.25}});
        ASSERT_EQ(ZARN_init_audio(), 0);
        ZARN_Music* music = ZARN_load_music(wav.c_str());
        ASSERT_NE(music, nullptr);
        ZARN_play_music(music, 1.0f, c.loops);
        sleep_ms(c.wait_ms);
        ZARN_stop_music();
        sleep_ms(300);
        ZARN_free_music(music);
        std::vector<int> out = capture.finish();
        auto runs = runs_above(out, 1000);
        EXPECT_EQ(runs.size(), c.bursts);
        for (auto& [first, last] : runs) {
            EXPECT_NEAR(seconds(last - first), 0.25, 0.01);
        }
        for (size_t i = 1; i < runs.size(); ++i)  // each play starts right after the last
            EXPECT_NEAR(seconds(runs[i].first - runs[i - 1].first), 0.5, 0.01);
        EXPECT_EQ(peak(out), 6000);
    }
}

TEST(Music, StreamsFromTheFileOpenedAtLoadingWhateverItsNameLeadsToAfterwards) {
    Capture capture;
    std::string wav = capture.dir.file("tone.wav");
    write_wav(wav, {{6000, 0.6}});
    ASSERT_EQ(ZARN_init_audio(), 0);
    ZARN_Music* music = ZARN_load_music(wav.c_str());
    ASSERT_NE(music, nullptr);
    // The name now leads to a FIFO: the music still reads the file it opened.
    ASSERT_EQ(unlink(wav.c_str()), 0);
    ASSERT_EQ(mkfifo(wav.c_str(), 0600), 0);
    ZARN_play_music(music, 1.0f, 1);
    sleep_ms(900);
    ZARN_free_music(music);
    std::vector<int> out = capture.finish();
    auto runs = runs_above(out, 1000);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(seconds(runs[0].second - runs[0].first), 0.6, 0.01);
}

TEST(Music, VolumeStopAndFreeWhilePlaying) {
    Capture capture;
    std::string wav = capture.dir.file("tone.wav");
    write_wav(wav, {{6000, 3.0}});
    ASSERT_EQ(ZARN_init_audio(), 0);
    ZARN_Music* music = ZARN_load_music(wav.c_str());
    ZARN_Music* other = ZARN_load_music(wav.c_str());
    ZARN_play_music(music, 0.5f, 1);
    sleep_ms(400);
    ZARN_play_music(other, 1.0f, 1);  // takes the place of the first
    sleep_ms(400);
    ZARN_free_music(other);  // stopped, then released
    sleep_ms(400);
    ZARN_play_music(music, 1.0f, -1);
    sleep_ms(300);
    ZARN_stop_music();
    ZARN_stop_music();  // nothing plays: harmless
    sleep_ms(300);
    ZARN_free_music(music);
    std::vector<int> out = capture.finish();

    EXPECT_GT(seconds(count_level(out, 3000)), 0.3);
    EXPECT_EQ(peak(out), 6000);  // never two musics at once
    auto runs = runs_above(out, 1000, 2000);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(seconds(runs[0].second - runs[0].first), 0.8, 0.15);
    EXPECT_NEAR(seconds(runs[1].second - runs[1].first), 0.3, 0.15);
}

// ------------------------------------------------------------------ hostile headers

std::string le16(unsigned v) { return {char(v), char(v >> 8)}; }
std::string le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// A WAV file: its fmt chunk, then a data chunk that declares `declared` bytes and holds `data`.
std::string wav_bytes(unsigned codec, unsigned channels, uint32_t rate, unsigned align, unsigned bits,
                      const std::string& extra, const std::string& data, uint32_t declared) {
    std::string fmt = le16(codec) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
    if (!extra.empty()) fmt += le16(unsigned(extra.size())) + extra;
    std::string body = "WAVEfmt " + le32(uint32_t(fmt.size())) + fmt + "data" + le32(declared) + data;
    return "RIFF" + le32(uint32_t(body.size())) + body;
}

// A file in memory that the library opens as a regular file, by its descriptor or its path.
struct MemoryFile {
    int fd = memfd_create("zarn_audio_case", 0);
    explicit MemoryFile(const std::string& bytes) {
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        lseek(fd, 0, SEEK_SET);
    }
    ~MemoryFile() { close(fd); }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd); }
};

// Lines written on standard error that hold English outside SDL's own words.
int lines_with_english(const std::string& said) {
    int found = 0;
    for (const std::string& line : zarn::split_lines(said)) {
        const std::string french = line.substr(0, line.find("(SDL : "));
        for (const char* word : {"Couldn't", "Unknown", "Out of memory", "Invalid", "not "})
            if (french.find(word) != std::string::npos) ++found;
    }
    return found;
}

// Every WAV header of a grid of codecs, channels, rates, alignments and sample sizes loads or
// gives one French line, as a sound and as a music; none with no channel or an absurd rate loads.
TEST(WavHeaders, EveryHeaderOfTheGridLoadsOrGivesOneLine) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(ZARN_init_audio(), 0);
    const std::string data(2048, '\x10');
    int failures = 0, loads = 0, cases = 0;
    testing::internal::CaptureStderr();
    for (unsigned codec : {1u, 2u, 3u, 6u, 7u, 0x11u, 0x55u, 0xFFFEu})
        for (unsigned channels : {0u, 1u, 2u, 9u})
            for (uint32_t rate : {0u, 1u, 8000u, 44100u, 400000u})
                for (unsigned align : {0u, 1u, 4u, 256u})
                    for (unsigned bits : {0u, 4u, 8u, 16u, 32u}) {
                        const std::string extra = codec == 0x11 || codec == 2 ? le16(505) : "";
                        MemoryFile file(wav_bytes(codec, channels, rate, align, bits, extra, data, 2048));
                        ZARN_Sound* sound = zarn::load_sound_from(dup(file.fd), "case.wav");
                        ZARN_Music* music = ZARN_load_music(file.path().c_str());
                        const bool absurd = channels == 0 || channels > 8 || rate < 1000 || rate > 384000;
                        EXPECT_FALSE(absurd && (sound || music))
                            << codec << " " << channels << " " << rate << " " << align << " " << bits;
                        failures += !sound + !music;
                        loads += !!sound + !!music;
                        ++cases;
                        ZARN_free_sound(sound);
                        ZARN_free_music(music);
                    }
    const std::string said = testing::internal::GetCapturedStderr();
    ZARN_free_audio();
    EXPECT_EQ(int(std::count(said.begin(), said.end(), '\n')), failures);
    EXPECT_EQ(lines_with_english(said), 0) << said.substr(0, 2000);
    EXPECT_GT(loads, 0);  // the sane headers among them do load
    EXPECT_EQ(loads + failures, 2 * cases);
}

// A sound holds what its data really is: a streaming header that declares 4 GiB, a data chunk
// that declares more than the file holds, and ADPCM blocks, each decoded to the output's rate.
TEST(WavHeaders, ASoundHoldsTheDataThatTheFileReallyHas) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(ZARN_init_audio(), 0);
    const size_t second = size_t(kRate) * 4;  // one second at the output: 16-bit stereo
    const std::string pcm(16000, '\0');       // one second of 16-bit mono at 8 kHz
    std::string adpcm;
    for (int i = 0; i < 16; ++i) adpcm += std::string(256, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        double seconds;
    } cases[] = {
        {"streaming", wav_bytes(1, 1, 8000, 2, 16, "", pcm, 0xFFFFFFFFu), 1.0},
        {"declares twice", wav_bytes(1, 1, 8000, 2, 16, "", pcm, 32000), 1.0},
        {"half declared", wav_bytes(1, 1, 8000, 2, 16, "", pcm, 8000), 0.5},
        {"ima adpcm", wav_bytes(0x11, 1, 8000, 256, 4, le16(505), adpcm, uint32_t(adpcm.size())), 16 * 505 / 8000.0},
    };
    for (const Case& c : cases) {
        MemoryFile file(c.bytes);
        testing::internal::CaptureStderr();
        ZARN_Sound* sound = zarn::load_sound_from(dup(file.fd), c.name);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_NE(sound, nullptr) << c.name << ": " << said;
        EXPECT_EQ(said, "") << c.name;
        EXPECT_NEAR(double(zarn::sound_bytes(sound)) / second, c.seconds, 0.01) << c.name;
        ZARN_free_sound(sound);
    }
    ZARN_free_audio();
}

// The opening says nothing when it fails; the next call that fails for it says why, once for
// the plays, in French with SDL's words after it, and a checking tool can read the same reason.
TEST(AudioOutput, TheNextCallThatFailsForAFailedOpeningTellsWhy) {
    setenv("SDL_AUDIODRIVER", "zarn_no_such_driver", 1);
    testing::internal::CaptureStderr();
    EXPECT_NE(ZARN_init_audio(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const std::string reason = zarn::audio_output_failure();
    EXPECT_EQ(reason.rfind("aucun pilote audio utilisable (SDL : ", 0), 0u) << reason;
    EXPECT_EQ(lines_with_english(reason), 0) << reason;

    testing::internal::CaptureStderr();
    ZARN_play_sound(nullptr, 1.0f);
    ZARN_play_sound(nullptr, 1.0f);
    ZARN_play_music(nullptr, 1.0f, -1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("ZARN : ZARN_play_sound : ", 0), 0u) << said;
    EXPECT_NE(said.find(reason), std::string::npos) << said;

    testing::internal::CaptureStderr();
    ZARN_Sound* sound = ZARN_load_sound("./data/musics/walk.ogg");
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sound, nullptr);
    EXPECT_NE(said.find("la sortie audio n'a pas pu être ouverte : " + reason), std::string::npos) << said;

    // an opening that works forgets the old reason
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(ZARN_init_audio(), 0);
    EXPECT_EQ(zarn::audio_output_failure(), "");
    ZARN_free_audio();
}

// ------------------------------------------------------------------ loops in an Ogg music

// The CRC of an Ogg page, its own field taken as 0.
uint32_t page_crc(const std::string& page) {
    uint32_t crc = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        crc ^= uint32_t(i >= 22 && i < 26 ? 0 : uint8_t(page[i])) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// The examples' music with one comment, `comment`, written over its vendor string (so that
// no page changes size), its page's CRC set again. The pages at `at`: where each starts.
std::string fugue_with_comment(const std::string& comment, std::vector<size_t>& at) {
    std::ifstream in(std::string(ZARN_SOURCE_DIR) + "/data/musics/fugue.ogg", std::ios::binary);
    std::string ogg((std::istreambuf_iterator<char>(in)), {});
    at.clear();
    for (size_t p = 0; p + 27 < ogg.size();) {
        at.push_back(p);
        const unsigned segments = uint8_t(ogg[p + 26]);
        size_t size = 27 + segments;
        for (unsigned k = 0; k < segments; ++k) size += uint8_t(ogg[p + 27 + k]);
        p += size;
    }
    const size_t header = ogg.find("\x03vorbis") + 7;
    const uint32_t vendor = uint32_t(uint8_t(ogg[header])) | uint32_t(uint8_t(ogg[header + 1])) << 8;
    // vendor length, vendor, count 0: the same bytes as vendor length, vendor, count 1, length, comment
    const size_t room = 4 + vendor + 4;
    const size_t new_vendor = room - 12 - comment.size();
    std::string body = le32(uint32_t(new_vendor)) + std::string(new_vendor, 'v') + le32(1) +
                       le32(uint32_t(comment.size())) + comment;
    ogg.replace(header, room, body);
    const size_t page = *std::prev(std::upper_bound(at.begin(), at.end(), header));
    const size_t next = *std::upper_bound(at.begin(), at.end(), header);
    const uint32_t crc = page_crc(ogg.substr(page, next - page));
    ogg.replace(page + 22, 4, le32(crc));
    return ogg;
}

// A loop shorter than a tenth of a second is hidden from the mixer, its page still sound; a
// longer loop, or comments that make no loop, reach it as they are.
TEST(OggMusic, ALoopTooShortToPlayIsHiddenFromTheMixer) {
    const struct {
        const char* comment;
        bool hidden;
    } cases[] = {
        {"LOOPEND=1", true},
        {"loop_end=100", true},
        {"LOOPLENGTH=1", true},
        {"LOOPEND=0:00:01", false},  // a second
        {"LOOPEND=88200", false},
        {"LOOPSTART=5", false},  // a start alone makes no loop
        {"TITLE=fugue", false},
    };
    for (const auto& c : cases) {
        std::vector<size_t> pages;
        const std::string ogg = fugue_with_comment(c.comment, pages);
        SDL_RWops* rw = zarn::bounded_rwops(SDL_RWFromConstMem(ogg.data(), int(ogg.size())), ogg.size());
        ASSERT_NE(rw, nullptr);
        std::string reason;
        EXPECT_TRUE(zarn::hide_short_loop(rw, reason)) << c.comment << ": " << reason;
        std::string seen(ogg.size(), '\0');
        ASSERT_EQ(SDL_RWread(rw, seen.data(), 1, seen.size()), seen.size());
        SDL_RWclose(rw);
        std::string renamed = c.comment;
        renamed[0] = 'X';
        EXPECT_EQ(seen.find(renamed) != std::string::npos, c.hidden) << c.comment;
        EXPECT_EQ(seen.find(c.comment) == std::string::npos, c.hidden) << c.comment;
        // every page that was read still has its right CRC
        for (size_t k = 0; k + 1 < pages.size(); ++k) {
            const std::string page = seen.substr(pages[k], pages[k + 1] - pages[k]);
            EXPECT_EQ(page.substr(22, 4), le32(page_crc(page))) << c.comment << ", page " << k;
        }
    }
}

}  // namespace
