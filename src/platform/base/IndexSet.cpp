/*
 * Adds and removes indices by changing one bit of a 64-bit word, touching size_ only when that bit
 * flips, so repeated calls keep the count right.
 */
#include "platform/base/IndexSet.h"

namespace platform {

void IndexSet::Insert(std::uint32_t index) {
    // Index 130 is bit 2 of word 2.
    const std::size_t word = index / kBits;
    if (word >= words_.size())
        words_.resize(word + 1, 0);
    const std::uint64_t bit = std::uint64_t{1} << (index % kBits);
    if (!(words_[word] & bit)) {
        words_[word] |= bit;
        ++size_;
    }
}

void IndexSet::Erase(std::uint32_t index) {
    const std::size_t word = index / kBits;
    if (word >= words_.size())
        return;
    const std::uint64_t bit = std::uint64_t{1} << (index % kBits);
    if (words_[word] & bit) {
        words_[word] &= ~bit;
        --size_;
    }
}

}  // namespace platform
