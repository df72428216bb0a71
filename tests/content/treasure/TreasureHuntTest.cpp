/*
 * Runs the treasure hunt's systems frame by frame in a small world and checks what a dig leaves
 * behind: reward drops, a chest, animator values, the mark's saved record and the navigator. The
 * first fixture builds marks by hand: `Treasure` registers models and rewards, `Spawn` hands them
 * to the mark factory, and `Stroke` and `Collect` queue input that the next frame plays. Its late
 * steps catch the requests the systems make, so tests read `drops` and `chests` right after the
 * frame in question. The second fixture sends marks through the real spawn system and loaders
 * instead. Both keep saved state in an in-memory `StageRecords`, which tests fill beforehand to
 * act out a reload.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/records/NavigatorState.h"
#include "content/records/TreasureMarkState.h"
#include "content/treasure/NavigatorSystems.h"
#include "content/treasure/TreasureComponents.h"
#include "content/treasure/TreasureMark.h"
#include "content/treasure/TreasureMarkSpawnSystem.h"
#include "content/treasure/TreasureModels.h"
#include "content/treasure/TreasureSystems.h"
#include "items/components/ItemTemplate.h"
#include "items/components/ToolComponent.h"
#include "items/pickups/PickupComponents.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/AddObjectRequest.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/dynamic/DynamicObjects.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "platform/async/CancellationToken.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/uniqueid/UniqueIdComponent.h"
#include "content/chest/Chest.h"
#include "stages/components/IsLoadingFlag.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractableComponent.h"
#include "units/interaction/PerformAction.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/randomizer/PositionRandomizer.h"
#include "world/WorldTestSupport.h"
#include "world/common/CommonTags.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/WorldExtensions.h"
#include "world/utilities/AnimatorConstants.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Testing {
namespace {

using namespace Content;
using Kestrel::Engine::GameObject;
using Utils::AnimatorConstants;

// The tests read these parameters back through AnimatorConstants, so a parameter renamed here has
// to keep matching the constant. The one looping state has no transitions; the checks look at
// parameter values and triggers, not at states.
constexpr const char* MarkController = R"({
  "parameters": [{"name": "Show", "type": "Trigger"}, {"name": "Hide", "type": "Trigger"},
                 {"name": "ChangeDigIndex", "type": "Trigger"}, {"name": "IsActive", "type": "Bool"},
                 {"name": "DigIndex", "type": "Int"}],
  "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "length": 1, "loop": true}]}]})";

// The stage's state and its world-object records.
class StageRecords final : public Stages::IStageStateRepository {
public:
    bool HasStageState(const std::string&) override { return true; }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override {
        return state;
    }
    // There is no home stage in these tests, so both overloads return null.
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool&) override { return nullptr; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override { return nullptr; }
    std::shared_ptr<Stages::StageState> GetStageState(const std::string&) override { return state; }
    // Ignored on purpose of the fixture's sharing: tests and systems keep working on the one
    // `state` object created below.
    void SetStageState(std::shared_ptr<Stages::StageState>) override {}
    // The stage and the second id are ignored and the unique id alone picks the record. On a miss
    // `found` keeps whatever the caller had in it.
    bool TryGetObjectState(const std::string&, const std::string&, const std::string& uniqueId,
                           std::shared_ptr<Cobbleton::World::WorldObjectState>& found) override {
        const auto at = records.find(uniqueId);
        if (at == records.end()) {
            return false;
        }
        found = at->second;
        return true;
    }
    bool HasObjectState(const std::string&, const std::string&, const std::string& uniqueId) override {
        return records.contains(uniqueId);
    }
    void AddObjectState(const std::string&, std::shared_ptr<Cobbleton::World::WorldObjectState> record) override {
        // The key is read before the pointer is emptied, because std::move is just a cast and the
        // move itself happens inside the assignment. A record with a known unique id replaces the
        // old one.
        records[record->uniqueId] = std::move(record);
    }
    // Nothing is written out; tests look at the live records in the map.
    void Save(const std::string&) override {}

    // Null means either that no record has this unique id or that the record is of another type.
    // The pointer is borrowed from the map and dangles once that record is replaced and no one
    // else holds it.
    TreasureMarkState* Mark(const std::string& uniqueId) {
        const auto at = records.find(uniqueId);
        return at == records.end() ? nullptr : dynamic_cast<TreasureMarkState*>(at->second.get());
    }
    // Empty both when there is no navigator state and when the state names no mark. A test that
    // has to tell these apart must look at `state->navigatorState` itself.
    std::optional<std::string> NavigatorMark() const {
        return state->navigatorState ? state->navigatorState->treasureMarkId : std::nullopt;
    }

    std::shared_ptr<Stages::ExplorationStageState> state = std::make_shared<Stages::ExplorationStageState>("LOC_1");
    // Keyed by unique id, which the fixtures form as the mark id plus "_U": TM_A is stored under
    // TM_A_U.
    std::map<std::string, std::shared_ptr<Cobbleton::World::WorldObjectState>> records;
};

// A mark of a test treasure: the gold particles of each dig (0: a dig without rewards).
struct MarkRow {
    std::string id;
    // One entry per dig, in digging order. {3, 0, 1} is a mark of three digs that pay 3 gold,
    // nothing and 1 gold; the default is a single dig paying 1.
    std::vector<int> digs = {1};
};

// The hunt's systems in the stage's order, with a scripted player: `Stroke` works marks with the
// shovel in the next update, `Collect` ends the collection flight of a navigator item.
class TreasureHuntTest : public ::testing::Test {
protected:
    // Prepares the template entities, the player and the stage before the systems are pushed, so
    // that the first frame already finds them. Marks come later, from the test itself.
    void SetUp() override {
        world = MakeWorld();
        gold = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(gold, Items::ItemTemplate{"RES_GOLD"});
        navigatorItem = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(navigatorItem, Items::ItemTemplate{"NAVIGATOR"});
        shovel = world->CreateEntity();
        world->GetStash<Items::ToolComponent>().Set(shovel, Items::ToolComponent{Items::ToolPerformType::Dig});
        axe = world->CreateEntity();
        world->GetStash<Items::ToolComponent>().Set(axe, Items::ToolComponent{Items::ToolPerformType::Chop});
        player = world->CreateEntity();
        world->GetStash<Units::ControlledByPlayer>().Set(player, {});
        const Entity loaded = world->CreateEntity();
        world->GetStash<Ecs::Initialization::LoadingCompleteFlag>().Set(loaded, {});
        stage->SetStage("LOC_1");
        // Read back by the one-mark test as the radius of the chest's drop animation.
        settings->chestDropRadius = 2;

        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        // The order below matters. The player's step runs before the dig system, so a queued
        // stroke is dug in the same frame. "collect" runs before NavigatorPickupSystem, so a
        // collected item is handled in the frame it lands. The destroy system comes ahead of the
        // serialization of marks, and "writes" counts dirty flags just before
        // NavigatorSerializationSystem runs.
        builder.Update(std::make_shared<UpdateStep>(events, "player", [this](World& w) { Act(w); }))
            .Update(std::make_shared<TreasureDiscoverSystem>())
            .Update(std::make_shared<TreasureDigSystem>(settings))
            .Update(std::make_shared<TreasureMarkAnimateSystem>())
            .Update(std::make_shared<NavigatorInitializationSystem>())
            .Late(std::make_shared<LateStep>(events, "collect", [this](World& w) { Land(w); }))
            .Late(std::make_shared<NavigatorPickupSystem>(repository, stage))
            .Late(std::make_shared<TreasureMarkDestroySystem>())
            .Late(std::make_shared<TreasureMarkSerializationSystem>(repository, stage))
            .Late(std::make_shared<LateStep>(events, "writes", [this](World& w) { CountWrites(w); }))
            .Late(std::make_shared<NavigatorSerializationSystem>(repository, stage))
            .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
            .Cleanup(std::make_shared<CleanupStep>(events, "cleanup", [](World& w) {
                // Ends the collection signal with its frame; otherwise a pickup could still look
                // freshly collected in the next one.
                w.GetStash<Items::PickupCollectionCompleteFrame>().RemoveAll();
            }));
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(builder.Build());
        // One frame with zero delta time lets the systems start in a world without marks, and no
        // hunt time passes.
        RunFrame(*world, 0);
    }
    void TearDown() override { world->Dispose(); }

    // A treasure of the given marks; each mark model links back to it.
    void Treasure(const std::string& id, const std::vector<MarkRow>& marks) {
        auto treasure = std::make_shared<TreasureModel>();
        treasure->SetName(id);
        // `treasures` and `models` hold shared ownership, so the models live as long as the
        // fixture, whatever the links between them hold.
        treasures.push_back(treasure);
        for (const MarkRow& mark : marks) {
            auto model = std::make_shared<TreasureMarkModel>();
            model->SetName(mark.id);
            model->treasureModel = App::ModelLink<TreasureModel>(treasure);
            // The position in this list is the mark's place in the hunt: it decides whether the
            // mark is first, intermediate or final, and which mark follows.
            treasure->marks.emplace_back(model);
            models[mark.id] = model;
            DigRewards ticks;
            for (const int particles : mark.digs) {
                // A 0 adds a default-made entry for a dig without rewards. Any other number adds
                // that many separate items of count 1, so 3 becomes three items of 1 gold and not
                // one item of 3.
                if (particles == 0) {
                    ticks.emplace_back();
                } else {
                    ticks.emplace_back(std::vector<Items::CountedEntityItem>(particles, Items::CountedEntityItem(gold, 1)));
                }
            }
            rewards[mark.id] = std::move(ticks);
        }
        // The treasure's template has no model, a fixed chest key and the shared navigator item.
        // Treasures of one test therefore drop the same navigator entity, which `Collect` can be
        // given directly.
        const Entity treasureEntity = world->CreateEntity();
        world->GetStash<TreasureTemplate>().Set(treasureEntity,
                                                TreasureTemplate{nullptr, "Chests/CHS_TREASURE", navigatorItem});
        treasureTemplates[id] = treasureEntity;
    }

    // Spawns a placed mark as the spawn base would; `active` gives it IsActive, `open` keeps its
    // object active in the hierarchy (a closed tile's is not).
    Entity Spawn(const std::string& id, const TreasureMarkState* state = nullptr, bool active = true,
                 bool open = true) {
        // `Treasure` has to be called first with this id; std::map::at throws for an unknown one.
        const auto& model = models.at(id);
        GameObject& object = GameObject::Create(id);
        // The object stays inactive while its components are added and the controller is set.
        // `open` then decides whether it is switched on.
        object.SetActive(false);
        auto& animator = object.AddComponent<Kestrel::Engine::Animator>();
        animator.SetRuntimeAnimatorController(
            Kestrel::Engine::RuntimeAnimatorController::FromJson(MarkController, "animators/Mark.json", "Mark"));
        auto& changer = object.AddComponent<Utils::AnimatorStateChanger>();
        object.SetActive(open);
        object.GetTransform().SetPosition({4, 0, 6});
        // Borrowed pointers for the checks; the engine owns the object and its animator.
        animators[id] = &animator;
        objects[id] = &object;

        TreasureMark data;
        data.model = model;
        // The radius comes back in the reward drop's target origin. The delay of 1 second is four
        // default frames, which the removal checks below count on.
        data.spawnRadius = 1.5f;
        data.timeBeforeDestroy = 1;
        data.transform = &object.GetTransform();
        data.animatorStateChanger = &changer;
        TreasureMarkTemplate markTemplate{rewards.at(id), treasureTemplates.at(model->treasureModel.Id()),
                                          Items::ToolPerformType::Dig};
        const Entity mark = world->CreateEntity();
        world->GetStash<Stages::WorldObjectComponent>().Set(mark, {id, id + "_U"});
        world->GetStash<Ecs::Common::TransformComponent>().Set(mark, {data.transform});
        // Without the flag the mark exists but is not yet in play; a test can set it later to
        // choose when the mark joins the hunt.
        if (active) {
            world->GetStash<Ecs::Common::Activation::IsActive>().Set(mark, {});
        }
        // The factory gets the saved record, or null for a fresh mark, and the id the saved
        // navigator points to. Flags restored from the record can be checked right after `Spawn`,
        // with no frame run.
        TreasureMarkFactory::Create(*world, data, markTemplate, state, mark, repository->NavigatorMark());
        world->Commit();
        // Spawning the same id again points the map at the new entity; the old one has to be
        // disposed of by the test.
        marks[id] = mark;
        return mark;
    }

    // Only queues the work: nothing is dug until the next frame runs `Act`. A null tool stands for
    // the shovel, and the mark must already be spawned.
    void Stroke(const std::string& id, int strokes = 1, Entity tool = {}) {
        pendingStrokes.push_back({marks.at(id), strokes, tool.IsNull() ? shovel : tool});
    }
    void Act(World& w) {
        for (const auto& stroke : pendingStrokes) {
            for (int i = 0; i < stroke.count; ++i) {
                // One action entity per stroke, so `Stroke(id, 3)` puts three separate actions
                // into a single frame, which is how digging past the end is tried.
                const Entity action = Ecs::Extensions::CreateOneFrameEntity(w);
                w.GetStash<Units::PerformAction>().Set(
                    action, Units::PerformAction{player, stroke.tool, Units::PerformTargets{player, stroke.mark}});
            }
        }
        // Without this the same strokes would be played again in the following frames.
        pendingStrokes.clear();
    }
    void Collect(Entity item) { collecting = item; }
    // Gathers the frame's drop and chest requests, then plays a queued collection. Both lists are
    // cleared first, so they describe the latest frame alone: a test must check them before
    // running another frame, and an empty list means that frame made no request.
    void Land(World& w) {
        drops.clear();
        chests.clear();
        for (const Entity entity : w.Filter().With<Items::SpawnPickup>().Build()) {
            drops.push_back(w.GetStash<Items::SpawnPickup>().Get(entity));
            // The request is taken off once copied, so a later frame does not record it a second
            // time. The chest requests below are handled the same way.
            w.GetStash<Items::SpawnPickup>().Remove(entity);
        }
        for (const Entity entity : w.Filter().With<Stages::AddObjectRequest>().Build()) {
            const auto* drop = w.GetStash<Stages::AnimateDropDynamicObject>().TryGet(entity);
            // A radius of -1 marks a request without a drop animation; it cannot be mistaken for
            // the expected radius of 2.
            chests.push_back({w.GetStash<Stages::AddObjectRequest>().Get(entity), drop ? drop->dropRadius : -1});
            w.GetStash<Stages::AddObjectRequest>().Remove(entity);
        }
        // Stands in for the end of the item's flight: a pickup of one item, flagged as collected.
        // Resetting `collecting` makes one `Collect` call good for one frame.
        if (!collecting.IsNull()) {
            const Entity pickup = Ecs::Extensions::CreateOneFrameEntity(w);
            Items::Pickup component;
            component.info.item = Items::CountedEntityItem(collecting, 1);
            w.GetStash<Items::Pickup>().Set(pickup, std::move(component));
            w.GetStash<Items::PickupCollectionCompleteFrame>().Set(pickup, {});
            collecting = {};
        }
    }
    // Adds one for a navigator pickup that is marked dirty at this point of the frame. The sum
    // runs over the whole test, so a test compares two readings to see whether new writes came in.
    void CountWrites(World& w) {
        for (const Entity entity : w.Filter().With<NavigatorPickup>().With<Ecs::Database::IsDirtyFlag>().Build()) {
            (void)entity;
            ++navigatorWrites;
        }
    }

    template <class T>
    bool Has(const std::string& id) {
        const Entity mark = marks.at(id);
        return world->IsAlive(mark) && world->GetStash<T>().Has(mark);
    }
    // Needs a living mark. The reference points into the stash, so tests fetch it anew after a
    // frame and do not keep it.
    TreasureMarkComponent& Component(const std::string& id) {
        return world->GetStash<TreasureMarkComponent>().Get(marks.at(id));
    }
    bool Workable(const std::string& id) {
        return world->GetStash<Units::InteractableComponent>().Get(marks.at(id)).canInteractWith;
    }
    // Counts item entries, not their `count`, over the drops of the latest frame. It does not
    // filter by item, so a navigator item would be counted too; its callers use one-mark
    // treasures, which drop none.
    int GoldDropped() const {
        int count = 0;
        for (const auto& drop : drops) {
            count += static_cast<int>(drop.items.size());
        }
        return count;
    }
    // Four frames at the default step make one second.
    void Frames(int count, float deltaTime = 0.25f) {
        for (int i = 0; i < count; ++i) {
            RunFrame(*world, deltaTime);
        }
    }

    struct PendingStroke {
        Entity mark;
        int count;
        Entity tool;
    };
    struct ChestDrop {
        Stages::AddObjectRequest request;
        float radius;
    };

    // Declared first, so it is built before the world and the other members and destroyed after
    // them.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<StageRecords> repository = std::make_shared<StageRecords>();
    std::shared_ptr<Stages::CurrentStageProvider> stage = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<TreasureSettings> settings = std::make_shared<TreasureSettings>();
    Events events;
    Entity gold, navigatorItem, shovel, axe, player, collecting;
    std::vector<std::shared_ptr<TreasureModel>> treasures;
    std::map<std::string, std::shared_ptr<TreasureMarkModel>> models;
    std::map<std::string, DigRewards> rewards;
    std::map<std::string, Entity> treasureTemplates;
    std::map<std::string, Entity> marks;
    std::map<std::string, Kestrel::Engine::Animator*> animators;
    std::map<std::string, GameObject*> objects;
    std::vector<PendingStroke> pendingStrokes;
    std::vector<Items::SpawnPickup> drops;
    std::vector<ChestDrop> chests;
    int navigatorWrites = 0;
};

// A mark's type is a set of flags: a lone mark is First and Final at once, while the middle one of
// three is Intermediate. Type, next mark and collision target are there straight after spawning.
TEST_F(TreasureHuntTest, MarkTypesAndNextMarksFollowThePlaceInTheTreasure) {
    Treasure("T_ONE", {{"TM_SOLO"}});
    Treasure("T_THREE", {{"TM_A"}, {"TM_B"}, {"TM_C"}});
    struct Case {
        std::string id;
        MarkType type;
        std::optional<std::string> next;
    };
    const std::vector<Case> cases = {
        {"TM_SOLO", MarkType::First | MarkType::Final, std::nullopt},
        {"TM_A", MarkType::First, "TM_B"},
        {"TM_B", MarkType::Intermediate, "TM_C"},
        {"TM_C", MarkType::Final, std::nullopt},
    };
    for (const Case& c : cases) {
        Spawn(c.id);
        EXPECT_EQ(Component(c.id).markType, c.type) << c.id;
        EXPECT_EQ(Component(c.id).nextMarkId, c.next) << c.id;
        EXPECT_TRUE(Has<Units::CollisionTarget>(c.id)) << c.id;
    }
    // The first and hidden flags are looked at after one update, once the systems have seen the
    // marks.
    RunFrame(*world, 0.25f);
    EXPECT_TRUE(Has<FirstMarkFlag>("TM_A"));
    EXPECT_TRUE(Has<HiddenMarkFlag>("TM_B"));
    EXPECT_TRUE(Has<HiddenMarkFlag>("TM_C"));
    EXPECT_FALSE(Workable("TM_B")) << "hidden marks cannot be dug";
}

TEST_F(TreasureHuntTest, AOneMarkTreasureDropsItsChestAndNoNavigator) {
    Treasure("T_ONE", {{"TM_SOLO", {2}}});
    Spawn("TM_SOLO");
    // Gives the discover system a few frames to make the mark current; the asserts that follow
    // stop the test if it did not.
    Frames(3);
    ASSERT_TRUE(Has<CurrentMarkFlag>("TM_SOLO"));
    ASSERT_TRUE(Workable("TM_SOLO"));

    Stroke("TM_SOLO");
    RunFrame(*world, 0.25f);
    ASSERT_EQ(drops.size(), 1u) << "gold only, no navigator item";
    // Two items because the single dig was set up with 2 particles.
    EXPECT_EQ(drops[0].items.size(), 2u);
    EXPECT_EQ(drops[0].sourceType, Items::ItemSourceType::ResourceContainer);
    EXPECT_FLOAT_EQ(drops[0].targetOrigin.radius, 1.5f);
    ASSERT_EQ(chests.size(), 1u);
    EXPECT_EQ(chests[0].request.from, marks.at("TM_SOLO"));
    EXPECT_EQ(chests[0].request.prefabRef, "Chests/CHS_TREASURE") << "the chest's catalog key";
    // The rotation is checked by range, as no fixed value is expected.
    EXPECT_GE(chests[0].request.rotationY, 0.0f);
    EXPECT_LE(chests[0].request.rotationY, 360.0f);
    EXPECT_FLOAT_EQ(chests[0].radius, 2);
    // The record is there in the same frame as the dig, since serialization runs in the late
    // phase, after the dig system's update.
    const TreasureMarkState* record = repository->Mark("TM_SOLO_U");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isTreasureCollected);
    EXPECT_TRUE(record->isDugMark);
    EXPECT_FALSE(record->isCurrentMark);
    EXPECT_EQ(record->tick, 1);
    EXPECT_TRUE(world->GetStash<DugTreasureMark>().Get(marks.at("TM_SOLO")).isFinalMark);
    EXPECT_FALSE(Has<Units::CollisionTarget>("TM_SOLO")) << "no longer detectable";
}

// Follows one mark through its whole life: shown, dug three times, hidden, and removed only after
// its delay.
TEST_F(TreasureHuntTest, ThreeDigsDropEachTicksRewardsShowProgressThenHideAndTheMarkGoesAfterItsRecord) {
    Treasure("T_ONE", {{"TM_SOLO", {3, 0, 1}}});
    Spawn("TM_SOLO");
    Frames(3);
    auto* animator = animators.at("TM_SOLO");
    EXPECT_TRUE(animator->GetBool(AnimatorConstants::IsActiveBoolean)) << "shown once current";
    EXPECT_EQ(animator->GetInteger(AnimatorConstants::DigIndex), 0);

    struct Step {
        int gold;
        int digIndex;
        bool hidden;
    };
    // The index runs one ahead of the dig count: it starts at 0, is 2 after the first dig and 3
    // after the second. The last dig sets the hide trigger instead, so the index stays at 3.
    const std::vector<Step> steps = {{3, 2, false}, {0, 3, false}, {1, 3, true}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The change trigger may still be set from the dig before, and the last step expects it to
        // be unset, so it is cleared ahead of each stroke.
        animator->ResetTrigger(AnimatorConstants::ChangeDigIndex);
        Stroke("TM_SOLO");
        RunFrame(*world, 0.25f);
        EXPECT_EQ(GoldDropped(), steps[i].gold) << "dig " << i + 1;
        EXPECT_EQ(animator->GetInteger(AnimatorConstants::DigIndex), steps[i].digIndex) << "dig " << i + 1;
        EXPECT_EQ(animator->IsTriggerSet(AnimatorConstants::HideTrigger), steps[i].hidden) << "dig " << i + 1;
        EXPECT_EQ(animator->IsTriggerSet(AnimatorConstants::ChangeDigIndex), !steps[i].hidden) << "dig " << i + 1;
        ASSERT_NE(repository->Mark("TM_SOLO_U"), nullptr);
        EXPECT_EQ(repository->Mark("TM_SOLO_U")->tick, static_cast<int>(i) + 1)
            << "every dig is saved, with or without rewards";
    }
    EXPECT_FALSE(objects.at("TM_SOLO")->IsDestroyPending());
    // Three frames make 0.75 s, less than the delay of 1 s, and two more bring it to 1.25 s. The
    // gap on both sides keeps the test from hanging on the exact frame of removal.
    Frames(3);
    EXPECT_TRUE(world->IsAlive(marks.at("TM_SOLO"))) << "timeBeforeDestroy has not run out yet";
    Frames(2);
    EXPECT_FALSE(world->IsAlive(marks.at("TM_SOLO")));
    EXPECT_TRUE(objects.at("TM_SOLO")->IsDestroyPending() || objects.at("TM_SOLO")->IsDestroyed());
}

TEST_F(TreasureHuntTest, StrokesPastTheLastDigOrOnUnworkableMarksAreIgnored) {
    Treasure("T_ONE", {{"TM_SOLO", {1, 1}}});
    Treasure("T_TWO", {{"TM_A"}, {"TM_B"}});
    Spawn("TM_SOLO");
    // Left inactive, so this treasure's hunt does not start and TM_B stays hidden behind it.
    Spawn("TM_A", nullptr, false);
    Spawn("TM_B");
    Frames(3);

    // Two refusals in one frame: a hidden mark hit with the right tool and a current mark hit with
    // the wrong one.
    Stroke("TM_B");
    Stroke("TM_SOLO", 1, axe);
    RunFrame(*world, 0.25f);
    EXPECT_EQ(Component("TM_B").tick, 0) << "hidden";
    EXPECT_EQ(Component("TM_SOLO").tick, 0) << "the wrong tool";

    // Three strokes on a mark of two digs, all in one frame. The first two count, the third is
    // dropped, and the chest is requested once.
    Stroke("TM_SOLO", 3);
    RunFrame(*world, 0.25f);
    EXPECT_EQ(Component("TM_SOLO").tick, 2) << "never past the number of digs";
    EXPECT_EQ(chests.size(), 1u);
    // The dug mark is still alive here, 0.25 s into its delay, so this stroke reaches an existing
    // entity and must still do nothing.
    Stroke("TM_SOLO");
    RunFrame(*world, 0.25f);
    EXPECT_EQ(Component("TM_SOLO").tick, 2);
    EXPECT_TRUE(chests.empty());
}

// The saved record says current with one dig done, so the mark resumes at tick 1 instead of
// waiting to be discovered.
TEST_F(TreasureHuntTest, AReloadAfterOneOfThreeDigsResumesTheCurrentMark) {
    Treasure("T_ONE", {{"TM_SOLO", {1, 2, 3}}});
    TreasureMarkState saved("TM_SOLO", "TM_SOLO_U");
    saved.isCurrentMark = true;
    saved.tick = 1;
    Spawn("TM_SOLO", &saved);
    EXPECT_EQ(Component("TM_SOLO").tick, 1);
    EXPECT_TRUE(Has<CurrentMarkFlag>("TM_SOLO"));
    EXPECT_TRUE(Workable("TM_SOLO")) << "workable at once";
    RunFrame(*world, 0.25f);
    EXPECT_TRUE(animators.at("TM_SOLO")->IsTriggerSet(AnimatorConstants::ShowTrigger));
    // When a mark is shown, the index equals its saved dig count, here 1.
    EXPECT_EQ(animators.at("TM_SOLO")->GetInteger(AnimatorConstants::DigIndex), 1) << "shown at its dig count";

    Stroke("TM_SOLO");
    RunFrame(*world, 0.25f);
    // Tick 1 selects the second entry of {1, 2, 3}, so the first dig's reward is not paid again.
    EXPECT_EQ(GoldDropped(), 2) << "the second tick's rewards";
}

TEST_F(TreasureHuntTest, RestoredRecordsPickTheirRuntime) {
    struct Case {
        std::string name;
        // `dug`, `current`, `collected` and `tick` fill the saved record; the last four fields are
        // the runtime expected from it.
        bool dug, current, collected;
        int tick;
        bool removed, isCurrent;
        int resumedTick;
        bool logged;
    };
    // A dug mark is removed, except a last mark whose chest was not dropped: it becomes current
    // again from tick 0, so the chest can still be earned. A saved tick beyond the digs is pulled
    // back to leave one: TM_B has 2 digs, so 5 becomes 1, and an error naming the unique id is
    // logged.
    const std::vector<Case> cases = {
        {"dug first mark", true, false, false, 1, true, false, 0, false},
        {"last mark dug, chest not dropped", true, false, false, 1, false, true, 0, false},
        {"last mark dug with its chest", true, false, true, 1, true, false, 0, false},
        {"current past its digs", false, true, false, 5, false, true, 1, true},
    };
    Treasure("T_TWO", {{"TM_A"}, {"TM_B", {1, 1}}});
    for (const Case& c : cases) {
        // Made anew in each round, so an error from one case cannot satisfy the next.
        Kestrel::Testing::LogCapture log;
        const std::string id = c.name == "dug first mark" ? "TM_A" : "TM_B";
        TreasureMarkState saved(id, id + "_U");
        saved.isDugMark = c.dug;
        saved.isCurrentMark = c.current;
        saved.isTreasureCollected = c.collected;
        saved.tick = c.tick;
        const Entity mark = Spawn(id, &saved);
        // No frame has run yet, so a mark flagged for removal is still there to be inspected.
        EXPECT_EQ(world->GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Has(mark), c.removed) << c.name;
        EXPECT_EQ(world->GetStash<CurrentMarkFlag>().Has(mark), c.isCurrent) << c.name;
        EXPECT_EQ(world->GetStash<TreasureMarkComponent>().Get(mark).tick, c.resumedTick) << c.name;
        EXPECT_EQ(log.Contains(Kestrel::Engine::LogType::Error, id + "_U"), c.logged) << c.name;
        // TM_B is used by three cases; disposing of it keeps an earlier spawn out of the next one.
        world->DisposeEntity(mark);
        world->Commit();
    }
}

// T_LATE is registered and spawned first, but its mark is inactive. Turns go by activation, so
// T_EARLY is hunted first.
TEST_F(TreasureHuntTest, TreasuresAreHuntedInTheOrderTheirFirstMarksBecameActive) {
    Treasure("T_LATE", {{"TM_LATE"}});
    Treasure("T_EARLY", {{"TM_EARLY_1"}, {"TM_EARLY_2"}});
    Spawn("TM_LATE", nullptr, false);
    Spawn("TM_EARLY_1");
    Spawn("TM_EARLY_2");
    Frames(2);
    // Activated two frames after its rival, which by then already has its turn.
    world->GetStash<Ecs::Common::Activation::IsActive>().Set(marks.at("TM_LATE"), {});
    Frames(3);
    EXPECT_TRUE(Has<CurrentMarkFlag>("TM_EARLY_1"));
    EXPECT_FALSE(Has<CurrentMarkFlag>("TM_LATE"));
    EXPECT_FALSE(Workable("TM_LATE"));

    // Digging one mark passes the turn to the next mark of the same treasure, not to the treasure
    // that is waiting.
    Stroke("TM_EARLY_1");
    Frames(2);
    EXPECT_TRUE(Has<CurrentMarkFlag>("TM_EARLY_2"));
    EXPECT_FALSE(Has<CurrentMarkFlag>("TM_LATE")) << "still the first treasure's turn";
    Stroke("TM_EARLY_2");
    Frames(2);
    // The turn changes within 0.5 s, while TM_EARLY_2 is still inside its removal delay: the last
    // dig ends the hunt, not the removal.
    EXPECT_TRUE(Has<CurrentMarkFlag>("TM_LATE"));
    EXPECT_TRUE(Workable("TM_LATE"));
}

// Being current and being shown are separate here. The mark has IsActive, but its object is
// switched off, so it takes its turn without becoming visible or workable.
TEST_F(TreasureHuntTest, ANextMarkOnAClosedTileStaysHiddenUntilItsObjectIsActive) {
    Treasure("T_TWO", {{"TM_A"}, {"TM_B"}});
    Spawn("TM_A");
    Spawn("TM_B", nullptr, true, false);
    Frames(2);
    Stroke("TM_A");
    Frames(3);
    EXPECT_TRUE(Has<CurrentMarkFlag>("TM_B"));
    EXPECT_TRUE(Has<HiddenMarkFlag>("TM_B"));
    EXPECT_FALSE(Workable("TM_B"));
    // The turn is saved although the mark is still hidden, so a reload would find it as the
    // current mark.
    ASSERT_NE(repository->Mark("TM_B_U"), nullptr);
    EXPECT_TRUE(repository->Mark("TM_B_U")->isCurrentMark);

    // Opening the tile is enough; no further dig is needed for the mark to show itself, starting
    // at index 0.
    objects.at("TM_B")->SetActive(true);
    Frames(2);
    EXPECT_FALSE(Has<HiddenMarkFlag>("TM_B"));
    EXPECT_TRUE(Workable("TM_B"));
    EXPECT_TRUE(animators.at("TM_B")->IsTriggerSet(AnimatorConstants::ShowTrigger));
    EXPECT_EQ(animators.at("TM_B")->GetInteger(AnimatorConstants::DigIndex), 0);
}

TEST_F(TreasureHuntTest, AMissingNextMarkIsLoggedWordForWordAndTheHuntIsGivenUp) {
    Treasure("T_TWO", {{"TM_A"}, {"TM_B"}});
    // TM_B is listed in the treasure but not spawned, which is what sets off the error.
    Spawn("TM_A");
    Frames(2);
    // Capturing starts after the setup frames, so the message found must come from the dig.
    Kestrel::Testing::LogCapture log;
    Stroke("TM_A");
    RunFrame(*world, 0.25f);
    // The text is compared letter for letter with the logged message, so it has to stay exactly as
    // the system writes it.
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error,
                             "Выкопана TM_A. Не найдена cледующая метка на локациис айди TM_B для сокровища."));
    // The dug mark still finishes normally and pays its gold; the hunt just has no mark to pass
    // the turn to.
    EXPECT_TRUE(Has<DugTreasureMark>("TM_A"));
    EXPECT_FALSE(Has<CurrentMarkFlag>("TM_A"));
    EXPECT_TRUE(drops.size() == 1u && drops[0].sourceType == Items::ItemSourceType::ResourceContainer)
        << "no navigator item";
}

TEST_F(TreasureHuntTest, TheNavigatorLeadsToTheNextMarkAndGoesOffOnceTheHuntIsOver) {
    GameObject& arrow = GameObject::Create("Navigator");
    arrow.SetActive(false);
    arrow.GetTransform().SetPosition({0, 0, 6});
    const Entity navigator = world->CreateEntity();
    world->GetStash<Navigator>().Set(navigator, Navigator{&arrow.GetTransform()});
    Treasure("T_OLD_MAP", {{"TM_1", {1, 1}}, {"TM_2"}});
    Spawn("TM_1");
    Spawn("TM_2");
    // Puts TM_2 straight along +x from the arrow, from {0, 0, 6} to {10, 0, 6}, so facing it means
    // a forward vector with x equal to 1.
    objects.at("TM_2")->GetTransform().SetPosition({10, 0, 6});
    Frames(2);

    // The two digs run in separate frames, so `drops` afterwards holds the second dig alone: its
    // gold first, then the navigator item.
    Stroke("TM_1", 1);
    RunFrame(*world, 0.25f);
    Stroke("TM_1", 1);
    RunFrame(*world, 0.25f);
    ASSERT_EQ(drops.size(), 2u);
    const Items::SpawnPickup& item = drops[1];
    ASSERT_EQ(item.items.size(), 1u);
    EXPECT_EQ(item.items[0].item, navigatorItem);
    EXPECT_TRUE(item.autoPickup);
    EXPECT_EQ(item.sourceType, Items::ItemSourceType::Treasure);
    // The item's origin is the next mark, not the one just dug; this is how the pickup knows where
    // to lead.
    EXPECT_EQ(item.originId, "TM_2");
    EXPECT_EQ(item.source, marks.at("TM_2"));
    EXPECT_FALSE(arrow.ActiveSelf()) << "off until picked up";
    EXPECT_FALSE(repository->NavigatorMark());

    // A single frame is enough: the collection is played just before NavigatorPickupSystem, and
    // the navigator's state is serialized later in the same late phase.
    Collect(navigatorItem);
    RunFrame(*world, 0.25f);
    EXPECT_TRUE(arrow.ActiveSelf());
    EXPECT_TRUE(Has<NavigatorTarget>("TM_2"));
    EXPECT_EQ(repository->NavigatorMark(), "TM_2");
    EXPECT_NEAR(arrow.GetTransform().Forward().x, 1, 1e-4) << "faces the next mark";

    Frames(1);
    Stroke("TM_2");
    RunFrame(*world, 0.25f);
    // TM_1 was finished 0.75 s ago, within its delay of 1 s. While it waits, the navigator stays
    // on even though the last mark is dug.
    EXPECT_TRUE(world->IsAlive(marks.at("TM_1")));
    EXPECT_TRUE(arrow.ActiveSelf()) << "the intermediate mark waiting for removal holds the end";
    EXPECT_EQ(repository->NavigatorMark(), "TM_2");

    // Six frames make 1.5 s, past the delays of both marks.
    Frames(6);
    EXPECT_FALSE(world->IsAlive(marks.at("TM_1")));
    EXPECT_FALSE(arrow.ActiveSelf());
    EXPECT_FALSE(Has<NavigatorTarget>("TM_2"));
    // The state object is kept and just its mark id is cleared. `NavigatorMark` returns empty in
    // both cases, so the object is checked separately.
    EXPECT_TRUE(repository->state->navigatorState != nullptr);
    EXPECT_EQ(repository->NavigatorMark(), std::nullopt) << "null, not an empty text";

    const int writes = navigatorWrites;
    Frames(2);
    EXPECT_EQ(navigatorWrites, writes) << "the state is cleared once, not every frame";
}

// The saved navigator names TM_2 and TM_2 is the current mark, so the navigator should come back
// on. The request has to wait, since no navigator entity exists at first.
TEST_F(TreasureHuntTest, AReloadWhileOnTurnsTheNavigatorBackOnOnceOneExists) {
    Treasure("T_OLD_MAP", {{"TM_1"}, {"TM_2"}});
    repository->state->navigatorState = std::make_shared<NavigatorState>();
    repository->state->navigatorState->treasureMarkId = "TM_2";
    TreasureMarkState first("TM_1", "TM_1_U");
    first.isDugMark = true;
    TreasureMarkState second("TM_2", "TM_2_U");
    second.isCurrentMark = true;
    Spawn("TM_1", &first);
    Spawn("TM_2", &second);
    Frames(3);
    EXPECT_FALSE(Has<NavigatorTarget>("TM_2")) << "no navigator yet";

    GameObject& arrow = GameObject::Create("Navigator");
    arrow.SetActive(false);
    const Entity navigator = world->CreateEntity();
    world->GetStash<Navigator>().Set(navigator, Navigator{&arrow.GetTransform()});
    Frames(1);
    EXPECT_TRUE(arrow.ActiveSelf());
    EXPECT_TRUE(Has<NavigatorTarget>("TM_2"));
    // The pickup component sits on the item's template entity, and its target is the new entity of
    // the saved mark.
    EXPECT_EQ(world->GetStash<NavigatorPickup>().Get(navigatorItem).target, marks.at("TM_2"));
}

TEST_F(TreasureHuntTest, AReloadBeforeTheItemWasPickedUpLeavesTheNavigatorOff) {
    Treasure("T_OLD_MAP", {{"TM_1"}, {"TM_2"}});
    repository->state->navigatorState = std::make_shared<NavigatorState>();
    // The saved target is the mark that is already dug. It is not restored as current, so no
    // request to turn the navigator on is left in the world.
    repository->state->navigatorState->treasureMarkId = "TM_1";
    TreasureMarkState first("TM_1", "TM_1_U");
    first.isDugMark = true;
    Spawn("TM_1", &first);
    Frames(1);
    EXPECT_TRUE(world->Filter().With<NavigatorInitializationComponent>().Build().IsEmpty());
}

// Item templates made at once, each with its ItemTemplate id.
class InstantItems final : public Items::ItemTemplateLoader {
public:
    InstantItems(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<Ecs::Database::IRuntimeDatabase> database)
        : ItemTemplateLoader(std::move(world), std::move(database), nullptr, {}) {}

protected:
    // Skips the item's model and awaits nothing. `id` is taken by value, so the coroutine keeps
    // its own copy of the text.
    Kestrel::Task<> LoadInternalAsync(Entity entity, std::shared_ptr<const Items::ItemDataModel>, std::string id,
                                      Kestrel::CancellationToken) override {
        World().GetStash<Items::ItemTemplate>().Set(entity, Items::ItemTemplate{id});
        co_return;
    }
};

// Scene objects handed out by key (the engine owns them).
class SceneObjects final : public Kestrel::IAssetLoader {
public:
    std::map<std::string, GameObject*> objects;

protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType, Kestrel::CancellationToken) override {
        const auto found = objects.find(guid);
        if (found == objects.end()) {
            // An unknown key gives an empty value instead of an exception.
            co_return std::any();
        }
        // The deleter does nothing because the engine owns the object; a normal one would free it
        // a second time. The value is stored as exactly shared_ptr<GameObject>, the type
        // std::any_cast would have to ask for.
        co_return std::any(std::shared_ptr<GameObject>(found->second, [](GameObject*) {}));
    }
};

// The spawn system over the real loaders: a mark's template and its runtime from the saved state.
class TreasureMarkSpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = MakeWorld();
        cobble = std::make_shared<Ecs::CobbleWorld>(world);
        GameObject& chest = GameObject::Create("CHS_TREASURE");
        chest.AddComponent<ChestProvider>();
        GameObject& arrow = GameObject::Create("NAVIGATOR");
        // These keys must match the chest visual and the navigator model set below; a lookup with
        // another key comes back empty.
        assets->objects = {{"Chests/CHS_TREASURE", &chest}, {"Items/NAVIGATOR", &arrow}};
        auto settings = std::make_shared<TreasureSettings>();
        settings->navigatorModel.key = "Items/NAVIGATOR";
        auto navigators = std::make_shared<NavigatorTemplateLoader>(cobble, database);
        auto treasures = std::make_shared<TreasureTemplateLoader>(cobble, database, assets, navigators, settings);
        system = std::make_shared<TreasureMarkSpawnSystem>(std::make_shared<InstantItems>(cobble, database), treasures);
        stage->SetStage("LOC_1");
        // The system is given its database, records and stage before it is pushed, so its first
        // update has them at hand.
        system->Construct(database, std::make_shared<Stages::WorldObjectRegistry>(), repository, stage, {});
        cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage).Update(system).Build());

        gold = std::make_shared<Items::ResourceDataModel>();
        gold->SetName("RES_GOLD");
        treasure = std::make_shared<TreasureModel>();
        treasure->SetName("T_OLD_MAP");
        treasure->chestRewardVisual.key = "Chests/CHS_TREASURE";
        // TM_STRAY links to the treasure like the others, but the treasure's own list below leaves
        // it out.
        for (const char* id : {"TM_1", "TM_2", "TM_STRAY"}) {
            auto model = std::make_shared<TreasureMarkModel>();
            model->SetName(id);
            model->treasureModel = App::ModelLink<TreasureModel>(treasure);
            marks[id] = model;
        }
        treasure->marks = {App::ModelLink<TreasureMarkModel>(marks["TM_1"]),
                           App::ModelLink<TreasureMarkModel>(marks["TM_2"])};
        TreasureMarkModel::ItemParticles particles;
        particles.item = App::ModelLink<Items::ItemDataModel>(gold);
        // Three particles of 2 items each: the first dig of TM_1 pays three pickups, 6 gold
        // together, and its second dig pays nothing.
        particles.particleCount = 3;
        particles.itemPerParticle = 2;
        marks["TM_1"]->ticks = {TreasureMarkModel::Tick{std::vector{particles}}, TreasureMarkModel::Tick{}};
        marks["TM_2"]->ticks = {TreasureMarkModel::Tick{}};
        marks["TM_STRAY"]->ticks = {TreasureMarkModel::Tick{}};
    }
    // The loaders hold the world: dropping the group ends the cycle.
    void TearDown() override {
        system.reset();
        cobble->Dispose();
    }

    // Places a bare mark with its unique id and leaves the template, the saved record and the
    // runtime component to the spawn system in the next frame. `Spawn` in the other fixture calls
    // the factory directly.
    Entity Place(const std::string& id) {
        GameObject& object = GameObject::Create(id);
        TreasureMark data;
        data.model = marks.at(id);
        data.transform = &object.GetTransform();
        const Entity entity = world->CreateEntity();
        world->GetStash<TreasureMark>().Set(entity, data);
        world->GetStash<Ecs::UniqueId::UniqueIdComponent>().Set(entity, {id + "_U"});
        return entity;
    }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> world;
    std::shared_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database =
        std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<SceneObjects> assets = std::make_shared<SceneObjects>();
    std::shared_ptr<StageRecords> repository = std::make_shared<StageRecords>();
    std::shared_ptr<Stages::CurrentStageProvider> stage = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<TreasureMarkSpawnSystem> system;
    std::shared_ptr<Items::ResourceDataModel> gold;
    std::shared_ptr<TreasureModel> treasure;
    // Holds mark models by id here, whereas the other fixture's `marks` holds entities.
    std::map<std::string, std::shared_ptr<TreasureMarkModel>> marks;
};

TEST_F(TreasureMarkSpawnTest, EachParticleIsOnePickupOfItsItemsAndTheTreasureIsShared) {
    const Entity first = Place("TM_1");
    const Entity second = Place("TM_2");
    RunFrame(*world, 0.1f);
    ASSERT_TRUE(world->GetStash<TreasureMarkComponent>().Has(first));
    ASSERT_TRUE(world->GetStash<TreasureMarkComponent>().Has(second));
    const TreasureMarkComponent& mark = world->GetStash<TreasureMarkComponent>().Get(first);
    ASSERT_EQ(mark.ticks.size(), 2u);
    ASSERT_TRUE(mark.ticks[0].has_value());
    ASSERT_EQ(mark.ticks[0]->size(), 3u);
    // The particle count sets the number of entries and the items per particle set each entry's
    // count, so 3 and 2 are not multiplied into one stack.
    for (const Items::CountedEntityItem& item : *mark.ticks[0]) {
        EXPECT_EQ(item.Id(), "RES_GOLD");
        EXPECT_EQ(item.count, 2);
    }
    EXPECT_FALSE(mark.ticks[1].has_value()) << "a dig without rewards";
    EXPECT_EQ(mark.prefabRef, "Chests/CHS_TREASURE");
    // Both marks belong to the same treasure and must share one navigator entity, not receive one
    // each.
    EXPECT_EQ(mark.navigatorPrefab, world->GetStash<TreasureMarkComponent>().Get(second).navigatorPrefab);
    EXPECT_EQ(world->GetStash<Items::ItemTemplate>().Get(mark.navigatorPrefab).id, "NAVIGATOR");
}

TEST_F(TreasureMarkSpawnTest, AMarkItsTreasureDoesNotListIsLoggedAndLeftOut) {
    Kestrel::Testing::LogCapture log;
    const Entity stray = Place("TM_STRAY");
    RunFrame(*world, 0.1f);
    EXPECT_FALSE(world->GetStash<TreasureMarkComponent>().Has(stray));
    // A rejected mark must not keep its loading flag, or the stage would go on waiting for it.
    EXPECT_FALSE(world->GetStash<Stages::IsLoadingFlag>().Has(stray)) << "the stage still loads";
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "TM_STRAY"));
}

TEST_F(TreasureMarkSpawnTest, ACurrentRecordNamedByTheSavedNavigatorAsksForTheNavigator) {
    repository->state->navigatorState = std::make_shared<NavigatorState>();
    repository->state->navigatorState->treasureMarkId = "TM_2";
    auto record = std::make_shared<TreasureMarkState>("TM_2", "TM_2_U");
    record->isCurrentMark = true;
    // The record has to be stored before the frame that spawns the mark, under the same unique id
    // that `Place` gives it.
    repository->AddObjectState("LOC_1", record);
    const Entity mark = Place("TM_2");
    RunFrame(*world, 0.1f);
    ASSERT_TRUE(world->GetStash<CurrentMarkFlag>().Has(mark));
    auto& requests = world->Filter().With<NavigatorInitializationComponent>().Build();
    // The request is still there to be read because this group runs the spawn system alone,
    // without the system that would answer it.
    ASSERT_EQ(requests.Count(), 1u);
    EXPECT_EQ(world->GetStash<NavigatorInitializationComponent>().Get(requests.First()).markEntity, mark);
}

// The dropped chest lands in the ring [radius / 2, radius] around the dug mark.
TEST(TreasureChestDropTest, TheDropPointStaysWithinTheDropRadius) {
    Ecs::Randomizer::PositionRandomizer randomizer;
    const Kestrel::Engine::Vector3 origin{-2.5f, 0, 4};
    // Start values outside the expected range on purpose: the first point replaces both, since its
    // distance should lie between 1 and 2.
    float nearest = 100;
    float farthest = 0;
    // The points are random, so many are drawn and the extremes are checked, not single values.
    for (int i = 0; i < 500; ++i) {
        const Kestrel::Engine::Vector3 point = Stages::DropPoint(randomizer, origin, 2);
        const float dx = point.x - origin.x;
        const float dz = point.z - origin.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        nearest = std::min(nearest, distance);
        farthest = std::max(farthest, distance);
        // The drop moves in the ground plane alone; the height stays that of the origin.
        EXPECT_FLOAT_EQ(point.y, origin.y);
    }
    // A radius of 2 gives the limits 1 and 2; the small margin absorbs float rounding in the
    // square root.
    EXPECT_GE(nearest, 1 - 1e-4f);
    EXPECT_LE(farthest, 2 + 1e-4f);
}

}  // namespace
}  // namespace Cobbleton::Testing
