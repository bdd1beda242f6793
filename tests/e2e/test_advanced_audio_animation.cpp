// End-to-end tests of the audio and animation examples: the music played in a loop for twenty
// seconds, the sound played at each key (and the failure path without audio output), the
// walking creature (its pace, positions, turns and frames, and its footsteps), and the book's
// two animations whose sounds are heard while m is held.
// What the programs play is captured with SDL's disk audio driver (44100 Hz, 16-bit stereo, as
// the library opens it), in the program's private directory; the frames on the screen are
// recognised by comparing the window with the creature strips of data/images.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "rig.h"

namespace {

using e2e::Image;
using e2e::Rgb;

constexpr int kRate = 44100;
constexpr int kBlock = 441;  // 10 ms of audio
constexpr double kBlockSeconds = double(kBlock) / kRate;

std::string data_file(const std::string& name) { return e2e::repository_root() + "/data/" + name; }

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the program wrote on standard error, without the notice of SDL's disk audio driver.
std::string own_standard_error(e2e::Program& program) {
    std::istringstream all(program.standard_error());
    std::string line, kept;
    while (std::getline(all, line))
        if (line.rfind("CRITICAL: ", 0) != 0) kept += line + "\n";
    return kept;
}

// ------------------------------------------------------------------ audio captured

// Mean loudness of each 10 ms block of the left channel of a disk-driver capture.
std::vector<double> loudness(const std::string& raw_file) {
    std::string raw = read_bytes(raw_file);
    std::vector<double> blocks;
    double sum = 0;
    size_t frames = raw.size() / 4;
    for (size_t i = 0; i < frames; ++i) {
        auto lo = uint8_t(raw[4 * i]), hi = uint8_t(raw[4 * i + 1]);
        sum += std::abs(int(int16_t(lo | (hi << 8))));
        if ((i + 1) % kBlock == 0) {
            blocks.push_back(sum / kBlock);
            sum = 0;
        }
    }
    return blocks;
}

// The left channel of a disk-driver capture, sample by sample.
std::vector<int> left_channel(const std::string& raw_file) {
    std::string raw = read_bytes(raw_file);
    std::vector<int> left;
    for (size_t i = 0; i + 4 <= raw.size(); i += 4)
        left.push_back(int16_t(uint8_t(raw[i]) | (uint8_t(raw[i + 1]) << 8)));
    return left;
}

double seconds_of(const std::vector<double>& blocks) { return blocks.size() * kBlockSeconds; }

// Times (seconds from the capture's start) at which the loudness rises above `threshold`
// after at least 50 ms below it.
std::vector<double> onsets(const std::vector<double>& blocks, double threshold) {
    std::vector<double> times;
    size_t quiet = 5;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i] > threshold) {
            if (quiet >= 5) times.push_back(i * kBlockSeconds);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return times;
}

// Time of the first and last blocks louder than `threshold`; {-1, -1} if none.
std::pair<double, double> sounding_span(const std::vector<double>& blocks, double threshold) {
    double first = -1, last = -1;
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i] > threshold) {
            if (first < 0) first = i * kBlockSeconds;
            last = (i + 1) * kBlockSeconds;
        }
    return {first, last};
}

// The longest stretch of blocks in [from, to) seconds that are all at most `threshold`.
double longest_quiet(const std::vector<double>& blocks, double from, double to, double threshold) {
    double longest = 0, run = 0;
    for (size_t i = size_t(std::max(0.0, from) / kBlockSeconds);
         i < blocks.size() && i * kBlockSeconds < to; ++i) {
        run = blocks[i] <= threshold ? run + kBlockSeconds : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Length in seconds of an Ogg Vorbis file: the granule position of its last page over the
// rate of its identification header.
double ogg_seconds(const std::string& path) {
    std::string ogg = read_bytes(path);
    size_t id = ogg.find("\x01vorbis");
    size_t last = ogg.rfind("OggS");
    if (id == std::string::npos || last == std::string::npos) return 0;
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(ogg[at])) | uint32_t(uint8_t(ogg[at + 1])) << 8 |
               uint32_t(uint8_t(ogg[at + 2])) << 16 | uint32_t(uint8_t(ogg[at + 3])) << 24;
    };
    uint64_t granule = u32(last + 6) | uint64_t(u32(last + 10)) << 32;
    return double(granule) / double(u32(id + 12));
}

// ------------------------------------------------------------------ creature frames

struct Rgba {
    uint8_t r, g, b, a;
};

// An 8-bit RGBA PNG file, not interlaced (the strips of data/images).
struct Strip {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
    const Rgba& at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

uint32_t big_endian(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
           uint32_t(uint8_t(s[at + 2])) << 8 | uint32_t(uint8_t(s[at + 3]));
}

Strip read_strip(const std::string& path) {
    std::string png = read_bytes(path);
    Strip strip;
    std::string compressed;
    for (size_t at = 8; at + 8 <= png.size();) {
        uint32_t length = big_endian(png, at);
        std::string kind = png.substr(at + 4, 4);
        if (kind == "IHDR") {
            strip.width = int(big_endian(png, at + 8));
            strip.height = int(big_endian(png, at + 12));
            if (png[at + 16] != 8 || png[at + 17] != 6 || png[at + 20] != 0)
                throw e2e::Failure(path + ": not an 8-bit RGBA PNG without interlace");
        }
        if (kind == "IDAT") compressed += png.substr(at + 8, length);
        at += 12 + length;
    }
    size_t stride = size_t(strip.width) * 4;
    std::vector<uint8_t> raw((stride + 1) * size_t(strip.height));
    uLongf raw_size = uLongf(raw.size());
    if (uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(compressed.data()),
                   uLong(compressed.size())) != Z_OK)
        throw e2e::Failure(path + ": cannot inflate");
    std::vector<uint8_t> previous(stride, 0), row(stride);
    for (int y = 0; y < strip.height; ++y) {
        const uint8_t* line = raw.data() + size_t(y) * (stride + 1);
        for (size_t i = 0; i < stride; ++i) {
            int a = i >= 4 ? row[i - 4] : 0, b = previous[i], c = i >= 4 ? previous[i - 4] : 0;
            int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            int predictor[] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : (pb <= pc ? b : c)};
            row[i] = uint8_t(line[1 + i] + predictor[line[0]]);
        }
        for (int x = 0; x < strip.width; ++x)
            strip.pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
        previous = row;
    }
    return strip;
}

constexpr int kFrame = 79;
constexpr Rgb kBrown(165, 42, 42);
constexpr Rgb kYellow(255, 255, 0);

// The background that a program drew under a point.
using Background = Rgb (*)(int x, int y);
Rgb walk_background(int x, int) { return x < 320 ? kBrown : kYellow; }
Rgb book_background(int, int) { return kYellow; }

// How many pixels of frame `k` of `strip`, drawn at (x, y) over the background, differ in the
// shot (by more than rounding); pixels outside the window are not counted.
long frame_mismatches(const Image& shot, const Strip& strip, int k, int x, int y, Background bg) {
    long wrong = 0;
    for (int j = 0; j < kFrame; ++j)
        for (int i = 0; i < kFrame; ++i) {
            int wx = x + i, wy = y + j;
            if (wx < 0 || wy < 0 || wx >= shot.width || wy >= shot.height) continue;
            const Rgba& p = strip.at(80 * k + i, j);
            Rgb under = bg(wx, wy), seen = shot.at(wx, wy);
            auto mix = [&](int top, int bottom) { return (top * p.a + bottom * (255 - p.a)) / 255.0; };
            if (std::abs(mix(p.r, under.r) - seen.r) > 2.5 || std::abs(mix(p.g, under.g) - seen.g) > 2.5 ||
                std::abs(mix(p.b, under.b) - seen.b) > 2.5)
                ++wrong;
        }
    return wrong;
}

// The frame of `strip` shown at (x, y), or -1 if the area shows none of the four.
int frame_at(const Image& shot, const Strip& strip, int x, int y, Background bg) {
    for (int k = 0; k < 4; ++k)
        if (frame_mismatches(shot, strip, k, x, y, bg) == 0) return k;
    return -1;
}

// Where the walking creature is in a shot of the animation example: its x position (the left
// edge of its frame) and its frame, found from the leftmost column that differs from the
// background in the creature's band of rows (y 20 to 98). False if no frame matches.
bool locate_walker(const Image& shot, const Strip& strip, int* x, int* frame) {
    int left = -1;
    for (int cx = 0; cx < shot.width && left < 0; ++cx)
        for (int cy = 20; cy < 20 + kFrame; ++cy)
            if (shot.at(cx, cy) != walk_background(cx, cy)) {
                left = cx;
                break;
            }
    if (left < 0) return false;
    for (int k = 0; k < 4; ++k) {
        int first_opaque = kFrame;
        for (int i = 0; i < kFrame && first_opaque == kFrame; ++i)
            for (int j = 0; j < kFrame; ++j)
                if (strip.at(80 * k + i, j).a > 0) {
                    first_opaque = i;
                    break;
                }
        // a creature cut by the left edge shows its column `first_opaque` or a later one at 0
        std::vector<int> candidates{left - first_opaque};
        if (left == 0)
            for (int cut = 1; cut <= 8; ++cut) candidates.push_back(-first_opaque - cut);
        for (int candidate : candidates)
            if (frame_mismatches(shot, strip, k, candidate, 20, walk_background) == 0) {
                *x = candidate;
                *frame = k;
                return true;
            }
    }
    return false;
}

// The example's walk, pass by pass: the position drawn and the frame shown on pass p (p >= 1),
// with the animation's rule: a frame lasts 4 updates, then the next one in the direction of play.
struct Pass {
    int x, frame;
};
std::vector<Pass> simulated_walk(int passes) {
    std::vector<Pass> walk{{0, 0}};
    int avance = 0, pas = 4, frame = 0, elapsed = 0, direction = 1;
    for (int p = 1; p <= passes; ++p) {
        if (++elapsed >= 4) {
            frame = (frame + direction + 4) % 4;
            elapsed = 0;
        }
        avance += pas;
        if (avance > 561) {
            direction = -1;
            pas = -pas;
        }
        if (avance < 0) {
            direction = 1;
            pas = -pas;
        }
        walk.push_back({avance, frame});
    }
    return walk;
}

// ------------------------------------------------------------------ music

TEST(MusicExample, TheFugueLoopsAndIsStoppedAtTwentySeconds) {
    e2e::Display display;
    e2e::Program program(display, "advanced_3_music", e2e::Audio::disk);
    e2e::Exit end = program.wait_exit(40);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_NEAR(end.seconds, 20.0, 1.0);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(own_standard_error(program), "");

    double piece = ogg_seconds(data_file("musics/fugue.ogg"));
    ASSERT_GT(piece, 10.0);
    ASSERT_LT(piece, 19.0) << "the piece must be shorter than the twenty seconds to be heard again";
    std::vector<double> blocks = loudness(program.audio_file());
    auto [first, last] = sounding_span(blocks, 30);
    ASSERT_GE(first, 0) << "nothing was played";
    EXPECT_LT(first, 0.5);
    // The music sounds until the stop, twenty seconds after it started, and not longer. The
    // disk driver writes at its own pace, which a loaded machine slows down, so that the
    // capture may hold somewhat less than the twenty seconds that the program's own clock
    // waited (its end, above): the stop is found at the capture's end, which the program
    // closes right after it.
    const double captured = double(blocks.size()) / 100.0;
    EXPECT_LE(last - first, 20.6) << "the music went on after the twenty seconds";
    EXPECT_GE(last, captured - 0.6) << "the music stopped before the end of the twenty seconds";
    EXPECT_GT(captured, 15.0) << "the capture tells nothing";
    EXPECT_LT(longest_quiet(blocks, first, last, 30), 0.5) << "a silence inside the twenty seconds";
    // The second play starts again from the beginning, right after the first ends: its first
    // four seconds are the same samples as those of the first play, one piece later.
    std::vector<int> left = left_channel(program.audio_file());
    size_t start = size_t(std::max(0.0, first - 0.05) * kRate);
    size_t length = size_t(std::lround(piece * kRate));
    // four seconds of it, or what a slowed capture holds of them
    ASSERT_LT(start + length + kRate / 10, left.size());
    size_t span = std::min(size_t(4.0 * kRate), left.size() - (start + length + kRate / 10));
    ASSERT_GE(span, size_t(2 * kRate)) << "less than two seconds of the second play";
    auto difference = [&](size_t offset) {
        double diff = 0, total = 0;
        for (size_t i = start; i < start + span; ++i) {
            diff += std::abs(left[i] - left[i + offset]);
            total += std::abs(left[i]);
        }
        return diff / total;
    };
    double best = 1;
    for (size_t offset = length - 64; offset <= length + 64; ++offset)
        best = std::min(best, difference(offset));
    EXPECT_LT(best, 0.02) << "the piece was not heard again from its beginning";
    EXPECT_GT(difference(length + kRate / 10), 0.5) << "the comparison tells nothing";
}

// ------------------------------------------------------------------ sound

TEST(SoundExample, EachKeyPlaysTheGallopAndEscapeEnds) {
    e2e::Display display;
    e2e::Program program(display, "advanced_4_sound", e2e::Audio::disk);
    e2e::Window window = display.find_window("advanced - 4 - sound", program);
    EXPECT_EQ(window.geometry().width, 640);
    EXPECT_EQ(window.geometry().height, 480);
    Image shown = window.capture();
    auto green = [](Rgb p) { return e2e::shade_of(e2e::kGreen, p); };
    std::vector<e2e::Rect> lines = shown.lines_where(green);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].x, 10, 2);
    EXPECT_NEAR(lines[0].y, 100, 4);
    EXPECT_NEAR(lines[1].x, 10, 2);
    EXPECT_NEAR(lines[1].y, 160, 4);
    EXPECT_EQ(shown.count_where([&](Rgb p) { return p != e2e::kBlack && !green(p); }), 0);
    window.save_screenshot("advanced_4_sound");

    e2e::sleep_seconds(1.0);
    double first_key = program.elapsed();
    window.key("a");
    e2e::sleep_seconds(0.8);
    double second_key = program.elapsed();
    window.key("space");  // while the first gallop still sounds
    e2e::sleep_seconds(3.5);
    double escape = program.elapsed();
    window.key("Escape");
    e2e::Exit end = program.wait_exit(5);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_LT(program.elapsed() - escape, 2.0);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(own_standard_error(program), "");

    std::vector<double> blocks = loudness(program.audio_file());
    double gallop = ogg_seconds(data_file("musics/gallop.ogg"));
    // The capture starts when the audio opens, after the window, and ends when it closes,
    // right after Escape: the program's times are brought to the capture's by that end.
    double shift = escape - seconds_of(blocks);
    first_key -= shift;
    second_key -= shift;
    escape -= shift;
    // silence until the first key, then both plays, mixed where they overlap, the second heard
    // to its end
    auto [first, last] = sounding_span(blocks, 20);
    ASSERT_GE(first, 0) << "no key was heard";
    EXPECT_NEAR(first, first_key, 0.3);
    EXPECT_GT(last, second_key + gallop - 0.6);
    EXPECT_LT(longest_quiet(blocks, first, second_key + gallop - 0.6, 20), 0.3)
        << "the first play was cut by the second";
    EXPECT_GT(longest_quiet(blocks, second_key + gallop + 0.3, escape - 0.1, 20),
              escape - second_key - gallop - 0.6)
        << "sound after the plays ended";
}

TEST(SoundExample, WithoutAudioOutputTheExampleSaysSoAndEndsWithStatusOne) {
    e2e::Display display;
    e2e::Program program(display, "advanced_4_sound", e2e::Audio::dummy,
                         {"SDL_AUDIODRIVER=zarn_no_such_driver"});
    e2e::Exit end = program.wait_exit(15);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(program.standard_error(),
              "L'infrasctructure audio de la librairie ZARN ne s'est pas correctement initialisé.");
    EXPECT_EQ(program.standard_output(), "");
}

// ------------------------------------------------------------------ animation

TEST(AnimationExample, TheCreatureWalksAcrossAndBackAtTwentyFourPassesASecondWithItsFootsteps) {
    Strip strip = read_strip(data_file("images/creature.png"));
    ASSERT_GE(strip.width, 319);
    std::vector<Pass> walk = simulated_walk(24 * 30);

    e2e::Display display;
    e2e::Program program(display, "advanced_9_animation", e2e::Audio::disk);
    e2e::Window window = display.find_window("advanced - 9 animation", program, 15, 0);
    EXPECT_EQ(window.geometry().width, 640);
    EXPECT_EQ(window.geometry().height, 480);

    // Watch the window for a crossing and back (about twelve seconds): each shot is matched to
    // the first pass after the previous one that put the creature at the same place.
    struct Seen {
        double t;
        int pass;
    };
    std::vector<Seen> seen;
    size_t shots = 0, unmatched = 0, wrong_frame = 0;
    int pass = 0, lowest = 1000, highest = -1000;
    bool saved = false;
    while (program.elapsed() < 13.5) {
        Image shot = window.capture();
        double t = program.elapsed();
        ++shots;
        int x = 0, frame = 0;
        if (!locate_walker(shot, strip, &x, &frame)) {
            ++unmatched;
            continue;
        }
        int p = pass;
        while (p < int(walk.size()) && walk[size_t(p)].x != x) ++p;
        ASSERT_LT(p, int(walk.size())) << "the creature at x = " << x << " off its path";
        // Around a turn the creature passes the same place twice, two passes apart: a shot
        // of the second time (the shot of the turn itself missed) belongs to the later pass,
        // which its frame tells.
        for (int q = p + 1; q < int(walk.size()) && q <= p + 4; ++q) {
            if (walk[size_t(q)].x == x && walk[size_t(p)].frame != frame &&
                walk[size_t(q)].frame == frame) {
                p = q;
                break;
            }
        }
        if (walk[size_t(p)].frame != frame) ++wrong_frame;
        if (seen.empty() || p != pass) seen.push_back({t, p});
        pass = p;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        if (!saved && x > 300) {
            window.save_screenshot("advanced_9_animation", e2e::Picture::varies);  // caught mid-walk
            saved = true;
        }
        // the background: brown on the left half, yellow on the right
        EXPECT_EQ(shot.at(10, 300), kBrown);
        EXPECT_EQ(shot.at(630, 300), kYellow);
        e2e::sleep_seconds(0.01);  // still several shots a pass, and time left for the program
    }
    window.key("Escape");
    e2e::Exit end = program.wait_exit(5);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(own_standard_error(program), "");

    EXPECT_LT(unmatched, shots / 20 + 2) << "shots showing no frame of the creature";
    // The frames follow the passes, not the places: a creature that turned anywhere else than
    // at x = 564 and x = -4 comes back with its frames out of step with its places. The turns
    // themselves last one pass each, which a shot may miss: what shows them is a shot a few
    // passes before each and one a few passes after, and no place beyond them.
    EXPECT_EQ(wrong_frame, 0u) << "frames not shown every 4 passes in the direction of walking";
    EXPECT_LE(highest, 564) << "beyond the turn on the right";
    EXPECT_GE(lowest, -4) << "beyond the turn on the left";
    for (int turn = 1; turn + 1 < int(walk.size()); ++turn) {
        const int before = walk[size_t(turn - 1)].x, at = walk[size_t(turn)].x,
                  after = walk[size_t(turn + 1)].x;
        if ((at - before) * (after - at) >= 0 || turn > 300) continue;  // not a turn, or too late
        bool seen_before = false, seen_after = false;
        for (const Seen& s : seen) {
            seen_before |= s.pass >= turn - 6 && s.pass <= turn;
            seen_after |= s.pass >= turn && s.pass <= turn + 6;
        }
        EXPECT_TRUE(seen_before && seen_after) << "no shot on each side of the turn at x = " << at;
    }
    ASSERT_GT(seen.size(), 200u);
    EXPECT_LE(seen.front().pass, 24) << "the walk did not start at the left edge";
    EXPECT_GT(seen.back().pass, 283) << "the creature did not come back";

    // the pace: passes against time, fitted by least squares
    double mt = 0, mp = 0;
    for (const Seen& s : seen) mt += s.t, mp += s.pass;
    mt /= double(seen.size());
    mp /= double(seen.size());
    double stt = 0, stp = 0;
    for (const Seen& s : seen) stt += (s.t - mt) * (s.t - mt), stp += (s.t - mt) * (s.pass - mp);
    double rate = stp / stt;
    RecordProperty("passes_per_second", std::to_string(rate));
    std::printf("%zu shots in 13.5 s, %zu passes seen, %.3f passes a second\n", shots, seen.size(), rate);
    EXPECT_NEAR(rate, 24.0, 0.25);

    // a footstep on entering the first and the third frames: every 8 passes, a third of a second
    std::vector<double> blocks = loudness(program.audio_file());
    std::vector<double> steps = onsets(blocks, 15);
    ASSERT_GT(steps.size(), 30u);
    std::vector<double> gaps;
    for (size_t i = 1; i < steps.size(); ++i) gaps.push_back(steps[i] - steps[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    // The disk driver writes at its own pace, which a loaded machine stretches a little: the
    // bounds still tell a step every 8 passes from one every 4 (1/6 s) or every 12 (1/2 s).
    EXPECT_NEAR(gaps[gaps.size() / 2], 8.0 / 24.0, 0.04);
    EXPECT_NEAR(gaps[gaps.size() / 10], 8.0 / 24.0, 0.08);
    EXPECT_NEAR(gaps[gaps.size() * 9 / 10], 8.0 / 24.0, 0.08);
    EXPECT_NEAR(double(steps.size()), (steps.back() - steps.front()) * 3.0 + 1, 4.0);
}

// ------------------------------------------------------------------ animation book

TEST(AnimationBookExample, WalkAndRunPlaySideBySideAndHoldingMMakesThemHeard) {
    Strip walk = read_strip(data_file("images/creature.png"));
    Strip run = read_strip(data_file("images/creature_run.png"));

    e2e::Display display;
    e2e::Program program(display, "advanced_11_animation_book", e2e::Audio::disk);
    e2e::Window window = display.find_window("advanced - 9 animation", program, 15, 0);
    EXPECT_EQ(window.geometry().width, 640);
    EXPECT_EQ(window.geometry().height, 480);

    // each shot shows a frame of "walk" at (0, 0) and one of "run" at (100, 0)
    std::vector<int> walk_frames(4), run_frames(4);
    int unmatched = 0;
    for (int i = 0; i < 60; ++i) {
        Image shot = window.capture();
        int w = frame_at(shot, walk, 0, 0, book_background);
        int r = frame_at(shot, run, 100, 0, book_background);
        if (w < 0 || r < 0) {
            ++unmatched;
        } else {
            ++walk_frames[size_t(w)];
            ++run_frames[size_t(r)];
        }
        if (i == 30) {
            window.save_screenshot("advanced_11_animation_book", e2e::Picture::varies);  // caught mid-walk
            std::vector<e2e::Rect> text = shot.lines_where(
                [](Rgb p) { return p != kYellow; }, e2e::Rect{0, kFrame, 640, 480 - kFrame});
            ASSERT_EQ(text.size(), 1u);
            EXPECT_NEAR(text[0].x, 20, 2);
            EXPECT_NEAR(text[0].y, 150, 4);
        }
        e2e::sleep_seconds(0.03);
    }
    EXPECT_LT(unmatched, 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_GT(walk_frames[size_t(k)], 0) << "walk frame " << k << " never shown";
        EXPECT_GT(run_frames[size_t(k)], 0) << "run frame " << k << " never shown";
    }

    e2e::sleep_seconds(0.5);
    double pressed = program.elapsed();
    window.press_key("m");
    e2e::sleep_seconds(2.0);
    double released = program.elapsed();
    window.release_key("m");
    window.key("a");  // another key changes nothing
    e2e::sleep_seconds(2.0);
    double escape = program.elapsed();
    window.key("Escape");
    e2e::Exit end = program.wait_exit(5);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(own_standard_error(program), "");

    // the animations' steps are heard from the press of m to its release, and only then
    // the capture ends when the audio closes, right after Escape: times are brought to it
    std::vector<double> blocks = loudness(program.audio_file());
    double shift = escape - seconds_of(blocks);
    pressed -= shift;
    released -= shift;
    // (the run's steps, every sixth of a second, follow each other without a pause)
    auto [first, last] = sounding_span(blocks, 15);
    ASSERT_GE(first, 0) << "nothing was heard while m was held";
    EXPECT_NEAR(first, pressed, 0.3);
    EXPECT_GT(last, released - 0.2);
    EXPECT_LT(last, released + 0.6) << "still heard after m was released";
    EXPECT_LT(longest_quiet(blocks, first, released - 0.2, 15), 0.15) << "steps missing while m was held";
}

}  // namespace
