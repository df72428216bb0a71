#pragma once

#include <memory>
#include <vector>

#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "world/utils/Spline.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Cobbleton::Ecs::Transition {

// Moves a scene object from a start to an end position along a bent path, as the Timer on the same
// entity runs (TransitionAnimationSystem); optionally scales it by a curve and turns it from a start
// to an end rotation. Pickups that drop and are collected, items flying between storages and units
// getting into turret seats use it. Its path list comes from the shared pool and goes back there
// when the component leaves its entity (the system makes the stash disposing).
struct TransitionAnimation {
    // Editor data, shared by every transition of a feature.
    struct Settings {
        Utils::Spline spline;
        // Degrees: the largest bend in either direction.
        float angleDispersion = 0;
        // Timer progress (0..1) to progress along the path.
        Kestrel::Engine::AnimationCurve lerpCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
        // Progress along the path to a uniform scale.
        Kestrel::Engine::AnimationCurve sizeCurve = Kestrel::Engine::AnimationCurve::Constant(0, 1, 1);
        bool useRandomRotation = false;
        bool useScaling = false;

        // "spline", "angleDispersion", "lerpCurve", "sizeCurve", "useRandomRotation", "useScaling".
        static void DeclareFields(Kestrel::Engine::FieldList<Settings>& fields);
    };

    Kestrel::Engine::Vector3 startPosition;
    Kestrel::Engine::Vector3 endPosition;
    // Euler degrees, applied as local angles when the settings animate rotation.
    Kestrel::Engine::Vector3 startRotation;
    Kestrel::Engine::Vector3 endRotation;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
    // The curve's points, rebuilt on every update.
    std::unique_ptr<std::vector<Kestrel::Engine::Vector3>> path;
    // This transition's bend (degrees), drawn once.
    float angleDispersion = 0;
    std::shared_ptr<Settings> settings;

    // The bend is drawn from ±settings.angleDispersion on the engine's generator.
    static TransitionAnimation Create(std::shared_ptr<Settings> settings,
                                      Kestrel::Engine::Transform& transform,
                                      Kestrel::Engine::Vector3 startPosition,
                                      Kestrel::Engine::Vector3 endPosition,
                                      Kestrel::Engine::Vector3 startRotation,
                                      Kestrel::Engine::Vector3 endRotation);
    // Starts from a uniformly random orientation and lands upright, keeping its heading.
    static TransitionAnimation CreateWithRandomRotation(std::shared_ptr<Settings> settings,
                                                        Kestrel::Engine::Transform& transform,
                                                        Kestrel::Engine::Vector3 startPosition,
                                                        Kestrel::Engine::Vector3 endPosition);

    // Gives the path back to the pool.
    void Dispose();
};

// The end of the entity's transition follows this transform while it exists.
struct AnchorFollowTransition {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> anchor;
};

}  // namespace Cobbleton::Ecs::Transition
