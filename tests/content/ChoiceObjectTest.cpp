/*
 * Tests the choice systems, the choice window and the quest condition against recording doubles.
 * In each frame a scripted player step writes contacts and battle starts, then the track system
 * opens or closes windows, the action system carries out an answer and the condition system
 * completes the trackers waiting for it. Late then writes the record and Cleanup clears the marks
 * that last one frame. Objects come straight from ChoiceObjectFactory, with or without a saved
 * state, so no spawn system is involved. Tests set `touching`, `leaving` or `battle` before
 * Frame(), since the player step reads them at the start of Update.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "combat/battle/BattleState.h"
#include "content/choice/ChoiceDoneCondition.h"
#include "content/choice/ChoiceObject.h"
#include "content/records/ChoiceObjectState.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Canvas.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/WorldObjectComponent.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "ui/WindowFlags.h"
#include "ui/WindowManager.h"
#include "ui/screens/choice/ChoiceObjectWindow.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/database/IsDirtyFlag.h"

namespace Cobbleton::Testing {
namespace {

using namespace Content;
using Buildings::ChoiceObjectComponent;

// Keeps object records in memory by unique id alone and ignores the stage and object names, so two
// objects in one test need different ids. The stage getters return null although HasStageState()
// says true.
class RecordsRepository final : public Stages::IStageStateRepository {
public:
    bool HasStageState(const std::string&) override { return true; }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override {
        return nullptr;
    }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool&) override { return nullptr; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override { return nullptr; }
    std::shared_ptr<Stages::StageState> GetStageState(const std::string&) override { return nullptr; }
    void SetStageState(std::shared_ptr<Stages::StageState>) override {}
    bool TryGetObjectState(const std::string&, const std::string&, const std::string& uniqueId,
                           std::shared_ptr<Cobbleton::World::WorldObjectState>& state) override {
        const auto found = records.find(uniqueId);
        if (found == records.end()) {
            // On a miss `state` is left as the caller passed it, so only the return value tells
            // whether a record was found.
            return false;
        }
        state = found->second;
        return true;
    }
    bool HasObjectState(const std::string&, const std::string&, const std::string& uniqueId) override {
        return records.contains(uniqueId);
    }
    void AddObjectState(const std::string&, std::shared_ptr<Cobbleton::World::WorldObjectState> state) override {
        // Counts calls, not records: adding an id again replaces its entry in the map but still
        // raises the count. This lets a test tell a record updated in place from one added a
        // second time.
        ++added;
        // std::move is only a cast here. The pointer is emptied inside the assignment, after the
        // key has been read from it.
        records[state->uniqueId] = std::move(state);
    }
    void Save(const std::string&) override {}

    std::map<std::string, std::shared_ptr<Cobbleton::World::WorldObjectState>> records;
    int added = 0;
};

// Writes opens and closes into one list, so a test checks their order too. The trigger is appended
// as its enum number: leaving an object gives "close ChoiceObjectWindow 4", and answering in the
// window gives the same text with 7.
class RecordingAnalytics final : public QuietAnalyticEventsSender {
public:
    std::vector<std::string> lines;
    void SendWindowOpen(std::string window, Kestrel::Ui::WindowTrigger trigger) override {
        lines.push_back("open " + window + " " + std::to_string(static_cast<int>(trigger)));
    }
    void SendWindowClose(std::string window, Kestrel::Ui::WindowTrigger trigger) override {
        lines.push_back("close " + window + " " + std::to_string(static_cast<int>(trigger)));
    }
};

class RecordingQuestEvents final : public Quest::QuestEventHandler {
public:
    std::vector<std::string> choices;

protected:
    void Publish(const Quest::QuestEvent& event) override {
        // Other quest events make this cast null and are dropped, so `choices` holds only the ids
        // of answered objects.
        if (const auto* choice = dynamic_cast<const Quest::ChoiceDoneEvent*>(&event)) {
            choices.push_back(choice->ChoiceObjectId);
        }
    }
};

// Logs its name when run, which shows which answer's list was carried out. The log is borrowed, so
// it has to outlive any run of the action.
class NamedAction final : public Ecs::Actions::IAction {
public:
    NamedAction(std::vector<std::string>& log, std::string name) : log(&log), name(std::move(name)) {}
    void DoAction(World&, Entity) override { log->push_back(name); }

private:
    std::vector<std::string>* log;
    std::string name;
};

// The choice systems in the stage's order with a scripted player: `touching` are its contacts
// this frame, `leaving` what it left, `battle` starts one.
class ChoiceObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = MakeWorld();
        stage->SetStage("LOC_1");
        player = world->CreateEntity();
        world->GetStash<Units::PlayerUnitStateComponent>().Set(player, {"PLAYER", 0, {}});
        // AddComponent() gives a reference, while the track system takes a shared pointer.
        // shared_from_this() supplies the shared ownership and the cast brings it back to the
        // manager's own type.
        windowManager = std::dynamic_pointer_cast<Kestrel::Ui::WindowManager>(
            Kestrel::Engine::GameObject::Create("Windows")
                .AddComponent<Kestrel::Ui::WindowManager>()
                .shared_from_this());
        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        // The order matters. The player step comes first so that the track system sees this
        // frame's contacts, and the action system comes before the condition system so that an
        // answer completes its trackers within the same Update.
        builder.Update(std::make_shared<UpdateStep>(events, "player", [this](World& w) { Act(w); }))
            .Update(std::make_shared<ChoiceObjectTrackSystem>(windowManager, analytics))
            .Update(std::make_shared<ChoiceObjectActionSystem>())
            .Update(std::make_shared<ChoiceDoneConditionTrackSystem>())
            .Late(std::make_shared<ChoiceObjectSerializationSystem>(repository, stage))
            .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
            .Cleanup(std::make_shared<CleanupStep>(events, "cleanup", [](World& w) {
                // Act() only writes these components, so they are taken off here at the end of
                // each frame. A battle start left in place would count as a new one in the next
                // frame.
                w.GetStash<Units::CollisionDataReady>().RemoveAll();
                w.GetStash<Units::CollisionUpdateFrame>().RemoveAll();
                w.GetStash<Combat::EnterBattleStateFrame>().RemoveAll();
            }));
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(builder.Build());
        RunFrame(*world, 0);
    }
    void TearDown() override { world->Dispose(); }

    struct Placed {
        Entity entity;
        Kestrel::Engine::GameObject* zone = nullptr;
        Kestrel::Engine::Collider* collider = nullptr;
    };
    // Builds an object without running a frame, so a test can look at what the factory did before
    // any system touches it. A null `state` means an object never answered, and a given one stands
    // for a later load. With `removes` set, the second answer also carries the remove action,
    // placed after the logging one.
    Placed Place(const std::string& uniqueId, const ChoiceObjectState* state = nullptr, bool removes = false) {
        ChoiceObject data;
        data.model = std::make_shared<ChoiceObjectDataModel>();
        data.model->SetName("CHO_STRANGER");
        auto& object = Kestrel::Engine::GameObject::Create(uniqueId);
        data.gameObject = &object;
        Placed placed;
        placed.collider = &object.AddComponent<Kestrel::Engine::BoxCollider>();
        data.physics = placed.collider;
        placed.zone = &Kestrel::Engine::GameObject::Create("Zone", &object.GetTransform());
        data.interactZoneVisual = placed.zone;
        ChoiceObjectTemplate objectTemplate;
        objectTemplate.actions1 =
            std::make_shared<const ChoiceActions>(ChoiceActions{std::make_shared<NamedAction>(actions, "first")});
        ChoiceActions second{std::make_shared<NamedAction>(actions, "second")};
        if (removes) {
            second.push_back(std::make_shared<RemoveObjectAction>());
        }
        objectTemplate.actions2 = std::make_shared<const ChoiceActions>(std::move(second));
        placed.entity = world->CreateEntity();
        // Every object here shares the name "CHO_STRANGER". The unique id tells them apart, and it
        // is the key under which their records appear in the repository.
        world->GetStash<Stages::WorldObjectComponent>().Set(placed.entity, {"CHO_STRANGER", uniqueId});
        ChoiceObjectFactory::Create(*world, data, objectTemplate, state, placed.entity);
        world->Commit();
        return placed;
    }
    Entity Tracker(ChoiceOption option) {
        const Entity entity = world->CreateEntity();
        ChoiceDoneTracker tracker;
        // Matches the model's name, not a unique id, so an answer on any object placed by this
        // fixture counts for the tracker.
        tracker.choiceObjectId = "CHO_STRANGER";
        tracker.choiceOption = option;
        tracker.SetShouldTrack(true);
        world->GetStash<ChoiceDoneTracker>().Set(entity, tracker);
        world->Commit();
        return entity;
    }
    // A choice window on show, as its provider keeps it.
    Entity ShownWindow() {
        const Entity window = world->CreateEntity();
        // Nothing else in this fixture puts a window on show. Without this entity, an object
        // marked as opened is treated as one whose window has already gone.
        world->GetStash<Ui::ChoiceObjectWindowComponent>().Set(window, {});
        world->GetStash<Kestrel::Ui::WindowOpenedFlag>().Set(window, {});
        world->Commit();
        return window;
    }
    // Writes the player's contacts afresh in each Update. `touching` stays until a test changes
    // it, while `leaving` and `battle` are used up in one frame. With `touching` = {A} and
    // `leaving` = {B}, the next frame reports both, and the one after it reports only A.
    void Act(World& w) {
        auto frame = Units::CollisionUpdateFrame::Create();
        for (const Entity entity : touching) {
            frame.activeCollision->push_back(entity);
        }
        for (const Entity entity : leaving) {
            frame.collisionExit->push_back(entity);
        }
        leaving.clear();
        w.GetStash<Units::CollisionUpdateFrame>().Set(player, std::move(frame));
        w.GetStash<Units::CollisionDataReady>().Set(player, {});
        if (battle) {
            w.GetStash<Combat::EnterBattleStateFrame>().Set(player, {});
            battle = false;
        }
    }
    // Reads the object's own mark, which can outlast the window: a close by the button leaves it
    // set until the player leaves.
    bool Opened(Entity entity) { return world->GetStash<ChoiceObjectViewComponent>().Get(entity).isWindowOpened; }
    // Only places the request. The test then chooses what handles it: a whole Frame(), a single
    // Update() or one system alone.
    void Answer(Entity entity, ChoiceOption option) {
        world->GetStash<ChoiceObjectActionRequest>().Set(entity, {option});
        world->Commit();
    }
    void Frame() { RunFrame(*world); }

    Kestrel::Testing::EngineHarness engine;
    Events events;
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<RecordsRepository> repository = std::make_shared<RecordsRepository>();
    std::shared_ptr<Stages::CurrentStageProvider> stage = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager;
    std::vector<std::string> actions;
    // Set by the test between frames and read by Act() in the next Update.
    std::vector<Entity> touching, leaving;
    Entity player;
    bool battle = false;
};

TEST_F(ChoiceObjectTest, AnOpenChoiceWindowBlocksAnotherAndLeavingClosesItsOwn) {
    const Placed first = Place("CHO_1");
    const Placed second = Place("CHO_2");
    touching = {first.entity};
    Frame();
    EXPECT_TRUE(Opened(first.entity));
    EXPECT_FALSE(windowManager->IsEmpty());
    // From here a window entity exists, as it would once the requested window is on show. It is
    // what keeps the second object from opening.
    const Entity window = ShownWindow();
    touching = {first.entity, second.entity};
    Frame();
    EXPECT_FALSE(Opened(second.entity)) << "another object's window is open";
    EXPECT_EQ(analytics->lines.size(), 1u);

    // The player swaps objects in one frame. The first one closes, but its window entity is still
    // alive, so the second has to wait although it is touched.
    touching = {second.entity};
    leaving = {first.entity};
    Frame();
    EXPECT_FALSE(Opened(first.entity));
    EXPECT_EQ(analytics->lines, (std::vector<std::string>{"open ChoiceObjectWindow 0", "close ChoiceObjectWindow 4"}));
    world->DisposeEntity(window);
    Frame();
    EXPECT_TRUE(Opened(second.entity)) << "once the window has gone";
}

// No window entity exists yet in this frame, so the first request itself has to hold back the
// second. The object listed first in the contacts gets the window.
TEST_F(ChoiceObjectTest, TwoObjectsTouchedAtOnceAskForOneWindow) {
    const Placed first = Place("CHO_1");
    const Placed second = Place("CHO_2");
    touching = {first.entity, second.entity};
    Frame();
    EXPECT_TRUE(Opened(first.entity));
    EXPECT_FALSE(Opened(second.entity));
    EXPECT_EQ(analytics->lines, std::vector<std::string>{"open ChoiceObjectWindow 0"});
}

TEST_F(ChoiceObjectTest, AButtonCloseReopensOnlyAfterLeavingAndComingBack) {
    const Placed object = Place("CHO_1");
    touching = {object.entity};
    Frame();
    // The object is still touched and no window is on show, yet no second "open" is reported,
    // because the mark from the first frame is still set.
    Frame();  // closed by its button: the mark stays, the window is gone
    EXPECT_EQ(analytics->lines.size(), 1u);
    touching.clear();
    // Leaving resets the mark without a "close" line. The next contact can then open again, so the
    // full list is two opens and no close.
    leaving = {object.entity};
    Frame();
    EXPECT_EQ(analytics->lines.size(), 1u) << "a window already gone is not reported again";
    touching = {object.entity};
    Frame();
    EXPECT_EQ(analytics->lines, (std::vector<std::string>{"open ChoiceObjectWindow 0", "open ChoiceObjectWindow 0"}));
}

TEST_F(ChoiceObjectTest, ABattleStartClosesTheWindowAndSkipsTheRestOfTheUpdate) {
    const Placed first = Place("CHO_1");
    const Placed second = Place("CHO_2");
    touching = {first.entity};
    Frame();
    // The close is reported only for a window that is on show, so one has to exist before the
    // battle starts.
    ShownWindow();
    touching = {second.entity};
    // The first object is not in `leaving`, so it is the battle start alone that closes its
    // window.
    battle = true;
    Frame();
    EXPECT_FALSE(Opened(first.entity));
    EXPECT_FALSE(Opened(second.entity)) << "nothing opens in that update";
    EXPECT_EQ(analytics->lines.back(), "close ChoiceObjectWindow 4");

    // The start mark was cleared by the last Cleanup. This flag stands for the battle that goes
    // on, and it stays set.
    world->GetStash<Combat::InBattleStateFlag>().Set(player, {});
    world->Commit();
    Frame();
    EXPECT_FALSE(Opened(second.entity)) << "no window in battle";
}

TEST_F(ChoiceObjectTest, AnAnswerRunsOnlyItsActionsAndCompletesTheConditionsWaitingForIt) {
    const Placed object = Place("CHO_1");
    const Entity any = Tracker(ChoiceOption::Any);
    const Entity first = Tracker(ChoiceOption::Answer1);
    const Entity second = Tracker(ChoiceOption::Answer2);
    Answer(object.entity, ChoiceOption::Answer2);
    // Only Update runs, so the results can be checked before Late and Cleanup. Answer2 completes
    // the trackers for Any and Answer2 and leaves the one for Answer1 open.
    world->Update(0.02f);
    EXPECT_EQ(actions, std::vector<std::string>{"second"});
    EXPECT_TRUE(world->GetStash<ChoiceDoneTracker>().Get(any).isCompleted);
    EXPECT_FALSE(world->GetStash<ChoiceDoneTracker>().Get(first).isCompleted);
    EXPECT_TRUE(world->GetStash<ChoiceDoneTracker>().Get(second).isCompleted);
    EXPECT_TRUE(world->GetStash<Ecs::Database::IsDirtyFlag>().Has(any));
    EXPECT_FALSE(world->GetStash<Units::CollisionTarget>().Has(object.entity)) << "the player no longer touches it";
    EXPECT_FALSE(object.zone->ActiveSelf());
    // Late writes the record that at() looks up below, and would throw for if it were absent.
    // After Cleanup the one-frame mark of the answer is gone as well.
    world->LateUpdate(0.02f);
    world->CleanupUpdate(0.02f);
    EXPECT_FALSE(world->GetStash<ChoiceDoneFrame>().Has(object.entity));
    auto* record = dynamic_cast<ChoiceObjectState*>(repository->records.at("CHO_1").get());
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->isRemoved);
}

TEST_F(ChoiceObjectTest, ARemovingAnswerIsSavedAsRemovedOnceAndTheObjectStaysGone) {
    const Placed object = Place("CHO_1", nullptr, true);
    Answer(object.entity, ChoiceOption::Answer2);
    Frame();
    EXPECT_FALSE(world->IsAlive(object.entity));
    // Borrowed from the repository and used again below as the saved state of the next load.
    // Adding "CHO_1" a second time would replace the entry and could leave this pointer dangling.
    auto* record = dynamic_cast<ChoiceObjectState*>(repository->records.at("CHO_1").get());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isRemoved);

    // Marked dirty again (a later answer of a restored object): the record is updated, not doubled.
    const Placed kept = Place("CHO_2");
    Answer(kept.entity, ChoiceOption::Answer1);
    Frame();
    // The answer's own frame has already saved this object, so the flag is set by hand to make the
    // serialization system handle it again.
    world->GetStash<Ecs::Database::IsDirtyFlag>().Set(kept.entity, {});
    world->Commit();
    Frame();
    // One add for "CHO_1" and one for "CHO_2". The second save of "CHO_2" changed its existing
    // record and added nothing.
    EXPECT_EQ(repository->added, 2);

    // The next load.
    const Placed removed = Place("CHO_1", record);
    // The factory only marks the entity for destruction. It stays alive until the Cleanup of the
    // next frame, so the flag has to be checked before Frame().
    EXPECT_TRUE(world->GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Has(removed.entity));
    Frame();
    EXPECT_FALSE(world->IsAlive(removed.entity));
}

TEST_F(ChoiceObjectTest, AnAnsweredObjectThatStayedComesBackInert) {
    // A record not marked as removed: the object was answered and stayed. It comes back visible to
    // the world but can no longer be touched.
    ChoiceObjectState state("CHO_STRANGER", "CHO_1");
    const Placed object = Place("CHO_1", &state);
    EXPECT_FALSE(object.collider->Enabled());
    EXPECT_FALSE(object.zone->ActiveSelf());
    EXPECT_FALSE(world->GetStash<Units::CollisionTarget>().Has(object.entity));
    EXPECT_FALSE(world->GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Has(object.entity));

    // The same setup without a state is the counterpart, showing that the saved record is what
    // switches off the collider, the zone and the collision target.
    const Placed fresh = Place("CHO_2");
    EXPECT_TRUE(fresh.collider->Enabled());
    EXPECT_TRUE(fresh.zone->ActiveSelf());
    EXPECT_TRUE(world->GetStash<Units::CollisionTarget>().Has(fresh.entity));
}

TEST_F(ChoiceObjectTest, AnAnswerOtherThanOneOrTwoThrows) {
    const Placed object = Place("CHO_1");
    // Any is a wildcard for trackers waiting on an answer. As an answer itself it names neither
    // action list, so the system refuses it.
    Answer(object.entity, ChoiceOption::Any);
    // The system on its own: the group reports what a system throws and goes on.
    ChoiceObjectActionSystem system;
    // Run by hand, the system needs its world and OnAwake() before the first OnUpdate().
    system.SetWorld(world.get());
    system.OnAwake();
    EXPECT_THROW(system.OnUpdate(0.02f), Kestrel::ArgumentOutOfRangeException);
    EXPECT_TRUE(actions.empty());
    // Taken off so that no later update of this world meets the invalid answer.
    world->GetStash<ChoiceObjectActionRequest>().Remove(object.entity);
}

// Calls the window directly, without running a frame. The choice lands as a request on the
// object's entity, where the action system would pick it up.
TEST_F(ChoiceObjectTest, TheWindowAnswersOnceReportsTheChoiceAndTellsTheQuests) {
    const Placed object = Place("CHO_1");
    auto quests = std::make_shared<RecordingQuestEvents>();
    auto& root = Kestrel::Engine::GameObject::Create("ChoiceObjectWindow");
    root.AddComponent<Kestrel::Engine::Canvas>().SetEnabled(false);
    auto& window = root.AddComponent<Ui::ChoiceObjectWindow>();
    window.Construct(analytics, quests);
    // The window learns here which entity it answers for, so this has to come before a choice.
    window.HandleData(std::make_shared<Ui::ChoiceObjectWindowData>(object.entity));
    window.Choose2();
    // The second press must change nothing: the request stays at Answer2, with one quest event and
    // one close line.
    window.Choose1();
    ASSERT_TRUE(world->GetStash<ChoiceObjectActionRequest>().Has(object.entity));
    EXPECT_EQ(world->GetStash<ChoiceObjectActionRequest>().Get(object.entity).choiceOption, ChoiceOption::Answer2);
    EXPECT_EQ(quests->choices, std::vector<std::string>{"CHO_STRANGER"});
    // There is no "open" line because the track system reports opening, and it has not run here.
    EXPECT_EQ(analytics->lines, std::vector<std::string>{"close ChoiceObjectWindow 7"});
}

TEST_F(ChoiceObjectTest, TheConditionKeepsItsCompletionInItsSavedState) {
    auto state = std::make_shared<ChoiceDoneConditionState>();
    ChoiceDoneCondition condition("CHO_STRANGER", ChoiceOption::Answer2, state, nullptr);
    const Entity owner = world->CreateEntity();
    // Adding the condition puts a tracker on its owner. The condition system completes that
    // tracker, and UpdateIsMet() then picks the result up.
    condition.OnAdd(*world, owner);
    world->Commit();
    EXPECT_FALSE(condition.UpdateIsMet(*world, owner));
    EXPECT_TRUE(world->GetStash<ChoiceDoneTracker>().Get(owner).ShouldTrack());

    const Placed object = Place("CHO_1");
    Answer(object.entity, ChoiceOption::Answer2);
    // Update alone is enough, as the action and condition systems both belong to it. UpdateIsMet()
    // has to follow it to see the completed tracker.
    world->Update(0.02f);
    EXPECT_TRUE(condition.UpdateIsMet(*world, owner));
    EXPECT_TRUE(std::dynamic_pointer_cast<ChoiceDoneConditionState>(condition.GetCurrentState(owner))->isCompleted);

    // Restored from that state, on another entity: met at once and not tracking.
    ChoiceDoneCondition restored("CHO_STRANGER", ChoiceOption::Answer2, state, nullptr);
    const Entity other = world->CreateEntity();
    restored.OnAdd(*world, other);
    world->Commit();
    EXPECT_FALSE(world->GetStash<ChoiceDoneTracker>().Get(other).ShouldTrack());
    EXPECT_TRUE(restored.UpdateIsMet(*world, other));
}

}  // namespace
}  // namespace Cobbleton::Testing
