// The two hashes of recordings and replays: a fast 64-bit hash of frames (XXH64), and SHA-256
// for the program, the library and the data files that a recording names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zarn {

// XXH64 of `size` bytes with `seed`.
uint64_t xxh64(const void* data, size_t size, uint64_t seed);

// The hash of a frame of `width` x `height` ARGB pixels: XXH64 of its pixels, the size as seed.
inline uint64_t frame_hash(const uint32_t* pixels, int width, int height) {
    return xxh64(pixels, size_t(width) * size_t(height) * 4, (uint64_t(uint32_t(width)) << 32) | uint32_t(height));
}

// SHA-256, fed in pieces.
class Sha256 {
  public:
    Sha256();
    void add(const void* data, size_t size);
    // The digest in 64 lowercase hex digits (the object is then spent).
    std::string hex();

  private:
    void block(const unsigned char* p);
    uint32_t h_[8];
    unsigned char buffer_[64];
    size_t used_ = 0;
    uint64_t length_ = 0;
};

}  // namespace zarn
