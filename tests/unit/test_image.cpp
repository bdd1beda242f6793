// Images: loading (alpha kept exactly, independent copies, failures), proportional resizing,
// drawing over the window, pixel reads, partial copies, and null handles everywhere.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>
#include <png.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image_resize.h"
#include "internal.h"

namespace {

// These paths are relative, so the tests must run from the directory that holds both data and
// tests. Started elsewhere, the loads return null and the ASSERT_NE checks stop the tests.
const char* const kBlue = "./data/images/blue_image.png";
const char* const kRed = "./data/images/red_image.png";
const char* const kDaxi = "./data/images/daxi_zarn.png";
const char* const kMap = "./data/images/map.png";
const char* const kEdge = "./tests/fixtures/images/edge.png";
const char* const kIndexed = "./tests/fixtures/images/indexed.png";
const char* const kCorrupt = "./tests/fixtures/images/corrupt.png";

// The -1 defaults can't be the value of a real component, which lies in 0 to 255. They let a test
// tell "nothing was written" from black, whose components are 0.
struct Rgba {
    int r = -1, g = -1, b = -1, a = -1;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
// googletest looks for this operator when a comparison of two Rgba fails, and prints the
// components instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// The getter writes straight into the defaults of c, so a null image or a position outside it
// comes back as (-1, -1, -1, -1). OutsideTheImageWritesNothing relies on that.
Rgba pixel(ZARN_Image* image, int x, int y) {
    Rgba c;
    ZARN_get_pixel_on_image(image, x, y, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// As in Rgba, -1 stands for a size that was never written.
struct Size {
    int w = -1, h = -1;
};
Size size_of(ZARN_Image* image) {
    Size s;
    ZARN_get_image_size(image, &s.w, &s.h);
    return s;
}

// The window pixel at (x, y) as (r, g, b, a).
Rgba window_pixel(int x, int y) {
    // The canvas is one row after another with no padding, so the index is y * width + x. Nothing
    // checks the range here: the caller needs an open window and a position inside it. The casts
    // come before the product so that it is computed in size_t.
    const uint32_t p = zarn::library().canvas.pixels()[size_t(y) * size_t(zarn::library().canvas.width()) + size_t(x)];
    // A pixel is ARGB with alpha in the top byte. The type is unsigned, so the shift by 24 leaves
    // alpha alone and needs no mask.
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF), int(p >> 24)};
}

// Counts line ends, not lines: a message without its final newline counts as 0, so a check for 1
// also demands that the message be terminated.
int count_lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

// An image of the given size whose pixels are all transparent black: a partial copy taken
// entirely outside a loaded picture.
ZARN_Image* blank_image(int w, int h) {
    ZARN_Image* source = ZARN_load_image(kEdge);
    // edge.png is 4 x 1, so a rectangle that starts at (100, 100) can't overlap it whatever its
    // size. The source can be freed at once because the copy owns its pixels; the caller frees the
    // copy.
    ZARN_Image* blank = ZARN_copy_partial_image(source, 100, 100, w, h);
    ZARN_free_image(source);
    return blank;
}

// ---------------------------------------------------------------- loading

TEST(ImageLoad, KeepsEveryComponentAsStoredAlphaIncluded) {
    // Values written by tools/images/make_images.py: the striped background is fully
    // transparent but keeps its colour; the rounded rectangle is partly transparent; the disc
    // is opaque. A premultiplying load would darken the second and blacken the first.
    ZARN_Image* blue = ZARN_load_image(kBlue);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(size_of(blue).w, 128);
    EXPECT_EQ(size_of(blue).h, 160);
    EXPECT_EQ(pixel(blue, 0, 0), (Rgba{150, 200, 255, 0}));
    EXPECT_EQ(pixel(blue, 8, 0), (Rgba{225, 240, 255, 0}));
    // The telling case: multiplied by 95/255, the red of 30 would read about 11 and the green of
    // 110 about 41. The opaque pixel below would look the same either way.
    EXPECT_EQ(pixel(blue, 20, 40), (Rgba{30, 110, 255, 95}));
    EXPECT_EQ(pixel(blue, 64, 80), (Rgba{0, 40, 160, 255}));
    ZARN_free_image(blue);

    ZARN_Image* red = ZARN_load_image(kRed);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(pixel(red, 0, 0), (Rgba{255, 200, 200, 0}));
    EXPECT_EQ(pixel(red, 64, 80), (Rgba{150, 0, 20, 255}));
    ZARN_free_image(red);
}

TEST(ImageLoad, FileWithoutAlphaIsOpaque) {
    ZARN_Image* daxi = ZARN_load_image(kDaxi);
    ASSERT_NE(daxi, nullptr);
    const Size s = size_of(daxi);
    EXPECT_EQ(s.w, 480);
    EXPECT_EQ(s.h, 320);
    EXPECT_NE(s.w, s.h);  // not square, so that a proportional resize shows
    // A grid with a step of 7 reads 69 x 46 pixels instead of all 153600, enough to notice an
    // alpha channel filled in wrongly.
    for (int y = 0; y < s.h; y += 7)
        for (int x = 0; x < s.w; x += 7) ASSERT_EQ(pixel(daxi, x, y).a, 255) << x << ", " << y;
    ZARN_free_image(daxi);
}

TEST(ImageLoad, PaletteWithTransparencyKeepsItsAlpha) {
    ZARN_Image* image = ZARN_load_image(kIndexed);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(pixel(image, 0, 0), (Rgba{10, 20, 30, 64}));
    EXPECT_EQ(pixel(image, 1, 0), (Rgba{200, 100, 50, 255}));
    ZARN_free_image(image);
}

TEST(ImageLoad, TwoLoadsOfOneFileAreIndependent) {
    ZARN_Image* first = ZARN_load_image(kBlue);
    ZARN_Image* second = ZARN_load_image(kBlue);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    // The second handle has both its pixels and its size changed, so shared storage of either kind
    // would show in the first one below.
    ZARN_set_alpha_on_image(255, second);
    ZARN_resize_image_with_proportions(second, 10, 10);
    EXPECT_EQ(pixel(first, 20, 40), (Rgba{30, 110, 255, 95}));
    EXPECT_EQ(size_of(first).w, 128);
    ZARN_free_image(second);
    ZARN_free_image(first);
}

TEST(ImageLoad, MapAlphaHoldsOnlyZoneCodesOverUndarkenedColours) {
    ZARN_Image* map = ZARN_load_image(kMap);
    ASSERT_NE(map, nullptr);
    const Size s = size_of(map);
    EXPECT_LE(s.w, 1024);
    EXPECT_LE(s.h, 768);
    // each country's fill colour, as the map generator paints it
    const Rgba fill[5] = {{}, {246, 203, 98, 1}, {176, 150, 216, 2}, {138, 196, 116, 3}, {232, 132, 120, 4}};
    // Both arrays are indexed by the alpha code, 0 to 4. Entry 0 of fill is a default Rgba of -1s
    // that no pixel can equal, and the test on c.a > 0 passes over it anyway.
    int count[5] = {0, 0, 0, 0, 0};
    int filled[5] = {0, 0, 0, 0, 0};
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            const Rgba c = pixel(map, x, y);
            // This has to be a fatal check placed before the counting: the alpha is the index into
            // arrays of five, and a value such as 255 would write far past their end.
            ASSERT_TRUE(c.a >= 0 && c.a <= 4) << "alpha " << c.a << " at " << x << ", " << y;
            ++count[c.a];
            if (c.a > 0 && c == fill[c.a]) ++filled[c.a];
        }
    }
    for (int code = 1; code <= 4; ++code) {
        EXPECT_GT(count[code], 1000) << "zone " << code;
        // most of a country is its plain fill colour (the rest is its border)
        EXPECT_GT(filled[code], count[code] * 8 / 10) << "zone " << code;
    }
    // places whose zone is known: islands belong to their country, the sea and the
    // neighbours to none
    struct Place {
        const char* name;
        int x, y, code;
    };
    const Place places[] = {
        {"Paris", 426, 153, 2},
        {"Corse", 623, 424, 2},
        {"Madrid", 229, 486, 1},
        {"Majorque", 435, 531, 1},
        {"Rome", 727, 426, 3},
        {"Sardaigne", 625, 510, 3},
        {"Sicile", 799, 600, 3},
        {"Coimbra", 82, 476, 4},
        {"Méditerranée", 500, 516, 0},
        {"Suisse", 588, 235, 0},
    };
    // Compares the alpha alone, since a place may fall on a border line whose colour differs from
    // the fill.
    for (const Place& p : places) EXPECT_EQ(pixel(map, p.x, p.y).a, p.code) << p.name;
    ZARN_free_image(map);
}

TEST(ImageLoad, MissingOrCorruptFileGivesNullAndOneLineNamingIt) {
    for (const char* path : {"./data/images/no_such_image.png", kCorrupt}) {
        // The capture is opened anew for each path, so the count of one line applies to a single
        // load and not to the sum of both.
        testing::internal::CaptureStderr();
        ZARN_Image* image = ZARN_load_image(path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(image, nullptr) << path;
        EXPECT_EQ(count_lines(err), 1) << err;
        EXPECT_NE(err.find(path), std::string::npos) << err;
    }
    testing::internal::CaptureStderr();
    // A null path has no name to quote, so here just the single line is required.
    EXPECT_EQ(ZARN_load_image(nullptr), nullptr);
    EXPECT_EQ(count_lines(testing::internal::GetCapturedStderr()), 1);
}

// The four formats read, each through its own header reader and decoder: files made here from
// one 3 x 2 picture (SDL's and SDL2_image's own writers for BMP and JPEG, a GIF by hand).
class ImageFormats : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal. The unique name keeps test processes that run together
        // apart.
        char pattern[] = "/tmp/zarn_image_formats_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        // Row by row, three to a row: index 5 is the grey 0xFF808080 and lands at (2, 1), where
        // the BMP test expects 128 in each colour.
        const uint32_t colours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080};
        // Copied a row at a time because a surface may pad its rows: the destination advances by
        // pitch, the source by 3 colours, and 12 bytes are 3 pixels of 4 bytes.
        for (int y = 0; y < 2; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, colours + 3 * y, 12);
        ASSERT_EQ(SDL_SaveBMP(s, (dir_ + "/p.bmp").c_str()), 0);
        ASSERT_EQ(IMG_SaveJPG(s, (dir_ + "/p.jpg").c_str(), 100), 0);
        SDL_FreeSurface(s);
        // 2 x 1: one red pixel, one transparent (index 1 of the table is the key).
        write("p.gif", std::string("GIF89a\x02\x00\x01\x00\x80\x00\x00", 13) +
                           std::string("\xFF\x00\x00\x00\x00\xFF", 6) +
                           std::string("\x21\xF9\x04\x01\x00\x00\x01\x00", 8) +
                           std::string("\x2C\x00\x00\x00\x00\x02\x00\x01\x00\x00", 10) +
                           std::string("\x02\x02\x44\x0A\x00\x3B", 6));
    }
    // Runs after each test, though a given test writes just some of these names; unlink merely
    // fails for the absent ones. rmdir removes nothing but an empty directory, so a test that
    // writes a new name must add it to this list.
    void TearDown() override {
        for (const char* name : {"p.bmp", "p.jpg", "p.gif", "second_frame.gif", "other"})
            unlink((dir_ + "/" + name).c_str());
        rmdir(dir_.c_str());
    }
    // The bytes may contain zeros, hence a std::string with its own length and the binary mode. An
    // existing file is truncated. A failed ASSERT_NE leaves this helper alone, not the test that
    // called it, though the test is still marked as failed.
    void write(const char* name, const std::string& bytes) {
        FILE* f = std::fopen((dir_ + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string path(const char* name) const { return dir_ + "/" + name; }
    std::string dir_;
};

TEST_F(ImageFormats, BmpJpegAndGifLoadWithTheirPixels) {
    ZARN_Image* bmp = ZARN_load_image(path("p.bmp").c_str());
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(size_of(bmp).w, 3);
    EXPECT_EQ(size_of(bmp).h, 2);
    EXPECT_EQ(pixel(bmp, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(bmp, 2, 1), (Rgba{128, 128, 128, 255}));
    ZARN_free_image(bmp);

    ZARN_Image* jpg = ZARN_load_image(path("p.jpg").c_str());
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(size_of(jpg).w, 3);
    EXPECT_EQ(size_of(jpg).h, 2);
    // JPEG stores no alpha, so a loaded pixel must be given 255. The colours aren't compared
    // because compression may shift them even at quality 100.
    EXPECT_EQ(pixel(jpg, 0, 0).a, 255);  // lossy colours, but opaque
    ZARN_free_image(jpg);

    ZARN_Image* gif = ZARN_load_image(path("p.gif").c_str());
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(size_of(gif).w, 2);
    EXPECT_EQ(size_of(gif).h, 1);
    EXPECT_EQ(pixel(gif, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(gif, 1, 0).a, 0);  // the transparent index
    ZARN_free_image(gif);
}

TEST_F(ImageFormats, AGifFrameLargerThanTheLimitIsRefusedBeforeDecoding) {
    std::string sound;  // p.gif without its trailer
    {
        FILE* f = std::fopen(path("p.gif").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // The file written by SetUp is 13 + 6 + 8 + 10 + 6 = 43 bytes long, so 64 takes it whole
        // in one read.
        char b[64];
        sound.append(b, std::fread(b, 1, sizeof b, f));
        std::fclose(f);
    }
    // Without the trailer the stream stays open, and a further frame can be appended. The huge
    // piece brings a trailer of its own.
    sound.pop_back();
    // 19 is the sum of the first two pieces that SetUp writes, 13 bytes and 6 bytes. It must
    // follow if those pieces change length.
    const std::string screen = sound.substr(0, 19);  // signature, 2 x 1 screen, its table
    // The explicit length is needed: built from the bare literal, the string would end at its
    // first zero byte.
    const std::string huge("\x2C\x00\x00\x00\x00\x40\x9C\x40\x9C\x00\x02\x02\x44\x0A\x00\x3B", 16);
    const std::string cases[] = {
        // A sound first frame, then one that declares 40000 x 40000 inside the 2 x 1 screen.
        sound + huge,
        // A first frame with an unusable code size (13 bits) that the decoder gives up right
        // after, then bytes that open nothing, which it passes over to reach the huge frame.
        screen + std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x0D\x00\x07", 13) + huge,
    };
    for (const std::string& gif : cases) {
        write("second_frame.gif", gif);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ZARN_load_image(path("second_frame.gif").c_str()), nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count_lines(err), 1) << err;
        // Finding the size in the message shows that the frame was refused for its dimensions and
        // not for some later decoding error. At 4 bytes a pixel, 40000 x 40000 would take 6.4
        // billion bytes.
        EXPECT_NE(err.find("40000 x 40000"), std::string::npos) << err;
    }
}

TEST_F(ImageFormats, OtherFormatsAreRefusedByName) {
    // The start of a file in a format that isn't read, and the words the error must contain. The
    // bytes are a std::string because most of these headers hold zeros.
    struct Refused {
        std::string bytes;
        const char* said;
    };
    const Refused refused[] = {
        {std::string("RIFF\x10\x00\x00\x00WEBPVP8 ", 16), "WebP"},
        {std::string("II*\x00\x08\x00\x00\x00", 8), "TIFF"},
        {"  <svg width=\"9\" height=\"9\"/>", "SVG"},
        {std::string("\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x01\x00\x20\x08", 18) +
             std::string(4, '\x7F'),
         "format d'image non reconnu"},  // TGA, which has no magic
    };
    for (const Refused& r : refused) {
        write("other", r.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ZARN_load_image(path("other").c_str()), nullptr) << r.said;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count_lines(err), 1) << err;
        EXPECT_NE(err.find(r.said), std::string::npos) << err;
        // Whatever was recognised, the same single line must also tell the user which formats are
        // accepted.
        EXPECT_NE(err.find("PNG, JPEG, BMP, GIF"), std::string::npos) << err;
    }
}

// PNG kinds, written here with libpng from one 13 x 7 picture (odd sides, so that every
// interlace pass is partial). Each must load with the pixels that the picture stands for,
// and, where SDL2_image reads that kind right, with SDL2_image's own pixels.
struct PngKind {
    // Becomes the end of the test's name in INSTANTIATE_TEST_SUITE_P, so it must be unique in the
    // table and made of letters and digits.
    const char* name;
    int colour_type;
    // Bits per sample, or per index for a palette. PNG allows just some depths with each colour
    // type, so a new row of the table must use a permitted pair.
    int depth;
    bool interlaced;
    int transparency;  // 0 none; tRNS: 1 one colour or index fully transparent, 2 translucent indices
    // When false, the image is compared with the computed pixels alone and SDL2_image isn't asked.
    bool sdl_reads_it;
};
// googletest calls this to show the parameter of a failing test; otherwise it would dump the bytes
// of the struct.
void PrintTo(const PngKind& k, std::ostream* out) { *out << k.name; }

const PngKind kPngKinds[] = {
    {"Grey1", PNG_COLOR_TYPE_GRAY, 1, false, 0, true},
    {"Grey2", PNG_COLOR_TYPE_GRAY, 2, false, 0, true},
    {"Grey4", PNG_COLOR_TYPE_GRAY, 4, false, 0, true},
    {"Grey8", PNG_COLOR_TYPE_GRAY, 8, false, 0, true},
    {"Grey16", PNG_COLOR_TYPE_GRAY, 16, false, 0, true},
    // SDL2_image makes a surface with two bytes a pixel and no masks for grey with tRNS
    {"Grey8Transparent", PNG_COLOR_TYPE_GRAY, 8, false, 1, false},
    {"GreyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, 0, true},
    {"GreyAlpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, 0, true},
    {"Rgb8", PNG_COLOR_TYPE_RGB, 8, false, 0, true},
    {"Rgb16", PNG_COLOR_TYPE_RGB, 16, false, 0, true},
    {"Rgb8Transparent", PNG_COLOR_TYPE_RGB, 8, false, 1, true},
    {"Rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 0, true},
    {"Rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, 0, true},
    {"Rgba8Interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, 0, true},
    {"Grey2Interlaced", PNG_COLOR_TYPE_GRAY, 2, true, 0, true},
    {"Palette1", PNG_COLOR_TYPE_PALETTE, 1, false, 0, true},
    {"Palette4", PNG_COLOR_TYPE_PALETTE, 4, false, 0, true},
    {"Palette8", PNG_COLOR_TYPE_PALETTE, 8, false, 0, true},
    {"Palette8OneTransparentIndex", PNG_COLOR_TYPE_PALETTE, 8, false, 1, true},
    {"Palette4TranslucentIndices", PNG_COLOR_TYPE_PALETTE, 4, false, 2, true},
    {"Palette4InterlacedTranslucent", PNG_COLOR_TYPE_PALETTE, 4, true, 2, true},
};

constexpr int kPngW = 13, kPngH = 7;

// The picture: each sample a function of its place, over the whole range of its depth.
int sample(int x, int y, int channel, int depth) {
    // The modulus top + 1 keeps a sample within 0 to top. With 8 bits, the sample at (1, 0) of
    // channel 0 is 37, of channel 1 it is 96 and of channel 2 it is 155; with 2 bits, channel 0
    // gives 37 % 4 = 1.
    const int top = (1 << depth) - 1;
    return (x * 37 + y * 101 + channel * 59 + (x * y) * 13) % (top + 1);
}

// The encoded file together with the answer for it, both built from the same samples by make_png,
// so the expectation doesn't come from a decoder.
struct PngFile {
    std::string bytes;
    std::vector<uint32_t> expected;  // ARGB, as the image must hold it
};

PngFile make_png(const PngKind& k) {
    PngFile file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands over the encoded bytes in pieces, and the lambda appends each to file.bytes,
    // reached through the io pointer. Nothing is buffered here, so no flush function is given.
    png_set_write_fn(
        png, &file.bytes,
        [](png_structp p, png_bytep data, size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    // The header goes first because libpng checks the palette and transparency set below against
    // this depth and colour type.
    png_set_IHDR(png, info, kPngW, kPngH, k.depth, k.colour_type,
                 k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Capped at 8 bits so that the 16-bit kinds, which never use the palette, don't build one of
    // 65536 entries.
    const int entries = 1 << std::min(k.depth, 8);
    std::vector<png_color> palette(static_cast<size_t>(entries));
    std::vector<png_byte> alphas(static_cast<size_t>(entries), 255);
    // Red climbs evenly from 0 to 255, so no two entries share a colour, while green and blue wrap
    // at 256. With 16 entries, index 3 is (51, 141, 168).
    for (int i = 0; i < entries; ++i)
        palette[size_t(i)] = {png_byte(i * 255 / std::max(1, entries - 1)), png_byte(i * 47), png_byte(255 - i * 29)};
    if (k.colour_type == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette.data(), entries);
        // Needs a palette of at least four entries, so a depth of 2 or more; the table uses this
        // case with 8 bits.
        if (k.transparency == 1) alphas[3] = 0;
        // With the 16 entries of a 4-bit palette, indices 0, 3, 6, 9, 12 and 15 get alphas 0, 51,
        // 102, 153, 204 and 255, and the others stay opaque. A deeper palette would make i * 17
        // exceed a byte and wrap.
        if (k.transparency == 2)
            for (int i = 0; i < entries; i += 3) alphas[size_t(i)] = png_byte(i * 17);
        if (k.transparency) png_set_tRNS(png, info, alphas.data(), entries, nullptr);
    }
    png_color_16 key{};  // the transparent colour: the picture's sample at (1, 0)
    // Taking the key from a real pixel guarantees that at least (1, 0) turns transparent. The
    // values stay at the file's own depth, as tRNS stores them; for 8-bit RGB the key is (37, 96,
    // 155).
    key.gray = png_uint_16(sample(1, 0, 0, k.depth));
    key.red = key.gray;
    key.green = png_uint_16(sample(1, 0, 1, k.depth));
    key.blue = png_uint_16(sample(1, 0, 2, k.depth));
    // For grey and RGB, tRNS names one colour; a palette has an alpha per index instead, set
    // above.
    if (k.transparency && k.colour_type != PNG_COLOR_TYPE_PALETTE) png_set_tRNS(png, info, nullptr, 0, &key);
    // Writes all that precedes the pixels, so the palette and the transparency must be set by now.
    png_write_info(png, info);

    // A palette index counts as one channel, like plain grey.
    const int channels = k.colour_type == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : k.colour_type == PNG_COLOR_TYPE_RGB      ? 3
                                                                     : k.colour_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                                                                  : 1;
    const int bits = channels * k.depth;
    // Rows are packed and rounded up to whole bytes: 13 one-bit pixels take (13 + 7) / 8 = 2
    // bytes, 13 pixels of RGBA with 16 bits take 104. The zero fill matters, because short samples
    // are ORed into place.
    std::vector<std::vector<png_byte>> rows(kPngH, std::vector<png_byte>(size_t((kPngW * bits + 7) / 8), 0));
    // Brings a sample to 8 bits as the loader is expected to: the high byte of a 16-bit one, and a
    // short one stretched over the whole range, so that 1 of 2 bits becomes 1 * 255 / 3 = 85.
    auto eight = [&](int v) { return k.depth == 16 ? v >> 8 : k.depth < 8 ? v * 255 / ((1 << k.depth) - 1)
                                                                          : v; };
    for (int y = 0; y < kPngH; ++y)
        for (int x = 0; x < kPngW; ++x) {
            int v[4];
            for (int c = 0; c < channels; ++c) {
                v[c] = sample(x, y, c, k.depth);
                // Position of the sample in its row, counted in bits.
                const int at = (x * channels + c) * k.depth;
                png_byte* row = rows[size_t(y)].data();
                if (k.depth == 16) {
                    // PNG stores 16-bit samples with the high byte first, whatever the machine's
                    // own order.
                    row[at / 8] = png_byte(v[c] >> 8);
                    row[at / 8 + 1] = png_byte(v[c]);
                } else {
                    // The leftmost pixel takes the highest bits. For 2-bit grey at x = 5, at is
                    // 10: byte 1, shifted left by 8 - 2 - 2 = 4. With 8 bits the shift is 0 and
                    // the byte is simply set.
                    row[at / 8] |= png_byte(v[c] << (8 - k.depth - at % 8));
                }
            }
            uint32_t argb;
            if (k.colour_type == PNG_COLOR_TYPE_PALETTE) {
                // The sample is an index here and must not be stretched by eight; the colour and
                // the alpha both come from its entry.
                const png_color& p = palette[size_t(v[0])];
                argb = zarn::make_color(p.red, p.green, p.blue, alphas[size_t(v[0])]);
            } else if (channels <= 2) {
                const int g = eight(v[0]);
                // Compares the raw sample with the key, before any conversion to 8 bits, since the
                // key is held at the file's depth. A keyed pixel gets alpha 0 but keeps its grey.
                const bool keyed = k.transparency && v[0] == key.gray;
                argb = zarn::make_color(g, g, g, channels == 2 ? eight(v[1]) : keyed ? 0
                                                                                     : 255);
            } else {
                // The key is one whole colour: a pixel that matches it in one or two channels
                // stays opaque.
                const bool keyed = k.transparency && v[0] == key.red && v[1] == key.green && v[2] == key.blue;
                argb = zarn::make_color(eight(v[0]), eight(v[1]), eight(v[2]),
                                        channels == 4 ? eight(v[3]) : keyed ? 0
                                                                            : 255);
            }
            // Appended row by row, left to right, the order of the image's own pixels, so that the
            // two vectors can be compared directly.
            file.expected.push_back(argb);
        }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // Takes whole rows and does the interlace passes itself, so the interlaced kinds need no other
    // layout. The pointers lead into rows, which must stay alive and unmoved until this returns.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

// SDL2_image's own reading of the file, converted to ARGB as SDL converts: a colour key
// makes the pixels of that colour transparent, their colour kept.
std::vector<uint32_t> sdl_image_pixels(const std::string& path) {
    // Stays empty when the file can't be read or converted. An empty vector differs from the 91
    // pixels of the picture, so such a failure shows in the test instead of passing unnoticed.
    std::vector<uint32_t> out;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return out;
    Uint32 key = 0;
    const bool keyed = SDL_GetColorKey(s, &key) == 0;
    Uint8 kr = 0, kg = 0, kb = 0, ka = 0;
    // The key is a pixel value in the surface's own format, perhaps a palette index. It is turned
    // into a colour now, while that format still exists, to be recognised after the conversion.
    if (keyed) SDL_GetRGBA(key, s->format, &kr, &kg, &kb, &ka);
    // Removed before converting, so that the key is applied once, by the loop below.
    SDL_SetColorKey(s, SDL_FALSE, 0);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return out;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x) {
            // The pitch is in bytes, so a quarter of it is the row length in 32-bit pixels,
            // padding included.
            uint32_t p = static_cast<const uint32_t*>(argb->pixels)[size_t(y) * size_t(argb->pitch / 4) + size_t(x)];
            // Clears just the alpha byte: for the RGB kind with a key, 0xFF25609B becomes
            // 0x0025609B, which is what make_png expects of a keyed pixel.
            if (keyed && p == zarn::make_color(kr, kg, kb, ka)) p &= 0x00FFFFFFu;
            out.push_back(p);
        }
    SDL_FreeSurface(argb);
    return out;
}

class PngKinds : public testing::TestWithParam<PngKind> {};

TEST_P(PngKinds, LoadWithThePicturesPixelsAndSdlImages) {
    const PngKind& k = GetParam();
    const PngFile file = make_png(k);
    // The process number keeps test programs that run side by side from overwriting each other's
    // file. Within one program the tests take turns, so they can share the name.
    const std::string path = "/tmp/zarn_png_kind_" + std::to_string(getpid()) + ".png";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.bytes.data(), 1, file.bytes.size(), f);
    std::fclose(f);
    testing::internal::CaptureStderr();
    ZARN_Image* image = ZARN_load_image(path.c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    // SDL2_image has to read the file before it is removed on the next line. The removal in turn
    // precedes the fatal checks, so that a failing kind leaves no file behind.
    const std::vector<uint32_t> sdl = k.sdl_reads_it ? sdl_image_pixels(path) : std::vector<uint32_t>();
    unlink(path.c_str());
    ASSERT_NE(image, nullptr) << err;
    EXPECT_EQ(err, "");
    ASSERT_EQ(image->width, kPngW);
    ASSERT_EQ(image->height, kPngH);
    // One comparison covers the number of pixels, their order and all four components, colours
    // under alpha 0 included.
    EXPECT_EQ(image->pixels, file.expected);
    if (k.sdl_reads_it) {
        EXPECT_EQ(image->pixels, sdl);
    }
    ZARN_free_image(image);
}

// Each row of the table becomes a test of its own, so a failure in one kind doesn't stop the
// others.
INSTANTIATE_TEST_SUITE_P(Png, PngKinds, testing::ValuesIn(kPngKinds),
                         [](const testing::TestParamInfo<PngKind>& info) { return info.param.name; });

// ---------------------------------------------------------------- resizing

struct ResizeCase {
    int w, h, box_w, box_h, want_w, want_h;
};
// The smaller of the two scales decides. For 600 x 400 in 300 x 100 the width allows 0.5 and the
// height 0.25, so the result is 150 x 100.
const ResizeCase kResize[] = {
    {600, 400, 300, 300, 300, 200},  // wider than tall
    {400, 600, 300, 300, 200, 300},  // taller than wide
    {500, 500, 300, 300, 300, 300},  // square
    {150, 100, 300, 300, 300, 200},  // enlarged by the same rule
    {50, 50, 300, 300, 300, 300},    // square, enlarged
    {600, 400, 300, 100, 150, 100},  // the box's height is the limit
    {300, 200, 300, 300, 300, 200},  // already fits exactly: unchanged
    {3, 2, 100, 100, 100, 67},       // 66.7 rounds to the nearest pixel
    {2, 3, 100, 100, 67, 100},
    {4, 3, 6, 6, 6, 5},        // 4.5: halves round up
    {1000, 1, 10, 10, 10, 1},  // never less than one pixel
};

TEST(ImageResize, LargestSizeThatFitsTheBoxWithTheRatioKept) {
    for (const ResizeCase& c : kResize) {
        // Just the dimensions matter here, so a blank image of any shape will do and no file is
        // needed for each ratio.
        ZARN_Image* image = blank_image(c.w, c.h);
        ASSERT_NE(image, nullptr);
        ZARN_resize_image_with_proportions(image, c.box_w, c.box_h);
        const Size s = size_of(image);
        EXPECT_EQ(s.w, c.want_w) << c.w << " x " << c.h << " in " << c.box_w << " x " << c.box_h;
        EXPECT_EQ(s.h, c.want_h) << c.w << " x " << c.h << " in " << c.box_w << " x " << c.box_h;
        // every pixel of the new size can be read
        EXPECT_EQ(pixel(image, s.w - 1, s.h - 1), (Rgba{0, 0, 0, 0}));
        ZARN_free_image(image);
    }
}

TEST(ImageResize, EmptyOrHugeBoxLeavesTheImageUnchanged) {
    ZARN_Image* image = ZARN_load_image(kEdge);
    ASSERT_NE(image, nullptr);
    const int boxes[][2] = {{0, 10}, {10, 0}, {-5, -5}};
    for (const auto& box : boxes) {
        ZARN_resize_image_with_proportions(image, box[0], box[1]);
        EXPECT_EQ(size_of(image).w, 4);
        EXPECT_EQ(size_of(image).h, 1);
    }
    testing::internal::CaptureStderr();
    // The fitted size would be 2147483647 x 536870912, far beyond what can be stored. It must be
    // refused with one line, and the old size and pixels must survive.
    ZARN_resize_image_with_proportions(image, INT_MAX, INT_MAX);
    EXPECT_EQ(count_lines(testing::internal::GetCapturedStderr()), 1);
    EXPECT_EQ(size_of(image).w, 4);
    EXPECT_EQ(pixel(image, 0, 0), (Rgba{255, 0, 0, 255}));
    ZARN_free_image(image);
}

TEST(ImageResize, SmoothFilterKeepsTransparentColoursOutOfVisiblePixels) {
    // edge.png: red, red, transparent white, transparent white. Enlarged twice, the step
    // becomes a ramp of alpha while the visible pixels stay pure red.
    ZARN_Image* image = ZARN_load_image(kEdge);
    ASSERT_NE(image, nullptr);
    // The width is the limit: 4 x 1 doubled gives 8 x 2, not 8 x 8.
    ZARN_resize_image_with_proportions(image, 8, 8);
    ASSERT_EQ(size_of(image).w, 8);
    ASSERT_EQ(size_of(image).h, 2);
    const Rgba red{255, 0, 0, 255}, clear{255, 255, 255, 0};
    // Pixel 3 has its centre at 3.5 / 2 = 1.75 in the source, three quarters of the way towards
    // red pixel 1 and one quarter towards clear pixel 2: 255 * 3 / 4 gives 191. Pixel 4 mirrors it
    // with 64. Averaging colours without weighting them by alpha would turn both pink.
    const Rgba want[8] = {red, red, red, {255, 0, 0, 191}, {255, 0, 0, 64}, clear, clear, clear};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(image, x, y), want[x]) << x << ", " << y;
    ZARN_free_image(image);

    // shrunk to one pixel: half covered, colour still red
    image = ZARN_load_image(kEdge);
    ZARN_resize_image_with_proportions(image, 1, 1);
    EXPECT_EQ(size_of(image).w, 1);
    EXPECT_EQ(size_of(image).h, 1);
    // Two opaque and two clear pixels average to an alpha of 127.5, rounded up to 128. The white
    // of the clear ones has no weight.
    EXPECT_EQ(pixel(image, 0, 0), (Rgba{255, 0, 0, 128}));
    ZARN_free_image(image);
}

TEST(ImageResize, UniformAreasKeepTheirColour) {
    // the bottom of the landscape is a flat green field
    ZARN_Image* daxi = ZARN_load_image(kDaxi);
    ASSERT_NE(daxi, nullptr);
    const Rgba field = pixel(daxi, 0, 319);
    // Checks the premise of the test, that this corner of the picture is flat, before relying on
    // it.
    ASSERT_EQ(field, pixel(daxi, 20, 300));
    ZARN_resize_image_with_proportions(daxi, 300, 300);
    ASSERT_EQ(size_of(daxi).w, 300);
    ASSERT_EQ(size_of(daxi).h, 200);
    // The scale is 300 / 480 = 0.625, so the new bottom-left corner covers the old one, and (5,
    // 195) falls near (8, 312), still in the field.
    EXPECT_EQ(pixel(daxi, 0, 199), field);
    EXPECT_EQ(pixel(daxi, 5, 195), field);
    ZARN_free_image(daxi);
}

// Every path of the resampler that this processor has gives exactly the plain path's pixels,
// shrinking and enlarging, for widths that leave each vector loop a remainder.
TEST(ImageResize, EveryPathGivesThePlainPixels) {
    const std::vector<zarn::ResamplePath> paths = zarn::resample_paths();
    // The other paths are judged against the plain one, so it must be present, and the list starts
    // with it.
    ASSERT_EQ(paths.front(), zarn::ResamplePath::plain);
    struct Size2 {
        int w, h, box_w, box_h;
    };
    const Size2 sizes[] = {
        {97, 61, 40, 40},
        {97, 61, 300, 300},
        {64, 64, 33, 33},
        {5, 3, 11, 11},
        {1, 7, 9, 9},
        {301, 2, 151, 151},
        {31, 47, 62, 94},
        {200, 150, 199, 199},
    };
    // A fixed seed gives the same pixels on each run, so a difference can be reproduced. The
    // generator relies on unsigned arithmetic wrapping at 32 bits.
    uint32_t seed = 12345;
    for (const Size2& c : sizes) {
        ZARN_Image source;
        source.width = c.w;
        source.height = c.h;
        source.pixels.resize(size_t(c.w) * c.h);
        for (uint32_t& p : source.pixels) {
            seed = seed * 1664525u + 1013904223u;
            // every alpha from clear to opaque, with some fully clear and fully opaque pixels
            const uint32_t alpha = (seed >> 29) == 0 ? 0 : (seed >> 29) == 1 ? 255
                                                                             : seed >> 24;
            // The colour is taken from the random bits even when alpha is 0, so a path that lets
            // hidden colours through differently from the plain one would be noticed.
            p = alpha << 24 | ((seed >> 4) & 0xFFFFFF);
        }
        // resize_image changes its argument, so the reference and each trial start from a fresh
        // copy of source.
        ZARN_Image plain = source;
        ASSERT_TRUE(zarn::use_resample_path(zarn::ResamplePath::plain));
        zarn::resize_image(plain, c.box_w, c.box_h);
        for (zarn::ResamplePath path : paths) {
            ZARN_Image resized = source;
            ASSERT_TRUE(zarn::use_resample_path(path));
            zarn::resize_image(resized, c.box_w, c.box_h);
            ASSERT_EQ(resized.width, plain.width);
            ASSERT_EQ(resized.height, plain.height);
            // Differences are counted and reported once for a size and path, instead of one
            // failure for each pixel. The dimensions were asserted first, so the index is valid in
            // both images.
            size_t differ = 0;
            for (size_t i = 0; i < plain.pixels.size(); ++i) differ += resized.pixels[i] != plain.pixels[i];
            EXPECT_EQ(differ, 0u) << "path " << int(path) << ", " << c.w << " x " << c.h << " into "
                                  << c.box_w << " x " << c.box_h;
        }
    }
    // The chosen path is shared by the whole process and outlives this test. The last one listed
    // is put back so that later resizes don't stay on whichever path the loop ended with.
    zarn::use_resample_path(paths.back());
    EXPECT_EQ(zarn::resample_path(), paths.back());
    // a path this processor lacks is refused, and the one in use is kept
    if (paths.size() < 3) {
        EXPECT_FALSE(zarn::use_resample_path(zarn::ResamplePath::avx2));
    }
    EXPECT_EQ(zarn::resample_path(), paths.back());
}

// ---------------------------------------------------------------- drawing

class ImageDraw : public testing::Test {
  protected:
    void SetUp() override {
        // The size 64 x 48 is repeated in fill and in the positions and loops of the drawing
        // tests; change them together.
        ZARN_create_window("images", "images", 64, 48);
        ASSERT_TRUE(zarn::has_window());
    }
    void TearDown() override { ZARN_free_window(); }
    // Covers the whole window with an opaque colour, so that what was drawn before can't influence
    // the next check.
    void fill(int r, int g, int b) {
        ZARN_draw_filled_rectangle(0, 0, 64, 48, ZARN_rgba(uint8_t(r), uint8_t(g), uint8_t(b), 255));
    }
};

TEST_F(ImageDraw, AlphaReplacesLeavesOrMixesInProportion) {
    // opaque red pixels of edge.png given a uniform alpha, drawn over blue
    struct BlendCase {
        int alpha;
        Rgba want;
    };
    const BlendCase cases[] = {
        {255, {255, 0, 0, 255}},    // replaces
        {0, {0, 0, 255, 255}},      // leaves the window as it was
        {127, {127, 0, 128, 255}},  // (255*127 + 0*128) / 255 and (0*127 + 255*128) / 255
    };
    ZARN_Image* image = ZARN_load_image(kEdge);
    ASSERT_NE(image, nullptr);
    for (const BlendCase& c : cases) {
        // Repainted for each case, because the previous one left its own mix in the window.
        fill(0, 0, 255);
        // Sets all four pixels of the image to this alpha, the clear white ones too, so only the
        // two red columns, 10 and 11, are compared below.
        ZARN_set_alpha_on_image(c.alpha, image);
        ZARN_draw_image(image, 10, 20);
        EXPECT_EQ(window_pixel(10, 20), c.want) << "alpha " << c.alpha;
        EXPECT_EQ(window_pixel(11, 20), c.want) << "alpha " << c.alpha;
        EXPECT_EQ(window_pixel(9, 20), (Rgba{0, 0, 255, 255}));  // outside the image
        EXPECT_EQ(window_pixel(10, 21), (Rgba{0, 0, 255, 255}));
        // the image itself is not changed by drawing
        EXPECT_EQ(pixel(image, 0, 0), (Rgba{255, 0, 0, c.alpha}));
    }
    ZARN_free_image(image);
}

TEST_F(ImageDraw, FileAlphaLaysEachPixelByItsOwn) {
    ZARN_Image* blue = ZARN_load_image(kBlue);
    ASSERT_NE(blue, nullptr);
    fill(0, 255, 0);
    ZARN_draw_image(blue, -20, -40);  // image pixel (20, 40) at window (0, 0), and so on
    // The 127 rounds the division by 255 to the nearest value. The sums come to (11, 201, 95): for
    // green, (10450 + 40800 + 127) / 255 = 201.
    EXPECT_EQ(window_pixel(0, 0), (Rgba{(30 * 95 + 0 * 160 + 127) / 255, (110 * 95 + 255 * 160 + 127) / 255,
                                        (255 * 95 + 0 * 160 + 127) / 255, 255}));
    EXPECT_EQ(window_pixel(44, 40), (Rgba{0, 40, 160, 255}));  // image (64, 80), opaque
    ZARN_free_image(blue);
}

TEST_F(ImageDraw, WhatFallsOutsideTheWindowIsCutOff) {
    ZARN_Image* daxi = ZARN_load_image(kDaxi);
    ASSERT_NE(daxi, nullptr);
    // larger than the window, across every edge
    ZARN_draw_image(daxi, -100, -50);
    EXPECT_EQ(window_pixel(0, 0), pixel(daxi, 100, 50));
    // The far corner checks the clipping on the right and bottom: 63 + 100 and 47 + 50 give image
    // pixel (163, 97).
    EXPECT_EQ(window_pixel(63, 47), pixel(daxi, 163, 97));
    // only its top-left pixel inside
    fill(1, 2, 3);
    ZARN_draw_image(daxi, 63, 47);
    EXPECT_EQ(window_pixel(63, 47), pixel(daxi, 0, 0));
    EXPECT_EQ(window_pixel(62, 47), (Rgba{1, 2, 3, 255}));
    // entirely outside, even at extreme positions: nothing changes
    fill(1, 2, 3);
    // The first four touch an edge exactly, one pixel too far to be seen: x = 64 is the window's
    // width and x = -480 the image's. At the extremes, adding the image's size to the position in
    // int would overflow.
    const int positions[][2] = {{64, 0}, {0, 48}, {-480, 0}, {0, -320}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MIN, 0}};
    for (const auto& p : positions) ZARN_draw_image(daxi, p[0], p[1]);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(window_pixel(x, y), (Rgba{1, 2, 3, 255}));
    ZARN_free_image(daxi);
}

TEST(ImageDrawNoWindow, DrawingWithoutAWindowDoesNothing) {
    ZARN_Image* daxi = ZARN_load_image(kDaxi);
    ASSERT_NE(daxi, nullptr);
    // The test means something only if no earlier one left a window open.
    ASSERT_FALSE(zarn::has_window());
    ZARN_draw_image(daxi, 0, 0);
    EXPECT_TRUE(zarn::library().canvas.pixels().empty());
    ZARN_free_image(daxi);
}

// ---------------------------------------------------------------- alpha, size and pixels

TEST(ImageAlpha, SetsEveryAlphaAndKeepsColours) {
    ZARN_Image* blue = ZARN_load_image(kBlue);
    ASSERT_NE(blue, nullptr);
    // Values outside 0 to 255 are brought to the nearest end. The one image goes through alpha 0
    // before 300 is set, so the colours must also survive having been fully transparent.
    const int values[][2] = {{255, 255}, {127, 127}, {0, 0}, {300, 255}, {-4, 0}};
    for (const auto& v : values) {
        ZARN_set_alpha_on_image(v[0], blue);
        EXPECT_EQ(pixel(blue, 0, 0), (Rgba{150, 200, 255, v[1]})) << v[0];
        EXPECT_EQ(pixel(blue, 20, 40), (Rgba{30, 110, 255, v[1]})) << v[0];
        EXPECT_EQ(pixel(blue, 64, 80), (Rgba{0, 40, 160, v[1]})) << v[0];
    }
    ZARN_free_image(blue);
}

TEST(ImagePixel, EachOutputMayBeNull) {
    ZARN_Image* image = ZARN_load_image(kIndexed);
    ASSERT_NE(image, nullptr);
    const int want[4] = {10, 20, 30, 64};
    // every combination of the four outputs, given or null
    for (int mask = 0; mask < 16; ++mask) {
        int out[4] = {-1, -1, -1, -1};
        int* ptr[4];
        // Bit k of mask decides whether output k is given: mask 5 asks for red and blue only. The
        // outputs left out must keep their -1.
        for (int k = 0; k < 4; ++k) ptr[k] = (mask >> k) & 1 ? &out[k] : nullptr;
        ZARN_get_pixel_on_image(image, 0, 0, ptr[0], ptr[1], ptr[2], ptr[3]);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(out[k], (mask >> k) & 1 ? want[k] : -1) << mask;
    }
    int width = -1, height = -1;
    ZARN_get_image_size(image, &width, nullptr);
    ZARN_get_image_size(image, nullptr, &height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    ZARN_free_image(image);
}

TEST(ImagePixel, OutsideTheImageWritesNothing) {
    ZARN_Image* image = ZARN_load_image(kEdge);
    ASSERT_NE(image, nullptr);
    // The image is 4 x 1, so x = 4 and y = 1 are the first positions outside, and a check written
    // with <= would fail on them.
    const int positions[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 1}, {INT_MAX, 0}, {0, INT_MIN}, {INT_MIN, INT_MAX}};
    for (const auto& p : positions) EXPECT_EQ(pixel(image, p[0], p[1]), Rgba{}) << p[0] << ", " << p[1];
    EXPECT_EQ(pixel(image, 3, 0), (Rgba{255, 255, 255, 0}));  // the last pixel inside
    ZARN_free_image(image);
}

// ---------------------------------------------------------------- partial copy

TEST(ImageCopy, CopiesTheRectangleAlphaIncluded) {
    ZARN_Image* blue = ZARN_load_image(kBlue);
    ASSERT_NE(blue, nullptr);
    // The rectangle runs to (69, 84) in the source and so includes its opaque pixel (64, 80),
    // found at (44, 40) in the copy.
    ZARN_Image* part = ZARN_copy_partial_image(blue, 20, 40, 50, 45);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(size_of(part).w, 50);
    EXPECT_EQ(size_of(part).h, 45);
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(pixel(part, x, y), pixel(blue, 20 + x, 40 + y));
    // the copy is independent of its source
    ZARN_set_alpha_on_image(0, part);
    EXPECT_EQ(pixel(blue, 64, 80).a, 255);
    ZARN_free_image(blue);
    // The alpha is 0 because of the call above; the colour is the source's, read after the source
    // is gone.
    EXPECT_EQ(pixel(part, 44, 40), (Rgba{0, 40, 160, 0}));  // still valid after the source is freed
    ZARN_free_image(part);
}

TEST(ImageCopy, OutsideTheSourceIsTransparentBlack) {
    ZARN_Image* edge = ZARN_load_image(kEdge);  // 4 x 1
    ASSERT_NE(edge, nullptr);
    // Starting at -1 shifts everything by one: pixel (x, y) of the copy is (x - 1, y - 1) of the
    // source. Row 1 therefore holds one blank pixel and then source pixels 0 to 2.
    ZARN_Image* part = ZARN_copy_partial_image(edge, -1, -1, 4, 3);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(size_of(part).w, 4);
    EXPECT_EQ(size_of(part).h, 3);
    const Rgba none{0, 0, 0, 0};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(part, x, 0), none);  // above the source
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(part, x, 2), none);  // below it
    EXPECT_EQ(pixel(part, 0, 1), none);                              // left of it
    EXPECT_EQ(pixel(part, 1, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(part, 3, 1), (Rgba{255, 255, 255, 0}));
    ZARN_free_image(part);

    // The far edge, INT_MAX + 2, doesn't fit in an int, so the overlap can't be computed with
    // plain int sums.
    part = ZARN_copy_partial_image(edge, INT_MAX, INT_MIN, 2, 2);  // nowhere near
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(pixel(part, 1, 1), none);
    ZARN_free_image(part);
    ZARN_free_image(edge);
}

TEST(ImageCopy, InvalidSizeGivesNullAndOneLine) {
    ZARN_Image* edge = ZARN_load_image(kEdge);
    ASSERT_NE(edge, nullptr);
    // 100000 x 1 holds fewer pixels than the 480 x 320 picture loaded elsewhere, so what is
    // refused there is the length of a side and not the area.
    const int sizes[][2] = {{0, 1}, {1, 0}, {-3, 2}, {INT_MAX, INT_MAX}, {100000, 1}};
    for (const auto& s : sizes) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(ZARN_copy_partial_image(edge, 0, 0, s[0], s[1]), nullptr) << s[0] << " x " << s[1];
        EXPECT_EQ(count_lines(testing::internal::GetCapturedStderr()), 1);
    }
    ZARN_free_image(edge);
}

// ---------------------------------------------------------------- null handles

TEST(ImageNull, EveryOperationAcceptsNull) {
    // A window is opened so that drawing a null image gets past the check for one, and its pixel
    // can be compared afterwards.
    ZARN_create_window("images", "images", 16, 16);
    ZARN_draw_filled_rectangle(0, 0, 16, 16, ZARN_rgba(9, 8, 7, 255));
    testing::internal::CaptureStderr();
    ZARN_free_image(nullptr);
    ZARN_resize_image_with_proportions(nullptr, 300, 300);
    ZARN_draw_image(nullptr, 0, 0);
    ZARN_set_alpha_on_image(255, nullptr);
    int w = -1, h = -1, r = -1, g = -1, b = -1, a = -1;
    ZARN_get_image_size(nullptr, &w, &h);
    ZARN_get_pixel_on_image(nullptr, 0, 0, &r, &g, &b, &a);
    EXPECT_EQ(ZARN_copy_partial_image(nullptr, 0, 0, 10, 10), nullptr);
    // Unlike a null path given to ZARN_load_image, a null handle must be ignored without a word.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(Rgba({r, g, b, a}), Rgba{});
    EXPECT_EQ(window_pixel(0, 0), (Rgba{9, 8, 7, 255}));
    ZARN_free_window();
}

}  // namespace
