/*
 * Runs a comic's presentation around a step counter kept in the static ComicSteps, with steps
 * numbered from 0 to the step count minus 1. The rig resets the counter and starts the panel
 * scene; the UI advances it on a press and records progress and dismissal as components on the
 * comic's entity. The sequencer listens for target changes and fires animator triggers. UI and
 * sequencer subscribe when enabled and unsubscribe when disabled, because the static event
 * outlives them and their callbacks capture this.
 */
#include "content/comics/playback/ComicsBehaviours.h"

#include <utility>

#include "content/comics/ComicsComponent.h"
#include "platform/async/FrameWaits.h"
#include "platform/base/Exceptions.h"
#include "platform/comics/ComicSteps.h"
#include "platform/comics/PanelScene.h"
#include "platform/ecs/World.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Selectable.h"
#include "world/ICobbleWorld.h"
#include "world/database/IsDirtyFlag.h"

namespace Cobbleton::Content {

using Kestrel::Comics::ComicSteps;

Kestrel::Task<> ComicsRig::Present(int totalSteps) {
    Kestrel::Comics::PanelScene* scene = panelScene.Get();
    if (scene == nullptr) {
        throw Kestrel::InvalidOperationException("The comics rig has no panel scene");
    }
    scene->SetStepCount(totalSteps);
    // The steps are static and would otherwise keep the previous comic's values. They are reset
    // before the rig is activated because ComicsUI reads the target step as soon as it is enabled:
    // a leftover target of 4 in a five-step comic would hide the skip button at once.
    ComicSteps::SetTargetStep(0);
    ComicSteps::SetInterpolatedStep(0);
    GetGameObject().SetActive(true);
    co_await scene->StartRoutine();
}

void ComicsRig::Dismiss() { GetGameObject().SetActive(false); }

void ComicsUI::Construct(std::shared_ptr<Ecs::ICobbleWorld> world) { this->world = std::move(world); }

namespace {

// The comic the buttons act on: on screen and not being dismissed.
Kestrel::Ecs::Entity CurrentComic(Kestrel::Ecs::World& world) {
    Kestrel::Ecs::Filter& playing = world.Filter()
                                        .With<ComicsComponent>()
                                        .With<PlayingComicsComponent>()
                                        .Without<DismissComicsComponent>()
                                        .Build();
    // Returns the first match; the null entity below means that no comic is on screen or that it
    // is already being dismissed.
    for (const Kestrel::Ecs::Entity entity : playing) {
        return entity;
    }
    return {};
}

}  // namespace

void ComicsUI::GoToNextStep() {
    Kestrel::Comics::PanelScene* scene = panelScene.Get();
    if (scene != nullptr && scene->IsOnLastStep()) {
        // On the last step a press closes the comic as finished, not skipped. IncrementStep is not
        // reached, so completedStepIndex does not record the last step.
        CloseComics(false);
        return;
    }
    IncrementStep();
}

void ComicsUI::IncrementStep() {
    // Behind the target (stepping back through earlier panels) a press only moves the display on.
    if (ComicSteps::InterpolatedStep() <= static_cast<float>(ComicSteps::TargetStep()) && world) {
        Kestrel::Ecs::World& ecs = world->Get();
        const Kestrel::Ecs::Entity comic = CurrentComic(ecs);
        if (!comic.IsNull()) {
            // Stored before the counter moves, so it names the step being left. With a target of 2
            // and an interpolated step of 1.5 or 2.0, it records 2; at 2.4 the condition above
            // fails and nothing is recorded.
            ecs.GetStash<ComicsComponent>().Get(comic).completedStepIndex = ComicSteps::TargetStep();
            // The dirty flag marks the entity's progress as changed; it is added once and left
            // alone if still there from an earlier press.
            auto& dirty = ecs.GetStash<Ecs::Database::IsDirtyFlag>();
            if (!dirty.Has(comic)) {
                dirty.Set(comic, {});
            }
        }
    }
    ComicSteps::IncrementStep();
}

void ComicsUI::CloseComics(bool isSkipped) {
    if (!world) {
        return;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    const Kestrel::Ecs::Entity comic = CurrentComic(ecs);
    if (!comic.IsNull()) {
        // The component takes the comic out of CurrentComic's filter, so further presses have no
        // comic to act on.
        ecs.GetStash<DismissComicsComponent>().Set(comic, DismissComicsComponent{isSkipped});
    }
}

void ComicsUI::OnEnable() {
    // The check keeps a repeated enable from adding a second callback whose handle would be lost.
    if (!stepChanged) {
        stepChanged = ComicSteps::OnTargetStepChanged().Add([this](int, int) { InvalidateUI(); });
    }
    // The event reports changes, not the current step, so the button is brought up to date here.
    InvalidateUI();
}

void ComicsUI::OnDisable() { Unsubscribe(); }

void ComicsUI::OnDestroy() { Unsubscribe(); }

void ComicsUI::Unsubscribe() {
    if (auto subscription = std::exchange(stepChanged, std::nullopt)) {
        ComicSteps::OnTargetStepChanged().Remove(*subscription);
    }
}

void ComicsUI::InvalidateUI() {
    Kestrel::Comics::PanelScene* scene = panelScene.Get();
    // With five steps the last target is 4. Without a scene no step counts as the last, and the
    // skip button stays visible.
    const bool onLastStep = scene != nullptr && ComicSteps::TargetStep() == scene->StepCount() - 1;
    if (Kestrel::Engine::Button* button = skipButton.Get()) {
        button->GetGameObject().SetActive(!onLastStep);
    }
    if (onLastStep) {
        // After the last step the button is no longer updated, so stepping back does not bring it
        // back; the next enable subscribes again.
        Unsubscribe();
    }
}

// Makes room after the given step; triggers on the step itself stay. Inserting at 2 turns steps 1,
// 2, 3 into 1, 2, 4.
void AnimationSequencer::InsertVirtualKeyframe(int step) {
    for (AnimationTrigger& trigger : triggers) {
        if (trigger.timelineStep > step) {
            ++trigger.timelineStep;
        }
    }
}

// The reverse shift: deleting at 2 turns 1, 2, 4 back into 1, 2, 3. Triggers on the step itself
// are kept, so one moving down from 3 joins those on 2.
void AnimationSequencer::DeleteVirtualKeyframe(int step) {
    for (AnimationTrigger& trigger : triggers) {
        if (trigger.timelineStep > step) {
            --trigger.timelineStep;
        }
    }
}

namespace {

// Game time, not cancellable: the animator may be gone by then.
Kestrel::Task<> FireAnimationTrigger(Kestrel::Engine::Ref<Kestrel::Engine::Animator> target, std::string triggerName,
                                     float delay) {
    if (delay > 0) {
        // Seconds become whole milliseconds, rounded to the nearest: 0.75 gives 750.5, cut to 750.
        // A zero or negative delay skips the wait.
        co_await Kestrel::Delay(static_cast<int>(delay * 1000.0f + 0.5f));
    }
    if (Kestrel::Engine::Animator* animator = target.Get()) {
        animator->SetTrigger(triggerName);
    }
}

}  // namespace

void AnimationSequencer::OnTargetStepChanged(int oldStep, int newStep) {
    for (const AnimationTrigger& trigger : triggers) {
        // The new step alone is compared, so a jump from 1 to 4 does not fire triggers on 2 or 3.
        if (!trigger.target || trigger.timelineStep != newStep) {
            continue;
        }
        bool fires = false;
        switch (trigger.direction) {
            case AnimationTriggerDirection::BothDirections:
                fires = true;
                break;
            case AnimationTriggerDirection::ForwardOnly:
                fires = oldStep < newStep;
                break;
            case AnimationTriggerDirection::BackwardOnly:
                // An unchanged step counts as backward: from 3 to 3 fires BackwardOnly and not
                // ForwardOnly.
                fires = oldStep >= newStep;
                break;
        }
        if (fires) {
            // Not awaited, so a delayed trigger holds up neither the others nor the step change.
            // Target and name are passed by value and do not depend on the list afterwards.
            FireAnimationTrigger(trigger.target, trigger.triggerName, trigger.stepDelay).Forget();
        }
    }
}

void AnimationSequencer::OnEnable() {
    if (!stepChanged) {
        stepChanged = ComicSteps::OnTargetStepChanged().Add([this](int from, int to) { OnTargetStepChanged(from, to); });
    }
}

void AnimationSequencer::OnDisable() {
    if (auto subscription = std::exchange(stepChanged, std::nullopt)) {
        ComicSteps::OnTargetStepChanged().Remove(*subscription);
    }
}

void RegisterComicsComponents() {
    // The names are literals, so renaming a class does not change the name it is registered under.
    Kestrel::Engine::RegisterComponent<ComicsRig>("ComicsRig");
    Kestrel::Engine::RegisterComponent<ComicsSceneDataHolder>("ComicsSceneDataHolder");
    Kestrel::Engine::RegisterComponent<ComicsUI>("ComicsUI");
    Kestrel::Engine::RegisterComponent<AnimationSequencer>("AnimationSequencer");
}

}  // namespace Cobbleton::Content
