/*
 * Runs the speech bubble cycle, keeps tap hints current and clears the canvas away after a rescue.
 * MessageCooldownFlag splits the cycle: entities without it go through the showing pass, entities
 * with it through the cooling pass, and the pass for met conditions adds it to begin the complete
 * message with a silence. Both cycling passes leave out entities with
 * InhabitantPerformedComponent, which are the ones the cleanup system picks up.
 */
#include "units/inhabitants/InhabitantMessageSystems.h"

#include "platform/engine/objects/Object.h"
#include "ui/canvas/EntityCanvas.h"
#include "units/inhabitants/InhabitantCanvas.h"
#include "units/inhabitants/InhabitantComponents.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ICondition.h"

namespace Cobbleton::Units {

using Ecs::Common::Activation::IsActive;
using Kestrel::Ecs::Entity;

namespace {

// Null both when the entity has no canvas component and when the component's view does not
// resolve, so callers need a single test.
InhabitantCanvas* CanvasOf(Kestrel::Ecs::Stash<InhabitantCanvasComponent>& canvases, Entity entity) {
    const InhabitantCanvasComponent* canvas = canvases.TryGet(entity);
    return canvas != nullptr ? canvas->view.Get() : nullptr;
}

// Raises nothing for an entity without InhabitantComponent, since the id comes from there. It
// reads the text from the canvas, so it must be called while the canvas still exists.
void Toggled(Kestrel::Ecs::Stash<InhabitantComponent>& inhabitants, Entity entity, const InhabitantCanvas& canvas,
             bool shown) {
    auto& toggled = InhabitantMessageSystem::OnPopupToggled();
    if (const InhabitantComponent* inhabitant = inhabitants.TryGet(entity)) {
        toggled.Raise(inhabitant->id, canvas.Message(), shown);
    }
}

}  // namespace

void InhabitantCanvasComponent::ShowProgress(float duration) const {
    if (InhabitantCanvas* canvas = view.Get()) {
        canvas->StartProgressBarFilling(duration);
    }
}

void InhabitantCanvasComponent::Dismiss() const {
    if (InhabitantCanvas* canvas = view.Get()) {
        canvas->SetProgressBarActive(false);
    }
}

Kestrel::Event<const std::string&, const Kestrel::Engine::LocalizedString&, bool>&
InhabitantMessageSystem::OnPopupToggled() {
    // One event for all callers, made on first use, so a listener can subscribe before any message
    // system has been created.
    static Kestrel::Event<const std::string&, const Kestrel::Engine::LocalizedString&, bool> toggled;
    return toggled;
}

void InhabitantMessageSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    showing_ = &world.Filter()
                    .With<InhabitantMessage>()
                    .With<IsActive>()
                    .Without<InhabitantPerformedComponent>()
                    .Without<MessageCooldownFlag>()
                    .Build();
    cooling_ = &world.Filter()
                    .With<InhabitantMessage>()
                    .With<IsActive>()
                    .Without<InhabitantPerformedComponent>()
                    .With<MessageCooldownFlag>()
                    .Build();
    // Both condition tags are needed. With ConditionsMetFlag alone, this pass would reset
    // cooldownLeft on each update for as long as the conditions stay met, and the complete message
    // would not get to show.
    met_ = &world.Filter()
                .With<InhabitantMessage>()
                .With<Ecs::Conditions::ConditionsMetFlag>()
                .With<Ecs::Conditions::ConditionsUpdatedFrame>()
                .Build();
}

void InhabitantMessageSystem::OnUpdate(float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    auto& messages = world.GetStash<InhabitantMessage>();
    auto& canvases = world.GetStash<InhabitantCanvasComponent>();
    auto& cooldowns = world.GetStash<MessageCooldownFlag>();
    auto& inhabitants = world.GetStash<InhabitantComponent>();
    for (const Entity entity : *showing_) {
        InhabitantMessage& message = messages.Get(entity);
        InhabitantCanvas* canvas = CanvasOf(canvases, entity);
        // Testing for a hidden bubble makes the event fire on the change and not on each update of
        // the showing phase.
        if (canvas != nullptr && !canvas->IsMessagePopupActive() && canvas->HasMessage()) {
            canvas->ShowMessagePopup();
            Toggled(inhabitants, entity, *canvas, true);
        }
        // Without a cooldown the bubble stays up: no time is counted and this pass does not hide
        // it.
        if (!message.HasCooldown()) {
            continue;
        }
        message.showProgress += deltaTime;
        // With duration 3 and updates of 0.5 seconds, the sixth update gets here and hides the
        // bubble. Time beyond the duration is dropped, as the next round counts from 0. A duration
        // of 0 with a cooldown hides the bubble in the update that showed it.
        if (message.duration <= message.showProgress) {
            cooldowns.TryAdd(entity);
            message.showProgress = 0;
            message.cooldownLeft = message.cooldown;
            if (canvas != nullptr && canvas->IsMessagePopupActive()) {
                canvas->HideMessagePopup();
                Toggled(inhabitants, entity, *canvas, false);
            }
        }
    }
    for (const Entity entity : *cooling_) {
        InhabitantMessage& message = messages.Get(entity);
        message.cooldownLeft -= deltaTime;
        if (message.cooldownLeft <= 0) {
            // Removing the flag hands the entity back to the showing pass. Both passes that add
            // the flag also set showProgress to 0, so the bubble gets its full duration again.
            cooldowns.Remove(entity);
            InhabitantCanvas* canvas = CanvasOf(canvases, entity);
            if (canvas != nullptr && canvas->HasMessage()) {
                canvas->ShowMessagePopup();
                Toggled(inhabitants, entity, *canvas, true);
            }
        }
    }
    for (const Entity entity : *met_) {
        const InhabitantComponent* inhabitant = inhabitants.TryGet(entity);
        if (inhabitant == nullptr) {
            continue;
        }
        cooldowns.TryAdd(entity);
        InhabitantMessage& message = messages.Get(entity);
        message.duration = inhabitant->conditionCompleteMessage.duration;
        message.cooldown = inhabitant->conditionCompleteMessage.cooldown;
        message.showProgress = 0;
        // The first silence is the complete-message delay and later ones are the message's
        // cooldown. With delay 2 and cooldown 5, the bubble is silent for 2 seconds, is shown for
        // its duration, then is silent for 5. With cooldown 0 it stays up once the delay is over.
        message.cooldownLeft = inhabitant->completeMessageDelay;
        if (InhabitantCanvas* canvas = CanvasOf(canvases, entity)) {
            // The text is swapped while the bubble's object is active, and the bubble is hidden
            // again before the pass moves on, so the new text waits for the delay to end. No
            // toggle event is raised here.
            canvas->ShowMessagePopup();
            canvas->SetMessage(inhabitant->conditionCompleteMessage.text);
            canvas->HideMessagePopup();
        }
    }
}

void InhabitantHintUpdateSystem::OnAwake() {
    filter_ = &World()
                   ->Filter()
                   .With<InhabitantComponent>()
                   .With<InhabitantView>()
                   .With<Ecs::Conditions::ConditionComponent>()
                   .Build();
}

void InhabitantHintUpdateSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& views = world.GetStash<InhabitantView>();
    auto& conditions = world.GetStash<Ecs::Conditions::ConditionComponent>();
    static const std::shared_ptr<const Ecs::Conditions::HintData> none;
    for (const Entity entity : *filter_) {
        InhabitantHint* hint = views.Get(entity).hint.Get();
        if (hint == nullptr) {
            continue;
        }
        // Points at the chosen hint so that only SetHint makes a copy. It starts at the static
        // null, which stands if no unmet condition is found and leaves the tap without a hint.
        const std::shared_ptr<const Ecs::Conditions::HintData>* first = &none;
        // List order decides which hint the player gets: the search ends at the first unmet
        // condition, even if that one's hint is null.
        for (const auto& condition : conditions.Get(entity).conditions) {
            if (!condition->IsMet()) {
                first = &condition->HintData();
                break;
            }
        }
        hint->SetHint(*first);
    }
}

void InhabitantMessageCleanupSystem::OnAwake() {
    filter_ = &World()->Filter().With<InhabitantPerformedComponent>().Build();
}

void InhabitantMessageCleanupSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& canvases = world.GetStash<InhabitantCanvasComponent>();
    auto& messages = world.GetStash<InhabitantMessage>();
    auto& inhabitants = world.GetStash<InhabitantComponent>();
    for (const Entity entity : *filter_) {
        if (InhabitantCanvas* canvas = CanvasOf(canvases, entity)) {
            // Hiding and announcing come before the canvas is destroyed, since the event carries
            // the canvas's text. A bubble that is already hidden raises nothing.
            if (canvas->IsMessagePopupActive()) {
                canvas->HideMessagePopup();
                Toggled(inhabitants, entity, *canvas, false);
            }
            world.GetRequest<UI::UnpinCanvasRequest>().Publish(UI::UnpinCanvasRequest{entity.Id()}, true);
            Kestrel::Engine::Object::Destroy(&canvas->GetGameObject());
        }
        // Outside the canvas test, so the cycle also ends for an entity without a canvas. The
        // filter matches for as long as InhabitantPerformedComponent stays, so this can run again
        // when the message is already gone.
        messages.Remove(entity);
    }
}

}  // namespace Cobbleton::Units
