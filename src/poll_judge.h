// The judge of empty polls: tells, from the times of a program's calls to ZARN_get_event
// alone, whether the program polls with nothing done in between (then each empty poll may
// rest a little) or does real work between polls (then it is never slowed). It reads no
// clock: every time is given, so that made-up timelines can be judged as real ones.
#pragma once

#include <cstdint>

namespace zarn {

class PollJudge {
  public:
    // A poll starts at `now`.
    void poll_starts(uint64_t now);
    // The poll that started last found nothing, at `now`: true if it should rest. A poll
    // that does not rest is judged, with the time that the program takes after it.
    bool empty_poll_rests(uint64_t now);
    // The poll ends at `now`; `delivered` if it gave the program an event.
    void poll_ends(uint64_t now, bool delivered);

    bool resting() const { return resting_; }

    // The rules' thresholds (see poll_judge.cpp).
    static constexpr uint64_t kJudgedNs = 1000000;  // a judged span lasts at least this long...
    static constexpr uint64_t kJudgedPolls = 8;     // ...and holds at least this many polls
    static constexpr uint64_t kNothingNs = 150;
    static constexpr uint64_t kBusyShare = 10;
    static constexpr uint64_t kWorkNs = 50000;
    static constexpr uint64_t kLateNs = 500;
    static constexpr unsigned kProbeEvery = 4;

  private:
    void forget_span() { span_start_ns_ = 0; }

    uint64_t poll_started_ns_ = 0;  // when the poll under way started
    uint64_t poll_ended_ns_ = 0;    // when the last poll returned (0: none yet)
    bool rested_ = false;           // the last poll rested
    bool resting_ = false;          // empty polls rest: the program polls, and does nothing else
    unsigned rests_in_row_ = 0;     // rests since the last empty poll that did not rest
    // The span of polls being judged, since span_start_ns_ (0: none): how many polls, how many
    // came late, the time the program spent between them and the time they took.
    uint64_t span_start_ns_ = 0;
    uint64_t span_polls_ = 0;
    uint64_t span_late_ = 0;
    uint64_t span_between_ns_ = 0;
    uint64_t span_polling_ns_ = 0;
};

}  // namespace zarn
