/*
 * Builds transition components and gives their pooled point lists back. Both factories end in
 * Create, which borrows a list and draws the bend; TransitionAnimationSystem later fills that list
 * and moves the transform. Every Create therefore needs a matching Dispose.
 */
#include "world/transition/TransitionAnimation.h"

#include <utility>

#include "platform/base/CollectionPool.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Ecs::Transition {

using Kestrel::Engine::Vector3;
using PathPool = Kestrel::CollectionPool<std::vector<Vector3>>;

TransitionAnimation TransitionAnimation::Create(std::shared_ptr<Settings> settings,
                                                Kestrel::Engine::Transform& transform, Vector3 startPosition,
                                                Vector3 endPosition, Vector3 startRotation,
                                                Vector3 endRotation) {
    TransitionAnimation animation;
    animation.startPosition = startPosition;
    animation.endPosition = endPosition;
    animation.startRotation = startRotation;
    animation.endRotation = endRotation;
    animation.transform = Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&transform);
    animation.path = PathPool::Get();
    const float dispersion = settings ? settings->angleDispersion : 0.0f;
    // Settings with 30 give a bend between -30 and 30 degrees, and null settings give 0. The draw
    // is kept in the component because the path is rebuilt on each update and would jump about
    // with a new bend each time.
    animation.angleDispersion = Kestrel::Engine::Random::Range(-dispersion, dispersion);
    // Moved last, since the dispersion above is still read through this pointer.
    animation.settings = std::move(settings);
    return animation;
}

// Does not look at useRandomRotation: when that setting is off, the system leaves the rotation
// alone and the angles drawn here have no effect.
TransitionAnimation TransitionAnimation::CreateWithRandomRotation(std::shared_ptr<Settings> settings,
                                                                  Kestrel::Engine::Transform& transform,
                                                                  Vector3 startPosition,
                                                                  Vector3 endPosition) {
    const Vector3 start = Kestrel::Engine::Random::RotationUniform().EulerAngles();
    // A start of (40, 120, 300) ends at (0, 120, 0), so only x and z change on the way.
    return Create(std::move(settings), transform, startPosition, endPosition, start, Vector3(0, start.y, 0));
}

// Only the path goes back; the settings are shared and may still serve other transitions.
void TransitionAnimation::Dispose() {
    PathPool::Release(path);
}

void TransitionAnimation::Settings::DeclareFields(Kestrel::Engine::FieldList<Settings>& fields) {
    fields.Add("spline", &Settings::spline)
        .Add("angleDispersion", &Settings::angleDispersion)
        .Add("lerpCurve", &Settings::lerpCurve)
        .Add("sizeCurve", &Settings::sizeCurve)
        .Add("useRandomRotation", &Settings::useRandomRotation)
        .Add("useScaling", &Settings::useScaling);
}

}  // namespace Cobbleton::Ecs::Transition
