/*
 * Runs a tool workshop through whole frames of a small world and checks how it spawns, takes
 * payment, unlocks, repairs and is saved. Place builds the scene object, the price zone and the
 * entity, then runs one frame, so a test can assert straight after it. Later payments go through
 * payA and payB, which the pay step moves into the zone during the next frame. System order
 * decides when an effect shows: paying, unlocking and saving share a frame, while the repair
 * starts in the following one. Frames here pass zero time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buildings/repair/RepairCompleteFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "buildings/repair/RepairSystem.h"
#include "buildings/workshop/Workshop.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/receivers/ItemReceiver.h"
#include "items/storage/ItemStorageComponents.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/actions/UnlockComponents.h"
#include "world/actions/UnlockSystem.h"
#include "world/database/IsDirtyFlag.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/timers/TimerSystem.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Testing {
namespace {

using namespace Buildings;

// Creates the runtime components the way the spawn base would, from a hand-made template.
class ExposedSpawn final : public WorkshopSpawnSystem {
public:
    // The base gets null for its three constructor arguments. The collaborators used here arrive
    // through Construct, which the fixture calls before it pushes the systems.
    ExposedSpawn() : WorkshopSpawnSystem(nullptr, nullptr, nullptr) {}
    using WorkshopSpawnSystem::CreateRuntimeComponent;
};

// Adds nothing to the provider; it gives the price zone object a component from which its entity
// can be read.
class ProviderStub final : public Kestrel::Ecs::EntityProvider {};

// A tool workshop in the exploration order of its systems: the repair first, then the spawn, the
// unlock steps and the timers; the view and the record late. `pay` lands items in the zone.
class WorkshopBuildingTest : public ::testing::Test {
protected:
    WorkshopBuildingTest() {
        // Frames advance through the explicit RunFrame calls, so a test knows exactly which update
        // an effect belongs to.
        ecs->SetDrivenByEngine(false);
        stage->SetStage("LOC_1");
        repository->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
        a = Item("RES_WOOD");
        b = Item("RES_STONE");
        // Spawn shares its repository and stage provider with the serialization system below, so a
        // record written in a frame is found by Record() under the same stage.
        spawn->Construct(database, registry, repository, stage, session.Token());
        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        // The order matters. Pay stands before the unlock steps, so a payment that completes the
        // price unlocks the workshop in the same frame. RepairSystem has already run by then and
        // meets the unlocked workshop one frame later.
        builder.Update(std::make_shared<RepairSystem>())
            .Update(spawn)
            .Update(std::make_shared<UpdateStep>(events, "pay", [this](World& w) { Pay(w); }))
            .Update(std::make_shared<Ecs::Timers::TimerSystem>())
            .Update(std::make_shared<WorkshopUnlockSystem>())
            .Update(std::make_shared<Ecs::Actions::UnlockSystem>())
            .Late(std::make_shared<LateStep>(events, "watch", [this](World& w) {
                // Late steps run after the updates, so this sees what the frame has just raised.
                // The id is copied out because the frame component need not last until the
                // assertions. An empty optional means no completion, which differs from a
                // completion with an empty id.
                completedThisFrame = w.GetStash<RepairCompleteFrame>().Has(workshop)
                                         ? std::optional(w.GetStash<RepairCompleteFrame>().Get(workshop).id)
                                         : std::nullopt;
                startedThisFrame = w.GetStash<RepairStartFrame>().Has(workshop);
            }))
            .Late(std::make_shared<WorkshopRepairingViewSystem>())
            .Late(std::make_shared<WorkshopSerializationSystem>(repository, stage))
            .Cleanup(std::make_shared<CleanupStep>(
                events, "cleanup", [](World& w) { w.GetStash<Items::ItemStorageChangedFrame>().RemoveAll(); }));
        cobble.PushSystems(builder.Build());
        // Runs one frame before there is a workshop. The watch step already executes here, with
        // the entity handles still at their defaults.
        RunFrame(*ecs, 0);
    }
    // The session whose token the spawn system received is cancelled before the world is disposed,
    // so work bound to that token is told to stop while the world still exists.
    ~WorkshopBuildingTest() override {
        session.Cancel();
        ecs->Dispose();
    }

    // Makes an item entity whose template id is the key under which saved payments and storage
    // counts are looked up.
    Entity Item(const std::string& id) {
        const Entity item = ecs->CreateEntity();
        ecs->GetStash<Items::ItemTemplate>().Set(item, Items::ItemTemplate{id});
        return item;
    }

    // Places the workshop with the price (a×priceA, b×priceB; 0 leaves an item out) and spawns it
    // in the next frame's update.
    void Place(int priceA, int priceB, const WorkshopState* state = nullptr, float repairTime = 2) {
        auto& root = Kestrel::Engine::GameObject::Create("WB_TOOL_1");
        // The object stays inactive while it is put together, so by the time it is activated the
        // animator has its controller and the state changer is in place.
        root.SetActive(false);
        animator = &root.AddComponent<Kestrel::Engine::Animator>();
        // The controller declares just the two parameters the assertions read: the integer holding
        // the state and the trigger that announces a change.
        animator->SetRuntimeAnimatorController(Kestrel::Engine::RuntimeAnimatorController::FromJson(
            R"({"parameters": [{"name": "CurrentState", "type": "Int"}, {"name": "ChangeState", "type": "Trigger"}],
                "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "length": 1, "loop": true}]}]})",
            "animators/Workshop.json", "Workshop"));
        auto& changer = root.AddComponent<Utils::AnimatorStateChanger>();
        root.SetActive(true);
        zoneObject = &Kestrel::Engine::GameObject::Create("PriceZone");
        zoneObject->SetActive(false);
        auto& provider = zoneObject->AddComponent<ProviderStub>();
        // The zone is activated before its entity is read. It also starts out active, so finding
        // it inactive later shows that the workshop code switched it off.
        zoneObject->SetActive(true);
        zone = provider.GetEntity();

        Workshop data;
        data.model = std::make_shared<ToolWorkshopDataModel>();
        data.transform = &root.GetTransform();
        // The workshop is given the state changer rather than the Animator. Tests read the
        // Animator itself to see what was finally written.
        data.animator = &changer;
        data.repairTime = repairTime;
        data.priceInputZone = &provider;
        data.receivePriceTarget = &zoneObject->GetTransform();
        WorkshopTemplate objectTemplate;
        objectTemplate.id = "WB_TOOL_1";
        // Leaving out zero amounts means Place(0, 0) yields an empty price, which is the case of a
        // workshop that needs no repair.
        if (priceA > 0) {
            objectTemplate.repairPrice.emplace_back(a, priceA);
        }
        if (priceB > 0) {
            objectTemplate.repairPrice.emplace_back(b, priceB);
        }
        workshop = ecs->CreateEntity();
        // Record() looks for this same pair of template id and object id, so the two places have
        // to change together.
        ecs->GetStash<Stages::WorldObjectComponent>().Set(workshop, {"WB_TOOL_1", "WB_TOOL_1_39100"});
        // With a state the workshop is restored from a record; without one it is created new. Both
        // overloads get the same data and template.
        if (state != nullptr) {
            spawn->CreateRuntimeComponent(data, objectTemplate, *state, workshop);
        } else {
            spawn->CreateRuntimeComponent(data, objectTemplate, workshop);
        }
        // Besides the updates this runs the late steps, so completedThisFrame and startedThisFrame
        // describe the spawn frame when Place returns.
        RunFrame(*ecs, 0);
    }

    void Pay(World& w) {
        // A frame without a payment must not touch the zone: in the constructor's frame it is not
        // set yet, and a change mark without a change would blur what the tests show.
        if (payA == 0 && payB == 0) {
            return;
        }
        auto& storage = w.GetStash<Items::ItemStorage>().Get(zone);
        if (payA > 0) {
            storage.AddItem(a, payA);
        }
        if (payB > 0) {
            storage.AddItem(b, payB);
        }
        // One mark covers both items, since it says that the storage changed and not what was
        // added. The cleanup step removes it at the end of the frame.
        w.GetStash<Items::ItemStorageChangedFrame>().Set(zone, Items::ItemStorageChangedFrame::Create());
        // Resetting the amounts makes a payment land once, however many frames follow.
        payA = payB = 0;
    }

    int Held(Entity item) const {
        return ecs->GetStash<Items::ItemStorage>().Get(zone).GetItemCount(
            ecs->GetStash<Items::ItemTemplate>().Get(item).id);
    }
    // Null means that there is no record or that it has another type. The pointer does not own the
    // record, so the repository has to keep holding it while a test reads through it.
    WorkshopState* Record() {
        std::shared_ptr<Cobbleton::World::WorldObjectState> state;
        if (!repository->TryGetObjectState("LOC_1", "WB_TOOL_1", "WB_TOOL_1_39100", state)) {
            return nullptr;
        }
        return dynamic_cast<WorkshopState*>(state.get());
    }
    bool Locked() const { return ecs->GetStash<Ecs::Actions::IsLocked>().Has(workshop); }
    bool Broken() const { return ecs->GetStash<BrokenObjectComponent>().Has(workshop); }

    // Members are built from top to bottom, and later ones use earlier ones: cobble takes ecs, and
    // repository opens its storage from save. Destruction runs the other way, so the engine goes
    // last.
    Kestrel::Testing::EngineHarness engine;
    SaveFolder save;
    Kestrel::CancellationTokenSource session;
    Events events;
    std::shared_ptr<World> ecs = MakeWorld();
    Ecs::CobbleWorld cobble{ecs};
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database =
        std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    std::shared_ptr<Stages::StageStateRepository> repository =
        std::make_shared<Stages::StageStateRepository>(save.OpenStorage());
    std::shared_ptr<Stages::CurrentStageProvider> stage = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<ExposedSpawn> spawn = std::make_shared<ExposedSpawn>();
    Entity a;
    Entity b;
    Entity workshop;
    Entity zone;
    Kestrel::Engine::GameObject* zoneObject = nullptr;
    Kestrel::Engine::Animator* animator = nullptr;
    int payA = 0;
    int payB = 0;
    std::optional<std::string> completedThisFrame;
    bool startedThisFrame = false;
};

// savedRepaired counts only when hasState is true; otherwise Place receives no record at all.
struct RepairedCase {
    const char* name;
    int priceA;
    bool hasState;
    bool savedRepaired;
};

class WorkshopSpawnsRepairedTest : public WorkshopBuildingTest, public ::testing::WithParamInterface<RepairedCase> {};

// A workshop that needs no repair still reports a completion in its spawn frame, but with an empty
// id. A repair that was really carried out reports "WB_TOOL_1" instead, so listeners can tell the
// two apart.
TEST_P(WorkshopSpawnsRepairedTest, WithANullIdCompletionTheRepairedStateAndNoZone) {
    const RepairedCase& row = GetParam();
    WorkshopState state("WB_TOOL_1", "WB_TOOL_1_39100");
    state.isRepaired = row.savedRepaired;
    Place(row.priceA, 0, row.hasState ? &state : nullptr);
    ASSERT_TRUE(completedThisFrame.has_value());
    EXPECT_EQ(*completedThisFrame, "");
    EXPECT_EQ(animator->GetInteger("CurrentState"), 2);
    // State 2 is set without the trigger, whereas the start of a paid repair sets both.
    EXPECT_FALSE(animator->IsTriggerSet(Kestrel::Engine::AnimatorStringToHash("ChangeState")));
    EXPECT_FALSE(Broken());
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(zoneObject->ActiveSelf());
    EXPECT_FALSE(ecs->GetStash<Items::ItemReceiver>().Has(zone));
    EXPECT_TRUE(ecs->GetStash<ToolWorkshopComponent>().Has(workshop));
    EXPECT_FALSE(ecs->GetStash<EquipmentWorkshopComponent>().Has(workshop));
    EXPECT_EQ(ecs->GetStash<WorkshopComponent>().Get(workshop).levels.size(), 1u);
}

// Either reason is enough alone. An empty price wins over a record that says unrepaired, and a
// repaired record wins over a price of 5.
INSTANTIATE_TEST_SUITE_P(Cases, WorkshopSpawnsRepairedTest,
                         ::testing::Values(RepairedCase{"EmptyPrice", 0, false, false},
                                           RepairedCase{"EmptyPriceWithAnUnrepairedRecord", 0, true, false},
                                           RepairedCase{"SavedRepaired", 5, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkshopBuildingTest, ABrokenWorkshopWaitsLockedWithItsZoneUntilThePriceIsPaid) {
    Place(5, 2);
    EXPECT_TRUE(Broken());
    // The remaining time is the repairTime of 2 that Place passes by default. The total stays 0
    // while the workshop waits for payment.
    EXPECT_FLOAT_EQ(ecs->GetStash<BrokenObjectComponent>().Get(workshop).remainTime, 2);
    EXPECT_FLOAT_EQ(ecs->GetStash<BrokenObjectComponent>().Get(workshop).totalTime, 0);
    EXPECT_TRUE(Locked());
    EXPECT_FALSE(completedThisFrame.has_value());
    EXPECT_TRUE(zoneObject->ActiveSelf());
    const auto& receiver = ecs->GetStash<Items::ItemReceiver>().Get(zone);
    EXPECT_EQ(receiver.type, Items::SpendResourceType::Build);
    EXPECT_EQ(receiver.id, "WB_TOOL_1");
    // Zone and workshop point at each other, so each can be reached from the other.
    EXPECT_EQ(ecs->GetStash<Items::ItemStorageZone>().Get(zone).owner, workshop);
    EXPECT_EQ(ecs->GetStash<Items::ItemStorageZoneOwner>().Get(workshop).storageZone, zone);
    EXPECT_TRUE(ecs->GetStash<WorkshopInputZone>().Has(zone));
    EXPECT_EQ(Record(), nullptr) << "nothing is saved before the first payment";

    // One of five wood is enough to create the record, but not to lift the lock.
    payA = 1;
    RunFrame(*ecs, 0);
    ASSERT_NE(Record(), nullptr);
    EXPECT_FALSE(Record()->isRepaired);
    EXPECT_EQ(Record()->repairPricePaid.at("RES_WOOD"), 1);
    EXPECT_TRUE(Locked());
}

struct PaidCase {
    const char* name;
    std::vector<std::pair<std::string, int>> saved;
    int heldA;
    int heldB;
};

class WorkshopSavedPaymentTest : public WorkshopBuildingTest, public ::testing::WithParamInterface<PaidCase> {};

// The saved count is limited to the range from 0 to the price. Against 5 wood, 3 stays 3, 40
// becomes 5 and -3 becomes 0; saved gold is dropped because the price does not name it.
TEST_P(WorkshopSavedPaymentTest, PreFillsTheZoneWithinThePrice) {
    const PaidCase& row = GetParam();
    WorkshopState state("WB_TOOL_1", "WB_TOOL_1_39100");
    for (const auto& [id, count] : row.saved) {
        state.repairPricePaid[id] = count;
    }
    Place(5, 2, &state);
    EXPECT_TRUE(Locked());
    EXPECT_EQ(Held(a), row.heldA);
    EXPECT_EQ(Held(b), row.heldB);
    EXPECT_EQ(ecs->GetStash<Items::ItemStorage>().Get(zone).GetItemCount("RES_GOLD"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkshopSavedPaymentTest,
    ::testing::Values(PaidCase{"PartOfOneItem", {{"RES_WOOD", 3}}, 3, 0},
                      PaidCase{"AnItemNoLongerInThePriceIsIgnored", {{"RES_GOLD", 4}, {"RES_STONE", 1}}, 0, 1},
                      PaidCase{"MoreThanThePriceIsCut", {{"RES_WOOD", 40}}, 5, 0},
                      PaidCase{"ANegativeCountIsNothing", {{"RES_WOOD", -3}}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkshopBuildingTest, PayingTheRestUnlocksSavesAndRepairsOverTheRepairTime) {
    WorkshopState state("WB_TOOL_1", "WB_TOOL_1_39100");
    state.repairPricePaid["RES_WOOD"] = 3;
    // Frames pass zero time, so a repair time of 0 is what lets the repair finish within this
    // test. The zone starts with the 3 wood from the record.
    Place(5, 2, &state, 0);
    payA = 1;
    RunFrame(*ecs, 0);
    EXPECT_TRUE(Locked()) << "a×4 of a×5 and nothing of b";

    // Wood goes from 4 to 5 and stone from 0 to 2, which completes the price. Unlocking and saving
    // follow in this same frame.
    payA = 1;
    payB = 2;
    RunFrame(*ecs, 0);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(Broken()) << "the countdown starts in the next update";
    ASSERT_NE(Record(), nullptr);
    EXPECT_TRUE(Record()->isRepaired);
    EXPECT_EQ(Record()->repairPricePaid.at("RES_WOOD"), 5);
    EXPECT_EQ(Record()->repairPricePaid.at("RES_STONE"), 2);

    // RepairSystem runs first in this frame and now finds the lock gone, so the repair starts, the
    // zone closes and the animator is triggered.
    RunFrame(*ecs, 0);
    EXPECT_TRUE(startedThisFrame);
    EXPECT_EQ(animator->GetInteger("CurrentState"), 2);
    EXPECT_TRUE(animator->IsTriggerSet(Kestrel::Engine::AnimatorStringToHash("ChangeState")));
    EXPECT_FALSE(zoneObject->ActiveSelf());
    EXPECT_FALSE(completedThisFrame.has_value());

    RunFrame(*ecs, 0);
    ASSERT_TRUE(completedThisFrame.has_value()) << "repairTime 0 completes the frame after the start";
    EXPECT_EQ(*completedThisFrame, "WB_TOOL_1");
    EXPECT_FALSE(Broken());
}

TEST_F(WorkshopBuildingTest, ADirtyWorkshopWithoutAZoneSavesItsLockAndNothingPaid) {
    Place(0, 0);
    ecs->GetStash<Items::ItemStorageZoneOwner>().Remove(workshop);
    // No payment happens here, so the flag is set by hand to make the serialization system write a
    // record. The workshop spawned unlocked, which is saved as isRepaired.
    ecs->GetStash<Ecs::Database::IsDirtyFlag>().Set(workshop, {});
    RunFrame(*ecs, 0);
    ASSERT_NE(Record(), nullptr);
    EXPECT_TRUE(Record()->isRepaired);
    EXPECT_TRUE(Record()->repairPricePaid.empty());
}

// Entries keep the order in which their items first appear: the two wood entries add up to 2 + 3 =
// 5 in front, and stone follows with 1.
TEST_F(WorkshopBuildingTest, ARepairPriceNamingAnItemTwiceIsMergedIntoOneEntry) {
    const auto merged = MergeRepairPrice({{a, 2}, {b, 1}, {a, 3}});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].Id(), "RES_WOOD");
    EXPECT_EQ(merged[0].count, 5);
    EXPECT_EQ(merged[1].Id(), "RES_STONE");
    EXPECT_EQ(merged[1].count, 1);
}

// Validation cuts a longer list down to three, so 5 becomes 3, but does not pad a shorter one: 2
// stays 2.
TEST(WorkshopRecipeDataTest, ValidationKeepsThreeItemsPerLevel) {
    ToolWorkshopRecipeDataModel recipe;
    recipe.price[2] = std::vector<Items::CountedItemData>(5);
    recipe.price[3] = std::vector<Items::CountedItemData>(2);
    recipe.Validate();
    EXPECT_EQ(recipe.price[2].size(), 3u);
    EXPECT_EQ(recipe.price[3].size(), 2u);
}

}  // namespace
}  // namespace Cobbleton::Testing
