/*
 * Turns repair requests into running timers and finished timers into completed repairs. A request
 * needs a BrokenObjectComponent, whose two times set up the entity's timer; once that timer
 * carries its finished flag, the entity gets a completion frame and stops being broken. OnAwake
 * has to run first, because OnUpdate uses the filters and stashes it stores.
 */
#include "buildings/repair/RepairSystem.h"

#include <algorithm>

#include "audio/feedback/PlayFeedbackFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "stages/components/WorldObjectComponent.h"
#include "world/extensions/WorldExtensions.h"
#include "world/timers/TimerAspect.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Buildings {

using Kestrel::Ecs::Entity;
using Ecs::Common::OneFrame::CleanupOrder;

void RepairSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // The frame components set in OnUpdate are registered for cleanup, so they don't linger into
    // later frames.
    Ecs::Extensions::RegisterOneFrameFilter<RepairStartFrame>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<RepairCompleteFrame>(world, CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<Audio::PlayFeedbackFrame>(world, CleanupOrder::Cleanup);
    starting = &world.Filter().With<RepairRequest>().Build();
    finished = &world.Filter().With<BrokenObjectComponent>().With<Ecs::Timers::TimerFinishedFlag>().Build();
    worldObjects = &world.GetStash<Stages::WorldObjectComponent>();
    broken = &world.GetStash<BrokenObjectComponent>();
    world.GetAspectFactory<Ecs::Timers::TimerAspect>();
}

void RepairSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    if (!starting->IsEmpty()) {
        auto& requests = world.GetStash<RepairRequest>();
        auto& starts = world.GetStash<RepairStartFrame>();
        auto& timers = world.GetAspectFactory<Ecs::Timers::TimerAspect>();
        for (const Entity entity : *starting) {
            // Throws for a request on an entity that is not broken: that is the owner's error.
            const BrokenObjectComponent component = broken->Get(entity);
            starts.Set(entity, {});
            // The request is used up here; left in place, it would restart the countdown on each
            // update.
            requests.Remove(entity);
            // The total may be 0 or less than the remainder, so the larger one is the duration:
            // total 10 and remainder 4 give 10 and 4, total 0 and remainder 5 give 5 and 5.
            const float duration = std::max(component.totalTime, component.remainTime);
            timers.Get(entity).Restart(duration, component.remainTime);
        }
    }
    if (!finished->IsEmpty()) {
        auto& completes = world.GetStash<RepairCompleteFrame>();
        auto& feedback = world.GetStash<Audio::PlayFeedbackFrame>();
        auto& timers = world.GetAspectFactory<Ecs::Timers::TimerAspect>();
        for (const Entity entity : *finished) {
            // The entity must also have a WorldObjectComponent, as its model id becomes the
            // frame's id.
            completes.Set(entity, {worldObjects->Get(entity).modelId});
            broken->Remove(entity);
            timers.Get(entity).Remove();
            // Each repair gets its own feedback entity, so two finishing in one update give two
            // entries.
            feedback.Set(Ecs::Extensions::CreateOneFrameEntity(world),
                         Audio::PlayFeedbackFrame{Audio::FeedbackActionType::Build});
        }
    }
}

}  // namespace Cobbleton::Buildings
