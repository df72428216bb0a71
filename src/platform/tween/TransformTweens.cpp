/*
 * Builds the transform tweens from pairs of small functions, one reading a property and one
 * writing it back. Each pair goes through Make, which adds the guard against a destroyed
 * transform, the owner and the link, so a new tween made that way gets the same lifetime rules.
 */
#include "platform/tween/TransformTweens.h"

#include <utility>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/tween/Tweens.h"

namespace Kestrel::Tween {

namespace {

using Engine::Ref;
using Engine::Transform;
using Engine::Vector3;

template <class T, class Get, class Set>
Tweener<T> Make(Transform& transform, T end, float duration, Get get, Set set) {
    // The tween may outlive the transform, so both functions hold a Ref and test it at each call:
    // a read then gives T{} and a write does nothing.
    const Ref<Transform> ref(&transform);
    auto tween = To([ref, get] { return ref ? get(*ref.Get()) : T{}; },
                    [ref, set](T value) {
                        if (auto* t = ref.Get()) {
                            set(*t, value);
                        }
                    },
                    std::move(end), duration);
    // The owner is kept as a bare address to compare with; the link is what ends the tween along
    // with the object.
    tween.SetOwner(&transform).SetLink(transform.GetGameObject());
    return tween;
}

}  // namespace

Tweener<Vector3> Move(Transform& transform, Vector3 end, float duration) {
    return Make<Vector3>(
        transform, end, duration, [](Transform& t) { return t.Position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

Tweener<float> MoveY(Transform& transform, float end, float duration) {
    return Make<float>(
        transform, end, duration, [](Transform& t) { return t.Position().y; },
        [](Transform& t, float y) {
            // Read afresh at each write, so x and z keep what other code gave them: (3, 0, 5) with
            // a y of 2 becomes (3, 2, 5).
            auto position = t.Position();
            position.y = y;
            t.SetPosition(position);
        });
}

Tweener<Vector3> LocalMove(Transform& transform, Vector3 end, float duration) {
    return Make<Vector3>(
        transform, end, duration, [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

Tweener<Vector3> Scale(Transform& transform, Vector3 end, float duration) {
    return Make<Vector3>(
        transform, end, duration, [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

Tweener<Vector3> Scale(Transform& transform, float end, float duration) {
    return Scale(transform, Vector3(end, end, end), duration);
}

Tweener<float> ScaleZ(Transform& transform, float end, float duration) {
    return Make<float>(
        transform, end, duration, [](Transform& t) { return t.LocalScale().z; },
        [](Transform& t, float z) {
            // As in MoveY, the other two axes are read again so that changes made to them
            // meanwhile survive.
            auto scale = t.LocalScale();
            scale.z = z;
            t.SetLocalScale(scale);
        });
}

// Going from 350 to 10 on an axis passes through 180, not through 0.
Tweener<Vector3> LocalRotate(Transform& transform, Vector3 endEuler, float duration) {
    return Make<Vector3>(
        transform, endEuler, duration, [](Transform& t) { return t.LocalEulerAngles(); },
        [](Transform& t, Vector3 euler) { t.SetLocalEulerAngles(euler); });
}

}  // namespace Kestrel::Tween
