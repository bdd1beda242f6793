// XXH64 and SHA-256 (hashes.h), written from their published descriptions.
#include "hashes.h"

#include <cstring>

namespace zarn {
namespace {

// Products and sums with these constants are meant to overflow: unsigned 64-bit arithmetic wraps
// modulo 2^64, and the hash depends on that wrapping.
constexpr uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull,
                   kP4 = 0x85EBCA77C2B2AE63ull, kP5 = 0x27D4EB2F165667C5ull;

// r must stay between 1 and 63, since r = 0 would shift right by the full 64 bits, which is
// undefined. The callers pass fixed counts within that range.
inline uint64_t rotl64(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
inline uint32_t rotr32(uint32_t x, int r) { return (x >> r) | (x << (32 - r)); }
// Copying through memcpy lets p have any alignment, which the tail loop of xxh64 and callers with
// arbitrary buffers need.
inline uint64_t read64(const unsigned char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;  // little-endian hosts only (every platform of the library)
}
inline uint32_t read32(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline uint64_t round64(uint64_t acc, uint64_t input) { return rotl64(acc + input * kP2, 31) * kP1; }
inline uint64_t merge64(uint64_t acc, uint64_t value) { return (acc ^ round64(0, value)) * kP1 + kP4; }

constexpr uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

}  // namespace

// Inputs of 32 bytes or more run through four independent lanes that are then folded together;
// shorter ones start from the seed alone. The remaining 0 to 31 bytes are taken by 8, then 4, then
// 1. For 70 bytes: two 32-byte rounds, no 8-byte step, one 4-byte step and two single bytes.
uint64_t xxh64(const void* data, size_t size, uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    const unsigned char* const end = p + size;
    uint64_t h;
    if (size >= 32) {
        uint64_t v1 = seed + kP1 + kP2, v2 = seed + kP2, v3 = seed, v4 = seed - kP1;
        // Computed only in this branch, because with fewer than 32 bytes end - 32 would point
        // before the buffer.
        const unsigned char* const limit = end - 32;
        do {
            v1 = round64(v1, read64(p));
            v2 = round64(v2, read64(p + 8));
            v3 = round64(v3, read64(p + 16));
            v4 = round64(v4, read64(p + 24));
            p += 32;
        } while (p <= limit);
        h = rotl64(v1, 1) + rotl64(v2, 7) + rotl64(v3, 12) + rotl64(v4, 18);
        h = merge64(merge64(merge64(merge64(h, v1), v2), v3), v4);
    } else {
        h = seed + kP5;
    }
    h += uint64_t(size);
    for (; p + 8 <= end; p += 8) h = rotl64(h ^ round64(0, read64(p)), 27) * kP1 + kP4;
    if (p + 4 <= end) {
        h = rotl64(h ^ (uint64_t(read32(p)) * kP1), 23) * kP2 + kP3;
        p += 4;
    }
    for (; p < end; ++p) h = rotl64(h ^ (*p * kP5), 11) * kP1;
    // The final shifts and multiplications spread the last bytes read over all 64 bits; without
    // them a change in the tail would reach few output bits.
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

Sha256::Sha256()
    : h_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

// Folds exactly 64 bytes into h_, which carries the state from one block to the next, so blocks
// must arrive in message order.
void Sha256::block(const unsigned char* p) {
    uint32_t w[64];
    // Words are assembled big-endian whatever the host. The casts come before the shifts because a
    // byte of 0x80 or more, promoted to int, would not fit in it once shifted by 24.
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 | uint32_t(p[4 * i + 2]) << 8 | p[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = rotr32(w[i - 15], 7) ^ rotr32(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = rotr32(w[i - 2], 17) ^ rotr32(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 = h + (rotr32(e, 6) ^ rotr32(e, 11) ^ rotr32(e, 25)) + ((e & f) ^ (~e & g)) + kK[i] + w[i];
        const uint32_t t2 = (rotr32(a, 2) ^ rotr32(a, 13) ^ rotr32(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
    h_[4] += e;
    h_[5] += f;
    h_[6] += g;
    h_[7] += h;
}

// Between calls used_ stays below 64, as a full buffer is compressed at once. With used_ at 60,
// adding 10 bytes copies 4, runs block, then leaves 6 waiting.
void Sha256::add(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    length_ += uint64_t(size);
    while (size > 0) {
        const size_t take = std::min(size, sizeof buffer_ - used_);
        std::memcpy(buffer_ + used_, p, take);
        used_ += take;
        p += take;
        size -= take;
        if (used_ == sizeof buffer_) {
            block(buffer_);
            used_ = 0;
        }
    }
}

std::string Sha256::hex() {
    // Taken before the padding, because add also counts the padding bytes in length_.
    const uint64_t bits = length_ * 8;
    const unsigned char one = 0x80, zero = 0;
    add(&one, 1);
    while (used_ != 56) add(&zero, 1);
    unsigned char tail[8];
    for (int i = 0; i < 8; ++i) tail[i] = (unsigned char)(bits >> (56 - 8 * i));
    // These 8 bytes, high byte first, bring used_ from 56 to 64, so add compresses the last block
    // and h_ becomes final. A 3-byte message gets 0x80, 52 zeros and this length. One ending at
    // used_ = 60 spills its padding into an extra block.
    add(tail, 8);
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint32_t word : h_)
        for (int shift = 28; shift >= 0; shift -= 4) out += digits[(word >> shift) & 15];
    return out;
}

}  // namespace zarn
