/*
 * Keeps a filter's member bits in step with the stashes it watches. Construction registers the
 * filter with those stashes and computes the first members; later Refresh calls recompute one word
 * of 64 indices at a time. While a loop holds the lock, results queue in held_ and reach members_
 * when the last loop unlocks.
 */
#include "platform/ecs/Filter.h"

#include <algorithm>

#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"

namespace Kestrel::Ecs {

// The with list must not be empty, because the smallest stash is dereferenced unchecked; Build
// enforces this.
Filter::Filter(Kestrel::Ecs::World& world, std::vector<StashBase*> with, std::vector<StashBase*> without)
    : world_(&world),
      worldId_(world.Id()),
      generations_(&world.generations_),
      removals_(&world.removals_),
      removalsAtCommit_(&world.removalsAtCommit_),
      with_(std::move(with)),
      without_(std::move(without)) {
    for (StashBase* stash : with_) {
        stash->filters_.push_back(this);
        stash->watched_ = true;
    }
    for (StashBase* stash : without_) {
        stash->filters_.push_back(this);
        stash->watched_ = true;
    }
    // Start from the words of the rarest With type.
    const StashBase* smallest =
        *std::min_element(with_.begin(), with_.end(),
                          [](const StashBase* a, const StashBase* b) { return a->Count() < b->Count(); });
    const IndexSet& present = smallest->present_;
    for (std::size_t word = present.NextWord(0); word < present.WordCount(); word = present.NextWord(word + 1)) {
        Refresh(word);
    }
}

Filter::~Filter() = default;

void Filter::Refresh(std::size_t word) {
    // With words 0111 and 0110 and a Without word 0010 leave 0100. A word beyond a stash's storage
    // reads as zero, so it clears a With term and excludes nothing for a Without term.
    std::uint64_t bits = ~std::uint64_t{0};
    for (const StashBase* stash : with_) {
        bits &= stash->present_.WordOrZero(word);
    }
    for (const StashBase* stash : without_) {
        bits &= ~stash->present_.WordOrZero(word);
    }
    if (loops_ > 0) {
        held_.emplace_back(word, bits);
        return;
    }
    members_.SetWord(word, bits);
}

void Filter::LockFirst() {
    ++world_->lockedFilters_;
}

void Filter::UnlockLast() {
    --world_->lockedFilters_;
    if (!held_.empty()) {
        // A word may be queued more than once; replaying in order lets the latest result win.
        for (const auto& [word, bits] : held_) {
            members_.SetWord(word, bits);
        }
        held_.clear();
    }
}

Entity Filter::First() {
    // Returning destroys the iterator, which releases the loop lock.
    for (Entity entity : *this) {
        return entity;
    }
    throw InvalidOperationException("The source sequence is empty.");
}

Entity Filter::FirstOrDefault() {
    for (Entity entity : *this) {
        return entity;
    }
    return Entity{};
}

Filter& FilterBuilder::Build() {
    if (with_.empty()) {
        throw InvalidOperationException("[ECS] A filter needs at least one With type");
    }
    return world_->BuildFilter(with_, without_);
}

}  // namespace Kestrel::Ecs
