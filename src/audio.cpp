// Audio: the audio output, sounds held in memory and played over one another on the mixer's
// channels, and one streamed music at a time (SDL2_mixer, Ogg Vorbis).
// No state of its own: whether the output is open is asked of the mixer each time.
#include <SDL2/SDL_mixer.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "internal.h"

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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 1;
    Mix_Init(MIX_INIT_OGG);  // Ogg is also decoded without it; a failure here is not fatal
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 1;
    }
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
enum class AudioFormat { none, ogg, wav };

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

const char* not_open_reason() { return "la sortie audio n'est pas ouverte (ZARN_init_audio)"; }

}  // namespace

size_t sound_bytes(const ZARN_Sound* sound) {
    return sound && sound->chunk ? size_t(sound->chunk->alen) : 0;
}

ZARN_Sound* load_sound_from(int fd, const char* name) {
    const char* what = "le son";
    RWopsHandle file = checked_rwops(fd, kMaxSoundFileBytes, what, name);
    if (!file) return nullptr;
    if (!audio_open()) {
        report_file(what, name, not_open_reason());
        return nullptr;
    }
    SDL_RWops* rw = file.get();
    std::string reason;
    const AudioFormat format = audio_format(rw, reason);
    if (format == AudioFormat::none) {
        report_file(what, name, reason.c_str());
        return nullptr;
    }
    // A short compressed file can decode to hours of sound: its length is read first, from
    // the headers, and the sound refused if it would not fit the bound.
    Mix_Music* probe = Mix_LoadMUSType_RW(rw, music_type(format), 0);
    const double seconds = probe ? Mix_MusicDuration(probe) : -1.0;
    if (probe) Mix_FreeMusic(probe);
    if (!probe) {
        report_file(what, name, damaged(format).c_str());
        return nullptr;
    }
    int frequency = kFrequency, channels = 2;
    Uint16 sample_format = MIX_DEFAULT_FORMAT;
    Mix_QuerySpec(&frequency, &sample_format, &channels);
    const double bytes_per_second = double(frequency) * channels * (SDL_AUDIO_BITSIZE(sample_format) / 8);
    const double decoded = seconds * bytes_per_second;
    if (!(seconds >= 0.0) || decoded > double(kMaxSoundDecodedBytes)) {
        if (seconds >= 0.0) {
            char why[200];
            std::snprintf(why, sizeof why,
                          "son trop long : %.0f secondes, soit %s une fois décodé (au plus %s ; "
                          "une musique, ZARN_load_music, n'a pas de limite)",
                          seconds, size_text(uint64_t(decoded)).c_str(),
                          size_text(kMaxSoundDecodedBytes).c_str());
            report_file(what, name, why);
        } else {
            report_file(what, name, "durée du son illisible dans son en-tête");
        }
        return nullptr;
    }
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file.release(), 1);  // the mixer closes it, on a failure too
    if (!chunk) {
        report_file(what, name, damaged(format).c_str());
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
}  // namespace zarn

using namespace zarn;

extern "C" {

int ZARN_init_audio(void) {
    return guarded(1, [] { return open_output(); });
}

void ZARN_free_audio(void) {
    guarded([] { close_output(); });
}

ZARN_Sound* ZARN_load_sound(const char* path) {
    return guarded(static_cast<ZARN_Sound*>(nullptr), [&]() -> ZARN_Sound* {
        if (!audio_open()) {
            report_file("le son", path, path ? not_open_reason() : "aucun chemin donné");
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
            report_file(what, path, path ? not_open_reason() : "aucun chemin donné");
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
        // The music keeps `rw`, which reads the file while it plays, and closes it when freed
        // (on a failure too).
        Mix_Music* music = nullptr;
        {
            music = Mix_LoadMUSType_RW(rw, music_type(format), 1);
        }
        if (!music) {
            report_file(what, path, damaged(format).c_str());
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
    if (!usable(Handle::music, music, "ZARN_play_music")) return;
    guarded([&] {
        if (!music || !music->music || !audio_open()) return;
        // The mixer counts plays as we do (-1 without end), but refuses 0: it means one play.
        int plays = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        Mix_VolumeMusic(mixer_volume(volume));
        if (Mix_PlayMusic(music->music, plays) != 0) report("la musique ne peut pas être jouée : le mixeur la refuse");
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
