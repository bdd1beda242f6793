// What the fuzz targets share: SDL's drivers without a display or a sound card, a private
// temporary directory for the inputs that the library reads from files, and the reset of the
// library's lasting state between inputs, so that each finding reproduces from its input alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Chooses SDL's offscreen video and dummy audio drivers, and makes the temporary directory.
// Call it first, from LLVMFuzzerInitialize.
void start();
// The private temporary directory (removed at exit).
const std::string& directory();
// Writes `size` bytes to `name` inside the temporary directory and returns its full path.
std::string write_file(const std::string& name, const uint8_t* data, size_t size);
std::string write_file(const std::string& name, const std::string& bytes);
// Empties the text cache, closes the default font and stops SDL_ttf.
void reset_texts();

}  // namespace fuzz
