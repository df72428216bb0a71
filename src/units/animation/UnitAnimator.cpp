/*
 * Keeps a unit's animator parameters and clip replacements in one place, so that callers never
 * handle parameter hashes or override controllers themselves. Most setters write to the unit's own
 * animator and do nothing when it is missing; attack triggers, attack speed and the moving flag
 * also go to the external animators through Mirrored. Clip replacement needs OverrideAnimator
 * first, because it creates the controller and the two clip tables that SetOverrideClips and
 * CleanOverrideClips work on. Movement has an order as well: SetMovementAnimationSpeed stores the
 * ratio from which SetLocomotionMovement derives its damping time.
 */
#include "units/animation/UnitAnimator.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Debug.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Units {

using Kestrel::Engine::Animator;
using Kestrel::Engine::AnimatorOverrideController;

void UnitAnimator::Settings::DeclareFields(Kestrel::Engine::FieldList<Settings>& fields) {
    fields.Add("animator", &Settings::animator)
        .Add("movementApplicableSpeed", &Settings::movementApplicableSpeed);
}

// The strings must match the parameter names in the animator controllers, and some differ from the
// constant's name, such as DieTrigger with "deathTrigger". Static initialisers in other source
// files should not read these values, since the order of initialisation between source files is
// not fixed.
const int UnitAnimator::AttackTrigger = Animator::StringToHash("attackTrigger");
const int UnitAnimator::LuckyAttackTrigger = Animator::StringToHash("luckyAttackTrigger");
const int UnitAnimator::PerformTrigger = Animator::StringToHash("performTrigger");
const int UnitAnimator::IsMovingBool = Animator::StringToHash("isMovingBool");
const int UnitAnimator::AttackSpeedFloat = Animator::StringToHash("attackSpeedFloat");
const int UnitAnimator::PerformSpeedFloat = Animator::StringToHash("performSpeedFloat");
const int UnitAnimator::VelocityForwardAnimationFloat = Animator::StringToHash("velocityForwardFloat");
const int UnitAnimator::MovementSpeedFloat = Animator::StringToHash("movementSpeedFloat");
const int UnitAnimator::DieTrigger = Animator::StringToHash("deathTrigger");
const int UnitAnimator::InjuryTrigger = Animator::StringToHash("injuryTrigger");
const int UnitAnimator::InTurretBool = Animator::StringToHash("inTurretBool");
const int UnitAnimator::IsTurretAttacking = Animator::StringToHash("isTurretAttacking");
const int UnitAnimator::DeathVariantInt = Animator::StringToHash("deathVariantInt");
const int UnitAnimator::LuckyDeathBool = Animator::StringToHash("luckyDeathBool");
const int UnitAnimator::InjuryVariantInt = Animator::StringToHash("injuryVariantInt");
const int UnitAnimator::SleepTrigger = Animator::StringToHash("sleepTrigger");
const int UnitAnimator::AwakeningTrigger = Animator::StringToHash("awakeningTrigger");
const int UnitAnimator::ReturnWeaponTrigger = Animator::StringToHash("returnWeaponTrigger");
const int UnitAnimator::ReturnWeaponSpeedFloat = Animator::StringToHash("returnWeaponSpeedFloat");
const int UnitAnimator::SkillTrigger = Animator::StringToHash("skillTrigger");
const int UnitAnimator::SkillVariantInt = Animator::StringToHash("skillVariantInt");
const int UnitAnimator::SkillSpeedFloat = Animator::StringToHash("skillSpeedFloat");
const int UnitAnimator::InteractTrigger = Animator::StringToHash(InteractTriggerKey);
const int UnitAnimator::StopInteractTrigger = Animator::StringToHash(StopInteractTriggerKey);
const int UnitAnimator::InteractVariantInt = Animator::StringToHash(InteractVariantKey);
const int UnitAnimator::InteractClipInt = Animator::StringToHash(InteractClipKey);
const int UnitAnimator::MovingToInteractTargetBool = Animator::StringToHash("movingToInteractBool");
const int UnitAnimator::IsItemInHandsBool = Animator::StringToHash("carryItemInHandsBool");
const int UnitAnimator::DropCarryItemTrigger = Animator::StringToHash("dropCarryItemTrigger");
const int UnitAnimator::PlaceCarryItemTrigger = Animator::StringToHash("placeCarryItemTrigger");
const int UnitAnimator::PickupCarryItemTrigger = Animator::StringToHash("pickupCarryItemTrigger");

std::shared_ptr<Kestrel::Engine::AnimationClip> AnimationClipOverrides::Get(std::string_view name) const {
    for (const ClipPair& pair : pairs_) {
        // A pair may have no base clip, so the pointer is tested before its name is read.
        if (pair.first && pair.first->Name() == name) {
            return pair.second;
        }
    }
    return nullptr;
}

// Never adds a pair: the table keeps exactly the base clips the controller reported, and a name it
// does not know is dropped silently. Passing a null clip clears the replacement.
void AnimationClipOverrides::Set(std::string_view name,
                                 std::shared_ptr<Kestrel::Engine::AnimationClip> clip) {
    for (ClipPair& pair : pairs_) {
        if (pair.first && pair.first->Name() == name) {
            pair.second = std::move(clip);
            return;
        }
    }
}

// Runs the same change on the unit's own animator and then on each external one, skipping
// references that give null. External animators still receive it when the unit's own is missing.
// The type is written in full because inside this class a plain Animator in an expression finds
// the method of that name.
template <class F>
void UnitAnimator::Mirrored(F&& apply) {
    if (Kestrel::Engine::Animator* animator = Animator()) {
        apply(*animator);
    }
    for (const auto& external : externalAnimators) {
        if (Kestrel::Engine::Animator* animator = external.Get()) {
            apply(*animator);
        }
    }
}

// Duplicates are not filtered: an animator added twice is driven twice and needs two removals, as
// RemoveExternalAnimator erases only the first match.
void UnitAnimator::AddExternalAnimator(Kestrel::Engine::Animator* animator) {
    if (animator != nullptr) {
        externalAnimators.emplace_back(animator);
    }
}

void UnitAnimator::RemoveExternalAnimator(Kestrel::Engine::Animator* animator) {
    // Without this return a null argument would match the first held reference that gives null and
    // erase that entry.
    if (animator == nullptr) {
        return;
    }
    auto at = std::find_if(externalAnimators.begin(), externalAnimators.end(),
                           [animator](const auto& held) { return held.Get() == animator; });
    if (at != externalAnimators.end()) {
        externalAnimators.erase(at);
    }
}

// Gives this unit an override controller of its own, so its clip replacements are set on that
// object. Without an animator or a controller it returns early and leaves the clip tables as they
// were.
void UnitAnimator::OverrideAnimator() {
    Kestrel::Engine::Animator* animator = Animator();
    if (animator == nullptr || !animator->HasController()) {
        return;
    }
    std::shared_ptr<Kestrel::Engine::RuntimeAnimatorController> controller =
        animator->GetRuntimeAnimatorController();
    // If an override controller is already in place, its underlying controller is taken instead,
    // so repeated calls do not stack one override on another. Replacements held by the old
    // override controller are not carried over.
    if (auto current = std::dynamic_pointer_cast<AnimatorOverrideController>(controller)) {
        controller = current->RuntimeController();
    }
    animatorOverrideController = std::make_shared<AnimatorOverrideController>(controller);
    animator->SetRuntimeAnimatorController(animatorOverrideController);
    const int count = animatorOverrideController->OverridesCount();
    // Both tables start with the same pairs but must stay separate objects: defaultClips is kept
    // unchanged for restoring, while SetOverrideClips rewrites overrideClips.
    defaultClips = std::make_shared<AnimationClipOverrides>(count);
    animatorOverrideController->GetOverrides(defaultClips->Pairs());
    overrideClips = std::make_shared<AnimationClipOverrides>(count);
    animatorOverrideController->GetOverrides(overrideClips->Pairs());
}

void UnitAnimator::SetOverrideClips(const std::vector<Items::WearableOverrideClip>& clips) {
    // The table is empty until OverrideAnimator has succeeded. Clips passed before that are
    // ignored and not remembered, so the caller has to pass them again afterwards.
    if (!overrideClips) {
        return;
    }
    CleanOverrideClips();
    // The list replaces the earlier one entirely. Clearing each replacement first keeps clips of a
    // previously worn item from lingering; an empty list therefore leaves every pair on its base
    // clip.
    for (auto& pair : overrideClips->Pairs()) {
        pair.second = nullptr;
    }
    // When a name occurs twice the later entry wins: ("idle", A) followed by ("idle", B) leaves B.
    for (const auto& entry : clips) {
        overrideClips->Set(entry.name, entry.overrideClip);
    }
    if (animatorOverrideController) {
        animatorOverrideController->ApplyOverrides(overrideClips->Pairs());
    }
}

// Restores the pairs captured by OverrideAnimator on the controller only. The overrideClips table
// keeps its last content, so after this call it may differ from what is playing.
void UnitAnimator::CleanOverrideClips() {
    if (defaultClips && animatorOverrideController) {
        animatorOverrideController->ApplyOverrides(defaultClips->Pairs());
    }
}

// The one value becomes the weight of each named layer, so 1 gives 1.0 and 0 gives 0.0. Empty
// names are skipped before the index lookup, and external animators are not touched.
void UnitAnimator::SetOverrideLayers(const std::vector<std::string>& layers, int value) {
    Kestrel::Engine::Animator* animator = Animator();
    if (animator == nullptr) {
        return;
    }
    for (const std::string& layer : layers) {
        if (!layer.empty()) {
            animator->SetLayerWeight(animator->GetLayerIndex(layer), static_cast<float>(value));
        }
    }
}

void UnitAnimator::AnimateAttack() {
    Mirrored([](Kestrel::Engine::Animator& a) { a.SetTrigger(AttackTrigger); });
}

void UnitAnimator::AnimateLuckyAttack() {
    Mirrored([](Kestrel::Engine::Animator& a) { a.SetTrigger(LuckyAttackTrigger); });
}

void UnitAnimator::AnimatePerform() {
    if (auto* a = Animator()) {
        a->SetTrigger(PerformTrigger);
    }
}

void UnitAnimator::SetIsMoving(bool isMoving) {
    Mirrored([isMoving](Kestrel::Engine::Animator& a) { a.SetBool(IsMovingBool, isMoving); });
}

void UnitAnimator::SetAttackAnimationSpeed(float duration, float attackPerSecond) {
    const float value = duration * attackPerSecond;
    Mirrored([value](Kestrel::Engine::Animator& a) { a.SetFloat(AttackSpeedFloat, value); });
}

void UnitAnimator::SetPerformAnimationSpeed(float duration, float performPerSecond) {
    if (auto* a = Animator()) {
        a->SetFloat(PerformSpeedFloat, duration * performPerSecond);
    }
}

void UnitAnimator::SetMovementAnimationSpeed(float movementSpeed) {
    // With an applicable speed of 4, a movement speed of 6 gives a ratio of 1.5. The test also
    // keeps the division away from zero.
    if (settings.movementApplicableSpeed > 0) {
        movementAnimationSpeed = movementSpeed / settings.movementApplicableSpeed;
    } else {
        Kestrel::Engine::Animator* animator = Animator();
        Kestrel::Engine::Debug::LogWarning(fmt::format(
            "UnitAnimator \"{}\": movementApplicableSpeed {} is not above 0, the locomotion ratio is 0",
            animator != nullptr ? animator->GetGameObject().Name() : std::string("?"),
            settings.movementApplicableSpeed));
        movementAnimationSpeed = 0;
    }
    // The ratio has been stored by now even if there is no animator, because SetLocomotionMovement
    // reads the field and not the animator parameter.
    if (auto* a = Animator()) {
        a->SetFloat(MovementSpeedFloat, movementAnimationSpeed);
    }
}

void UnitAnimator::SetLocomotionMovement(float animationSpeed, float deltaTime) {
    Kestrel::Engine::Animator* a = Animator();
    if (a == nullptr) {
        return;
    }
    // A faster unit reacts faster: a ratio of 2 gives a damping time of 0.05 seconds, a ratio of
    // 0.5 gives 0.2. The damped form relies on being called again with each frame's deltaTime to
    // reach its target. A ratio of 0 or less takes the undamped branch, which avoids a division by
    // zero or a negative time.
    if (movementAnimationSpeed > 0) {
        a->SetFloat(VelocityForwardAnimationFloat, animationSpeed, 0.1f / movementAnimationSpeed, deltaTime);
    } else {
        a->SetFloat(VelocityForwardAnimationFloat, animationSpeed);
    }
}

// Writes the same parameter as SetLocomotionMovement but skips the damping whatever the ratio, for
// when the value has to apply at once.
void UnitAnimator::ForceSetLocomotionMovement(float moveSpeed) {
    if (auto* a = Animator()) {
        a->SetFloat(VelocityForwardAnimationFloat, moveSpeed);
    }
}

void UnitAnimator::AnimateDeath(int variant, bool lucky) {
    if (auto* a = Animator()) {
        // Variant and lucky flag are written before the trigger, so they are already in place when
        // the death transition is chosen.
        a->SetInteger(DeathVariantInt, variant);
        a->SetBool(LuckyDeathBool, lucky);
        a->SetTrigger(DieTrigger);
    }
}

// Leaves the variant and the lucky flag as they were, so values from an earlier call of the other
// overload, if any, still apply.
void UnitAnimator::AnimateDeath() {
    if (auto* a = Animator()) {
        a->SetTrigger(DieTrigger);
    }
}

void UnitAnimator::AnimateInjury(int variant) {
    if (auto* a = Animator()) {
        a->SetInteger(InjuryVariantInt, variant);
        a->SetTrigger(InjuryTrigger);
    }
}

void UnitAnimator::AnimateSleep() {
    if (auto* a = Animator()) {
        a->SetTrigger(SleepTrigger);
    }
}

void UnitAnimator::AnimateAwakening() {
    if (auto* a = Animator()) {
        a->SetTrigger(AwakeningTrigger);
    }
}

// The speed goes in unchanged as the parameter value; unlike the attack speed it is not multiplied
// by a clip duration here, so the caller passes a finished multiplier.
void UnitAnimator::AnimateReturnWeapon(float returnWeaponSpeed) {
    if (auto* a = Animator()) {
        a->SetFloat(ReturnWeaponSpeedFloat, returnWeaponSpeed);
        a->SetTrigger(ReturnWeaponTrigger);
    }
}

// The turret state is a bool, not a trigger, so it holds until JumpOutTurret clears it. The
// attacking flag is separate and is not reset by either call.
void UnitAnimator::JumpIntoTurret() {
    if (auto* a = Animator()) {
        a->SetBool(InTurretBool, true);
    }
}

void UnitAnimator::JumpOutTurret() {
    if (auto* a = Animator()) {
        a->SetBool(InTurretBool, false);
    }
}

void UnitAnimator::SetAttackInTurret(bool isAttacking) {
    if (auto* a = Animator()) {
        a->SetBool(IsTurretAttacking, isAttacking);
    }
}

// The variant and multiplier are passed on without a range check, so they must suit what the
// controller expects. Both keep their values after the skill until the next call.
void UnitAnimator::AnimateSkill(int variant, float skillClipSpeedMultiplier) {
    if (auto* a = Animator()) {
        a->SetTrigger(SkillTrigger);
        a->SetInteger(SkillVariantInt, variant);
        a->SetFloat(SkillSpeedFloat, skillClipSpeedMultiplier);
    }
}

void UnitAnimator::AnimateInteraction(int variant, int clip) {
    if (auto* a = Animator()) {
        a->SetTrigger(InteractTrigger);
        a->SetInteger(InteractVariantInt, variant);
        a->SetInteger(InteractClipInt, clip);
    }
}

void UnitAnimator::StopInteraction() {
    if (auto* a = Animator()) {
        // The call ends with the trigger set, whether or not an earlier stop request was still
        // pending.
        a->ResetTrigger(StopInteractTrigger);
        a->SetTrigger(StopInteractTrigger);
    }
}

void UnitAnimator::SetMovingToInteractTarget(bool value) {
    if (auto* a = Animator()) {
        a->SetBool(MovingToInteractTargetBool, value);
    }
}

void UnitAnimator::ToggleItemCarrying(bool isCarrying) {
    if (auto* a = Animator()) {
        // Only the layer's weight is switched, fully on or fully off. The pickup, drop and place
        // triggers and the in-hands flag are independent of it, so the caller has to combine these
        // calls.
        a->SetLayerWeight(a->GetLayerIndex(CarryItemLayer), isCarrying ? 1.0f : 0.0f);
    }
}

void UnitAnimator::AnimateCarryItem() {
    if (auto* a = Animator()) {
        a->SetTrigger(PickupCarryItemTrigger);
    }
}

void UnitAnimator::SetCarryType(bool isInHands) {
    if (auto* a = Animator()) {
        a->SetBool(IsItemInHandsBool, isInHands);
    }
}

void UnitAnimator::DropItem() {
    if (auto* a = Animator()) {
        a->SetTrigger(DropCarryItemTrigger);
    }
}

void UnitAnimator::PlaceItem() {
    if (auto* a = Animator()) {
        a->SetTrigger(PlaceCarryItemTrigger);
    }
}

}  // namespace Cobbleton::Units
