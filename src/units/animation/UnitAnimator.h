#pragma once

#include <vector>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Cobbleton::Units {

// A unit's animator and the animators of worn items that mirror it. (Clip overrides come with
// the animator systems.)
struct UnitAnimator {
    // Editor data of the unit's model.
    struct Settings {
        Kestrel::Engine::Ref<Kestrel::Engine::Animator> animator;
        // The movement speed that plays the locomotion at a ratio of 1.
        float movementApplicableSpeed = 0;

        // "animator", "movementApplicableSpeed".
        static void DeclareFields(Kestrel::Engine::FieldList<Settings>& fields);
    };

    Settings settings;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Animator>> externalAnimators;
    float movementAnimationSpeed = 0;

    Kestrel::Engine::Animator* Animator() const { return settings.animator.Get(); }
};

}  // namespace Cobbleton::Units
