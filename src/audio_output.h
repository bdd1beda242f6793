// The audio output's state that other parts of the library may read.
#pragma once

#include <string>

namespace zarn {

// Why the last opening of the audio output failed, in French with SDL's words after it
// (« (SDL : ...) »); empty while the output is open or was never asked for.
const std::string& audio_output_failure();

}  // namespace zarn
