// What the audio facility checks and decodes itself before the mixer sees a file: the WAV
// header (every codec that SDL decodes, with sane channels and rate), the end of an Ogg
// stream (found once, walking its pages), and Ogg Vorbis sounds decoded up to a bound.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zarn {

// Channels and sample rates that a sound or a music may have. Anything outside is refused
// from its header: a rate of a few hertz stretches a small file into hours once resampled.
constexpr uint32_t kMaxAudioChannels = 8;
constexpr uint32_t kMinAudioRate = 1000;
constexpr uint32_t kMaxAudioRate = 384000;

// What a WAV header says, once checked.
struct WavHeader {
    uint16_t codec = 0;  // the format tag (the subformat's for an extensible header)
    uint32_t channels = 0;
    uint32_t rate = 0;
    uint64_t data_bytes = 0;    // the data that the file really holds, within what it declares
    uint64_t data_size_at = 0;  // where the data chunk's declared size is written
    uint64_t frames = 0;        // samples per channel that it decodes to, at most
};

// Reads the WAV header of `rw` (left at its start), whose file has `file_size` bytes. False
// with the French reason when it is damaged, of a codec that SDL does not decode (for a
// music, that the mixer does not stream: ADPCM is decoded for sounds only), or of a channel
// count or rate outside the bounds above.
bool check_wav(SDL_RWops* rw, uint64_t file_size, bool music, WavHeader& header, std::string& reason);

// Walks the Ogg pages of `rw` from its start (leaving it there) and returns where the last
// whole page of its first logical stream that carries a granule position ends: what follows
// (zeros of a preallocated download, garbage, pages that end no packet, the further links of a
// chained file) is not part of the stream. *last_granule gets that page's granule position
// (-1 if none).
uint64_t ogg_end(SDL_RWops* rw, uint64_t file_size, int64_t* last_granule);

// An SDL_RWops that reads the first `end` bytes of `inner`, as if the file ended there; it
// closes `inner` when it is closed itself (and at once if it cannot be made: then null).
SDL_RWops* bounded_rwops(SDL_RWops* inner, uint64_t end);

// What an Ogg Vorbis stream's first headers say.
struct OggHeader {
    uint32_t channels = 0;
    uint32_t rate = 0;
};

// Opens the Ogg Vorbis stream `rw` (left at its start) and checks its channels and rate.
// False with the French reason when it cannot be read or is outside the bounds.
bool check_ogg(SDL_RWops* rw, OggHeader& header, std::string& reason);

// A music's loop, as its comments LOOPSTART, LOOPEND and LOOPLENGTH set it for the mixer,
// shorter than a tenth of a second would keep the mixer seeking back for ever: the comments
// are then hidden from it, in what `rw` (a bounded_rwops) reads, and the music plays whole.
// False with the French reason when they cannot be.
bool hide_short_loop(SDL_RWops* rw, std::string& reason);

// Decodes the Ogg Vorbis stream `rw` into a WAV file in memory (16-bit samples at the
// stream's own rate and channels), ready for the mixer, stopping as soon as more than
// `max_frames` samples per channel come out. Returns 1 when decoded whole, 0 when the bound
// was passed (*frames then says how far it went), -1 with the French reason on a failure.
int decode_ogg_to_wav(SDL_RWops* rw, uint64_t max_frames, std::vector<uint8_t>& wav,
                      uint64_t* frames, std::string& reason);

}  // namespace zarn
