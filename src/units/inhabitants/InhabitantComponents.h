#pragma once

#include <vector>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "units/components/InhabitantComponents.h"
#include "world/utils/AnimationFollowComponent.h"

namespace Kestrel::Engine {
class Animator;
class ParticleSystem;
}  // namespace Kestrel::Engine
namespace Cobbleton::Utils {
class AnimatorStateChanger;
}

namespace Cobbleton::Units {

class InhabitantCanvas;
class InhabitantHint;

// An optional flight of the rescued figure to a point, with the animator there that is triggered
// during the flight; both fractions are of the flight's duration.
struct FlyToSettings {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> flyTo;
    Kestrel::Engine::Ref<Kestrel::Engine::Animator> targetAnimator;
    Utils::AnimationFollowComponent flightAnimationComponent;
    float removeTime01 = 1;
    float playAnimationTime01 = 1;

    // "flyTo", "targetAnimator", "flightAnimationComponent", "removeTime01", "playAnimationTime01".
    static void DeclareFields(Kestrel::Engine::FieldList<FlyToSettings>& fields);
};

// The inhabitant's scene parts that its systems drive.
struct InhabitantView {
    Kestrel::Engine::Ref<Utils::AnimatorStateChanger> animator;
    float liftAnimationDuration = 0;
    float liftAnimationDelay = 0;
    float liftHeight = 0;
    Kestrel::Engine::Ref<InhabitantHint> hint;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> skinRoot;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> activationZoneVisual;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> backpack;
    FlyToSettings flyToSettings;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem>> activeMet;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem>> activeUnmet;

    bool HasFlyToPoint() const { return static_cast<bool>(flyToSettings.flyTo); }
    // Seconds from the rescue to the entity's removal.
    float RemoveTimeLeft() const {
        return HasFlyToPoint() ? liftAnimationDelay + flyToSettings.flightAnimationComponent.Duration() *
                                                          flyToSettings.removeTime01
                               : liftAnimationDuration + liftAnimationDelay;
    }
    // Sets each system's play-on-awake and plays or stops it with its children.
    static void SetParticlesPlaying(
        const std::vector<Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem>>& particleSystems, bool isPlaying);
    // The met particles play when met, the unmet ones when not.
    void SetParticlesState(bool isMet) const;
};

// The inhabitant's canvas.
struct InhabitantCanvasComponent {
    Kestrel::Engine::Ref<InhabitantCanvas> view;

    // Starts the rescue bar filling over the duration.
    void ShowProgress(float duration) const;
    // Hides the rescue bar.
    void Dismiss() const;
};

// The speech bubble's cycle: shown `duration` seconds, hidden `cooldown` seconds.
struct InhabitantMessage {
    float duration = 0;
    float cooldown = 0;
    float showProgress = 0;
    float cooldownLeft = 0;

    bool HasCooldown() const { return cooldown > 0; }
};

// The bubble is in its hidden phase.
struct MessageCooldownFlag {};

// One-frame (cleanup): the inhabitant was set up this frame.
struct InhabitantCreatedFrame {};

// An animator of a fly-to point, triggered when the time runs out (on an entity of its own).
struct FlyToAnimationComponent {
    Kestrel::Engine::Ref<Kestrel::Engine::Animator> animator;
    float timeLeft = 0;
};

}  // namespace Cobbleton::Units
