/*
 * Gives modifications to units and takes them away by serving request entities, and passes attack
 * moments on to what is stored. A request is found through a filter, carried out on the target's
 * storage and then marked for removal, even when it could not be carried out. The array stored
 * under a key links the two kinds of request: a removal runs OnRemove on the very objects that the
 * addition ran OnAdd on. The attack system only reads the storages. Both systems fetch their
 * filters and stashes in OnAwake, and OnUpdate uses them unchecked, so OnAwake has to come first.
 */
#include "combat/modifications/ModificationSystem.h"

#include <fmt/format.h>

#include "combat/attack/AttackProcess.h"
#include "combat/modifications/AddModifications.h"
#include "combat/modifications/ModificationStorage.h"
#include "platform/engine/Debug.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;

void ModificationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    removeFilter_ = &world.Filter().With<RemoveModifications>().Build();
    storageFilter_ = &world.Filter().With<ModificationStorage>().Build();
    addFilter_ = &world.Filter().With<AddModifications>().Build();
    removals_ = &world.GetStash<RemoveModifications>();
    additions_ = &world.GetStash<AddModifications>();
    storages_ = &world.GetStash<ModificationStorage>();
}

void ModificationSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    removeFilter_->ForEach(*removals_, [&](Entity request, RemoveModifications& remove) {
        // A target without a storage, or a key with nothing under it, is passed over without an
        // error, so a repeated removal runs no hook twice.
        if (ModificationStorage* storage = storages_->TryGet(remove.target)) {
            if (auto found = storage->modifications.find(remove.key); found != storage->modifications.end()) {
                // The array is kept alive past the erase: a hook may be its last holder's reason to go.
                const ModificationArray array = found->second;
                for (const auto& modification : array) {
                    modification->OnRemove(world, remove.target);
                }
                // Erased only after the hooks, so a query of the storage made inside OnRemove
                // still finds the outgoing modifications.
                storage->modifications.erase(remove.key);
            }
        }
        Ecs::Extensions::MarkToRemove(request);
    });

    storageFilter_->ForEach(*storages_,
                            [&](Entity unit, ModificationStorage& storage) { storage.Update(world, unit); });

    addFilter_->ForEach(*additions_, [&](Entity request, AddModifications& add) {
        ModificationStorage* storage = storages_->TryGet(add.target);
        // Checked before any hook runs, so a refused request has had no effect on the target.
        if (storage == nullptr) {
            Kestrel::Engine::Debug::LogError(fmt::format(
                "AddModifications: the target {} has no ModificationStorage", add.target.Id().Value()));
            Ecs::Extensions::MarkToRemove(request);
            return;
        }
        if (auto stored = storage->modifications.find(add.key); stored != storage->modifications.end()) {
            // Every caller removes a key before adding it again; one that did not still gets its
            // hooks paired: the stored array goes out before the new one comes in.
            Kestrel::Engine::Debug::LogError(
                fmt::format("AddModifications: the target {} already holds modifications under the key {}; "
                            "they are replaced",
                            add.target.Id().Value(), add.key.Id().Value()));
            const ModificationArray previous = stored->second;
            for (const auto& modification : previous) {
                modification->OnRemove(world, add.target);
            }
            storage->modifications.erase(add.key);
        }
        // The hooks run before the array is stored, so a query of the storage made inside OnAdd
        // does not find the new modifications yet.
        for (const auto& modification : add.modifications) {
            modification->OnAdd(world, add.target);
        }
        // The key is absent by now, so this inserts. After a replacement the place just freed is
        // the key's old one, and the new array keeps its turn in the serving order.
        storage->modifications.insert_or_assign(add.key, add.modifications);
        Ecs::Extensions::MarkToRemove(request);
    });
}

void AttackModificationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // The frame components only select units here; their contents are not read.
    startFilter_ = &world.Filter().With<ModificationStorage>().With<StartAttackFrame>().Build();
    doFilter_ = &world.Filter().With<ModificationStorage>().With<DoAttackFrame>().Build();
    storages_ = &world.GetStash<ModificationStorage>();
}

void AttackModificationSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    startFilter_->ForEach(*storages_,
                          [&](Entity unit, ModificationStorage& storage) { storage.Modify(world, unit); });
    doFilter_->ForEach(*storages_,
                       [&](Entity unit, ModificationStorage& storage) { storage.Modify(world, unit); });
}

}  // namespace Cobbleton::Combat
