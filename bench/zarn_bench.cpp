// The library's benchmark: each operation timed side by side with a peer doing the same work
// in the same process (SDL2's software renderer and window surface, SDL2_gfx, SDL_ttf) or
// with the physical limit, in interleaved rounds, so that a busy machine slows both alike.
// It prints one line per measure (median and minimum over the rounds) and one per ratio,
// tab-separated, for tools/bench_report.py; lines starting with '#' are comments.
//
//   zarn_bench [--rounds N] [--data DIR] [--only TEXT]
//              [--hello PROGRAM --bare PROGRAM --preload LIBRARY]
//
// With --only, only the groups whose name holds TEXT are measured.
//
// It needs a display (X11): the library's window is a real one.
#include <SDL2/SDL.h>
#include <SDL2/SDL2_gfxPrimitives.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <ZARN/ZARN_all.h>

namespace {

using Clock = std::chrono::steady_clock;

// The clock is a steady one, so a change of the system's time during a run cannot shorten or
// lengthen a measure.
double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---------------------------------------------------------------- measures
// One subject of a group: a piece of work timed once per round. `units` says how many
// operations one run makes, so that times can be given per operation.
struct Subject {
    // The group and the name together are the key by which ratios and bounds find a subject again,
    // by exact text. A name must not hold " - ", which figures() reads as a difference of two
    // subjects. The unit's first two letters choose the scale of the printed figures.
    std::string group, name, unit;
    double units = 1;
    std::function<void()> run;
    std::function<void()> before;  // untimed preparation before each run
    std::vector<double> times;     // seconds per run
};

// Sorts its own copy, so the recorded order stays as it was. An even count gives the mean of the
// two middle values: {1, 2, 4, 9} gives 3. An empty list gives 0, which spares the callers a crash
// but is not a measure, so they test for emptiness where it matters.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
double minimum(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// A ratio to print: subject a over subject b of the same group, with the goal a / b <= goal
// (goal 0: no goal). A subject named "x - y" is the difference of two measured subjects.
struct Ratio {
    // The same type also stores absolute bounds: `peer` is then empty and `goal` holds the limit
    // in the subject's unit.
    std::string group, ours, peer;
    double goal;
};

// Time per operation, in the unit's scale: nanoseconds for small operations, else ms.
struct Scale {
    double factor;
    const char* name;
};
// rfind with position 0 tests for a prefix, so "ns/point" and "ns/call" both scale by 1e9. What
// starts with neither "ns" nor "us" is given in milliseconds.
Scale scale_for(const std::string& unit) {
    if (unit.rfind("ns", 0) == 0) return {1e9, "ns"};
    if (unit.rfind("us", 0) == 0) return {1e6, "us"};
    return {1e3, "ms"};
}

// Works in phases: add(), ratio() and bound() only record what to measure and compare, run() fills
// in the times of the subjects that have none yet, and print() looks the names up and works out
// the figures. A ratio or bound whose name matches no measured subject is left out of the output
// without a message, so a renamed subject must be renamed in its ratios too.
class Bench {
  public:
    Bench(int rounds, std::string only) : rounds_(rounds), only_(std::move(only)) {}

    // The reference returned stays good after later calls, because a deque does not move its
    // elements when it grows at the end. Callers rely on this: they set `before` through it, and
    // the start-up part holds two such references at once. The work is stored, not run, so
    // whatever it captures must live until run() is over.
    Subject& add(const std::string& group, const std::string& name, const std::string& unit,
                 double units, std::function<void()> run) {
        subjects_.push_back({group, name, unit, units, std::move(run), nullptr, {}});
        return subjects_.back();
    }
    void ratio(const std::string& group, const std::string& ours, const std::string& peer,
               double goal) {
        ratios_.push_back({group, ours, peer, goal});
    }
    // An absolute goal: the subject's median per operation, in its unit, at most `limit`.
    void bound(const std::string& group, const std::string& name, double limit) {
        bounds_.push_back({group, name, "", limit});
    }

    // Runs every subject once per round, in an order shuffled anew each round, after one
    // untimed round that warms caches and the library's own state up.
    void run(const char* phase) {
        // A fixed seed, so the same list of subjects is shuffled in the same way from one
        // execution to the next.
        std::mt19937 shuffle(12345);
        std::vector<Subject*> order;
        // Subjects that already have times are passed over, so a second call measures what was
        // added since the first and does not touch the earlier work, whose peer window may be gone
        // by then. An empty only_ is found in any group name and so selects everything.
        for (Subject& s : subjects_)
            if (s.times.empty() && s.group.find(only_) != std::string::npos) order.push_back(&s);
        std::fprintf(stderr, "%s : %zu mesures, %d tours\n", phase, order.size(), rounds_);
        for (int round = -1; round < rounds_; ++round) {
            std::shuffle(order.begin(), order.end(), shuffle);
            for (Subject* s : order) {
                // Called ahead of the clock, so that the wait between two presents does not count
                // in the time of the present.
                if (s->before) s->before();
                const auto start = Clock::now();
                s->run();
                const double t = seconds_since(start);
                // Round -1 is the warm-up: its time is dropped, which leaves each selected subject
                // with exactly rounds_ times.
                if (round >= 0) s->times.push_back(t);
            }
        }
    }

    void print() const {
        std::printf("# kind\tgroup\tsubject\tunit\tmedian\tminimum\trounds\n");
        for (const Subject& s : subjects_) {
            if (s.times.empty()) continue;  // not measured (--only)
            const Scale sc = scale_for(s.unit);
            // From seconds per run to time per operation: a median of 0.003 s for 307200 points is
            // 0.003 / 307200 * 1e9, printed as 9.766 in ns/point.
            std::printf("result\t%s\t%s\t%s\t%.4g\t%.4g\t%zu\n", s.group.c_str(), s.name.c_str(),
                        s.unit.c_str(), median(s.times) / s.units * sc.factor,
                        minimum(s.times) / s.units * sc.factor, s.times.size());
        }
        std::printf("# kind\tgroup\tours\tpeer\tmedian ratio\tminimum ratio\tgoal (ours / peer at most)\n");
        for (const Ratio& r : ratios_) {
            // These are seconds per run, not per operation, and the units are not divided out.
            // Both sides of a ratio must therefore do the same number of operations per run, or
            // the ratio compares different amounts of work.
            double m_ours, n_ours, m_peer, n_peer;
            if (!figures(r.group, r.ours, &m_ours, &n_ours) || !figures(r.group, r.peer, &m_peer, &n_peer))
                continue;
            // A goal of 0 is printed as "-". The second figure divides the two minimums; it is not
            // the smallest ratio seen in a round.
            std::printf("ratio\t%s\t%s\t%s\t%.3g\t%.3g\t%s\n", r.group.c_str(), r.ours.c_str(),
                        r.peer.c_str(), m_ours / m_peer, n_ours / n_peer,
                        r.goal > 0 ? format_goal(r.goal).c_str() : "-");
        }
        for (const Ratio& b : bounds_) {
            double m, n;
            if (!figures(b.group, b.ours, &m, &n)) continue;
            // A difference such as "a - b" is no subject of its own, so the search gives null; the
            // bound is then shown in ms and counted as one operation per run.
            const Subject* s = find(b.group, b.ours);
            const Scale sc = scale_for(s ? s->unit : std::string("ms"));
            std::printf("bound\t%s\t%s\t%s\t%.4g\t%.4g\t%s\n", b.group.c_str(), b.ours.c_str(),
                        sc.name, m / (s ? s->units : 1) * sc.factor, n / (s ? s->units : 1) * sc.factor,
                        format_goal(b.goal).c_str());
        }
        std::fflush(stdout);
    }

  private:
    static std::string format_goal(double g) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", g);
        return text;
    }
    const Subject* find(const std::string& group, const std::string& name) const {
        for (const Subject& s : subjects_)
            if (s.group == group && s.name == name) return &s;
        return nullptr;
    }
    // Median and minimum seconds per run of a subject, or of a difference "a - b".
    bool figures(const std::string& group, const std::string& name, double* med, double* min) const {
        // Splits at the first " - " and skips its three characters. The branch checks that both
        // subjects exist, not that they have times: with --only they may have none and the result
        // is 0. The ratio is still left out then, because its peer is in the same group and fails
        // the check on times below.
        const size_t minus = name.find(" - ");
        if (minus != std::string::npos) {
            const Subject* a = find(group, name.substr(0, minus));
            const Subject* b = find(group, name.substr(minus + 3));
            if (!a || !b) return false;
            *med = median(a->times) - median(b->times);
            *min = minimum(a->times) - minimum(b->times);
            return true;
        }
        const Subject* s = find(group, name);
        if (!s || s->times.empty()) return false;
        *med = median(s->times);
        *min = minimum(s->times);
        return true;
    }

    // Timed rounds per subject; the warm-up round comes on top.
    int rounds_;
    std::string only_;
    // A deque and not a vector: add() hands out references, and a vector would move its elements
    // on growing and leave those references dangling.
    std::deque<Subject> subjects_;
    std::vector<Ratio> ratios_;
    std::vector<Ratio> bounds_;
};

// ---------------------------------------------------------------- the limit for points
// A bounds-checked store behind a call that the compiler may not inline: what a call per
// point costs at least.
struct Canvas {
    uint32_t* pixels;
    int width, height;
};
// Filled in by main before the first run. It points into a vector of main that is neither resized
// nor destroyed while the runs last.
Canvas g_limit_canvas;

// noinline keeps the call itself, and noclone stops the compiler from making a special copy for a
// constant argument; without them the loop could shrink to a plain fill, and the limit would no
// longer hold the cost of a call.
__attribute__((noinline, noclone)) void limit_store_point(int x, int y, uint32_t color) {
    const Canvas& c = g_limit_canvas;
    // One unsigned comparison rejects both sides: x = -1 becomes 4294967295, which is above any
    // width.
    if (unsigned(x) >= unsigned(c.width) || unsigned(y) >= unsigned(c.height)) return;
    c.pixels[size_t(y) * size_t(c.width) + size_t(x)] = color;
}

// The colour that the colour-per-point runs give the point (x, y): cheap and the same for all.
inline uint8_t shade(int x, int y) { return uint8_t((x * 3 + y * 5) & 0xFF); }

// ---------------------------------------------------------------- pictures
// A picture with every alpha from 0 to 255 along its width, and varied colours.
SDL_Surface* make_alpha_picture(int w, int h) {
    // The width must be at least 2, since the alpha is divided by w - 1. A width of 4 gives the
    // alphas 0, 85, 170 and 255; a width of 640 passes through all 256 values. The caller owns the
    // surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped in bytes by the pitch, because SDL may pad a row beyond w * 4 bytes.
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const uint32_t a = uint32_t(x * 255 / (w - 1));
            // Each colour is masked to 8 bits before its shift, so that x + y above 255 wraps
            // around and does not spill into the alpha.
            row[x] = (a << 24) | (uint32_t((x + y) & 0xFF) << 16) | (uint32_t((x * 2) & 0xFF) << 8) |
                     uint32_t((y * 3) & 0xFF);
        }
    }
    return s;
}

// Returns null when the file cannot be read or converted; otherwise the caller owns the surface.
// The conversion gives the picture the same 32-bit format as the surface it is stretched into,
// which SDL_SoftStretchLinear requires. It makes a new surface, so the loaded one is freed in
// either case.
SDL_Surface* load_argb(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

void blit_blended(SDL_Surface* picture, SDL_Surface* target, int x, int y) {
    // A fresh rectangle for each call, because SDL_BlitSurface writes the clipped result back into
    // it. Whether the blit blends depends on the picture's own blend mode, not on this function.
    SDL_Rect where{x, y, picture->w, picture->h};
    SDL_BlitSurface(picture, nullptr, target, &where);
}

// ---------------------------------------------------------------- start-up
// Starts `program` with the first-frame library preloaded, and returns the seconds from the
// exec to its first frame shown, and the count of shared objects it had loaded by then.
bool first_frame(const std::string& program, const std::string& preload, const std::string& cwd,
                 double* seconds, int* objects) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    // The clock starts before the fork, so the figure also holds the fork and the few steps of the
    // child before the exec. This is the same for both programs compared.
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (chdir(cwd.c_str()) != 0) _exit(127);
        // The child's streams go to /dev/null, so that what the program prints does not mix with
        // the tab-separated lines that this benchmark writes to its own standard output.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // The write end of the pipe stays open across the exec, as pipe() does not mark it
        // close-on-exec. The preloaded library reads its number back from this variable:
        // descriptor 7 is passed as "7".
        const std::string fd = std::to_string(fds[1]);
        setenv("ZARN_BENCH_FIRST_FRAME_FD", fd.c_str(), 1);
        setenv("LD_PRELOAD", preload.c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        // Reached if the exec failed. The child leaves through _exit, which does not flush the
        // copy of the parent's output buffers that it got from the fork; with exit, lines still in
        // the buffer could come out twice. Nothing was written to the pipe, so the parent sees an
        // empty report.
        _exit(127);
    }
    // The parent has to close its own copy of the write end. The read loop stops at the end of the
    // pipe, which comes when no process holds that end any more; with this copy open it would wait
    // forever.
    close(fds[1]);
    char report[64] = "";
    ssize_t got = 0, n;
    while ((n = read(fds[0], report + got, sizeof report - 1 - size_t(got))) > 0) got += n;
    const double elapsed = seconds_since(start);
    close(fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Collects the ended child, so that no zombie stays behind after each start.
    waitpid(child, &status, 0);
    // No byte received means that no first frame was reported: the exec failed, or the program
    // ended before showing a text. The two results are then left as the caller set them.
    if (got <= 0) return false;
    report[got] = '\0';
    *objects = std::atoi(report);
    *seconds = elapsed;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 21;
    std::string data = "data", hello, bare, preload, only;
    // The arguments are read as pairs of flag and value. An unknown flag is skipped together with
    // its value, and a last argument without a partner is ignored. The rounds are at least 3,
    // whatever the text given.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--rounds") rounds = std::max(3, std::atoi(argv[i + 1]));
        else if (flag == "--data") data = argv[i + 1];
        else if (flag == "--hello") hello = argv[i + 1];
        else if (flag == "--bare") bare = argv[i + 1];
        else if (flag == "--preload") preload = argv[i + 1];
        else if (flag == "--only") only = argv[i + 1];
    }
    constexpr int W = 640, H = 480;

    ZARN_create_window("zarn bench", "bench", W, H);
    // The two calls report in opposite ways: TTF_Init gives 0 on success, while IMG_Init gives the
    // set of formats that are ready, so 0 there means that PNG is not available.
    if (TTF_Init() != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "SDL_ttf or SDL_image did not start\n");
        return 1;
    }
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    // The SDL version is that of the library loaded at run time; those of SDL_ttf and SDL2_gfx
    // come from the headers used to compile.
    std::printf("# ZARN %s, SDL %d.%d.%d, SDL_ttf %d.%d.%d, SDL2_gfx %d.%d.%d, video driver %s\n",
                ZARN_get_version(), sdl.major, sdl.minor, sdl.patch, SDL_TTF_MAJOR_VERSION,
                SDL_TTF_MINOR_VERSION, SDL_TTF_PATCHLEVEL, SDL2_GFXPRIMITIVES_MAJOR,
                SDL2_GFXPRIMITIVES_MINOR, SDL2_GFXPRIMITIVES_MICRO, SDL_GetCurrentVideoDriver());
    // The count of cores can be 0, which is how the standard library says that it is not known.
    std::printf("# %u cores; %d rounds, interleaved\n", std::thread::hardware_concurrency(), rounds);

    // the peers draw into a 640 x 480 ARGB surface through SDL's software renderer
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(target);
    std::vector<uint32_t> limit_pixels(size_t(W) * H);
    // limit_pixels must keep its size from here on, since the canvas holds a bare pointer to its
    // data.
    g_limit_canvas = {limit_pixels.data(), W, H};
    Bench bench(rounds, only);

    // ------------------------------------------------------------ points
    // every pixel of the window once, row after row, so that the memory keeps up and what is
    // measured is the cost of a call per point
    const double points = double(W) * H;
    {
        const std::string g = "points, one colour";
        const ZARN_Color c = ZARN_rgba(200, 100, 50, 255);
        // Captures by value, as the other subjects of these blocks do: the work runs in
        // bench.run(), long after the colour and the other locals of the block are gone.
        bench.add(g, "ZARN_draw_point", "ns/point", points, [=] {
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) ZARN_draw_point(x, y, c);
        });
        bench.add(g, "SDL_RenderDrawPoint", "ns/point", points, [=] {
            SDL_SetRenderDrawColor(soft, 200, 100, 50, 255);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) SDL_RenderDrawPoint(soft, x, y);
            // SDL's renderer may hold its drawing commands in a queue. The flush has them carried
            // out within the timed run; otherwise part of the work could fall into another
            // subject's time.
            SDL_RenderFlush(soft);
        });
        bench.add(g, "pixelRGBA (SDL2_gfx)", "ns/point", points, [=] {
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) pixelRGBA(soft, Sint16(x), Sint16(y), 200, 100, 50, 255);
            SDL_RenderFlush(soft);
        });
        bench.add(g, "limit: checked store behind a call", "ns/point", points, [=] {
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) limit_store_point(x, y, c);
        });
        // The goal: at most three times the cost of a bare checked store. The two ratios after it
        // have goal 0 and are printed for information.
        bench.ratio(g, "ZARN_draw_point", "limit: checked store behind a call", 3);
        bench.ratio(g, "ZARN_draw_point", "SDL_RenderDrawPoint", 0);
        bench.ratio(g, "ZARN_draw_point", "pixelRGBA (SDL2_gfx)", 0);
    }
    {
        const std::string g = "points, a colour per point";
        bench.add(g, "ZARN_draw_point", "ns/point", points, [=] {
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const uint8_t s = shade(x, y);
                    ZARN_draw_point(x, y, ZARN_rgba(s, uint8_t(255 - s), 128, 255));
                }
        });
        bench.add(g, "SDL_RenderDrawPoint", "ns/point", points, [=] {
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const uint8_t s = shade(x, y);
                    // The colour is part of the renderer's state, so a new colour per point means
                    // one more call per point, and that call belongs to the cost measured here.
                    SDL_SetRenderDrawColor(soft, s, uint8_t(255 - s), 128, 255);
                    SDL_RenderDrawPoint(soft, x, y);
                }
            SDL_RenderFlush(soft);
        });
        bench.add(g, "pixelRGBA (SDL2_gfx)", "ns/point", points, [=] {
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const uint8_t s = shade(x, y);
                    pixelRGBA(soft, Sint16(x), Sint16(y), s, uint8_t(255 - s), 128, 255);
                }
            SDL_RenderFlush(soft);
        });
        bench.add(g, "limit: checked store behind a call", "ns/point", points, [=] {
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const uint8_t s = shade(x, y);
                    // Packs the same colour by hand as 0xAARRGGBB. The point (10, 2) has shade 10
                    // * 3 + 2 * 5 = 40, so red 40, green 215 and blue 128 give 0xFF28D780.
                    limit_store_point(x, y, 0xFF000000u | (uint32_t(s) << 16) | (uint32_t(255 - s) << 8) | 128u);
                }
        });
        bench.ratio(g, "ZARN_draw_point", "limit: checked store behind a call", 3);
        // A goal below 1 asks for a gain: at most a tenth of SDL's time.
        bench.ratio(g, "ZARN_draw_point", "SDL_RenderDrawPoint", 0.1);
        bench.ratio(g, "ZARN_draw_point", "pixelRGBA (SDL2_gfx)", 0);
    }

    // ------------------------------------------------------------ images
    const std::string map_path = data + "/images/map.png";
    ZARN_Image* map = ZARN_load_image(map_path.c_str());
    SDL_Surface* map_surface = load_argb(map_path);
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, 480, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    // Both loaders must have read the picture. If not, the group is left out, a comment line says
    // so in the output, and the measures that need no file go on.
    if (map && map_surface) {
        // the resize changes the image, so each run resizes a fresh copy; the copy alone is
        // timed too and taken off
        const std::string g = "resize 960x720 to half";
        bench.add(g, "copy + ZARN_resize_image_with_proportions", "ms", 1, [=] {
            ZARN_Image* copy = ZARN_copy_partial_image(map, 0, 0, 960, 720);
            ZARN_resize_image_with_proportions(copy, 480, 360);
            ZARN_free_image(copy);
        });
        bench.add(g, "copy", "ms", 1, [=] {
            ZARN_Image* copy = ZARN_copy_partial_image(map, 0, 0, 960, 720);
            ZARN_free_image(copy);
        });
        bench.add(g, "SDL_SoftStretchLinear", "ms", 1,
                  [=] { SDL_SoftStretchLinear(map_surface, nullptr, half, nullptr); });
        // The left name is split at " - " into the two subjects above, so it must repeat their
        // names to the letter. With medians of 2.5 ms for copy and resize, 0.5 ms for the copy and
        // 1.6 ms for SDL, the ratio is (2.5 - 0.5) / 1.6 = 1.25, within the goal of 2.
        bench.ratio(g, "copy + ZARN_resize_image_with_proportions - copy", "SDL_SoftStretchLinear", 2);
    } else {
        std::printf("# %s cannot be read: no image measures\n", map_path.c_str());
    }
    {
        SDL_Surface* picture = make_alpha_picture(W, H);
        // A writable array, because mkstemps replaces the X's in place. The 4 passed to it is the
        // length of ".png", which it keeps at the end of the name.
        char path[] = "/tmp/zarn_bench_XXXXXX.png";
        const int fd = mkstemps(path, 4);
        if (fd >= 0) close(fd);
        // The generated picture goes through a file so that the library loads the very pixels that
        // SDL blits. The file is of no use once loaded and is removed at once.
        IMG_SavePNG(picture, path);
        ZARN_Image* image = ZARN_load_image(path);
        unlink(path);
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
        const std::string g = "image with alpha 640x480";
        bench.add(g, "ZARN_draw_image", "ms", 1, [=] { ZARN_draw_image(image, 0, 0); });
        bench.add(g, "SDL_BlitSurface, blended", "ms", 1, [=] { blit_blended(picture, target, 0, 0); });
        bench.ratio(g, "ZARN_draw_image", "SDL_BlitSurface, blended", 1);

        // Calls that do little besides taking a handle: what looking the handle up in the
        // library's registry of live handles costs shows here, against SDL's blit of the same
        // small picture, which checks nothing.
        constexpr int kSide = 4, kCalls = 10000;
        ZARN_Image* small = ZARN_copy_partial_image(image, 0, 0, kSide, kSide);
        SDL_Surface* small_picture = make_alpha_picture(kSide, kSide);
        SDL_SetSurfaceBlendMode(small_picture, SDL_BLENDMODE_BLEND);
        const std::string h = "handle calls, image 4x4";
        bench.add(h, "ZARN_draw_image", "ns/call", kCalls, [=] {
            // The masks move the image around without reaching an edge: x is at most 255 and y at
            // most 127, so the 4 x 4 picture ends well inside 640 x 480 and clipping plays no
            // part. The SDL subject below uses the same places.
            for (int i = 0; i < kCalls; ++i) ZARN_draw_image(small, i & 255, i & 127);
        });
        bench.add(h, "ZARN_get_image_size", "ns/call", kCalls, [=] {
            int width = 0, height = 0;
            for (int i = 0; i < kCalls; ++i) ZARN_get_image_size(small, &width, &height);
        });
        bench.add(h, "SDL_BlitSurface, blended", "ns/call", kCalls, [=] {
            for (int i = 0; i < kCalls; ++i) blit_blended(small_picture, target, i & 255, i & 127);
        });
        bench.ratio(h, "ZARN_draw_image", "SDL_BlitSurface, blended", 0);
    }

    // ------------------------------------------------------------ lines and polygons
    {
        // A fixed seed: the lines and polygons are the same from one execution to the next, so
        // that the results can be compared.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> across(0, W - 1), down(0, H - 1);
        constexpr int kLines = 2000;
        std::vector<int> lx1(kLines), ly1(kLines), lx2(kLines), ly2(kLines);
        for (int i = 0; i < kLines; ++i) lx1[i] = across(random), ly1[i] = down(random), lx2[i] = across(random), ly2[i] = down(random);
        // Opaque and half-transparent lines form two groups over the same coordinates. Each
        // subject's [=] copies the coordinate vectors, which therefore outlive this block.
        for (int alpha : {255, 128}) {
            const std::string g = alpha == 255 ? "lines, opaque" : "lines, alpha 128";
            bench.add(g, "ZARN_draw_line", "us/line", kLines, [=] {
                const ZARN_Color c = ZARN_rgba(30, 200, 90, uint8_t(alpha));
                for (int i = 0; i < kLines; ++i) ZARN_draw_line(lx1[i], ly1[i], lx2[i], ly2[i], c);
            });
            bench.add(g, "lineRGBA (SDL2_gfx)", "us/line", kLines, [=] {
                for (int i = 0; i < kLines; ++i)
                    lineRGBA(soft, Sint16(lx1[i]), Sint16(ly1[i]), Sint16(lx2[i]), Sint16(ly2[i]), 30, 200, 90, Uint8(alpha));
                SDL_RenderFlush(soft);
            });
            bench.ratio(g, "ZARN_draw_line", "lineRGBA (SDL2_gfx)", 1);
        }
        // polygons of six corners, each within a box of 160 x 160 somewhere in the window
        constexpr int kPolygons = 200, kCorners = 6;
        std::uniform_int_distribution<int> corner(0, 159), place_x(0, W - 160), place_y(0, H - 160);
        // The corners of all polygons lie end to end: polygon p takes the six entries from p * 6
        // on, so polygon 2 starts at 12. They are kept twice, as int for the library and as Sint16
        // for SDL2_gfx, so that no conversion is counted in the polygon times.
        std::vector<int> px(kPolygons * kCorners), py(kPolygons * kCorners);
        std::vector<Sint16> sx(px.size()), sy(py.size());
        for (int p = 0; p < kPolygons; ++p) {
            // The corner of the box is at most (480, 320) and a vertex adds at most 159, so the
            // furthest point is (639, 479), the last pixel of the window. No polygon is clipped.
            const int ox = place_x(random), oy = place_y(random);
            for (int k = 0; k < kCorners; ++k) {
                const size_t i = size_t(p * kCorners + k);
                px[i] = ox + corner(random), py[i] = oy + corner(random);
                sx[i] = Sint16(px[i]), sy[i] = Sint16(py[i]);
            }
        }
        {
            const std::string g = "filled polygons, alpha 128";
            bench.add(g, "ZARN_draw_filled_polygon", "us/polygon", kPolygons, [=] {
                const ZARN_Color c = ZARN_rgba(200, 40, 90, 128);
                for (int p = 0; p < kPolygons; ++p)
                    ZARN_draw_filled_polygon(&px[size_t(p * kCorners)], &py[size_t(p * kCorners)], kCorners, c);
            });
            bench.add(g, "filledPolygonRGBA (SDL2_gfx)", "us/polygon", kPolygons, [=] {
                for (int p = 0; p < kPolygons; ++p)
                    filledPolygonRGBA(soft, &sx[size_t(p * kCorners)], &sy[size_t(p * kCorners)], kCorners, 200, 40, 90, 128);
                SDL_RenderFlush(soft);
            });
            bench.ratio(g, "ZARN_draw_filled_polygon", "filledPolygonRGBA (SDL2_gfx)", 1);
        }
        {
            const std::string g = "polygon outlines, alpha 128";
            bench.add(g, "ZARN_draw_polygon", "us/polygon", kPolygons, [=] {
                const ZARN_Color c = ZARN_rgba(200, 40, 90, 128);
                for (int p = 0; p < kPolygons; ++p)
                    ZARN_draw_polygon(&px[size_t(p * kCorners)], &py[size_t(p * kCorners)], kCorners, c);
            });
            bench.add(g, "polygonRGBA (SDL2_gfx)", "us/polygon", kPolygons, [=] {
                for (int p = 0; p < kPolygons; ++p)
                    polygonRGBA(soft, &sx[size_t(p * kCorners)], &sy[size_t(p * kCorners)], kCorners, 200, 40, 90, 128);
                SDL_RenderFlush(soft);
            });
            bench.ratio(g, "ZARN_draw_polygon", "polygonRGBA (SDL2_gfx)", 1);
        }
    }

    // ------------------------------------------------------------ texts
    TTF_Font* font = TTF_OpenFont(ZARN_BENCH_FONT, 12);
    if (font) {
        const SDL_Color green{0, 255, 0, 255};
        const char* line = "Nombre de fois que l'on a appuyé sur une touche : 12";
        constexpr int kTexts = 100;
        // Rendered once, outside the timed work: the peer pays for the blit alone, as the best
        // case of a program that keeps its texts. It must stay alive until the runs are over.
        SDL_Surface* cached = TTF_RenderUTF8_Blended(font, line, green);
        {
            const std::string g = "text, the same line again";
            bench.add(g, "ZARN_draw_text", "us/line", kTexts, [=] {
                // Twenty places, from y = 40 to 40 + 19 * 20 = 420, used in turn by both subjects.
                for (int i = 0; i < kTexts; ++i) ZARN_draw_text(10, 40 + (i % 20) * 20, line, ZARN_rgba(0, 255, 0, 255));
            });
            bench.add(g, "blit of a cached TTF_RenderUTF8_Blended", "us/line", kTexts, [=] {
                for (int i = 0; i < kTexts; ++i) blit_blended(cached, target, 10, 40 + (i % 20) * 20);
            });
            bench.ratio(g, "ZARN_draw_text", "blit of a cached TTF_RenderUTF8_Blended", 1.1);
        }
        {
            // each run draws lines never drawn before
            static long counter = 0;
            const std::string g = "text, distinct lines";
            bench.add(g, "ZARN_draw_text", "us/line", kTexts, [=] {
                char text[100];
                for (int i = 0; i < kTexts; ++i) {
                    // The counter is static, so the work can use it without capturing it after
                    // this block has ended, and both subjects advance the same one. A number drawn
                    // by one is thus not drawn again by the other, and no cache of whole lines can
                    // help.
                    std::snprintf(text, sizeof text, "Nombre de fois que la souris a bougé : %ld", ++counter);
                    ZARN_draw_text(10, 40 + (i % 20) * 20, text, ZARN_rgba(0, 255, 0, 255));
                }
            });
            bench.add(g, "TTF_RenderUTF8_Blended + blit", "us/line", kTexts, [=] {
                char text[100];
                for (int i = 0; i < kTexts; ++i) {
                    std::snprintf(text, sizeof text, "Nombre de fois que la souris a bougé : %ld", ++counter);
                    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, green);
                    blit_blended(s, target, 10, 40 + (i % 20) * 20);
                    SDL_FreeSurface(s);
                }
            });
            bench.ratio(g, "ZARN_draw_text", "TTF_RenderUTF8_Blended + blit", 1.0);
        }
        {
            // the frame that the events example redraws at each mouse motion: clear, a box of
            // three lines, three counters (one of which changes), the pointer's position
            // (changes) and a typed line. A moving mouse gives frame after frame: each run
            // draws kFrames of them in a row, and the time is given per frame.
            static int motion = 0;
            constexpr int kFrames = 20;
            const std::string g = "text, a frame of the events example";
            const char* box_text =
                "Lorsque vous cliquez sur un prompt,\nles évènements concernant le clavier et la souris\n"
                "ne sont plus transmis à l'utilisateur.";
            // The unit is "ms" and the units are kFrames, so the time of a run is divided by 20
            // and given per frame.
            bench.add(g, "ZARN frame", "ms", kFrames, [=] {
                const ZARN_Color noir = ZARN_rgba(0, 0, 0, 255), vert = ZARN_rgba(0, 255, 0, 255),
                                 rouge = ZARN_rgba(255, 0, 0, 255);
                char message[100];
                for (int frame = 0; frame < kFrames; ++frame) {
                    ++motion;
                    ZARN_draw_filled_rectangle(0, 0, W, H, noir);
                    ZARN_draw_adapted_text_box(10, 160, box_text, 5, rouge, vert, noir, ZARN_TEXT_LEFT);
                    std::snprintf(message, 100, "Nombre de fois que l'on a appuyé sur une touche : %i", 3);
                    ZARN_draw_text(10, 40, message, vert);
                    std::snprintf(message, 100, "Nombre de fois que la souris a bougé : %i", motion);
                    ZARN_draw_text(10, 60, message, vert);
                    std::snprintf(message, 100, "Nombre de click de souris : %i", 1);
                    ZARN_draw_text(10, 80, message, vert);
                    // The pointer's place follows the counter, within 100 to 399 across and 200 to
                    // 399 down: motion 450 gives (250, 250). Both the text and its position thus
                    // change from frame to frame.
                    const int x = 100 + motion % 300, y = 200 + motion % 200;
                    std::snprintf(message, 100, "(%d,%d)", x, y);
                    ZARN_draw_text(x, y, message, vert);
                    ZARN_draw_text(10, 140, "bonjour tout le monde", vert);
                }
            });
            // The same words on the same kind of cleared surface, but each line is rendered anew
            // in each frame. The three lines of the box are put at fixed places, 20 pixels apart,
            // with no box around them.
            bench.add(g, "its eight lines by TTF_RenderUTF8_Blended + blit", "ms", kFrames, [=] {
                const char* lines[] = {"Lorsque vous cliquez sur un prompt,",
                                       "les évènements concernant le clavier et la souris",
                                       "ne sont plus transmis à l'utilisateur."};
                char message[100];
                // Capturing by reference is fine here, since this helper is used and gone within
                // the same run.
                auto draw = [&](int x, int y, const char* text) {
                    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, green);
                    blit_blended(s, target, x, y);
                    SDL_FreeSurface(s);
                };
                for (int frame = 0; frame < kFrames; ++frame) {
                    ++motion;
                    SDL_FillRect(target, nullptr, 0xFF000000u);
                    for (int i = 0; i < 3; ++i) draw(15, 165 + i * 20, lines[i]);
                    std::snprintf(message, 100, "Nombre de fois que l'on a appuyé sur une touche : %i", 3);
                    draw(10, 40, message);
                    std::snprintf(message, 100, "Nombre de fois que la souris a bougé : %i", motion);
                    draw(10, 60, message);
                    std::snprintf(message, 100, "Nombre de click de souris : %i", 1);
                    draw(10, 80, message);
                    const int x = 100 + motion % 300, y = 200 + motion % 200;
                    std::snprintf(message, 100, "(%d,%d)", x, y);
                    draw(x, y, message);
                    draw(10, 140, "bonjour tout le monde");
                }
            });
            bench.ratio(g, "ZARN frame", "its eight lines by TTF_RenderUTF8_Blended + blit", 0.3);
        }
    } else {
        std::printf("# %s cannot be opened: no text measures\n", ZARN_BENCH_FONT);
    }

    // ------------------------------------------------------------ present, 640 x 480
    // Presents may be paced to the display's refresh: each run comes at least 20 ms after the
    // one before, so that a run times the present and not the wait for the next refresh.
    auto spaced = [](Clock::time_point* last) {
        // Returns a function to be used as `before`. It keeps the pointer, so the time pointed to
        // must outlive the runs. If the last present ended 5 ms ago it sleeps for the other 15 ms;
        // after 20 ms or more it does not wait.
        return [last] {
            const double since = seconds_since(*last);
            if (since < 0.02) std::this_thread::sleep_for(std::chrono::duration<double>(0.02 - since));
        };
    };
    // Static, because the present subjects and their waits use these two times after the calls
    // that create them have returned. The library and the peer have one each, so that each is
    // spaced from its own last present.
    static Clock::time_point last_present = Clock::now(), last_surface = Clock::now();
    // Called twice, once per window size. The references it captures serve during the call; the
    // stored work keeps copies of the pointers, so the peer window and both frames must exist
    // until the matching bench.run() is over.
    auto add_present = [&](int w, int h, SDL_Window* peer, std::vector<uint32_t>* from,
                           std::vector<uint32_t>* to) {
        const std::string g = "present " + std::to_string(w) + "x" + std::to_string(h);
        Subject& ours = bench.add(g, "ZARN_actualise_window", "ms", 1, [] {
            ZARN_actualise_window();
            // Noted when the present ends, so the 20 ms are counted from the end of one present to
            // the start of the next.
            last_present = Clock::now();
        });
        ours.before = spaced(&last_present);
        if (peer) {
            Subject& theirs = bench.add(g, "SDL_UpdateWindowSurface", "ms", 1, [peer] {
                SDL_UpdateWindowSurface(peer);
                last_surface = Clock::now();
            });
            theirs.before = spaced(&last_surface);
        }
        bench.add(g, "limit: memcpy of the frame", "ms", 1,
                  [from, to] { std::memcpy(to->data(), from->data(), from->size() * sizeof(uint32_t)); });
        // Without a peer window the subject does not exist, so its ratio is not asked for; the
        // comparison with memcpy and the bound remain.
        if (peer) bench.ratio(g, "ZARN_actualise_window", "SDL_UpdateWindowSurface", 0);
        bench.ratio(g, "ZARN_actualise_window", "limit: memcpy of the frame", 0);
        // The limit is in ms, as is the subject's unit: 1 ms for the window 640 wide, 3 ms for the
        // larger one.
        bench.bound(g, "ZARN_actualise_window", w == 640 ? 1 : 3);
    };
    auto open_peer_window = [](int w, int h) {
        SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0);
        SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        if (surface) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 40, 80, 120));
        // Null when there is no surface to present; add_present then leaves the peer out of the
        // group. Asking for the surface here also keeps its creation out of the timed runs.
        return surface ? window : nullptr;
    };
    std::vector<uint32_t> frame_a(size_t(W) * H, 0xFF204060u), frame_b(frame_a.size());
    ZARN_draw_filled_rectangle(0, 0, W, H, ZARN_rgba(40, 80, 120, 255));
    SDL_Window* peer_small = open_peer_window(W, H);
    add_present(W, H, peer_small, &frame_a, &frame_b);
    // Measures everything added up to here, the drawing groups included, while the window is still
    // 640 x 480 as their coordinates suppose. The peer window may be destroyed only after this
    // call, since the stored work presents it.
    bench.run("dessin et présentation en 640 x 480");
    if (peer_small) SDL_DestroyWindow(peer_small);

    // ------------------------------------------------------------ present, 1280 x 1024
    {
        constexpr int BW = 1280, BH = 1024;
        // The resize comes after the first phase, so it does not affect the drawing groups. They
        // already have their times, and the next run() takes up the larger present alone.
        ZARN_change_window_size(BW, BH);
        ZARN_draw_filled_rectangle(0, 0, BW, BH, ZARN_rgba(40, 80, 120, 255));
        static std::vector<uint32_t> big_a(size_t(BW) * BH, 0xFF204060u), big_b(big_a.size());
        SDL_Window* peer_big = open_peer_window(BW, BH);
        add_present(BW, BH, peer_big, &big_a, &big_b);
        bench.run("présentation en 1280 x 1024");
        if (peer_big) SDL_DestroyWindow(peer_big);
    }
    // The last work that draws in the library's window is done by now. What follows starts other
    // programs, which open windows of their own.
    ZARN_free_window();

    // ------------------------------------------------------------ start-up
    const std::string startup = "start-up to the first frame";
    // Needs all three paths. The --only text is tested here because these subjects do not go
    // through run(), which does that test for the others.
    if (!hello.empty() && !bare.empty() && !preload.empty() && startup.find(only) != std::string::npos) {
        const std::string g = startup;
        std::map<std::string, std::vector<int>> objects;
        char cwd[4096] = ".";
        if (!getcwd(cwd, sizeof cwd)) std::strcpy(cwd, ".");
        // Starting a program is slow, so there are half as many rounds, though at least 5: the
        // default of 21 gives 10.
        const int runs = std::max(5, rounds / 2);
        std::fprintf(stderr, "démarrage : %d tours\n", runs);
        // These two have no work to call and must be added after the last bench.run(): it would
        // pick them up, having no times yet, and calling an empty std::function throws. Their
        // times are filled in by the loop below.
        Subject& ours = bench.add(g, "hello world", "ms", 1, nullptr);
        Subject& theirs = bench.add(g, "bare SDL2 + SDL_ttf program", "ms", 1, nullptr);
        for (int round = 0; round < runs; ++round) {
            // The order alternates, ours first in even rounds and the bare program first in odd
            // ones, so that neither always profits from what the other has just brought into the
            // system's caches.
            for (Subject* s : round % 2 ? std::vector<Subject*>{&theirs, &ours} : std::vector<Subject*>{&ours, &theirs}) {
                double t = 0;
                int count = 0;
                // A start that fails adds neither a time nor a count. If they all fail for one
                // program, its list stays empty, and print() leaves out its result and the ratio.
                if (first_frame(s == &ours ? hello : bare, preload, cwd, &t, &count)) {
                    s->times.push_back(t);
                    objects[s->name].push_back(count);
                }
            }
        }
        bench.ratio(g, "hello world", "bare SDL2 + SDL_ttf program", 1.1);
        // Gives the largest count seen over the rounds. These lines come out before the header and
        // the results, which the final print() writes.
        for (const auto& [name, counts] : objects)
            if (!counts.empty())
                std::printf("objects\t%s\t%s\t%d\n", g.c_str(), name.c_str(),
                            *std::max_element(counts.begin(), counts.end()));
    }
    // Comes last, once each phase has filled in its times: the names in ratios and bounds are
    // looked up here and not when they were added.
    bench.print();
    return 0;
}
