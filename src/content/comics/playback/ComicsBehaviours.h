#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/comics/PanelScene.h"
#include "platform/di/Inject.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/Selectable.h"

namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Content {

// The root of the "Comics" scene: each comic's content goes below it. Off while no comic shows.
// Scene fields: "panelScene".
class ComicsRig final : public Kestrel::Engine::Component {
public:
    ComicsRig() { DropAllMessages(); }

    static void DeclareFields(Kestrel::Engine::FieldList<ComicsRig>& fields) {
        fields.Add("panelScene", &ComicsRig::panelScene);
    }

    // Lays the comic out from its first step and ends when the panel scene has started.
    Kestrel::Task<> Present(int totalSteps);
    void Dismiss();

    Kestrel::Engine::Ref<Kestrel::Comics::PanelScene> panelScene;
};

// On each shown comic content: which comic it is.
class ComicsSceneDataHolder final : public Kestrel::Engine::Component {
public:
    ComicsSceneDataHolder() { DropAllMessages(); }

    std::string comicsId;
    bool hasMusic = false;
};

// The comics scene's buttons. It works on the current comic: the first request on screen that is
// not being dismissed. Scene fields: "panelScene", "skipButton"; button methods "GoToNextStep"
// and "CloseComics".
class ComicsUI final : public Kestrel::Engine::Component {
public:
    ComicsUI() { DropAllMessages(); }

    static void DeclareFields(Kestrel::Engine::FieldList<ComicsUI>& fields) {
        fields.Add("panelScene", &ComicsUI::panelScene)
            .Add("skipButton", &ComicsUI::skipButton)
            .Method("GoToNextStep", &ComicsUI::GoToNextStep)
            .Method("CloseComics", &ComicsUI::Skip);
    }

    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Ecs::ICobbleWorld>>;
    void Construct(std::shared_ptr<Ecs::ICobbleWorld> world);

    void GoToNextStep();
    // The skip button: closes as skipped.
    void Skip() { CloseComics(true); }
    void CloseComics(bool isSkipped);

    Kestrel::Engine::Ref<Kestrel::Comics::PanelScene> panelScene;
    Kestrel::Engine::Ref<Kestrel::Engine::Button> skipButton;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void IncrementStep();
    void InvalidateUI();
    void Unsubscribe();

    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::optional<Kestrel::EventSubscription> stepChanged;
};

enum class AnimationTriggerDirection : std::uint8_t { BothDirections = 0, ForwardOnly = 1, BackwardOnly = 2 };

// One animator trigger set when the comic reaches a step.
struct AnimationTrigger {
    Kestrel::Engine::Ref<Kestrel::Engine::Animator> target;
    std::string triggerName;
    int timelineStep = 0;
    // Seconds of game time.
    float stepDelay = 0;
    AnimationTriggerDirection direction = AnimationTriggerDirection::BothDirections;

    static void DeclareFields(Kestrel::Engine::FieldList<AnimationTrigger>& fields) {
        fields.Add("target", &AnimationTrigger::target)
            .Add("triggerName", &AnimationTrigger::triggerName)
            .Add("timelineStep", &AnimationTrigger::timelineStep)
            .Add("stepDelay", &AnimationTrigger::stepDelay)
            .Add("direction", &AnimationTrigger::direction);
    }
};

// In comic content: fires its triggers as the comic's target step changes. Scene fields:
// "triggers" ([{"target", "triggerName", "timelineStep", "stepDelay", "direction"}], direction
// 0 both, 1 forward only, 2 backward only).
class AnimationSequencer final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<AnimationSequencer>& fields) {
        fields.Add("triggers", &AnimationSequencer::triggers);
    }

    AnimationSequencer() { DropAllMessages(); }

    // Editing: a step inserted or deleted after `step` moves the later triggers with it.
    void InsertVirtualKeyframe(int step);
    void DeleteVirtualKeyframe(int step);

    void OnTargetStepChanged(int oldStep, int newStep);

    std::vector<AnimationTrigger> triggers;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<Kestrel::EventSubscription> stepChanged;
};

// The comics scene's components under the names scene files use. Harmless when called again.
void RegisterComicsComponents();

}  // namespace Cobbleton::Content
