// Animations: the order and timing of frames forwards and backwards, the sounds played on
// entering frames, sequences and handles that are empty or null, the frame-rate pace, and
// animation books (their format, their refusals, and the book of the examples).
// Frames are told apart by drawing them: each test frame is a square of one colour.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "internal.h"

namespace {

// Checks the animation calls from outside, by what they draw and what they sound. Pictures are
// squares of known colours cut from PNG strips written to a temporary directory; drawing an
// animation on a cleared canvas and reading one pixel back tells which frame it is on. Sequences
// are filled with frames, animations are made on them, played and then stepped by updates, and the
// colours seen are compared with a list. Sounds are constant-level WAV files recognised by their
// level in the recorded output. The book tests add an XML file and directories of images and
// sounds, and read the refusals from standard error. Window, canvas, audio output and frame rate
// are state of the library, so what a test opens or changes is put back at its end.
constexpr int kSquare = 8;
// The colours of test frames 0, 1, 2, 3 (opaque).
const ZARN_Color kFrameColors[] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu};
// Opaque black, different from the four frame colours, so a pixel left untouched by drawing cannot
// be taken for a frame.
constexpr ZARN_Color kBackground = 0xff000000u;

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A fresh directory for one test, removed with everything in it when the object goes. As a member
// of the fixture it outlives TearDown, so files stay available until the library has released what
// it loaded.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zarn_animation_XXXXXX";
        path = mkdtemp(pattern);
    }
    // Removes the tree recursively, since tests leave subdirectories, links and a pipe in it. rm
    // deletes a symbolic link itself and does not descend into its target, which matters for the
    // link to /etc made further down.
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    // Joins the name to the directory without creating anything; the name may itself hold a
    // subdirectory, as "images/walk" does.
    std::string file(const std::string& name) const { return path + "/" + name; }
};

// Replaces the whole file. The stream is a temporary, so it is flushed and closed at the end of
// the statement and the text can be loaded right after the call.
void write_text(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Writes a PNG strip of squares of the given colours, the k-th with its top-left corner at
// (pitch * k, 0).
void write_strip(const std::string& path, std::vector<ZARN_Color> colors, int pitch) {
    // No gap follows the last square: four colours at pitch 10 give 3 * 10 + 8 = 38 pixels, three
    // give 28. The list must hold at least one colour.
    int width = pitch * int(colors.size() - 1) + kSquare;
    SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, width, kSquare, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(strip, nullptr);
    // The columns between squares stay fully transparent, so a cut that is off by a few pixels
    // shows the background instead of a neighbour's colour.
    SDL_FillRect(strip, nullptr, 0);
    for (size_t k = 0; k < colors.size(); ++k) {
        SDL_Rect square{int(k) * pitch, 0, kSquare, kSquare};
        SDL_FillRect(strip, &square, colors[k]);
    }
    // PNG keeps the pixels without loss, which lets the tests compare colours for exact equality
    // after loading.
    ASSERT_EQ(IMG_SavePNG(strip, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(strip);
}

// Writes a mono 16-bit WAV file at 44100 Hz of constant `level` for `seconds`.
void write_wav(const std::string& path, int level, double seconds) {
    // Writes the low `bytes` bytes of `v`, lowest first, as WAV expects, whatever the byte order
    // of the machine: 44100 (0xAC44) on 4 bytes becomes 44 AC 00 00.
    auto put = [](std::ofstream& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(char((v >> (8 * i)) & 0xff));
    };
    // 0.05 s makes 2205 samples, hence 4410 bytes of data.
    uint32_t samples = uint32_t(seconds * 44100);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of remaining headers, then two bytes
    // per sample.
    put(out, 36 + samples * 2, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, 1, 2);
    put(out, 44100, 4);
    // Bytes per second: 44100 samples of 2 bytes. It has to agree with the rate before it and the
    // block size of 2 after it.
    put(out, 88200, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out.write("data", 4);
    put(out, samples * 2, 4);
    // The level has to fit a signed 16-bit sample; passing through int16_t and uint16_t gives its
    // two's complement bytes.
    for (uint32_t i = 0; i < samples; ++i) put(out, uint32_t(uint16_t(int16_t(level))), 2);
}

// Reads the off-screen canvas row by row using its current width, so it also works after a test
// opens a window of another size. Coordinates are not checked and must lie inside the canvas.
uint32_t pixel(int x, int y) {
    const zarn::Library& lib = zarn::library();
    return lib.canvas.pixels()[size_t(y) * size_t(lib.canvas.width()) + size_t(x)];
}

// A window, and the test's frames: squares of kFrameColors cut from one strip image.
class AnimationTest : public testing::Test {
  protected:
    // The cuts at 10 * k rely on the pitch of 10 given to write_strip. An ASSERT that fails here
    // skips the test's body but not TearDown, which then finds null in the handles not yet filled.
    void SetUp() override {
        ZARN_create_window("animation", "animation", 64, 32);
        write_strip(dir.file("strip.png"), {kFrameColors[0], kFrameColors[1], kFrameColors[2], kFrameColors[3]}, 10);
        strip = ZARN_load_image(dir.file("strip.png").c_str());
        ASSERT_NE(strip, nullptr);
        for (int k = 0; k < 4; ++k) {
            frames[k] = ZARN_copy_partial_image(strip, 10 * k, 0, kSquare, kSquare);
            ASSERT_NE(frames[k], nullptr);
        }
    }
    void TearDown() override {
        for (ZARN_Image* frame : frames) ZARN_free_image(frame);
        ZARN_free_image(strip);
        ZARN_free_window();
    }

    // The frame that `animation` shows on `layer` (-1 when it draws nothing).
    int shown(ZARN_Animation* animation, int layer = 0) {
        // Clearing first matters: without it, an animation that draws nothing would seem to show
        // the square left by the previous call.
        zarn::fill_rectangle(0, 0, 64, 32, kBackground);
        ZARN_draw_animation(animation, layer, 4, 4);
        // The square drawn at (4, 4) covers pixels 4 to 11 both ways, so (8, 8) lies well inside
        // it.
        uint32_t seen = pixel(4 + kSquare / 2, 4 + kSquare / 2);
        for (int k = 0; k < 4; ++k)
            if (seen == kFrameColors[k]) return k;
        // A colour that is neither a frame's nor the background, such as a blended one, fails the
        // test here instead of passing for an empty layer.
        EXPECT_EQ(seen, kBackground);
        return -1;
    }

    // A sequence of test frames 0, 1, ... with these durations, one layer, no sound.
    ZARN_Animation_sequence* sequence_of(std::vector<int> durations, int created_for = -1) {
        // The size announced at creation can differ from the number of frames added afterwards;
        // the play cases use this to create a sequence too small or too large.
        auto* sequence = ZARN_create_animation_sequence(
            created_for >= 0 ? created_for : int(durations.size()), 1, 0);
        // With one layer, the address of a single element serves as the frame's array of images.
        // Colours repeat after four frames, so a fifth would look like the first.
        for (size_t k = 0; k < durations.size(); ++k)
            ZARN_add_frame_in_animation_sequence(&frames[k % 4], nullptr, durations[k], sequence);
        return sequence;
    }

    TempDir dir;
    ZARN_Image* strip = nullptr;
    // Null until SetUp cuts them; each is an image separate from the strip and is freed
    // separately.
    ZARN_Image* frames[4] = {};
};

// ------------------------------------------------------------------ order and timing of frames

struct PlayCase {
    // Printed with a failure through SCOPED_TRACE, to tell the cases apart.
    const char* what;
    // In updates, one entry per frame; frame k shows kFrameColors[k % 4].
    std::vector<int> durations;
    int created_for;     // frames the sequence is created for (-1: as many as added)
    const char* script;  // F: play forwards, B: play backwards, u: one update
    // The frame visible after each 'u' of the script, so as many entries as there are u's; F and B
    // add none.
    std::vector<int> after_each_update;
};
// In the first case frame 0 has lasted its one update when the first 'u' comes, so frame 1 shows,
// for two updates, then frame 2 for three, then 0 again. In "FuuBuu" with durations of 3, frame 0
// has lasted two updates when play turns round; the next one completes its three and leads
// backwards to frame 2, the last.
const PlayCase kPlayCases[] = {
    {"forwards, each frame for its duration, then round again", {1, 2, 3}, -1, "Fuuuuuuu", {1, 1, 2, 2, 2, 0, 1}},
    {"backwards: before the first comes the last", {1, 2, 3}, -1, "Buuuuuuu", {2, 2, 2, 1, 1, 0, 2}},
    {"turning round keeps the frame and the updates it has lasted", {3, 3, 3}, -1, "FuuBuu", {0, 0, 2, 2}},
    {"turning forwards again", {1, 1, 1}, -1, "BuFuu", {2, 0, 1}},
    {"not played yet: updates do not move it", {1, 1}, -1, "uuu", {0, 0, 0}},
    {"playing again in the same direction changes nothing", {2, 2}, -1, "FuFuF", {0, 1}},
    {"one frame only", {2}, -1, "Fuuu", {0, 0, 0}},
    {"a duration of 0 or less counts as 1", {0, -3, 1}, -1, "Fuuu", {1, 2, 0}},
    {"more frames than the sequence was created for all play", {1, 1, 1}, 1, "Fuuu", {1, 2, 0}},
    {"fewer frames than it was created for: only those added play", {1, 1}, 6, "Fuuu", {1, 0, 1}},
    {"the walk of the example: another frame every 4 updates", {4, 4, 4, 4}, 6, "Fuuuuuuuuuuuuuuuu", {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0}},
};

// Runs each script one letter at a time and looks at the animation after each update. Looking
// draws it, so the expected lists also depend on drawing not advancing the animation.
TEST_F(AnimationTest, FramesFollowInTheDirectionOfPlayForTheirDurations) {
    for (const PlayCase& c : kPlayCases) {
        SCOPED_TRACE(c.what);
        ZARN_Animation_sequence* sequence = sequence_of(c.durations, c.created_for);
        ZARN_Animation* animation = ZARN_create_animation(sequence);
        EXPECT_EQ(shown(animation), 0);  // a new animation shows the first frame added
        std::vector<int> seen;
        for (const char* op = c.script; *op; ++op) {
            if (*op == 'F') ZARN_play_animation(animation);
            if (*op == 'B') ZARN_play_revert_animation(animation);
            if (*op == 'u') {
                ZARN_update_animation(animation);
                seen.push_back(shown(animation));
            }
        }
        EXPECT_EQ(seen, c.after_each_update);
        // The usual order of release: the animation first, then the sequence it plays.
        ZARN_free_animation(animation);
        ZARN_free_animation_sequence(sequence);
    }
}

// A frame takes an array with one image per layer, and a null entry leaves that layer empty.
// Layers 2 and -1 lie outside the two declared and must draw nothing.
TEST_F(AnimationTest, LayersAreDrawnAtThePlaceGivenAndCutAtTheWindowEdges) {
    auto* sequence = ZARN_create_animation_sequence(1, 2, 0);
    ZARN_Image* layers[2] = {frames[1], frames[3]};
    ZARN_add_frame_in_animation_sequence(layers, nullptr, 1, sequence);
    ZARN_Image* only_second[2] = {nullptr, frames[2]};
    ZARN_add_frame_in_animation_sequence(only_second, nullptr, 1, sequence);
    ZARN_Animation* animation = ZARN_create_animation(sequence);
    EXPECT_EQ(shown(animation, 0), 1);
    EXPECT_EQ(shown(animation, 1), 3);
    EXPECT_EQ(shown(animation, 2), -1);
    EXPECT_EQ(shown(animation, -1), -1);
    // Updates leave an animation still until it has been played, so this call must come before the
    // one that leads to the second frame.
    ZARN_play_animation(animation);
    ZARN_update_animation(animation);
    EXPECT_EQ(shown(animation, 0), -1);  // no image on that layer in this frame
    EXPECT_EQ(shown(animation, 1), 2);

    // partly outside the window: what is inside is drawn, the rest cut off
    zarn::fill_rectangle(0, 0, 64, 32, kBackground);
    // At (-4, 28) the square covers columns -4 to 3 and rows 28 to 35; columns 0 to 3 of rows 28
    // to 31 remain visible. The checks below take two corners of that part and the first column
    // past it.
    ZARN_draw_animation(animation, 1, -4, 28);
    EXPECT_EQ(pixel(0, 28), kFrameColors[2]);
    EXPECT_EQ(pixel(3, 31), kFrameColors[2]);
    EXPECT_EQ(pixel(4, 28), kBackground);
    ZARN_free_animation(animation);
    ZARN_free_animation_sequence(sequence);
}

// Gathers the ways an animation can have nothing to show: a sequence without frames, no sequence,
// a frame without images, negative counts, and a null animation. Each goes through the whole set
// of calls and must still draw nothing.
TEST_F(AnimationTest, EmptySequencesNullHandlesAndOutOfRangeArgumentsAreHarmless) {
    ZARN_Animation_sequence* empty = ZARN_create_animation_sequence(6, 1, 1);
    ZARN_Animation* on_empty = ZARN_create_animation(empty);
    ZARN_Animation* on_null = ZARN_create_animation(nullptr);
    // Negative counts of frames, layers and channels. A frame is added to it all the same, and
    // layer 0 must still turn out empty.
    ZARN_Animation_sequence* odd = ZARN_create_animation_sequence(-2, -1, -5);
    ZARN_add_frame_in_animation_sequence(frames, nullptr, 1, odd);
    ZARN_Animation_sequence* no_images = ZARN_create_animation_sequence(1, 1, 1);
    ZARN_add_frame_in_animation_sequence(nullptr, nullptr, 1, no_images);
    ZARN_Animation* on_no_images = ZARN_create_animation(no_images);
    ZARN_Animation* on_odd = ZARN_create_animation(odd);
    for (ZARN_Animation* animation : {on_empty, on_null, on_no_images, on_odd, (ZARN_Animation*)nullptr}) {
        ZARN_play_animation(animation);
        ZARN_play_revert_animation(animation);
        for (int i = 0; i < 3; ++i) ZARN_update_animation(animation);
        // Below the range, inside it for the sequences made with one channel, just past it, and
        // far past it.
        for (int channel : {-1, 0, 1, 99}) {
            ZARN_turn_on_sound_on_animation(animation, channel);
            ZARN_turn_off_sound_on_animation(animation, channel);
            ZARN_change_sound_volume_on_animation(animation, channel, 0.5f);
        }
        EXPECT_EQ(shown(animation), -1);
    }
    ZARN_add_frame_in_animation_sequence(frames, nullptr, 1, nullptr);
    // Null is left out of this list and freed on its own below; the animations go before their
    // sequences.
    for (ZARN_Animation* animation : {on_empty, on_null, on_no_images, on_odd}) ZARN_free_animation(animation);
    ZARN_free_animation(nullptr);
    for (ZARN_Animation_sequence* sequence : {empty, odd, no_images}) ZARN_free_animation_sequence(sequence);
    ZARN_free_animation_sequence(nullptr);
}

// Releasing a sequence has to reach the animations still on it, so that later calls on them do not
// use freed frames.
TEST_F(AnimationTest, AnAnimationWhoseSequenceWasReleasedFirstBecomesEmpty) {
    ZARN_Animation_sequence* sequence = sequence_of({1, 1});
    ZARN_Animation* animation = ZARN_create_animation(sequence);
    ZARN_Animation* other = ZARN_create_animation(sequence);
    // Once `other` is gone, releasing the sequence must not touch it any more.
    ZARN_free_animation(other);  // released in the usual order: the sequence forgets it
    ZARN_play_animation(animation);
    ZARN_free_animation_sequence(sequence);
    ZARN_update_animation(animation);
    ZARN_turn_on_sound_on_animation(animation, 0);
    EXPECT_EQ(shown(animation), -1);
    ZARN_free_animation(animation);
}

// The second frame arrives when the animation exists and is already playing. One update must lead
// to it, so the animation has to follow the sequence's present frames and not a count taken at
// creation.
TEST_F(AnimationTest, FramesAddedAfterTheAnimationWasMadeArePlayedToo) {
    ZARN_Animation_sequence* sequence = sequence_of({1});
    ZARN_Animation* animation = ZARN_create_animation(sequence);
    ZARN_play_animation(animation);
    ZARN_add_frame_in_animation_sequence(&frames[2], nullptr, 1, sequence);
    ZARN_update_animation(animation);
    EXPECT_EQ(shown(animation), 2);
    ZARN_free_animation(animation);
    ZARN_free_animation_sequence(sequence);
}

// ------------------------------------------------------------------ sounds of frames

// The left channel of what SDL's disk driver wrote while `body` ran with the output open.
std::vector<int> capture_audio(const TempDir& dir, const std::function<void()>& body) {
    std::string raw = dir.file("output.raw");
    // Set before the audio starts, because SDL looks up the driver and its file when it opens
    // them. The final 1 replaces the value that main put there.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    EXPECT_EQ(ZARN_init_audio(), 0);
    body();
    // The file is read after this call, once the output is closed and the driver has finished
    // writing.
    ZARN_free_audio();
    // Later tests that open the audio in this process get the silent driver again, not the
    // recording one.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(raw, std::ios::binary);
    std::vector<int> left;
    // One stereo frame of 16-bit samples, low byte first: bytes 0 and 1 are the left channel,
    // bytes 2 and 3 the right one, which is dropped.
    unsigned char frame[4];
    while (in.read(reinterpret_cast<char*>(frame), 4)) left.push_back(int16_t(frame[0] | (frame[1] << 8)));
    return left;
}

// Runs of samples that stay within 2 of `level` for at least 10 ms.
size_t plays_at(const std::vector<int>& s, int level) {
    size_t runs = 0, length = 0;
    // Goes one step past the end, where the condition below is false, so that a run lasting up to
    // the final sample is counted too.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && std::abs(s[i] - level) <= 2) {
            ++length;
            continue;
        }
        runs += length >= 441;
        length = 0;
    }
    return runs;
}

// The levels tell the sounds apart: a at half volume gives 2000, at full volume 4000, b 9000. The
// frames go round in threes, and each stage of the test ends on frame 0 so that the next starts
// from a known place.
TEST_F(AnimationTest, EnteringAFrameSoundsItsChannelsThatAreOnAtTheirVolume) {
    std::string quiet = dir.file("a.wav"), loud = dir.file("b.wav");
    write_wav(quiet, 4000, 0.05);
    write_wav(loud, 9000, 0.05);
    std::vector<int> out = capture_audio(dir, [&] {
        ZARN_Sound* a = ZARN_load_sound(quiet.c_str());
        ZARN_Sound* b = ZARN_load_sound(loud.c_str());
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // frame 0 sounds a on channel 0, frame 1 sounds b on channel 1, frame 2 none
        auto* sequence = ZARN_create_animation_sequence(3, 1, 2);
        ZARN_Sound* first[2] = {a, nullptr};
        ZARN_Sound* second[2] = {nullptr, b};
        ZARN_add_frame_in_animation_sequence(&frames[0], first, 1, sequence);
        ZARN_add_frame_in_animation_sequence(&frames[1], second, 1, sequence);
        // Null in place of the array of sounds: this frame is silent on both channels.
        ZARN_add_frame_in_animation_sequence(&frames[2], nullptr, 1, sequence);
        ZARN_Animation* animation = ZARN_create_animation(sequence);
        ZARN_turn_on_sound_on_animation(animation, 0);
        ZARN_change_sound_volume_on_animation(animation, 0, 0.5f);
        // Starting to play on frame 0 does not count as entering it. The two sounds expected at
        // level 2000 come from the two later returns to that frame.
        ZARN_play_animation(animation);
        // channel 1 is off: b is never heard; a is heard on each entry into frame 0
        for (int i = 0; i < 6; ++i) {  // frames 1 2 0 1 2 0: two entries into frame 0
            ZARN_update_animation(animation);
            // Longer than the 50 ms of a sound, so silence separates two plays and plays_at counts
            // them as two runs.
            sleep_ms(120);
        }
        // The next three updates go through frames 1, 2 and 0. Were the channel still on, a third
        // run at 2000 would be recorded.
        ZARN_turn_off_sound_on_animation(animation, 0);
        for (int i = 0; i < 3; ++i) {  // frame 0 entered once more, channel off
            ZARN_update_animation(animation);
            sleep_ms(120);
        }
        ZARN_turn_on_sound_on_animation(animation, 1);
        ZARN_change_sound_volume_on_animation(animation, 1, 1.0f);
        ZARN_update_animation(animation);  // frame 1, channel 1 now on
        // Lets b finish before the animation and the sounds are released; cut short, it might not
        // reach the length plays_at asks for.
        sleep_ms(150);
        ZARN_free_animation(animation);
        ZARN_free_animation_sequence(sequence);
        ZARN_free_sound(a);
        ZARN_free_sound(b);
    });
    EXPECT_EQ(plays_at(out, 2000), 2u);  // a at half volume, twice
    EXPECT_EQ(plays_at(out, 9000), 1u);  // b once its channel was on
    // No run at a's full level: the volume set on the channel applied from the first play.
    EXPECT_EQ(plays_at(out, 4000), 0u);
}

// ------------------------------------------------------------------ frame rate

uint64_t now_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000000000ull + uint64_t(t.tv_nsec);
}
// Processor time used by the whole process, all threads together. Time spent asleep does not add
// to it, which separates a wait that sleeps from one that spins.
double cpu_seconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
// One period at 24 passes a second, in seconds: about 0.0417.
constexpr double kPeriod24 = 1.0 / 24.0;

// The work of a pass varies from 0 to just under 30 ms, always less than a period, so each pass
// leaves something to wait for. 240 passes at 24 a second must then take 10 s in total; a fixed
// delay added after the work would take several seconds more.
TEST(FrameRate, TwentyFourPassesASecondOverTenSecondsWhateverEachPassTakes) {
    ZARN_change_frame_rate(24);
    ZARN_delay_according_to_frame_rate();  // the pace starts here
    // Taken when the first delay returns, that is on a deadline, so the passes measured are whole
    // periods.
    uint64_t start = now_ns();
    double cpu_start = cpu_seconds();
    for (int pass = 0; pass < 240; ++pass) {
        // Spreads the work without randomness, so that runs are alike: 0, 7919, 15838, 23757, then
        // 1676 microseconds, and so on.
        std::this_thread::sleep_for(std::chrono::microseconds((pass * 7919) % 30000));  // the pass's work
        ZARN_delay_according_to_frame_rate();
    }
    double elapsed = double(now_ns() - start) * 1e-9;
    double cpu = cpu_seconds() - cpu_start;
    RecordProperty("elapsed_seconds_for_240_passes", std::to_string(elapsed));
    std::printf("240 passes at 24 per second: %.4f s (%.3f %% off), %.3f s of processor time\n",
                elapsed, 100.0 * (elapsed - 10.0) / 10.0, cpu);
    EXPECT_NEAR(elapsed, 10.0, 0.05);  // within 0.5 %
    EXPECT_LT(cpu, 0.25);              // it sleeps, it does not spin
}

// Separates two kinds of lateness. After a pass of 1.5 periods the original deadlines still hold;
// after one of 3.5 periods they are given up and counting starts again from the moment of return.
TEST(FrameRate, APassLongerThanAPeriodIsCaughtUpOrTheScheduleStartsAgain) {
    // Tolerances leave room for a loaded machine's scheduling, and stay well under the
    // 42 ms of a period that the faults they catch would cost or save.
    ZARN_change_frame_rate(24);
    ZARN_delay_according_to_frame_rate();
    uint64_t t0 = now_ns();
    // a pass of 1.5 periods: no wait, then the next pass ends on the original schedule
    sleep_ms(62);
    uint64_t before = now_ns();
    ZARN_delay_according_to_frame_rate();
    EXPECT_LT(double(now_ns() - before) * 1e-9, 0.010);  // a wait would be 20 ms or more
    // The deadlines are near 41.7 and 83.3 ms after t0. The call at 62 ms has missed the first and
    // returns at once; this one waits for the second, about 21 ms, and the total is two periods as
    // if no pass had been late.
    ZARN_delay_according_to_frame_rate();
    EXPECT_NEAR(double(now_ns() - t0) * 1e-9, 2 * kPeriod24, 0.012);

    // a pass of 3.5 periods: no wait, and the lost passes are not made up in a rush
    sleep_ms(146);
    before = now_ns();
    ZARN_delay_according_to_frame_rate();
    uint64_t resumed = now_ns();
    EXPECT_LT(double(resumed - before) * 1e-9, 0.010);  // a wait would be 20 ms or more
    // Both calls must wait a full period. If the missed deadlines were still pending, they would
    // return at once and the sum would fall far short of 83 ms.
    ZARN_delay_according_to_frame_rate();
    ZARN_delay_according_to_frame_rate();
    EXPECT_NEAR(double(now_ns() - resumed) * 1e-9, 2 * kPeriod24, 0.012);
}

// At 10 passes a second a period is 0.1 s. Refusing a rate must print one line and leave both the
// rate and the running pace as they were.
TEST(FrameRate, ANewRateStartsAFreshPaceAndRatesBelowOneAreRefused) {
    ZARN_change_frame_rate(10);
    uint64_t t0 = now_ns();
    ZARN_delay_according_to_frame_rate();  // one period from the first call
    EXPECT_NEAR(double(now_ns() - t0) * 1e-9, 0.1, 0.012);
    // The pace counts from that deadline, whatever the calls in between take.
    const uint64_t paced_from = now_ns();
    for (int refused : {0, -24}) {
        testing::internal::CaptureStderr();
        ZARN_change_frame_rate(refused);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_EQ(zarn::library().frames.rate, 10);
    // Two periods from the deadline noted in paced_from: the refused changes in between must
    // neither lengthen nor shorten them.
    ZARN_delay_according_to_frame_rate();
    ZARN_delay_according_to_frame_rate();
    EXPECT_NEAR(double(now_ns() - paced_from) * 1e-9, 0.2, 0.015);
    // The rate belongs to the library and lasts beyond the test, so the one used by the other
    // tests is put back.
    ZARN_change_frame_rate(24);
}

// ------------------------------------------------------------------ animation books

// Writes a book in the test's directory, with its images in images/ and sounds in sounds/.
class BookTest : public AnimationTest {
  protected:
    // The base SetUp comes first, since it opens the window and fills `frames`. The
    // images/strip.png written here is a separate file from the base's strip.png and holds three
    // colours instead of four.
    void SetUp() override {
        AnimationTest::SetUp();
        // Creating images/walk with -p creates images/ on the way.
        std::system(("mkdir -p '" + dir.file("images/walk") + "' '" + dir.file("sounds") + "'").c_str());
        write_strip(dir.file("images/strip.png"), {kFrameColors[0], kFrameColors[1], kFrameColors[2]}, 10);
        write_strip(dir.file("images/walk/white.png"), {kFrameColors[3]}, 10);
        write_wav(dir.file("sounds/step.wav"), 3000, 0.05);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(ZARN_init_audio(), 0);  // so that the books' sounds load
    }
    // Undoes SetUp in reverse: the audio opened last is closed first, then the images and the
    // window go.
    void TearDown() override {
        ZARN_free_audio();
        AnimationTest::TearDown();
    }
    // Writes `xml` over the previous book.xml and loads it, with images/ and sounds/ as the
    // directories its file names are relative to. The caller frees the book; the result is null
    // when the book is refused.
    ZARN_Animation_book* load(const std::string& xml) {
        write_text(dir.file("book.xml"), xml);
        return ZARN_load_animation_book(dir.file("book.xml").c_str(), dir.file("images").c_str(),
                                        dir.file("sounds").c_str());
    }
};

// Leaves attributes out on purpose: the second frame has no layer or y, the third has neither
// width nor duration, and "layered" declares no number of layers yet puts an image on layer 1.
// These are all accepted, with a missing duration lasting one update.
const char* const kGoodBook = R"(<?xml version="1.0" encoding="UTF-8"?>
<animation_book>
  <!-- three frames cut from one strip, a sound on the first -->
  <sequence name="cut" layers="1" sound_channels="1">
    <frame duration="1">
      <image layer="0" file="strip.png" x="0" y="0" width="8" height="8"/>
      <sound channel="0" file="step.wav"/>
    </frame>
    <frame duration="2"><image file="strip.png" x="10" width="8" height="8"/></frame>
    <frame><image file="strip.png" x="20"/></frame>
  </sequence>
  <sequence name="layered">
    <frame><image layer="1" file="walk/white.png"/></frame>
  </sequence>
</animation_book>
)";

// Frames of 1, 2 and 1 updates are seen as 0, 1, 1, 2, then 0 and 1 again. The first entry is
// taken before any update, so five updates give six entries.
TEST_F(BookTest, SequencesAreFoundByNameWithTheirFramesLayersAndDurations) {
    ZARN_Animation_book* book = load(kGoodBook);
    ASSERT_NE(book, nullptr);
    ZARN_Animation_sequence* cut = ZARN_get_animation_from_name(book, "cut");
    ZARN_Animation_sequence* layered = ZARN_get_animation_from_name(book, "layered");
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(layered, nullptr);
    // A second lookup gives the same handle, not a copy.
    EXPECT_EQ(ZARN_get_animation_from_name(book, "cut"), cut);

    ZARN_Animation* animation = ZARN_create_animation(cut);
    ZARN_play_animation(animation);
    std::vector<int> seen{shown(animation)};
    for (int i = 0; i < 5; ++i) {
        ZARN_update_animation(animation);
        seen.push_back(shown(animation));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 2, 0, 1}));
    // the rectangle without width reaches the right edge of the strip: 8 pixels from x 20
    zarn::fill_rectangle(0, 0, 64, 32, kBackground);
    // The loop stopped just as frame 1 was entered. The first of these two updates completes its
    // duration of 2 and the second leads to frame 2, the one without a width.
    ZARN_update_animation(animation);
    ZARN_update_animation(animation);
    ZARN_draw_animation(animation, 0, 0, 0);
    EXPECT_EQ(pixel(7, 7), kFrameColors[2]);
    EXPECT_EQ(pixel(8, 0), kBackground);

    ZARN_Animation* second = ZARN_create_animation(layered);
    EXPECT_EQ(shown(second, 0), -1);             // layer 0 left empty
    EXPECT_EQ(shown(second, 1), 3);              // a file in a subdirectory
    ZARN_turn_on_sound_on_animation(second, 0);  // no sound channel: harmless

    ZARN_free_animation_sequence(cut);  // belongs to the book: left alone
    EXPECT_EQ(shown(animation), 2);
    ZARN_free_animation(animation);
    ZARN_free_animation(second);
    // The book owns its sequences, so it is freed after the animations that play them.
    ZARN_free_animation_book(book);
}

// An unknown name is reported in one line that quotes it, while null handles and names are passed
// over without a message.
TEST_F(BookTest, UnknownNamesAndNullHandlesAreHarmless) {
    ZARN_Animation_book* book = load(kGoodBook);
    ASSERT_NE(book, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZARN_get_animation_from_name(book, "fly"), nullptr);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("fly"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    testing::internal::CaptureStderr();
    EXPECT_EQ(ZARN_get_animation_from_name(book, nullptr), nullptr);
    EXPECT_EQ(ZARN_get_animation_from_name(nullptr, "cut"), nullptr);
    ZARN_free_animation_book(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // an animation left on a sequence of a released book becomes empty
    ZARN_Animation* animation = ZARN_create_animation(ZARN_get_animation_from_name(book, "cut"));
    ZARN_play_animation(animation);
    ZARN_free_animation_book(book);
    ZARN_update_animation(animation);
    EXPECT_EQ(shown(animation), -1);
    ZARN_free_animation(animation);
}

// Two frames cut different rectangles from the same absent file, and a single line is expected, so
// a failed load has to be remembered by file. The book still loads and its other frame still
// shows.
TEST_F(BookTest, AFileThatCannotBeReadLeavesItsLayerEmptyWithOneLineNamingIt) {
    testing::internal::CaptureStderr();
    ZARN_Animation_book* book = load(R"(<animation_book>
  <sequence name="s">
    <frame><image file="absent.png"/></frame>
    <frame><image file="absent.png" x="10"/></frame>
    <frame><image file="strip.png" width="8"/></frame>
  </sequence>
</animation_book>)");
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(book, nullptr);
    EXPECT_NE(said.find("absent.png"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;  // tried once only
    ZARN_Animation* animation = ZARN_create_animation(ZARN_get_animation_from_name(book, "s"));
    ZARN_play_animation(animation);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        // Looks before updating, so the first entry is the first frame; the frames last one update
        // each and the three entries cover them in order.
        seen.push_back(shown(animation));
        ZARN_update_animation(animation);
    }
    EXPECT_EQ(seen, (std::vector<int>{-1, -1, 0}));
    ZARN_free_animation(animation);
    ZARN_free_animation_book(book);
}

// One book that must not load. The message has to contain `mentioned`, which is either the value
// refused or a piece of the library's French wording.
struct RefusedBook {
    const char* what;
    const char* xml;        // null: no file at all
    const char* mentioned;  // the message names this
};
// Cases with "s" in the wrong place change one thing in an otherwise plain book. The last one
// names absent.png in a sequence that is itself acceptable: loading it would add a line of its
// own, and the test allows one, so the file names must be checked before any image is read.
const RefusedBook kRefusedBooks[] = {
    {"missing file", nullptr, "book.xml"},
    {"not well-formed", "<animation_book><sequence name=\"s\">", "mal formé"},
    {"another root", "<livre/>", "animation_book"},
    {"a sequence without a name", "<animation_book><sequence/></animation_book>", "nom"},
    {"two sequences of one name",
     "<animation_book><sequence name=\"s\"/><sequence name=\"s\"/></animation_book>", "« s »"},
    {"a duration in words",
     "<animation_book><sequence name=\"s\"><frame duration=\"deux\"/></sequence></animation_book>",
     "deux"},
    {"a duration of 0",
     "<animation_book><sequence name=\"s\"><frame duration=\"0\"/></sequence></animation_book>",
     "duration"},
    {"a fractional duration",
     "<animation_book><sequence name=\"s\"><frame duration=\"4.5\"/></sequence></animation_book>",
     "4.5"},
    {"an unknown element",
     "<animation_book><sequence name=\"s\"><frames/></sequence></animation_book>", "frames"},
    {"a misspelt attribute",
     "<animation_book><sequence name=\"s\"><frame duraton=\"4\"/></sequence></animation_book>",
     "duraton"},
    {"a layer beyond those declared",
     "<animation_book><sequence name=\"s\" layers=\"1\"><frame><image layer=\"1\" "
     "file=\"strip.png\"/></frame></sequence></animation_book>",
     "couche"},
    {"an image without a file",
     "<animation_book><sequence name=\"s\"><frame><image/></frame></sequence></animation_book>",
     "file"},
    {"an image above its directory",
     "<animation_book><sequence name=\"s\"><frame><image file=\"../images/strip.png\"/></frame>"
     "</sequence></animation_book>",
     "../images/strip.png"},
    {"an absolute image name",
     "<animation_book><sequence name=\"s\"><frame><image file=\"/etc/passwd\"/></frame>"
     "</sequence></animation_book>",
     "/etc/passwd"},
    {"a .. component further in",
     "<animation_book><sequence name=\"s\"><frame><image file=\"walk/../../book.xml\"/></frame>"
     "</sequence></animation_book>",
     "walk/../../book.xml"},
    {"a sound above its directory",
     "<animation_book><sequence name=\"s\"><frame><sound file=\"../sounds/step.wav\"/></frame>"
     "</sequence></animation_book>",
     "../sounds/step.wav"},
    {"a bad name after good sequences: nothing is loaded",
     "<animation_book><sequence name=\"a\"><frame><image file=\"absent.png\"/></frame></sequence>"
     "<sequence name=\"b\"><frame><image file=\"./../x.png\"/></frame></sequence></animation_book>",
     "./../x.png"},
};

TEST_F(BookTest, BooksThatBreakTheFormatOrLeaveTheirDirectoriesAreRefused) {
    for (const RefusedBook& c : kRefusedBooks) {
        SCOPED_TRACE(c.what);
        // Without this, the case with no file would load the book written by another case.
        std::remove(dir.file("book.xml").c_str());
        testing::internal::CaptureStderr();
        ZARN_Animation_book* book =
            c.xml ? load(c.xml)
                  : ZARN_load_animation_book(dir.file("book.xml").c_str(), dir.file("images").c_str(),
                                             dir.file("sounds").c_str());
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(book, nullptr);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;  // one line, no load
        EXPECT_NE(said.find("book.xml"), std::string::npos) << said;
        EXPECT_NE(said.find(c.mentioned), std::string::npos) << said;
        // Here `book` is null, so this and the call below also check that a refused book can be
        // looked up and freed without harm.
        EXPECT_EQ(ZARN_get_animation_from_name(book, "s"), nullptr);
        ZARN_free_animation_book(book);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZARN_load_animation_book(nullptr, nullptr, nullptr), nullptr);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Reading /dev/zero would never reach an end, and opening a pipe that nobody writes to normally
// blocks. The loader has to notice that a path is no regular file before it waits on its content.
TEST_F(BookTest, DevicesPipesAndDirectoriesAreRefusedAtOnce) {
    const std::string fifo = dir.file("pipe.xml");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo, dir.file("images")}) {
        SCOPED_TRACE(path);
        const auto start = std::chrono::steady_clock::now();
        testing::internal::CaptureStderr();
        ZARN_Animation_book* book = ZARN_load_animation_book(path.c_str(), ".", ".");
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(book, nullptr);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));  // no hang
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(path), std::string::npos) << said;
    }
}

// The book is found by the source directory given at build time. Both the offending name and the
// reason must appear in the message.
TEST_F(BookTest, TheFixtureBookThatReachesOutsideItsImageDirectoryIsRefused) {
    const char* fixture = ZARN_SOURCE_DIR "/tests/fixtures/animation/leaving_book.xml";
    testing::internal::CaptureStderr();
    ZARN_Animation_book* book = ZARN_load_animation_book(fixture, "./data/images", "./data/musics");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(book, nullptr);
    EXPECT_NE(said.find("../images/creature.png"), std::string::npos) << said;
    EXPECT_NE(said.find("sortirait de son répertoire"), std::string::npos) << said;
}

TEST_F(BookTest, LinksAreFollowedInsideTheirDirectoryAndRefusedWhenTheyLeadOut) {
    // strip.png seen through links that stay inside: by a relative name, from a subdirectory,
    // and by the directory's own absolute path.
    ASSERT_EQ(symlink("strip.png", dir.file("images/same.png").c_str()), 0);
    // A relative link is resolved from the directory that holds it: from images/walk,
    // "../strip.png" is images/strip.png, still inside.
    ASSERT_EQ(symlink("../strip.png", dir.file("images/walk/up.png").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("images/strip.png").c_str(), dir.file("images/absolute.png").c_str()), 0);
    testing::internal::CaptureStderr();
    ZARN_Animation_book* book = load(R"(<animation_book><sequence name="s">
      <frame><image file="same.png" x="10" width="8" height="8"/></frame>
      <frame><image file="walk/up.png" x="20" width="8" height="8"/></frame>
      <frame><image file="absolute.png" width="8" height="8"/></frame>
    </sequence></animation_book>)");
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(book, nullptr) << said;
    EXPECT_EQ(said, "");
    ZARN_Animation* animation = ZARN_create_animation(ZARN_get_animation_from_name(book, "s"));
    ZARN_play_animation(animation);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        seen.push_back(shown(animation));
        ZARN_update_animation(animation);
    }
    // The cuts start at x 10, 20 and 0, so the colours show that each link led to the right
    // picture.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    ZARN_free_animation(animation);
    ZARN_free_animation_book(book);

    // Links that lead out, the last one through a directory link; and a sound on a device.
    ASSERT_EQ(symlink("../book.xml", dir.file("images/out.png").c_str()), 0);
    // Makes "etc/passwd" a name without any ".." that still ends outside images/; checking the
    // text of the name would not be enough.
    ASSERT_EQ(symlink("/etc", dir.file("images/etc").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", dir.file("sounds/zero.wav").c_str()), 0);
    for (const char* frame : {"<image file=\"out.png\"/>", "<image file=\"etc/passwd\"/>",
                              "<sound file=\"zero.wav\"/>"}) {
        SCOPED_TRACE(frame);
        testing::internal::CaptureStderr();
        book = load(std::string("<animation_book><sequence name=\"s\"><frame>") + frame +
                    "</frame></sequence></animation_book>");
        said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(book, nullptr);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("hors de son répertoire"), std::string::npos) << said;
        ZARN_free_animation_book(book);
    }
}

TEST_F(BookTest, ARectangleMayReachPastItsPictureButNotLieWhollyOutsideIt) {
    // strip.png is 30 x 10: a rectangle from x = 25, 8 wide, keeps 5 columns and pads 3.
    testing::internal::CaptureStderr();
    ZARN_Animation_book* book = load(R"(<animation_book><sequence name="s">
      <frame><image file="strip.png" x="25" width="8" height="8"/></frame>
      <frame><image file="strip.png" x="25" width="8" height="8"/></frame>
    </sequence></animation_book>)");
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(book, nullptr) << said;
    ZARN_Animation* animation = ZARN_create_animation(ZARN_get_animation_from_name(book, "s"));
    zarn::fill_rectangle(0, 0, 64, 32, kBackground);
    ZARN_draw_animation(animation, 0, 0, 0);
    // Column 0 of the cut is column 25 of the strip, inside the third square, which spans 20 to
    // 27. Column 7 would be column 32, past the picture's right edge.
    EXPECT_EQ(pixel(0, 0), kFrameColors[2]);
    EXPECT_EQ(pixel(7, 0), kBackground);  // transparent padding
    ZARN_free_animation(animation);
    ZARN_free_animation_book(book);

    // Each rectangle misses the picture entirely, two of them by merely touching its edge: x from
    // -8 with a width of 8 ends at column -1, and y from -100 with a height of 100 ends at row -1.
    for (const char* rectangle : {"x=\"30\" width=\"8\"", "x=\"-8\" width=\"8\"", "y=\"10\" height=\"4\"",
                                  "x=\"5\" y=\"-100\" width=\"4\" height=\"100\""}) {
        SCOPED_TRACE(rectangle);
        testing::internal::CaptureStderr();
        book = load(std::string("<animation_book><sequence name=\"s\"><frame><image file=\"strip.png\" ") +
                    rectangle + "/></frame></sequence></animation_book>");
        said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(book, nullptr);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("entièrement hors de l'image"), std::string::npos) << said;
    }
}

// Paths start with ./data, so the test has to run from the directory that holds it. The animation
// and a cut made by hand from the same strip are drawn side by side and compared pixel by pixel.
TEST_F(BookTest, TheBookOfTheExamplesHoldsWalkAndRunCutFromTheCreatureStrips) {
    testing::internal::CaptureStderr();
    ZARN_Animation_book* book = ZARN_load_animation_book(
        "./data/configuration_files/./animation_book.xml", "./data/images", "./data/musics");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(book, nullptr);
    // The fixture's 64 x 32 window is too small for two pictures of 79 x 79 next to each other;
    // pixel() follows the new width.
    ZARN_create_window("animation", "animation", 160, 80);
    struct Expected {
        const char* name;
        const char* strip;
        int duration;
    };
    for (Expected e : {Expected{"walk", "./data/images/creature.png", 4},
                       Expected{"run", "./data/images/creature_run.png", 2}}) {
        SCOPED_TRACE(e.name);
        ZARN_Animation_sequence* sequence = ZARN_get_animation_from_name(book, e.name);
        ASSERT_NE(sequence, nullptr);
        ZARN_Animation* animation = ZARN_create_animation(sequence);
        ZARN_play_animation(animation);
        ZARN_turn_on_sound_on_animation(animation, 0);  // channel 0 exists and sounds
        ZARN_Image* strip_image = ZARN_load_image(e.strip);
        // Four frames make a round, so the fifth pass checks that play returns to the first: 80 *
        // (4 % 4) is 0 again.
        for (int frame = 0; frame < 5; ++frame) {
            ZARN_Image* expected = ZARN_copy_partial_image(strip_image, 80 * (frame % 4), 0, 79, 79);
            zarn::fill_rectangle(0, 0, 160, 80, kBackground);
            ZARN_draw_image(expected, 80, 0);
            ZARN_draw_animation(animation, 0, 0, 0);
            // Counting gives one failure per frame at most, where a check on each of the 6241
            // pixels could print thousands.
            size_t differences = 0;
            for (int y = 0; y < 79; ++y)
                for (int x = 0; x < 79; ++x) differences += pixel(x, y) != pixel(80 + x, y);
            EXPECT_EQ(differences, 0u) << "frame " << frame;
            // Exactly the duration of one frame, 4 updates for walk and 2 for run, so the next
            // pass finds the following frame. A wrong duration in the book would put the two
            // pictures out of step.
            for (int i = 0; i < e.duration; ++i) ZARN_update_animation(animation);
            ZARN_free_image(expected);
        }
        ZARN_free_image(strip_image);
        ZARN_free_animation(animation);
    }
    ZARN_free_animation_book(book);
}

}  // namespace
