// What each path of the resampler gains: the same resizes timed with the plain-C path and with
// each vector path that this processor has, in interleaved rounds (median and minimum), and the
// ratio of each path to the plain one. Lines in the benchmark's format (zarn_bench.cpp).
//
//   zarn_bench_resample [--rounds N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image_resize.h"

namespace {

using Clock = std::chrono::steady_clock;

// Falls back to "plain C" for any value without its own case, so a new vector path needs a case
// here or its lines carry the plain path's name.
const char* name_of(zarn::ResamplePath path) {
    switch (path) {
        case zarn::ResamplePath::sse41: return "SSE4.1";
        case zarn::ResamplePath::avx2: return "AVX2";
        default: return "plain C";
    }
}

// Takes a copy, so the caller's times keep their order. The list must not be empty. For an even
// count the upper middle value is returned: {1, 2, 4, 9} gives 4.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    int rounds = 21;
    // Stops one short of the end so that argv[i + 1] exists. The floor of 1 also covers text that
    // atoi reads as 0, and keeps the lists of times from being empty.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));

    struct Case {
        const char* group;
        int w, h, box;
    };
    const Case cases[] = {
        {"resample 960x720 to half", 960, 720, 480},
        {"resample 320x240 to twice", 320, 240, 640},
    };
    // The ratio lines divide by paths[0], so the plain path has to come first in this list.
    const std::vector<zarn::ResamplePath> paths = zarn::resample_paths();
    std::printf("# resampler paths on this processor:");
    for (zarn::ResamplePath p : paths) std::printf(" %s", name_of(p));
    std::printf("\n# kind\tgroup\tsubject\tunit\tmedian\tminimum\trounds\n");
    for (const Case& c : cases) {
        ZARN_Image source;
        source.width = c.w;
        source.height = c.h;
        source.pixels.resize(size_t(c.w) * c.h);
        // The seed restarts at 1 for each case, so the pixels are the same from one execution to
        // the next. The OR sets the top byte to 255.
        uint32_t seed = 1;
        for (uint32_t& p : source.pixels) p = (seed = seed * 1664525u + 1013904223u) | 0xFF000000u;
        std::vector<std::vector<double>> times(paths.size());
        for (int round = -1; round < rounds; ++round)  // round -1 warms up
            for (size_t k = 0; k < paths.size(); ++k) {
                zarn::use_resample_path(paths[k]);
                // The resize changes its image in place, hence a new copy each time, made before
                // the clock starts.
                ZARN_Image image = source;
                const Clock::time_point start = Clock::now();
                zarn::resize_image(image, c.box, c.box);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                if (round >= 0) times[k].push_back(ms);
            }
        for (size_t k = 0; k < paths.size(); ++k)
            std::printf("result\t%s\t%s\tms\t%.4g\t%.4g\t%zu\n", c.group, name_of(paths[k]), median(times[k]),
                        *std::min_element(times[k].begin(), times[k].end()), times[k].size());
        // Below 1 means faster than paths[0]. With a single path no ratio is printed.
        for (size_t k = 1; k < paths.size(); ++k)
            std::printf("ratio\t%s\t%s\t%s\t%.3g\t%.3g\t-\n", c.group, name_of(paths[k]), name_of(paths[0]),
                        median(times[k]) / median(times[0]),
                        *std::min_element(times[k].begin(), times[k].end()) /
                            *std::min_element(times[0].begin(), times[0].end()));
    }
    zarn::use_resample_path(paths.back());
    return 0;
}
