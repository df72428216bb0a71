/*
 * Decides when health bars should appear or disappear, without touching a view. It watches units
 * entering battle, leaving it or regenerating, and adds a one-frame show or hide request to the
 * unit. UnitCanvasSystem reads those requests and switches the bar.
 */
#include "units/canvas/UnitHealthBarStateSystem.h"

#include "combat/battle/BattleState.h"
#include "combat/health/HealthComponent.h"
#include "units/canvas/UnitCanvasView.h"
#include "world/ControlledByPlayer.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;

void UnitHealthBarStateSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // No side is asked for here, so enemies get their bar too, while the two filters below require
    // ControlledByPlayer.
    entered_ = &world.Filter().With<UnitCanvasComponent>().With<Combat::EnterBattleStateFrame>().Build();
    exited_ = &world.Filter()
                   .With<UnitCanvasComponent>()
                   .With<Combat::ExitBattleStateFrame>()
                   .With<ControlledByPlayer>()
                   .Build();
    // The battle flag is excluded so that regeneration which fills a unit up in mid-fight does not
    // hide its bar.
    regenerated_ = &world.Filter()
                        .With<UnitCanvasComponent>()
                        .With<Combat::HealthComponent>()
                        .With<Combat::HealthRegeneratedFrame>()
                        .With<ControlledByPlayer>()
                        .Without<Combat::InBattleStateFlag>()
                        .Build();
    // Also declared by the canvas system; a type registered twice is held once.
    Ecs::Extensions::RegisterOneFrameFilter<ShowHealthBarFrame>(world,
                                                                Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<HideHealthBarFrame>(world,
                                                                Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

void UnitHealthBarStateSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& show = world.GetStash<ShowHealthBarFrame>();
    auto& hide = world.GetStash<HideHealthBarFrame>();
    auto& health = world.GetStash<Combat::HealthComponent>();
    auto& canvases = world.GetStash<UnitCanvasComponent>();
    entered_->ForEach(canvases, [&](Entity entity, UnitCanvasComponent&) { show.TryAdd(entity); });
    // The exit filter does not ask for health, so it may be absent and the bar then stays. A unit
    // leaving battle wounded also keeps its bar, until a later regeneration finds it full.
    const auto hideIfFull = [&](Entity entity, UnitCanvasComponent&) {
        const Combat::HealthComponent* unitHealth = health.TryGet(entity);
        if (unitHealth != nullptr && unitHealth->IsFull()) {
            hide.TryAdd(entity);
        }
    };
    // A unit can match both filters in one update, which is why the request is added with TryAdd.
    exited_->ForEach(canvases, hideIfFull);
    regenerated_->ForEach(canvases, hideIfFull);
}

}  // namespace Cobbleton::Units
