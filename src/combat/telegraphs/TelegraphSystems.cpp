/*
 * Keeps three kinds of combat visuals in step with unit state: reach circles, attack fills and
 * skill effects. Components carry the work: a request or a wanted value sits on the unit, a system
 * makes the visual and records it on the unit, and later updates refresh or end it. Circles are
 * instantiated and destroyed, whereas fill drawers are borrowed from a pool and go back to it
 * under the template they were taken with. The fill follows the time of the running skill or
 * attack, and it ends when the blow lands, the skill is invoked or the unit dies.
 */
#include "combat/telegraphs/TelegraphSystems.h"

#include <algorithm>

#include "app/helpers/ComponentPoolManager.h"
#include "combat/AttackFillDrawer.h"
#include "combat/attack/AttackProcess.h"
#include "combat/battle/BattleState.h"
#include "combat/death/DeathComponents.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/skills/SkillComponents.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/telegraphs/AttackFillDrawers.h"
#include "combat/telegraphs/TelegraphComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "fx/IVFXPlayer.h"
#include "items/carry/CarryItemComponents.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/Template.h"
#include "world/common/TransformComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;

void AttackAreaDrawerSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    areas_ = &world.Filter().With<AttackAreaComponent>().Build();
    removals_ = &world.Filter().With<RemoveAttackAreaRequest>().Build();
    additions_ = &world.Filter().With<AddAttackAreaRequest>().Build();
}

void AttackAreaDrawerSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& areas = world.GetStash<AttackAreaComponent>();
    auto& turret = world.GetStash<OperatorInTurretFlag>();
    auto& dead = world.GetStash<IsDeadFlag>();
    auto& carrying = world.GetStash<Items::IsCarryingItem>();
    auto& battle = world.GetStash<InBattleStateFlag>();
    auto& targets = world.GetStash<TargetComponent>();
    areas_->ForEach(areas, [&](Entity unit, AttackAreaComponent& area) {
        // A circle whose object is gone is passed over; its component stays until a removal
        // request or a new addition.
        AttackAreaDrawer* drawer = area.attackAreaDrawer.Get();
        if (drawer == nullptr) {
            return;
        }
        // These three hide the circle even in battle or while the unit is chased.
        bool show = !turret.Has(unit) && !dead.Has(unit) && !carrying.Has(unit);
        if (show) {
            const TargetComponent* target = targets.TryGet(unit);
            // Being chased is enough, so the circle can show before the unit itself is in battle.
            show = battle.Has(unit) || (target != nullptr && !target->chasers.empty());
        }
        if (!show) {
            drawer->SetActive(false);
            return;
        }
        drawer->SetActive(true);
        // The circle does not turn with the unit: its start angle is a world angle.
        drawer->GetTransform().SetRotation(Kestrel::Engine::Quaternion::Identity());
        // Repeated on each update so that a changed radius is picked up; an equal one costs only a
        // comparison.
        drawer->SetRadius(area.radius);
    });

    // Removals run before additions, so a unit with both requests loses its old circle and ends up
    // with the new one.
    auto& removals = world.GetStash<RemoveAttackAreaRequest>();
    for (const Entity unit : *removals_) {
        if (const AttackAreaComponent* area = areas.TryGet(unit)) {
            if (AttackAreaDrawer* drawer = area->attackAreaDrawer.Get()) {
                Kestrel::Engine::Object::Destroy(&drawer->GetGameObject());
            }
            // Removed even when the drawer is already gone, so no empty entry stays behind.
            areas.Remove(unit);
        }
        removals.Remove(unit);
    }

    auto& additions = world.GetStash<AddAttackAreaRequest>();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    for (const Entity unit : *additions_) {
        // A copy, because the request is removed on the next line; it also keeps the template
        // alive through Instantiate.
        const AddAttackAreaRequest request = additions.Get(unit);
        additions.Remove(unit);
        const Ecs::Common::TransformComponent* transform = transforms.TryGet(unit);
        // The request is already gone here, so one that cannot be served is dropped, not retried,
        // and an existing circle stays.
        if (!request.attackAreaDrawer || transform == nullptr || transform->Transform() == nullptr) {
            continue;
        }
        if (const AttackAreaComponent* old = areas.TryGet(unit)) {
            // A second addition replaces the circle instead of leaving the first one behind.
            if (AttackAreaDrawer* drawer = old->attackAreaDrawer.Get()) {
                Kestrel::Engine::Object::Destroy(&drawer->GetGameObject());
            }
        }
        // Placed under the unit's transform so that it moves with the unit. The loop that sets its
        // radius and visibility has already run, so both are applied on the next update.
        AttackAreaDrawer& circle = Kestrel::Engine::Instantiate(*request.attackAreaDrawer, transform->Transform());
        areas.Set(unit, AttackAreaComponent{&circle, request.radius});
    }
}

AttackVisualSystem::AttackVisualSystem(std::shared_ptr<DrawerPool> pool) : pool_(std::move(pool)) {}

void AttackVisualSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // The two filters split units by whether they hold a drawer; Show moves a unit from the first
    // to the second.
    wanted_ = &world.Filter().With<AttackFillVisual>().Without<AttackFillVisualDrawer>().Build();
    shown_ = &world.Filter().With<AttackFillVisual>().With<AttackFillVisualDrawer>().Build();
}

bool AttackVisualSystem::IsDismissed(Entity unit) const {
    Kestrel::Ecs::World& world = *World();
    if (world.GetStash<ShouldDieFlag>().Has(unit) || world.GetStash<DoAttackFrame>().Has(unit) ||
        world.GetStash<InvokedSkillFlag>().Has(unit) || world.GetStash<IsDeadFlag>().Has(unit)) {
        return true;
    }
    // A blocked attack ends its telegraph, but not while a skill runs, since the skill is then
    // what drives the fill.
    return world.GetStash<AttackProcess>().Has(unit) && world.GetStash<AttackBlockFlag>().Has(unit) &&
           !world.GetStash<SkillProcess>().Has(unit);
}

// The unit must hold an AttackFillVisual and no drawer: a drawer already recorded would be
// overwritten without going back to the pool. Afterwards the unit has either a drawer or, when
// there was no template, neither component.
void AttackVisualSystem::Show(Entity unit) {
    Kestrel::Ecs::World& world = *World();
    const AttackFillVisual& value = world.GetStash<AttackFillVisual>().Get(unit);
    if (!value.drawerTemplate) {
        world.GetStash<AttackFillVisual>().Remove(unit);
        return;
    }
    std::shared_ptr<AttackFillDrawer> drawer = pool_->GetElement(value.drawerTemplate.get());
    drawer->Initialize(value);
    // The value is stored beside the drawer so that OnUpdate can notice a new attack and still
    // knows which template's pool the instance belongs to.
    world.GetStash<AttackFillVisualDrawer>().Set(unit, AttackFillVisualDrawer{value, std::move(drawer)});
}

void AttackVisualSystem::OnUpdate(float) {
    if (!pool_) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& visuals = world.GetStash<AttackFillVisual>();
    auto& drawers = world.GetStash<AttackFillVisualDrawer>();
    for (const Entity unit : *wanted_) {
        if (!visuals.Has(unit)) {
            continue;
        }
        // Checked before Show, so no drawer is borrowed for a telegraph that is already over.
        if (IsDismissed(unit)) {
            visuals.Remove(unit);
        } else {
            Show(unit);
        }
    }

    auto& skills = world.GetStash<SkillProcess>();
    auto& attacks = world.GetStash<AttackProcess>();
    auto& timings = world.GetStash<Ecs::Common::Animations::AnimatorClipTimings>();
    for (const Entity unit : *shown_) {
        AttackFillVisualDrawer* shown = drawers.TryGet(unit);
        if (shown == nullptr || !visuals.Has(unit)) {
            continue;
        }
        if (IsDismissed(unit)) {
            // Returned before the removal, because `shown` points into the component. The template
            // comes from the stored value, as the unit's current one may already name another.
            pool_->ReturnElement(shown->drawer, shown->attackFillVisual.drawerTemplate.get());
            drawers.Remove(unit);
            visuals.Remove(unit);
            continue;
        }
        if (!(visuals.Get(unit) == shown->attackFillVisual)) {
            // A new attack or cast: its own instance, from its own template's pool.
            pool_->ReturnElement(shown->drawer, shown->attackFillVisual.drawerTemplate.get());
            drawers.Remove(unit);
            Show(unit);
            // The old pointer died with the removed component. The result is null when the new
            // value had no template and Show dropped it.
            shown = drawers.TryGet(unit);
            if (shown == nullptr) {
                continue;
            }
        }
        float t = 0;
        float moment = 0;
        // When a skill and an attack are both present, the skill's time drives the fill.
        if (const SkillProcess* skill = skills.TryGet(unit)) {
            t = skill->time01;
            moment = skill->invokeEffectTiming;
        } else if (const AttackProcess* attack = attacks.TryGet(unit)) {
            const auto* clipTimings = timings.TryGet(unit);
            bool exists = false;
            const auto* timing = clipTimings != nullptr ? clipTimings->GetTiming(attack->timingKey, exists) : nullptr;
            // Without a timing for this attack the drawer stays up with the fill it last had.
            if (!exists || timing == nullptr) {
                continue;
            }
            t = attack->time01;
            moment = timing->pointer;
        } else {
            continue;
        }
        const float reach = shown->attackFillVisual.maxValue;
        // With a reach of 6 and a moment of 0.4, a time of 0.1 fills 1.5, and from 0.4 on the fill
        // stays at 6. A moment of 0 shows an empty fill instead of dividing by it.
        shown->drawer->Fill(moment == 0 ? 0.0f : reach * std::min(std::max(t / moment, 0.0f), 1.0f));
    }
}

SkillVfxSystem::SkillVfxSystem(std::shared_ptr<Fx::IVFXPlayer> vfx) : vfx_(std::move(vfx)) {}

void SkillVfxSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    casting_ = &world.Filter().With<SkillVfx>().With<SkillProcess>().Build();
    invoked_ = &world.Filter().With<SkillVfx>().With<InvokedSkillFlag>().Build();
    world.GetStash<SkillVfx>().MakeDisposing();
}

void SkillVfxSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& effects = world.GetStash<SkillVfx>();
    casting_->ForEachHolding(effects, [&](Entity, SkillVfx& effect) {
        // The cancellation source doubles as the mark that the cast effect has started, so the
        // effect plays once per component however many updates the cast lasts.
        if (effect.castVfxCancellation || !effect.castVfx) {
            return;
        }
        effect.castVfxCancellation.emplace();
        if (vfx_) {
            vfx_->PlayVfx(*effect.castVfx, effect.position, effect.rotation, effect.vfxMultiplier,
                          effect.castVfxCancellation->Token());
        }
    });
    // Runs after the cast loop, so a unit that is casting and invoked in the same update has its
    // cast effect started and then cancelled here.
    for (const Entity unit : *invoked_) {
        SkillVfx* effect = effects.TryGet(unit);
        if (effect == nullptr) {
            continue;
        }
        if (effect->castVfxCancellation) {
            // Has to precede the removal below, which takes the source away with the component.
            effect->castVfxCancellation->Cancel();
        }
        if (effect->invokeVfx && vfx_) {
            // Played at scale 1, not at vfxMultiplier, and with an empty token, so cancelling the
            // cast does not reach it.
            vfx_->PlayVfx(*effect->invokeVfx, effect->position, effect->rotation, 1.0f, {});
        }
        // Removed even when no invoke effect was played, so the next cast starts with a fresh
        // component and no old source.
        effects.Remove(unit);
    }
}

}  // namespace Cobbleton::Combat
