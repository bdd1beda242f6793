// Audio: the audio output, sounds held in memory and played over one another on the mixer's
// channels, and one streamed music at a time (SDL2_mixer, Ogg Vorbis).
// No state of its own: whether the output is open is asked of the mixer each time.
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "audio_decode.h"
#include "audio_output.h"
#include "internal.h"
#include "session.h"

struct ZARN_Sound {
    ZARN_HANDLE_STORAGE(zarn::Handle::sound)
    Mix_Chunk* chunk = nullptr;
};

struct ZARN_Music {
    ZARN_HANDLE_STORAGE(zarn::Handle::music)
    Mix_Music* music = nullptr;
};

namespace zarn {
namespace {

// Sounds that can sound together; the mixer's default of 8 is too few for quick key presses.
constexpr int kMixingChannels = 16;
constexpr int kFrequency = 44100;
constexpr int kChunkSamples = 1024;  // about 23 ms of latency

bool audio_open() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

// Why the output could not be opened, and whether a line has told it yet: the opening itself
// says nothing (its caller decides), the next audio call that fails for it does.
std::string output_failure;
bool output_failure_told = false;

// `cause`, then SDL's own words for it if it has any.
std::string with_sdl_words(const char* cause) {
    std::string text = cause;
    const char* sdl = SDL_GetError();
    if (sdl && *sdl) text += std::string(" (SDL : ") + sanitize_utf8(sdl) + ")";
    return text;
}

// A volume of 0.0 .. 1.0 as the mixer's 0 .. MIX_MAX_VOLUME; NaN counts as silence.
int mixer_volume(float volume) {
    if (!(volume > 0.0f)) return 0;
    if (volume >= 1.0f) return MIX_MAX_VOLUME;
    return int(std::lround(volume * MIX_MAX_VOLUME));
}

// The channel for a new play: a free one, or else the one whose play started first. The
// mixer itself would refuse the play when every channel is busy, and the sound would be lost.
int channel_for_new_play() {
    int channels = Mix_AllocateChannels(-1);
    for (int i = 0; i < channels; ++i)
        if (!Mix_Playing(i)) return i;
    int oldest = Mix_GroupOldest(-1);
    return oldest >= 0 ? oldest : 0;
}

void close_output() {
    if (!audio_open()) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    library().close_audio = nullptr;
}

int open_output() {
    if (audio_open()) return 0;
    // The library's own close handling ends the program; SDL must not catch SIGINT for it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The sound systems tried on the way write their own complaints (ALSA without a sound
    // card): the result alone tells the caller.
    quiet_backends();
    SDL_ClearError();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        output_failure = with_sdl_words("aucun pilote audio utilisable");
        output_failure_told = false;
        return 1;
    }
    Mix_Init(MIX_INIT_OGG);  // Ogg is also decoded without it; a failure here is not fatal
    SDL_ClearError();
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
        output_failure = with_sdl_words("le périphérique audio ne peut pas être ouvert");
        output_failure_told = false;
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 1;
    }
    output_failure.clear();
    Mix_AllocateChannels(kMixingChannels);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    library().close_audio = close_output;
    return 0;
}

// A sound is decoded whole into memory: its file, and what it decodes to, are bounded.
constexpr uint64_t kMaxSoundFileBytes = uint64_t(32) << 20;
constexpr uint64_t kMaxSoundDecodedBytes = uint64_t(128) << 20;  // 12 minutes at 44.1 kHz stereo
// A music streams from its file while it plays: only what is absurd for one is refused.
constexpr uint64_t kMaxMusicFileBytes = uint64_t(1) << 30;

// The audio formats the library reads, told apart by their first bytes.
enum class AudioFormat { none,
                         ogg,
                         wav };

// The format of the file that `rw` reads (left at its start), or none with the reason.
AudioFormat audio_format(SDL_RWops* rw, std::string& reason) {
    uint8_t b[12] = {};
    const size_t got = SDL_RWread(rw, b, 1, sizeof b);
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    if (got >= 4 && std::memcmp(b, "OggS", 4) == 0) return AudioFormat::ogg;
    if (got >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WAVE", 4) == 0)
        return AudioFormat::wav;
    if (got == 0) reason = "fichier vide";
    else if (got >= 4 && std::memcmp(b, "fLaC", 4) == 0) reason = "format FLAC non pris en charge";
    else if ((got >= 3 && std::memcmp(b, "ID3", 3) == 0) || (got >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0))
        reason = "format MP3 non pris en charge";
    else reason = "format de son non reconnu";
    reason += " (formats acceptés : Ogg Vorbis, WAV)";
    return AudioFormat::none;
}

const char* format_name(AudioFormat format) { return format == AudioFormat::ogg ? "Ogg" : "WAV"; }

Mix_MusicType music_type(AudioFormat format) { return format == AudioFormat::ogg ? MUS_OGG : MUS_WAV; }

// The decoders' own English lines (on failure) are held back: our line tells the reason.
std::string damaged(AudioFormat format) {
    return std::string("fichier ") + format_name(format) +
           " endommagé, tronqué ou d'un codage non pris en charge";
}

// Why nothing can be loaded or played: the output is not open, and why it could not be.
std::string not_open_reason() {
    std::string reason = "la sortie audio n'est pas ouverte (ZARN_init_audio)";
    if (!output_failure.empty()) {
        reason = "la sortie audio n'a pas pu être ouverte : " + output_failure;
        output_failure_told = true;
    }
    return reason;
}

// Says once why a play is silent, when the output could not be opened.
void tell_silent_play(const char* call) {
    if (output_failure.empty() || output_failure_told) return;
    output_failure_told = true;
    report("%s : rien ne sera entendu, la sortie audio n'a pas pu être ouverte : %s", call,
           output_failure.c_str());
}

// Bytes per second of the mixer's output, which a decoded sound is converted to.
double output_bytes_per_second() {
    int frequency = kFrequency, channels = 2;
    Uint16 sample_format = MIX_DEFAULT_FORMAT;
    Mix_QuerySpec(&frequency, &sample_format, &channels);
    return double(frequency) * channels * (SDL_AUDIO_BITSIZE(sample_format) / 8);
}

// The reason for a sound of `seconds` (at least, when its decoding was stopped at the bound).
std::string too_long(double seconds, bool at_least) {
    char why[240];
    const double decoded = seconds * output_bytes_per_second();
    std::snprintf(why, sizeof why,
                  "son trop long : %s%.0f secondes, soit %s%s une fois décodé (au plus %s ; "
                  "une musique, ZARN_load_music, n'a pas de limite)",
                  at_least ? "plus de " : "", seconds, at_least ? "plus de " : "",
                  size_text(uint64_t(decoded)).c_str(), size_text(kMaxSoundDecodedBytes).c_str());
    return why;
}

// The mixer's chunk for the WAV that `rw` reads (closed here), or null with the reason.
Mix_Chunk* mixer_chunk(SDL_RWops* rw, AudioFormat format, std::string& reason) {
    SDL_ClearError();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);  // the mixer closes it, on a failure too
    if (!chunk) reason = with_sdl_words(damaged(format).c_str());
    return chunk;
}

}  // namespace

size_t sound_bytes(const ZARN_Sound* sound) {
    return sound && sound->chunk ? size_t(sound->chunk->alen) : 0;
}

ZARN_Sound* load_sound_from(int fd, const char* name) {
    const char* what = "le son";
    RWopsHandle file = checked_rwops(fd, kMaxSoundFileBytes, what, name);
    if (!file) return nullptr;
    if (!audio_open()) {
        report_file(what, name, not_open_reason().c_str());
        return nullptr;
    }
    SDL_RWops* rw = file.get();
    std::string reason;
    const AudioFormat format = audio_format(rw, reason);
    if (format == AudioFormat::none) {
        report_file(what, name, reason.c_str());
        return nullptr;
    }
    const Sint64 file_size = SDL_RWsize(rw);
    const uint64_t size = file_size > 0 ? uint64_t(file_size) : 0;
    const double out_per_second = output_bytes_per_second();
    Mix_Chunk* chunk = nullptr;
    if (format == AudioFormat::wav) {
        // The header is checked, and the length taken from the data the file really holds,
        // before SDL reads any of it.
        WavHeader header;
        if (!check_wav(rw, size, false, header, reason)) {
            report_file(what, name, reason.c_str());
            return nullptr;
        }
        const double seconds = double(header.frames) / header.rate;
        if (seconds * out_per_second > double(kMaxSoundDecodedBytes)) {
            report_file(what, name, too_long(seconds, false).c_str());
            return nullptr;
        }
        // SDL takes the data's length from the header: it is given the real one (a streaming
        // header declares 4 GiB).
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        if (SDL_RWread(rw, bytes.data(), 1, bytes.size()) != bytes.size()) {
            report_file(what, name, "lecture du fichier interrompue");
            return nullptr;
        }
        file.reset();
        const uint32_t data = uint32_t(header.data_bytes);
        const uint32_t riff = uint32_t(std::min<uint64_t>(size - 8, UINT32_MAX));
        for (int i = 0; i < 4; ++i) {
            bytes[size_t(header.data_size_at) + size_t(i)] = uint8_t(data >> (8 * i));
            bytes[size_t(4 + i)] = uint8_t(riff >> (8 * i));
        }
        SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        if (!memory) {
            report_file(what, name, "mémoire insuffisante");
            return nullptr;
        }
        chunk = mixer_chunk(memory, format, reason);
    } else {
        // An Ogg stream is decoded here, up to the bound, whatever its last page says of its
        // length; a length already declared too long is refused before anything is decoded.
        int64_t last_granule = -1;
        const uint64_t end = ogg_end(rw, size, &last_granule);
        RWopsHandle stream(bounded_rwops(file.release(), end));
        if (!stream) {
            report_file(what, name, "mémoire insuffisante");
            return nullptr;
        }
        OggHeader header;
        if (!check_ogg(stream.get(), header, reason)) {
            report_file(what, name, reason.c_str());
            return nullptr;
        }
        const double declared = last_granule > 0 ? double(last_granule) / header.rate : 0.0;
        if (declared * out_per_second > double(kMaxSoundDecodedBytes)) {
            report_file(what, name, too_long(declared, false).c_str());
            return nullptr;
        }
        const uint64_t max_frames = uint64_t(double(kMaxSoundDecodedBytes) / out_per_second * header.rate);
        std::vector<uint8_t> wav;
        uint64_t frames = 0;
        const int decoded = decode_ogg_to_wav(stream.get(), max_frames, wav, &frames, reason);
        stream.reset();
        if (decoded < 0) {
            report_file(what, name, reason.c_str());
            return nullptr;
        }
        if (decoded == 0) {
            report_file(what, name, too_long(double(frames) / header.rate, true).c_str());
            return nullptr;
        }
        SDL_RWops* memory = SDL_RWFromConstMem(wav.data(), int(wav.size()));
        if (!memory) {
            report_file(what, name, "mémoire insuffisante");
            return nullptr;
        }
        chunk = mixer_chunk(memory, format, reason);
    }
    if (!chunk) {
        report_file(what, name, reason.c_str());
        return nullptr;
    }
    ZARN_Sound* sound = new (std::nothrow) ZARN_Sound;
    if (!sound) {
        Mix_FreeChunk(chunk);
        report_file(what, name, "mémoire insuffisante");
        return nullptr;
    }
    sound->chunk = chunk;
    return sound;
}
const std::string& audio_output_failure() { return output_failure; }

}  // namespace zarn

using namespace zarn;

extern "C" {

int ZARN_init_audio(void) {
    return guarded(1, [] {
        session::anchor("ZARN_init_audio");
        return session::observe_audio(open_output());
    });
}

void ZARN_free_audio(void) {
    guarded([] { close_output(); });
}

ZARN_Sound* ZARN_load_sound(const char* path) {
    return guarded(static_cast<ZARN_Sound*>(nullptr), [&]() -> ZARN_Sound* {
        if (!audio_open()) {
            report_file("le son", path, path ? not_open_reason().c_str() : "aucun chemin donné");
            return nullptr;
        }
        std::string reason;
        const int fd = open_regular_file(path, kMaxSoundFileBytes, nullptr, reason);
        if (fd < 0) {
            report_file("le son", path, reason.c_str());
            return nullptr;
        }
        return load_sound_from(fd, path);
    });
}

void ZARN_play_sound(ZARN_Sound* sound, float volume) {
    // Without an audio output, the first play says why nothing is heard, even of the null
    // handle that the failed loads gave.
    guarded([&] {
        if (!audio_open()) tell_silent_play("ZARN_play_sound");
    });
    if (!usable(Handle::sound, sound, "ZARN_play_sound")) return;
    guarded([&] {
        if (!sound || !sound->chunk || !audio_open()) return;
        int channel = channel_for_new_play();
        // The volume is set before the play starts, so that no buffer is mixed at the old one.
        Mix_Volume(channel, mixer_volume(volume));
        Mix_PlayChannel(channel, sound->chunk, 0);
    });
}

void ZARN_stop_all_sounds(void) {
    guarded([] {
        if (audio_open()) Mix_HaltChannel(-1);
    });
}

void ZARN_free_sound(ZARN_Sound* sound) {
    if (!usable(Handle::sound, sound, "ZARN_free_sound")) return;
    guarded([&] {
        if (!sound) return;
        // The mixer stops the channels still playing this chunk before it frees it.
        Mix_FreeChunk(sound->chunk);
        delete sound;
    });
}

ZARN_Music* ZARN_load_music(const char* path) {
    return guarded(static_cast<ZARN_Music*>(nullptr), [&]() -> ZARN_Music* {
        const char* what = "la musique";
        if (!audio_open()) {
            report_file(what, path, path ? not_open_reason().c_str() : "aucun chemin donné");
            return nullptr;
        }
        std::string reason;
        const int fd = open_regular_file(path, kMaxMusicFileBytes, nullptr, reason);
        if (fd < 0) {
            report_file(what, path, reason.c_str());
            return nullptr;
        }
        SDL_RWops* rw = rwops_from_descriptor(fd);
        if (!rw) {
            report_file(what, path, "mémoire insuffisante");
            return nullptr;
        }
        const AudioFormat format = audio_format(rw, reason);
        if (format == AudioFormat::none) {
            SDL_RWclose(rw);
            report_file(what, path, reason.c_str());
            return nullptr;
        }
        const Sint64 file_size = SDL_RWsize(rw);
        const uint64_t size = file_size > 0 ? uint64_t(file_size) : 0;
        // The header is checked before the mixer sees it; an Ogg stream is read up to the end
        // of its last page, found once here, and not beyond.
        bool checked = false;
        if (format == AudioFormat::wav) {
            WavHeader header;
            checked = check_wav(rw, size, true, header, reason);
        } else {
            int64_t last_granule = -1;
            rw = bounded_rwops(rw, ogg_end(rw, size, &last_granule));
            OggHeader header;
            if (!rw) reason = "mémoire insuffisante";
            else checked = check_ogg(rw, header, reason) && hide_short_loop(rw, reason);
        }
        if (!checked) {
            if (rw) SDL_RWclose(rw);
            report_file(what, path, reason.c_str());
            return nullptr;
        }
        // The music keeps `rw`, which reads the file while it plays, and closes it when freed
        // (on a failure too).
        Mix_Music* music = nullptr;
        SDL_ClearError();
        {
            music = Mix_LoadMUSType_RW(rw, music_type(format), 1);
        }
        if (!music) {
            report_file(what, path, with_sdl_words(damaged(format).c_str()).c_str());
            return nullptr;
        }
        ZARN_Music* handle = new (std::nothrow) ZARN_Music;
        if (!handle) {
            Mix_FreeMusic(music);
            report_file(what, path, "mémoire insuffisante");
            return nullptr;
        }
        handle->music = music;
        return handle;
    });
}

void ZARN_play_music(ZARN_Music* music, float volume, int loops) {
    // Without an audio output, the first play says why nothing is heard, even of the null
    // handle that the failed loads gave.
    guarded([&] {
        if (!audio_open()) tell_silent_play("ZARN_play_music");
    });
    if (!usable(Handle::music, music, "ZARN_play_music")) return;
    guarded([&] {
        if (!music || !music->music || !audio_open()) return;
        // The mixer counts plays as we do (-1 without end), but refuses 0: it means one play.
        int plays = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        Mix_VolumeMusic(mixer_volume(volume));
        SDL_ClearError();
        if (Mix_PlayMusic(music->music, plays) != 0)
            report("%s", with_sdl_words("la musique ne peut pas être jouée : le mixeur la refuse").c_str());
    });
}

void ZARN_stop_music(void) {
    guarded([] {
        if (audio_open()) Mix_HaltMusic();
    });
}

void ZARN_free_music(ZARN_Music* music) {
    if (!usable(Handle::music, music, "ZARN_free_music")) return;
    guarded([&] {
        if (!music) return;
        Mix_FreeMusic(music->music);  // stops it first if it is the one playing
        delete music;
    });
}

}  // extern "C"
