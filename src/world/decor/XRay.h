#pragma once

#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/tween/Tweener.h"

namespace Kestrel::Engine {
class Collider;
class GameObject;
class SkinnedMeshRenderer;
template <class T>
class FieldList;
}  // namespace Kestrel::Engine

namespace Cobbleton::Gameplay::XRay {

// Marks an object whose colliders reveal units through it (a wall, a roof).
class XRayLight final : public Kestrel::Engine::Component {
public:
    XRayLight() { DropAllMessages(); }
};

// Fades a unit's X-ray look in while it is inside an XRayLight's collider and out when it leaves,
// on its own material instance of every skinned renderer of its skin.
class XRayVisibilityController final : public Kestrel::Engine::Component {
public:
    XRayVisibilityController();

    // "xRayTransitionDuration", "skin".
    static void DeclareFields(Kestrel::Engine::FieldList<XRayVisibilityController>& fields);

    // Editor-set.
    float xRayTransitionDuration = 0.3f;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> skin;

    float XRayValue() const { return xRayValue; }

private:
    void Start() override;
    void OnTriggerEnter(Kestrel::Engine::Collider& other) override;
    void OnTriggerExit(Kestrel::Engine::Collider& other) override;
    void OnDestroy() override;

    void Transition(float value);
    void Apply(float value);
    static int XRayOpacity();

    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::SkinnedMeshRenderer>> characterMeshes;
    Kestrel::Tween::Tweener<float> xRayTween;
    float xRayValue = 0;
};

}  // namespace Cobbleton::Gameplay::XRay
