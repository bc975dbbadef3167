// A 64-bit hash of bytes fed to it in order, for keys of things kept on disk beside the player's
// data (baked navigation meshes, checked level loads) and checksums of what they hold: FNV-1a
// taken eight bytes at a time, with a shift to mix each step's high bits down, so that a level of
// a few hundred kilobytes hashes quickly. Not a cryptographic hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

class ContentHash {
  public:
    void Add(const void* bytes, std::size_t size) {
        constexpr std::uint64_t kPrime = 1099511628211ull;
        const auto* at = static_cast<const unsigned char*>(bytes);
        std::uint64_t hash = hash_;
        for (; size >= 8; size -= 8, at += 8) {
            std::uint64_t word;
            std::memcpy(&word, at, 8);
            hash = (hash ^ word) * kPrime;
            hash ^= hash >> 29;
        }
        for (; size > 0; --size, ++at)
            hash = (hash ^ *at) * kPrime;
        hash_ = hash;
    }
    template <class T>
    void Add(const T& value) {
        Add(&value, sizeof(value));
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace platform
