// Image files: PNG, JPEG, BMP and GIF, told apart by their first bytes. Each format's header
// is read here first, so that an image too large (or too costly to decode) is refused before a
// decoder allocates anything; then a PNG is decoded by libpng (png_decode.cpp), and the other
// formats by SDL2_image's decoder from the opened descriptor, whose pixels are converted
// straight into the library's one pixel format.
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "internal.h"

namespace zarn {
namespace {

// Image files larger than this are refused unread: an image within the pixel limit is smaller.
constexpr uint64_t kMaxImageFileBytes = uint64_t(256) << 20;

enum class ImageFormat { png,
                         jpeg,
                         bmp,
                         gif };

const char* format_name(ImageFormat format) {
    switch (format) {
        case ImageFormat::png: return "PNG";
        case ImageFormat::jpeg: return "JPEG";
        case ImageFormat::bmp: return "BMP";
        case ImageFormat::gif: return "GIF";
    }
    return "?";
}

// What a header reader found: the size the file declares, or why it cannot be decoded.
struct Header {
    int64_t width = 0, height = 0;
    std::string problem;  // empty when the header is sound
    std::string refusal;  // the whole reason for a sound file that is refused all the same
};

// Reads exactly `size` bytes; false at the end of the file or on an error.
bool read_exactly(SDL_RWops* rw, void* out, size_t size) {
    return size == 0 || SDL_RWread(rw, out, size, 1) == 1;
}

uint32_t big_endian_32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t big_endian_16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint16_t little_endian_16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
int32_t little_endian_32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

const char* const kTruncated = "en-tête tronqué";

// PNG: the IHDR chunk comes first, right after the 8-byte signature (read from the start).
Header png_header(SDL_RWops* rw) {
    Header h;
    uint8_t b[24];
    if (!read_exactly(rw, b, sizeof b)) {
        h.problem = kTruncated;
    } else if (std::memcmp(b + 12, "IHDR", 4) != 0 || big_endian_32(b + 8) != 13) {
        h.problem = "le premier bloc n'est pas IHDR";
    } else {
        h.width = big_endian_32(b + 16);
        h.height = big_endian_32(b + 20);
    }
    return h;
}

// A JPEG's scans are decoded one after the other, each over every block of its components:
// a progressive file of a few bytes a scan can hold thousands of scans of a large picture,
// and take minutes to decode. The blocks visited over all the scans are bounded: what two
// hundred scans of one whole component of a picture at the pixel limit visit (ordinary
// progressive files visit ten to twenty times that picture's blocks). So is the number of
// scans, whatever the picture's size.
constexpr int64_t kMaxScanBlocks = 200 * (kMaxImagePixels / 64);
constexpr int64_t kMaxScans = 1000;

// Reads a file forward through a buffer of its own: the JPEG walk below reads markers byte by
// byte and searches the coded data for the next marker.
class ForwardReader {
  public:
    explicit ForwardReader(SDL_RWops* rw) : rw_(rw), buffer_(size_t(64) << 10) {}
    bool byte(uint8_t& out) {
        if (pos_ == end_ && !fill()) return false;
        out = buffer_[pos_++];
        return true;
    }
    bool read(uint8_t* out, size_t size) {
        while (size > 0) {
            if (pos_ == end_ && !fill()) return false;
            const size_t part = std::min(size, end_ - pos_);
            std::memcpy(out, buffer_.data() + pos_, part);
            pos_ += part;
            out += part;
            size -= part;
        }
        return true;
    }
    void skip(size_t size) {
        if (size <= end_ - pos_) {
            pos_ += size;
            return;
        }
        size -= end_ - pos_;
        pos_ = end_ = 0;
        SDL_RWseek(rw_, Sint64(size), RW_SEEK_CUR);  // past the end, the next read fails
    }
    // Skips a scan's entropy-coded data up to the marker that ends it (a 0xFF byte followed by
    // neither 0x00, nor 0xFF, nor a restart marker) and stops on that 0xFF. False at the end.
    bool skip_coded_data() {
        for (;;) {
            const void* found = std::memchr(buffer_.data() + pos_, 0xFF, end_ - pos_);
            if (!found) {
                pos_ = end_;
                if (!fill()) return false;
                continue;
            }
            pos_ = size_t(static_cast<const uint8_t*>(found) - buffer_.data());
            if (pos_ + 1 == end_ && !fill()) return false;  // the byte that tells comes next
            const uint8_t next = buffer_[pos_ + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) pos_ += 2;
            else if (next == 0xFF) pos_ += 1;
            else return true;
        }
    }

  private:
    // Keeps the bytes not read yet and reads more after them; false when none came.
    bool fill() {
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
        const size_t got = SDL_RWread(rw_, buffer_.data() + end_, 1, buffer_.size() - end_);
        end_ += got;
        return got > 0;
    }
    SDL_RWops* rw_;
    std::vector<uint8_t> buffer_;
    size_t pos_ = 0, end_ = 0;
};

// JPEG: any number of segments may come before the frame header (SOFn) that gives the size.
// Past it, every scan is counted, with the blocks of the components it codes, to the end of
// the image (EOI) or of the file.
Header jpeg_header(SDL_RWops* rw) {
    Header h;
    ForwardReader in(rw);
    uint8_t b[2];
    if (!in.read(b, 2)) {
        h.problem = kTruncated;
        return h;
    }
    struct Component {
        int id, h, v;
    };
    std::vector<Component> components;
    int max_h = 1, max_v = 1;
    bool framed = false;
    int64_t scans = 0, blocks = 0;
    // the blocks of one component that a scan codes
    auto component_blocks = [&](const Component& c) {
        const int64_t w = (h.width * c.h + max_h - 1) / max_h, ht = (h.height * c.v + max_v - 1) / max_v;
        return ((w + 7) / 8) * ((ht + 7) / 8);
    };
    for (;;) {
        uint8_t byte = 0;
        if (!in.byte(byte)) break;
        if (byte != 0xFF) continue;  // stray bytes between segments, as decoders allow
        uint8_t marker = 0xFF;
        while (marker == 0xFF && in.byte(marker)) {
        }
        if (marker == 0xFF) break;
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // markers without a length
        if (marker == 0xD9 || marker == 0xDA) {
            if (!framed) {
                h.problem = "aucun en-tête d'image (SOF) avant les données";
                return h;
            }
            if (marker == 0xD9) break;  // the end of the image: nothing after it is decoded
        }
        uint8_t length_bytes[2];
        if (!in.read(length_bytes, 2)) break;
        const int length = big_endian_16(length_bytes);
        if (length < 2) {
            h.problem = "segment de longueur invalide";
            return h;
        }
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                           marker != 0xCC;
        if (!(frame && !framed) && marker != 0xDA) {
            in.skip(size_t(length - 2));
            continue;
        }
        uint8_t segment[2 + 256 * 3] = {};
        const size_t kept = std::min(size_t(length - 2), sizeof segment);
        if (!in.read(segment, kept)) break;
        in.skip(size_t(length - 2) - kept);
        if (frame) {
            if (length < 8) break;
            framed = true;
            h.height = big_endian_16(segment + 1);
            h.width = big_endian_16(segment + 3);
            if (h.height == 0) {
                h.problem = "hauteur non déclarée dans l'en-tête (DNL)";
                return h;
            }
            if (!image_size_allowed(h.width, h.height)) return h;
            for (size_t i = 0, n = segment[5]; i < n && 6 + 3 * i + 2 < kept; ++i) {
                const uint8_t* c = segment + 6 + 3 * i;
                const int sampling_h = std::max(1, c[1] >> 4), sampling_v = std::max(1, c[1] & 15);
                components.push_back({c[0], sampling_h, sampling_v});
                max_h = std::max(max_h, sampling_h);
                max_v = std::max(max_v, sampling_v);
            }
            continue;
        }
        ++scans;
        for (size_t i = 0, n = kept ? segment[0] : 0; i < n && 1 + 2 * i < kept; ++i)
            for (const Component& c : components)
                if (c.id == segment[1 + 2 * i]) blocks += component_blocks(c);
        if (!in.skip_coded_data()) break;
    }
    if (!framed) {
        h.problem = kTruncated;
    } else if (scans > kMaxScans || blocks > kMaxScanBlocks) {
        // the scans allowed at this size, were they all like the file's on average
        const int64_t per_scan = std::max<int64_t>(1, blocks / std::max<int64_t>(1, scans));
        const int64_t allowed = std::min(kMaxScans, std::max<int64_t>(1, kMaxScanBlocks / per_scan));
        char why[200];
        std::snprintf(why, sizeof why,
                      "image trop longue à décoder : %lld passes (balayages) sur %lld x %lld "
                      "pixels, au plus %lld à cette taille",
                      (long long)scans, (long long)h.width, (long long)h.height, (long long)allowed);
        h.refusal = why;
    }
    return h;
}

// BMP: the file header (14 bytes), then an information header whose first word is its size.
Header bmp_header(SDL_RWops* rw) {
    Header h;
    uint8_t b[26];
    if (!read_exactly(rw, b, sizeof b)) {
        h.problem = kTruncated;
        return h;
    }
    const int32_t info_size = little_endian_32(b + 14);
    if (info_size == 12) {  // the old OS/2 header: 16-bit sides
        h.width = little_endian_16(b + 18);
        h.height = little_endian_16(b + 20);
    } else if (info_size >= 16) {
        h.width = little_endian_32(b + 18);
        const int64_t height = little_endian_32(b + 22);
        h.height = height < 0 ? -height : height;  // negative: rows stored from the top
    } else {
        h.problem = "en-tête d'information inconnu";
    }
    return h;
}

// GIF image data, decoded as the GIF decoder decodes it, but only to learn whether its stack
// of pending pixels stays within its 8192 entries. A hostile table can chain its codes in a
// circle, which that decoder follows without end, writing past its stack: such data is
// refused here. The stream starts right after the code size; at most `pixels` are decoded.
bool gif_data_bounded(SDL_RWops* rw, int code_bits, int64_t pixels) {
    constexpr int kMaxBits = 12, kCodes = 1 << kMaxBits, kStack = 2 * kCodes;
    std::vector<int> prefix(kCodes, 0), suffix(kCodes, 0);
    uint8_t buf[280] = {};
    int current_bit = 0, last_bit = 0, last_byte = 0;
    bool done = false;
    // the codes, least significant bit first, from blocks of at most 255 bytes; once the
    // blocks end, the two bytes kept from the last one are read again, as the decoder does
    auto get_code = [&](int size) {
        if (current_bit + size >= last_bit) {
            if (done) return -1;
            if (last_byte >= 2) {
                buf[0] = buf[last_byte - 2];
                buf[1] = buf[last_byte - 1];
            }
            uint8_t count = 0;
            if (!read_exactly(rw, &count, 1) || (count && !read_exactly(rw, buf + 2, count)))
                count = 0;
            if (count == 0) done = true;
            last_byte = 2 + count;
            current_bit = (current_bit - last_bit) + 16;
            last_bit = (2 + count) * 8;
        }
        int code = 0;
        for (int i = current_bit, j = 0; j < size; ++i, ++j) code |= ((buf[i / 8] >> (i % 8)) & 1) << j;
        current_bit += size;
        return code;
    };
    const int clear = 1 << code_bits, end = clear + 1;
    int code_size = code_bits + 1, max_code_size = 2 * clear, max_code = clear + 2;
    for (int i = 0; i < clear; ++i) suffix[size_t(i)] = i;
    int first_code = 0, old_code = 0;
    int depth = 0;  // pending pixels on the decoder's stack
    bool fresh = true;
    for (int64_t produced = 0; produced < pixels; ++produced) {
        // one pixel, as one call of the decoder gives it
        if (fresh) {
            fresh = false;
            do first_code = old_code = get_code(code_size);
            while (first_code == clear);
            if (first_code < 0) return true;
            continue;
        }
        if (depth > 0) {
            --depth;
            continue;
        }
        int code;
        bool given = false;
        while (!given && (code = get_code(code_size)) >= 0) {
            if (code == clear) {
                for (int i = clear; i < kCodes; ++i) prefix[size_t(i)] = suffix[size_t(i)] = 0;
                code_size = code_bits + 1;
                max_code_size = 2 * clear;
                max_code = clear + 2;
                depth = 0;
                first_code = old_code = get_code(code_size);
                if (first_code < 0) return true;
                given = true;
                break;
            }
            if (code == end) return true;
            const int incoming = code;
            if (code >= max_code) {
                if (++depth > kStack) return false;
                code = old_code;
            }
            while (code >= clear) {
                if (code >= kCodes) return true;  // the decoder stops there
                if (++depth > kStack) return false;
                if (code == prefix[size_t(code)]) return true;
                code = prefix[size_t(code)];
            }
            if (code < 0) return true;
            if (++depth > kStack) return false;
            first_code = suffix[size_t(code)];
            if (max_code < kCodes) {
                prefix[size_t(max_code)] = old_code;
                suffix[size_t(max_code)] = first_code;
                if (++max_code >= max_code_size && max_code_size < kCodes) {
                    max_code_size *= 2;
                    ++code_size;
                }
            }
            old_code = incoming;
            if (depth > 0) {
                --depth;
                given = true;
            }
        }
        if (!given) return true;  // the end of the data
    }
    return true;
}

// GIF: the logical screen, then every frame's image descriptor, each with a size of its own.
// The decoder keeps the first frame whose code size is usable (at most 12 bits) and whose
// sides are not zero, and allocates its pixels before decoding them; the frames are walked as
// it walks them up to that one: a byte that opens nothing is passed over, and after a frame
// with an unusable code size the walk goes on right after that byte. Later frames, which the
// decoder never reaches, are walked by their block lengths and must be within the limit too.
Header gif_header(SDL_RWops* rw) {
    Header h;
    uint8_t b[13];
    if (!read_exactly(rw, b, sizeof b)) {
        h.problem = kTruncated;
        return h;
    }
    h.width = little_endian_16(b + 6);
    h.height = little_endian_16(b + 8);
    if (!image_size_allowed(h.width, h.height)) return h;
    auto skip_table = [&](uint8_t flags) {
        return !(flags & 0x80) || SDL_RWseek(rw, 3 * (2 << (flags & 7)), RW_SEEK_CUR) >= 0;
    };
    auto skip_blocks = [&] {
        for (;;) {
            uint8_t size = 0;
            if (!read_exactly(rw, &size, 1) || size == 0) return;
            if (SDL_RWseek(rw, size, RW_SEEK_CUR) < 0) return;
        }
    };
    if (!skip_table(b[10])) {
        h.problem = kTruncated;
        return h;
    }
    bool kept = false;
    for (;;) {
        uint8_t introducer = 0;
        if (!read_exactly(rw, &introducer, 1) || introducer == 0x3B) break;  // end or trailer
        if (introducer == 0x21) {
            uint8_t label;
            if (!read_exactly(rw, &label, 1)) break;
            skip_blocks();
        } else if (introducer == 0x2C) {
            uint8_t d[9];
            uint8_t code_size;
            if (!read_exactly(rw, d, sizeof d) || !skip_table(d[8]) ||
                !read_exactly(rw, &code_size, 1))
                break;
            const int64_t width = little_endian_16(d + 4), height = little_endian_16(d + 6);
            if (!image_size_allowed(width, height) && (width > 0 && height > 0)) {
                h.width = width;
                h.height = height;
                return h;
            }
            if (code_size > 12 || width == 0 || height == 0) continue;
            if (!kept) {
                const Sint64 data = SDL_RWtell(rw);
                if (!gif_data_bounded(rw, code_size, width * height)) {
                    h.problem = "données compressées invalides (codes enchaînés en boucle)";
                    return h;
                }
                SDL_RWseek(rw, data, RW_SEEK_SET);
            }
            kept = true;
            skip_blocks();
        } else if (kept) {
            break;  // past the decoded frame, nothing more to walk
        }
    }
    if (!kept) h.problem = "aucune image dans le fichier";
    return h;
}

// Names the format of a file that is none of the four, when its first bytes tell it.
std::string refused_format(const uint8_t* b, size_t n) {
    auto starts = [&](const char* magic, size_t at = 0) {
        const size_t length = std::strlen(magic);
        return n >= at + length && std::memcmp(b + at, magic, length) == 0;
    };
    const char* known = nullptr;
    if (starts("RIFF") && starts("WEBP", 8)) known = "WebP";
    else if (starts("II*") || starts("MM")) known = "TIFF";
    else if (starts("qoif")) known = "QOI";
    else if (starts("/* XPM */")) known = "XPM";
    else if (starts("ftypavif", 4)) known = "AVIF";
    else {
        // SVG and other XML: text that opens with '<' after optional white space.
        size_t i = 0;
        if (starts("\xEF\xBB\xBF")) i = 3;
        while (i < n && (b[i] == ' ' || b[i] == '\t' || b[i] == '\n' || b[i] == '\r')) ++i;
        if (i < n && b[i] == '<') known = "SVG ou XML";
    }
    std::string reason = known ? std::string("format ") + known + " non pris en charge"
                               : std::string(n == 0 ? "fichier vide" : "format d'image non reconnu");
    return reason + " (formats acceptés : PNG, JPEG, BMP, GIF)";
}

// Copies the decoded picture into `image`'s pixels, converting it to ARGB8888: the only other
// full copy alive is the decoded one. Alpha stays as stored, the colours of transparent pixels
// are kept, and a colour key becomes alpha 0, as SDL's own conversion does.
bool copy_into(SDL_Surface* decoded, ZARN_Image& image) {
    image.pixels.assign(size_t(decoded->w) * size_t(decoded->h), 0u);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(
        image.pixels.data(), decoded->w, decoded->h, 32, decoded->w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!target) return false;
    Uint32 key = 0;
    const bool keyed = SDL_GetColorKey(decoded, &key) == 0;
    SDL_SetColorKey(decoded, SDL_FALSE, 0);
    SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceAlphaMod(decoded, 255);
    SDL_SetSurfaceColorMod(decoded, 255, 255, 255);
    const bool copied = SDL_BlitSurface(decoded, nullptr, target, nullptr) == 0;
    SDL_FreeSurface(target);
    if (copied && keyed) {
        // The key as an ARGB pixel: pixels of that colour become transparent.
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRGBA(key, decoded->format, &r, &g, &b, &a);
        const uint32_t keyed_pixel = make_color(r, g, b, a);
        for (uint32_t& p : image.pixels)
            if (p == keyed_pixel) p &= 0x00FFFFFFu;
    }
    image.width = decoded->w;
    image.height = decoded->h;
    return copied;
}

}  // namespace

ZARN_Image* load_image_from(int fd, const char* name) {
    const char* what = "l'image";
    const RWopsHandle file = checked_rwops(fd, kMaxImageFileBytes, what, name);
    if (!file) return nullptr;
    SDL_RWops* rw = file.get();

    uint8_t magic[16] = {};
    const size_t got = SDL_RWread(rw, magic, 1, sizeof magic);
    ImageFormat format;
    if (got >= 8 && std::memcmp(magic, "\x89PNG\r\n\x1A\n", 8) == 0) format = ImageFormat::png;
    else if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) format = ImageFormat::jpeg;
    else if (got >= 2 && magic[0] == 'B' && magic[1] == 'M') format = ImageFormat::bmp;
    else if (got >= 6 && (std::memcmp(magic, "GIF87a", 6) == 0 || std::memcmp(magic, "GIF89a", 6) == 0))
        format = ImageFormat::gif;
    else {
        report_file(what, name, refused_format(magic, got).c_str());
        return nullptr;
    }

    SDL_RWseek(rw, 0, RW_SEEK_SET);
    Header header;
    switch (format) {
        case ImageFormat::png: header = png_header(rw); break;
        case ImageFormat::jpeg: header = jpeg_header(rw); break;
        case ImageFormat::bmp: header = bmp_header(rw); break;
        case ImageFormat::gif: header = gif_header(rw); break;
    }
    const std::string kind = std::string("fichier ") + format_name(format);
    if (!header.problem.empty()) {
        report_file(what, name, (kind + " invalide : " + header.problem).c_str());
        return nullptr;
    }
    if (!header.refusal.empty()) {
        report_file(what, name, header.refusal.c_str());
        return nullptr;
    }
    if (!image_size_allowed(header.width, header.height)) {
        char why[200];
        if (header.width <= 0 || header.height <= 0)
            std::snprintf(why, sizeof why, "%s invalide : taille %lld x %lld", kind.c_str(),
                          (long long)header.width, (long long)header.height);
        else
            std::snprintf(why, sizeof why,
                          "image trop grande : %lld x %lld pixels (au plus %d de côté et %lld "
                          "pixels en tout)",
                          (long long)header.width, (long long)header.height, kMaxImageSide,
                          (long long)kMaxImagePixels);
        report_file(what, name, why);
        return nullptr;
    }

    SDL_RWseek(rw, 0, RW_SEEK_SET);
    if (format == ImageFormat::png) {
        // decoded by libpng straight into the image's pixels, with handlers that keep quiet
        std::unique_ptr<ZARN_Image> image(new (std::nothrow) ZARN_Image);
        std::string reason = "mémoire insuffisante pour l'image";
        if (image && decode_png(rw, *image, reason)) return image.release();
        report_file(what, name, reason.c_str());
        return nullptr;
    }
    // SDL2_image's own error handling for these formats prints nothing.
    SDL_Surface* decoded = nullptr;
    switch (format) {
        case ImageFormat::png: break;
        case ImageFormat::jpeg: decoded = IMG_LoadJPG_RW(rw); break;
        case ImageFormat::bmp: decoded = IMG_LoadBMP_RW(rw); break;
        case ImageFormat::gif: decoded = IMG_LoadGIF_RW(rw); break;
    }
    if (!decoded) {
        report_file(what, name, (kind + " endommagé, tronqué ou d'une variante non prise en charge").c_str());
        return nullptr;
    }
    struct SurfaceFreer {
        SDL_Surface* surface;
        ~SurfaceFreer() { SDL_FreeSurface(surface); }
    } freer{decoded};
    if (!image_size_allowed(decoded->w, decoded->h)) {
        // Only if a decoder disagreed with the header.
        report_file(what, name, (kind + " invalide : la taille décodée n'est pas celle de l'en-tête").c_str());
        return nullptr;
    }
    std::unique_ptr<ZARN_Image> image(new (std::nothrow) ZARN_Image);
    try {
        if (image && copy_into(decoded, *image)) return image.release();
        report_file(what, name, "conversion des pixels impossible");
    } catch (const std::bad_alloc&) {
        report_file(what, name, "mémoire insuffisante pour les pixels de l'image");
    }
    return nullptr;
}

namespace {

// Loads the image file at `path` (null and one line on standard error if it cannot be).
ZARN_Image* load_image(const char* path) {
    std::string reason;
    const int fd = open_regular_file(path, kMaxImageFileBytes, nullptr, reason);
    if (fd < 0) {
        report_file("l'image", path, reason.c_str());
        return nullptr;
    }
    return load_image_from(fd, path);
}

}  // namespace

}  // namespace zarn

extern "C" {

ZARN_Image* ZARN_load_image(const char* path) {
    return zarn::guarded(static_cast<ZARN_Image*>(nullptr), [&] { return zarn::load_image(path); });
}

}  // extern "C"
