#include "platform/ecs/Filter.h"

#include <algorithm>

#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"

namespace Kestrel::Ecs {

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
    }
    for (StashBase* stash : without_) {
        stash->filters_.push_back(this);
    }
    // Start from the holders of the rarest With type.
    const StashBase* smallest =
        *std::min_element(with_.begin(), with_.end(),
                          [](const StashBase* a, const StashBase* b) { return a->Count() < b->Count(); });
    smallest->present_.ForEach([this](std::uint32_t index) {
        if (Matches(index)) {
            members_.Insert(index);
        }
    });
    orderStale_ = true;
}

Filter::~Filter() = default;

bool Filter::Matches(std::uint32_t index) const {
    for (const StashBase* stash : with_) {
        if (!stash->present_.Contains(index)) {
            return false;
        }
    }
    for (const StashBase* stash : without_) {
        if (stash->present_.Contains(index)) {
            return false;
        }
    }
    return true;
}

void Filter::Reevaluate(std::uint32_t index) {
    const bool member = Matches(index);
    if (loops_ > 0) {
        held_.emplace_back(index, member);
        return;
    }
    if (member ? members_.Insert(index) : members_.Erase(index)) {
        orderStale_ = true;
    }
}

void Filter::LockFirst() {
    ++world_->lockedFilters_;
    if (orderStale_) {
        orderStale_ = false;
        order_.clear();
        order_.reserve(members_.Count());
        members_.ForEach([this](std::uint32_t index) { order_.push_back(index); });
    }
}

void Filter::UnlockLast() {
    --world_->lockedFilters_;
    if (!held_.empty()) {
        for (const auto& [index, member] : held_) {
            if (member ? members_.Insert(index) : members_.Erase(index)) {
                orderStale_ = true;
            }
        }
        held_.clear();
    }
}

Entity Filter::First() {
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
