// Rasteriser tests: each shape drawn into a real (offscreen) window's image and read back.
// Shapes are checked against their defining properties (ends and extreme points included,
// fill = outline + what it encloses, clipping = translation of the visible shape, one blend
// per pixel), against an independent Bresenham walk for lines, and for time on huge cases.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "internal.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZARN_SHAPE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces AddressSanitizer with a predefined macro and Clang through __has_feature. The call
// to __has_feature stands in its own nested #if because a preprocessor that lacks it could not
// parse it, even behind a failed defined() in the same condition.
#define ZARN_SHAPE_SANITIZED 1
#endif
#endif
#if ZARN_SHAPE_SANITIZED
constexpr double kSanitizerSlowdown = 4;
#else
// When neither branch above was taken the name is undefined, and #if reads an undefined name as 0,
// so plain builds arrive here.
constexpr double kSanitizerSlowdown = 1;
#endif

namespace {

// The window is created with exactly these sizes, and pixel (x, y) sits at index y * kWidth + x.
// The case tables below are written for 160 x 120, so another size would change which shapes are
// clipped.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
// A pixel counts as covered when it differs from this value, so a test colour has to leave
// something other than opaque black behind.
constexpr uint32_t kBackground = 0xFF000000u;  // opaque black
const ZARN_Color kWhite = 0xFFFFFFFFu;

// Which pixels of the image differ from the background.
struct Coverage {
    // One byte per pixel, row by row, holding 0 or 1. count() adds the bytes up and operator==
    // compares them directly, so any other nonzero value would upset both.
    std::vector<uint8_t> on = std::vector<uint8_t>(size_t(kWidth) * kHeight, 0);

    // Outside the image the answer is false, so neighbour checks may step over an edge: at(-1, 5)
    // is simply not covered.
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < kWidth && y < kHeight && on[size_t(y) * kWidth + x];
    }
    // Pixels outside the image are dropped, which is how reference_line clips its walk.
    void set(int x, int y) {
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) on[size_t(y) * kWidth + x] = 1;
    }
    long count() const {
        long n = 0;
        for (uint8_t c : on) n += c;
        return n;
    }
    bool operator==(const Coverage& o) const { return on == o.on; }
    // Coverage moved by (dx, dy), clipped to the image.
    Coverage shifted(long dx, long dy) const {
        // The result equals a moved drawing only if the source shape lay wholly inside the image,
        // since pixels already cut off cannot come back. Moved by (-70, -40), pixel (80, 60) lands
        // on (10, 20) while (60, 60) would land on x = -10 and is dropped.
        Coverage out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (at(x, y) && x + dx >= 0 && x + dx < kWidth && y + dy >= 0 && y + dy < kHeight)
                    out.set(int(x + dx), int(y + dy));
        return out;
    }
    // This coverage plus every pixel it encloses: those not reachable from the image's
    // border through uncovered pixels, by side steps.
    Coverage with_enclosed() const {
        // Flood fill from the border: whatever it cannot reach is either covered or enclosed.
        std::vector<uint8_t> outside(on.size(), 0);
        std::deque<std::pair<int, int>> todo;
        // A pixel is marked when it is queued, not when it is taken out, so it enters the queue at
        // most once.
        auto visit = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
            const size_t i = size_t(y) * kWidth + x;
            if (on[i] || outside[i]) return;
            outside[i] = 1;
            todo.push_back({x, y});
        };
        // The whole border is seeded, not just one corner, because a shape that runs across the
        // image can split the outside into separate parts. Corners are visited twice, and the
        // second visit returns at once.
        for (int x = 0; x < kWidth; ++x) visit(x, 0), visit(x, kHeight - 1);
        for (int y = 0; y < kHeight; ++y) visit(0, y), visit(kWidth - 1, y);
        while (!todo.empty()) {
            auto [x, y] = todo.front();
            todo.pop_front();
            // Only side steps are taken, so an outline whose pixels touch merely at their corners
            // still holds the flood back. Diagonal steps would slip through it.
            visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
        }
        Coverage out;
        for (size_t i = 0; i < on.size(); ++i) out.on[i] = !outside[i];
        return out;
    }
    // True when the covered pixels form one piece, corners touching counting as joined.
    bool connected() const {
        std::vector<uint8_t> seen(on.size(), 0);
        std::deque<std::pair<int, int>> todo;
        long reached = 0;
        // Queues the first covered pixel only; the loop ends as soon as the queue holds something.
        for (size_t i = 0; i < on.size() && todo.empty(); ++i)
            if (on[i]) {
                seen[i] = 1;
                todo.push_back({int(i % kWidth), int(i / kWidth)});
            }
        while (!todo.empty()) {
            auto [x, y] = todo.front();
            todo.pop_front();
            ++reached;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // at() has to come first: it rejects neighbours outside the image before their
                    // position is used as an index into seen. The offset (0, 0) needs no special
                    // case, as the pixel itself is already marked.
                    if (!at(nx, ny) || seen[size_t(ny) * kWidth + nx]) continue;
                    seen[size_t(ny) * kWidth + nx] = 1;
                    todo.push_back({nx, ny});
                }
        }
        // A second piece would be counted but never reached. An empty coverage compares 0 with 0
        // and so passes as connected; a test that needs pixels has to check for them separately.
        return reached == count();
    }
};

// Lists at most the first 20 pixels in row order, but always gives the full count, so a failure on
// a large shape stays readable.
std::string describe(const Coverage& c) {
    std::string s;
    int shown = 0;
    for (int y = 0; y < kHeight && shown < 20; ++y)
        for (int x = 0; x < kWidth && shown < 20; ++x)
            if (c.at(x, y)) s += "(" + std::to_string(x) + "," + std::to_string(y) + ") ", ++shown;
    return s + "... " + std::to_string(c.count()) + " pixels";
}

// Pixels in `a` but not in `b`, for failure messages.
std::string difference(const Coverage& a, const Coverage& b) {
    // The difference is one-sided, so the tests call it both ways round: wanted minus drawn gives
    // the missing pixels, drawn minus wanted the extra ones.
    Coverage d;
    for (size_t i = 0; i < a.on.size(); ++i) d.on[i] = a.on[i] && !b.on[i];
    return describe(d);
}

// All tests of the suite share one window and draw into the library's global canvas. Each test
// starts from a cleared image, and most go through drawn(), which turns a drawing into a Coverage
// that can be compared after the canvas has been reused.
class Shape : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ZARN_create_window("shapes", "shapes", kWidth, kHeight); }
    static void TearDownTestSuite() { ZARN_free_window(); }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running. The size check comes before
        // clear(), which writes kWidth * kHeight pixels, and it also covers the unchecked indexing
        // in pixel() and coverage().
        ASSERT_TRUE(zarn::has_window());
        ASSERT_EQ(zarn::library().canvas.pixels().size(), size_t(kWidth) * kHeight);
        clear();
    }
    static void clear() {
        std::fill_n(zarn::library().canvas.writable_everywhere(), size_t(kWidth) * kHeight, kBackground);
    }
    // There is no bounds check here, so callers must pass a position inside the image.
    static uint32_t pixel(int x, int y) { return zarn::library().canvas.pixels()[size_t(y) * kWidth + x]; }
    static Coverage coverage() {
        Coverage c;
        for (size_t i = 0; i < c.on.size(); ++i) c.on[i] = zarn::library().canvas.pixels()[i] != kBackground;
        return c;
    }
    // What `draw` covers, drawn alone on the background.
    static Coverage drawn(const std::function<void()>& draw) {
        // Clearing on both sides isolates the drawing, but it also wipes whatever the test had
        // drawn directly. Anything still needed from the canvas must be read before this is
        // called.
        clear();
        draw();
        Coverage c = coverage();
        clear();
        return c;
    }
    // Seconds of processor time that `draw` takes on this thread: what the drawing costs, not
    // how long a busy machine left it waiting for a core. The sanitizers' slowdown is taken
    // off, so that one bound serves both builds; a drawing whose cost grows with the shape's
    // size rather than with what is visible still takes far longer.
    static double seconds(const std::function<void()>& draw) {
        // Only the calling thread's clock is read, so the figure covers work done on this thread.
        // When the callback goes through drawn(), the two clears and the read-back are timed as
        // well. With the slowdown factor of 4, a measured 0.2 s is reported as 0.05 s.
        const double start = thread_seconds();
        draw();
        return (thread_seconds() - start) / kSanitizerSlowdown;
    }
    static double thread_seconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
};

// ------------------------------------------------------------------ points and lines

TEST_F(Shape, PointIsOnePixelAndOutsidePointsAreIgnored) {
    ZARN_draw_point(10, 11, kWhite);
    EXPECT_EQ(pixel(10, 11), kWhite);
    EXPECT_EQ(coverage().count(), 1);
    // Just past each edge and at the int limits. {kWidth, 0} matters because index 160 is a valid
    // place in the pixel array, namely (0, 1): a check against the array size alone would let it
    // through and the count would become 2.
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {-1, 0}, {0, -1}, {kWidth, 0}, {0, kHeight}, {INT_MIN, INT_MIN}, {INT_MAX, 5}})
        ZARN_draw_point(x, y, kWhite);
    EXPECT_EQ(coverage().count(), 1);
}

// An independent Bresenham walk over the whole segment (error accumulated step by step, from
// the end with the smaller major coordinate, halves rounded onwards), clipped afterwards.
Coverage reference_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    Coverage c;
    // Equal extents count as x-major, so an exact diagonal is walked along x.
    const bool x_major = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    // Exchanging x and y for steep lines lets the one loop below always advance the first
    // coordinate; the loop swaps them back when it sets a pixel.
    if (!x_major) std::swap(x1, y1), std::swap(x2, y2);
    // Starting from the smaller major coordinate makes the result independent of the order of the
    // ends, including where a tie falls.
    if (x2 < x1) std::swap(x1, x2), std::swap(y1, y2);
    const int64_t d = x2 - x1, a = std::llabs(y2 - y1), step = y2 >= y1 ? 1 : -1;
    // The error is the distance from the current row to the true line, in units of 1/d of a pixel.
    // Keeping it as an integer avoids any rounding.
    int64_t minor = y1, error = 0;
    for (int64_t major = x1; major <= x2; ++major) {
        // Clamping to one step outside the image keeps the conversion to int in range, and set()
        // then ignores the pixel.
        if (x_major)
            c.set(int(std::clamp<int64_t>(major, -1, kWidth)), int(std::clamp<int64_t>(minor, -1, kHeight)));
        else
            c.set(int(std::clamp<int64_t>(minor, -1, kWidth)), int(std::clamp<int64_t>(major, -1, kHeight)));
        error += a;
        // For (10, 20) to (12, 21), d = 2 and a = 1. After the first pixel the error is 1, and 2
        // >= 2 steps to row 21 at once, leaving -1. The pixels are (10, 20), (11, 21) and (12,
        // 21): the tie at x = 11 goes onwards.
        if (2 * error >= d) minor += step, error -= d;
    }
    return c;
}

struct LineCase {
    int x1, y1, x2, y2;
    const char* what;
};
// The reference visits every step of a segment, visible or not, so the far ends stay within some
// hundred thousand pixels. Lines spanning billions are checked by pixel count in a later test.
const LineCase kLines[] = {
    {5, 5, 5, 5, "a single pixel"},
    {3, 7, 40, 7, "horizontal"},
    {9, 2, 9, 90, "vertical"},
    {0, 0, 100, 100, "diagonal"},
    {10, 20, 12, 21, "halfway ties"},
    {150, 3, 4, 110, "steep, leftwards"},
    {7, 100, 150, 60, "shallow, upwards"},
    {-50, -20, 200, 140, "crossing the whole image"},
    {-90000, 3000, 80000, -2900, "far ends, shallow"},
    {5000, -70000, -3000, 90000, "far ends, steep"},
    {-100, 50, -1, 60, "wholly left of the image"},
    {-1, -1, kWidth, kHeight, "just beyond the corners"},
};

// The forward line is held against the reference and the backward one against the forward, so a
// rounding rule that depends on the direction shows up as a difference between the two.
TEST_F(Shape, LineHasTheBresenhamPixelsWhateverTheClippingAndTheOrderOfItsEnds) {
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.what);
        const Coverage want = reference_line(c.x1, c.y1, c.x2, c.y2);
        const Coverage forward = drawn([&] { ZARN_draw_line(c.x1, c.y1, c.x2, c.y2, kWhite); });
        const Coverage backward = drawn([&] { ZARN_draw_line(c.x2, c.y2, c.x1, c.y1, kWhite); });
        EXPECT_TRUE(forward == want) << "missing " << difference(want, forward) << "; extra "
                                     << difference(forward, want);
        EXPECT_TRUE(backward == forward) << difference(backward, forward);
        // both ends included, when they are in the image
        if (c.x1 >= 0 && c.x1 < kWidth && c.y1 >= 0 && c.y1 < kHeight) {
            EXPECT_TRUE(forward.at(c.x1, c.y1));
        }
        if (c.x2 >= 0 && c.x2 < kWidth && c.y2 >= 0 && c.y2 < kHeight) {
            EXPECT_TRUE(forward.at(c.x2, c.y2));
        }
    }
}

TEST_F(Shape, HugeLinesCostOnlyTheirVisiblePixels) {
    struct Case {
        int x1, y1, x2, y2;
        long pixels;
        const char* what;
    };
    // The line x == y enters at (0, 0) and leaves at (119, 119), so it shows one pixel for each
    // step of the shorter side.
    const int m = std::min(kWidth, kHeight);
    // From INT_MIN to INT_MAX the extent is 2^32 - 1, which does not fit an int, so these cases
    // also exercise the width of the arithmetic. The line with x + y == -1 passes through (-1, 0)
    // and (0, -1) and just misses the corner pixel.
    const Case cases[] = {
        {-1000000000, -1000000000, 1000000000, 1000000000, m, "diagonal x == y"},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, m, "diagonal over the whole int range"},
        {INT_MIN, 0, INT_MAX, 0, kWidth, "first row"},
        {0, INT_MAX, 0, INT_MIN, kHeight, "first column"},
        {INT_MIN, INT_MAX, INT_MAX, INT_MIN, 0, "x + y == -1, never visible"},
        // the rise of one row happens exactly halfway, at x = 0: row 61 gets every pixel
        {-1000000000, 60, 1000000000, 61, kWidth, "one row of rise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Coverage got;
        const double t = seconds([&] { got = drawn([&] { ZARN_draw_line(c.x1, c.y1, c.x2, c.y2, kWhite); }); });
        EXPECT_EQ(got.count(), c.pixels) << describe(got);
        EXPECT_LT(t, 0.1);
    }
    // The count alone would not tell row 60 from row 61, nor a shifted diagonal from the right
    // one, so one pixel of each is checked by position.
    EXPECT_TRUE(drawn([] { ZARN_draw_line(-1000000000, 60, 1000000000, 61, kWhite); }).at(0, 61));
    EXPECT_TRUE(drawn([] { ZARN_draw_line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kWhite); }).at(77, 77));
}

// ------------------------------------------------------------------ rectangles

TEST_F(Shape, RectangleOutlinesExactlyTheAreaThatTheFilledRectangleCovers) {
    struct Case {
        int x, y, w, h;
    };
    // The cases cover sides of one pixel, where opposite borders coincide, empty and negative
    // sizes, clipping at the corners, and sums beyond int. With {-2, -2, INT_MAX, INT_MAX} the top
    // and left borders lie outside and the far ones at INT_MAX - 3, so the image holds fill but no
    // outline.
    const Case cases[] = {
        {10, 10, 40, 20},
        {5, 6, 1, 1},
        {5, 6, 1, 9},
        {5, 6, 9, 1},
        {5, 6, 2, 2},
        {-10, -10, 30, 30},
        {150, 100, 30, 30},
        {-5, 40, 500, 10},
        {20, 20, 0, 10},
        {20, 20, 10, -3},
        {-100, -100, 50, 50},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {-2, -2, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        // The expected outline is derived from the filled rectangle, so the test holds the two
        // functions to each other: where the fill draws nothing, the outline must draw nothing
        // either.
        const Coverage fill = drawn([&] { ZARN_draw_filled_rectangle(c.x, c.y, c.w, c.h, kWhite); });
        Coverage border;
        // The last column and row are computed in 64 bits because INT_MAX + INT_MAX - 1 would
        // overflow an int. For {10, 10, 40, 20} they are 49 and 29.
        const int64_t right = int64_t(c.x) + c.w - 1, bottom = int64_t(c.y) + c.h - 1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (fill.at(x, y) && (x == c.x || x == right || y == c.y || y == bottom))
                    border.set(x, y);
        const Coverage got = drawn([&] { ZARN_draw_rectangle(c.x, c.y, c.w, c.h, kWhite); });
        EXPECT_TRUE(got == border) << "missing " << difference(border, got) << "; extra "
                                   << difference(got, border);
    }
}

// ------------------------------------------------------------------ circles and ellipses

// The ring of radius 3, as every reader of the shapes example sees it around the points.
TEST_F(Shape, CircleOfRadiusThreeIsTheClassicRing) {
    const char* ring[] = {
        "..###..",
        ".#...#.",
        "#.....#",
        "#.....#",
        "#.....#",
        ".#...#.",
        "..###..",
    };
    // Centre (20, 30) and radius 3 give a box from (17, 27) to (23, 33), which is where the 7 x 7
    // pattern is read.
    const Coverage got = drawn([] { ZARN_draw_circle(20, 30, 3, kWhite); });
    for (int dy = 0; dy < 7; ++dy)
        for (int dx = 0; dx < 7; ++dx)
            EXPECT_EQ(got.at(17 + dx, 27 + dy), ring[dy][dx] == '#') << dx << "," << dy;
    // The pattern has 16 marks, so with the loop above passing, this total rules out stray pixels
    // outside the 7 x 7 box.
    EXPECT_EQ(got.count(), 16);
}

struct EllipseCase {
    int a, b;
};
// Around the centre (80, 60) the largest half-axes, 70 across and 55 down, still leave a free
// margin on every side, so the flood in with_enclosed can run round the shape. A half-axis of 0
// turns the ellipse into a straight segment or a single pixel.
const EllipseCase kEllipses[] = {
    {0, 0},
    {1, 1},
    {2, 2},
    {5, 5},
    {10, 10},
    {17, 17},
    {40, 40},
    {55, 55},
    {30, 10},
    {10, 30},
    {1, 7},
    {7, 1},
    {0, 6},
    {6, 0},
    {70, 3},
    {2, 50},
};

TEST_F(Shape, EllipseOutlineReachesItsAxesAndStaysOnePixelThickAndClosed) {
    const int cx = 80, cy = 60;
    for (const EllipseCase& e : kEllipses) {
        SCOPED_TRACE(::testing::Message() << "half-axes " << e.a << ", " << e.b);
        const Coverage got = drawn([&] { ZARN_draw_ellipse(cx, cy, e.a, e.b, kWhite); });
        for (auto [x, y] : std::vector<std::pair<int, int>>{
                 {cx - e.a, cy}, {cx + e.a, cy}, {cx, cy - e.b}, {cx, cy + e.b}})
            EXPECT_TRUE(got.at(x, y)) << x << "," << y;
        EXPECT_TRUE(got.connected());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (!got.at(x, y)) continue;
                // inside the bounding box, symmetric about both axes
                EXPECT_LE(std::abs(x - cx), e.a);
                EXPECT_LE(std::abs(y - cy), e.b);
                // Reflection about the centre maps x to 2 * cx - x, so x = 50 must be matched by x
                // = 110.
                EXPECT_TRUE(got.at(2 * cx - x, y) && got.at(x, 2 * cy - y)) << x << "," << y;
                // close to the ideal curve: x^2/a^2 + y^2/b^2 = 1 at the pixel, within a pixel
                if (e.a > 0 && e.b > 0) {
                    const double u = double(x - cx), v = double(y - cy);
                    // The level is 1 on the ideal curve and grows in proportion to the distance
                    // from the centre. Multiplying by the shorter half-axis turns the deviation
                    // into pixels along that axis: for half-axes 30 and 10, a pixel 8 above the
                    // centre gives 0.8 * 10 = 8, which is 2 off and fails.
                    const double level = std::sqrt(u * u / (e.a * e.a) + v * v / (e.b * e.b));
                    EXPECT_NEAR(level * std::min(e.a, e.b), std::min(e.a, e.b), 1.0) << x << "," << y;
                }
            }
        // one pixel thick: removing its pixels leaves inside and outside apart, and no
        // pixel of the ring has a neighbour of the ring on two opposite sides and inside
        if (e.a >= 2 && e.b >= 2) {
            const Coverage filled = got.with_enclosed();
            // If the outline had a gap open to a side step, the flood would pour through it and
            // the centre would not be enclosed.
            EXPECT_TRUE(filled.at(cx, cy));
            for (int y = 1; y + 1 < kHeight; ++y)
                for (int x = 1; x + 1 < kWidth; ++x)
                    if (got.at(x, y)) {
                        // A position that is not filled was reached from the border, so it lies
                        // outside the ring. A pixel of a second, inner layer would have only ring
                        // or inside at its four sides.
                        const bool side_outside = !filled.at(x - 1, y) || !filled.at(x + 1, y) ||
                                                  !filled.at(x, y - 1) || !filled.at(x, y + 1);
                        EXPECT_TRUE(side_outside) << "thick at " << x << "," << y;
                    }
        }
    }
}

TEST_F(Shape, FilledEllipseCoversItsOutlineAndWhatTheOutlineEncloses) {
    for (const EllipseCase& e : kEllipses) {
        SCOPED_TRACE(::testing::Message() << "half-axes " << e.a << ", " << e.b);
        const Coverage outline = drawn([&] { ZARN_draw_ellipse(80, 60, e.a, e.b, kWhite); });
        const Coverage fill = drawn([&] { ZARN_draw_filled_ellipse(80, 60, e.a, e.b, kWhite); });
        // The expected fill comes from the outline as drawn, so this catches a fill whose edge is
        // rounded differently from the outline's.
        const Coverage want = outline.with_enclosed();
        EXPECT_TRUE(fill == want) << "missing " << difference(want, fill) << "; extra "
                                  << difference(fill, want);
    }
}

TEST_F(Shape, CircleIsTheEllipseOfEqualHalfAxes) {
    // Radius 0 is included and is held to the same rule: a circle must match the ellipse with both
    // half-axes 0.
    for (int r : {0, 1, 2, 3, 4, 7, 10, 23, 50}) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(drawn([&] { ZARN_draw_circle(70, 55, r, kWhite); }) ==
                    drawn([&] { ZARN_draw_ellipse(70, 55, r, r, kWhite); }));
        EXPECT_TRUE(drawn([&] { ZARN_draw_filled_circle(70, 55, r, kWhite); }) ==
                    drawn([&] { ZARN_draw_filled_ellipse(70, 55, r, r, kWhite); }));
        // every pixel of the ring is within a pixel of the true circle
        const Coverage ring = drawn([&] { ZARN_draw_circle(70, 55, r, kWhite); });
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (ring.at(x, y)) {
                    EXPECT_NEAR(std::hypot(x - 70, y - 55), r, 1.0);
                }
    }
}

// One negative half-axis is enough to suppress an ellipse. INT_MIN is tried because it has no
// positive counterpart in int, so negating it would overflow.
TEST_F(Shape, NegativeRadiiDrawNothing) {
    const Coverage got = drawn([] {
        ZARN_draw_circle(50, 50, -1, kWhite);
        ZARN_draw_filled_circle(50, 50, -5, kWhite);
        ZARN_draw_ellipse(50, 50, -3, 4, kWhite);
        ZARN_draw_filled_ellipse(50, 50, 4, -3, kWhite);
        ZARN_draw_filled_circle(50, 50, INT_MIN, kWhite);
    });
    EXPECT_EQ(got.count(), 0);
}

TEST_F(Shape, HugeCirclesAndEllipsesCostOnlyTheirVisibleRows) {
    // the ring of radius a million centred left of the image passes through (10, 60)
    Coverage got;
    // The centre is at x = -999990, so the rightmost point of the ring falls exactly on x = 10.
    double t = seconds([&] { got = drawn([] { ZARN_draw_circle(10 - 1000000, 60, 1000000, kWhite); }); });
    EXPECT_LT(t, 0.1);
    EXPECT_TRUE(got.at(10, 60));
    EXPECT_FALSE(got.at(11, 60));
    EXPECT_FALSE(got.at(9, 60));  // the inside of the ring is left of it
    EXPECT_TRUE(got.connected());
    for (int y = 0; y < kHeight; ++y) {  // this close to its axis the ring is steep: thin
        int in_row = 0;
        for (int x = 0; x < kWidth; ++x) in_row += got.at(x, y);
        EXPECT_LE(in_row, 1) << "row " << y;
    }
    // Sixty rows from the axis the true ring has moved left by only 60 * 60 / 2000000 = 0.0018
    // pixels, so every row must show it at or very near column 10.
    for (int y = 0; y < kHeight; ++y) EXPECT_TRUE(got.at(10, y) || got.at(9, y) || got.at(8, y)) << y;

    struct Case {
        std::function<void()> draw;
        long pixels;
        const char* what;
    };
    // The farthest corner is 100 pixels from (80, 60), so a radius of a million hides the ring and
    // fills the image with the disc. The disc at INT_MIN ends at x = -1, one column short of the
    // image. The box of the ellipse at INT_MAX starts at (0, 0), but the curve stays clear of that
    // corner. The tall ellipse is 2 * 5 + 1 = 11 columns wide over all the visible rows.
    const Case cases[] = {
        {[] { ZARN_draw_circle(80, 60, 1000000, kWhite); }, 0, "ring around the image"},
        {[] { ZARN_draw_filled_circle(80, 60, 1000000, kWhite); }, long(kWidth) * kHeight, "disc over the image"},
        {[] { ZARN_draw_circle(0, 0, INT_MAX, kWhite); }, 0, "largest radius"},
        {[] { ZARN_draw_filled_circle(INT_MIN, INT_MIN, INT_MAX, kWhite); }, 0, "disc far away"},
        {[] { ZARN_draw_filled_ellipse(80, 60, INT_MAX, INT_MAX, kWhite); }, long(kWidth) * kHeight, "largest ellipse"},
        {[] { ZARN_draw_filled_ellipse(INT_MAX, INT_MAX, INT_MAX, INT_MAX, kWhite); }, 0, "ellipse whose corner would be (0, 0)"},
        {[] { ZARN_draw_ellipse(80, 60, INT_MAX, 0, kWhite); }, kWidth, "flat ellipse: one row"},
        {[] { ZARN_draw_filled_ellipse(80, 0, 5, INT_MAX, kWhite); }, 11L * kHeight, "tall ellipse: a band"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t = seconds([&] { got = drawn(c.draw); });
        EXPECT_EQ(got.count(), c.pixels);
        EXPECT_LT(t, 0.1);
    }
}

// ------------------------------------------------------------------ polygons

struct PolygonCase {
    // The two lists run in parallel and must have equal length, because the tests pass the size of
    // x as the count for both. The Bezier tests reuse this type for control points.
    std::vector<int> x, y;
    const char* what;
};
// The order matters: the fill test picks the U shape as entry 3 and the pentagram as entry 4. The
// vertices all lie inside the image, so each one can be looked up in the coverage.
const PolygonCase kPolygons[] = {
    {{50, 90, 130, 110}, {20, 60, 60, 20}, "the example's quadrilateral"},
    {{20, 140, 80}, {10, 30, 110}, "triangle"},
    {{20, 60, 60, 100, 100, 20}, {20, 20, 80, 80, 100, 100}, "L shape (concave)"},
    {{20, 40, 40, 80, 80, 100, 100, 20}, {20, 20, 90, 90, 20, 20, 110, 110}, "U shape (concave)"},
    {{80, 104, 42, 118, 56}, {10, 100, 44, 44, 100}, "pentagram, crossing itself"},
    {{30, 130, 130, 30}, {30, 90, 30, 90}, "bow tie"},
    {{10, 150, 11}, {50, 51, 52}, "sliver"},
};

TEST_F(Shape, PolygonOutlineIsTheClosedChainOfItsSegments) {
    for (const PolygonCase& p : kPolygons) {
        SCOPED_TRACE(p.what);
        const int n = int(p.x.size());
        const Coverage got = drawn([&] { ZARN_draw_polygon(p.x.data(), p.y.data(), n, kWhite); });
        // The modulo joins the last vertex to the first. Opaque lines can overlap without changing
        // the coverage, so this union does not depend on the order in which they are drawn.
        const Coverage want = drawn([&] {
            for (int i = 0; i < n; ++i)
                ZARN_draw_line(p.x[i], p.y[i], p.x[(i + 1) % n], p.y[(i + 1) % n], kWhite);
        });
        EXPECT_TRUE(got == want) << "missing " << difference(want, got) << "; extra "
                                 << difference(got, want);
        for (int i = 0; i < n; ++i) EXPECT_TRUE(got.at(p.x[i], p.y[i]));
    }
}

TEST_F(Shape, FilledPolygonCoversItsOutlineAndWhatTheOutlineEncloses) {
    for (const PolygonCase& p : kPolygons) {
        SCOPED_TRACE(p.what);
        const int n = int(p.x.size());
        const Coverage outline = drawn([&] { ZARN_draw_polygon(p.x.data(), p.y.data(), n, kWhite); });
        const Coverage fill = drawn([&] { ZARN_draw_filled_polygon(p.x.data(), p.y.data(), n, kWhite); });
        // Here inside means whatever a flood from the border cannot reach, which is simpler than a
        // crossing rule and also holds for outlines that cross themselves.
        const Coverage want = outline.with_enclosed();
        EXPECT_TRUE(fill == want) << "missing " << difference(want, fill) << "; extra "
                                  << difference(fill, want);
    }
    // concave notches stay empty, the twice-enclosed middle of the star is filled
    const PolygonCase& u = kPolygons[3];
    // (60, 50) lies in the notch between x = 40 and x = 80, which is open at the top and therefore
    // reached by the flood.
    EXPECT_FALSE(drawn([&] { ZARN_draw_filled_polygon(u.x.data(), u.y.data(), 8, kWhite); }).at(60, 50));
    const PolygonCase& star = kPolygons[4];
    // The outline winds twice round (80, 60). An even-odd rule would leave it empty.
    EXPECT_TRUE(drawn([&] { ZARN_draw_filled_polygon(star.x.data(), star.y.data(), 5, kWhite); }).at(80, 60));
}

TEST_F(Shape, DegeneratePolygonsAndCurves) {
    const int x[] = {30, 90, 90}, y[] = {40, 70, 10};
    using Draw = void (*)(const int*, const int*, int, ZARN_Color);
    // All three functions share one signature, so one loop puts them through the same edge cases.
    // With two points the polygon runs there and back, which must give the same pixels as the line
    // in one direction.
    for (Draw draw : {Draw(ZARN_draw_polygon), Draw(ZARN_draw_filled_polygon), Draw(ZARN_draw_bezier_curve)}) {
        EXPECT_EQ(drawn([&] { draw(x, y, 0, kWhite); }).count(), 0);
        EXPECT_EQ(drawn([&] { draw(x, y, -4, kWhite); }).count(), 0);
        EXPECT_EQ(drawn([&] { draw(nullptr, y, 3, kWhite); }).count(), 0);
        EXPECT_EQ(drawn([&] { draw(x, nullptr, 3, kWhite); }).count(), 0);
        const Coverage one = drawn([&] { draw(x, y, 1, kWhite); });
        EXPECT_EQ(one.count(), 1);
        EXPECT_TRUE(one.at(30, 40));
        // two points: the segment
        EXPECT_TRUE(drawn([&] { draw(x, y, 2, kWhite); }) == drawn([] { ZARN_draw_line(30, 40, 90, 70, kWhite); }));
    }
}

// ------------------------------------------------------------------ Bezier curves

// Point of the Bezier curve at parameter t (de Casteljau in doubles).
std::pair<double, double> bezier_at(const std::vector<int>& x, const std::vector<int>& y, double t) {
    // The lists are copied because the interpolation overwrites them. There must be at least one
    // point, as element 0 is read at the end.
    std::vector<double> px(x.begin(), x.end()), py(y.begin(), y.end());
    // Each level replaces neighbouring points by their mix and leaves one fewer. Working upwards
    // in i is what makes this possible in place, since point i + 1 still holds the previous
    // level's value. For x = 10, 150, 10 at t = 0.5 the first level gives 80, 80 and the second
    // 80.
    for (size_t level = 1; level < px.size(); ++level)
        for (size_t i = 0; i + level < px.size(); ++i) {
            px[i] = px[i] * (1 - t) + px[i + 1] * t;
            py[i] = py[i] * (1 - t) + py[i + 1] * t;
        }
    return {px[0], py[0]};
}

// The control points all lie inside the image. A Bezier curve stays within the convex hull of its
// control points, so nothing is clipped and the ends and the connection can be checked on the
// whole curve.
const PolygonCase kCurves[] = {
    {{10, 50, 90, 130}, {50, 90, 50, 90}, "the example's cubic"},
    {{10, 150, 10}, {10, 60, 110}, "quadratic, sharp turn"},
    {{20, 150, 0, 140}, {100, 0, 0, 100}, "cubic with a loop"},
    {{80, 10, 150, 80}, {10, 110, 110, 10}, "closed: ends at its start"},
    {{5, 155, 5, 155, 5, 155, 5, 155}, {5, 20, 35, 50, 65, 80, 95, 110}, "degree 7, zigzag"},
    {{20, 60}, {30, 31}, "two points"},
};

TEST_F(Shape, BezierCurveIsAnUnbrokenLineFromTheFirstPointToTheLast) {
    for (const PolygonCase& c : kCurves) {
        SCOPED_TRACE(c.what);
        const int n = int(c.x.size());
        const Coverage got = drawn([&] { ZARN_draw_bezier_curve(c.x.data(), c.y.data(), n, kWhite); });
        EXPECT_TRUE(got.at(c.x.front(), c.y.front()));
        EXPECT_TRUE(got.at(c.x.back(), c.y.back()));
        EXPECT_TRUE(got.connected()) << describe(got);
        // every point of the curve has a pixel next to it, every pixel lies next to the curve
        std::vector<std::pair<double, double>> samples;
        // A curve's speed is at most its degree times its longest control segment. For the degree
        // 7 zigzag that is about 7 * 151 = 1057, so samples are less than 0.06 pixels apart and
        // can stand for the curve itself.
        for (int i = 0; i <= 20000; ++i) samples.push_back(bezier_at(c.x, c.y, i / 20000.0));
        for (const auto& [sx, sy] : samples) {
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = got.at(int(std::lround(sx)) + dx, int(std::lround(sy)) + dy);
            // A fatal check ends the test at the first miss; otherwise one broken curve could
            // report thousands of samples.
            ASSERT_TRUE(near) << sx << "," << sy;
        }
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (!got.at(x, y)) continue;
                // The start value exceeds any distance within the image, so the first sample
                // always replaces it.
                double best = 1e9;
                for (const auto& [sx, sy] : samples) best = std::min(best, std::hypot(sx - x, sy - y));
                ASSERT_LT(best, 1.0) << x << "," << y;
            }
    }
}

TEST_F(Shape, ExampleCubicPassesThroughItsMiddleButNotItsInnerControlPoints) {
    const int x[] = {10, 50, 90, 130}, y[] = {150 - 100, 190 - 100, 150 - 100, 190 - 100};
    const Coverage got = drawn([&] { ZARN_draw_bezier_curve(x, y, 4, kWhite); });
    // With the same weights, y is (50 + 3*90 + 3*50 + 90) / 8 = 560 / 8 = 70.
    EXPECT_TRUE(got.at(70, 70));  // the point at t = 1/2: (10 + 3*50 + 3*90 + 130) / 8, ...
    // A curve touches its first and last control points but in general not the others. A drawing
    // that merely joined the control points would cover these two.
    EXPECT_FALSE(got.at(50, 90));
    EXPECT_FALSE(got.at(90, 50));
}

// A cubic raised to degree 3999 (each raise keeps the curve) and rounded to whole control
// points stays within half a pixel of the cubic: its drawing must follow the cubic too,
// although so high a degree is drawn through computed points once the cuts get too costly.
TEST_F(Shape, HighDegreeCurveFollowsTheSameCurveOfLowerDegree) {
    std::vector<double> px = {10, 150, 0, 140}, py = {100, 0, 0, 100};
    // Each pass adds one control point, so the loop ends with 4000 points, which is degree 3999.
    while (px.size() < 4000) {
        const size_t m = px.size();  // raise degree m - 1 to degree m
        std::vector<double> qx(m + 1), qy(m + 1);
        for (size_t i = 0; i <= m; ++i) {
            const double u = double(i) / double(m);
            // New point i mixes old points i - 1 and i in the ratio i : m - i. In the first pass m
            // = 4, so point 1 gets x = 0.25 * 10 + 0.75 * 150 = 115. The conditions keep the first
            // and last passes of the loop from reading beyond the old list, and leave both end
            // points unchanged.
            qx[i] = (i > 0 ? u * px[i - 1] : 0) + (i < m ? (1 - u) * px[i] : 0);
            qy[i] = (i > 0 ? u * py[i - 1] : 0) + (i < m ? (1 - u) * py[i] : 0);
        }
        px.swap(qx), py.swap(qy);
    }
    std::vector<int> x, y;
    // Rounding moves a control point by at most half a pixel in each coordinate. A point of the
    // curve is a weighted average of them with weights adding up to 1, so it moves no further.
    // This is why the tolerances below are wider than in the low-degree test.
    for (size_t i = 0; i < px.size(); ++i) x.push_back(int(std::lround(px[i]))), y.push_back(int(std::lround(py[i])));
    const Coverage got = drawn([&] { ZARN_draw_bezier_curve(x.data(), y.data(), int(x.size()), kWhite); });
    EXPECT_TRUE(got.at(10, 100) && got.at(140, 100));
    EXPECT_TRUE(got.connected());
    std::vector<std::pair<double, double>> samples;
    // The samples come from the original cubic, not from the 4000 points: bezier_at takes about
    // half the square of the point count in steps, some 8 million for each sample.
    for (int i = 0; i <= 4000; ++i) samples.push_back(bezier_at({10, 150, 0, 140}, {100, 0, 0, 100}, i / 4000.0));
    for (const auto& [sx, sy] : samples) {
        bool near = false;
        for (int dy = -2; dy <= 2 && !near; ++dy)
            for (int dx = -2; dx <= 2 && !near; ++dx)
                near = got.at(int(std::lround(sx)) + dx, int(std::lround(sy)) + dy);
        ASSERT_TRUE(near) << sx << "," << sy;
    }
    for (int py_ = 0; py_ < kHeight; ++py_)
        for (int px_ = 0; px_ < kWidth; ++px_) {
            if (!got.at(px_, py_)) continue;
            double best = 1e9;
            for (const auto& [sx, sy] : samples) best = std::min(best, std::hypot(sx - px_, sy - py_));
            ASSERT_LT(best, 1.5) << px_ << "," << py_;
        }
}

TEST_F(Shape, HugeAndHighDegreeCurvesAndPolygonsStayQuick) {
    struct Case {
        std::vector<int> x, y;
        const char* what;
    };
    // The order matters here too: the checks at the end take the flat curve as entry 2 and the
    // square as entry 3. Differences between these coordinates go beyond the range of int.
    std::vector<Case> cases = {
        {{-1000000000, 1000000000, -1000000000, 1000000000}, {-1000000000, -1000000000, 1000000000, 1000000000}, "cubic a billion pixels wide"},
        {{INT_MIN, INT_MAX, INT_MIN, INT_MAX}, {INT_MAX, INT_MIN, INT_MIN, INT_MAX}, "cubic over the whole int range"},
        {{INT_MIN, 80, INT_MAX}, {60, 60, 61}, "flat quadratic across the image"},
        {{INT_MIN, INT_MAX, INT_MAX, INT_MIN}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, "square around the image"},
        {{-5, INT_MAX, 80}, {-5, 70, INT_MAX}, "triangle from a corner"},
    };
    // The fixed seed makes every run of one build draw the same cases. The generator's sequence is
    // set by the C++ standard, but that of uniform_int_distribution is not, so the far points may
    // differ between standard libraries.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> any_int(INT_MIN, INT_MAX);
    Case many{{}, {}, "2000 points in the image"};
    for (int i = 0; i < 2000; ++i) {
        many.x.push_back(int(random() % kWidth));
        many.y.push_back(int(random() % kHeight));
    }
    cases.push_back(many);
    Case far{{}, {}, "20000 points far outside and around"};
    // One de Casteljau pass over 20000 points takes about 200 million steps, so a curve drawing
    // that made such a pass for each visible pixel would far exceed the bound.
    for (int i = 0; i < 20000; ++i) {
        far.x.push_back(any_int(random));
        far.y.push_back(any_int(random));
    }
    cases.push_back(far);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = int(c.x.size());
        // bounds far above the few milliseconds these take, to allow for a loaded machine
        EXPECT_LT(seconds([&] { ZARN_draw_bezier_curve(c.x.data(), c.y.data(), n, kWhite); }), 1.0);
        EXPECT_LT(seconds([&] { ZARN_draw_polygon(c.x.data(), c.y.data(), n, kWhite); }), 1.0);
        EXPECT_LT(seconds([&] { ZARN_draw_filled_polygon(c.x.data(), c.y.data(), n, kWhite); }), 1.0);
    }
    // a square around the image fills all of it; the flat curve is the row it crosses
    const Case& square = cases[3];
    // All four edges lie outside the image, so the fill must find the inside without a single
    // visible outline pixel.
    EXPECT_EQ(drawn([&] { ZARN_draw_filled_polygon(square.x.data(), square.y.data(), 4, kWhite); }).count(),
              long(kWidth) * kHeight);
    const Case& flat = cases[2];
    // The curve's height is y = 60 + t * t, and the image lies close to t = 1/2, where x is
    // (INT_MIN + 2 * 80 + INT_MAX) / 4, about 40. There y is about 60.25, which rounds to row 60.
    // The bounds leave room for two extra pixels.
    const Coverage row = drawn([&] { ZARN_draw_bezier_curve(flat.x.data(), flat.y.data(), 3, kWhite); });
    EXPECT_GE(row.count(), kWidth);
    EXPECT_LE(row.count(), kWidth + 2);
    EXPECT_TRUE(row.connected());
}

// ------------------------------------------------------------------ clipping and blending

// Every shape, drawn around (ox, oy).
struct Drawing {
    // Each coordinate must be (ox, oy) plus a constant, because the clipping test treats a change
    // of origin as a pure translation.
    const char* what;
    std::function<void(int ox, int oy, ZARN_Color color)> draw;
};
const std::vector<Drawing>& all_shapes() {
    // Built once, on the first call, and shared by the tests after that. Around (80, 60) each
    // shape must fit into the image completely; the Bezier loop's control points reach x = 0 and y
    // = 0, so they leave no room to grow on those sides.
    static const std::vector<Drawing> shapes = {
        {"line", [](int ox, int oy, ZARN_Color c) { ZARN_draw_line(ox - 30, oy - 17, ox + 25, oy + 20, c); }},
        {"rectangle", [](int ox, int oy, ZARN_Color c) { ZARN_draw_rectangle(ox - 20, oy - 10, 41, 23, c); }},
        {"thin rectangle", [](int ox, int oy, ZARN_Color c) { ZARN_draw_rectangle(ox, oy - 10, 1, 23, c); }},
        {"circle", [](int ox, int oy, ZARN_Color c) { ZARN_draw_circle(ox, oy, 25, c); }},
        {"filled circle", [](int ox, int oy, ZARN_Color c) { ZARN_draw_filled_circle(ox, oy, 25, c); }},
        {"ellipse", [](int ox, int oy, ZARN_Color c) { ZARN_draw_ellipse(ox, oy, 35, 12, c); }},
        {"filled ellipse", [](int ox, int oy, ZARN_Color c) { ZARN_draw_filled_ellipse(ox, oy, 12, 35, c); }},
        {"flat ellipse", [](int ox, int oy, ZARN_Color c) { ZARN_draw_ellipse(ox, oy, 20, 0, c); }},
        {"polygon crossing itself", [](int ox, int oy, ZARN_Color c) {
             // Around (80, 60) these are the vertices of the pentagram in kPolygons.
             const int x[] = {ox, ox + 24, ox - 38, ox + 38, ox - 24}, y[] = {oy - 50, oy + 40, oy - 16, oy - 16, oy + 40};
             ZARN_draw_polygon(x, y, 5, c);
         }},
        {"filled star", [](int ox, int oy, ZARN_Color c) {
             const int x[] = {ox, ox + 24, ox - 38, ox + 38, ox - 24}, y[] = {oy - 50, oy + 40, oy - 16, oy - 16, oy + 40};
             ZARN_draw_filled_polygon(x, y, 5, c);
         }},
        {"polygon of two points", [](int ox, int oy, ZARN_Color c) {
             const int x[] = {ox - 30, ox + 30}, y[] = {oy - 5, oy + 9};
             ZARN_draw_polygon(x, y, 2, c);
         }},
        {"filled concave polygon", [](int ox, int oy, ZARN_Color c) {
             const int x[] = {ox - 40, ox - 20, ox - 20, ox + 20, ox + 20, ox + 40, ox + 40, ox - 40};
             const int y[] = {oy - 40, oy - 40, oy + 30, oy + 30, oy - 40, oy - 40, oy + 45, oy + 45};
             ZARN_draw_filled_polygon(x, y, 8, c);
         }},
        {"Bezier loop", [](int ox, int oy, ZARN_Color c) {
             const int x[] = {ox - 60, ox + 70, ox - 80, ox + 60}, y[] = {oy + 40, oy - 60, oy - 60, oy + 40};
             ZARN_draw_bezier_curve(x, y, 4, c);
         }},
    };
    return shapes;
}

TEST_F(Shape, ClippingKeepsExactlyTheVisiblePartOfEachShape) {
    // The first five moves push shapes over the edges and corners, down to an origin of (1, 1).
    // The last two carry them out of the image entirely, so the expected coverage is empty.
    const std::pair<int, int> moves[] = {{-70, -40}, {70, 50}, {-80, 0}, {0, 55}, {-79, -59}, {500, 0}, {0, -400}};
    for (const Drawing& s : all_shapes()) {
        SCOPED_TRACE(s.what);
        const Coverage whole = drawn([&] { s.draw(80, 60, kWhite); });
        // Without this, a shape that drew nothing at all would match its empty translation for
        // every move.
        ASSERT_GT(whole.count(), 0);
        for (auto [dx, dy] : moves) {
            SCOPED_TRACE(::testing::Message() << "moved by " << dx << ", " << dy);
            const Coverage want = whole.shifted(dx, dy);
            // The init-captures make real variables of dx and dy, since C++17 does not let a
            // lambda capture structured bindings as they stand.
            const Coverage got = drawn([&, dx = dx, dy = dy] { s.draw(80 + dx, 60 + dy, kWhite); });
            EXPECT_TRUE(got == want) << "missing " << difference(want, got) << "; extra "
                                     << difference(got, want);
        }
    }
}

TEST_F(Shape, TranslucentShapesBlendEachOfTheirPixelsOnce) {
    const ZARN_Color translucent = ZARN_rgba(255, 255, 255, 100);
    ZARN_draw_point(0, 0, translucent);
    // The expected value is measured, not calculated, so the test does not depend on the blend
    // formula. It holds for every pixel because all of them start from the same background.
    const uint32_t once = pixel(0, 0);
    // The loop below takes background-coloured pixels as untouched, which only works if a single
    // blend visibly changes the pixel.
    ASSERT_NE(once, kBackground);
    for (const Drawing& s : all_shapes()) {
        SCOPED_TRACE(s.what);
        clear();
        s.draw(80, 60, translucent);
        // The tally is kept until after the loop because the comparison with the opaque shape goes
        // through drawn(), which clears the canvas.
        long blended = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (pixel(x, y) == kBackground) continue;
                ++blended;
                EXPECT_EQ(pixel(x, y), once) << "at " << x << "," << y;
            }
        // the same pixels as the opaque shape
        EXPECT_EQ(blended, drawn([&] { s.draw(80, 60, kWhite); }).count());
    }
}

// This uses a plain TEST under its own suite name because the Shape fixture insists on an open
// window in SetUp.
TEST(ShapeWithoutWindow, EveryShapeDoesNothing) {
    // Freed here as well, so the test does not depend on whether the Shape suite ran before it and
    // closed its window.
    ZARN_free_window();
    ASSERT_FALSE(zarn::has_window());
    for (const Drawing& s : all_shapes()) s.draw(80, 60, kWhite);
    ZARN_draw_point(1, 1, kWhite);
    ZARN_draw_filled_ellipse(0, 0, 1000000, 1000000, kWhite);
    // The canvas must still have no pixels, so none of the calls may have allocated an image.
    EXPECT_TRUE(zarn::library().canvas.pixels().empty());
}

}  // namespace
