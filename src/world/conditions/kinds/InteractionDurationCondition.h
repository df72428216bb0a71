#pragma once

#include <memory>
#include <string>

#include "units/collision/CollisionComponents.h"
#include "world/conditions/BaseConditionWithTracker.h"
#include "world/conditions/IConditionData.h"
#include "world/conditions/IConditionSpecification.h"
#include "world/records/InteractionDurationConditionState.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Stages {
struct WorldObjectComponent;
}

namespace Cobbleton::Units {
struct InteractBlockFlag;
struct InteractClipHolder;
struct InteractStartFlag;
struct InteractProcess;
}  // namespace Cobbleton::Units

namespace Cobbleton::UI {
struct ProgressBarComponent;
struct ProgressBarShownFlag;
}  // namespace Cobbleton::UI

namespace Cobbleton::Ecs::Conditions {

// "InteractionDurationConditionData": met once a detector has stayed in contact with the target
// (the handler's own object, or any object of `model`) for `durationRequirement` seconds.
class InteractionDurationConditionData final : public BaseConditionData {
public:
    Kestrel::Task<std::shared_ptr<IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
        Kestrel::CancellationToken token) const override;
    // The base's members, "shouldTargetDataModel", "model" (the data model's id) and
    // "durationRequirement" (a negative one reads as 0).
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool shouldTargetDataModel = false;
    std::string model;
    float durationRequirement = 0;
};

struct InteractionDurationTracker : IConditionTracker {
    std::string targetId;
    float requiredDuration = 0;
    // Seconds of the current contact.
    float duration = 0;
    // targetId is a unique id, else a model id.
    bool isUniqueId = false;
};

// Not saved: a reloaded stage starts it from 0.
class InteractionDurationCondition final : public BaseConditionWithTracker<InteractionDurationTracker> {
public:
    InteractionDurationCondition(std::string targetId, float durationRequirement, bool isUniqueId,
                                 std::shared_ptr<World::InteractionDurationConditionState> state,
                                 std::shared_ptr<const Conditions::HintData> hint);

    std::shared_ptr<ICondition> Clone() const override;
    bool IsPersistent() const override { return false; }

    const std::string& TargetId() const { return targetId; }
    bool IsUniqueId() const { return isUniqueId; }

protected:
    void ConfigureTrackerInternal(InteractionDurationTracker& tracker) override;
    bool IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                               InteractionDurationTracker& tracker) override;
    std::shared_ptr<World::ConditionState> GetConditionState(InteractionDurationTracker& tracker) override;

private:
    std::string targetId;
    float durationRequirement = 0;
    bool isUniqueId = false;
    std::shared_ptr<World::InteractionDurationConditionState> conditionState;
};

class InteractionDurationConditionSpecification final
    : public ConditionSpecification<World::InteractionDurationConditionState> {
public:
    InteractionDurationConditionSpecification(std::string targetId, bool shouldTargetDataModel,
                                              float durationRequirement,
                                              std::shared_ptr<const Conditions::HintData> hint);

protected:
    std::shared_ptr<ICondition> CreateCondition(
        const std::string& uniqueId,
        std::shared_ptr<World::InteractionDurationConditionState> state) const override;
    std::shared_ptr<ICondition> CreateCondition(const std::string& uniqueId) const override;

private:
    std::string targetId;
    bool shouldTargetDataModel = false;
    float durationRequirement = 0;
};

// On a handler entity: a contact with the target is being timed.
struct InteractionDurationInprogressFlag {
    Kestrel::Ecs::Entity target;
};

// On a handler entity, one frame: the contact with the target ended.
struct InteractionDurationDismissedFlag {
    Kestrel::Ecs::Entity target;
};

// Update, among the condition trackers. Per detector: unless it is blocked, contacts that stand
// for a tracker's target start timing it; unless it is interacting, contacts it left dismiss it.
// After every detector, when at least one was not blocked, each timed tracker gains the frame's
// time once. A blocked detector's timings pause; they are kept.
class BaseInteractionDurationTrackSystem : public Systems::SimpleUpdateSystem<Units::CollisionUpdateFrame> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

protected:
    // The world object the detector's contact stands for, if any.
    virtual bool LookupTarget(Kestrel::Ecs::Entity zone, Kestrel::Ecs::Entity& target) = 0;

    void Process(Kestrel::Ecs::Entity entity, Units::CollisionUpdateFrame& frame, float deltaTime) override;

private:
    void HandleEnter(Kestrel::Ecs::Entity detector, const Units::CollisionUpdateFrame& frame);
    void HandleCollisionExit(const Units::CollisionUpdateFrame& frame);
    void HandleExit(Kestrel::Ecs::Entity target);
    void AddTime(float deltaTime);
    // The target's identity for the tracker: its unique id or its model id; null without a world object.
    const std::string* GetId(Kestrel::Ecs::Entity target, const InteractionDurationTracker& tracker) const;

    Kestrel::Ecs::Filter* durationInteractFilter = nullptr;
    Kestrel::Ecs::Filter* interactingTrackerFilter = nullptr;
    Kestrel::Ecs::Stash<InteractionDurationTracker>* trackerStash = nullptr;
    Kestrel::Ecs::Stash<InteractionDurationInprogressFlag>* inprogressStash = nullptr;
    Kestrel::Ecs::Stash<InteractionDurationDismissedFlag>* dismissedStash = nullptr;
    Kestrel::Ecs::Stash<Stages::WorldObjectComponent>* worldObjectStash = nullptr;
    Kestrel::Ecs::Stash<Units::InteractBlockFlag>* blockStash = nullptr;
    Kestrel::Ecs::Stash<Units::InteractProcess>* processStash = nullptr;
    Kestrel::Ecs::Stash<Units::InteractClipHolder>* clipHolderStash = nullptr;
    Kestrel::Ecs::Stash<Units::InteractStartFlag>* startStash = nullptr;
    bool anyUnblocked = false;
};

// Update, right after the tracking system: shows the target's bar while a contact is timed and
// dismisses it when the contact ends.
class InteractionDurationProgressBarSystem final : public Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* progressFilter = nullptr;
    Kestrel::Ecs::Filter* dismissedFilter = nullptr;
    Kestrel::Ecs::Filter* progressBarFilter = nullptr;
    Kestrel::Ecs::Stash<UI::ProgressBarComponent>* progressBarStash = nullptr;
    Kestrel::Ecs::Stash<InteractionDurationInprogressFlag>* inprogressStash = nullptr;
    Kestrel::Ecs::Stash<InteractionDurationDismissedFlag>* dismissedStash = nullptr;
    Kestrel::Ecs::Stash<UI::ProgressBarShownFlag>* shownStash = nullptr;
    Kestrel::Ecs::Stash<InteractionDurationTracker>* trackerStash = nullptr;
};

// Registers the three kinds' data ("SignalConditionData", "InhabitantSavedConditionData",
// "InteractionDurationConditionData") and "SendSignalActionData" by name.
void RegisterConditionKinds();

}  // namespace Cobbleton::Ecs::Conditions
