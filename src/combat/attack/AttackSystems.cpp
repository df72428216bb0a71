/*
 * Runs a unit's attack as a cycle whose time01 grows from 0 to 1. The preparation system puts an
 * AttackProcess on a ready unit, and the process system advances it, raises DoAttackFrame when the
 * clip's pointer is reached, and removes it at 1. AttackCooldownFlag marks a cycle that has
 * already struck, and AttackBlockFlag breaks one that has not. The ranged system only sets that
 * block, so it has to run before the process system for the break to fall in the same frame.
 * Start, strike and break are announced through one-frame components registered for cleanup here.
 */
#include "combat/attack/AttackSystems.h"

#include <set>
#include <tuple>

#include <fmt/format.h>

#include "combat/attack/AttackComponent.h"
#include "combat/attack/AttackProcess.h"
#include "combat/components/CombatComponents.h"
#include "combat/telegraphs/TelegraphComponents.h"
#include "platform/engine/Debug.h"
#include "units/animation/UnitAnimator.h"
#include "units/components/PlayerComponents.h"
#include "units/movement/MovementComponents.h"
#include "units/stats/StatsComponents.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {

using Ecs::Common::Animations::AnimatorClipTimings;
using Kestrel::Ecs::Entity;

void MissingTimingLog::OnAwake(Kestrel::Ecs::World& world) {
    players_ = &world.GetStash<Units::PlayerUnitStateComponent>();
    enemies_ = &world.GetStash<EnemyUnitComponent>();
}

// Picks the entity that stands for the unit's model, then logs only if the pair of that entity and
// the key is new. A unit that is neither player nor enemy, or whose template is null, stands for
// itself and so gets a line of its own.
void MissingTimingLog::Report(Entity unit, std::string_view key, std::string_view message) {
    // Units of one model share their timings, so one line per model is enough.
    Entity owner = unit;
    if (const auto* player = players_->TryGet(unit); player != nullptr && !player->template_.IsNull()) {
        owner = player->template_;
    } else if (const auto* enemy = enemies_->TryGet(unit);
               enemy != nullptr && !enemy->templateEntity.IsNull()) {
        owner = enemy->templateEntity;
    }
    // Shared by the systems of every world: the preparation and the cycle report one key once.
    static std::set<std::tuple<std::uint32_t, std::uint64_t, std::string>, std::less<>> reported;
    // The world id is part of the tuple because entity ids are compared as plain numbers, and two
    // worlds may hold the same one. The message is not part of it: a second message for the same
    // owner and key is dropped.
    if (reported.emplace(owner.worldId, owner.Id().Value(), std::string(key)).second) {
        Kestrel::Engine::Debug::LogError(fmt::format("{}{}", message, key));
    }
}

// The bonus scales the base speed, so a bonus of -1 gives 0 and a lower one gives a negative
// speed. Callers must treat a result of 0 or less as no cycle at all.
float AttackSpeedOf(const AttackComponent& attack, const Units::UnitStatsComponent* stats) {
    const float bonus = stats != nullptr ? stats->modifiedStats.attackSpeedPercentage : 0.0f;
    return attack.speed + attack.speed * bonus;
}

void AttackPreparationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // Excluding AttackProcess keeps a unit to one cycle at a time, since a new process would put
    // time01 back to 0. A unit becomes eligible again once the process system has removed both its
    // process and its cooldown.
    filter_ = &world.Filter()
                   .With<AttackComponent>()
                   .With<AnimatorClipTimings>()
                   .Without<AttackBlockFlag>()
                   .Without<AttackProcess>()
                   .Without<AttackCooldownFlag>()
                   .Build();
    attacks_ = &world.GetStash<AttackComponent>();
    timings_ = &world.GetStash<AnimatorClipTimings>();
    stats_ = &world.GetStash<Units::UnitStatsComponent>();
    processes_ = &world.GetStash<AttackProcess>();
    started_ = &world.GetStash<StartAttackFrame>();
    drawers_ = &world.GetStash<ShowAttackFillDrawer>();
    visuals_ = &world.GetStash<AttackFillVisual>();
    transforms_ = &world.GetStash<Ecs::Common::TransformComponent>();
    physics_ = &world.GetStash<Ecs::Common::PhysicsComponent>();
    missing_.OnAwake(world);
    // This class only adds StartAttackFrame; the registration is what gets it removed again, so
    // that it marks a single frame.
    Ecs::Extensions::RegisterOneFrameFilter<StartAttackFrame>(world,
                                                              Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

void AttackPreparationSystem::OnUpdate(float) {
    filter_->ForEach(*attacks_, *timings_,
                     [this](Entity unit, AttackComponent& attack, AnimatorClipTimings& timings) {
                         bool exists = false;
                         // Checked before anything is set on the unit: without this timing the
                         // cycle would have no hit moment, so it is not started and no start is
                         // announced.
                         timings.GetTiming(Units::UnitAnimator::AttackTimingKey, exists);
                         if (!exists) {
                             missing_.Report(unit, Units::UnitAnimator::AttackTimingKey);
                             return;
                         }
                         const float speed = AttackSpeedOf(attack, stats_->TryGet(unit));
                         if (speed <= 0) {
                             // No weapon has set a speed (an unarmed unit): a cycle could never end.
                             return;
                         }
                         // The speed is stored in the process and not read afresh each frame;
                         // later stat changes reach it through the speed step of
                         // AttackProcessSystem. The timing key is stored too, so the hit step
                         // looks up the same timing that was checked here.
                         AttackProcess process;
                         process.timingKey = Units::UnitAnimator::AttackTimingKey;
                         process.speed = speed;
                         process.time01 = 0;
                         processes_->Set(unit, std::move(process));
                         started_->TryAdd(unit);
                         ShowTelegraph(unit, attack);
                     });
}

// Does nothing unless the unit has a drawer and a live transform. Place and direction are read
// once, at the start of the cycle.
void AttackPreparationSystem::ShowTelegraph(Entity unit, const AttackComponent& attack) {
    const ShowAttackFillDrawer* show = drawers_->TryGet(unit);
    const Ecs::Common::TransformComponent* transform = transforms_->TryGet(unit);
    if (show == nullptr || !show->attackFillDrawer || transform == nullptr || transform->Transform() == nullptr) {
        return;
    }
    const auto* physics = physics_->TryGet(unit);
    // The reach is measured from the unit's centre, so its own radius is added: a range of 2 and a
    // radius of 0.5 draw 2.5, and a unit without physics draws 2.
    visuals_->Set(unit, AttackFillVisual{show->attackFillDrawer, attack.range + (physics != nullptr ? physics->radius : 0.0f),
                                         attack.spread, transform->Transform()->Position(),
                                         transform->Transform()->Forward()});
}

void RangedAttackProcessSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // Excluding AttackCooldownFlag limits this to cycles that have not struck yet, so a unit may
    // move after its shot without being blocked by this system.
    filter_ = &world.Filter()
                   .With<AttackProcess>()
                   .With<HasRangeWeaponFlag>()
                   .With<Units::MovementComponent>()
                   .Without<LuckyAttackFlag>()
                   .Without<AttackCooldownFlag>()
                   .Build();
    movement_ = &world.GetStash<Units::MovementComponent>();
    blocks_ = &world.GetStash<AttackBlockFlag>();
}

void RangedAttackProcessSystem::OnUpdate(float) {
    filter_->ForEach(*movement_, [this](Entity unit, Units::MovementComponent& movement) {
        if (movement.isMoving) {
            // The cycle is not removed here. The flag makes the unit match breakFilter_ in
            // AttackProcessSystem, which removes the process and raises BreakAttackFrame in one
            // place.
            blocks_->TryAdd(unit);
        }
    });
}

void AttackProcessSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // A blocked unit that has already struck does not match, so its cycle runs on to 1 and clears
    // its cooldown there.
    breakFilter_ =
        &world.Filter().With<AttackProcess>().With<AttackBlockFlag>().Without<AttackCooldownFlag>().Build();
    speedFilter_ = &world.Filter().With<AttackProcess>().With<Units::UnitStatsUpdatedFrame>().Build();
    processFilter_ = &world.Filter().With<AttackProcess>().Build();
    // The cooldown exclusion is what limits a cycle to one strike: time01 stays past the pointer
    // for the rest of the cycle, and the flag takes the unit out of this filter.
    hitFilter_ = &world.Filter()
                      .With<AttackProcess>()
                      .With<AnimatorClipTimings>()
                      .Without<AttackCooldownFlag>()
                      .Without<AttackBlockFlag>()
                      .Build();
    attacks_ = &world.GetStash<AttackComponent>();
    processes_ = &world.GetStash<AttackProcess>();
    stats_ = &world.GetStash<Units::UnitStatsComponent>();
    timings_ = &world.GetStash<AnimatorClipTimings>();
    cooldowns_ = &world.GetStash<AttackCooldownFlag>();
    strikes_ = &world.GetStash<DoAttackFrame>();
    breaks_ = &world.GetStash<BreakAttackFrame>();
    missing_.OnAwake(world);
    Ecs::Extensions::RegisterOneFrameFilter<DoAttackFrame>(world,
                                                           Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<BreakAttackFrame>(world,
                                                              Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

void AttackProcessSystem::OnUpdate(float deltaTime) {
    // The other three filters also require AttackProcess, so when this one is empty no step has
    // work to do.
    if (processFilter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    // Each step sees what the previous one changed.
    breakFilter_->ForEach(*processes_, [this](Entity unit, AttackProcess&) {
        processes_->Remove(unit);
        breaks_->TryAdd(unit);
    });
    // Applies the removals to the filters, so that the steps below no longer visit the broken
    // cycles.
    world.Commit();
    // Only units whose stats changed this frame are recomputed. time01 is kept, so a cycle at 0.4
    // goes on from 0.4 at the new speed.
    speedFilter_->ForEach(*processes_, [this](Entity unit, AttackProcess& process) {
        if (const AttackComponent* attack = attacks_->TryGet(unit)) {
            process.speed = AttackSpeedOf(*attack, stats_->TryGet(unit));
        }
    });
    // A cycle that lost its speed (its weapon taken off, a bonus of -100 %) would never end: it breaks.
    processFilter_->ForEach(*processes_, [this](Entity unit, AttackProcess& process) {
        if (process.speed <= 0) {
            processes_->Remove(unit);
            // The cooldown must go with the process. It is otherwise cleared only when a cycle
            // reaches 1, and a flag left behind would keep the unit out of the preparation filter.
            cooldowns_->Remove(unit);
            breaks_->TryAdd(unit);
        }
    });
    world.Commit();
    processFilter_->ForEach(*processes_, [deltaTime](Entity, AttackProcess& process) {
        // Speed is in cycles per unit of time: at speed 2 a delta of 0.1 adds 0.2, so a full cycle
        // takes 0.5.
        process.time01 += process.speed * deltaTime;
    });
    hitFilter_->ForEach(*processes_, *timings_,
                        [this](Entity unit, AttackProcess& process, AnimatorClipTimings& timings) {
                            bool exists = false;
                            const auto* timing = timings.GetTiming(process.timingKey, exists);
                            if (!exists) {
                                // The timing went away mid-cycle (a wearable's override taken off): the cycle
                                // cannot strike, so it breaks instead of running on without a hit moment.
                                missing_.Report(unit, process.timingKey);
                                processes_->Remove(unit);
                                breaks_->TryAdd(unit);
                                return;
                            }
                            // The test is "at or past" because a frame rarely lands exactly on the
                            // pointer. With a pointer of 0.5, a step from 0.4 to 0.6 strikes, and
                            // the cooldown set here keeps the next step to 0.8 from striking
                            // again.
                            if (process.time01 >= timing->pointer) {
                                cooldowns_->TryAdd(unit);
                                strikes_->TryAdd(unit);
                            }
                        });
    // Cycles broken for a missing timing leave the filter here, before the end step runs.
    world.Commit();
    // Comes after the hit step, so a long frame that jumps from 0.3 to 1.2 strikes first and ends
    // second. The part above 1 is dropped, as the next cycle starts from 0.
    processFilter_->ForEach(*processes_, [this](Entity unit, AttackProcess& process) {
        if (process.time01 >= 1) {
            processes_->Remove(unit);
            cooldowns_->Remove(unit);
        }
    });
}

}  // namespace Cobbleton::Combat
