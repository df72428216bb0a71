#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kestrel::Ecs {

// A set of entity indices as a two-level bit set: one bit per index, and one summary bit per
// 64-bit word telling whether that word holds any index. Membership tests are one bit test;
// walking the set costs the members it holds plus one summary word per 4096 indices, so a
// nearly empty set over a large world is still cheap to walk. Storage grows on demand and is
// never shrunk, so a set that has reached its size allocates nothing more.
class IndexSet {
public:
    bool Contains(std::uint32_t index) const {
        const std::size_t word = index >> 6;
        return word < words_.size() && ((words_[word] >> (index & 63)) & 1u) != 0;
    }

    // Returns whether the index was added (false when it was already present).
    bool Insert(std::uint32_t index) {
        const std::size_t word = index >> 6;
        if (word >= words_.size()) [[unlikely]] {
            Grow(word + 1);
        }
        const std::uint64_t bit = std::uint64_t{1} << (index & 63);
        if ((words_[word] & bit) != 0) {
            return false;
        }
        words_[word] |= bit;
        summary_[word >> 6] |= std::uint64_t{1} << (word & 63);
        ++count_;
        return true;
    }

    // Makes room for indices up to the given one.
    void Reserve(std::uint32_t index) {
        if ((index >> 6) >= words_.size()) {
            Grow((index >> 6) + 1);
        }
    }

    // Inserts an index known to be absent and within the storage (see Reserve).
    void InsertWithin(std::uint32_t index) {
        const std::size_t word = index >> 6;
        words_[word] |= std::uint64_t{1} << (index & 63);
        summary_[word >> 6] |= std::uint64_t{1} << (word & 63);
        ++count_;
    }

    // Notes that the word holding the index changed, for ConsumeTouched. The index must be within
    // the storage (as after inserting or erasing it).
    void Touch(std::uint32_t index) { touched_[index >> 12] |= std::uint64_t{1} << ((index >> 6) & 63); }

    // Calls f(word) for every touched word in ascending order and forgets them.
    template <class F>
    void ConsumeTouched(F&& f) {
        for (std::size_t block = 0; block < touched_.size(); ++block) {
            std::uint64_t bits = touched_[block];
            if (bits == 0) {
                continue;
            }
            touched_[block] = 0;
            while (bits != 0) {
                f((block << 6) + static_cast<std::size_t>(std::countr_zero(bits)));
                bits &= bits - 1;
            }
        }
    }

    // Returns whether the index was removed (false when it was absent).
    bool Erase(std::uint32_t index) {
        const std::size_t word = index >> 6;
        if (word >= words_.size()) {
            return false;
        }
        const std::uint64_t bit = std::uint64_t{1} << (index & 63);
        if ((words_[word] & bit) == 0) {
            return false;
        }
        words_[word] &= ~bit;
        if (words_[word] == 0) {
            summary_[word >> 6] &= ~(std::uint64_t{1} << (word & 63));
        }
        --count_;
        return true;
    }

    // Replaces the bits of one word (index / 64).
    void SetWord(std::size_t word, std::uint64_t bits) {
        if (word >= words_.size()) [[unlikely]] {
            if (bits == 0) {
                return;
            }
            Grow(word + 1);
        }
        const std::uint64_t old = words_[word];
        if (old == bits) {
            return;
        }
        words_[word] = bits;
        count_ = count_ + static_cast<std::size_t>(std::popcount(bits)) - static_cast<std::size_t>(std::popcount(old));
        const std::uint64_t summaryBit = std::uint64_t{1} << (word & 63);
        if (bits != 0) {
            summary_[word >> 6] |= summaryBit;
        } else {
            summary_[word >> 6] &= ~summaryBit;
        }
    }

    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

    // The first word at or after `word` that holds a member, or WordCount() when there is none.
    std::size_t NextWord(std::size_t word) const {
        std::size_t block = word >> 6;
        if (block >= summary_.size()) {
            return words_.size();
        }
        std::uint64_t mask = summary_[block] & (~std::uint64_t{0} << (word & 63));
        while (mask == 0) {
            if (++block == summary_.size()) {
                return words_.size();
            }
            mask = summary_[block];
        }
        return (block << 6) + static_cast<std::size_t>(std::countr_zero(mask));
    }

    std::size_t WordCount() const { return words_.size(); }
    std::uint64_t Word(std::size_t word) const { return words_[word]; }
    // The word's bits, or none past the end.
    std::uint64_t WordOrZero(std::size_t word) const { return word < words_.size() ? words_[word] : 0; }
    const std::uint64_t* Words() const { return words_.data(); }

    // Calls f(index) for every member in ascending order. The set must not change meanwhile.
    template <class F>
    void ForEach(F&& f) const {
        for (std::size_t word = NextWord(0); word < words_.size(); word = NextWord(word + 1)) {
            std::uint64_t bits = words_[word];
            while (bits != 0) {
                f(static_cast<std::uint32_t>((word << 6) + static_cast<std::size_t>(std::countr_zero(bits))));
                bits &= bits - 1;
            }
        }
    }

private:
    [[gnu::noinline, gnu::cold]] void Grow(std::size_t words) {
        // Grow geometrically so that adding indices one by one stays linear overall.
        std::size_t size = words_.size() < 16 ? 16 : words_.size();
        while (size < words) {
            size *= 2;
        }
        words_.resize(size, 0);
        summary_.resize((size + 63) >> 6, 0);
        touched_.resize(summary_.size(), 0);
    }

    std::vector<std::uint64_t> words_;
    std::vector<std::uint64_t> summary_;
    // One bit per word, as summary_, set by Touch.
    std::vector<std::uint64_t> touched_;
    std::size_t count_ = 0;
};

}  // namespace Kestrel::Ecs
