// What the other facilities ask of the audio facility's sounds (audio.cpp).
#pragma once

#include <cstddef>

#include "ZARN/ZARN_audio.h"

namespace zarn {

// Loads the sound from an opened descriptor (taken over and closed), named `name` in messages.
ZARN_Sound* load_sound_from(int fd, const char* name);
// The bytes that a loaded sound holds.
size_t sound_bytes(const ZARN_Sound* sound);

}  // namespace zarn
