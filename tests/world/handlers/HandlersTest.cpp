/*
 * Runs the handler systems in a small ECS world and checks when a handler's actions fire, what is
 * saved for its owner and how saved progress comes back. Most tests build a HandlerWorld, make an
 * owner, spawn handlers on it, step frames and then read the record held by StageStatesDouble.
 * Performing comes before condition evaluation within a frame, so a handler with conditions fires
 * at the earliest one frame after they are met. The writers run late in the frame, so a perform is
 * saved in that same frame. The remaining tests cover building handlers from JSON, authoring them
 * in templates and resolving the systems from a container.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/IAssetLoader.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "platform/json/Json.h"
#include "quests/hints/IHintService.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "world/CobbleWorld.h"
#include "world/ConditionTestKinds.h"
#include "world/WorldTestSupport.h"
#include "world/actions/ActionDataTypes.h"
#include "world/actions/ActionsFactory.h"
#include "world/actions/ShowMe.h"
#include "world/actions/UnlockAction.h"
#include "world/actions/UnlockComponents.h"
#include "world/actions/UnlockSystem.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/ConditionsMetSystem.h"
#include "world/handlers/HandlerEntities.h"
#include "world/handlers/HandlerPerformSystem.h"
#include "world/handlers/HandlerSerializationSystem.h"
#include "world/handlers/WorldObjectWithHandlerSerializationSystem.h"

namespace Cobbleton::Testing {
namespace {

using Cobbleton::World::HandlerState;
using Cobbleton::World::WorldObjectState;
using Ecs::SystemGroupIds;
using Ecs::Actions::ActionComponent;
using Ecs::Actions::IAction;
using Ecs::Common::Activation::IsActive;
using Ecs::Conditions::ConditionComponent;
using Ecs::Conditions::IConditionSpecification;
using Ecs::Database::IsDirtyFlag;
using Ecs::Handlers::Handler;
using Ecs::Handlers::HandlerComponent;
using Ecs::Handlers::HandlerOwnerComponent;
using Ecs::Handlers::HandlerPerformedFlag;
using StatePtr = std::shared_ptr<Cobbleton::World::ConditionState>;

constexpr const char* StageId = "LOC_1";
constexpr const char* ModelId = "TP_MODEL";

// The placed object kind of these tests ("testObject"): it saves whether it is still locked.
class TestObjectState final : public Cobbleton::World::WorldObjectWithHandlerState {
public:
    // The type name passed here is what appears as "type" in the saved JSON.
    TestObjectState() : WorldObjectWithHandlerState("testObject") {}
    void WriteJson(Kestrel::Json::Writer& writer) const override {
        // The base goes first, so "handlers" comes before "isLocked" in the output. The exact
        // strings compared in the save tests depend on this order.
        WorldObjectWithHandlerState::WriteJson(writer);
        writer("isLocked", isLocked);
    }
    void ReadJson(const Kestrel::Json::Reader& reader) override {
        WorldObjectWithHandlerState::ReadJson(reader);
        reader("isLocked", isLocked);
    }
    bool isLocked = false;
};

// Stands for a record that has the owner's unique id but a different type, so the cast to
// TestObjectState fails and the writer has to refuse it.
class OtherObjectState final : public WorldObjectState {
public:
    OtherObjectState() : WorldObjectState("otherObject") {}
};

// An empty tag that limits the test writer to the owners made here, through OnPrepareMainFilter.
struct TestObjectFlag {};

// The owner writer under test. The base class finds the record and fills in its handlers, while
// these overrides supply only the part that belongs to this kind and count how often each path is
// taken.
class TestObjectSerializationSystem final
    : public Ecs::Handlers::WorldObjectWithHandlerSerializationSystem<TestObjectState> {
public:
    // The two counters tell an update in place from a creation. Saving twice with no record at the
    // start gives one creation and then one update.
    int updates = 0;
    int creations = 0;

protected:
    Kestrel::Ecs::FilterBuilder& OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) override {
        return builder.With<TestObjectFlag>();
    }
    void UpdateState(Entity owner, TestObjectState& state) override {
        ++updates;
        // Reads the lock from the world at save time, so a stale value in an existing record is
        // overwritten. Nothing else in the record is touched here.
        state.isLocked = World()->GetStash<Ecs::Actions::IsLocked>().Has(owner);
    }
    std::shared_ptr<TestObjectState> CreateState(Entity owner, const std::string& modelId,
                                                 const std::string& uniqueId) override {
        // Creating does not count as an update, and the handler list is not set here. The tests
        // still find the handlers in a record made this way, so the base class must add them.
        ++creations;
        auto state = std::make_shared<TestObjectState>();
        state->modelId = modelId;
        state->uniqueId = uniqueId;
        state->isLocked = World()->GetStash<Ecs::Actions::IsLocked>().Has(owner);
        return state;
    }
};

// The cached stage records, found by unique id as the real repository does.
class StageStatesDouble final : public Stages::IStageStateRepository {
public:
    // Keyed by stage id, in the order the records were added. The tests read it directly to check
    // for duplicates and to compare object identity.
    std::map<std::string, std::vector<std::shared_ptr<WorldObjectState>>> records;

    bool TryGetObjectState(const std::string& stageId, const std::string&, const std::string& uniqueId,
                           std::shared_ptr<WorldObjectState>& state) override {
        // The model id is ignored and the first record with the unique id wins. Asking for an
        // unknown stage leaves an empty list under its key, and on a miss the caller's pointer is
        // not changed.
        for (const auto& record : records[stageId]) {
            if (record->uniqueId == uniqueId) {
                // Hands out the stored pointer and not a copy, so what the writer changes in it is
                // already changed in the repository.
                state = record;
                return true;
            }
        }
        return false;
    }
    void AddObjectState(const std::string& stageId, std::shared_ptr<WorldObjectState> state) override {
        // Adds without looking for an existing record. A writer that added one on each save would
        // therefore show up as a list longer than one.
        records[stageId].push_back(std::move(state));
    }
    bool HasObjectState(const std::string&, const std::string&, const std::string&) override {
        return Unused();
    }
    bool HasStageState(const std::string&) override { return Unused(); }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override {
        // The comma runs the throwing call first and gives the expression a pointer type, so the
        // return compiles although it is never completed.
        return Unused(), nullptr;
    }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool&) override { return Unused(), nullptr; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override { return Unused(), nullptr; }
    std::shared_ptr<Stages::StageState> GetStageState(const std::string&) override {
        return Unused(), nullptr;
    }
    void SetStageState(std::shared_ptr<Stages::StageState>) override { Unused(); }
    void Save(const std::string&) override { Unused(); }

private:
    // Throws instead of returning a default, so a writer that starts to use another repository
    // method fails the test visibly. It is declared bool only so that it can stand in a return
    // statement.
    static bool Unused() { throw Kestrel::NotImplementedException("not used by the handler writers"); }
};

// Counts its runs and the entities it acted on.
class CountingAction final : public IAction {
public:
    // One entry is added per run, so the length of the list is the run count and its values show
    // which entity was passed in.
    void DoAction(World&, Entity entity) override { targets.push_back(entity); }
    std::vector<Entity> targets;
};

// The exploration stage's order for these systems: perform early, then the condition block ending
// with the evaluation, then unlock; late: the handler writer, then the owner kinds' writers.
struct HandlerWorld {
    HandlerWorld() {
        // The body runs after all members are initialised, so the repository and the provider
        // already exist here. The stage must be set before the first frame, because records are
        // stored under its id.
        writer->Construct(states, stageProvider);
        stageProvider->SetStage(StageId);
        // The steps capture this, so a HandlerWorld must stay at the same address while its
        // systems are installed. The "before" step sees the frame ahead of the perform system, and
        // the "after" step sees it once both writers are done.
        cobble.PushSystems(GroupBuilder(SystemGroupIds::Stage)
                               .Update(std::make_shared<UpdateStep>(ignored, "before",
                                                                    [this](World&) {
                                                                        if (before) {
                                                                            before(frame);
                                                                        }
                                                                    }))
                               .Update(std::make_shared<Ecs::Handlers::HandlerPerformSystem>())
                               .Update(std::make_shared<Ecs::Conditions::ConditionsMetSystem>())
                               .Update(std::make_shared<Ecs::Actions::UnlockSystem>())
                               .Late(std::make_shared<Ecs::Handlers::HandlerSerializationSystem>())
                               .Late(writer)
                               .Late(std::make_shared<LateStep>(ignored, "after",
                                                                [this](World&) {
                                                                    if (after) {
                                                                        after(frame);
                                                                    }
                                                                }))
                               .Build());
    }

    Entity MakeOwner(const std::string& uniqueId, bool active) {
        const Entity owner = world->CreateEntity();
        // The unique id given here is the key under which the owner's record is later found.
        world->GetStash<Stages::WorldObjectComponent>().Set(owner, {ModelId, uniqueId});
        world->GetStash<TestObjectFlag>().Add(owner);
        // An inactive owner holds its handlers back: their conditions can be met, but the actions
        // wait until IsActive is added.
        if (active) {
            world->GetStash<IsActive>().Add(owner);
        }
        return owner;
    }

    // Returns the handler entities in the order of the given handlers, which lets tests index
    // them. Saved entries are matched by handler id, so their order and number may differ from the
    // handlers'.
    std::vector<Entity> Spawn(Entity owner, const std::vector<Handler>& handlers,
                              const std::vector<std::shared_ptr<HandlerState>>& saved = {}) {
        return Ecs::Handlers::CreateHandlerEntities(*world, owner, handlers, saved, conditionsFactory);
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            // Counted up before the frame runs, so hooks see 1 in the first frame. The count
            // carries on over several calls.
            ++frame;
            RunFrame(*world);
        }
    }

    // Gives null both when there is no record and when the record is of another kind, so a test
    // that must tell these apart reads the repository directly.
    std::shared_ptr<TestObjectState> Record(const std::string& uniqueId) {
        std::shared_ptr<WorldObjectState> found;
        return states->TryGetObjectState(StageId, ModelId, uniqueId, found)
                   ? std::dynamic_pointer_cast<TestObjectState>(found)
                   : nullptr;
    }

    // Before the world: its systems call these until they are disposed.
    Events ignored;
    int frame = 0;
    // Optional hooks, skipped while empty. Tests capture their locals by reference in them, so
    // frames may run only while those locals are alive.
    std::function<void(int)> before;
    std::function<void(int)> after;
    std::shared_ptr<StageStatesDouble> states = std::make_shared<StageStatesDouble>();
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider =
        std::make_shared<Stages::CurrentStageProvider>();
    // Kept as a member, although the group also holds it, so that tests can read its counters.
    std::shared_ptr<TestObjectSerializationSystem> writer = std::make_shared<TestObjectSerializationSystem>();
    Ecs::Conditions::ConditionsFactory conditionsFactory{nullptr};
    std::shared_ptr<World> world = MakeWorld();
    Ecs::CobbleWorld cobble{world};
};

TEST(HandlerPerformTest, ActionsRunOnceWhenConditionsWereMetWhileTheOwnerIsActive) {
    struct Case {
        const char* name;
        bool withConditionComponent;
        std::vector<bool> switchValues;  // per frame; empty: the handler has no conditions
        int activeFromFrame;             // 0: active from the start
        bool savedPerformed;
        // Running totals, not runs per frame: {0, 1, 1} means one run, in the second frame. Its
        // length also sets how many frames are run, so switchValues must be empty or at least as
        // long.
        std::vector<int> actionsRunByFrame;
    };
    const Case cases[] = {
        {"no conditions: met at the first evaluation, performs in the next update",
         true,
         {},
         0,
         false,
         {0, 1, 1}},
        {"no condition component: performs in the first update", false, {}, 0, false, {1, 1, 1}},
        {"met while the owner is inactive: runs in the frame it becomes active",
         true,
         {true, true, true, true},
         3,
         false,
         {0, 0, 1, 1}},
        {"unmet after performing: nothing changes", true, {true, true, false, false}, 0, false, {0, 1, 1, 1}},
        {"never met: never runs", true, {false, false, false}, 0, false, {0, 0, 0}},
        {"restored performed: never runs again", true, {true, true, true}, 0, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandlerWorld w;
        // Shared with the condition blueprint, so writing to it in the "before" hook changes what
        // the next evaluation sees.
        const auto on = std::make_shared<bool>(false);
        const auto action = std::make_shared<CountingAction>();
        const Entity owner = w.MakeOwner("tp-1", c.activeFromFrame == 0);
        Handler handler{"activation_handler", {action}, {}};
        if (!c.switchValues.empty()) {
            handler.conditions.push_back(std::make_shared<SwitchBlueprint>(on));
        }
        std::vector<std::shared_ptr<HandlerState>> saved;
        if (c.savedPerformed) {
            saved.push_back(std::make_shared<HandlerState>());
            saved.back()->id = "activation_handler";
            saved.back()->isPerformed = true;
        }
        const Entity entity = w.Spawn(owner, {handler}, saved).at(0);
        // A handler restored as performed gets its entity but never the active flag, while a fresh
        // one is active from the moment it is spawned.
        EXPECT_EQ(w.world->GetStash<IsActive>().Has(entity), !c.savedPerformed);
        if (!c.withConditionComponent) {
            // Without the component there is nothing to wait for, so the perform system runs the
            // handler in frame 1 and not in frame 2.
            w.world->GetStash<ConditionComponent>().Remove(entity);
        }
        // Runs ahead of the perform system, so an owner activated in frame 3 has its handler run
        // in frame 3. A switch value set here is evaluated only after that frame's perform step
        // and so first counts in the next one: true in frame 1 gives the run in frame 2.
        w.before = [&](int frame) {
            if (!c.switchValues.empty()) {
                *on = c.switchValues.at(static_cast<std::size_t>(frame - 1));
            }
            // Frames start at 1, so a case with 0 never gets here and relies on MakeOwner having
            // set the flag.
            if (frame == c.activeFromFrame) {
                w.world->GetStash<IsActive>().Add(owner);
            }
        };
        std::vector<int> runs;
        w.after = [&](int) { runs.push_back(static_cast<int>(action->targets.size())); };
        w.RunFrames(static_cast<int>(c.actionsRunByFrame.size()));
        EXPECT_EQ(runs, c.actionsRunByFrame);
        for (Entity target : action->targets) {
            // The action receives the owner, not the handler's own entity.
            EXPECT_EQ(target, owner);
        }
        // The flag is expected after a run and also when it was restored, though a restored
        // handler ran nothing here.
        EXPECT_EQ(w.world->GetStash<HandlerPerformedFlag>().Has(entity),
                  c.actionsRunByFrame.back() > 0 || c.savedPerformed);
    }
}

TEST(HandlerSaveTest, APerformedHandlerReachesItsOwnersRecordInTheSameFrameEvenWithoutActions) {
    HandlerWorld w;
    const Entity owner = w.MakeOwner("tp-1", true);
    const Entity entity = w.Spawn(owner, {Handler{"activation_handler", {}, {}}}).at(0);
    w.RunFrames(1);
    // In frame 1 the conditions are only evaluated, after the perform step has passed. Nothing has
    // been performed yet, so nothing is saved.
    EXPECT_EQ(w.Record("tp-1"), nullptr);

    w.RunFrames(1);
    const auto record = w.Record("tp-1");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(w.writer->creations, 1);
    EXPECT_EQ(record->modelId, ModelId);
    ASSERT_EQ(record->handlers.size(), 1u);
    EXPECT_EQ(Kestrel::Json::Serialize(*record->handlers[0]),
              R"({"id":"activation_handler","isPerformed":true,"conditions":[]})");
    // Both flags must be gone once the save is done. One left behind would make the writers save
    // again in later frames without a change.
    EXPECT_FALSE(w.world->GetStash<IsDirtyFlag>().Has(entity));
    EXPECT_FALSE(w.world->GetStash<IsDirtyFlag>().Has(owner));
}

TEST(HandlerSaveTest, SavedProgressIsMatchedByHandlerIdAndOnlyPersistentTrackedKindsAreWritten) {
    HandlerWorld w;
    const auto on = std::make_shared<bool>(false);
    // Kept so that the end of the test can check that the writer still uses this very object.
    const auto savedCount = std::make_shared<CountState>(2);
    auto entry = [](const char* id, std::vector<StatePtr> conditions) {
        auto state = std::make_shared<HandlerState>();
        state->id = id;
        state->conditions = std::move(conditions);
        return state;
    };
    const std::vector<std::shared_ptr<HandlerState>> saved{
        entry("gone", {std::make_shared<CountState>(9)}),
        // A kind the handler no longer has, then its own.
        entry("counted", {std::make_shared<OtherState>(), savedCount}),
        entry("passing", {std::make_shared<CountState>(1)}),
    };
    const Entity owner = w.MakeOwner("tp-1", true);
    const std::vector<Handler> handlers{
        Handler{"counted",
                {},
                {std::make_shared<SwitchBlueprint>(on), std::make_shared<CountBlueprint>(3)}},
        // Its progress lives only while the entity does.
        Handler{"passing", {}, {std::make_shared<CountBlueprint>(3, false)}},
    };
    const std::vector<Entity> entities = w.Spawn(owner, handlers, saved);
    ASSERT_EQ(entities.size(), 2u);
    // The owner lists its handler entities in spawn order, which is also the order in which they
    // are written.
    EXPECT_EQ(w.world->GetStash<HandlerOwnerComponent>().Get(owner).handlers, entities);
    EXPECT_EQ(w.world->GetStash<CountTracker>().Get(entities[0]).count, 2);
    // The non-persistent count still starts from a saved value when one is there. Persistence
    // affects only what is written, which is why "passing" ends with an empty condition list
    // below.
    EXPECT_EQ(w.world->GetStash<CountTracker>().Get(entities[1]).count, 1);

    // Changes the tracker by hand, which marks nothing as changed. The owner therefore has to be
    // flagged as dirty for the frame to write the new count.
    w.world->GetStash<CountTracker>().Get(entities[0]).count = 3;
    w.world->GetStash<IsDirtyFlag>().Add(owner);
    w.RunFrames(1);
    const auto record = w.Record("tp-1");
    ASSERT_NE(record, nullptr);
    std::vector<std::string> written;
    for (const auto& handler : record->handlers) {
        written.push_back(Kestrel::Json::Serialize(*handler));
    }
    // The switch condition of "counted" leaves no entry because it has no tracked state, and the
    // saved kind the handler no longer has is dropped. Only the count remains, moved from 2 to 3.
    EXPECT_EQ(written,
              (std::vector<std::string>{
                  R"({"id":"counted","isPerformed":false,"conditions":[{"type":"count","count":3}]})",
                  R"({"id":"passing","isPerformed":false,"conditions":[]})"}));
    // The record read back is the one written to.
    EXPECT_EQ(record->handlers[0]->conditions[0], savedCount);
}

TEST(HandlerSaveTest, TheWriterUpdatesCreatesOrLeavesTheOwnersRecord) {
    struct Case {
        const char* name;
        // A factory and not a ready record, so that each case starts with its own object.
        std::function<std::shared_ptr<WorldObjectState>()> existing;  // none: no record yet
        int updates;
        int creations;
        bool logged;
    };
    const Case cases[] = {
        {"no record yet: a new one is added, then updated", nullptr, 1, 1, false},
        {"a record of the kind: updated in place, handlers replaced",
         [] {
             auto state = std::make_shared<TestObjectState>();
             state->modelId = ModelId;
             state->uniqueId = "tp-1";
             // Wrong on purpose, like the "stale" handler below: the owner is not locked and has
             // only the handler "h". The expected JSON shows that both were replaced.
             state->isLocked = true;
             state->handlers.push_back(std::make_shared<HandlerState>());
             state->handlers.back()->id = "stale";
             return state;
         },
         2, 0, false},
        {"a record of another kind: logged once and left as it is",
         [] {
             auto state = std::make_shared<OtherObjectState>();
             state->uniqueId = "tp-1";
             return state;
         },
         0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kestrel::Testing::LogCapture log;
        HandlerWorld w;
        std::shared_ptr<WorldObjectState> existing = c.existing ? c.existing() : nullptr;
        if (existing) {
            w.states->AddObjectState(StageId, existing);
        }
        const Entity owner = w.MakeOwner("tp-1", true);
        // Nothing is counted, so the 5 required are never reached and the handler does not
        // perform. The saves in this test come only from the dirty flag set in the loop.
        w.Spawn(owner, {Handler{"h", {}, {std::make_shared<CountBlueprint>(5)}}});
        std::vector<std::string> writes;
        w.after = [&](int) {
            if (auto record = w.Record("tp-1")) {
                writes.push_back(Kestrel::Json::Serialize(static_cast<const TestObjectState&>(*record)));
            }
        };
        // Saved twice without changes between.
        for (int i = 0; i < 2; ++i) {
            // Set again in each round because a save removes it. It is removed for a record of the
            // wrong kind too, so the writer does not try again in each following frame.
            w.world->GetStash<IsDirtyFlag>().Add(owner);
            w.RunFrames(1);
            EXPECT_FALSE(w.world->GetStash<IsDirtyFlag>().Has(owner));
        }
        EXPECT_EQ(w.writer->updates, c.updates);
        EXPECT_EQ(w.writer->creations, c.creations);
        // Holds for all three cases: a missing record is added once, and neither an existing one
        // nor one of another kind gets a second beside it.
        EXPECT_EQ(w.states->records[StageId].size(), 1u);
        if (existing) {
            EXPECT_EQ(w.states->records[StageId][0], existing);
        }
        if (c.logged) {
            // Only messages that name the owner are counted, so unrelated log entries do not
            // matter. Two refused saves must give one line, which names the stage, the type found
            // and the type expected.
            int lines = 0;
            for (const auto& entry : log.Entries()) {
                if (entry.message.find("tp-1") != std::string::npos) {
                    ++lines;
                    EXPECT_NE(entry.message.find(StageId), std::string::npos) << entry.message;
                    EXPECT_NE(entry.message.find("OtherObjectState"), std::string::npos) << entry.message;
                    EXPECT_NE(entry.message.find("TestObjectState"), std::string::npos) << entry.message;
                }
            }
            EXPECT_EQ(lines, 1);
            EXPECT_TRUE(writes.empty());
        } else {
            ASSERT_EQ(writes.size(), 2u);
            // Equal output from two saves shows that the handler list is rebuilt each time and
            // does not grow.
            EXPECT_EQ(writes[0], writes[1]);
            EXPECT_EQ(writes[0],
                      R"({"type":"testObject","modelId":"TP_MODEL","uniqueId":"tp-1","handlers":)"
                      R"([{"id":"h","isPerformed":false,"conditions":[{"type":"count","count":0}]}],)"
                      R"("isLocked":false})");
        }
    }
}

TEST(HandlerSaveTest, AnOwnerWithoutItsHandlerListStillHasItsHandlersWritten) {
    HandlerWorld w;
    const Entity owner = w.MakeOwner("tp-1", true);
    const Entity other = w.MakeOwner("tp-2", true);
    // Builds handler entities by hand, without CreateHandlerEntities, so the owner never gets its
    // HandlerOwnerComponent. The writer then has only the owner stored in each handler to go by.
    const auto made = [&](const char* id, Entity target, bool performed) {
        const Entity entity = w.world->CreateEntity();
        w.world->GetStash<HandlerComponent>().Set(entity, HandlerComponent{id, target});
        w.world->GetStash<ConditionComponent>().Set(entity, ConditionComponent{});
        if (performed) {
            w.world->GetStash<HandlerPerformedFlag>().Add(entity);
        }
    };
    made("a", owner, true);
    // Placed between the two handlers of the first owner, so a writer that took all handlers, or a
    // run of neighbours, would be caught.
    made("elsewhere", other, false);
    made("b", owner, false);
    w.world->GetStash<IsDirtyFlag>().Add(owner);
    w.RunFrames(1);
    const auto record = w.Record("tp-1");
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->handlers.size(), 2u);
    EXPECT_EQ(record->handlers[0]->id, "a");
    EXPECT_TRUE(record->handlers[0]->isPerformed);
    EXPECT_EQ(record->handlers[1]->id, "b");
    // This owner was never flagged as dirty, so the other owner's save must not create a record
    // for it.
    EXPECT_EQ(w.Record("tp-2"), nullptr);
}

// A locked owner whose handler unlocks it (as a teleport's activation does), saved and restored.
TEST(HandlerSaveTest, AnUnlockingHandlerRunsOnceAcrossASaveAndARestore) {
    std::string saved;
    {
        HandlerWorld w;
        const Entity owner = w.MakeOwner("tp-1", true);
        w.world->GetStash<Ecs::Actions::IsLocked>().Add(owner);
        const Handler handler =
            Handler{"activation_handler", {}, {}}.WithAction(std::make_shared<Ecs::Actions::UnlockAction>());
        w.Spawn(owner, {handler});
        std::vector<bool> unlockedFrames;
        // Looks at the end of each frame, after the unlock system. The handler performs in frame 2
        // and the unlock is handled in that frame, so the one-frame marker shows up only there and
        // is gone in frame 3.
        w.after = [&](int) {
            unlockedFrames.push_back(w.world->GetStash<Ecs::Actions::ObjectUnlockedFrame>().Has(owner));
        };
        w.RunFrames(3);
        EXPECT_EQ(unlockedFrames, (std::vector<bool>{false, true, false}));
        EXPECT_FALSE(w.world->GetStash<Ecs::Actions::IsLocked>().Has(owner));
        ASSERT_NE(w.Record("tp-1"), nullptr);
        // Only this string leaves the block. The first world is destroyed with it, so the second
        // half cannot depend on objects still in memory.
        saved = Kestrel::Json::Serialize(*w.Record("tp-1"), Kestrel::Json::StorageSettings);
    }
    TestObjectState restored;
    Kestrel::Json::PopulateObject(saved, restored);
    ASSERT_EQ(restored.handlers.size(), 1u);
    EXPECT_TRUE(restored.handlers[0]->isPerformed);
    // The lock was gone before the late writer ran in frame 2, so the save already holds the
    // unlocked state together with the performed handler.
    EXPECT_FALSE(restored.isLocked);

    HandlerWorld w;
    const Entity owner = w.MakeOwner("tp-1", true);
    const auto action = std::make_shared<CountingAction>();
    // The same handler id links the saved entry to this handler, although its action is a
    // different one that can be counted.
    const Entity entity =
        w.Spawn(owner, {Handler{"activation_handler", {action}, {}}}, restored.handlers).at(0);
    // A fresh handler without conditions would run in the second frame, so three frames are enough
    // to expose an unwanted repeat.
    w.RunFrames(3);
    EXPECT_TRUE(action->targets.empty());
    EXPECT_TRUE(w.world->GetStash<HandlerPerformedFlag>().Has(entity));
    EXPECT_FALSE(w.world->GetStash<IsActive>().Has(entity));
}

TEST(HandlerBuildTest, DataTheHandlersCannotServeFailsTheTemplateNamingWhatIsWrong) {
    // The registry is reached through static calls, so each test that reads this kind registers it
    // itself and does not depend on the order of tests.
    Ecs::Conditions::ConditionDataTypes::Register<CountConditionData>("CountConditionData");
    // Reading and building are separate steps. The duplicates below are read without complaint and
    // are refused only when the handlers are built.
    const auto read = [](const char* text) {
        std::vector<Ecs::Handlers::HandlerData> handlers;
        Kestrel::Json::FromJson(Kestrel::Json::Parse(text), handlers);
        return handlers;
    };
    struct Case {
        const char* name;
        const char* data;
        std::vector<std::string> named;  // empty: it builds
    };
    const Case cases[] = {
        {"two conditions of one tracked kind",
         R"([{"id": "h", "actions": [], "conditions": [{"type": "CountConditionData"}, {"type": "CountConditionData"}]}])",
         {ModelId, "\"h\"", "CountConditionData"}},
        {"two handlers with one id",
         R"([{"id": "h", "conditions": [{"type": "CountConditionData"}]}, {"id": "h"}])",
         {ModelId, "\"h\""}},
        {"one condition per kind on each of two handlers",
         R"([{"id": "a", "conditions": [{"type": "CountConditionData", "required": 2}]},
             {"id": "b", "conditions": [{"type": "CountConditionData", "required": 3}]}])",
         {}},
    };
    const auto actions = std::make_shared<Ecs::Actions::ActionsFactory>(nullptr, nullptr);
    const auto conditions = std::make_shared<Ecs::Conditions::ConditionsFactory>(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The status is checked right after the call with no frame between, so building has to
        // finish without waiting for anything.
        auto task = Ecs::Handlers::CreateHandlersAsync(actions, conditions, read(c.data), ModelId, {});
        if (c.named.empty()) {
            ASSERT_EQ(task.Status(), Kestrel::TaskStatus::Succeeded);
            ASSERT_EQ(task.Result().size(), 2u);
            EXPECT_EQ(task.Result()[0].id, "a");
            EXPECT_EQ(task.Result()[1].id, "b");
            continue;
        }
        ASSERT_EQ(task.Status(), Kestrel::TaskStatus::Faulted);
        try {
            std::rethrow_exception(task.Exception());
        } catch (const Kestrel::InvalidOperationException& error) {
            for (const std::string& part : c.named) {
                EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
            }
        }
    }

    // A kind nobody registered fails the read itself.
    EXPECT_ANY_THROW(read(R"([{"id": "h", "conditions": [{"type": "NoSuchConditionData"}]}])"));
}

// A template component holding handlers, as the owner kinds' authored data does.
class HandlerRecords final : public Kestrel::Engine::Component {
public:
    // Ties the key in the template text to the member. The same key is what the error for a broken
    // template has to mention.
    static void DeclareFields(Kestrel::Engine::FieldList<HandlerRecords>& fields) {
        fields.Add("handlers", &HandlerRecords::handlers);
    }
    std::vector<Ecs::Handlers::HandlerData> handlers;
};

TEST(HandlerDataTest, TemplatesAuthorHandlersWithTheirPolymorphicLists) {
    Kestrel::Testing::EngineHarness harness;
    // The component, action and condition kinds must all be registered before loading, because the
    // template text refers to them by name.
    Kestrel::Engine::ComponentRegistry::Global().Register<HandlerRecords>("HandlerRecords");
    Ecs::Actions::RegisterActionDataTypes();
    Ecs::Conditions::ConditionDataTypes::Register<CountConditionData>("CountConditionData");
    const HandlerRecords* records =
        harness.runtime.GetTemplates()
            .LoadFromText("Objects/Gate", R"({"root": {"name": "Gate", "components": [
        {"type": "HandlerRecords", "fields": {"handlers": [{"id": "activation_handler",
            "actions": [{"type": "ShowMeActionData", "lockInputDuringShowMe": true,
                         "showMeObjects": [{"useUniqueId": true, "model": null, "id": {"id": "tp-2"}}]}],
            "conditions": [{"type": "CountConditionData", "required": 4,
                            "hint": {"table": "Hints", "entry": "open_gate"}}]}]}}]}})",
                          "templates/Objects/Gate.json")
            .Root()
            .GetComponent<HandlerRecords>();
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->handlers.size(), 1u);
    const auto& handler = records->handlers[0];
    EXPECT_EQ(handler.id, "activation_handler");
    ASSERT_EQ(handler.actions.size(), 1u);
    // The list holds base pointers, so the cast succeeds only if the "type" text picked the right
    // class. The condition is checked in the same way further down.
    const auto showMe = std::dynamic_pointer_cast<Ecs::Actions::ShowMeActionData>(handler.actions[0]);
    ASSERT_NE(showMe, nullptr);
    EXPECT_TRUE(showMe->lockInputDuringShowMe);
    ASSERT_EQ(showMe->showMeObjects.size(), 1u);
    EXPECT_EQ(showMe->showMeObjects[0].UniqueId(), "tp-2");
    ASSERT_EQ(handler.conditions.size(), 1u);
    const auto count = std::dynamic_pointer_cast<CountConditionData>(handler.conditions[0]);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->required, 4);
    EXPECT_EQ(count->Hint().Table().TableCollectionName(), "Hints");
    EXPECT_EQ(count->Hint().Entry().Key(), "open_gate");

    // A kind nobody registered fails the file, naming the field.
    try {
        harness.runtime.GetTemplates().LoadFromText(
            "Objects/Broken",
            R"({"root": {"name": "Broken", "components": [{"type": "HandlerRecords", "fields": {"handlers": [
                {"id": "h", "conditions": [{"type": "NoSuchConditionData"}]}]}}]}})",
            "templates/Objects/Broken.json");
        // Reached only if loading did not throw, which would otherwise let the test pass without a
        // check.
        ADD_FAILURE() << "the template loaded";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("handlers"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("NoSuchConditionData"), std::string::npos) << error.what();
    }
}

class NoAssets final : public Kestrel::IAssetLoader {
protected:
    // Completes at once with an empty value, so the container has a loader to hand out and no real
    // asset is needed.
    Kestrel::Task<std::any> LoadContentAsync(std::string, Kestrel::AssetType,
                                             Kestrel::CancellationToken) override {
        return Kestrel::Task<std::any>::FromResult(std::any());
    }
};

// The bindings the stage installers make for these systems and factories resolve, and the writer
// receives its services through Construct.
TEST(HandlerWiringTest, TheSystemsAndFactoriesResolveFromTheirBindings) {
    using namespace Kestrel::Ecs;
    // Declared before the container, so it is destroyed after it and the bound token's source is
    // still there while the container exists.
    Kestrel::CancellationTokenSource stage;
    auto states = std::make_shared<StageStatesDouble>();
    auto c = Kestrel::Di::Container::Create();
    c->Bind<Kestrel::IAssetLoader>().To<NoAssets>().AsSingle();
    c->Bind<Ecs::Actions::ActionsFactory>().AsSingle();
    c->Bind<Ecs::Conditions::ConditionsFactory>().AsSingle();
    c->Bind<Quest::IHintService>().To<Quest::InertHintService>().AsSingle();
    c->Bind<Kestrel::CancellationToken>()
        .WithId(Kestrel::CancellationTokenIds::Stage)
        .FromInstance(stage.Token());
    // Bound as an existing instance, so the test and the writer look at the same records.
    c->Bind<Stages::IStageStateRepository>().FromInstance(states);
    c->Bind<Stages::CurrentStageProvider>().AsSingle();
    c->Bind<ISystem>().To<Ecs::Handlers::HandlerPerformSystem>().AsCached();
    c->Bind<ISystem>().To<Ecs::Conditions::ConditionsMetSystem>().AsCached();
    c->Bind<ISystem>().To<Ecs::Actions::UnlockSystem>().AsCached();
    c->Bind<ILateSystem>().To<Ecs::Actions::ShowMeRequestSystem>().AsCached();
    // Has to run before the owner writer: it passes a performed handler on to its owner, and the
    // writer then saves the owner in the same frame.
    c->Bind<ILateSystem>().To<Ecs::Handlers::HandlerSerializationSystem>().AsCached();
    c->Bind<ILateSystem>().To<TestObjectSerializationSystem>().AsCached();
    c->Start();
    // The provider is bound as a single instance, so the stage set here is the one the resolved
    // writer sees.
    c->Resolve<Stages::CurrentStageProvider>()->SetStage(StageId);

    auto world = MakeWorld();
    Ecs::CobbleWorld cobble(world);
    GroupBuilder group(SystemGroupIds::Stage);
    group.systems = c->ResolveAll<ISystem>();
    group.lateSystems = c->ResolveAll<ILateSystem>();
    ASSERT_EQ(group.systems.size(), 3u);
    ASSERT_EQ(group.lateSystems.size(), 3u);
    cobble.PushSystems(group.Build());

    const auto factory = c->Resolve<Ecs::Conditions::ConditionsFactory>();
    const Entity owner = world->CreateEntity();
    world->GetStash<Stages::WorldObjectComponent>().Set(owner, {ModelId, "tp-1"});
    world->GetStash<TestObjectFlag>().Add(owner);
    world->GetStash<IsActive>().Add(owner);
    Ecs::Handlers::CreateHandlerEntities(*world, owner, std::vector<Handler>{Handler{"h", {}, {}}}, {},
                                         *factory);
    RunFrame(*world);
    // Two frames are needed: the first meets the empty conditions, the second performs the handler
    // and saves it.
    RunFrame(*world);
    // A record under this stage id shows the whole chain at work: the systems ran, and the writer
    // was given both the repository and the stage provider.
    ASSERT_EQ(states->records[StageId].size(), 1u);
    c->Teardown();
}

}  // namespace
}  // namespace Cobbleton::Testing
