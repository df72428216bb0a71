#pragma once

#include <string>
#include <vector>

#include "fx/PointedVFX.h"
#include "items/components/WearableOverrideClip.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Kestrel::Engine {
class Animator;
}

namespace Cobbleton::Items {

// On a worn item's skin object: how showing the skin changes the unit (its animator layers, clip
// timings, effects, clips, sound cues and an animator driven with the unit's). Every list starts
// empty; the unit's wearable display applies and undoes them.
class WearableConfig final : public Kestrel::Engine::Component {
public:
    // "disableLayerNames", "layerNames", "timings", "effects", "audioFeedback" (cue names),
    // "animator". The override clips are set in code (the scene format has no clip references).
    static void DeclareFields(Kestrel::Engine::FieldList<WearableConfig>& fields);

    std::vector<std::string> disableLayerNames;
    std::vector<std::string> layerNames;
    std::vector<Ecs::Common::Animations::ClipTiming> timings;
    std::vector<Fx::PointedVFX> effects;
    std::vector<WearableOverrideClip> overrideClips;
    std::vector<std::string> audioFeedback;
    Kestrel::Engine::Ref<Kestrel::Engine::Animator> animator;
};

}  // namespace Cobbleton::Items
