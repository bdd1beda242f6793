// Shapes: points, lines, rectangles (outlined and filled), circles, ellipses, polygons and Bezier
// curves, rasterised into the off-screen image through its canvas's writers. The facility keeps
// no state; every routine clips first and then works over the visible part of its shape only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "internal.h"

namespace zarn {
namespace {

using i64 = int64_t;
using i128 = __int128;
using u128 = unsigned __int128;

// A rectangle of pixels given by its first and last column and row (inclusive).
struct PixelRect {
    i64 x0, y0, x1, y1;
    bool empty() const { return x0 > x1 || y0 > y1; }
};

PixelRect image_rect() {
    const Canvas& canvas = library().canvas;
    return {0, 0, i64(canvas.width()) - 1, i64(canvas.height()) - 1};
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
            std::min(a.y1, b.y1)};
}

// Integer divisions rounded down and up (b > 0).
i128 floor_div(i128 a, i128 b) {
    i128 q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}
i128 ceil_div(i128 a, i128 b) {
    i128 q = a / b;
    if (a % b != 0 && a > 0) ++q;
    return q;
}

// Blends columns x1..x2 of row y (none when x1 > x2), clipped to the image in 64 bits (the
// ends of a shape's span can lie far outside the range of int).
void blend_clipped_span(i64 x1, i64 x2, i64 y, ZARN_Color color) {
    if (x1 <= x2) library().canvas.blend_span(y, x1, x2, color);
}

// ------------------------------------------------------------------ lines
// Calls plot(x, y) for each pixel of the segment from (x1, y1) to (x2, y2) that lies in
// `clip`, each once. The segment is walked along its major axis from the end with the
// smaller major coordinate: pixel i of the walk has major coordinate M1 + i and minor
// coordinate m1 +- floor((2 i A + D) / 2D), where D and A are the lengths along the major
// and minor axes (the Bresenham pixels, halves rounded away from the first end). Both ends
// are pixels of the segment, and the pixels do not depend on which end is given first.
// The range of i is clipped on both axes before the walk, with 128-bit products, so that a
// segment a billion pixels long costs only its visible pixels.
template <class Plot>
void for_each_line_pixel(i64 x1, i64 y1, i64 x2, i64 y2, const PixelRect& clip, Plot&& plot) {
    if (clip.empty()) return;
    const bool x_major = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    i64 major1 = x_major ? x1 : y1, minor1 = x_major ? y1 : x1;
    i64 major2 = x_major ? x2 : y2, minor2 = x_major ? y2 : x2;
    if (major2 < major1) {
        std::swap(major1, major2);
        std::swap(minor1, minor2);
    }
    const i64 major_lo = x_major ? clip.x0 : clip.y0, major_hi = x_major ? clip.x1 : clip.y1;
    const i64 minor_lo = x_major ? clip.y0 : clip.x0, minor_hi = x_major ? clip.y1 : clip.x1;
    auto put = [&](i64 major, i64 minor) {
        if (x_major)
            plot(major, minor);
        else
            plot(minor, major);
    };

    const i64 d = major2 - major1;
    const i64 a = std::llabs(minor2 - minor1);
    const i64 step = minor2 >= minor1 ? 1 : -1;
    if (d == 0) {  // a single pixel
        if (major1 >= major_lo && major1 <= major_hi && minor1 >= minor_lo && minor1 <= minor_hi)
            put(major1, minor1);
        return;
    }
    const i64 two_d = 2 * d, two_a = 2 * a;
    if (major1 >= major_lo && major2 <= major_hi && std::min(minor1, minor2) >= minor_lo &&
        std::max(minor1, minor2) <= minor_hi) {
        // wholly inside: the whole walk, without clipping (one loop per major axis)
        auto walk = [&](auto&& plot_major_minor) {
            i64 minor = minor1, error = d;
            for (i64 major = major1;; ++major) {
                plot_major_minor(major, minor);
                if (major == major2) break;
                error += two_a;
                if (error >= two_d) {
                    error -= two_d;
                    minor += step;
                }
            }
        };
        if (x_major)
            walk([&](i64 major, i64 minor) { plot(major, minor); });
        else
            walk([&](i64 major, i64 minor) { plot(minor, major); });
        return;
    }
    // the walk's steps whose major coordinate is in the clip rectangle
    i64 first = std::max<i64>(0, major_lo - major1);
    i64 last = std::min<i64>(d, major_hi - major1);
    // the offsets k = floor((2 i A + D) / 2D) whose minor coordinate is in the clip rectangle
    i64 k_lo = step > 0 ? minor_lo - minor1 : minor1 - minor_hi;
    i64 k_hi = step > 0 ? minor_hi - minor1 : minor1 - minor_lo;
    k_lo = std::max<i64>(k_lo, 0);
    k_hi = std::min<i64>(k_hi, a);
    if (first > last || k_lo > k_hi) return;
    if (a > 0) {
        // k(i) >= k_lo  <=>  2 i A >= 2 D k_lo - D;  k(i) <= k_hi  <=>  2 i A < 2 D (k_hi + 1) - D
        const i128 from = ceil_div(i128(2) * d * k_lo - d, i128(2) * a);
        const i128 to = floor_div(i128(2) * d * (k_hi + 1) - d - 1, i128(2) * a);
        if (from > first) first = i64(from);
        if (to < last) last = i64(to);
        if (first > last) return;
    }
    // exact offset and remainder at the first visible step, then the usual increments
    const i128 t = i128(two_a) * first + d;
    i64 k = i64(t / two_d);
    i64 error = i64(t % two_d);
    for (i64 i = first;; ++i) {
        put(major1 + i, minor1 + step * k);
        if (i == last) break;
        error += two_a;
        if (error >= two_d) {
            error -= two_d;
            ++k;
        }
    }
}

// ------------------------------------------------------------------ coverage mask
// Shapes made of parts that may overlap (polygon edges, pieces of a curve, a fill and its
// outline) blend each of their pixels once: a pixel is blended when it is first marked, and a
// stamp over the shape's area remembers it. The stamps are kept from shape to shape and never
// cleared: a new shape takes a new stamp value, so that what older shapes left does not count.
// Only when the values wrap round are they cleared.
struct StampBuffer {
    std::vector<uint16_t> stamps;
    uint16_t current = 0;
};
StampBuffer& stamp_buffer() {
    static StampBuffer* buffer = new StampBuffer();  // a scratch area, never destroyed
    return *buffer;
}

constexpr size_t kStampsKept = size_t(1) << 22;  // 8 MB of stamps

class Mask {
  public:
    Mask(const PixelRect& area, ZARN_Color color)
        : area_(area), width_(area.x1 - area.x0 + 1), color_(color), alpha_(alpha_of(color)) {
        StampBuffer& buffer = stamp_buffer();
        const size_t cells = size_t(width_) * size_t(area.y1 - area.y0 + 1);
        if (buffer.stamps.size() < cells) buffer.stamps.resize(cells, buffer.current);
        if (++buffer.current == 0) {
            std::fill(buffer.stamps.begin(), buffer.stamps.end(), 0);
            buffer.current = 1;
        }
        stamp_ = buffer.current;
        stamps_ = buffer.stamps.data();
        Canvas& canvas = library().canvas;
        image_width_ = size_t(canvas.width());
        pixels_ = canvas.writable_everywhere();  // cheaper than marking every row of a large area
    }

    // Stamps for a very large shape are not kept for the next one.
    ~Mask() {
        std::vector<uint16_t>& stamps = stamp_buffer().stamps;
        if (stamps.size() > kStampsKept) std::vector<uint16_t>().swap(stamps);
    }
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;

    const PixelRect& area() const { return area_; }

    // Marks one pixel, which must lie in the area.
    void mark(i64 x, i64 y) {
        uint16_t& stamp = stamps_[size_t((y - area_.y0) * width_ + (x - area_.x0))];
        if (stamp == stamp_) return;
        stamp = stamp_;
        blend(pixels_[size_t(y) * image_width_ + size_t(x)]);
    }

    // Marks columns x1..x2 of row y, clipped to the area.
    void mark_span(i64 x1, i64 x2, i64 y) {
        if (y < area_.y0 || y > area_.y1) return;
        x1 = std::max(x1, area_.x0);
        x2 = std::min(x2, area_.x1);
        uint16_t* stamp = &stamps_[size_t((y - area_.y0) * width_)] - area_.x0;
        uint32_t* row = pixels_ + size_t(y) * image_width_;
        for (i64 x = x1; x <= x2; ++x) {
            if (stamp[x] == stamp_) continue;
            stamp[x] = stamp_;
            blend(row[x]);
        }
    }

  private:
    void blend(uint32_t& dst) const {
        if (alpha_ == 255) {
            dst = color_;
            return;
        }
        dst = blend_.over(dst);  // the colour's share computed once for the shape
    }

    PixelRect area_;
    i64 width_;
    ZARN_Color color_;
    unsigned alpha_;
    Blend blend_{color_, alpha_};
    uint16_t stamp_ = 0;
    uint16_t* stamps_ = nullptr;
    uint32_t* pixels_ = nullptr;
    size_t image_width_ = 0;
};

// The part of the image covered by the bounding box of the n points: every polygon and
// curve through these points lies inside the box.
PixelRect points_area(const int* x, const int* y, int n) {
    PixelRect box{x[0], y[0], x[0], y[0]};
    for (int i = 1; i < n; ++i) {
        box.x0 = std::min<i64>(box.x0, x[i]);
        box.x1 = std::max<i64>(box.x1, x[i]);
        box.y0 = std::min<i64>(box.y0, y[i]);
        box.y1 = std::max<i64>(box.y1, y[i]);
    }
    return intersect(box, image_rect());
}

// ------------------------------------------------------------------ ellipses and circles
// A pixel (dx, dy) from the centre belongs to the ellipse of half-axes a, b >= 0 when it lies
// in the ellipse of half-axes a + 1/2 and b + 1/2:
//     4 dx^2 (2b+1)^2 <= (2a+1)^2 ((2b+1)^2 - 4 dy^2).
// With a == b == r this is dx^2 + dy^2 <= r^2 + r, the classic pixel circle; the rows dy = 0
// and the column dx = 0 reach exactly a and b. Returns the largest dx of row dy, or -1 when
// the row has no pixel. Exact in 128-bit integers for any int half-axes.
i64 ellipse_half_width(i64 a, i64 b, i64 dy) {
    if (dy < 0) dy = -dy;
    if (dy > b) return -1;
    const u128 width_term = u128(2 * a + 1) * u128(2 * a + 1);  // (2a+1)^2 < 2^64
    const u128 height = u128(2 * b + 1);
    const u128 rest = height * height - u128(4) * u128(dy) * u128(dy);  // > 0 since dy <= b
    const u128 limit = width_term * rest;                               // < 2^128
    auto inside = [&](i64 dx) { return u128(2 * dx) * u128(2 * dx) * height * height <= limit; };
    // floating estimate, then corrected to the exact value
    const long double estimate =
        (2.0L * a + 1) * std::sqrt((long double)rest) / (2.0L * (long double)height);
    i64 dx = std::clamp<i64>(i64(estimate), 0, a);
    while (dx < a && inside(dx + 1)) ++dx;
    while (dx > 0 && !inside(dx)) --dx;
    return dx;
}

// The visible rows of the ellipse centred on (cx, cy), as offsets from cy.
bool visible_rows(i64 cy, i64 b, i64* first, i64* last) {
    *first = std::max<i64>(-b, -cy);
    *last = std::min<i64>(b, i64(library().canvas.height()) - 1 - cy);
    return *first <= *last;
}

void fill_ellipse(i64 cx, i64 cy, i64 a, i64 b, ZARN_Color color) {
    if (a < 0 || b < 0 || !has_window()) return;
    i64 first, last;
    if (!visible_rows(cy, b, &first, &last)) return;
    for (i64 dy = first; dy <= last; ++dy) {
        const i64 w = ellipse_half_width(a, b, dy);
        blend_clipped_span(cx - w, cx + w, cy + dy, color);
    }
}

// The outline is the set of the ellipse's pixels that have a side neighbour outside it: in
// row dy, those with |dx| == w(dy) or |dx| > min(w(dy - 1), w(dy + 1)). It is a closed,
// one-pixel-thick ring, made of at most two disjoint spans per row.
void outline_ellipse(i64 cx, i64 cy, i64 a, i64 b, ZARN_Color color) {
    if (a < 0 || b < 0 || !has_window()) return;
    i64 first, last;
    if (!visible_rows(cy, b, &first, &last)) return;
    i64 above = ellipse_half_width(a, b, first - 1);
    i64 here = ellipse_half_width(a, b, first);
    for (i64 dy = first; dy <= last; ++dy) {
        const i64 below = ellipse_half_width(a, b, dy + 1);
        const i64 inner = std::min(std::min(above, below) + 1, here);
        if (inner == 0) {
            blend_clipped_span(cx - here, cx + here, cy + dy, color);
        } else {
            blend_clipped_span(cx - here, cx - inner, cy + dy, color);
            blend_clipped_span(cx + inner, cx + here, cy + dy, color);
        }
        above = here;
        here = below;
    }
}

// ------------------------------------------------------------------ polygons
// Marks the closed outline through the n points.
void mark_polygon_outline(const int* x, const int* y, int n, Mask& mask) {
    auto mark = [&](i64 px, i64 py) { mask.mark(px, py); };
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        for_each_line_pixel(x[i], y[i], x[j], y[j], mask.area(), mark);
    }
}

// A non-horizontal edge, from its upper end (x_top, top) to its lower end, with where it
// crosses the row being swept: at x_top + offset + remainder / (bottom - top).
struct Edge {
    i64 x_top, top, bottom, dx;  // dx: x of the lower end minus x_top
    int direction;               // +1 if the outline goes downwards along it, -1 upwards
    i64 offset, remainder;       // 0 <= remainder < bottom - top
    i64 step, step_remainder;    // dx = step * (bottom - top) + step_remainder, likewise
};

// Marks the pixels that the outline winds around (the non-zero rule). Row y meets the
// edges with top <= y < bottom (so that a vertex is counted once); a pixel is right of a
// crossing at x = c when its column is at least floor(c) + 1. Pixels lying exactly on an
// edge belong to the outline, marked separately. The rows are swept with a table of the
// edges that they meet, each crossing followed from row to row in exact integer steps.
// Crossings left of the visible area only add to the winding there, those right of it change
// nothing visible. A row's crossings are taken in order of their columns when they are few,
// and counted column by column across the area when they are many, so that no row costs
// more than its crossings plus its width.
void mark_polygon_inside(const int* x, const int* y, int n, Mask& mask) {
    std::vector<Edge> edges;
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        if (y[i] == y[j]) continue;
        Edge e{};
        if (y[i] < y[j])
            e = {x[i], y[i], y[j], i64(x[j]) - x[i], +1, 0, 0, 0, 0};
        else
            e = {x[j], y[j], y[i], i64(x[i]) - x[j], -1, 0, 0, 0, 0};
        const i64 height = e.bottom - e.top;
        e.step = i64(floor_div(e.dx, height));
        e.step_remainder = e.dx - e.step * height;
        edges.push_back(e);
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& p, const Edge& q) { return p.top < q.top; });

    const PixelRect& area = mask.area();
    std::vector<Edge> active;
    std::vector<int> change(size_t(area.x1 - area.x0 + 1), 0);
    struct Crossing {
        i64 column;     // first column right of the crossing
        int direction;  // the edge's
    };
    std::vector<Crossing> crossings;
    size_t next = 0;
    for (i64 row = area.y0; row <= area.y1; ++row) {
        // follow the edges already met down one row, drop those that end, take the new ones
        size_t kept = 0;
        for (Edge& e : active) {
            if (e.bottom <= row) continue;
            e.offset += e.step;
            e.remainder += e.step_remainder;
            if (e.remainder >= e.bottom - e.top) {
                e.remainder -= e.bottom - e.top;
                ++e.offset;
            }
            active[kept++] = e;
        }
        active.resize(kept);
        for (; next < edges.size() && edges[next].top <= row; ++next) {
            Edge e = edges[next];
            if (e.bottom <= row) continue;
            const i64 height = e.bottom - e.top;
            const i128 along = i128(row - e.top) * e.dx;
            e.offset = i64(floor_div(along, height));
            e.remainder = i64(along - i128(e.offset) * height);
            active.push_back(e);
        }
        if (active.empty()) {
            if (next == edges.size()) break;
            continue;
        }
        // winding at the area's first column, and where it changes inside the area
        int winding = 0;
        crossings.clear();
        for (const Edge& e : active) {
            const i64 start = e.x_top + e.offset + 1;
            if (start <= area.x0)
                winding += e.direction;
            else if (start <= area.x1)
                crossings.push_back({start, e.direction});
        }
        i64 run = winding != 0 ? area.x0 : -1;  // first column of the run inside, -1 if none
        if (crossings.size() * 16 < change.size()) {
            // few crossings: taken in order of their columns
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& p, const Crossing& q) { return p.column < q.column; });
            for (size_t i = 0; i < crossings.size();) {
                const i64 column = crossings[i].column;
                for (; i < crossings.size() && crossings[i].column == column; ++i)
                    winding += crossings[i].direction;
                if (winding != 0 && run < 0) run = column;
                if (winding == 0 && run >= 0) {
                    mask.mark_span(run, column - 1, row);
                    run = -1;
                }
            }
        } else {
            // many: counted column by column, so that no row costs more than its width
            std::fill(change.begin(), change.end(), 0);
            for (const Crossing& c : crossings) change[size_t(c.column - area.x0)] += c.direction;
            for (size_t column = 0; column < change.size(); ++column) {
                winding += change[column];
                if (winding != 0 && run < 0) run = area.x0 + i64(column);
                if (winding == 0 && run >= 0) {
                    mask.mark_span(run, area.x0 + i64(column) - 1, row);
                    run = -1;
                }
            }
        }
        if (run >= 0) mask.mark_span(run, area.x1, row);
    }
}

// ------------------------------------------------------------------ Bezier curves
// The curve is cut in halves (de Casteljau) until each piece is flat enough to be drawn as
// the segment between its ends; pieces whose control points all lie outside the visible
// area are dropped, since a piece lies inside the hull of its control points. Neighbouring
// pieces share their end point exactly, so the segments join without a gap.
// A cut costs the square of the degree. Past a budget of work (reached only by curves of a
// high degree, a few hundred points and more), the pieces left are drawn through points
// computed on them one by one, each at the cost of the degree at most.
constexpr double kFlatness = 0.3;       // largest distance of a control point to the chord, pixels
constexpr int kMaxDepth = 48;           // pieces of 2^-48 of the curve are far below a pixel
constexpr double kCutBudget = 6e7;      // control-point averages spent on cuts, per curve
constexpr int kSamplesPerPiece = 1024;  // points computed on a piece once the budget is spent

struct Piece {
    std::vector<double> x, y;
    int depth;
};

bool piece_is_flat(const Piece& p) {
    const size_t n = p.x.size();
    const double x0 = p.x[0], y0 = p.y[0];
    const double cx = p.x[n - 1] - x0, cy = p.y[n - 1] - y0;
    const double chord = std::hypot(cx, cy);
    for (size_t i = 1; i + 1 < n; ++i) {
        const double ux = p.x[i] - x0, uy = p.y[i] - y0;
        const double distance = chord > 1e-9 ? std::fabs(ux * cy - uy * cx) / chord
                                             : std::hypot(ux, uy);
        if (distance > kFlatness) return false;
    }
    return true;
}

bool piece_misses(const Piece& p, const PixelRect& area) {
    const auto [x_lo, x_hi] = std::minmax_element(p.x.begin(), p.x.end());
    const auto [y_lo, y_hi] = std::minmax_element(p.y.begin(), p.y.end());
    // rounded ends lie at most half a pixel outside the hull
    return *x_hi < double(area.x0) - 1 || *x_lo > double(area.x1) + 1 ||
           *y_hi < double(area.y0) - 1 || *y_lo > double(area.y1) + 1;
}

// Cuts `p` at its middle: p keeps the first half, `right` receives the second.
void split_piece(Piece& p, Piece& right) {
    const size_t n = p.x.size();
    std::vector<double> left_x(n), left_y(n);
    right.x.resize(n);
    right.y.resize(n);
    right.depth = ++p.depth;
    double* x = p.x.data();
    double* y = p.y.data();
    // after pass k, x[0..n-1-k] are the points of level k: x[0] is the first half's point k
    // and x[n-1-k] the second half's point n-1-k
    for (size_t k = 0;; ++k) {
        left_x[k] = x[0];
        left_y[k] = y[0];
        right.x[n - 1 - k] = x[n - 1 - k];
        right.y[n - 1 - k] = y[n - 1 - k];
        if (k + 1 == n) break;
        for (size_t i = 0; i + 1 < n - k; ++i) {
            x[i] = (x[i] + x[i + 1]) * 0.5;
            y[i] = (y[i] + y[i + 1]) * 0.5;
        }
    }
    p.x.swap(left_x);
    p.y.swap(left_y);
}

// The point of the piece at parameter t, as the sum of its control points weighted by the
// Bernstein polynomials C(d, i) t^i (1-t)^(d-i). The weights are computed from the largest
// one outwards through their ratios, and the sum stops where they become negligible.
std::pair<double, double> point_of_piece(const Piece& p, double t) {
    const size_t d = p.x.size() - 1;
    if (t <= 0 || d == 0) return {p.x[0], p.y[0]};
    if (t >= 1) return {p.x[d], p.y[d]};
    const size_t mode = std::min(d, size_t(double(d + 1) * t));
    const double peak = std::exp(std::lgamma(double(d) + 1) - std::lgamma(double(mode) + 1) -
                                 std::lgamma(double(d - mode) + 1) + double(mode) * std::log(t) +
                                 double(d - mode) * std::log1p(-t));
    const double odds = t / (1 - t);
    double sum_x = peak * p.x[mode], sum_y = peak * p.y[mode], total = peak;
    double w = peak;
    for (size_t i = mode; i < d; ++i) {
        w *= double(d - i) / double(i + 1) * odds;
        if (w < peak * 1e-17) break;
        sum_x += w * p.x[i + 1];
        sum_y += w * p.y[i + 1];
        total += w;
    }
    w = peak;
    for (size_t i = mode; i > 0; --i) {
        w *= double(i) / double(d - i + 1) / odds;
        if (w < peak * 1e-17) break;
        sum_x += w * p.x[i - 1];
        sum_y += w * p.y[i - 1];
        total += w;
    }
    return {sum_x / total, sum_y / total};
}

// The pixel coordinate nearest to v, halves rounded up (the same way on both sides of 0, so
// that a curve moved by whole pixels has its pixels moved alike).
i64 nearest(double v) { return i64(std::floor(v + 0.5)); }

void mark_bezier(const int* x, const int* y, int n, Mask& mask) {
    auto mark = [&](i64 px, i64 py) { mask.mark(px, py); };
    auto segment = [&](double x1, double y1, double x2, double y2) {
        for_each_line_pixel(nearest(x1), nearest(y1), nearest(x2), nearest(y2), mask.area(), mark);
    };
    const double cut_cost = double(n) * double(n);
    double budget = kCutBudget;
    std::vector<Piece> pending(1);
    pending[0].x.assign(x, x + n);
    pending[0].y.assign(y, y + n);
    pending[0].depth = 0;
    while (!pending.empty()) {
        Piece piece = std::move(pending.back());
        pending.pop_back();
        if (piece_misses(piece, mask.area())) continue;
        if (piece.depth >= kMaxDepth || piece_is_flat(piece)) {
            segment(piece.x.front(), piece.y.front(), piece.x.back(), piece.y.back());
        } else if (budget >= cut_cost) {
            budget -= cut_cost;
            Piece right;
            split_piece(piece, right);
            pending.push_back(std::move(right));
            pending.push_back(std::move(piece));
        } else {
            auto from = point_of_piece(piece, 0);
            for (int i = 1; i <= kSamplesPerPiece; ++i) {
                const auto to = point_of_piece(piece, double(i) / kSamplesPerPiece);
                segment(from.first, from.second, to.first, to.second);
                from = to;
            }
        }
    }
}

// Runs `mark` over a mask covering the visible part of the points' bounding box: each
// marked pixel is blended once.
template <class Marker>
void draw_through_points(const char* call_name, const int* x, const int* y, int n,
                         ZARN_Color color, Marker&& mark) {
    if (!has_window()) return warn_no_window(call_name, "ne dessine rien");
    if (!x || !y || n < 1) return;
    const PixelRect area = points_area(x, y, n);
    if (area.empty()) return;
    if (alpha_of(color) == 0) return;
    Mask mask(area, color);
    mark(mask);
}

}  // namespace

// ------------------------------------------------------------------ filled rectangles
void fill_rectangle(int64_t x, int64_t y, int64_t width, int64_t height, ZARN_Color color) {
    if (width <= 0 || height <= 0) return;
    Canvas& canvas = library().canvas;
    // in 64 bits: a text box's sides may lie far outside the range of int
    const int64_t y1 = std::max<int64_t>(y, 0);
    const int64_t y2 = std::min<int64_t>(y + height - 1, canvas.height() - 1);
    const int64_t x1 = std::max<int64_t>(x, 0);
    const int64_t x2 = std::min<int64_t>(x + width - 1, canvas.width() - 1);
    if (x1 > x2 || y1 > y2) return;
    if (alpha_of(color) == 255 && x1 == 0 && y1 == 0 && x2 == canvas.width() - 1 && y2 == canvas.height() - 1)
        return canvas.clear(color);
    for (int64_t row = y1; row <= y2; ++row) canvas.blend_span(row, x1, x2, color);
}

}  // namespace zarn

// ------------------------------------------------------------------ public operations
extern "C" {

void ZARN_draw_filled_rectangle(int x, int y, int width, int height, ZARN_Color color) {
    zarn::guarded([&] {
        if (!zarn::has_window()) zarn::warn_no_window("ZARN_draw_filled_rectangle", "ne dessine rien");
        zarn::fill_rectangle(x, y, width, height, color);
    });
}

// A point is the hot path of pictures drawn pixel by pixel: one comparison per coordinate and
// a store. Nothing in it can throw, so it needs no guard.
void ZARN_draw_point(int x, int y, ZARN_Color color) {
    zarn::Canvas& canvas = zarn::library().canvas;
    if (unsigned(x) >= unsigned(canvas.width()) || unsigned(y) >= unsigned(canvas.height())) {
        if (!zarn::has_window()) zarn::warn_no_window("ZARN_draw_point", "ne dessine rien");
        return;
    }
    const unsigned alpha = zarn::alpha_of(color);
    uint32_t& dst = canvas.writable_everywhere()[size_t(y) * size_t(canvas.width()) + size_t(x)];
    if (alpha == 255)
        dst = color;
    else if (alpha != 0)
        dst = zarn::blend(dst, color, alpha);
}

void ZARN_draw_line(int x1, int y1, int x2, int y2, ZARN_Color color) {
    zarn::guarded([&] {
        if (!zarn::has_window()) return zarn::warn_no_window("ZARN_draw_line", "ne dessine rien");
        const unsigned alpha = zarn::alpha_of(color);
        if (alpha == 0) return;
        zarn::Canvas& canvas = zarn::library().canvas;
        const size_t width = size_t(canvas.width());
        uint32_t* const pixels = canvas.writable_everywhere();
        // the walk gives only pixels inside the image
        if (alpha == 255) {
            zarn::for_each_line_pixel(x1, y1, x2, y2, zarn::image_rect(), [&](int64_t x, int64_t y) {
                pixels[size_t(y) * width + size_t(x)] = color;
            });
        } else {
            const zarn::Blend blend(color, alpha);  // the colour's share, the same all along
            zarn::for_each_line_pixel(x1, y1, x2, y2, zarn::image_rect(), [&](int64_t x, int64_t y) {
                uint32_t& dst = pixels[size_t(y) * width + size_t(x)];
                dst = blend.over(dst);
            });
        }
    });
}

void ZARN_draw_rectangle(int x, int y, int width, int height, ZARN_Color color) {
    zarn::guarded([&] {
        if (!zarn::has_window()) return zarn::warn_no_window("ZARN_draw_rectangle", "ne dessine rien");
        if (width < 1 || height < 1) return;
        const int64_t right = int64_t(x) + width - 1, bottom = int64_t(y) + height - 1;
        zarn::blend_clipped_span(x, right, y, color);
        if (bottom > y) zarn::blend_clipped_span(x, right, bottom, color);
        // the sides, without the corners that the top and bottom rows hold
        const int64_t first = std::max<int64_t>(int64_t(y) + 1, 0);
        const int64_t last = std::min<int64_t>(bottom - 1, int64_t(zarn::library().canvas.height()) - 1);
        for (int64_t row = first; row <= last; ++row) {
            zarn::blend_clipped_span(x, x, row, color);
            if (right > x) zarn::blend_clipped_span(right, right, row, color);
        }
    });
}

void ZARN_draw_circle(int x, int y, int radius, ZARN_Color color) {
    zarn::guarded([&] {
        if (!zarn::has_window()) return zarn::warn_no_window("ZARN_draw_circle", "ne dessine rien");
        zarn::outline_ellipse(x, y, radius, radius, color);
    });
}

void ZARN_draw_filled_circle(int x, int y, int radius, ZARN_Color color) {
    zarn::guarded([&] {
        if (!zarn::has_window()) return zarn::warn_no_window("ZARN_draw_filled_circle", "ne dessine rien");
        zarn::fill_ellipse(x, y, radius, radius, color);
    });
}

void ZARN_draw_ellipse(int x, int y, int radius_x, int radius_y, ZARN_Color color) {
    zarn::guarded([&] {
        if (!zarn::has_window()) return zarn::warn_no_window("ZARN_draw_ellipse", "ne dessine rien");
        zarn::outline_ellipse(x, y, radius_x, radius_y, color);
    });
}

void ZARN_draw_filled_ellipse(int x, int y, int radius_x, int radius_y, ZARN_Color color) {
    zarn::guarded([&] {
        if (!zarn::has_window()) return zarn::warn_no_window("ZARN_draw_filled_ellipse", "ne dessine rien");
        zarn::fill_ellipse(x, y, radius_x, radius_y, color);
    });
}

void ZARN_draw_polygon(const int* x, const int* y, int n, ZARN_Color color) {
    zarn::guarded([&] {
        zarn::draw_through_points("ZARN_draw_polygon", x, y, n, color, [&](zarn::Mask& mask) {
            zarn::mark_polygon_outline(x, y, n, mask);
        });
    });
}

void ZARN_draw_filled_polygon(const int* x, const int* y, int n, ZARN_Color color) {
    zarn::guarded([&] {
        zarn::draw_through_points("ZARN_draw_filled_polygon", x, y, n, color, [&](zarn::Mask& mask) {
            zarn::mark_polygon_inside(x, y, n, mask);
            zarn::mark_polygon_outline(x, y, n, mask);
        });
    });
}

void ZARN_draw_bezier_curve(const int* x, const int* y, int n, ZARN_Color color) {
    zarn::guarded([&] {
        zarn::draw_through_points("ZARN_draw_bezier_curve", x, y, n, color,
                                  [&](zarn::Mask& mask) { zarn::mark_bezier(x, y, n, mask); });
    });
}

}  // extern "C"
