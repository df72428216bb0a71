/*
 * Keeps the navigator pointed at the hunted mark, from a restored or collected item to the end of
 * the hunt and the saved state. The systems never call each other: they pass work through
 * components, with NavigatorPickup holding the target mark, NavigatorTarget flagging that mark,
 * and the dirty flag asking for a save. Initialization turns a restore request into those
 * components. The pickup system does the same for a collected item, turns the navigators every
 * frame and ends the hunt. Serialization then consumes the dirty flag and writes the mark id, or
 * none, into the stage's state.
 */
#include "content/treasure/NavigatorSystems.h"

#include "content/records/NavigatorState.h"
#include "content/treasure/TreasureComponents.h"
#include "items/pickups/PickupComponents.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/records/ExplorationStageState.h"
#include "world/common/TransformComponent.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Content {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

namespace {

// Navigators whose transform reference is empty are skipped. It is used for both on and off, and
// repeating it with the same value changes nothing.
void SetNavigatorsActive(World& world, Kestrel::Ecs::Filter& navigators, bool active) {
    auto& stash = world.GetStash<Navigator>();
    for (const Entity entity : navigators) {
        if (auto* transform = stash.Get(entity).transform.Get()) {
            transform->GetGameObject().SetActive(active);
        }
    }
}

bool AnyNavigatorActive(World& world, Kestrel::Ecs::Filter& navigators) {
    auto& stash = world.GetStash<Navigator>();
    for (const Entity entity : navigators) {
        if (auto* transform = stash.Get(entity).transform.Get(); transform != nullptr &&
                                                                  transform->GetGameObject().ActiveSelf()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The id is tested before it is dereferenced, and the state is fetched only once the repository
// reports having it. A state of another kind becomes null through the cast, so callers must test
// the result.
std::shared_ptr<Stages::ExplorationStageState> CurrentExplorationStageState(
    Stages::IStageStateRepository& repository, const Stages::CurrentStageProvider& stageProvider) {
    if (!stageProvider.Id() || !repository.HasStageState(*stageProvider.Id())) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<Stages::ExplorationStageState>(repository.GetStageState(*stageProvider.Id()));
}

// --- restore

void NavigatorInitializationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    requests = &world.Filter().With<NavigatorInitializationComponent>().Build();
    navigators = &world.Filter().With<Navigator>().Build();
}

void NavigatorInitializationSystem::OnUpdate(float) {
    // Requests are left in place while no navigator exists, so a mark restored before the
    // navigator object is handled in a later frame.
    if (requests->IsEmpty() || navigators->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<NavigatorInitializationComponent>();
    auto& marks = world.GetStash<TreasureMarkComponent>();
    for (const Entity request : *requests) {
        const Entity mark = stash.Get(request).markEntity;
        // The mark may have been removed between the request and this frame, so it is checked for
        // life before its component is read.
        const auto* component = world.IsAlive(mark) ? marks.TryGet(mark) : nullptr;
        if (component != nullptr && world.IsAlive(component->navigatorPrefab)) {
            // The target goes on the shared item entity, where a collected item will look it up.
            // It is not marked dirty, because the request itself was raised from the saved mark
            // id.
            world.GetStash<NavigatorPickup>().Set(component->navigatorPrefab, NavigatorPickup{mark});
            world.GetStash<NavigatorTarget>().Set(mark, {});
            SetNavigatorsActive(world, *navigators, true);
        }
        // Dropped even when the mark or its navigator item is gone, so each request is tried once.
        Ecs::Extensions::MarkToRemove(request);
    }
}

// --- pickup, facing, end of the hunt

NavigatorPickupSystem::NavigatorPickupSystem(std::shared_ptr<Stages::IStageStateRepository> repository,
                                             std::shared_ptr<Stages::CurrentStageProvider> stageProvider)
    : repository(std::move(repository)), stageProvider(std::move(stageProvider)) {}

void NavigatorPickupSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    collected = &world.Filter().With<Items::Pickup>().With<Items::PickupCollectionCompleteFrame>().Build();
    targets = &world.Filter().With<NavigatorTarget>().Build();
    navigators = &world.Filter().With<Navigator>().Build();
    dug = &world.Filter().With<DugTreasureMark>().Build();
}

void NavigatorPickupSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    if (!collected->IsEmpty()) {
        auto& pickups = world.GetStash<Items::Pickup>();
        auto& navigatorPickups = world.GetStash<NavigatorPickup>();
        for (const Entity entity : *collected) {
            // A pickup refers to its item's entity. Only an item carrying NavigatorPickup matters
            // here; other collected items are passed over.
            const Entity item = pickups.Get(entity).info.item.item;
            const auto* pickup = world.IsAlive(item) ? navigatorPickups.TryGet(item) : nullptr;
            if (pickup == nullptr) {
                continue;
            }
            // A mark that is gone gets no target flag. The item is still marked dirty below, and
            // the serializer then saves no id for it.
            if (world.IsAlive(pickup->target)) {
                world.GetStash<NavigatorTarget>().Set(pickup->target, {});
            }
            Ecs::Extensions::SetDirty(item);
            SetNavigatorsActive(world, *navigators, true);
        }
        // Applies the changes before `targets` is read below, so a mark flagged in this loop can
        // be faced in the same frame.
        world.Commit();
    }
    if (!targets->IsEmpty() && !navigators->IsEmpty()) {
        auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
        auto& stash = world.GetStash<Navigator>();
        for (const Entity target : *targets) {
            const auto* transform = transforms.TryGet(target);
            // Without a transform there is no position to face, so this target leaves the
            // navigators' rotation as it was.
            if (transform == nullptr || transform->Transform() == nullptr) {
                continue;
            }
            const Kestrel::Engine::Vector3 position = transform->Position();
            for (const Entity entity : *navigators) {
                if (auto* navigator = stash.Get(entity).transform.Get()) {
                    navigator->LookAt(position);
                }
            }
        }
    }
    if (dug->IsEmpty()) {
        return;
    }
    auto& dugMarks = world.GetStash<DugTreasureMark>();
    // One dug mark that is not final keeps the hunt going. With marks flagged false and true this
    // returns; once the false one is gone, the true one alone lets the end go ahead.
    for (const Entity mark : *dug) {
        if (!dugMarks.Get(mark).isFinalMark) {
            return;
        }
    }
    // A final dug mark can stay for many frames. After EndHunt the targets, the active navigators
    // and the saved id are all gone, so later frames stop here.
    if (targets->IsEmpty() && !AnyNavigatorActive(world, *navigators) && !HasSavedTarget()) {
        return;
    }
    EndHunt();
}

// Both dependencies are optional; without either one, nothing counts as saved and the end depends
// on targets and active navigators alone.
bool NavigatorPickupSystem::HasSavedTarget() const {
    if (!repository || !stageProvider) {
        return false;
    }
    const auto state = CurrentExplorationStageState(*repository, *stageProvider);
    return state && state->navigatorState && state->navigatorState->treasureMarkId.has_value();
}

void NavigatorPickupSystem::EndHunt() {
    Kestrel::Ecs::World& world = *World();
    SetNavigatorsActive(world, *navigators, false);
    if (!targets->IsEmpty()) {
        auto& stash = world.GetStash<NavigatorTarget>();
        for (const Entity target : *targets) {
            stash.Remove(target);
        }
    }
    // Clearing the save takes the same route as a pickup: a NavigatorPickup with no target, marked
    // dirty, which the serializer turns into an empty id. The entity is short-lived, so the
    // serializer has to see it before it is removed.
    const Entity cleared = Ecs::Extensions::CreateOneFrameEntity(world);
    world.GetStash<NavigatorPickup>().Set(cleared, NavigatorPickup{});
    Ecs::Extensions::SetDirty(cleared);
}

// --- saving

NavigatorSerializationSystem::NavigatorSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> repository,
                                                           std::shared_ptr<Stages::CurrentStageProvider> stageProvider)
    : repository(std::move(repository)), stageProvider(std::move(stageProvider)) {}

void NavigatorSerializationSystem::OnAwake() {
    dirty = &World()->Filter().With<NavigatorPickup>().With<Ecs::Database::IsDirtyFlag>().Build();
}

void NavigatorSerializationSystem::OnUpdate(float) {
    if (dirty->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const auto state = CurrentExplorationStageState(*repository, *stageProvider);
    auto& pickups = world.GetStash<NavigatorPickup>();
    auto& marks = world.GetStash<TreasureMarkComponent>();
    for (const Entity entity : *dirty) {
        if (state) {
            const Entity target = pickups.Get(entity).target;
            // A dead target, one without a mark component or one with an empty id all save as
            // none. Marks restored as dug have an empty id.
            const auto* mark = world.IsAlive(target) ? marks.TryGet(target) : nullptr;
            std::optional<std::string> markId;
            if (mark != nullptr && !mark->id.empty()) {
                markId = mark->id;
            }
            if (!state->navigatorState) {
                state->navigatorState = std::make_shared<NavigatorState>();
            }
            state->navigatorState->treasureMarkId = std::move(markId);
        }
        // Cleared even when there was no state to write to, so the entity is not processed again
        // until something marks it dirty.
        Ecs::Extensions::RemoveDirty(entity);
    }
}

}  // namespace Cobbleton::Content
