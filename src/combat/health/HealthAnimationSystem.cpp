/*
 * Turns finished damage into on-screen feedback. An entity holding both Damage and InflictedDamage
 * is one hit, and its applier names the unit on which the feedback appears. What describes the hit
 * (HitVisuals, AttackerHitEffect) is read from the hit entity, while the animator, injury, effect
 * points, token and canvas are read from the unit. Clip, effect and number are decided separately,
 * so a component missing for one does not hold back the others.
 */
#include "combat/health/HealthAnimationSystem.h"

#include <string>

#include "combat/battle/HitComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/effects/InjuryEffect.h"
#include "fx/IVFXPlayer.h"
#include "ui/common/IMessageDisplay.h"
#include "units/Unit.h"
#include "units/animation/UnitAnimator.h"
#include "units/canvas/UnitCanvasView.h"
#include "world/common/EffectsComponent.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;

HealthAnimationSystem::HealthAnimationSystem(std::shared_ptr<Ui::IMessageDisplay> messages,
                                             std::shared_ptr<Fx::IVFXPlayer> vfx)
    : messages_(std::move(messages)), vfx_(std::move(vfx)) {}

void HealthAnimationSystem::OnAwake() {
    filter_ = &World()->Filter().With<Damage>().With<InflictedDamage>().Build();
}

void HealthAnimationSystem::OnUpdate(float) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& animators = world.GetStash<Units::UnitAnimator>();
    auto& injuries = world.GetStash<InjuryEffect>();
    auto& visuals = world.GetStash<HitVisuals>();
    auto& effects = world.GetStash<Ecs::Common::EffectsComponent>();
    auto& hitEffects = world.GetStash<AttackerHitEffect>();
    auto& tokens = world.GetStash<Units::UnitLifecycleTokens>();
    auto& canvases = world.GetStash<Units::UnitCanvasComponent>();
    filter_->ForEachHolding(
        world.GetStash<Damage>(), world.GetStash<InflictedDamage>(),
        [&](Entity entity, Damage& damage, InflictedDamage& inflicted) {
            // Despite its name, applier is the unit being hurt: clip, effect and number all land
            // on it. The hit is a separate entity, so the unit has to be checked for being alive
            // before its components are looked up.
            const Entity unit = damage.applier;
            if (!unit.IsAlive()) {
                return;
            }
            if (Units::UnitAnimator* animator = animators.TryGet(unit)) {
                if (const InjuryEffect* injury = injuries.TryGet(unit)) {
                    animator->AnimateInjury(injury->injuryType);
                }
            }
            const HitVisuals* visual = visuals.TryGet(entity);
            // Suppression silences only the effect; the injury clip and the number still appear. A
            // hit without HitVisuals counts as not suppressed.
            const bool suppressed = visual != nullptr && visual->shouldDisableRepeatedHitVfx;
            const Ecs::Common::EffectsComponent* unitEffects = effects.TryGet(unit);
            const AttackerHitEffect* hitEffect = hitEffects.TryGet(entity);
            if (!suppressed && vfx_ != nullptr && unitEffects != nullptr && hitEffect != nullptr) {
                Kestrel::Engine::GameObject* vfx = hitEffect->hitVfx.vfx.Get();
                Kestrel::Engine::Transform* point = unitEffects->GetPoint(hitEffect->hitVfx.point);
                if (vfx != nullptr && point != nullptr) {
                    const Units::UnitLifecycleTokens* token = tokens.TryGet(unit);
                    // The destroy token ties the effect to the life of the unit. A unit without
                    // one gets a default token, which nothing here cancels.
                    vfx_->PlayVfx(*vfx, *point, 1.0f, token != nullptr ? token->destroyToken : Kestrel::CancellationToken{});
                }
            }
            if (const Units::UnitCanvasComponent* canvas = canvases.TryGet(unit); canvas != nullptr && messages_ != nullptr) {
                if (Kestrel::Engine::Transform* anchor = canvas->canvasPoint.Get()) {
                    // Damage is shown as a loss: 25 becomes "-25", while 0 stays "0". Widening
                    // before the minus sign matters because the lowest int has no positive
                    // counterpart in int.
                    messages_->DisplayMessage(std::to_string(-static_cast<long long>(inflicted.value)), *anchor);
                }
            }
        });
}

}  // namespace Cobbleton::Combat
