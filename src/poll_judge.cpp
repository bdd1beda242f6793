// The judge of empty polls. The polls that find nothing are judged by spans of at least
// kJudgedNs and kJudgedPolls: the program polls with nothing done in between when the time it
// spent between them is under kNothingNs a poll, or under 1 / kBusyShare of the time the polls
// themselves took where they cost more (a call into the library and back, and a test of the
// result, take that long; work between polls takes longer), none came kWorkNs or more after
// the last one returned, and at most a quarter came kLateNs or more after it (an interrupt now
// and then). Then each empty poll rests. One empty poll in kProbeEvery does not rest: the time
// the program takes after it, with warm caches, tells whether it still does nothing; any poll
// late after it, or kWorkNs late after a rest, ends the rests at once.
#include "poll_judge.h"

#include <algorithm>

namespace zarn {

void PollJudge::poll_starts(uint64_t now) {
    if (span_start_ns_ && poll_ended_ns_) {
        const uint64_t between = now > poll_ended_ns_ ? now - poll_ended_ns_ : 0;
        if (between >= kWorkNs || (resting_ && !rested_ && between >= kLateNs)) {
            // the program did something between two polls: it is never slowed
            resting_ = false;
            forget_span();
        } else if (!rested_) {
            ++span_polls_;
            span_late_ += between >= kLateNs;
            span_between_ns_ += between;
        }
    }
    rested_ = false;
    poll_started_ns_ = now;
}

bool PollJudge::empty_poll_rests(uint64_t now) {
    if (!span_start_ns_) {
        span_start_ns_ = poll_started_ns_;
        span_polls_ = span_late_ = span_between_ns_ = span_polling_ns_ = 0;
    }
    if (now - span_start_ns_ >= kJudgedNs && span_polls_ >= kJudgedPolls) {
        const uint64_t allowed = std::max(span_polls_ * kNothingNs * kBusyShare, span_polling_ns_);
        resting_ = span_between_ns_ * kBusyShare < allowed && span_late_ * 4 <= span_polls_;
        span_start_ns_ = now;
        span_polls_ = span_late_ = span_between_ns_ = span_polling_ns_ = 0;
    }
    if (!resting_ || ++rests_in_row_ % kProbeEvery == 0) {
        // judged with the time the program takes after it
        span_polling_ns_ += now - poll_started_ns_;
        return false;
    }
    rested_ = true;
    return true;
}

void PollJudge::poll_ends(uint64_t now, bool delivered) {
    if (delivered) {
        resting_ = false;
        forget_span();
    }
    poll_ended_ns_ = now;
}

}  // namespace zarn
