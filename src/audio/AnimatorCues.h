#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioCueSource.h"
#include "platform/async/Task.h"
#include "platform/engine/animation/StateMachineBehaviour.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel {
class CancellationTokenSource;
}

namespace Cobbleton::Audio {

class ICategoryCueListener;

// Plays its cue when its state is entered, at the animator, through the cue container on the
// animator's object (behaviours are not injected: the container carries the cue source).
// Fields: "state", "cue".
class AnimatorCue final : public Kestrel::Engine::StateMachineBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<AnimatorCue>& fields);
    void OnStateEnter(Kestrel::Engine::Animator& animator, const Kestrel::Engine::AnimatorStateInfo& info,
                      int layer) override;

    AudioCueSource::State state;
    std::shared_ptr<SfxCue> cue;
};

// Plays the EventCue of the animator's object (or of a parent) when its state is entered.
// Field: "shouldLookupParent".
class AnimatorEventCue final : public Kestrel::Engine::StateMachineBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<AnimatorEventCue>& fields);
    void OnStateEnter(Kestrel::Engine::Animator& animator, const Kestrel::Engine::AnimatorStateInfo& info,
                      int layer) override;

    bool shouldLookupParent = false;
};

// Plays a sound category through the animator object's SfxCategoryCue, unless "ForceChange" is set.
// Field: "cueCategory".
class AnimatorCategoryCue final : public Kestrel::Engine::StateMachineBehaviour {
public:
    static constexpr std::string_view forceChangeParameter = "ForceChange";

    static void DeclareFields(Kestrel::Engine::FieldList<AnimatorCategoryCue>& fields);
    void OnStateEnter(Kestrel::Engine::Animator& animator, const Kestrel::Engine::AnimatorStateInfo& info,
                      int layer) override;

    std::string cueCategory;
};

// Tells the category listeners of the animator's object and its children that its state was entered
// and left; a state left and entered again within one frame tells them nothing.
// Fields: "categoryId", "errorIfMissingZones".
class AnimatorCategoryBroadcaster final : public Kestrel::Engine::StateMachineBehaviour {
public:
    AnimatorCategoryBroadcaster() = default;
    // A copy for another animator starts without listeners or a pending exit.
    AnimatorCategoryBroadcaster(const AnimatorCategoryBroadcaster& other);
    AnimatorCategoryBroadcaster& operator=(const AnimatorCategoryBroadcaster&) = delete;
    ~AnimatorCategoryBroadcaster() override;

    static void DeclareFields(Kestrel::Engine::FieldList<AnimatorCategoryBroadcaster>& fields);
    void OnStateEnter(Kestrel::Engine::Animator& animator, const Kestrel::Engine::AnimatorStateInfo& info,
                      int layer) override;
    void OnStateExit(Kestrel::Engine::Animator& animator, const Kestrel::Engine::AnimatorStateInfo& info,
                     int layer) override;

    std::string categoryId;
    bool errorIfMissingZones = false;

private:
    void Collect(Kestrel::Engine::Animator& animator);
    Kestrel::Task<> ExitNextFrame(std::shared_ptr<Kestrel::CancellationTokenSource> source);

    std::vector<ICategoryCueListener*> listeners;
    bool collected = false;
    std::shared_ptr<Kestrel::CancellationTokenSource> pendingExit;
};

void RegisterAnimatorCues();

}  // namespace Cobbleton::Audio
