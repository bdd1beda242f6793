// The cost of a recording's or a replay's frame hash: a 640 x 480 frame hashed again and again
// (a pixel changed each time), timed by the thread's processor time. Goal: 0.3 ms at most.
#include <time.h>

#include <cstdio>
#include <vector>

#include "hashes.h"

static double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int main() {
    const int width = 640, height = 480, rounds = 2000;
    std::vector<uint32_t> frame(size_t(width) * height);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    uint64_t mixed = 0;
    const double start = thread_seconds();
    for (int r = 0; r < rounds; ++r) {
        frame[size_t(r) % frame.size()] ^= 1;
        mixed ^= zarn::frame_hash(frame.data(), width, height);
    }
    const double per_frame_ms = (thread_seconds() - start) * 1e3 / rounds;
    std::printf("hachage d'une image 640 x 480 : %.3f ms (objectif : 0,3 ms au plus) [%016llx]\n", per_frame_ms,
                (unsigned long long)mixed);
    return per_frame_ms <= 0.3 ? 0 : 1;
}
