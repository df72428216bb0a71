/*
 * Keeps marker components that tell whether a new carriage could be bought and whether a built one
 * could be upgraded. Both systems wait for a frame in which a mirror was created or a player's
 * storage changed, then compare the locomotive's level and the players' items with the
 * requirements in the mirror data. The build system shows its answer as a separate flag entity,
 * while the upgrade system puts its flag on the carriage mirror itself. Neither takes any items;
 * they only check.
 */
#include "home/exploration/CarriageAvailabilitySystems.h"

#include <vector>

#include "home/exploration/CarriageMirrorComponents.h"
#include "items/components/ItemStorage.h"
#include "units/components/PlayerComponents.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Home {

namespace {
using Kestrel::Ecs::Entity;
}  // namespace

void CarriageFetchBuildAvailabilitySystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    created = &world.Filter().With<CarriageMirrorCreateFrame>().Build();
    changedPlayers = &world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ItemStorageChangedFrame>().Build();
    locomotives = &world.Filter().With<LocomotiveMirror>().With<CarriageLevelComponent>().Build();
    players = &world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ItemStorage>().Build();
    flags = &world.Filter().With<CarriageBuildAvailabilityFlag>().Build();
}

// Levels and prices are compared only in a frame with one of these two triggers; in other frames
// the flag stays as it was.
void CarriageFetchBuildAvailabilitySystem::OnUpdate(float) {
    if (created->IsEmpty() && changedPlayers->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& mirrorStash = world.GetStash<LocomotiveMirror>();
    auto& levelStash = world.GetStash<CarriageLevelComponent>();
    auto& storages = world.GetStash<Items::ItemStorage>();
    for (const Entity locomotive : *locomotives) {
        const LocomotiveMirror& mirror = mirrorStash.Get(locomotive);
        // One entry goes per built carriage of its model; the rest could still be bought.
        remaining.clear();
        // Holds pointers into the mirror's own list, so carriagesToBuild must not change while
        // they are in use. The list starts empty for each locomotive.
        for (const LocomotiveMirror::CarriageData& data : mirror.carriagesToBuild) {
            remaining.push_back(&data);
        }
        // Models can repeat, so a built id strikes out one entry only: with A, A, B to build and A
        // built, A and B remain. The break is also needed because erase invalidates the iterator.
        // An id without an entry changes nothing.
        for (const std::string& id : mirror.builtCarriagesIds) {
            for (auto it = remaining.begin(); it != remaining.end(); ++it) {
                if ((*it)->id == id) {
                    remaining.erase(it);
                    break;
                }
            }
        }
        const int locomotiveLevel = levelStash.Get(locomotive).levelIndex;
        bool available = false;
        for (const Entity player : *players) {
            const Items::ItemStorage& storage = storages.Get(player);
            for (const LocomotiveMirror::CarriageData* data : remaining) {
                // The level requirement is inclusive, and one player must hold the whole price;
                // storages are not added together. Without players or remaining entries, available
                // stays false and the flag is taken away.
                if (locomotiveLevel >= data->requiredLocomotiveLevel && storage.HasItems(data->price)) {
                    available = true;
                    break;
                }
            }
            if (available) {
                break;
            }
        }
        if (available) {
            // An existing flag is kept, so repeated triggers do not pile up flag entities. The
            // commit comes right after creation, before the flags filter is read again for a
            // further locomotive.
            if (flags->IsEmpty()) {
                const Entity flag = Ecs::Extensions::DestroyWithSystems(world.CreateEntity());
                world.GetStash<CarriageBuildAvailabilityFlag>().Set(flag, {});
                world.Commit();
            }
        } else {
            for (const Entity flag : *flags) {
                Ecs::Extensions::MarkToRemove(flag);
            }
        }
    }
}

// Locomotives and carriages share CarriageLevelComponent; the mirror component beside it tells the
// two filters apart.
void CarriageFetchUpgradeAvailabilitySystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    created = &world.Filter().With<CarriageMirrorCreateFrame>().Build();
    changedPlayers = &world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ItemStorageChangedFrame>().Build();
    locomotives = &world.Filter().With<LocomotiveMirror>().With<CarriageLevelComponent>().Build();
    mirrors = &world.Filter().With<CarriageMirror>().With<CarriageLevelComponent>().Build();
    players = &world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ItemStorage>().Build();
}

void CarriageFetchUpgradeAvailabilitySystem::OnUpdate(float) {
    // The check for a locomotive also guards the First() call below, which needs a non-empty
    // filter.
    if (locomotives->IsEmpty() || (created->IsEmpty() && changedPlayers->IsEmpty())) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& levelStash = world.GetStash<CarriageLevelComponent>();
    auto& flagStash = world.GetStash<CarriageUpgradeAvailableFlag>();
    auto& storages = world.GetStash<Items::ItemStorage>();
    const int locomotiveLevel = levelStash.Get(locomotives->First()).levelIndex;
    for (const Entity mirror : *mirrors) {
        const CarriageLevelComponent& level = levelStash.Get(mirror);
        // A carriage at its last level or under construction has nothing to buy now, so a flag
        // from an earlier pass is removed.
        if (level.isMaxLevel || level.isInBuildProcess) {
            flagStash.Remove(mirror);
            continue;
        }
        for (const Entity player : *players) {
            // A missing price counts as payable, and the short circuit keeps the null pointer from
            // being dereferenced. The locomotive level must still be high enough.
            const bool payable = !level.upgradePrice || storages.Get(player).HasItems(*level.upgradePrice);
            if (locomotiveLevel >= level.requiredLocomotiveLevel && payable) {
                flagStash.TryAdd(mirror);
                return;
            }
            // Removed for a player who falls short; a later player in the loop who can pay adds it
            // again.
            flagStash.Remove(mirror);
        }
    }
}

}  // namespace Cobbleton::Home
