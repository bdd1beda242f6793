// Audio: the audio output, sounds held in memory and played over one another on the mixer's
// channels, and one streamed music at a time (SDL2_mixer, Ogg Vorbis).
// No state of its own: whether the output is open is asked of the mixer each time.
#include <SDL2/SDL_mixer.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "internal.h"

struct ZARN_Sound {
    Mix_Chunk* chunk = nullptr;
};

struct ZARN_Music {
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
    HeldStderr quiet;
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

// Why `path` cannot be read as a sound file, or null when it can be opened.
const char* unreadable_file(const char* path) {
    struct stat info {};
    if (stat(path, &info) != 0) return file_error_text(errno);
    if (S_ISDIR(info.st_mode)) return file_error_text(EISDIR);
    if (access(path, R_OK) != 0) return file_error_text(errno);
    return nullptr;
}

const char* not_open_reason() { return "la sortie audio n'est pas ouverte (ZARN_init_audio)"; }

}  // namespace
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
        if (!path) {
            report_file("le son", path, "aucun chemin donné");
            return nullptr;
        }
        if (!audio_open()) {
            report_file("le son", path, not_open_reason());
            return nullptr;
        }
        if (const char* unreadable = unreadable_file(path)) {
            report_file("le son", path, unreadable);
            return nullptr;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(path);
        if (!chunk) {
            report_file("le son", path, Mix_GetError());
            return nullptr;
        }
        ZARN_Sound* sound = new ZARN_Sound;
        sound->chunk = chunk;
        return sound;
    });
}

void ZARN_play_sound(ZARN_Sound* sound, float volume) {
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
    guarded([&] {
        if (!sound) return;
        // The mixer stops the channels still playing this chunk before it frees it.
        Mix_FreeChunk(sound->chunk);
        delete sound;
    });
}

ZARN_Music* ZARN_load_music(const char* path) {
    return guarded(static_cast<ZARN_Music*>(nullptr), [&]() -> ZARN_Music* {
        if (!path) {
            report_file("la musique", path, "aucun chemin donné");
            return nullptr;
        }
        if (!audio_open()) {
            report_file("la musique", path, not_open_reason());
            return nullptr;
        }
        if (const char* unreadable = unreadable_file(path)) {
            report_file("la musique", path, unreadable);
            return nullptr;
        }
        Mix_Music* music = Mix_LoadMUS(path);
        if (!music) {
            report_file("la musique", path, Mix_GetError());
            return nullptr;
        }
        ZARN_Music* handle = new ZARN_Music;
        handle->music = music;
        return handle;
    });
}

void ZARN_play_music(ZARN_Music* music, float volume, int loops) {
    guarded([&] {
        if (!music || !music->music || !audio_open()) return;
        // The mixer counts plays as we do (-1 without end), but refuses 0: it means one play.
        int plays = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        Mix_VolumeMusic(mixer_volume(volume));
        if (Mix_PlayMusic(music->music, plays) != 0) report("la musique ne peut pas être jouée : %s", Mix_GetError());
    });
}

void ZARN_stop_music(void) {
    guarded([] {
        if (audio_open()) Mix_HaltMusic();
    });
}

void ZARN_free_music(ZARN_Music* music) {
    guarded([&] {
        if (!music) return;
        Mix_FreeMusic(music->music);  // stops it first if it is the one playing
        delete music;
    });
}

}  // extern "C"
