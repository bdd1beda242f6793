// Fuzzes the audio loaders on SDL's dummy output: the input's first byte chooses a sound (even)
// or a music (odd), the rest is the file. What loads is played a moment, then stopped and freed,
// as a program would use it.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "ZARN/ZARN_audio.h"
#include "common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start();
    if (ZARN_init_audio() != 0) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string file = fuzz::write_file("input", data + 1, size - 1);
    if (data[0] % 2 == 0) {
        ZARN_Sound* sound = ZARN_load_sound(file.c_str());
        ZARN_play_sound(sound, 0.5f);
        if (sound) SDL_Delay(2);
        ZARN_stop_all_sounds();
        ZARN_free_sound(sound);
    } else {
        ZARN_Music* music = ZARN_load_music(file.c_str());
        ZARN_play_music(music, 0.5f, 2);
        if (music) SDL_Delay(2);
        ZARN_stop_music();
        ZARN_free_music(music);
    }
    return 0;
}
