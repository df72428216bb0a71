/*
 * Declares the condition that waits for a choice object to be answered, in the stages it passes
 * through: data read from JSON, a specification built from it, the condition itself and the
 * tracker it is checked by. The object id and the wanted answer are copied along from stage to
 * stage, so a later stage does not need the earlier one. The track system writes the completion
 * flag into the tracker, and the condition moves it between the tracker and its saved state.
 */
#pragma once

#include <memory>
#include <string>

#include "app/models/ModelLink.h"
#include "content/choice/ChoiceObjectComponents.h"
#include "content/records/ChoiceDoneConditionState.h"
#include "world/conditions/BaseConditionTrackSystem.h"
#include "world/conditions/BaseConditionWithTracker.h"
#include "world/conditions/IConditionData.h"
#include "world/conditions/IConditionSpecification.h"

namespace Cobbleton::Content {

class ChoiceObjectDataModel;

// "ChoiceDoneConditionData": met once the choice object of `model` was answered with
// `choiceOption` (`Any`: either answer). (The quest kind of the same name listens to quest events.)
class ChoiceDoneConditionData final : public Ecs::Conditions::ConditionWithHintData {
public:
    Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator, Kestrel::CancellationToken token) const override;
    // The base's members, "model" (a choice object model id) and "choiceOption" (0, 1 or 2).
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    App::ModelLink<ChoiceObjectDataModel> model;
    ChoiceOption choiceOption = ChoiceOption::Any;
};

// Holds its own copy of the id and the wanted answer so that the track system can match an
// answered object without reaching back to the condition. ConfigureTrackerInternal overwrites all
// three fields, so the defaults matter just until then.
struct ChoiceDoneTracker : Ecs::Conditions::IConditionTracker {
    std::string choiceObjectId;
    ChoiceOption choiceOption = ChoiceOption::Any;
    bool isCompleted = false;
};

// Does not look for answers itself: it sets up the tracker, reads the flag the track system left
// there and hands the result on as state.
class ChoiceDoneCondition final : public Ecs::Conditions::BaseConditionWithTracker<ChoiceDoneTracker> {
public:
    ChoiceDoneCondition(std::string choiceObjectId, ChoiceOption choiceOption,
                        std::shared_ptr<ChoiceDoneConditionState> state,
                        std::shared_ptr<const Ecs::Conditions::HintData> hint);
    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override;

protected:
    void ConfigureTrackerInternal(ChoiceDoneTracker& tracker) override;
    bool IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                               ChoiceDoneTracker& tracker) override;
    std::shared_ptr<World::ConditionState> GetConditionState(ChoiceDoneTracker& tracker) override;

private:
    std::string choiceObjectId;
    ChoiceOption choiceOption;
    // Not null after construction, and shared with clones and with whoever supplied it.
    std::shared_ptr<ChoiceDoneConditionState> conditionState;
};

// Keeps what is needed to make a condition more than once. With a saved state the new condition
// continues from it; without one it starts from a fresh, separate state. The unique id passed to
// CreateCondition is not used in either case.
class ChoiceDoneConditionSpecification final : public Ecs::Conditions::ConditionSpecification<ChoiceDoneConditionState> {
public:
    ChoiceDoneConditionSpecification(std::string choiceObjectId, ChoiceOption choiceOption,
                                     std::shared_ptr<const Ecs::Conditions::HintData> hint);
    const std::string& ChoiceObjectId() const { return choiceObjectId; }
    ChoiceOption Option() const { return choiceOption; }

protected:
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(
        const std::string& uniqueId, std::shared_ptr<ChoiceDoneConditionState> state) const override;
    std::shared_ptr<Ecs::Conditions::ICondition> CreateCondition(const std::string& uniqueId) const override;

private:
    std::string choiceObjectId;
    ChoiceOption choiceOption;
};

// Update, among the condition trackers: a choice answered this frame completes every tracking
// condition that waits for that object and that answer (or any).
class ChoiceDoneConditionTrackSystem final : public Ecs::Conditions::BaseConditionTrackSystem<ChoiceDoneTracker> {
protected:
    Kestrel::Ecs::FilterBuilder& BuildTargetFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    // Called with one tracker and one answered object; it does nothing unless the tracker is still
    // tracking and the object's id is the one it waits for.
    void ProcessTrackerTarget(Kestrel::Ecs::Entity trackerEntity, ChoiceDoneTracker& tracker,
                              Kestrel::Ecs::Entity target) override;
};

}  // namespace Cobbleton::Content
