// The judge of empty polls, fed made-up timelines: no clock is read, so each case holds on
// any machine, busy or not, and under the sanitizers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "poll_judge.h"

namespace {

using zarn::PollJudge;

constexpr uint64_t kRestNs = 1000000;  // what one rest costs the simulated program

// One poll of a timeline: the time the program spends before it (since the last poll
// returned), the time the poll itself takes, and whether it finds an event.
struct Poll {
    uint64_t between_ns;
    uint64_t cost_ns;
    bool delivers;
};

struct Outcome {
    int empty = 0;         // empty polls in the judged part
    int rested = 0;        // of those, how many rested
    uint64_t ns = 0;       // the judged part's time
    uint64_t rest_ns = 0;  // of that, the time spent resting
};

// Runs `count` polls, the i-th made by `poll(i)`, starting at a clock of 1 s; counts the rests
// of the polls from `from` on.
Outcome run(PollJudge& judge, int count, const std::function<Poll(int)>& poll, int from = 0) {
    static uint64_t clock = 1000000000u;
    Outcome outcome;
    uint64_t judged_from = clock;
    for (int i = 0; i < count; ++i) {
        if (i == from) judged_from = clock;
        const Poll p = poll(i);
        clock += p.between_ns;
        judge.poll_starts(clock);
        clock += p.cost_ns;
        bool rested = false;
        if (!p.delivers) {
            rested = judge.empty_poll_rests(clock);
            if (rested) clock += kRestNs;
        }
        judge.poll_ends(clock, p.delivers);
        if (i >= from && !p.delivers) {
            ++outcome.empty;
            outcome.rested += rested;
            outcome.rest_ns += rested ? kRestNs : 0;
        }
    }
    outcome.ns = clock - judged_from;
    return outcome;
}

Poll idle(int) { return {60, 300, false}; }  // a loop that does nothing but poll

TEST(PollJudge, TimelinesAreJudgedByWhatTheProgramDoesBetweenPolls) {
    struct Case {
        const char* name;
        std::function<Poll(int)> poll;
        int rest_percent;  // it rests at least this share of its time (0: no poll rests)
    };
    const Case cases[] = {
        {"nothing but polls", idle, 99},
        {"nothing but costly polls (a slow machine)", [](int) { return Poll{400, 6000, false}; }, 99},
        // a late poll right after a probe ends the rests until the next judged span
        {"nothing but polls, an interrupt now and then",
         [](int i) { return Poll{i % 997 == 0 ? 1000u : 60u, 300, false}; }, 90},
        {"5 us of work a poll", [](int) { return Poll{5000, 300, false}; }, 0},
        {"1 us of work a poll", [](int) { return Poll{1000, 300, false}; }, 0},
        {"0.4 us of work a poll, never late", [](int) { return Poll{400, 100, false}; }, 0},
        {"a frame of work a poll", [](int) { return Poll{16000000, 300, false}; }, 0},
        {"work every other poll", [](int i) { return Poll{i % 2 ? 80000u : 60u, 300, false}; }, 0},
        {"late one poll in three", [](int i) { return Poll{i % 3 ? 60u : 900u, 300, false}; }, 0},
    };
    for (const Case& c : cases) {
        PollJudge judge;
        const Outcome o = run(judge, 20000, c.poll, 10000);
        if (c.rest_percent) {
            EXPECT_GE(o.rest_ns * 100, o.ns * c.rest_percent) << c.name << ": " << o.rest_ns << " of " << o.ns;
            // one empty poll in kProbeEvery does not rest
            EXPECT_LT(o.rested, o.empty) << c.name << ": no probe";
        } else {
            EXPECT_EQ(o.rested, 0) << c.name;
        }
    }
}

TEST(PollJudge, NoPollRestsBeforeASpanIsJudged) {
    // Fewer polls than a span holds, or a span shorter than it lasts: nothing rests yet.
    PollJudge few;
    EXPECT_EQ(run(few, int(PollJudge::kJudgedPolls) - 1, [](int) { return Poll{200000, 300, false}; }).rested, 0);
    PollJudge short_span;
    EXPECT_EQ(run(short_span, 100, idle).rested, 0) << "100 polls of 360 ns last under a judged span";
    EXPECT_GT(run(short_span, 10000, idle).rested, 0);
}

TEST(PollJudge, RestsEndAtOnceWhenTheProgramWorksOrGetsAnEvent) {
    // After a probe (an empty poll that does not rest), one poll a little late ends the rests.
    {
        PollJudge judge;
        run(judge, 20000, idle);
        ASSERT_TRUE(judge.resting());
        uint64_t clock = 5000000000u;
        int rests_seen = 0;
        bool probed = false;
        for (int i = 0; i < 40 && !probed; ++i) {
            judge.poll_starts(clock += 60);
            const bool rested = judge.empty_poll_rests(clock += 300);
            if (rested) clock += kRestNs, ++rests_seen;
            judge.poll_ends(clock, false);
            probed = !rested && rests_seen > 0;
        }
        ASSERT_TRUE(probed) << "no probe among 40 empty polls";
        judge.poll_starts(clock += 1000);  // the program now works 1 us between polls
        EXPECT_FALSE(judge.empty_poll_rests(clock += 300));
        EXPECT_FALSE(judge.resting());
    }
    // 50 us of work after a rest ends the rests.
    {
        PollJudge judge;
        run(judge, 20000, idle);
        ASSERT_TRUE(judge.resting());
        run(judge, 1, [](int) { return Poll{PollJudge::kWorkNs, 300, false}; });
        EXPECT_FALSE(judge.resting());
    }
    // A poll that delivers an event ends them too, and the next empty polls are judged anew.
    {
        PollJudge judge;
        run(judge, 20000, idle);
        ASSERT_TRUE(judge.resting());
        run(judge, 1, [](int) { return Poll{60, 300, true}; });
        EXPECT_FALSE(judge.resting());
        EXPECT_EQ(run(judge, 8, idle).rested, 0);
    }
}

}  // namespace
