#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/EngineEvent.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/tween/Handle.h"
#include "world/utils/Spline.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Cobbleton::Utils {

// The shared flight of the game's flying things: tweens a transform from a start to an end point
// along a path bent by `spline`, optionally scaling it by `size` and turning it from a random
// orientation to an upright (or its own) one. End points given as transforms or functions are read
// on every update, so moving ends are followed. Designers fill it in the editor inside the settings
// of the features that use it.
//
// Every end of a flight (completion, Dispose, cancellation, a newer flight) leaves the object with
// scale (1, 1, 1) and the target rotation. Copies take the settings only, never a running flight;
// destroying the component kills its flight.
class AnimationFollowComponent {
public:
    using Point = std::function<Kestrel::Engine::Vector3()>;

    std::shared_ptr<Spline> spline = std::make_shared<Spline>();
    float duration = 0;
    // Degrees: the flight's extra bend is drawn from ±this.
    float splineAngleDispersion = 0;
    // Tween time (0..1) to progress.
    Kestrel::Engine::AnimationCurve ease = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
    // Uniform scale by progress.
    Kestrel::Engine::AnimationCurve size = Kestrel::Engine::AnimationCurve::Constant(0, 1, 1);
    bool useRandomRotation = false;
    bool useScaling = false;
    bool shouldResetRotation = false;
    bool shouldResetScale = false;
    // Invoked when a flight completes; may be empty.
    std::shared_ptr<Kestrel::Engine::EngineEvent<>> OnTweenComplete;

    AnimationFollowComponent();
    AnimationFollowComponent(const AnimationFollowComponent& other);
    AnimationFollowComponent& operator=(const AnimationFollowComponent& other);
    ~AnimationFollowComponent();

    // The core flight: `from` and `to` give the current ends. Ends when the flight completes;
    // ends cancelled when `token` is cancelled (the tween is killed where it stands, without
    // completing) or the flight is killed otherwise.
    Kestrel::Task<> Follow(Kestrel::Engine::Transform& transform, Point from, Point to,
                           Kestrel::CancellationToken token = {});
    // Ends read from both transforms' world positions on every update; a destroyed end stays where
    // it was last seen.
    Kestrel::Task<> Follow(Kestrel::Engine::Transform& transform, Kestrel::Engine::Transform& origin,
                           Kestrel::Engine::Transform& target, Kestrel::CancellationToken token = {});
    Kestrel::Task<> Follow(Kestrel::Engine::Transform& transform, Kestrel::Engine::Vector3 origin,
                           Kestrel::Engine::Transform& target, Kestrel::CancellationToken token = {});
    Kestrel::Task<> MoveTo(Kestrel::Engine::Transform& transform, Kestrel::Engine::Transform& origin,
                           Kestrel::Engine::Vector3 to, Kestrel::CancellationToken token = {});
    Kestrel::Task<> MoveTo(Kestrel::Engine::Transform& transform, Kestrel::Engine::Vector3 from,
                           Kestrel::Engine::Vector3 to, Kestrel::CancellationToken token = {});

    // Kills the running flight, if any, without its completion.
    void Dispose();
    // Invokes OnTweenComplete when set.
    void Complete();
    // Takes the settings of `instance` (the spline shared, not copied); nothing for null.
    void Reinitialize(const AnimationFollowComponent* instance);

    float Duration() const { return duration; }
    bool IsFlying() const { return static_cast<bool>(move); }

    // "spline", "duration", "splineAngleDispersion", "ease", "size", "useRandomRotation",
    // "useScaling", "shouldResetRotation", "shouldResetScale".
    static void DeclareFields(Kestrel::Engine::FieldList<AnimationFollowComponent>& fields);

private:
    void CopySettings(const AnimationFollowComponent& other);
    void UpdatePosition(float progress);
    void UpdateSize(float progress);
    void UpdateRotation(float progress);
    Kestrel::Engine::Transform* Moved() const { return moved_.Get(); }

    Kestrel::Tween::Handle move;
    std::vector<Kestrel::Engine::Vector3> path;

    // The running flight.
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> moved_;
    Point from_;
    Point to_;
    Kestrel::Engine::Vector3 startRotation_;
    Kestrel::Engine::Vector3 targetRotation_;
    float extraAngle_ = 0;
    float progress_ = 0;
};

}  // namespace Cobbleton::Utils
