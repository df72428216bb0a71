/*
 * Keeps the process-wide table of registers and runs the two operations on their type lists. Get
 * creates entries, RemoveAll is the repeated per-phase strip, and Dispose ends a register's life.
 */
#include "world/common/oneframe/OneFrameRegister.h"

namespace Cobbleton::Ecs::Common::OneFrame {

std::unordered_map<std::uint64_t, std::shared_ptr<OneFrameRegister>>& OneFrameRegister::Registries() {
    static std::unordered_map<std::uint64_t, std::shared_ptr<OneFrameRegister>> registries;
    return registries;
}

OneFrameRegister::OneFrameRegister(Kestrel::Ecs::World& world, CleanupOrder order)
    : world_(&world), order_(order) {
    filters_.reserve(8);
}

std::shared_ptr<OneFrameRegister> OneFrameRegister::Get(Kestrel::Ecs::World& world, CleanupOrder order) {
    // World 3 with LateUpdate (2) gives key 0x300000002, so the phases of one world never share a
    // slot.
    auto& slot = Registries()[Key(world, order)];
    if (!slot) {
        slot = std::shared_ptr<OneFrameRegister>(new OneFrameRegister(world, order));
    }
    return slot;
}

void OneFrameRegister::Remove(Kestrel::Ecs::World& world, CleanupOrder order) {
    Registries().erase(Key(world, order));
}

void OneFrameRegister::RemoveAll() {
    // By index: a disposing component's Dispose may register a type meanwhile.
    for (std::size_t i = 0; i < filters_.size(); ++i) {
        filters_[i].filter->RemoveAll();
    }
}

void OneFrameRegister::Dispose() {
    // Moved out first, so a type registered during the loop cannot grow the list being walked.
    auto filters = std::move(filters_);
    filters_.clear();
    for (auto& entry : filters) {
        entry.filter->Dispose();
    }
    auto& registries = Registries();
    // After Remove and a new Get the key may belong to another register, which must stay.
    if (auto at = registries.find(Key(*world_, order_)); at != registries.end() && at->second.get() == this) {
        registries.erase(at);
    }
}

}  // namespace Cobbleton::Ecs::Common::OneFrame
