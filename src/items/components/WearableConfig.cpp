/*
 * Binds field names to the members of a wearable's settings, so a renamed string no longer matches
 * data written under the old name; overrideClips is not bound.
 */
#include "items/components/WearableConfig.h"

#include "platform/engine/animation/Animator.h"

namespace Cobbleton::Items {

void WearableConfig::DeclareFields(Kestrel::Engine::FieldList<WearableConfig>& fields) {
    fields.Add("disableLayerNames", &WearableConfig::disableLayerNames)
        .Add("layerNames", &WearableConfig::layerNames)
        .Add("timings", &WearableConfig::timings)
        .Add("effects", &WearableConfig::effects)
        .Add("audioFeedback", &WearableConfig::audioFeedback)
        .Add("animator", &WearableConfig::animator);
}

}  // namespace Cobbleton::Items
