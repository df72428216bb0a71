#pragma once

#include <string>
#include <vector>

#include "app/models/BaseSettings.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "world/systems/BaseSystemSettings.h"

namespace Cobbleton::Units {

// Which interaction clip an object plays: `variant` indexes the settings' interaction types,
// `clip` is 1-based within the type (0: none).
struct InteractClip {
    int variant = 0;
    int clip = 0;

    bool IsValid() const { return clip != 0; }
};

// An object a unit can interact with: its clip, where the unit stands and what it faces.
struct InteractClipHolder {
    InteractClip interactClip;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> interactMoveTarget;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> interactLookTarget;

    InteractClipHolder() = default;
    InteractClipHolder(InteractClip clip, Kestrel::Engine::Ref<Kestrel::Engine::Transform> moveTarget,
                       Kestrel::Engine::Ref<Kestrel::Engine::Transform> lookTarget)
        : interactClip(clip), interactMoveTarget(std::move(moveTarget)), interactLookTarget(std::move(lookTarget)) {}
};

// Request on a unit: interact with that object.
struct InteractStartFlag {
    Kestrel::Ecs::Entity clipHolder;
};

// A unit's running interaction: the timer runs from its arrival at the stand point.
struct InteractProcess {
    float timer = 0;
    float duration = 0;
    Kestrel::Ecs::Entity clipHolder;
    bool isMovingToTarget = false;
};

// The interaction ended in this frame (removed by the interaction cleanup).
struct InteractFinishFlag {
    Kestrel::Ecs::Entity clipHolder;
    bool isInterrupted = false;
};

// One frame, cleanup phase: break off the interaction.
struct InteractStopFrame {};

// One frame, cleanup phase, on the object: an interaction with it ended.
struct InteractedWithObjectFrame {
    Kestrel::Ecs::Entity actor;
};

// The unit may not start an interaction and is not steered to a stand point.
struct InteractBlockFlag {};

// How long each interaction clip lasts once the unit has arrived, by type and clip.
class InteractAnimationSettings final : public App::BaseSettings, public Ecs::Systems::BaseSystemSettings {
public:
    struct ClipSettings {
        float interactTiming = 0;
        void ReadJson(const Kestrel::Json::Reader& reader);
    };
    struct StateSettings {
        std::string name;
        std::vector<ClipSettings> clipSettings;
        void ReadJson(const Kestrel::Json::Reader& reader);
    };

    std::vector<StateSettings> interactTypes;

    // "interactTypes": [{"name", "clipSettings": [{"interactTiming"}]}].
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    // The timing of a clip; false when variant or clip lies outside the arrays (or clip is 0).
    bool TryGetTiming(InteractClip clip, float& timing) const;
};

}  // namespace Cobbleton::Units
