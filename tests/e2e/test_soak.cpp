// Soak: medium_4_events under a minute of random input at a person's pace (pointer motions,
// clicks in and out of its prompts, key presses, typed words), with neither modifier
// combinations nor function keys, which the window manager keeps for itself. The program's
// resident memory must stay flat once warmed up, and it must still end on a close request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "rig.h"

namespace {

// Resident memory of process `pid` in KiB (VmRSS of /proc/<pid>/status), -1 if unknown.
long resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        long kib = 0;
        if (std::sscanf(line.c_str(), "VmRSS: %ld kB", &kib) == 1) return kib;
    }
    return -1;
}

long median(std::vector<long> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

TEST(Soak, AMinuteOfRandomInputKeepsMemoryFlatAndTheProgramStillCloses) {
    constexpr double kSeconds = 60, kWarmUp = 15;
    e2e::Display display;
    e2e::Program program(display, "medium_4_events");
    e2e::Window window = display.find_window("medium - 4 events", program);
    const int width = window.geometry().width, height = window.geometry().height;

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto chance = [&](int percent) { return int(random() % 100) < percent; };
    const std::vector<std::string> keys = {"a", "e", "z", "q", "m", "1", "7", "space", "Return",
                                           "BackSpace", "Left", "Right", "Up", "Down", "Escape"};
    const std::vector<std::string> words = {"bonjour", "abc 123", "zarn", "x", "le chat", "42"};

    // Resident memory once a second from the warm-up's end: the first five seconds of it
    // against the last ten, and the highest of all.
    std::vector<long> warm, late, all;
    double next_sample = kWarmUp;
    long events = 0;
    while (program.elapsed() < kSeconds) {
        ASSERT_TRUE(program.running()) << program.describe();
        const int x = int(random() % unsigned(width)), y = int(random() % unsigned(height));
        // the prompts lie at y = 100 to 130: aim there a quarter of the time
        const int prompt_y = 100 + int(random() % 30);
        if (chance(45)) {
            window.move_pointer(x, y);
            events += 1;
        } else if (chance(35)) {
            window.click(x, chance(25) ? prompt_y : y, chance(80) ? 1 : 3);
            events += 2;
        } else if (chance(60)) {
            window.key(keys[random() % keys.size()]);
            events += 2;
        } else {
            const std::string& word = words[random() % words.size()];
            window.type_text(word);
            events += 2 * long(word.size());
        }
        e2e::sleep_seconds(0.02 + 0.03 * double(random() % 100) / 100.0);
        if (program.elapsed() >= next_sample) {
            const long kib = resident_kib(program.pid());
            ASSERT_GT(kib, 0) << "no resident memory for the program";
            if (program.elapsed() < kWarmUp + 5) warm.push_back(kib);
            if (program.elapsed() >= kSeconds - 10) late.push_back(kib);
            all.push_back(kib);
            next_sample += 1;
        }
    }
    const double pace = double(events) / program.elapsed();
    RecordProperty("events_per_second", std::to_string(pace));
    RecordProperty("resident_kib_after_warm_up", std::to_string(median(warm)));
    RecordProperty("resident_kib_at_the_end", std::to_string(median(late)));
    std::printf("%ld events (%.1f a second); resident memory %ld KiB after warm-up, %ld KiB at the end\n",
                events, pace, median(warm), median(late));
    EXPECT_GT(pace, 10.0) << "the input came slower than planned";
    ASSERT_GE(warm.size(), 3u);
    ASSERT_GE(late.size(), 5u);
    // A growth of 6 MiB at most in the 35 seconds between: the cache of rendered lines may
    // still be filling up to its budget of 4 MiB (the typed words make new lines all along),
    // and 2 MiB more is the allocator's slack. The program redraws its window at each refresh
    // of the display and gets a thousand-odd events in that time: a leak of a few KiB an
    // event, or of a few hundred bytes a drawn line, goes past it.
    EXPECT_LE(median(late) - median(warm), 6 * 1024) << "resident memory grew";
    EXPECT_LE(*std::max_element(all.begin(), all.end()) - median(warm), 8 * 1024);

    window.close_window();
    const e2e::Exit end = program.wait_exit(10);
    EXPECT_TRUE(end.exited) << program.describe();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(program.standard_output(), "");
    EXPECT_EQ(program.standard_error(), "");
}
