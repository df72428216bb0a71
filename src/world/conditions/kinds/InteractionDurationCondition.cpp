/*
 * Times contact with an object and meets a condition once the required duration is reached. The
 * JSON data becomes a specification, which builds the condition, which in turn copies its target
 * and requirement into a tracker. On contact the track system flags matching trackers as in
 * progress, adds frame time to them, and on exit swaps that flag for the dismissed one. The
 * progress bar system follows these two flags to fill or dismiss the bar of the target. The
 * registration at the end makes the data classes available under their type names.
 */
#include "world/conditions/kinds/InteractionDurationCondition.h"

#include <algorithm>

#include "platform/json/Reader.h"
#include "stages/components/WorldObjectComponent.h"
#include "ui/canvas/EntityCanvas.h"
#include "units/interaction/InteractionComponents.h"
#include "world/actions/ActionDataTypes.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionDataTypes.h"
#include "world/conditions/HintData.h"
#include "world/conditions/kinds/RescueCondition.h"
#include "world/conditions/kinds/SignalCondition.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Ecs::Conditions {

namespace {
using BlueprintTask = Kestrel::Task<std::shared_ptr<IConditionSpecification>>;
}  // namespace

BlueprintTask InteractionDurationConditionData::CreateAsync(std::shared_ptr<Kestrel::Di::Instantiator>,
                                                            Kestrel::CancellationToken) const {
    // The model counts only when the data targets a model; otherwise the specification uses the
    // placed object's unique id.
    const std::string targetId = shouldTargetDataModel ? model : std::string();
    // There is nothing to load, so the task is already finished and neither parameter is used. The
    // hint carries its text and no sprite.
    return BlueprintTask::FromResult(std::make_shared<InteractionDurationConditionSpecification>(
        targetId, shouldTargetDataModel, durationRequirement,
        std::make_shared<const Conditions::HintData>(hint, false, nullptr)));
}

void InteractionDurationConditionData::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseConditionData::ReadJson(reader);
    reader("shouldTargetDataModel", shouldTargetDataModel);
    reader("model", model);
    reader("durationRequirement", durationRequirement);
    // A negative requirement becomes 0, which a tracker meets without any contact, as 0 >= 0
    // holds.
    durationRequirement = std::max(durationRequirement, 0.0f);
}

InteractionDurationCondition::InteractionDurationCondition(
    std::string target, float requirement, bool uniqueId,
    std::shared_ptr<World::InteractionDurationConditionState> state,
    std::shared_ptr<const Conditions::HintData> hint)
    : BaseConditionWithTracker(std::move(hint)),
      targetId(std::move(target)),
      durationRequirement(requirement),
      isUniqueId(uniqueId),
      conditionState(std::move(state)) {}

// The clone shares the record and the hint with this condition; they are not copied, so a change
// to the record shows in both.
std::shared_ptr<ICondition> InteractionDurationCondition::Clone() const {
    return std::make_shared<InteractionDurationCondition>(targetId, durationRequirement, isUniqueId,
                                                          conditionState, HintData());
}

void InteractionDurationCondition::ConfigureTrackerInternal(InteractionDurationTracker& tracker) {
    tracker.requiredDuration = durationRequirement;
    tracker.isUniqueId = isUniqueId;
    tracker.targetId = targetId;
    // The elapsed time is not restored from the record: whenever a tracker is configured, timing
    // starts from zero.
    tracker.duration = 0;
}

bool InteractionDurationCondition::IsTrackerConditionMet(Kestrel::Ecs::World&, Kestrel::Ecs::Entity,
                                                         InteractionDurationTracker& tracker) {
    // Reaching the requirement exactly is enough: 3.0 of 3.0 is met.
    return tracker.duration >= durationRequirement;
}

std::shared_ptr<World::ConditionState> InteractionDurationCondition::GetConditionState(
    InteractionDurationTracker&) {
    // The record is handed out unchanged; the tracker's partial time is not written to it.
    return conditionState;
}

InteractionDurationConditionSpecification::InteractionDurationConditionSpecification(
    std::string target, bool targetDataModel, float requirement,
    std::shared_ptr<const Conditions::HintData> hint)
    : ConditionSpecification(std::move(hint)),
      targetId(std::move(target)),
      shouldTargetDataModel(targetDataModel),
      durationRequirement(requirement) {}

std::shared_ptr<ICondition> InteractionDurationConditionSpecification::CreateCondition(
    const std::string& uniqueId, std::shared_ptr<World::InteractionDurationConditionState> state) const {
    // The id and the flag must agree, because GetId uses the flag to choose which id of the object
    // to compare. With a model target "oak", any object of model "oak" counts. Without one, only
    // the object with this unique id does.
    return std::make_shared<InteractionDurationCondition>(shouldTargetDataModel ? targetId : uniqueId,
                                                          durationRequirement, !shouldTargetDataModel,
                                                          std::move(state), hintData);
}

std::shared_ptr<ICondition> InteractionDurationConditionSpecification::CreateCondition(
    const std::string& uniqueId) const {
    return CreateCondition(uniqueId, std::make_shared<World::InteractionDurationConditionState>());
}

void BaseInteractionDurationTrackSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    Kestrel::Ecs::World& world = *World();
    // Nothing in these systems takes the dismissed flag off again; it is registered as a one-frame
    // flag instead. Whatever reacts to it, such as the progress bar system, has to run before that
    // cleanup.
    Extensions::RegisterOneFrameFilter<InteractionDurationDismissedFlag>(
        world, Common::OneFrame::CleanupOrder::Cleanup);
    // Trackers waiting for contact. Those already timed or met are left out, so a contact that
    // lasts does not restart them.
    durationInteractFilter = &world.Filter()
                                  .With<InteractionDurationTracker>()
                                  .Without<InteractionDurationInprogressFlag>()
                                  .Without<ConditionsMetFlag>()
                                  .With<Common::Activation::IsActive>()
                                  .Build();
    // Trackers being timed. Being active is not required here, so a timing once begun goes on if
    // its entity turns inactive.
    interactingTrackerFilter = &world.Filter()
                                    .With<InteractionDurationInprogressFlag>()
                                    .Without<InteractionDurationDismissedFlag>()
                                    .Build();
    trackerStash = &world.GetStash<InteractionDurationTracker>();
    inprogressStash = &world.GetStash<InteractionDurationInprogressFlag>();
    dismissedStash = &world.GetStash<InteractionDurationDismissedFlag>();
    worldObjectStash = &world.GetStash<Stages::WorldObjectComponent>();
    blockStash = &world.GetStash<Units::InteractBlockFlag>();
    processStash = &world.GetStash<Units::InteractProcess>();
    clipHolderStash = &world.GetStash<Units::InteractClipHolder>();
    startStash = &world.GetStash<Units::InteractStartFlag>();
}

void BaseInteractionDurationTrackSystem::OnUpdate(float deltaTime) {
    // Must be reset before the base update, which calls Process for the detectors and may set it.
    anyUnblocked = false;
    SimpleUpdateSystem::OnUpdate(deltaTime);
    // Once a frame, whatever the number of detectors: timing is per contact, not per detector.
    if (anyUnblocked) {
        // With two unblocked detectors and a frame of 0.02, each timed tracker gains 0.02, not
        // 0.04. It runs after the detectors, so exits of this frame are already known.
        AddTime(deltaTime);
    }
}

void BaseInteractionDurationTrackSystem::Process(Kestrel::Ecs::Entity detector,
                                                 Units::CollisionUpdateFrame& frame, float) {
    // A blocked detector starts nothing and adds no time; what it is timing already stays paused.
    if (!blockStash->Has(detector)) {
        anyUnblocked = true;
        HandleEnter(detector, frame);
    }
    // While the unit interacts, leaving the zone does not break the timing.
    if (!processStash->Has(detector)) {
        HandleCollisionExit(frame);
    }
}

// Null means a dead target or one without a WorldObjectComponent. The result points into that
// component, so compare it at once and do not keep it.
const std::string* BaseInteractionDurationTrackSystem::GetId(
    Kestrel::Ecs::Entity target, const InteractionDurationTracker& tracker) const {
    const Stages::WorldObjectComponent* worldObject =
        target.IsAlive() ? worldObjectStash->TryGet(target) : nullptr;
    if (worldObject == nullptr) {
        return nullptr;
    }
    return tracker.isUniqueId ? &worldObject->uniqueId : &worldObject->modelId;
}

void BaseInteractionDurationTrackSystem::HandleEnter(Kestrel::Ecs::Entity detector,
                                                     const Units::CollisionUpdateFrame& frame) {
    // A frame without active contacts, or no waiting tracker, ends the work before any lookup.
    if (!frame.activeCollision || durationInteractFilter->IsEmpty()) {
        return;
    }
    for (const Kestrel::Ecs::Entity zone : *frame.activeCollision) {
        Kestrel::Ecs::Entity target;
        // The contact is with a zone, and LookupTarget leads to the object behind it. The order
        // matters: target is examined only after the lookup has succeeded.
        if (!Units::IsAliveEntity(zone) || !LookupTarget(zone, target) || !Units::IsAliveEntity(target)) {
            continue;
        }
        // One contact can start several trackers, since each tracker whose id matches the target
        // is flagged.
        durationInteractFilter->ForEachHolding(
            *trackerStash, [&](Kestrel::Ecs::Entity trackerEntity, InteractionDurationTracker& tracker) {
                // Filters follow changes at the next commit: one started earlier this frame is skipped here.
                if (!tracker.ShouldTrack() || inprogressStash->Has(trackerEntity)) {
                    return;
                }
                const std::string* id = GetId(target, tracker);
                if (id == nullptr || *id != tracker.targetId) {
                    return;
                }
                // Only a target with a clip holder makes the unit start an interaction; other
                // targets are timed all the same.
                if (clipHolderStash->Has(target)) {
                    startStash->Set(detector, Units::InteractStartFlag{target});
                }
                // Keeps the target, so the progress bar system can reach the bar without searching
                // the contacts again.
                inprogressStash->Set(trackerEntity, InteractionDurationInprogressFlag{target});
                // Each new contact starts over. Leaving after 2 of 3 and coming back means the
                // full 3 again.
                tracker.duration = 0;
            });
    }
}

void BaseInteractionDurationTrackSystem::AddTime(float deltaTime) {
    if (interactingTrackerFilter->IsEmpty()) {
        return;
    }
    interactingTrackerFilter->ForEachHolding(
        *inprogressStash, *trackerStash,
        [this, deltaTime](Kestrel::Ecs::Entity trackerEntity, InteractionDurationInprogressFlag&,
                          InteractionDurationTracker& tracker) {
            // The tracker may have been dismissed earlier in this frame while the filter still
            // lists it; it must not gain time any more.
            if (dismissedStash->Has(trackerEntity)) {
                return;
            }
            if (tracker.ShouldTrack()) {
                tracker.duration += deltaTime;
                // Marked at each step, so that work done only for dirty entities notices the new
                // time.
                Extensions::SetDirty(trackerEntity);
            } else {
                // A tracker that has stopped tracking leaves the timed set here, and its duration
                // stays as it was.
                inprogressStash->Remove(trackerEntity);
            }
        });
}

void BaseInteractionDurationTrackSystem::HandleCollisionExit(const Units::CollisionUpdateFrame& frame) {
    if (!frame.collisionExit || interactingTrackerFilter->IsEmpty()) {
        return;
    }
    for (const Kestrel::Ecs::Entity zone : *frame.collisionExit) {
        Kestrel::Ecs::Entity target;
        // Resolves a zone as HandleEnter does, so the exit reaches the same object as the entry. A
        // zone or target that has died is skipped.
        if (Units::IsAliveEntity(zone) && LookupTarget(zone, target) && Units::IsAliveEntity(target)) {
            HandleExit(target);
        }
    }
}

void BaseInteractionDurationTrackSystem::HandleExit(Kestrel::Ecs::Entity target) {
    // Without this component GetId would give null for every tracker, so the loop could not match
    // anything.
    if (!worldObjectStash->Has(target)) {
        return;
    }
    interactingTrackerFilter->ForEachHolding(
        *inprogressStash, *trackerStash,
        [&](Kestrel::Ecs::Entity trackerEntity, InteractionDurationInprogressFlag&,
            InteractionDurationTracker& tracker) {
            // If two zones of one target are left in the same frame, the second exit finds the
            // tracker dismissed and does nothing.
            if (!tracker.ShouldTrack() || dismissedStash->Has(trackerEntity)) {
                return;
            }
            const std::string* id = GetId(target, tracker);
            if (id == nullptr || *id != tracker.targetId) {
                return;
            }
            // The two flags change together: the first ends the timing, the second carries the
            // target on to the progress bar system. The duration is left alone, because
            // HandleEnter sets it to zero.
            inprogressStash->Remove(trackerEntity);
            dismissedStash->Set(trackerEntity, InteractionDurationDismissedFlag{target});
        });
}

void InteractionDurationProgressBarSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    progressFilter =
        &world.Filter().With<InteractionDurationTracker>().With<InteractionDurationInprogressFlag>().Build();
    // The shown flag limits this to trackers whose bar was really displayed, so a bar that never
    // appeared is not dismissed.
    dismissedFilter = &world.Filter()
                           .With<InteractionDurationTracker>()
                           .With<InteractionDurationDismissedFlag>()
                           .With<UI::ProgressBarShownFlag>()
                           .Build();
    progressBarFilter = &world.Filter().With<UI::ProgressBarComponent>().Build();
    progressBarStash = &world.GetStash<UI::ProgressBarComponent>();
    inprogressStash = &world.GetStash<InteractionDurationInprogressFlag>();
    dismissedStash = &world.GetStash<InteractionDurationDismissedFlag>();
    shownStash = &world.GetStash<UI::ProgressBarShownFlag>();
    trackerStash = &world.GetStash<InteractionDurationTracker>();
}

void InteractionDurationProgressBarSystem::OnUpdate(float) {
    // The bar is the target's own component: looked up directly rather than by scanning the bars.
    if (!progressFilter->IsEmpty()) {
        progressFilter->ForEachHolding(
            *trackerStash, *inprogressStash,
            [this](Kestrel::Ecs::Entity trackerEntity, InteractionDurationTracker& tracker,
                   InteractionDurationInprogressFlag& inprogress) {
                // The target may have died since contact began, or may have no bar; both cases are
                // skipped.
                const UI::ProgressBarComponent* bar =
                    inprogress.target.IsAlive() ? progressBarStash->TryGet(inprogress.target) : nullptr;
                if (bar == nullptr) {
                    return;
                }
                // The flag goes on the tracker entity, not on the target. Without it the dismissed
                // filter would not find this tracker.
                shownStash->TryAdd(trackerEntity);
                // 1.5 of 3 fills half the bar. A requirement of 0 shows a full bar and avoids
                // dividing by zero.
                const float fill =
                    tracker.requiredDuration > 0 ? tracker.duration / tracker.requiredDuration : 1.0f;
                bar->ShowProgress(fill);
            });
    }
    if (!dismissedFilter->IsEmpty()) {
        dismissedFilter->ForEachHolding(*dismissedStash, [this](Kestrel::Ecs::Entity trackerEntity,
                                                                InteractionDurationDismissedFlag& dismissed) {
            const UI::ProgressBarComponent* bar =
                dismissed.target.IsAlive() ? progressBarStash->TryGet(dismissed.target) : nullptr;
            if (bar == nullptr) {
                return;
            }
            bar->Dismiss();
            // Takes the tracker out of the dismissed filter; the next contact that shows the bar
            // adds the flag again.
            shownStash->Remove(trackerEntity);
        });
    }
}

// Has to run before condition or action records are read, because their "type" is looked up among
// these names. The strings must match the stored data, so renaming a class must not change them.
// SendSignalActionData goes to the registry of actions, the other three to that of conditions.
void RegisterConditionKinds() {
    ConditionDataTypes::Register<SignalConditionData>("SignalConditionData");
    ConditionDataTypes::Register<InhabitantSavedConditionData>("InhabitantSavedConditionData");
    ConditionDataTypes::Register<InteractionDurationConditionData>("InteractionDurationConditionData");
    Actions::ActionDataTypes::Register<SendSignalActionData>("SendSignalActionData");
}

}  // namespace Cobbleton::Ecs::Conditions
