/*
 * Picks the target of the permanent hint arrow and records it in PermanentHintComponent, where
 * WorldTargetHighlighter reads it to avoid a second arrow on the same spot. OnAwake builds the
 * filters, OnUpdate decides whether a new choice is needed, and ChooseTarget ranks the candidates
 * and moves the arrow. The recorded target doubles as memory: choosing it again leaves the arrow
 * alone. Only the first player and the first holder found are used.
 */
#include "quests/hints/service/HintSystem.h"

#include <limits>

#include "buildings/construction/TileBuildingZoneProvider.h"
#include "combat/health/IsDeadFlag.h"
#include "content/comics/ComicsComponent.h"
#include "items/containers/ResourceContainerComponents.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "quests/hints/HintTargetComponent.h"
#include "quests/hints/PermanentHintComponent.h"
#include "stages/tiles/Tile.h"
#include "stages/tiles/TileView.h"
#include "units/movement/MovementComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"

namespace Cobbleton::Quest {

using Kestrel::Ecs::Entity;
using Transform = Ecs::Common::TransformComponent;

namespace {

// A line of the run's own (the client logger drops plain engine messages).
void Say(const std::string& line) {
    Kestrel::Engine::Debug::DefaultHandler()->LogFormat(Kestrel::Engine::LogType::Log, line);
}

// An unset reference counts as hidden, and the null test has to come before the call.
bool Shows(const Kestrel::Engine::Ref<Kestrel::Engine::GameObject>& holder) {
    return holder && holder->ActiveInHierarchy();
}

}  // namespace

HintSystem::HintSystem(std::shared_ptr<HintArrow::Pool> arrows) : arrows(std::move(arrows)) {}

void HintSystem::OnAwake() {
    world = World();
    // Dead targets and containers waiting to respawn are left out here, so ChooseTarget need not
    // test for them. IsKept repeats both tests because the remembered entity may have left this
    // filter since it was chosen.
    targets = &world->Filter()
                   .With<HintTargetComponent>()
                   .With<Ecs::Common::Activation::IsActive>()
                   .With<Transform>()
                   .Without<Combat::IsDeadFlag>()
                   .Without<Items::ResourceContainerRespawning>()
                   .Build();
    changed = &world->Filter().With<CurrentQuestChangedFrame>().Build();
    players = &world->Filter().With<Transform>().With<Units::ControlledByPlayer>().With<Units::MovementComponent>().Build();
    comics = &world->Filter().With<Content::ComicsComponent>().Build();
    holders = &world->Filter().With<PermanentHintComponent>().Build();
    // A container that has just respawned is a candidate again and may be nearer than the current
    // target, so it forces a new choice even while the player stands still.
    respawned = &world->Filter().With<HintTargetComponent>().With<Items::ResourceContainerRespawnFinishFrame>().Build();
}

void HintSystem::OnUpdate(float) {
    // The two begin() calls below rely on this test: neither filter may be empty when they are
    // dereferenced.
    if (!arrows || players->IsEmpty() || holders->IsEmpty()) {
        return;
    }
    const Entity player = *players->begin();
    const Entity holder = *holders->begin();
    // A quest change is handled before the movement test, so a player standing still gets a new
    // target too, unless comics are present. With no targets left, the recorded target is cleared
    // together with the arrow, so that WorldTargetHighlighter doesn't compare against an old
    // transform.
    if (!changed->IsEmpty()) {
        if (targets->IsEmpty()) {
            PermanentHintComponent& hint = world->GetStash<PermanentHintComponent>().Get(holder);
            hint.currentHintTarget = Entity{};
            hint.targetTransform = nullptr;
            if (arrows->IsPermanentObtained()) {
                arrows->DespawnArrow(arrows->PermanentArrow());
            }
        } else if (comics->IsEmpty()) {
            ChooseTarget(holder, player);
        }
        return;
    }
    if (!comics->IsEmpty() || targets->IsEmpty()) {
        return;
    }
    // A player who stands still keeps the arrow where it is while the target is usable and nothing
    // has respawned, which saves a scan over all targets.
    const bool isMoving = world->GetStash<Units::MovementComponent>().Get(player).isMoving;
    if (!isMoving && respawned->IsEmpty() &&
        IsKept(world->GetStash<PermanentHintComponent>().Get(holder).currentHintTarget)) {
        return;
    }
    ChooseTarget(holder, player);
}

// Aliveness is tested first, so the stashes are asked about living entities only. A false result
// makes OnUpdate search again without any movement.
bool HintSystem::IsKept(Entity target) const {
    return target.IsAlive() && world->GetStash<HintTargetComponent>().Has(target) &&
           !world->GetStash<Combat::IsDeadFlag>().Has(target) &&
           !world->GetStash<Items::ResourceContainerRespawning>().Has(target);
}

// False doesn't exclude a target, it only ranks it behind the active ones in ChooseTarget. That
// happens to a tile whose view has its constraints satisfied and to a building zone showing
// neither its price nor its condition balloon. A target with neither component is active.
bool HintSystem::IsActiveTarget(Entity target) const {
    if (const auto* tile = world->GetStash<Stages::Tile>().TryGet(target)) {
        if (tile->view && tile->view->IsConstraintsSatisfied()) {
            return false;
        }
    }
    if (const auto* zone = world->GetStash<Buildings::TileBuildingZoneComponent>().TryGet(target)) {
        if (!Shows(zone->priceContainer) && !Shows(zone->conditionBalloonParent)) {
            return false;
        }
    }
    return true;
}

void HintSystem::ChooseTarget(Entity holder, Entity player) {
    auto& transforms = world->GetStash<Transform>();
    auto& tags = world->GetStash<HintTargetComponent>();
    const Kestrel::Engine::Vector3 position = transforms.Get(player).Position();
    // Active override, active ordinary, override, ordinary: the first kind that has a target.
    Entity best[4];
    float bestDistance[4];
    bool found[4] = {false, false, false, false};
    for (const Entity target : *targets) {
        const Transform& transform = transforms.Get(target);
        // Skipping these keeps the dereference of the chosen target's transform valid further
        // down.
        if (transform.Transform() == nullptr) {
            continue;
        }
        // A lower kind wins whatever the distance. An active ordinary target gives 0 + 1 = 1 and
        // an inactive override gives 2 + 0 = 2, so the first is chosen even when it is farther
        // away.
        const int kind = (IsActiveTarget(target) ? 0 : 2) + (tags.Get(target).isOverrideTarget ? 0 : 1);
        // Squared distances sort like real ones without the root: 3 and 4 units compare as 9 and
        // 16. On a tie the strict comparison keeps the target met first.
        const float distance = (transform.Position() - position).SqrMagnitude();
        if (!found[kind] || distance < bestDistance[kind]) {
            best[kind] = target;
            bestDistance[kind] = distance;
            found[kind] = true;
        }
    }
    PermanentHintComponent& hint = world->GetStash<PermanentHintComponent>().Get(holder);
    for (int kind = 0; kind < 4; ++kind) {
        if (!found[kind]) {
            continue;
        }
        const Entity chosen = best[kind];
        if (chosen == hint.currentHintTarget) {
            return;
        }
        Kestrel::Engine::Transform& transform = *transforms.Get(chosen).Transform();
        hint.currentHintTarget = chosen;
        hint.targetTransform = &transform;
        float offsetY = 0;
        if (const auto* physics = world->GetStash<Ecs::Common::PhysicsComponent>().TryGet(chosen)) {
            offsetY = physics->height;
        }
        // A highlight may already have put the manual arrow over this transform. It is taken away
        // so that two arrows don't stand on one target.
        if (arrows->IsManualObtained() && arrows->ManualArrow().CurrentTarget() == &transform) {
            arrows->DespawnArrow(arrows->ManualArrow());
        }
        arrows->PermanentArrow().SetTarget(transform, offsetY);
        Say("cobbleton: the permanent hint arrow points at " + transform.GetGameObject().Name());
        return;
    }
    hint.currentHintTarget = Entity{};
    hint.targetTransform = nullptr;
}

void HintSystem::Dispose() {
    // Only the permanent arrow is given back here; the manual one is left to the highlight that
    // aimed it.
    if (arrows && arrows->IsPermanentObtained()) {
        arrows->DespawnArrow(arrows->PermanentArrow());
    }
}

}  // namespace Cobbleton::Quest
