/*
 * Turns animator state changes into sounds and category messages. Three of the behaviours look up
 * a component on each entry and play through it, holding nothing between calls. The broadcaster
 * instead gathers its listeners once and holds each exit back until the next frame, so that a
 * quick re-entry can cancel it. RegisterAnimatorCues puts all four into the global registry by
 * name.
 */
#include "audio/AnimatorCues.h"

#include <fmt/format.h>

#include "audio/AudioCues.h"
#include "core/assets/DataAssetFields.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/FrameWaits.h"
#include "platform/engine/Debug.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/objects/GameObject.h"

namespace Cobbleton::Audio {

using Kestrel::Engine::Animator;
using Kestrel::Engine::AnimatorStateInfo;
using Kestrel::Engine::FieldList;

namespace {

// The tail is joined directly to the object's name, so it has to bring its own leading space.
void NotFound(std::string_view what, const Animator& animator, std::string_view tail = "") {
    Kestrel::Engine::Debug::LogError(
        fmt::format("Не найден {} на {}{}", what, animator.GetGameObject().Name(), tail));
}

}  // namespace

void AnimatorCue::DeclareFields(FieldList<AnimatorCue>& fields) {
    fields.Add("state", &AnimatorCue::state).Add("cue", &AnimatorCue::cue);
}

// Stays silent without logging when the cue or the container is missing, unlike the two behaviours
// below, which log a missing component.
void AnimatorCue::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    if (!cue) {
        return;
    }
    if (auto* container = animator.GetGameObject().GetComponent<BaseAudioCueContainer>()) {
        container->PlayAt(cue, state, animator.GetTransform());
    }
}

void AnimatorEventCue::DeclareFields(FieldList<AnimatorEventCue>& fields) {
    fields.Add("shouldLookupParent", &AnimatorEventCue::shouldLookupParent);
}

void AnimatorEventCue::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    auto& object = animator.GetGameObject();
    auto* cue = shouldLookupParent ? object.GetComponentInParent<EventCue>(true) : object.GetComponent<EventCue>();
    if (cue == nullptr) {
        NotFound("EventCue", animator);
        return;
    }
    cue->Play_SFX();
}

void AnimatorCategoryCue::DeclareFields(FieldList<AnimatorCategoryCue>& fields) {
    fields.Add("cueCategory", &AnimatorCategoryCue::cueCategory);
}

void AnimatorCategoryCue::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    // Tested before the lookup, so while the parameter is set a missing component is not logged
    // either.
    if (animator.GetBool(forceChangeParameter)) {
        return;
    }
    auto* cue = animator.GetGameObject().GetComponent<SfxCategoryCue>();
    if (cue == nullptr) {
        NotFound("SfxCategoryCue", animator);
        return;
    }
    cue->Play_SFX(cueCategory);
}

// Leaves out the listeners and the collected flag, because they belong to the other animator's
// object: a copied flag would stop Collect from finding the right ones. Sharing pendingExit would
// let one copy cancel the other's exit. A new serialized field has to be added here by hand.
AnimatorCategoryBroadcaster::AnimatorCategoryBroadcaster(const AnimatorCategoryBroadcaster& other)
    : StateMachineBehaviour(other), categoryId(other.categoryId), errorIfMissingZones(other.errorIfMissingZones) {}

AnimatorCategoryBroadcaster::~AnimatorCategoryBroadcaster() {
    // The waiting coroutine uses this object's members when it resumes, so it must be cancelled
    // before they are destroyed.
    if (pendingExit) {
        pendingExit->Cancel();
    }
}

void AnimatorCategoryBroadcaster::DeclareFields(FieldList<AnimatorCategoryBroadcaster>& fields) {
    fields.Add("categoryId", &AnimatorCategoryBroadcaster::categoryId)
        .Add("errorIfMissingZones", &AnimatorCategoryBroadcaster::errorIfMissingZones);
}

void AnimatorCategoryBroadcaster::Collect(Animator& animator) {
    if (collected) {
        return;
    }
    // Set before the search, so even an empty result is final and the error is logged at most
    // once. Listeners added later are not noticed, and those found must outlive their use here.
    collected = true;
    auto& object = animator.GetGameObject();
    std::vector<Kestrel::Engine::Component*> components;
    auto gather = [&](Kestrel::Engine::GameObject& holder) {
        components.clear();
        holder.GetComponents(components);
        for (auto* component : components) {
            // Any component type can be a listener: the cast checks for the interface at run time
            // and gives null for the rest.
            if (auto* listener = dynamic_cast<ICategoryCueListener*>(component)) {
                listeners.push_back(listener);
            }
        }
    };
    gather(object);
    auto& transform = object.GetTransform();
    // Covers direct children only. An object with two children is searched in three places, and
    // grandchildren are left out.
    for (int i = 0; i < transform.ChildCount(); ++i) {
        gather(transform.GetChild(i).GetGameObject());
    }
    if (listeners.empty() && errorIfMissingZones) {
        NotFound("ICategoryCueListener", animator, " или дочерних объектах");
    }
}

void AnimatorCategoryBroadcaster::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    Collect(animator);
    if (pendingExit) {
        // Left and entered again within a frame: neither the exit nor a second enter.
        auto pending = std::move(pendingExit);
        pending->Cancel();
        return;
    }
    for (auto* listener : listeners) {
        listener->Enter(categoryId);
    }
}

void AnimatorCategoryBroadcaster::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    Collect(animator);
    // A second exit replaces one still waiting, so the listeners hear a single Exit.
    if (pendingExit) {
        pendingExit->Cancel();
    }
    pendingExit = std::make_shared<Kestrel::CancellationTokenSource>();
    // Nobody awaits the task. It holds its own share of the source, which therefore survives
    // pendingExit being reset or replaced.
    ExitNextFrame(pendingExit).Forget();
}

Kestrel::Task<> AnimatorCategoryBroadcaster::ExitNextFrame(std::shared_ptr<Kestrel::CancellationTokenSource> source) {
    const bool cancelled = co_await Kestrel::NextFrame(source->Token()).SuppressCancellation();
    if (cancelled) {
        co_return;
    }
    // Clears the member only if it still refers to this exit, so that a newer one is not lost.
    // This comes before the listeners are told, so an entry from now on counts as a real one.
    if (pendingExit == source) {
        pendingExit.reset();
    }
    for (auto* listener : listeners) {
        listener->Exit(categoryId);
    }
}

// Call this before any of these behaviours is looked up by name. The names are plain strings, so
// renaming a class does not change them.
void RegisterAnimatorCues() {
    auto& registry = Kestrel::Engine::StateMachineBehaviourRegistry::Global();
    registry.Register<AnimatorCue>("AnimatorCue");
    registry.Register<AnimatorEventCue>("AnimatorEventCue");
    registry.Register<AnimatorCategoryCue>("AnimatorCategoryCue");
    registry.Register<AnimatorCategoryBroadcaster>("AnimatorCategoryBroadcaster");
}

}  // namespace Cobbleton::Audio
