// A set of small non-negative indices kept as a bitset, visited in increasing order. Storage grows
// with the largest index inserted and is kept, so a set that has grown allocates nothing more.
// Physics keeps its enabled colliders' slots in one.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class IndexSet {
  public:
    void Insert(std::uint32_t index);
    void Erase(std::uint32_t index);
    bool Contains(std::uint32_t index) const {
        const std::size_t word = index / kBits;
        return word < words_.size() && (words_[word] >> (index % kBits) & 1u) != 0;
    }
    std::size_t size() const { return size_; }

    // Calls visit(index) for every index in the set, lowest first. The set must not change
    // meanwhile.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (std::size_t word = 0; word < words_.size(); ++word) {
            for (std::uint64_t bits = words_[word]; bits != 0; bits &= bits - 1) {
                visit(static_cast<std::uint32_t>(word * kBits +
                                                 static_cast<std::size_t>(std::countr_zero(bits))));
            }
        }
    }

  private:
    static constexpr std::size_t kBits = 64;
    std::vector<std::uint64_t> words_;
    std::size_t size_ = 0;
};

}  // namespace platform
