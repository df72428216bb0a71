/*
 * Two late-update systems carry combat and stat data into each unit's UnitAnimator. The first one
 * turns the modified movement speed into a locomotion ratio for units matched by either of its two
 * filters. The second one sets the attack speed, plays the cast effect if there is one, and then
 * fires the normal or lucky attack trigger. The two share no state of their own and meet only in
 * the UnitAnimator component. The attack system also keeps a list of cancellation sources, one per
 * unit, which outlives a single update.
 */
#include "units/animation/UnitAnimationSystems.h"

#include <algorithm>

#include "combat/attack/AttackProcess.h"
#include "combat/health/IsDeadFlag.h"
#include "fx/IVFXPlayer.h"
#include "platform/engine/objects/GameObject.h"
#include "units/Unit.h"
#include "units/animation/UnitAnimator.h"
#include "units/stats/StatsComponents.h"
#include "world/common/EffectsComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;

void UnitAnimationsSyncSystem::OnAwake() {
    created_ = &World()->Filter().With<UnitCreatedFrame>().Build();
    updated_ = &World()->Filter().With<UnitStatsUpdatedFrame>().Build();
}

void UnitAnimationsSyncSystem::OnUpdate(float) {
    auto& animators = World()->GetStash<UnitAnimator>();
    auto& stats = World()->GetStash<UnitStatsComponent>();
    // A unit found by both filters is handled twice, which is harmless because the second pass
    // writes the same ratio again. Units lacking an animator or stats are skipped, as neither
    // component is part of the filters.
    for (Kestrel::Ecs::Filter* filter : {created_, updated_}) {
        if (filter->IsEmpty()) {
            continue;
        }
        for (const Entity unit : *filter) {
            UnitAnimator* animator = animators.TryGet(unit);
            const UnitStatsComponent* unitStats = stats.TryGet(unit);
            if (animator != nullptr && unitStats != nullptr) {
                animator->SetMovementAnimationSpeed(unitStats->modifiedStats.movementSpeed);
            }
        }
    }
}

UnitAttackAnimationSystem::UnitAttackAnimationSystem(std::shared_ptr<Fx::IVFXPlayer> vfx,
                                                     Kestrel::CancellationToken stageToken)
    : vfx_(std::move(vfx)), stageToken_(std::move(stageToken)) {}

void UnitAttackAnimationSystem::OnAwake() {
    // The components named here can be read with Get below without a check. Nothing in this system
    // removes StartAttackFrame, so a unit that still carries it on the next update has its trigger
    // set again.
    filter_ = &World()
                   ->Filter()
                   .With<UnitAnimator>()
                   .With<Ecs::Common::Animations::AnimatorClipTimings>()
                   .With<Combat::AttackProcess>()
                   .With<Combat::StartAttackFrame>()
                   .Without<Combat::IsDeadFlag>()
                   .Build();
}

void UnitAttackAnimationSystem::OnUpdate(float) {
    // Runs before the empty-filter return, so cancelled sources are dropped even when nobody
    // attacks. It also has to come before the lookup below, or a unit could be handed a token that
    // has already fired.
    std::erase_if(effectTokens_,
                  [](const EffectToken& token) { return token.source.IsCancellationRequested(); });
    if (filter_->IsEmpty()) {
        return;
    }
    auto& world = *World();
    auto& animators = world.GetStash<UnitAnimator>();
    auto& timings = world.GetStash<Ecs::Common::Animations::AnimatorClipTimings>();
    auto& processes = world.GetStash<Combat::AttackProcess>();
    auto& lucky = world.GetStash<Combat::LuckyAttackFlag>();
    auto& effects = world.GetStash<Ecs::Common::EffectsComponent>();
    auto& lifecycle = world.GetStash<UnitLifecycleTokens>();
    for (const Entity unit : *filter_) {
        const Combat::AttackProcess& process = processes.Get(unit);
        UnitAnimator& animator = animators.Get(unit);
        // The speed is written before the trigger further down, so the attack clip starts at this
        // attack's speed and not at the previous one's.
        animator.SetAttackAnimationSpeed(timings.Get(unit).GetTiming(process.timingKey).duration,
                                         process.speed);
        const bool isLucky = lucky.Has(unit);
        if (const auto* unitEffects = effects.TryGet(unit)) {
            bool exists = false;
            const Fx::PointedVFX& cast =
                isLucky ? unitEffects->GetLuckyAttackEffect(exists) : unitEffects->GetAttackEffect(exists);
            Kestrel::Engine::GameObject* vfx = cast.vfx.Get();
            // The point is looked up only for an effect that exists. A missing effect, object,
            // point or player skips just the effect; the attack animation is still triggered.
            Kestrel::Engine::Transform* at = exists ? unitEffects->GetPoint(cast.point) : nullptr;
            if (exists && vfx != nullptr && at != nullptr && vfx_) {
                auto token = std::find_if(effectTokens_.begin(), effectTokens_.end(),
                                          [&](const EffectToken& t) { return t.unit == unit; });
                // The source is made on the unit's first effect and reused for later ones. A unit
                // without UnitLifecycleTokens is linked to the None token, so its effects end with
                // the stage only.
                if (token == effectTokens_.end()) {
                    const UnitLifecycleTokens* tokens = lifecycle.TryGet(unit);
                    effectTokens_.push_back(
                        {unit, Kestrel::CancellationTokenSource::CreateLinkedTokenSource(
                                   stageToken_, tokens != nullptr ? tokens->destroyToken
                                                                  : Kestrel::CancellationToken::None())});
                    token = std::prev(effectTokens_.end());
                }
                vfx_->PlayVfx(*vfx, *at, process.speed, token->source.Token());
            }
        }
        if (isLucky) {
            animator.AnimateLuckyAttack();
        } else {
            animator.AnimateAttack();
        }
    }
}

}  // namespace Cobbleton::Units
