#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "items/components/WearableOverrideClip.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Cobbleton::Units {

// The (base clip, replacement) pairs of an override controller; a replacement of none plays the base.
class AnimationClipOverrides {
public:
    using ClipPair = Kestrel::Engine::AnimatorOverrideController::ClipPair;

    explicit AnimationClipOverrides(int capacity) {
        pairs_.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
    }

    // The replacement of the first pair whose base clip has exactly that name; none when none matches.
    std::shared_ptr<Kestrel::Engine::AnimationClip> Get(std::string_view name) const;
    // Replaces the replacement of the first such pair; nothing when none matches.
    void Set(std::string_view name, std::shared_ptr<Kestrel::Engine::AnimationClip> clip);

    std::vector<ClipPair>& Pairs() { return pairs_; }
    const std::vector<ClipPair>& Pairs() const { return pairs_; }

private:
    std::vector<ClipPair> pairs_;
};

// A unit's animator, the animators of worn items that mirror some of its parameters, and the clip
// overrides of worn items.
struct UnitAnimator {
    // Editor data of the unit's model.
    struct Settings {
        Kestrel::Engine::Ref<Kestrel::Engine::Animator> animator;
        // The movement speed that plays the locomotion at a ratio of 1.
        float movementApplicableSpeed = 0;

        // "animator", "movementApplicableSpeed".
        static void DeclareFields(Kestrel::Engine::FieldList<Settings>& fields);
    };

    // Interaction parameter names, read by the interaction's clips.
    static constexpr std::string_view InteractTriggerKey = "interactTrigger";
    static constexpr std::string_view StopInteractTriggerKey = "stopInteractTrigger";
    static constexpr std::string_view InteractVariantKey = "interactVariantInt";
    static constexpr std::string_view InteractClipKey = "interactClipInt";

    static const int AttackTrigger;
    static const int LuckyAttackTrigger;
    static const int PerformTrigger;
    static const int IsMovingBool;
    static const int AttackSpeedFloat;
    static const int PerformSpeedFloat;
    static const int VelocityForwardAnimationFloat;
    static const int MovementSpeedFloat;
    static const int DieTrigger;
    static const int InjuryTrigger;
    static const int InTurretBool;
    static const int IsTurretAttacking;
    static const int DeathVariantInt;
    static const int LuckyDeathBool;
    static const int InjuryVariantInt;
    static const int SleepTrigger;
    static const int AwakeningTrigger;
    static const int ReturnWeaponTrigger;
    static const int ReturnWeaponSpeedFloat;
    static const int SkillTrigger;
    static const int SkillVariantInt;
    static const int SkillSpeedFloat;
    static const int InteractTrigger;
    static const int StopInteractTrigger;
    static const int InteractVariantInt;
    static const int InteractClipInt;
    static const int MovingToInteractTargetBool;
    static const int IsItemInHandsBool;
    static const int DropCarryItemTrigger;
    static const int PlaceCarryItemTrigger;
    static const int PickupCarryItemTrigger;

    static constexpr std::string_view CarryItemLayer = "Carry_Item";

    // Keys of the unit's clip timings.
    static constexpr std::string_view AttackTimingKey = "attack";
    static constexpr std::string_view LuckyAttackTimingKey = "lucky_attack";
    static constexpr std::string_view AwakeTimingKey = "awake";
    static constexpr std::string_view DropItemInHandsTimingKey = "dropItemInHands";
    static constexpr std::string_view DropItemOnBackTimingKey = "dropItemOnBack";
    static constexpr std::string_view PlaceItemInHandsTimingKey = "placeItemInHands";
    static constexpr std::string_view PlaceItemOnBackTimingKey = "placeItemOnBack";

    Settings settings;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Animator>> externalAnimators;
    std::shared_ptr<Kestrel::Engine::AnimatorOverrideController> animatorOverrideController;
    std::shared_ptr<AnimationClipOverrides> defaultClips;
    std::shared_ptr<AnimationClipOverrides> overrideClips;
    float movementAnimationSpeed = 0;

    Kestrel::Engine::Animator* Animator() const { return settings.animator.Get(); }

    void AddExternalAnimator(Kestrel::Engine::Animator* animator);
    void RemoveExternalAnimator(Kestrel::Engine::Animator* animator);
    void OverrideAnimator();
    void SetOverrideClips(const std::vector<Items::WearableOverrideClip>& clips);
    void CleanOverrideClips();
    void SetOverrideLayers(const std::vector<std::string>& layers, int value);

    void AnimateAttack();
    void AnimateLuckyAttack();
    void AnimatePerform();
    void SetIsMoving(bool isMoving);
    void SetAttackAnimationSpeed(float duration, float attackPerSecond);
    void SetPerformAnimationSpeed(float duration, float performPerSecond);
    // A movementApplicableSpeed of 0 or less warns naming the model and gives ratio 0.
    void SetMovementAnimationSpeed(float movementSpeed);
    // Damped towards the value over 0.1 / movementAnimationSpeed seconds (at once while that ratio is 0).
    void SetLocomotionMovement(float animationSpeed, float deltaTime);
    void ForceSetLocomotionMovement(float moveSpeed);
    // `variant`: the number of the killing hit's source type.
    void AnimateDeath(int variant, bool lucky);
    void AnimateDeath();
    void AnimateInjury(int variant);
    void AnimateSleep();
    void AnimateAwakening();
    void AnimateReturnWeapon(float returnWeaponSpeed);
    void JumpIntoTurret();
    void JumpOutTurret();
    void SetAttackInTurret(bool isAttacking);
    void AnimateSkill(int variant, float skillClipSpeedMultiplier);
    void AnimateInteraction(int variant, int clip);
    void StopInteraction();
    void SetMovingToInteractTarget(bool value);
    void ToggleItemCarrying(bool isCarrying);
    void AnimateCarryItem();
    void SetCarryType(bool isInHands);
    void DropItem();
    void PlaceItem();

private:
    template <class F>
    void Mirrored(F&& apply);
};

}  // namespace Cobbleton::Units
