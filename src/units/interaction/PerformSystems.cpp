/*
 * Runs tool work as repeating cycles. After a preparation delay a unit picks targets from its
 * current collisions, and its progress performTime01 then climbs from 0 to 1 at the tool's speed.
 * When the progress reaches the clip's pointer, one PerformAction event is sent out.
 * IsPerformingFlag marks a running cycle and PerformCooldownFlag one whose hit is done; both are
 * cleared at the end so that the next cycle can start. The animation system answers
 * StartPerformFrame, which lives only for the frame of the start.
 */
#include "units/interaction/PerformSystems.h"

#include <fmt/format.h>

#include <set>
#include <tuple>

#include "combat/health/IsDeadFlag.h"
#include "fx/IVFXPlayer.h"
#include "items/tools/ToolComponents.h"
#include "items/components/ToolStateComponent.h"
#include "platform/engine/Debug.h"
#include "platform/engine/scenes/RecordJson.h"
#include "platform/json/Reader.h"
#include "units/Unit.h"
#include "units/animation/UnitAnimator.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractableComponent.h"
#include "units/interaction/PerformComponent.h"
#include "units/interaction/PerformWork.h"
#include "units/wearables/WearableRequests.h"
#include "world/common/EffectsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {

using Ecs::Common::TransformComponent;
using Ecs::Common::Animations::AnimatorClipTimings;
using Kestrel::Ecs::Entity;
using Kestrel::Ecs::FilterBuilder;

namespace {

using Kestrel::Engine::ReadLocalized;

constexpr const char* PerformCastEffect = "perform_cast";

// The common conditions of the four work filters. The components required here are what lets
// TryStartPerform use Get without a check.
FilterBuilder Performers(Kestrel::Ecs::World& world) {
    FilterBuilder builder = world.Filter();
    builder.With<TransformComponent>()
        .With<CollisionUpdateFrame>()
        .With<PerformComponent>()
        .With<AnimatorClipTimings>()
        .Without<Combat::IsDeadFlag>();
    return builder;
}

// Kinds 0 to 4 pass; a value such as -1 or 5 is refused before ToClipKey has to map it.
bool ValidKind(Items::ToolPerformType type) {
    const int value = static_cast<int>(type);
    return value >= 0 && value <= 4;
}

}  // namespace

void PerformSystemSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("performDelay", performDelay);
    reader("upgradeToolHintDelay", upgradeToolHintDelay);
    ReadLocalized(reader, "shouldUpgradeToolMessage", shouldUpgradeToolMessage);
    ReadLocalized(reader, "toolLevelCaption", toolLevelCaption);
}

// --- Preparation ---

PerformPreparationSystem::PerformPreparationSystem(std::shared_ptr<PerformSystemSettings> settings)
    : settings_(std::move(settings)) {}

void PerformPreparationSystem::OnAwake() { preparing_ = &World()->Filter().With<PerformPreparation>().Build(); }

void PerformPreparationSystem::OnUpdate(float deltaTime) {
    auto& preparations = World()->GetStash<PerformPreparation>();
    // Without settings the delay is 0, so the preparation ends in the first update that sees it.
    const float delay = settings_ ? settings_->performDelay : 0;
    for (const Entity entity : *preparing_) {
        PerformPreparation* preparation = preparations.TryGet(entity);
        if (preparation == nullptr) {
            continue;
        }
        preparation->time += deltaTime;
        // With a delay of 0.5 and steps of 0.2, the third step reaches 0.6 and removes the
        // component, which lets the start filter match the unit.
        if (preparation->time >= delay) {
            preparations.Remove(entity);
        }
    }
}

// --- Work cycles ---

void PerformSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<StartPerformFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    start_ = &Performers(world)
                  .With<CollisionDataReady>()
                  .Without<PerformPreparation>()
                  .Without<IsPerformingFlag>()
                  .Without<PerformBlockFlag>()
                  .Build();
    // Only a cycle before its hit can be broken. Once PerformCooldownFlag is set, a blocked unit
    // still plays its cycle to the end, because the progress filter does not look at the block.
    break_ = &Performers(world)
                  .With<IsPerformingFlag>()
                  .With<CollisionDataReady>()
                  .With<PerformBlockFlag>()
                  .Without<PerformCooldownFlag>()
                  .Build();
    progress_ = &Performers(world).With<IsPerformingFlag>().Build();
    hit_ = &Performers(world).With<IsPerformingFlag>().Without<PerformCooldownFlag>().Build();
}

// Checks that the unit can work with this tool and returns the hit point of the clip and the
// tool's speed. The outputs are written only on success. It is called again in the progress and
// hit steps, so a tool lost or changed during a cycle is noticed there.
bool PerformSystem::TryGetPointer(Entity entity, Entity tool, float& pointer, float& speed) {
    Kestrel::Ecs::World& world = *World();
    const char* reason = nullptr;
    const Items::ToolComponent* values =
        world.IsAlive(tool) ? world.GetStash<Items::ToolComponent>().TryGet(tool) : nullptr;
    const AnimatorClipTimings* timings = world.GetStash<AnimatorClipTimings>().TryGet(entity);
    const Ecs::Common::Animations::ClipTiming* timing = nullptr;
    if (values == nullptr) {
        reason = "the tool has no values";
    } else if (!ValidKind(values->performType)) {
        // Written as a negated comparison so that a NaN speed is refused along with 0 and negative
        // ones.
        reason = "its kind of work has no clip";
    } else if (!(values->performSpeed > 0)) {
        reason = "its speed is not above 0";
    } else {
        bool exists = false;
        timing = timings != nullptr ? timings->GetTiming(Items::ToClipKey(values->performType), exists) : nullptr;
        if (!exists || timing == nullptr) {
            reason = "the unit has no clip timing for its kind of work";
        }
    }
    if (reason != nullptr) {
        // Said once per unit, tool and reason; the unit just does not work with it.
        static std::set<std::tuple<std::uint32_t, std::uint64_t, std::uint64_t, const char*>> reported;
        // The reason is compared by address, which works while it is a string literal; a text
        // built on each call would be a new key and be logged again.
        if (reported.emplace(entity.worldId, entity.Id().Value(), tool.Id().Value(), reason).second) {
            const Items::ToolStateComponent* state =
                world.IsAlive(tool) ? world.GetStash<Items::ToolStateComponent>().TryGet(tool) : nullptr;
            Kestrel::Engine::Debug::LogError(fmt::format("Unit {} cannot work with the tool \"{}\": {}",
                                                         entity.Id().Value(),
                                                         state != nullptr ? state->id : std::string(), reason));
        }
        return false;
    }
    pointer = timing->pointer;
    speed = values->performSpeed;
    return true;
}

// Gathers the workable collisions, lets the nearest one decide the kind of work, and starts a
// cycle with the tool for that kind. When any step fails no flag is set, so the unit is tried
// again in the next update.
void PerformSystem::TryStartPerform(Entity entity) {
    Kestrel::Ecs::World& world = *World();
    PerformComponent& perform = world.GetStash<PerformComponent>().Get(entity);
    const CollisionUpdateFrame& frame = world.GetStash<CollisionUpdateFrame>().Get(entity);
    auto& transforms = world.GetStash<TransformComponent>();
    auto& interactables = world.GetStash<InteractableComponent>();

    PerformTargets::List& targets = perform.performEntities.Get();
    // The list is refilled in place because events share it; it must not be swapped for a new one.
    targets.clear();
    if (frame.activeCollision) {
        for (const Entity other : *frame.activeCollision) {
            if (!IsAliveEntity(other)) {
                Kestrel::Engine::Debug::LogError(
                    fmt::format("{} содержит невалидную энтити. EntityId {}", "CollisionUpdateFrame",
                                other.IsNull() ? std::string() : std::to_string(other.Id().Value())));
                continue;
            }
            // The transform is required here because the distance search below reads it without a
            // check.
            if (QualifiesForWork(world, perform, other) && transforms.Has(other)) {
                targets.push_back(other);
            }
        }
    }
    if (targets.empty()) {
        return;
    }
    const Kestrel::Engine::Vector3 own = transforms.Get(entity).Position();
    Entity closest;
    float best = 0;
    for (const Entity target : targets) {
        const Kestrel::Engine::Vector3 at = transforms.Get(target).Position();
        const Kestrel::Engine::Vector3 d{at.x - own.x, at.y - own.y, at.z - own.z};
        const float distance = d.SqrMagnitude();
        // The strict comparison keeps the first target found when two are equally far. Squared
        // distances are enough for ordering: 3 and 2 units away compare as 9 and 4.
        if (closest.IsNull() || distance < best) {
            closest = target;
            best = distance;
        }
    }
    const Items::ToolPerformType kind = interactables.Get(closest).requiredTool;
    // Goes backwards so that an erase does not shift entries still to be visited. If the kinds are
    // A, B, A and the nearest is an A, index 1 is removed and the two A targets keep their order.
    for (std::size_t i = targets.size(); i-- > 0;) {
        if (interactables.Get(targets[i]).requiredTool != kind) {
            targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const Entity tool = perform.GetTool(kind);
    float pointer = 0;
    float speed = 0;
    if (!TryGetPointer(entity, tool, pointer, speed)) {
        // Keeps the component from holding targets of a cycle that never began.
        targets.clear();
        return;
    }
    // Only a change of tool marks the entity dirty; further cycles with the same tool do not.
    if (tool != perform.tool) {
        perform.tool = tool;
        Ecs::Extensions::SetDirty(entity);
    }
    // The progress is not reset here: each of the three places that end a cycle sets it to 0, and
    // a new one must do the same.
    world.GetStash<IsPerformingFlag>().Set(entity, {});
    world.GetStash<ShowWearableRequest>().Set(entity, {tool});
    // Carries the kind and speed along, so the animation system need not look up the tool.
    world.GetStash<StartPerformFrame>().Set(entity, {kind, speed});
}

void PerformSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    auto& performs = world.GetStash<PerformComponent>();
    auto& performing = world.GetStash<IsPerformingFlag>();
    auto& cooldowns = world.GetStash<PerformCooldownFlag>();

    for (const Entity entity : *start_) {
        TryStartPerform(entity);
    }
    for (const Entity entity : *break_) {
        // No cooldown flag has to be removed, because the filter takes only cycles without one.
        performs.Get(entity).performTime01 = 0;
        performing.Remove(entity);
    }
    // The later steps read the flags as they stand, so a cycle broken above does not progress.
    float pointer = 0;
    float speed = 0;
    for (const Entity entity : *progress_) {
        if (!performing.Has(entity)) {
            continue;
        }
        PerformComponent& perform = performs.Get(entity);
        if (!TryGetPointer(entity, perform.tool, pointer, speed)) {
            // The tool went away or changed mid-cycle: the cycle ends.
            perform.performTime01 = 0;
            cooldowns.Remove(entity);
            performing.Remove(entity);
            continue;
        }
        // Speed is in cycles per second: at speed 2 a step of 0.25 adds 0.5, so two steps complete
        // a cycle. Anything above 1 is dropped and the next cycle begins at 0.
        perform.performTime01 += speed * deltaTime;
        if (perform.performTime01 >= 1) {
            perform.performTime01 = 0;
            // Without this the next cycle would count as having hit already and would send no
            // event.
            cooldowns.Remove(entity);
            performing.Remove(entity);
        }
    }
    for (const Entity entity : *hit_) {
        if (!performing.Has(entity) || cooldowns.Has(entity)) {
            continue;
        }
        PerformComponent& perform = performs.Get(entity);
        // The pointer is on the same 0 to 1 scale as the progress: with a pointer of 0.4, a
        // progress of 0.3 waits and 0.5 hits.
        if (!TryGetPointer(entity, perform.tool, pointer, speed) || perform.performTime01 < pointer) {
            continue;
        }
        const Entity event = Ecs::Extensions::CreateOneFrameEntity(world);
        // The targets are those chosen at the start of the cycle and are not checked again here,
        // so one of them may be gone by now.
        world.GetStash<PerformAction>().Set(event, {entity, perform.tool, perform.performEntities});
        // Limits the cycle to one event, although the progress stays past the pointer in the
        // following updates.
        cooldowns.Set(entity, {});
    }
}

// --- Animation ---

PerformAnimationSystem::PerformAnimationSystem(std::shared_ptr<Fx::IVFXPlayer> vfxPlayer)
    : vfxPlayer_(std::move(vfxPlayer)) {}

void PerformAnimationSystem::OnAwake() { started_ = &World()->Filter().With<StartPerformFrame>().Build(); }

void PerformAnimationSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& frames = world.GetStash<StartPerformFrame>();
    for (const Entity entity : *started_) {
        const StartPerformFrame* frame = frames.TryGet(entity);
        const AnimatorClipTimings* timings = world.GetStash<AnimatorClipTimings>().TryGet(entity);
        if (frame == nullptr || timings == nullptr || !ValidKind(frame->performType)) {
            continue;
        }
        bool exists = false;
        const auto* timing = timings->GetTiming(Items::ToClipKey(frame->performType), exists);
        if (!exists || timing == nullptr) {
            continue;
        }
        if (UnitAnimator* animator = world.GetStash<UnitAnimator>().TryGet(entity)) {
            // The speed is set before the clip is triggered, using the clip's own duration and the
            // speed from the start frame.
            animator->SetPerformAnimationSpeed(timing->duration, frame->performSpeed);
            animator->AnimatePerform();
        }
        const auto* effects = world.GetStash<Ecs::Common::EffectsComponent>().TryGet(entity);
        // The cast effect is optional: the animation above has already been triggered when a
        // missing effect ends the step here.
        if (effects == nullptr || !vfxPlayer_) {
            continue;
        }
        bool hasEffect = false;
        const Fx::PointedVFX& effect = effects->GetEffect(PerformCastEffect, hasEffect);
        // An effect that was not found leaves the point null, so the check below skips it.
        Kestrel::Engine::Transform* point = hasEffect ? effects->GetPoint(effect.point) : nullptr;
        Kestrel::Engine::GameObject* vfx = effect.vfx.Get();
        if (point == nullptr || vfx == nullptr) {
            continue;
        }
        const UnitLifecycleTokens* tokens = world.GetStash<UnitLifecycleTokens>().TryGet(entity);
        // The effect gets the unit's destroy token; a unit without lifecycle tokens passes a
        // default one, which is not tied to its destruction.
        vfxPlayer_->PlayVfx(*vfx, *point, frame->performSpeed,
                            tokens != nullptr ? tokens->destroyToken : Kestrel::CancellationToken{});
    }
}

}  // namespace Cobbleton::Units
