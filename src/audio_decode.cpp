// The checks and the decoding that the audio facility does itself, before the mixer sees a
// file: the mixer's own loaders trust the headers (a WAV of no channel divides by zero, an Ogg
// stream's last page gives its length) and search an Ogg file's end from its end backwards,
// which takes a time that grows as the square of whatever follows the stream.
#include "audio_decode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace zarn {
namespace {

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

// Reads exactly `size` bytes at `offset`; false if the file holds fewer.
bool read_at(SDL_RWops* rw, uint64_t offset, void* buffer, size_t size) {
    if (SDL_RWseek(rw, Sint64(offset), RW_SEEK_SET) < 0) return false;
    return SDL_RWread(rw, buffer, 1, size) == size;
}

// A WAV walks at most this many chunks before its data: real files have a handful.
constexpr int kMaxWavChunks = 1000;

const char* codec_name(uint16_t codec) {
    switch (codec) {
        case 1: return "PCM";
        case 2: return "ADPCM Microsoft";
        case 3: return "flottant";
        case 6: return "A-law";
        case 7: return "µ-law";
        case 0x11: return "ADPCM IMA";
        default: return nullptr;
    }
}

bool check_channels_and_rate(const char* what, uint32_t channels, uint32_t rate, std::string& reason) {
    char why[200];
    if (channels == 0) {
        std::snprintf(why, sizeof why, "en-tête %s de 0 canal : il n'y a rien à jouer", what);
    } else if (channels > kMaxAudioChannels) {
        std::snprintf(why, sizeof why, "en-tête %s de %u canaux (au plus %u)", what, unsigned(channels),
                      unsigned(kMaxAudioChannels));
    } else if (rate < kMinAudioRate || rate > kMaxAudioRate) {
        std::snprintf(why, sizeof why, "en-tête %s d'une fréquence de %u Hz (de %u à %u Hz permis)", what,
                      unsigned(rate), unsigned(kMinAudioRate), unsigned(kMaxAudioRate));
    } else {
        return true;
    }
    reason = why;
    return false;
}

// ------------------------------------------------------------------ a file seen up to a point
struct Bounded {
    SDL_RWops* inner = nullptr;
    Sint64 end = 0;
    Sint64 position = 0;
    Sint64 inner_position = -1;  // where `inner` stands, if known
    // pages read in place of the file's own: where each starts, and its bytes
    std::vector<std::pair<Sint64, std::vector<uint8_t>>> pages;
};

Bounded* bounded_of(SDL_RWops* rw) { return static_cast<Bounded*>(rw->hidden.unknown.data1); }

Sint64 SDLCALL bounded_size(SDL_RWops* rw) { return bounded_of(rw)->end; }

Sint64 SDLCALL bounded_seek(SDL_RWops* rw, Sint64 offset, int whence) {
    Bounded* b = bounded_of(rw);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? b->position
                                                                          : b->end;
    if ((offset > 0 && base > b->end - offset) || base + offset < 0) return SDL_SetError("seek out of range");
    b->position = std::min(base + offset, b->end);
    return b->position;
}

size_t SDLCALL bounded_read(SDL_RWops* rw, void* buffer, size_t size, size_t count) {
    Bounded* b = bounded_of(rw);
    if (size == 0 || count == 0 || b->position >= b->end) return 0;
    const uint64_t left = uint64_t(b->end - b->position);
    size_t wanted = size * count;
    if (wanted / size != count || wanted > left) wanted = size_t(std::min<uint64_t>(left, SIZE_MAX)) / size * size;
    if (wanted == 0) return 0;
    if (b->inner_position != b->position) {
        if (SDL_RWseek(b->inner, b->position, RW_SEEK_SET) < 0) {
            b->inner_position = -1;
            return 0;
        }
    }
    const size_t got = SDL_RWread(b->inner, buffer, 1, wanted);
    for (const auto& [start, bytes] : b->pages) {
        const Sint64 from = std::max(start, b->position);
        const Sint64 to = std::min(start + Sint64(bytes.size()), b->position + Sint64(got));
        if (from < to)
            std::memcpy(static_cast<uint8_t*>(buffer) + (from - b->position), bytes.data() + (from - start),
                        size_t(to - from));
    }
    b->position += Sint64(got);
    b->inner_position = b->position;
    return got / size;
}

size_t SDLCALL bounded_write(SDL_RWops*, const void*, size_t, size_t) { return 0; }

int SDLCALL bounded_close(SDL_RWops* rw) {
    Bounded* b = bounded_of(rw);
    const int result = SDL_RWclose(b->inner);
    delete b;
    SDL_FreeRW(rw);
    return result;
}

// ------------------------------------------------------------------ libvorbisfile over SDL_RWops
size_t vorbis_read(void* buffer, size_t size, size_t count, void* source) {
    return SDL_RWread(static_cast<SDL_RWops*>(source), buffer, size, count);
}
int vorbis_seek(void* source, ogg_int64_t offset, int whence) {
    const int sdl_whence = whence == SEEK_SET ? RW_SEEK_SET : whence == SEEK_CUR ? RW_SEEK_CUR
                                                                                 : RW_SEEK_END;
    return SDL_RWseek(static_cast<SDL_RWops*>(source), offset, sdl_whence) < 0 ? -1 : 0;
}
long vorbis_tell(void* source) { return long(SDL_RWtell(static_cast<SDL_RWops*>(source))); }

// The stream is left open to its owner: libvorbisfile does not close it.
const ov_callbacks kCallbacks = {vorbis_read, vorbis_seek, nullptr, vorbis_tell};

const char* vorbis_error(int code) {
    switch (code) {
        case OV_ENOTVORBIS: return "flux Ogg qui n'est pas du Vorbis (seul Ogg Vorbis est lu)";
        case OV_EVERSION: return "version de Vorbis non prise en charge";
        case OV_EBADHEADER: return "en-têtes Vorbis endommagés";
        default: return "fichier Ogg endommagé ou tronqué";
    }
}

// Opens `rw` (from its start) with libvorbisfile and checks the first stream's channels and
// rate; on success the caller clears `file`.
bool open_vorbis(SDL_RWops* rw, OggVorbis_File& file, OggHeader& header, std::string& reason) {
    if (SDL_RWseek(rw, 0, RW_SEEK_SET) < 0) {
        reason = "fichier Ogg illisible";
        return false;
    }
    const int opened = ov_open_callbacks(rw, &file, nullptr, 0, kCallbacks);
    if (opened != 0) {
        // A stream that starts as Vorbis but whose headers do not follow is cut or damaged.
        char first[7] = {};
        const bool vorbis = SDL_RWseek(rw, 28, RW_SEEK_SET) == 28 && SDL_RWread(rw, first, 1, 7) == 7 &&
                            std::memcmp(first, "\x01vorbis", 7) == 0;
        reason = vorbis && opened == OV_ENOTVORBIS ? "en-têtes Vorbis incomplets : fichier Ogg tronqué ou endommagé"
                                                   : vorbis_error(opened);
        return false;
    }
    const vorbis_info* info = ov_info(&file, 0);
    if (!info) {
        ov_clear(&file);
        reason = vorbis_error(OV_EBADHEADER);
        return false;
    }
    header.channels = info->channels > 0 ? uint32_t(info->channels) : 0;
    // (a long has 32 bits on some platforms, the web's among them: the bound is taken in 64)
    header.rate = info->rate > 0 ? uint32_t(std::min<int64_t>(info->rate, int64_t(UINT32_MAX))) : 0;
    if (!check_channels_and_rate("Vorbis", header.channels, header.rate, reason)) {
        ov_clear(&file);
        return false;
    }
    return true;
}

// The CRC of an Ogg page of `size` bytes (polynomial 0x04C11DB7, no reflection), its own
// field taken as 0.
uint32_t ogg_crc(const uint8_t* page, size_t size) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t crc = i << 24;
            for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
            t[i] = crc;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];
        crc = (crc << 8) ^ table[(crc >> 24) ^ byte];
    }
    return crc;
}

// A position or a length in samples as the mixer reads it: a count, or h:m:s.
int64_t loop_value(const char* text, long rate) {
    if (!std::strchr(text, ':')) return std::strtoll(text, nullptr, 10);
    double seconds = 0;
    for (const char* at = text; at; at = std::strchr(at, ':') ? std::strchr(at, ':') + 1 : nullptr)
        seconds = seconds * 60 + std::strtod(at, nullptr);
    return int64_t(seconds * double(rate));
}

// The loop tag that `comment` sets (0 START, 1 LENGTH, 2 END), or -1: LOOP, an optional - or _,
// then the name, in any case, up to the '='.
int loop_tag(const char* comment) {
    std::string key(comment, std::strcspn(comment, "="));
    if (key.size() > 4 && (key[4] == '-' || key[4] == '_')) key.erase(4, 1);
    for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
    return key == "LOOPSTART" ? 0 : key == "LOOPLENGTH" ? 1
                                : key == "LOOPEND"      ? 2
                                                        : -1;
}

}  // namespace

bool check_wav(SDL_RWops* rw, uint64_t file_size, bool music, WavHeader& header, std::string& reason) {
    uint8_t b[40];
    bool have_format = false;
    uint16_t align = 0, extra_samples = 0;
    uint64_t position = 12;
    bool found = false;
    if (!read_at(rw, 0, b, 12) || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        reason = "en-tête WAV endommagé";
        SDL_RWseek(rw, 0, RW_SEEK_SET);
        return false;
    }
    for (int chunk = 0; chunk < kMaxWavChunks && !found; ++chunk) {
        if (!read_at(rw, position, b, 8)) break;
        const uint32_t size = le32(b + 4);
        if (std::memcmp(b, "fmt ", 4) == 0) {
            const size_t wanted = std::min<size_t>(size, sizeof b);
            if (size < 16 || !read_at(rw, position + 8, b, wanted)) {
                reason = "en-tête WAV tronqué (description du format incomplète)";
                SDL_RWseek(rw, 0, RW_SEEK_SET);
                return false;
            }
            header.codec = le16(b);
            header.channels = le16(b + 2);
            header.rate = le32(b + 4);
            align = le16(b + 12);
            extra_samples = wanted >= 22 ? le16(b + 20) : 0;
            // An extensible header names its codec in its subformat.
            if (header.codec == 0xFFFE && wanted >= 40) header.codec = le16(b + 24);
            have_format = true;
        } else if (std::memcmp(b, "data", 4) == 0) {
            const uint64_t start = position + 8;
            header.data_bytes = start < file_size ? std::min<uint64_t>(size, file_size - start) : 0;
            header.data_size_at = position + 4;
            found = true;
        }
        position += 8 + uint64_t(size) + (size & 1);
    }
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    if (!have_format) {
        reason = "en-tête WAV sans description du format";
        return false;
    }
    if (!check_channels_and_rate("WAV", header.channels, header.rate, reason)) return false;
    if (!codec_name(header.codec)) {
        char why[200];
        std::snprintf(why, sizeof why,
                      "codage WAV non pris en charge (format 0x%04X ; pris en charge : PCM, flottant, "
                      "A-law, µ-law, ADPCM Microsoft et IMA)",
                      unsigned(header.codec));
        reason = why;
        return false;
    }
    if (music && (header.codec == 2 || header.codec == 0x11)) {
        reason = std::string("codage WAV ") + codec_name(header.codec) +
                 " non pris en charge pour une musique (il l'est pour un son, ZARN_load_sound)";
        return false;
    }
    if (align == 0) {
        reason = "en-tête WAV endommagé (alignement des blocs nul)";
        return false;
    }
    if (!found) {
        reason = "fichier WAV sans données sonores";
        return false;
    }
    const uint64_t blocks = (header.data_bytes + align - 1) / align;
    if (header.codec == 2 || header.codec == 0x11) {
        // ADPCM: four bits a sample, as many as the header says a block holds
        const uint64_t per_block = extra_samples ? extra_samples : 2 * uint64_t(align) / header.channels + 2;
        header.frames = blocks * per_block;
    } else {
        header.frames = header.data_bytes / align;
    }
    return true;
}

uint64_t ogg_end(SDL_RWops* rw, uint64_t file_size, int64_t* last_granule) {
    *last_granule = -1;
    uint64_t position = 0, end = 0;
    bool have_serial = false;
    uint32_t first_serial = 0;
    // The pages are read through a window of the file that moves forward, so that a file of
    // many tiny pages costs one read per window, not two per page.
    std::vector<uint8_t> window(size_t(64) << 10);
    uint64_t window_start = 0;
    size_t window_size = 0;
    auto bytes_at = [&](uint64_t offset, size_t size) -> const uint8_t* {
        if (offset < window_start || offset + size > window_start + window_size) {
            window_start = offset;
            window_size = SDL_RWseek(rw, Sint64(offset), RW_SEEK_SET) < 0
                              ? 0
                              : SDL_RWread(rw, window.data(), 1, window.size());
        }
        return offset + size <= window_start + window_size ? window.data() + (offset - window_start) : nullptr;
    };
    static const char capture[] = "OggS";
    // Damage is passed over when a whole page follows soon after it; otherwise the stream
    // ends before it. What looks like a page must have its CRC right, as the decoder wants.
    constexpr int kMaxFalsePages = 64;
    constexpr uint64_t kMaxGap = uint64_t(1) << 20;
    int false_pages = 0;
    uint64_t last_good = 0;
    for (;;) {
        const uint8_t* h = bytes_at(position, 27);
        bool good = h && std::memcmp(h, capture, 4) == 0 && h[4] == 0;
        uint64_t page_end = 0;
        if (good) {
            const unsigned segments = h[26];
            h = bytes_at(position, 27 + segments);
            uint64_t body = 0;
            for (unsigned i = 0; h && i < segments; ++i) body += h[27 + i];
            page_end = position + 27 + segments + body;
            h = h && page_end <= file_size ? bytes_at(position, size_t(page_end - position)) : nullptr;
            good = h && le32(h + 22) == ogg_crc(h, size_t(page_end - position));
        }
        if (!good) {
            // Lost the pages: look for the next one a little further, or end the stream here.
            if (++false_pages > kMaxFalsePages || position - last_good > kMaxGap) break;
            const uint8_t* from = bytes_at(position + 1, 4);
            if (!from) break;
            const uint8_t* last = window.data() + window_size;
            const uint8_t* at = std::search(from, last, capture, capture + 4);
            if (at == last) {
                if (window_size < 4) break;
                position = window_start + window_size - 3;  // the next window, overlapping
                continue;
            }
            position = window_start + uint64_t(at - window.data());
            continue;
        }
        false_pages = 0;
        last_good = page_end;
        const uint32_t serial = le32(h + 14);
        if (!have_serial) {
            have_serial = true;
            first_serial = serial;
        }
        int64_t granule = 0;
        for (int i = 7; i >= 0; --i) granule = int64_t(uint64_t(granule) << 8 | h[6 + i]);
        // The stream ends with the last page of the first logical stream that says where its
        // sound stands: the decoder searches the end from there, back to such a page, and
        // would search a long way back through pages that say nothing, or those of others.
        if (serial == first_serial && granule >= 0) {
            *last_granule = granule;
            end = page_end;
            if (h[5] & 4) break;  // its last page
        }
        position = page_end;
    }
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    return end;
}

SDL_RWops* bounded_rwops(SDL_RWops* inner, uint64_t end) {
    if (!inner) return nullptr;
    Bounded* state = new (std::nothrow) Bounded;
    if (state) {
        state->inner = inner;
        state->end = Sint64(std::min<uint64_t>(end, uint64_t(INT64_MAX)));
    }
    SDL_RWops* rw = state ? SDL_AllocRW() : nullptr;
    if (!rw) {
        delete state;
        SDL_RWclose(inner);
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = bounded_size;
    rw->seek = bounded_seek;
    rw->read = bounded_read;
    rw->write = bounded_write;
    rw->close = bounded_close;
    rw->hidden.unknown.data1 = state;
    return rw;
}

bool check_ogg(SDL_RWops* rw, OggHeader& header, std::string& reason) {
    OggVorbis_File file;
    if (!open_vorbis(rw, file, header, reason)) {
        SDL_RWseek(rw, 0, RW_SEEK_SET);
        return false;
    }
    // A file cut right after its headers opens, but holds no sound to play.
    char sample[4096];
    int section = 0;
    long got;
    int holes = 0;
    while ((got = ov_read(&file, sample, sizeof sample, 0, 2, 1, &section)) == OV_HOLE && ++holes < 100) {
    }
    ov_clear(&file);
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    if (got == 0) {
        reason = "fichier Ogg sans aucun son après ses en-têtes (tronqué ?)";
        return false;
    }
    if (got < 0) {
        reason = vorbis_error(int(got));
        return false;
    }
    return true;
}

bool hide_short_loop(SDL_RWops* rw, std::string& reason) {
    OggVorbis_File file;
    OggHeader header;
    if (!open_vorbis(rw, file, header, reason)) return false;
    std::vector<std::string> tags;
    int64_t start = 0, length = 0, end = 0;
    bool by_length = false;
    if (const vorbis_comment* comments = ov_comment(&file, 0)) {
        for (int i = 0; i < comments->comments; ++i) {
            const char* comment = comments->user_comments[i];
            const int tag = comment ? loop_tag(comment) : -1;
            if (tag < 0) continue;
            const char* equals = std::strchr(comment, '=');
            const int64_t value = loop_value(equals ? equals + 1 : "", long(header.rate));
            if (tag == 0) start = value;
            if (tag == 1) length = value, by_length = true;
            if (tag == 2) end = value, by_length = false;
            tags.emplace_back(comment, size_t(comments->comment_lengths[i]));
        }
    }
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    ov_clear(&file);
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    if (by_length) end = start + length;
    else length = end - start;
    const bool loops = start >= 0 && length >= 0 && end > 0 && end <= total && start < end;
    if (!loops || length >= int64_t(header.rate / 10)) return true;

    // Each tag, found in the pages of the headers, gets another first letter; its page gets
    // its CRC again.
    Bounded* b = bounded_of(rw);
    for (const std::string& tag : tags) {
        bool hidden = false;
        uint64_t position = 0;
        for (int page_number = 0; page_number < 16 && !hidden; ++page_number) {
            uint8_t h[27 + 255];
            if (!read_at(rw, position, h, 27) || std::memcmp(h, "OggS", 4) != 0) break;
            if (!read_at(rw, position + 27, h + 27, h[26])) break;
            size_t size = 27 + h[26];
            for (unsigned i = 0; i < h[26]; ++i) size += h[27 + i];
            std::vector<uint8_t> page(size);
            if (!read_at(rw, position, page.data(), size)) break;
            const std::string needle = std::string(1, char(tag.size())) + char(tag.size() >> 8) +
                                       char(tag.size() >> 16) + char(tag.size() >> 24) + tag;
            const auto at = std::search(page.begin(), page.end(), needle.begin(), needle.end());
            if (at != page.end()) {
                *(at + 4) = 'X';  // "XOOPEND=1" sets nothing
                const uint32_t crc = ogg_crc(page.data(), page.size());
                for (int i = 0; i < 4; ++i) page[size_t(22 + i)] = uint8_t(crc >> (8 * i));
                auto known = std::find_if(b->pages.begin(), b->pages.end(),
                                          [&](const auto& p) { return p.first == Sint64(position); });
                if (known != b->pages.end()) known->second = page;
                else b->pages.emplace_back(Sint64(position), page);
                hidden = true;
            }
            position += size;
        }
        if (!hidden) {
            SDL_RWseek(rw, 0, RW_SEEK_SET);
            reason =
                "boucle de moins d'un dixième de seconde dans les commentaires LOOPSTART, LOOPEND "
                "ou LOOPLENGTH : elle ne peut pas être jouée";
            return false;
        }
    }
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    return true;
}

int decode_ogg_to_wav(SDL_RWops* rw, uint64_t max_frames, std::vector<uint8_t>& wav, uint64_t* frames,
                      std::string& reason) {
    *frames = 0;
    OggVorbis_File file;
    OggHeader header;
    if (!open_vorbis(rw, file, header, reason)) return -1;
    const size_t frame_bytes = 2 * size_t(header.channels);
    constexpr size_t kHeader = 44;
    // The declared length, within the bound, sizes the buffer once for an honest file.
    const ogg_int64_t declared = ov_pcm_total(&file, -1);
    const uint64_t expected = declared > 0 ? std::min<uint64_t>(uint64_t(declared), max_frames + 1) : 0;
    wav.clear();
    wav.reserve(kHeader + size_t(expected) * frame_bytes + 4096);
    wav.resize(kHeader);
    int holes = 0;
    int result = 1;
    // What the bound allows, the most that the buffer grows to.
    const size_t most = kHeader + size_t(max_frames + 1) * frame_bytes + 4096;
    for (;;) {
        const size_t used = wav.size();
        if (used + 4096 > wav.capacity()) wav.reserve(std::min(std::max(wav.capacity() * 2, used + 4096), most));
        wav.resize(used + 4096);
        int section = 0;
        const long got = ov_read(&file, reinterpret_cast<char*>(wav.data() + used), 4096, 0, 2, 1, &section);
        wav.resize(used + size_t(got > 0 ? got : 0));
        if (got == 0) break;
        if (got == OV_HOLE) {
            if (++holes > 1000) {
                reason = vorbis_error(OV_EREAD);
                result = -1;
                break;
            }
            continue;
        }
        if (got < 0) {
            reason = vorbis_error(int(got));
            result = -1;
            break;
        }
        // A chained stream of another layout is not this sound any more: it ends here.
        const vorbis_info* info = ov_info(&file, -1);
        if (!info || uint32_t(info->channels) != header.channels || uint32_t(info->rate) != header.rate) {
            wav.resize(used);
            break;
        }
        *frames = (wav.size() - kHeader) / frame_bytes;
        if (*frames > max_frames) {
            result = 0;
            break;
        }
    }
    ov_clear(&file);
    if (result != 1) {
        std::vector<uint8_t>().swap(wav);
        return result;
    }
    const uint32_t data = uint32_t((wav.size() - kHeader) / frame_bytes * frame_bytes);
    wav.resize(kHeader + data);
    uint8_t* h = wav.data();
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);
    put16(h + 22, header.channels);
    put32(h + 24, header.rate);
    put32(h + 28, header.rate * uint32_t(frame_bytes));
    put16(h + 32, uint32_t(frame_bytes));
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, data);
    return 1;
}

}  // namespace zarn
