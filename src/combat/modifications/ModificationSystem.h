#pragma once

#include "platform/ecs/World.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Combat {

struct AddModifications;
struct RemoveModifications;
struct ModificationStorage;
struct StartAttackFrame;
struct DoAttackFrame;

// Serves the modification requests and runs the per-frame hook, in this order: removals, then
// OnUpdate of every stored modification, then additions. So a removal and an addition under one
// key in one frame replace the array cleanly, a new modification first updates in the next frame
// and a removed one gets no update in the frame of its removal.
class ModificationSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* removeFilter_ = nullptr;
    Kestrel::Ecs::Filter* storageFilter_ = nullptr;
    Kestrel::Ecs::Filter* addFilter_ = nullptr;
    Kestrel::Ecs::Stash<RemoveModifications>* removals_ = nullptr;
    Kestrel::Ecs::Stash<AddModifications>* additions_ = nullptr;
    Kestrel::Ecs::Stash<ModificationStorage>* storages_ = nullptr;
};

// Calls the stored modifications of every unit that started an attack this frame, then of every
// unit whose attack landed (a unit with both is modified twice; the weapons act on the landing).
class AttackModificationSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* startFilter_ = nullptr;
    Kestrel::Ecs::Filter* doFilter_ = nullptr;
    Kestrel::Ecs::Stash<ModificationStorage>* storages_ = nullptr;
};

}  // namespace Cobbleton::Combat
