/*
 * Strips override effects from entities that carry a RemoveOverrideEffectFrame. OnAwake caches the
 * effects stash that Process reads, and registers the frame component for one-frame cleanup, so
 * Process does not remove it.
 */
#include "world/common/RemoveOverrideEffectSystem.h"

#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Ecs::Common {

void RemoveOverrideEffectSystem::OnAwake() {
    SimpleLateUpdateSystem::OnAwake();
    effectsStash_ = &World()->GetStash<EffectsComponent>();
    Extensions::RegisterOneFrameFilter<RemoveOverrideEffectFrame>(*World(), OneFrame::CleanupOrder::Cleanup);
}

void RemoveOverrideEffectSystem::Process(Kestrel::Ecs::Entity entity, RemoveOverrideEffectFrame& frame,
                                         float) {
    // The system selects by the frame alone, so an entity without effects can arrive here and is
    // skipped.
    if (EffectsComponent* effects = effectsStash_->TryGet(entity)) {
        effects->RemoveOverrideEffects(frame.effectIds);
    }
}

}  // namespace Cobbleton::Ecs::Common
