/*
 * Puts a pooled arrow over a point and keeps its visual moving with two endless tweens. SetTarget
 * remembers the transform but passes on only its present position; SetTargetPosition then kills
 * the old tweens, places the object and the visual, and starts new tweens, in that order. The
 * tweens carry the arrow itself as id, which is how KillTweens finds them. The pool keeps up to
 * two spawned arrows in named slots and hands out the same one until it is despawned.
 */
#include "quests/hints/service/HintArrow.h"

#include "platform/engine/math/Quaternion.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "quests/hints/HintSettings.h"

namespace Cobbleton::Quest {

using Kestrel::Engine::Vector3;

HintArrow& HintArrow::Pool::ManualArrow() {
    if (!manualArrow) {
        manualArrow = Spawn();
    }
    return *manualArrow;
}

HintArrow& HintArrow::Pool::PermanentArrow() {
    if (!permanentArrow) {
        permanentArrow = Spawn();
    }
    return *permanentArrow;
}

void HintArrow::Pool::DespawnArrow(HintArrow& arrow) {
    // Holds the arrow while its slot is cleared, so Despawn still receives a live object and the
    // next request for that slot spawns again.
    std::shared_ptr<HintArrow> item;
    if (manualArrow.get() == &arrow) {
        item = std::move(manualArrow);
        manualArrow = nullptr;
    } else if (permanentArrow.get() == &arrow) {
        item = std::move(permanentArrow);
        permanentArrow = nullptr;
    }
    if (item) {
        Despawn(item);
    }
}

void HintArrow::DeclareFields(Kestrel::Engine::FieldList<HintArrow>& fields) {
    fields.Add("arrowVisual", &HintArrow::arrowVisual);
}

void HintArrow::Construct(std::shared_ptr<HintSettings> hintSettings) { settings = std::move(hintSettings); }

void HintArrow::Awake() { GetGameObject().SetActive(false); }

void HintArrow::SetActive(bool isActive) { GetGameObject().SetActive(isActive); }

void HintArrow::KillTweens() {
    // With no current tween manager the kill is skipped.
    if (Kestrel::Tween::TweenManager::TryCurrent() != nullptr) {
        Kestrel::Tween::Kill(this);
    }
}

void HintArrow::SetTarget(Kestrel::Engine::Transform& transform, float offsetY) {
    currentTarget = &transform;
    SetTargetPosition(transform.Position(), offsetY);
}

void HintArrow::SetTargetPosition(Vector3 position, float offsetY) {
    // Without this, an arrow placed a second time would have old and new loops driving the same
    // visual.
    KillTweens();
    GetTransform().SetPosition(position);
    Kestrel::Engine::Transform* visual = arrowVisual.Get();
    if (visual == nullptr) {
        return;
    }
    // Default settings stand in when none were injected.
    const HintSettings fallback;
    const HintSettings& looks = settings ? *settings : fallback;
    // Both offsets add up along the world's up axis: a height offset of 2 and an offsetY of 0.5
    // put the visual 2.5 above the position.
    visual->SetPosition(position + Vector3{0, 1, 0} * (looks.arrowHeightOffset + offsetY));
    visual->SetRotation(Kestrel::Engine::Quaternion::Identity());
    // Both are linked to the arrow's object: hiding the arrow stops them.
    Kestrel::Tween::LocalRotate(*visual, Vector3{0, looks.arrowRotationSpeed, 0}, 0.5f)
        .SetRelative()
        .SetEase(Kestrel::Tween::Ease::Linear)
        .SetLoops(-1, Kestrel::Tween::LoopType::Incremental)
        .SetId(this)
        .SetLink(GetGameObject(), Kestrel::Tween::LinkBehaviour::KillOnDisable);
    Kestrel::Tween::MoveY(*visual, looks.arrowWobbleStrength + offsetY, 0.5f)
        .SetEase(looks.arrowWobbleEasing)
        .SetLoops(-1, Kestrel::Tween::LoopType::Yoyo)
        .SetId(this)
        .SetLink(GetGameObject(), Kestrel::Tween::LinkBehaviour::KillOnDisable);
}

}  // namespace Cobbleton::Quest
