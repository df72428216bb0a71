/*
 * Shows container state on screen and changes none of the gameplay data it reads. One system
 * copies the lock flag to the view and drives the countdown bar from the respawn markers and the
 * remaining time. The other answers finish and level-change markers by playing a tween or setting
 * animator parameters, starting an effect and switching the collider. Both depend on one-frame
 * markers, so they must run after the systems that set them and before cleanup.
 */
#include "items/containers/ResourceContainerViewSystems.h"

#include "fx/IVFXPlayer.h"
#include "items/containers/ResourceContainer.h"
#include "items/containers/ResourceContainerComponents.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "ui/common/CommonControls.h"
#include "world/common/TransformComponent.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Items {

using Kestrel::Ecs::Entity;

namespace {

// Hashed once at start-up and reused for each call. The names must match the parameters of the
// animator controller.
const int CurrentStateId = Kestrel::Engine::Animator::StringToHash("CurrentState");
const int ChangeStateId = Kestrel::Engine::Animator::StringToHash("ChangeState");
const int ForceChangeId = Kestrel::Engine::Animator::StringToHash("ForceChange");

// Reached when a switch below matches no case; the message carries the numeric value of the type.
[[noreturn]] void ThrowUnknownType(ResourceContainerAnimationType type) {
    throw Kestrel::ArgumentOutOfRangeException("type: no resource container animation of type " +
                                               std::to_string(static_cast<int>(type)));
}

}  // namespace

void ResourceContainerViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    views = &world.Filter().With<ResourceContainerComponent>().With<ResourceContainerView>().Build();
    // The bar filters ask for ShouldShowRespawnProgressBar, so a container without that tag still
    // respawns but shows no bar.
    started = &world.Filter()
                   .With<ResourceContainerView>()
                   .With<ShouldShowRespawnProgressBar>()
                   .With<ResourceContainerRespawnStartFrame>()
                   .Build();
    respawning = &world.Filter()
                      .With<ResourceContainerView>()
                      .With<ResourceContainerComponent>()
                      .With<ShouldShowRespawnProgressBar>()
                      .With<ResourceContainerRespawning>()
                      .Build();
    finished = &world.Filter()
                    .With<ResourceContainerView>()
                    .With<ShouldShowRespawnProgressBar>()
                    .With<ResourceContainerRespawnFinishFrame>()
                    .Build();
}

// The order of the loops matters: show, fill, then hide. A container whose countdown starts and
// ends in one update is in both the started and the finished filter, and hiding last leaves its
// bar off.
void ResourceContainerViewSystem::OnUpdate(float) {
    if (views->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& viewStash = world.GetStash<ResourceContainerView>();
    auto& containers = world.GetStash<ResourceContainerComponent>();
    for (const Entity entity : *views) {
        viewStash.Get(entity).SetIsLockVisual(containers.Get(entity).isLocked);
    }
    for (const Entity entity : *started) {
        viewStash.Get(entity).SetActive(true);
    }
    if (!respawning->IsEmpty()) {
        auto& countdowns = world.GetStash<ResourceContainerRespawning>();
        for (const Entity entity : *respawning) {
            const float respawnTime = containers.Get(entity).respawnTime;
            // Turns time left into progress: with respawnTime 10 and remainTime 4 the fill is 1 -
            // 0.4 = 0.6. A respawnTime of 0 gives a full bar instead of a division by zero.
            const float fill = respawnTime > 0 ? 1 - countdowns.Get(entity).remainTime / respawnTime : 1;
            if (auto* bar = viewStash.Get(entity).timedProgressBar.Get()) {
                bar->SetFill01(fill);
            }
        }
    }
    for (const Entity entity : *finished) {
        viewStash.Get(entity).SetActive(false);
    }
}

ResourceContainerAnimationSystem::ResourceContainerAnimationSystem(std::shared_ptr<Fx::IVFXPlayer> vfxPlayer,
                                                                   Kestrel::CancellationToken stageToken)
    : vfxPlayer(std::move(vfxPlayer)), stageToken(std::move(stageToken)) {}

void ResourceContainerAnimationSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    finished = &world.Filter().With<ResourceContainerAnimator>().With<ResourceContainerRespawnFinishFrame>().Build();
    changed = &world.Filter().With<ResourceContainerAnimator>().With<ResourceContainerLevelChangedFrame>().Build();
}

// Returns the visuals to step 0. A missing tween or state changer is skipped silently; an unknown
// type throws.
void ResourceContainerAnimationSystem::Respawn(const ResourceContainerAnimator& animator) {
    switch (animator.settings.type) {
        case ResourceContainerAnimationType::Tween:
            if (auto* tween = animator.settings.tweenAnimator.Get()) {
                tween->Respawn();
            }
            return;
        case ResourceContainerAnimationType::Default:
            if (auto* changer = animator.settings.stateChanger.Get()) {
                // The integer is set before the trigger, so the transition that the trigger starts
                // sees the new state.
                changer->SetInteger(CurrentStateId, 0);
                changer->SetTrigger(ChangeStateId);
            }
            return;
    }
    ThrowUnknownType(animator.settings.type);
}

// Works like Respawn but for any level. When forced, the tween receives the flag as an argument,
// while the animator gets ForceChange as a second trigger on top of ChangeState.
void ResourceContainerAnimationSystem::ChangeLevel(const ResourceContainerAnimator& animator, int level, bool forced) {
    switch (animator.settings.type) {
        case ResourceContainerAnimationType::Tween:
            if (auto* tween = animator.settings.tweenAnimator.Get()) {
                tween->ChangeLevel(level, forced);
            }
            return;
        case ResourceContainerAnimationType::Default:
            if (auto* changer = animator.settings.stateChanger.Get()) {
                changer->SetInteger(CurrentStateId, level);
                changer->SetTrigger(ChangeStateId);
                if (forced) {
                    changer->SetTrigger(ForceChangeId);
                }
            }
            return;
    }
    ThrowUnknownType(animator.settings.type);
}

void ResourceContainerAnimationSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& animators = world.GetStash<ResourceContainerAnimator>();
    // Respawns come before level changes, so if a container has both markers in one update, the
    // level change has the last word on animation and collider.
    for (const Entity entity : *finished) {
        const ResourceContainerAnimator& animator = animators.Get(entity);
        Respawn(animator);
        // Undoes the switch-off made below when the container was consumed.
        animator.SetActivePhysics(true);
    }
    if (changed->IsEmpty()) {
        return;
    }
    auto& frames = world.GetStash<ResourceContainerLevelChangedFrame>();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    for (const Entity entity : *changed) {
        const ResourceContainerAnimator& animator = animators.Get(entity);
        const ResourceContainerLevelChangedFrame frame = frames.Get(entity);
        ChangeLevel(animator, frame.level, frame.isRestored);
        // The player is an optional dependency and may be null. Restored levels play no effect,
        // since nothing was harvested at that moment.
        if (!frame.isRestored && vfxPlayer) {
            auto* effect = animator.levelChangeParticleSystem.Get();
            const auto* transform = transforms.TryGet(entity);
            if (effect != nullptr && transform != nullptr && transform->Transform() != nullptr) {
                // The stage token ties the effect to the stage, so it can be cancelled along with
                // it.
                vfxPlayer->PlayVfx(effect->GetGameObject(), *transform->Transform(), 1, stageToken);
            }
        }
        // Checked for restored levels too, so a container restored as consumed also has its
        // collider off.
        if (frame.consumed) {
            animator.SetActivePhysics(false);
        }
    }
}

}  // namespace Cobbleton::Items
