#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/ecs/IndexSet.h"
#include "platform/ecs/Stash.h"

namespace Kestrel::Ecs {

class StashBase;
class World;
class FilterIterator;

struct FilterSentinel {};

// The entities that hold every With type and none of the Without types, as of the world's last
// commit. Filters are built once (World::Filter()...Build()) and kept by the world: building
// the same terms again returns the same filter.
//
// Order: a loop visits members in ascending entity index; "first" is the member with the lowest
// index. Freed indices are reused most recently freed first, so a new entity may come before
// older ones.
//
// Changes during a loop: the loop visits the members as they were when it began. Entities that
// gain or lose components meanwhile are still visited (or not) as before; Has and Get on them
// tell the truth at once. Entities disposed meanwhile are skipped. A commit made inside a loop
// (explicitly) is held back for this filter and applied as soon as its last loop ends.
//
// Members are kept as a bit set over entity indices; loops walk it directly (the set does not
// change while a loop runs), so a commit costs the changed 64-index words of each filter on a
// changed type and no loop has a member list to rebuild.
class Filter {
public:
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;
    ~Filter();

    bool IsEmpty() const { return members_.Empty(); }
    // Members as of the last commit (entities disposed since are still counted).
    std::size_t Count() const { return members_.Count(); }

    FilterIterator begin();
    FilterSentinel end() const { return {}; }

    // The same walk, handing f(entity, components...) a reference to each member's component of
    // every given stash. Where a member does not hold one of them (removed since it was listed, or
    // a stash the filter does not require), the access throws as Get does. While the stashes are
    // all With stashes of this filter and nothing has been removed from a filtered stash since the
    // filter was last in step, the components are handed out without a per-entity check.
    template <class T1, class F>
    void ForEach(Stash<T1>& s1, F&& f) {
        Loop<false>(f, s1);
    }
    template <class T1, class T2, class F>
    void ForEach(Stash<T1>& s1, Stash<T2>& s2, F&& f) {
        Loop<false>(f, s1, s2);
    }
    template <class T1, class T2, class T3, class F>
    void ForEach(Stash<T1>& s1, Stash<T2>& s2, Stash<T3>& s3, F&& f) {
        Loop<false>(f, s1, s2, s3);
    }
    template <class T1, class T2, class T3, class T4, class F>
    void ForEach(Stash<T1>& s1, Stash<T2>& s2, Stash<T3>& s3, Stash<T4>& s4, F&& f) {
        Loop<false>(f, s1, s2, s3, s4);
    }

    // ForEach for members that still hold a component of every given stash when their turn comes:
    // a member that lost one meanwhile is skipped, as a disposed one is.
    template <class T1, class F>
    void ForEachHolding(Stash<T1>& s1, F&& f) {
        Loop<true>(f, s1);
    }
    template <class T1, class T2, class F>
    void ForEachHolding(Stash<T1>& s1, Stash<T2>& s2, F&& f) {
        Loop<true>(f, s1, s2);
    }
    template <class T1, class T2, class T3, class F>
    void ForEachHolding(Stash<T1>& s1, Stash<T2>& s2, Stash<T3>& s3, F&& f) {
        Loop<true>(f, s1, s2, s3);
    }
    template <class T1, class T2, class T3, class T4, class F>
    void ForEachHolding(Stash<T1>& s1, Stash<T2>& s2, Stash<T3>& s3, Stash<T4>& s4, F&& f) {
        Loop<true>(f, s1, s2, s3, s4);
    }

    // The first live member; throws InvalidOperationException "The source sequence is empty."
    // when there is none.
    Entity First();
    // The first live member, or a null entity.
    Entity FirstOrDefault();

    Kestrel::Ecs::World& World() const { return *world_; }

private:
    friend class FilterIterator;
    friend class World;

    Filter(Kestrel::Ecs::World& world, std::vector<StashBase*> with, std::vector<StashBase*> without);

    bool Requires(const StashBase& stash) const {
        return std::find(with_.begin(), with_.end(), &stash) != with_.end();
    }
    // Recomputes the membership of the 64 indices of one word from the current components.
    void Refresh(std::size_t word);
    void Lock() {
        if (loops_++ == 0) {
            LockFirst();
        }
    }
    void Unlock() {
        if (--loops_ == 0) {
            UnlockLast();
        }
    }
    void LockFirst();
    void UnlockLast();

    struct LoopGuard {
        explicit LoopGuard(Filter& filter) : filter(filter) { filter.Lock(); }
        LoopGuard(const LoopGuard&) = delete;
        LoopGuard& operator=(const LoopGuard&) = delete;
        ~LoopGuard() { filter.Unlock(); }
        Filter& filter;
    };

    // Where one stash's components of one page start; a word of members lies in one page.
    template <class T>
    struct Cursor {
        Stash<T>* stash;
        T* base = nullptr;
        void Seek(std::uint32_t page) { base = stash->PageBase(page); }
        T& At(std::size_t offset) const {
            if constexpr (Stash<T>::Stored) {
                return base[offset];
            } else {
                return *base;
            }
        }
    };

    template <bool SkipMissing, class F, class... T>
    void Loop(F& f, Stash<T>&... stashes) {
        LoopGuard guard(*this);
        constexpr std::uint32_t Shift = StashBase::PageShift;
        constexpr std::uint64_t Full = ~std::uint64_t{0};
        constexpr std::size_t WordsPerPage = StashBase::PageSize / 64;
        const std::uint64_t start = *removals_;
        // Every member held every With component at the last commit; if nothing was removed
        // since (and no commit result is held back), they all still do.
        bool inStep = held_.empty() && start == *removalsAtCommit_ && (Requires(stashes) && ...);
        std::tuple<Cursor<T>...> cursors{Cursor<T>{&stashes}...};
        const std::uint64_t* const words = members_.Words();
        const std::size_t wordCount = members_.WordCount();
        std::uint32_t page = ~std::uint32_t{0};
        auto checked = [&](std::uint32_t index) {
            const std::uint32_t generation = (*generations_)[index];
            if ((generation & 1u) == 0) {
                return;
            }
            const Entity entity{index, generation, worldId_};
            if constexpr (SkipMissing) {
                if (!(stashes.Has(entity) && ...)) {
                    return;
                }
            }
            f(entity, stashes.Get(entity)...);
        };
        for (std::size_t word = members_.NextWord(0); word < wordCount; word = members_.NextWord(word + 1)) {
            std::uint64_t bits = words[word];
            const auto base = static_cast<std::uint32_t>(word << 6);
            if (inStep) {
                if ((base >> Shift) != page) {
                    page = base >> Shift;
                    std::apply([page](auto&... cursor) { (cursor.Seek(page), ...); }, cursors);
                }
                const std::size_t offset = base & (StashBase::PageSize - 1);
                if (bits == Full) {
                    // Full words up to the page's end make one run of consecutive slots.
                    std::size_t last = word;
                    while (last + 1 < wordCount && words[last + 1] == Full && (last + 1) % WordsPerPage != 0) {
                        ++last;
                    }
                    const std::size_t length = (last - word + 1) << 6;
                    std::size_t at = 0;
                    for (; at < length && *removals_ == start; ++at) {
                        const std::size_t index = base + at;
                        std::apply(
                            [&](auto&... cursor) {
                                f(Entity{static_cast<std::uint32_t>(index), (*generations_)[index], worldId_},
                                  cursor.At(offset + at)...);
                            },
                            cursors);
                    }
                    word = last;
                    if (at == length) {
                        continue;
                    }
                    // Something was removed meanwhile: the rest of the run is checked.
                    inStep = false;
                    for (; at < length; ++at) {
                        checked(static_cast<std::uint32_t>(base + at));
                    }
                    continue;
                }
                for (; bits != 0 && *removals_ == start; bits &= bits - 1) {
                    const auto bit = static_cast<std::uint32_t>(std::countr_zero(bits));
                    std::apply(
                        [&](auto&... cursor) {
                            f(Entity{base + bit, (*generations_)[base + bit], worldId_}, cursor.At(offset + bit)...);
                        },
                        cursors);
                }
                if (bits == 0) {
                    continue;
                }
                inStep = false;
            }
            for (; bits != 0; bits &= bits - 1) {
                checked(base + static_cast<std::uint32_t>(std::countr_zero(bits)));
            }
        }
    }

    Kestrel::Ecs::World* world_;
    std::uint32_t worldId_;
    const std::vector<std::uint32_t>* generations_;
    // The world's count of removals from filtered stashes, now and at its last commit.
    const std::uint64_t* removals_;
    const std::uint64_t* removalsAtCommit_;
    std::vector<StashBase*> with_;
    std::vector<StashBase*> without_;
    IndexSet members_;
    int loops_ = 0;
    // Commit results that arrived while a loop was running: (word, its members), in commit order.
    std::vector<std::pair<std::size_t, std::uint64_t>> held_;
};

// Walks a filter's members, skipping disposed entities. Holds the filter's loop lock while it
// lives (copies too), so keep iterators to the loop that made them.
class FilterIterator {
public:
    using difference_type = std::ptrdiff_t;
    using value_type = Entity;

    FilterIterator(const FilterIterator& other)
        : filter_(other.filter_),
          word_(other.word_),
          bits_(other.bits_),
          index_(other.index_),
          generation_(other.generation_) {
        filter_->Lock();
    }
    FilterIterator& operator=(const FilterIterator&) = delete;
    ~FilterIterator() { filter_->Unlock(); }

    Entity operator*() const { return Entity{index_, generation_, filter_->worldId_}; }

    FilterIterator& operator++() {
        bits_ &= bits_ - 1;
        Settle();
        return *this;
    }

    bool operator==(FilterSentinel) const { return word_ == End; }

private:
    friend class Filter;
    static constexpr std::size_t End = ~std::size_t{0};

    explicit FilterIterator(Filter* filter) : filter_(filter) {}

    // Moves to the next live member at or after the lowest bit left in bits_.
    void Settle() {
        const IndexSet& members = filter_->members_;
        for (;;) {
            while (bits_ == 0) {
                word_ = members.NextWord(word_ + 1);
                if (word_ >= members.WordCount()) {
                    word_ = End;
                    return;
                }
                bits_ = members.Word(word_);
            }
            index_ = static_cast<std::uint32_t>((word_ << 6) + static_cast<std::size_t>(std::countr_zero(bits_)));
            generation_ = (*filter_->generations_)[index_];
            if ((generation_ & 1u) != 0) {
                return;
            }
            bits_ &= bits_ - 1;
        }
    }

    Filter* filter_;
    std::size_t word_ = 0;
    std::uint64_t bits_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

inline FilterIterator Filter::begin() {
    Lock();
    FilterIterator iterator(this);
    iterator.word_ = members_.NextWord(0);
    if (iterator.word_ >= members_.WordCount()) {
        iterator.word_ = FilterIterator::End;
        return iterator;
    }
    iterator.bits_ = members_.Word(iterator.word_);
    iterator.Settle();
    return iterator;
}

// Collects the terms of a filter. With and Without take component types; Extend lets a type
// (usually an aspect) add its own terms through its static Extend(FilterBuilder&). A filter
// needs at least one With type.
class FilterBuilder {
public:
    explicit FilterBuilder(Kestrel::Ecs::World& world) : world_(&world) {}

    template <class T>
    FilterBuilder& With();
    template <class T>
    FilterBuilder& Without();
    template <class TExtension>
    FilterBuilder& Extend();

    Filter& Build();

    Kestrel::Ecs::World& World() const { return *world_; }

private:
    Kestrel::Ecs::World* world_;
    std::vector<std::uint32_t> with_;
    std::vector<std::uint32_t> without_;
};

}  // namespace Kestrel::Ecs
