#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
class Animator;
class Collider;
class MeshRenderer;
class SplineContainer;
class Transform;
template <class T>
class FieldList;
}  // namespace Kestrel::Engine

namespace Cobbleton::Gameplay::ObjectAnimations {

// A pigeon that flies off along one spline when someone comes near, stays out of sight a while, and
// flies back along another. Its collider is off for the whole flight, so it starts no second one.
class Pigeon final : public Kestrel::Engine::Component {
public:
    Pigeon();

    // "animator", "target", "flyAwaySpline", "flyBackSpline", "flyAwayCurve", "flyBackCurve",
    // "meshRenderer", "pigeonCollider", "interactionDistance", "flyBackTime", "flyAwayTime",
    // "hiddenTime".
    static void DeclareFields(Kestrel::Engine::FieldList<Pigeon>& fields);

    // Editor-set.
    Kestrel::Engine::Ref<Kestrel::Engine::Animator> animator;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> target;
    Kestrel::Engine::Ref<Kestrel::Engine::SplineContainer> flyAwaySpline;
    Kestrel::Engine::Ref<Kestrel::Engine::SplineContainer> flyBackSpline;
    Kestrel::Engine::AnimationCurve flyAwayCurve;
    Kestrel::Engine::AnimationCurve flyBackCurve;
    Kestrel::Engine::Ref<Kestrel::Engine::MeshRenderer> meshRenderer;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> pigeonCollider;
    float interactionDistance = 4;
    float flyBackTime = 1;
    float flyAwayTime = 1;
    float hiddenTime = 5;

private:
    void OnTriggerStay(Kestrel::Engine::Collider& other) override;

    Kestrel::Task<> FlyAway(Kestrel::Engine::Vector3 direction, Kestrel::CancellationToken token);
    // Moves `target` along the fly-away spline (or the fly-back one) for its time.
    Kestrel::Task<> MoveAlong(bool away, Kestrel::CancellationToken token);

    int flyTrigger;
    int flyBackTrigger;
    int idleTrigger;
};

}  // namespace Cobbleton::Gameplay::ObjectAnimations
