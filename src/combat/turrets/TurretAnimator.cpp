/*
 * Keeps a turret's attack parameter and its two particle systems in step with one stored flag, and
 * fires the construct trigger on request. An empty animator or particle ref is skipped.
 */
#include "combat/turrets/TurretComponents.h"

#include "platform/engine/animation/AnimatorStateInfo.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Combat {

int TurretAnimator::AttackingBool() {
    // The hash is computed on the first call and kept for later ones.
    static const int hash = Kestrel::Engine::AnimatorStringToHash("attackBool");
    return hash;
}

int TurretAnimator::ConstructTrigger() {
    static const int hash = Kestrel::Engine::AnimatorStringToHash("constructTrigger");
    return hash;
}

void TurretAnimator::SetAttacking(bool value) {
    if (value == attacking) {
        return;
    }
    // The new value is stored before the refs are tried, so it counts as set even when there is no
    // animator to tell.
    attacking = value;
    if (auto* changer = animator.Get()) {
        changer->SetBool(AttackingBool(), value);
    }
    for (auto* particles : {shellsVfx.Get(), muzzleVfx.Get()}) {
        if (particles == nullptr) {
            continue;
        }
        if (value) {
            particles->Play(true);
        } else {
            particles->Stop(true);
        }
    }
}

void TurretAnimator::PlayConstruct() {
    if (auto* changer = animator.Get()) {
        changer->SetTrigger(ConstructTrigger());
    }
}

}  // namespace Cobbleton::Combat
