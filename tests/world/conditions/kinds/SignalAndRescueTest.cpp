/*
 * Tests the signal and rescue conditions both inside a running stage world and as plain data read
 * from JSON. In the world tests a handler entity carries the conditions, a broadcast or a rescued
 * inhabitant is added, and the next frame takes it through the trackers to the evaluation, which
 * sets the met flag. Progress is checked through that flag, the dirty flag and the state record a
 * condition returns for its entity. The fixture's frame counter is shared with the recording
 * action, so tests can tell in which frame a handler performed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/assets/IAssetLoader.h"
#include "platform/json/Json.h"
#include "units/components/InhabitantComponents.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/actions/ActionComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsMetSystem.h"
#include "world/conditions/IConditionStateProvider.h"
#include "world/conditions/kinds/InteractionDurationCondition.h"
#include "world/conditions/kinds/RescueCondition.h"
#include "world/conditions/kinds/SignalCondition.h"
#include "world/database/IsDirtyFlag.h"
#include "world/handlers/HandlerComponents.h"
#include "world/handlers/HandlerPerformSystem.h"

namespace Cobbleton::Testing {
namespace {

using Cobbleton::World::InhabitantCount;
using Cobbleton::World::Signal;
using Ecs::Conditions::ICondition;
using Ecs::Conditions::SignalData;
using StatePtr = std::shared_ptr<Cobbleton::World::ConditionState>;

// Counts the frames in which it ran.
class RecordingAction final : public Ecs::Actions::IAction {
public:
    // Keeps the addresses of both arguments, so they must outlive every frame in which the action
    // can run. The counter has to be a live variable, because it is read anew on each run.
    explicit RecordingAction(std::vector<int>& frames, const int& frame) : frames(&frames), frame(&frame) {}
    void DoAction(World&, Entity) override { frames->push_back(*frame); }

private:
    std::vector<int>* frames;
    const int* frame;
};

// A stage world: handler performing, the two trackers, the evaluation, and the removal of marked entities.
class KindsWorld : public ::testing::Test {
protected:
    KindsWorld() {
        // The order decides the timing: performing comes before tracking, so a signal sent by an
        // action is still counted and evaluated in that frame, while a handler that becomes met
        // there has to wait for the next frame to perform. Cleanup comes last, after the trackers
        // have seen the broadcast.
        cobble.PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                               .Update(std::make_shared<Ecs::Handlers::HandlerPerformSystem>())
                               .Update(std::make_shared<Ecs::Conditions::SignalConditionTrackSystem>())
                               .Update(std::make_shared<Ecs::Conditions::RescueTrackerSystem>())
                               .Update(std::make_shared<Ecs::Conditions::ConditionsMetSystem>())
                               .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                               .Build());
        world->GetStash<Ecs::Common::Activation::IsActive>().Set(owner, {});
        Frame();  // the group joins
    }
    ~KindsWorld() override { world->Dispose(); }

    // A handler entity of the owner with the given conditions (none: no condition component).
    Entity Handler(std::vector<std::shared_ptr<ICondition>> conditions,
                   std::vector<std::shared_ptr<Ecs::Actions::IAction>> actions = {}) {
        const Entity entity = world->CreateEntity();
        world->GetStash<Ecs::Handlers::HandlerComponent>().Set(entity, {"h", owner});
        world->GetStash<Ecs::Actions::ActionComponent>().Set(entity, {std::move(actions), owner});
        world->GetStash<Ecs::Common::Activation::IsActive>().Set(entity, {});
        if (!conditions.empty()) {
            // This loop must come before the move below, which leaves the vector without its
            // conditions.
            for (const auto& condition : conditions) {
                condition->OnAdd(*world, entity);
            }
            world->GetStash<Ecs::Conditions::ConditionComponent>().Set(entity, {std::move(conditions)});
        }
        world->Commit();
        return entity;
    }
    void Frame() {
        // Counted up before the run, so an action records the number of the frame it runs in. The
        // constructor already uses frame 1, and a test's first frame is number 2.
        ++frame;
        RunFrame(*world);
    }
    // Performs the send action directly, with a default entity in place of a handler. Call it
    // before the frame that should receive the signals; a later frame no longer finds them.
    void Broadcast(std::vector<SignalData> signals) {
        Ecs::Conditions::SendSignalAction(std::move(signals)).DoAction(*world, Entity{});
        world->Commit();
    }
    bool Met(Entity entity) { return world->GetStash<Ecs::Conditions::ConditionsMetFlag>().Has(entity); }
    // Reads and clears in one go, so each call reports only what was marked since the previous
    // one.
    bool TakeDirty(Entity entity) {
        auto& stash = world->GetStash<Ecs::Database::IsDirtyFlag>();
        const bool dirty = stash.Has(entity);
        stash.Remove(entity);
        world->Commit();
        return dirty;
    }

    // The world must stay declared ahead of the members below, since cobble and owner are
    // initialised from it.
    std::shared_ptr<World> world = MakeWorld();
    Ecs::CobbleWorld cobble{world};
    Entity owner = world->CreateEntity();
    int frame = 0;
};

// An empty saved list gives the provider no record at all, which is a different start from a
// record without entries; withSaved asks for the latter.
std::shared_ptr<ICondition> SignalCond(std::vector<Signal> required, std::vector<Signal> saved = {},
                                       bool withSaved = false) {
    Ecs::Conditions::SignalConditionSpecification blueprint(std::move(required), nullptr);
    std::vector<StatePtr> records;
    if (withSaved || !saved.empty()) {
        records.push_back(std::make_shared<Cobbleton::World::SignalConditionState>(std::move(saved)));
    }
    return blueprint.Create("u", Ecs::Conditions::SimpleConditionStateProvider(std::move(records)));
}

// Each row gives requirements, an optional saved start and a list of broadcasts, one per frame.
// With 2 saved of 3, a broadcast of 1 makes 3 and meets the condition; with values 0 and -3 the
// total stays put and the handler is not even marked dirty.
TEST_F(KindsWorld, SignalsAddUpPerIdUntilEveryRequirementIsReached) {
    struct Case {
        const char* name;
        std::vector<Signal> required;
        std::vector<Signal> saved;
        std::vector<std::vector<SignalData>> broadcasts;
        bool dirty;
        bool met;
    };
    const Case cases[] = {
        {"a required value of 0 is met at once", {{"a", 0}}, {}, {}, false, true},
        {"nothing received", {{"a", 1}}, {}, {}, false, false},
        {"values of 0 or less change nothing", {{"a", 1}}, {}, {{{"a", 0}, {"a", -3}}}, false, false},
        {"an id twice in a broadcast adds both", {{"a", 3}}, {}, {{{"a", 1}, {"a", 2}}}, true, true},
        {"amounts add up over broadcasts", {{"a", 3}}, {}, {{{"a", 1}}, {{"a", 1}}, {{"a", 1}}}, true, true},
        {"saved 2 plus 1 meets 3", {{"a", 3}}, {{"a", 2}}, {{{"a", 1}}}, true, true},
        {"another id does not count", {{"a", 1}}, {}, {{{"b", 5}}}, false, false},
        {"every required id is needed", {{"a", 1}, {"b", 1}}, {}, {{{"a", 1}}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity handler = Handler({SignalCond(c.required, c.saved)});
        // Drops a mark left over from creating the handler, so that only changes made by the
        // broadcasts are counted.
        TakeDirty(handler);
        bool dirty = false;
        for (const auto& broadcast : c.broadcasts) {
            Broadcast(broadcast);
            Frame();
            // TakeDirty has to stand on the left: after a first true, the reversed order would
            // skip the call and leave the flag on the handler.
            dirty = TakeDirty(handler) || dirty;
        }
        // Rows without broadcasts have not run a frame yet, so this one gives them their
        // evaluation.
        Frame();
        EXPECT_EQ(dirty, c.dirty);
        EXPECT_EQ(Met(handler), c.met);
        world->DisposeEntity(handler);
    }
}

TEST_F(KindsWorld, ABroadcastLivesOneFrameAndIsLostWhenNothingWaits) {
    // Five would be more than enough for the handler added below, so its staying unmet shows that
    // nothing was kept for later receivers.
    Broadcast({{"a", 5}});
    Frame();
    EXPECT_TRUE(world->Filter().With<Ecs::Conditions::SendSignal>().Build().IsEmpty())
        << "removed in its frame";
    const Entity handler = Handler({SignalCond({{"a", 1}})});
    Frame();
    EXPECT_FALSE(Met(handler));
}

// A broadcast is not used up by its first receiver: both handlers add 1 in each of the two frames
// and reach 2 together.
TEST_F(KindsWorld, TwoHandlersWaitingForOneIdBothReceiveEveryBroadcast) {
    const Entity first = Handler({SignalCond({{"a", 2}})});
    const Entity second = Handler({SignalCond({{"a", 2}})});
    Broadcast({{"a", 1}});
    Frame();
    Broadcast({{"a", 1}});
    Frame();
    EXPECT_TRUE(Met(first));
    EXPECT_TRUE(Met(second));
}

TEST_F(KindsWorld, TheRecordKeepsSavedIdsNoLongerRequiredAndStopsChangingOnceMet) {
    // The saved record starts with an id that is not required and has "a" at 1 of 2. The first
    // broadcast completes it; if the second were still taken, the value would be 6.
    auto condition = SignalCond({{"a", 2}}, {{"old", 7}, {"a", 1}});
    const Entity handler = Handler({condition});
    Broadcast({{"a", 1}});
    Frame();
    Broadcast({{"a", 4}});
    Frame();
    auto state = std::dynamic_pointer_cast<Cobbleton::World::SignalConditionState>(
        dynamic_cast<Ecs::Conditions::IConditionWithTracker&>(*condition).GetCurrentState(handler));
    ASSERT_EQ(state->received.size(), 2u);
    EXPECT_EQ(state->received[0].id, "old");
    EXPECT_EQ(state->received[0].value, 7);
    EXPECT_EQ(state->received[1].value, 2) << "a met tracker no longer takes broadcasts";
    // The serialised record keeps the order of the saved entries, including the one that is no
    // longer required.
    EXPECT_EQ(Kestrel::Json::Serialize(*state),
              R"({"type":"signal","received":[{"id":"old","value":7},{"id":"a","value":2}]})");
}

TEST_F(KindsWorld, ASignalSentByAnActionCountsThatFrameAndTheReceiverPerformsInTheNext) {
    std::vector<int> performed;
    const Entity receiver =
        Handler({SignalCond({{"go", 1}})}, {std::make_shared<RecordingAction>(performed, frame)});
    // Having no conditions, this handler performs in the very next frame, which makes it the
    // sender. The receiver was created first, yet still gets the signal, because tracking runs
    // after all performing.
    Handler({}, {std::make_shared<Ecs::Conditions::SendSignalAction>(std::vector<SignalData>{{"go", 1}})});
    Frame();
    EXPECT_TRUE(Met(receiver)) << "counted and evaluated in the sender's frame";
    EXPECT_TRUE(performed.empty());
    Frame();
    // The signal is sent in frame 2 and the receiver performs in frame 3, the counter's present
    // value. A single entry also shows that it did not perform earlier.
    EXPECT_EQ(performed, std::vector<int>{frame});
}

// One reference is null and the other an empty string; the task completes at once for both, and
// the signals keep their order in the blueprint.
TEST(SignalDataTest, ReadsItsSignalsAndBuildsTheirIconsWithoutALoadForAnEmptyReference) {
    const auto data = Kestrel::Json::Deserialize<Ecs::Conditions::SignalConditionData>(
        R"({"type": "SignalConditionData", "signals": [{"id": "a", "value": 2, "hintSprite": null},
        {"id": "b", "value": 1, "hintSprite": ""}]})");
    ASSERT_EQ(data.signals.size(), 2u);
    auto task = data.CreateAsync(nullptr, {});
    // Checked before Result is read, so the test does not depend on waiting for a load.
    ASSERT_TRUE(task.IsCompleted());
    auto blueprint = std::dynamic_pointer_cast<Ecs::Conditions::SignalConditionSpecification>(task.Result());
    ASSERT_NE(blueprint, nullptr);
    ASSERT_EQ(blueprint->Signals().size(), 2u);
    EXPECT_EQ(blueprint->Signals()[0].id, "a");
    EXPECT_EQ(blueprint->Signals()[0].value, 2);
    EXPECT_EQ(blueprint->Signals()[1].hintSprite, nullptr);
}

TEST(ConditionKindDataTest, TheKindsAreReadByTheirRegisteredNames) {
    // Must come before the deserialising below, where the "type" text picks the concrete class
    // behind each interface pointer.
    Ecs::Conditions::RegisterConditionKinds();
    const auto conditions =
        Kestrel::Json::Deserialize<std::vector<std::shared_ptr<Ecs::Conditions::IConditionData>>>(
            R"([{"type": "InhabitantSavedConditionData", "useHint": false, "hintSprite": null,
             "inhabitants": [{"model": "INH_CAT", "count": 2}, {"model": "INH_DOG", "count": -1}]},
            {"type": "InteractionDurationConditionData", "shouldTargetDataModel": true, "model": "WELL",
             "durationRequirement": -2},
            {"type": "SignalConditionData", "signals": []}])");
    ASSERT_EQ(conditions.size(), 3u);
    // The casts to concrete types prove that each name led to its own class. Negative input is
    // raised to zero on reading: a count of -1 becomes 0, and so does a duration of -2.
    const auto* rescue =
        dynamic_cast<const Ecs::Conditions::InhabitantSavedConditionData*>(conditions[0].get());
    ASSERT_NE(rescue, nullptr);
    ASSERT_EQ(rescue->inhabitants.size(), 2u);
    EXPECT_EQ(rescue->inhabitants[0].model, "INH_CAT");
    EXPECT_EQ(rescue->inhabitants[1].count, 0) << "a count is at least 0";
    const auto* duration =
        dynamic_cast<const Ecs::Conditions::InteractionDurationConditionData*>(conditions[1].get());
    ASSERT_NE(duration, nullptr);
    EXPECT_TRUE(duration->shouldTargetDataModel);
    EXPECT_EQ(duration->model, "WELL");
    EXPECT_EQ(duration->durationRequirement, 0.0f) << "a duration is at least 0";
    EXPECT_NE(dynamic_cast<const Ecs::Conditions::SignalConditionData*>(conditions[2].get()), nullptr);
    const auto actions = Kestrel::Json::Deserialize<std::vector<std::shared_ptr<Ecs::Actions::IActionData>>>(
        R"([{"type": "SendSignalActionData", "signals": [{"id": "go", "value": 1, "hintSprite": null}]}])");
    ASSERT_EQ(actions.size(), 1u);
    auto task = actions[0]->CreateAsync(nullptr, nullptr, {});
    const auto* send = dynamic_cast<const Ecs::Conditions::SendSignalAction*>(task.Result().get());
    ASSERT_NE(send, nullptr);
    ASSERT_EQ(send->Signals().size(), 1u);
    EXPECT_EQ(send->Signals()[0].id, "go");
}

// Answers every load with no content, remembering the keys asked for.
class KeyRecordingAssets final : public Kestrel::IAssetLoader {
public:
    // Keys in the order of the requests, one entry per load, so a repeated load would show up as a
    // second entry.
    std::vector<std::string> asked;

protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType,
                                             Kestrel::CancellationToken) override {
        asked.push_back(guid);
        // The task is already complete and holds an empty value, so callers finish without waiting
        // but get no asset.
        return Kestrel::Task<std::any>::FromResult(std::any{});
    }
};

TEST(SignalDataTest, TheFactoryLoadsAnIconOnlyForANonEmptyReference) {
    auto assets = std::make_shared<KeyRecordingAssets>();
    const Ecs::Conditions::SignalConditionData::Factory factory(assets);
    SignalData withIcon{"a", 1, {"Icons/A"}};
    SignalData withoutIcon{"b", 2, {""}};
    // Both signals go through the same factory and loader, so a single recorded key proves that
    // the empty reference caused no request. The first task must succeed even though its load
    // returned nothing.
    auto first = factory.CreateAsync(withIcon, {});
    auto second = factory.CreateAsync(withoutIcon, {});
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(assets->asked, std::vector<std::string>{"Icons/A"});
    EXPECT_EQ(second.Result().id, "b");
    EXPECT_EQ(second.Result().value, 2);
}

// Built like SignalCond: the counts go through a specification, and an empty saved list means no
// record is handed to the provider, so counting starts from nothing.
std::shared_ptr<ICondition> RescueCond(std::vector<InhabitantCount> required,
                                       std::vector<InhabitantCount> saved = {}) {
    Ecs::Conditions::RescueConditionSpecification blueprint(std::move(required), nullptr);
    std::vector<StatePtr> records;
    if (!saved.empty()) {
        records.push_back(std::make_shared<Cobbleton::World::RescueConditionState>(std::move(saved)));
    }
    return blueprint.Create("u", Ecs::Conditions::SimpleConditionStateProvider(std::move(records)));
}

class RescueTest : public KindsWorld {
protected:
    // The entity carries both the model and the performed component, and nothing here marks it for
    // removal. It therefore stays in the world across frames, which is what lets tests check
    // against repeated counting.
    Entity Rescue(const std::string& model) {
        const Entity inhabitant = world->CreateEntity();
        world->GetStash<Units::InhabitantComponent>().Set(inhabitant, {model});
        world->GetStash<Units::InhabitantPerformedComponent>().Set(inhabitant, {});
        world->Commit();
        return inhabitant;
    }
};

TEST_F(RescueTest, EachRescueCountsOncePerModelFromTheSavedCounts) {
    struct Case {
        const char* name;
        std::vector<InhabitantCount> required;
        std::vector<InhabitantCount> saved;
        std::vector<std::string> rescued;
        bool met;
    };
    const Case cases[] = {
        {"a count of 0 is met at once", {{"cat", 0}}, {}, {}, true},
        {"saved 2 of 3 needs one more", {{"cat", 3}}, {{"cat", 2}}, {}, false},
        {"saved 2 of 3 and one rescue", {{"cat", 3}}, {{"cat", 2}}, {"cat"}, true},
        {"another model does not count", {{"cat", 1}}, {}, {"dog"}, false},
        {"every model is needed", {{"cat", 1}, {"dog", 1}}, {}, {"cat", "dog"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity handler = Handler({RescueCond(c.required, c.saved)});
        // All rescues are added before the single frame, so the row with a cat and a dog needs
        // both to be counted in one run.
        for (const auto& model : c.rescued) {
            Rescue(model);
        }
        Frame();
        EXPECT_EQ(Met(handler), c.met);
        // Only the handler is removed; the rescued inhabitants stay. The row that requires one cat
        // but rescues a dog thus also shows that the cat from the row before it is not counted
        // again for a new handler.
        world->DisposeEntity(handler);
    }
}

TEST_F(RescueTest, ARescueCountsForEveryWaitingConditionAndOnlyOnceWhileItsEntityStays) {
    auto first = RescueCond({{"cat", 2}});
    auto second = RescueCond({{"cat", 1}, {"dog", 1}});
    const Entity a = Handler({first});
    const Entity b = Handler({second});
    Rescue("cat");
    // Counting the same entity in each frame would give 3 and meet the first condition, which
    // needs 2.
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_FALSE(Met(a)) << "one rescue, counted once over three frames";
    // One rescue changes the record of both handlers, so both are marked dirty although neither
    // condition is complete.
    EXPECT_TRUE(TakeDirty(a));
    EXPECT_TRUE(TakeDirty(b));
    auto state = std::dynamic_pointer_cast<Cobbleton::World::RescueConditionState>(
        dynamic_cast<Ecs::Conditions::IConditionWithTracker&>(*second).GetCurrentState(b));
    ASSERT_EQ(state->counters.size(), 2u);
    // Entries follow the order of the requirements, and the dog, never rescued, is listed with 0.
    EXPECT_EQ(state->counters[0].count, 1);
    EXPECT_EQ(state->counters[1].count, 0);
}

TEST_F(RescueTest, ASavedRecordInAnotherOrderIsUpdatedEntryByEntryInPlace) {
    // The saved order differs from the required one and includes a model that is not required.
    // Matching by position would raise the dog's count; matching by model raises the third entry
    // from 0 to 1 and leaves the other two where they were.
    auto condition = RescueCond({{"cat", 2}, {"dog", 2}}, {{"dog", 1}, {"gone", 4}, {"cat", 0}});
    const Entity handler = Handler({condition});
    Rescue("cat");
    Frame();
    auto state = std::dynamic_pointer_cast<Cobbleton::World::RescueConditionState>(
        dynamic_cast<Ecs::Conditions::IConditionWithTracker&>(*condition).GetCurrentState(handler));
    ASSERT_EQ(state->counters.size(), 3u);
    EXPECT_EQ(state->counters[0].modelId, "dog");
    EXPECT_EQ(state->counters[0].count, 1);
    EXPECT_EQ(state->counters[1].modelId, "gone");
    EXPECT_EQ(state->counters[2].modelId, "cat");
    EXPECT_EQ(state->counters[2].count, 1);
}

}  // namespace
}  // namespace Cobbleton::Testing
