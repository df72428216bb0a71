/*
 * Carries units through falling asleep and waking. Each update first handles the sleep requests,
 * then the wake requests, which start an AwakeProcess, and last advances the running processes
 * until the clip's length has passed and AwokenFlag is set. Requests are flags that are removed
 * once handled, so each one acts once.
 */
#include "units/fsm/UnitSleep.h"

#include "platform/engine/Debug.h"
#include "units/animation/UnitAnimator.h"
#include "world/common/animations/AnimatorClipTimings.h"
#include "world/extensions/WorldExtensions.h"

#include <fmt/format.h>

#include <set>
#include <utility>

namespace Cobbleton::Units {

using Ecs::Common::Animations::AnimatorClipTimings;
using Kestrel::Ecs::Entity;

void UnitSleepSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<UnitAwakeFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    fallAsleep_ = &world.Filter().With<FallAsleepFlag>().Build();
    shouldAwake_ = &world.Filter().With<ShouldAwakeFlag>().Build();
    awaking_ = &world.Filter().With<AwakeProcess>().Build();
}

void UnitSleepSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    auto& animators = world.GetStash<UnitAnimator>();
    auto& fallAsleep = world.GetStash<FallAsleepFlag>();
    for (const Entity entity : *fallAsleep_) {
        // The animator is optional: a unit without one still has its request removed, so it is not
        // met again on every update.
        if (UnitAnimator* animator = animators.TryGet(entity)) {
            animator->AnimateSleep();
        }
        fallAsleep.Remove(entity);
    }
    auto& shouldAwake = world.GetStash<ShouldAwakeFlag>();
    auto& processes = world.GetStash<AwakeProcess>();
    auto& awakeFrames = world.GetStash<UnitAwakeFrame>();
    for (const Entity entity : *shouldAwake_) {
        if (UnitAnimator* animator = animators.TryGet(entity)) {
            animator->AnimateAwakening();
        }
        // A second request while waking starts the count again.
        processes.Set(entity, {0, AwakeTimingKey});
        shouldAwake.Remove(entity);
        awakeFrames.Set(entity, {});
    }
    auto& timings = world.GetStash<AnimatorClipTimings>();
    auto& awoken = world.GetStash<AwokenFlag>();
    for (const Entity entity : *awaking_) {
        AwakeProcess* process = processes.TryGet(entity);
        if (process == nullptr) {
            continue;
        }
        float duration = 0;
        // Stays false when the unit has no clip timings at all, which leads to the same branch as
        // a missing key.
        bool exists = false;
        const AnimatorClipTimings* clips = timings.TryGet(entity);
        const auto* timing = clips != nullptr ? clips->GetTiming(process->timingKey, exists) : nullptr;
        if (exists && timing != nullptr) {
            duration = timing->duration;
        } else {
            // A unit without the clip wakes as with a clip of 0 s; said once per unit.
            static std::set<std::pair<std::uint32_t, std::uint64_t>> reported;
            // The key holds the world as well, since entity ids may repeat between worlds. The set
            // is static and outlives any one system.
            if (reported.emplace(entity.worldId, entity.Id().Value()).second) {
                Kestrel::Engine::Debug::LogError(fmt::format("Unit {} has no \"{}\" clip timing: it wakes at once",
                                                             entity.Id().Value(), process->timingKey));
            }
        }
        // Time is compared before it is advanced: with a 1 s clip and steps of 0.5 s the checks
        // see 0, 0.5 and 1, and the unit wakes on the third. A duration of 0 ends at the first
        // check.
        if (process->time01 >= duration) {
            awoken.Set(entity, {});
            processes.Remove(entity);
        } else {
            process->time01 += deltaTime;
        }
    }
}

}  // namespace Cobbleton::Units
