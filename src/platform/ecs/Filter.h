#pragma once

#include <algorithm>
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
        Loop(f, s1);
    }
    template <class T1, class T2, class F>
    void ForEach(Stash<T1>& s1, Stash<T2>& s2, F&& f) {
        Loop(f, s1, s2);
    }
    template <class T1, class T2, class T3, class F>
    void ForEach(Stash<T1>& s1, Stash<T2>& s2, Stash<T3>& s3, F&& f) {
        Loop(f, s1, s2, s3);
    }
    template <class T1, class T2, class T3, class T4, class F>
    void ForEach(Stash<T1>& s1, Stash<T2>& s2, Stash<T3>& s3, Stash<T4>& s4, F&& f) {
        Loop(f, s1, s2, s3, s4);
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

    bool Matches(std::uint32_t index) const;
    bool Requires(const StashBase& stash) const {
        return std::find(with_.begin(), with_.end(), &stash) != with_.end();
    }
    void Reevaluate(std::uint32_t index);
    // The first loop after a membership change lists the members in order again.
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

    // Where one stash's components of one page start; members come in ascending index, so the
    // page changes only every PageSize indices at most.
    template <class T>
    struct Cursor {
        Stash<T>* stash;
        T* base = nullptr;
        void Seek(std::uint32_t page) { base = stash->PageBase(page); }
        T& At(std::uint32_t offset) const {
            if constexpr (Stash<T>::Stored) {
                return base[offset];
            } else {
                return *base;
            }
        }
    };

    template <class F, class... T>
    void Loop(F& f, Stash<T>&... stashes) {
        LoopGuard guard(*this);
        const std::uint32_t* at = order_.data();
        const std::uint32_t* const end = at + order_.size();
        const std::uint64_t start = *removals_;
        // Every member held every With component at the last commit; if nothing was removed
        // since (and no commit result is held back), they all still do.
        bool inStep = held_.empty() && start == *removalsAtCommit_ && (Requires(stashes) && ...);
        std::tuple<Cursor<T>...> cursors{Cursor<T>{&stashes}...};
        std::uint32_t page = ~std::uint32_t{0};
        constexpr std::uint32_t Shift = StashBase::PageShift;
        for (; at != end; ++at) {
            const std::uint32_t index = *at;
            if (inStep && *removals_ == start) {
                if ((index >> Shift) != page) {
                    page = index >> Shift;
                    std::apply([page](auto&... cursor) { (cursor.Seek(page), ...); }, cursors);
                }
                const std::uint32_t offset = index & ((1u << Shift) - 1);
                std::apply(
                    [&](auto&... cursor) {
                        f(Entity{index, (*generations_)[index], worldId_}, cursor.At(offset)...);
                    },
                    cursors);
                continue;
            }
            inStep = false;
            const std::uint32_t generation = (*generations_)[index];
            if ((generation & 1u) == 0) {
                continue;
            }
            const Entity entity{index, generation, worldId_};
            f(entity, stashes.Get(entity)...);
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
    // The members in ascending order, as loops walk them; relisted from members_ when stale.
    std::vector<std::uint32_t> order_;
    bool orderStale_ = false;
    int loops_ = 0;
    // Commit results that arrived while a loop was running: (index, member?).
    std::vector<std::pair<std::uint32_t, bool>> held_;
};

// Walks a filter's members, skipping disposed entities. Holds the filter's loop lock while it
// lives (copies too), so keep iterators to the loop that made them.
class FilterIterator {
public:
    using difference_type = std::ptrdiff_t;
    using value_type = Entity;

    FilterIterator(const FilterIterator& other)
        : filter_(other.filter_), at_(other.at_), end_(other.end_), generation_(other.generation_) {
        filter_->Lock();
    }
    FilterIterator& operator=(const FilterIterator&) = delete;
    ~FilterIterator() { filter_->Unlock(); }

    Entity operator*() const { return Entity{*at_, generation_, filter_->worldId_}; }

    FilterIterator& operator++() {
        ++at_;
        Settle();
        return *this;
    }

    bool operator==(FilterSentinel) const { return at_ == end_; }

private:
    friend class Filter;

    explicit FilterIterator(Filter* filter) : filter_(filter) {}

    // Moves to the next live member at or after at_.
    void Settle() {
        const std::vector<std::uint32_t>& generations = *filter_->generations_;
        for (; at_ != end_; ++at_) {
            generation_ = generations[*at_];
            if ((generation_ & 1u) != 0) {
                return;
            }
        }
    }

    Filter* filter_;
    const std::uint32_t* at_ = nullptr;
    const std::uint32_t* end_ = nullptr;
    std::uint32_t generation_ = 0;
};

inline FilterIterator Filter::begin() {
    Lock();
    FilterIterator iterator(this);
    iterator.at_ = order_.data();
    iterator.end_ = order_.data() + order_.size();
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
