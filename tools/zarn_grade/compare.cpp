// The comparison of a checkpoint's image with the reference's: a perceptual colour distance
// (YIQ-weighted), the pixels that are anti-aliasing on either side set aside, and the images
// read and written as PNG for the report.
#include "grade.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zarn::grade {

namespace {

// Largest width or height that the two loaders accept, 4096 included, so the pixels of one image
// take at most 4096 * 4096 * 4 bytes, 64 MiB.
constexpr int kMaxSide = 4096;

double channel(std::uint32_t c, int shift) { return double((c >> shift) & 0xFF); }

// The colour's red, green and blue blended over white by its alpha.
void blended(std::uint32_t c, double& r, double& g, double& b) {
    // An alpha of 255 keeps the channel as it is, an alpha of 0 gives 255 whatever the colour;
    // 0x80000000 gives 127 on the three channels.
    double a = channel(c, 24) / 255.0;
    r = 255.0 + (channel(c, 16) - 255.0) * a;
    g = 255.0 + (channel(c, 8) - 255.0) * a;
    b = 255.0 + (channel(c, 0) - 255.0) * a;
}

double luma(double r, double g, double b) { return r * 0.29889531 + g * 0.58662247 + b * 0.11448223; }

// The signed brightness difference of two colours (the Y of YIQ only).
double brightness_delta(std::uint32_t a, std::uint32_t b) {
    double r1, g1, b1, r2, g2, b2;
    blended(a, r1, g1, b1);
    blended(b, r2, g2, b2);
    // Positive when `a` is the brighter one; is_antialiased relies on this sign.
    return luma(r1, g1, b1) - luma(r2, g2, b2);
}

std::uint32_t at(const Image& image, int x, int y) {
    // The caller keeps x and y inside the image. Both factors are widened before the
    // multiplication, so the index is not computed in int.
    return image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
}

// Whether the pixel has more than two neighbours of exactly its colour: it lies in a flat
// area, so it is a solid edge, not a blend.
bool in_flat_area(const Image& image, int x, int y) {
    // Colours are compared as whole words, alpha included. A corner pixel has three neighbours, so
    // it needs all three equal.
    std::uint32_t c = at(image, x, y);
    int same = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= image.width || ny >= image.height)
                continue;
            if (at(image, nx, ny) == c && ++same > 2) return true;
        }
    }
    return false;
}

bool inside(const Rect& r, int x, int y) {
    // The right and bottom edges are outside: x = 10 with width = 5 covers 10 to 14. Comparing the
    // offset avoids the sum r.x + r.width, which could overflow for a very wide rectangle.
    return x >= r.x && y >= r.y && x - r.x < r.width && y - r.y < r.height;
}

// The reference's pixel faded towards white, for the diff image.
std::uint32_t faded(std::uint32_t c) {
    double r, g, b;
    blended(c, r, g, b);
    double y = luma(r, g, b);
    // Keeps 15 % of the distance to white: black becomes 216 (255 - 38.25, cut to an integer) and
    // white stays 255, so the value fits its byte.
    auto v = std::uint32_t(255.0 + (y - 255.0) * 0.15);
    return 0xFF000000u | (v << 16) | (v << 8) | v;
}

struct PngImage {
    png_image image;
    // libpng's simplified interface wants a zeroed structure with its version set before the first
    // call; the destructor then releases what a read or a write left, on the early returns too.
    PngImage() {
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image); }
};

}  // namespace

double yiq_delta(std::uint32_t a, std::uint32_t b) {
    // Different words can also be at distance 0: two fully transparent colours both blend to
    // white.
    if (a == b) return 0;
    double r1, g1, b1, r2, g2, b2;
    blended(a, r1, g1, b1);
    blended(b, r2, g2, b2);
    double y = luma(r1, g1, b1) - luma(r2, g2, b2);
    double i = (r1 * 0.59597799 - g1 * 0.27417610 - b1 * 0.32180189) -
               (r2 * 0.59597799 - g2 * 0.27417610 - b2 * 0.32180189);
    double q = (r1 * 0.21147017 - g1 * 0.52261711 + b1 * 0.31114694) -
               (r2 * 0.21147017 - g2 * 0.52261711 + b2 * 0.31114694);
    // The weights of i and of q each sum to zero, so between two greys y alone counts: 10 levels
    // apart gives 0.5053 * 100 = 50.53.
    return 0.5053 * y * y + 0.299 * i * i + 0.1957 * q * q;
}

bool is_antialiased(const Image& image, int x, int y, const Image& other) {
    std::uint32_t c = at(image, x, y);
    int same = 0;
    // `darkest` holds the most negative difference, which belongs to the brightest neighbour, and
    // `brightest` the most positive, which belongs to the darkest one. On a tie the earlier
    // neighbour in row order stays.
    double darkest = 0, brightest = 0;
    int dark_x = -1, dark_y = -1, bright_x = -1, bright_y = -1;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= image.width || ny >= image.height)
                continue;
            double d = brightness_delta(c, at(image, nx, ny));
            if (d == 0) {
                // The test is on brightness, not on the colour word; the third such neighbour
                // settles the answer.
                if (++same > 2) return false;
            } else if (d < darkest) {
                darkest = d;  // the neighbour is brighter than the pixel
                bright_x = nx, bright_y = ny;
            } else if (d > brightest) {
                brightest = d;  // the neighbour is darker
                dark_x = nx, dark_y = ny;
            }
        }
    }
    if (dark_x < 0 || bright_x < 0) return false;  // no darker or no brighter neighbour
    // The size is checked before `other` is read at the same coordinates, which could lie outside
    // a smaller image.
    bool other_fits = other.width == image.width && other.height == image.height;
    auto flat_both = [&](int fx, int fy) {
        return in_flat_area(image, fx, fy) && other_fits && in_flat_area(other, fx, fy);
    };
    return flat_both(dark_x, dark_y) || flat_both(bright_x, bright_y);
}

PixelCount compare_images(const Image& reference, const Image& other,
                          const CompareOptions& options, Image* diff) {
    PixelCount count;
    // The copy gives the diff its size. It must be another object than the two inputs, whose
    // neighbouring pixels are still read while it is painted.
    if (diff) *diff = reference;
    if (reference.width != other.width || reference.height != other.height) {
        // 640 x 480 against 800 x 600 gives 480000; masks and threshold play no part here.
        count.over = std::max(long(reference.width) * reference.height, long(other.width) * other.height);
        return count;
    }
    // The default threshold of 0.1 gives 35215 * 0.01 = 352.15: two greys 26 levels apart (341.6)
    // pass, 27 apart (368.4) are over.
    double limit = kMaxYiqDelta * options.threshold * options.threshold;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            std::size_t i = std::size_t(y) * std::size_t(reference.width) + std::size_t(x);
            std::uint32_t a = reference.pixels[i], b = other.pixels[i];
            bool masked = std::any_of(options.masks.begin(), options.masks.end(),
                                      [&](const Rect& r) { return inside(r, x, y); });
            std::uint32_t shown = faded(a);
            if (!masked && a != b && yiq_delta(a, b) > limit) {
                // Asked both ways, since the blend may be on one side only, with a plain pixel on
                // the other.
                if (is_antialiased(reference, x, y, other) || is_antialiased(other, x, y, reference)) {
                    ++count.antialiased;
                    shown = 0xFFFFD700u;
                } else {
                    ++count.over;
                    shown = 0xFFFF0000u;
                }
            }
            if (diff) diff->pixels[i] = shown;
        }
    }
    return count;
}

bool load_png(const std::string& path, Image& out, std::string& error) {
    PngImage png;
    if (!png_image_begin_read_from_file(&png.image, path.c_str())) {
        error = "image PNG illisible : " + path + " (" + png.image.message + ")";
        return false;
    }
    // The size comes from the PNG's header, so an oversized image is refused before any pixel
    // memory is reserved.
    if (png.image.width == 0 || png.image.height == 0 || png.image.width > kMaxSide ||
        png.image.height > kMaxSide) {
        error = "image PNG de taille refusée : " + path;
        return false;
    }
    png.image.format = PNG_FORMAT_BGRA;  // in memory, as little-endian ARGB words
    Image image;
    image.width = int(png.image.width);
    image.height = int(png.image.height);
    image.pixels.resize(std::size_t(image.width) * std::size_t(image.height));
    // A stride of 0 means rows packed without padding, which is how `pixels` is laid out.
    if (!png_image_finish_read(&png.image, nullptr, image.pixels.data(), 0, nullptr)) {
        error = "image PNG illisible : " + path + " (" + png.image.message + ")";
        return false;
    }
    // `out` changes on success only; a failed load leaves the caller's image as it was.
    out = std::move(image);
    return true;
}

bool load_last_frame(const std::string& path, Image& out, std::string& error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        error = "dernière image absente : " + path;
        return false;
    }
    unsigned char head[16];
    if (std::fread(head, 1, sizeof head, file.get()) != sizeof head ||
        std::memcmp(head, "ZARNIMG1", 8) != 0) {
        error = "dernière image illisible (en-tête) : " + path;
        return false;
    }
    // Builds the number lowest byte first, whatever the machine's own order: 80 02 00 00 reads as
    // 640.
    auto word = [&](int at) {
        return std::uint32_t(head[at]) | std::uint32_t(head[at + 1]) << 8 |
               std::uint32_t(head[at + 2]) << 16 | std::uint32_t(head[at + 3]) << 24;
    };
    std::uint32_t w = word(8), h = word(12);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        error = "dernière image de taille refusée : " + path;
        return false;
    }
    Image image;
    image.width = int(w);
    image.height = int(h);
    image.pixels.resize(std::size_t(w) * h);
    std::vector<unsigned char> bytes(image.pixels.size() * 4);
    // Bytes after the last pixel are not looked at, so a longer file is accepted.
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        error = "dernière image tronquée : " + path;
        return false;
    }
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const unsigned char* p = &bytes[i * 4];
        image.pixels[i] = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                          std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    }
    out = std::move(image);
    return true;
}

bool save_png(const std::string& path, const Image& image, std::string& error) {
    PngImage png;
    png.image.width = png_uint_32(image.width);
    png.image.height = png_uint_32(image.height);
    png.image.format = PNG_FORMAT_BGRA;
    if (!png_image_write_to_file(&png.image, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        error = "écriture impossible de " + path + " (" + png.image.message + ")";
        return false;
    }
    return true;
}

Image thumbnail(const Image& image, int max_width) {
    if (image.width <= max_width || max_width <= 0) return image;
    // Rounded up so that the result never exceeds max_width: 1000 wide for 320 gives 1319 / 320 =
    // 4, so 250. A factor of 3 would give 333.
    int factor = (image.width + max_width - 1) / max_width;
    Image small;
    small.width = image.width / factor;
    small.height = std::max(1, image.height / factor);
    small.pixels.resize(std::size_t(small.width) * std::size_t(small.height));
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            // For an image 4096 wide shrunk to 1 pixel, a sum reaches at most 4096 * 4096 * 255 =
            // 4278190080, just inside 32 bits.
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    // The clamp matters when the image is lower than one block: its last row is
                    // then read again, and the divisor stays factor * factor.
                    std::uint32_t c = at(image, x * factor + dx, std::min(image.height - 1, y * factor + dy));
                    for (int k = 0; k < 4; ++k) sum[k] += (c >> (8 * k)) & 0xFF;
                }
            std::uint32_t c = 0;
            for (int k = 0; k < 4; ++k) c |= std::uint32_t(sum[k] / unsigned(factor * factor)) << (8 * k);
            small.pixels[std::size_t(y) * std::size_t(small.width) + std::size_t(x)] = c;
        }
    }
    return small;
}

}  // namespace zarn::grade
