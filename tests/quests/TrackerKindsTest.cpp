/*
 * Trackers of the different quest conditions are driven through the rig with events, components
 * and inventory changes, and judged by progress text, finish state and raised callbacks. Start
 * builds a condition, has its tracker created, hooks the two counters and begins tracking; the
 * tests then use Fire or change the inventory or the world. State that a tracker checks at its
 * start has to be in place before Start, while events have to come after it. The table tests
 * create trackers directly and leave the counters alone.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuestTrackerRig.h"
#include "buildings/components/BuildingComponents.h"
#include "combat/turrets/TurretComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "items/components/EquipmentComponents.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/trackers/Trackers.h"
#include "stages/components/TileComponents.h"
#include "stages/components/WorldObjectComponent.h"
#include "support/LogCapture.h"
#include "units/components/PlayerComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/player/PlayerComponents.h"

namespace Cobbleton::Quest {
namespace {

using namespace Conditions;
using namespace Trackers;
using Kestrel::Ecs::Entity;
using Testing::M;

class TrackerKindsTest : public ::testing::Test, protected Testing::TrackerRig {
protected:
    // The counters are hooked before TryStartTracking, so an update raised while starting is
    // counted too; the sword test depends on it. A second Start in one test replaces tracker, but
    // updates and saves go on from their old values.
    template <class T>
    std::shared_ptr<IProgressTracker> Start(std::function<void(T&)> fill,
                                            std::shared_ptr<Progress::QuestProgress> record = nullptr) {
        auto data = std::make_shared<T>();
        fill(*data);
        tracker = Create(data, std::move(record));
        tracker->AddOnUpdated([this] { ++updates; });
        tracker->AddOnSaveRequested([this] { ++saves; });
        started = tracker->TryStartTracking();
        return tracker;
    }

    // Takes the entity from item and the amount from count; the count inside item is ignored.
    void Add(const Items::CountedEntityItem& item, int count) {
        inventory->AddItem(Items::CountedEntityItem{item.item, count}, Items::ItemSourceType{}, std::nullopt);
    }

    template <class TEvent, class... Args>
    void Fire(Args&&... args) {
        bus->FireEvent(TEvent(std::forward<Args>(args)...));
    }

    std::shared_ptr<IProgressTracker> tracker;
    bool started = false;
    int updates = 0;
    int saves = 0;
};

TEST_F(TrackerKindsTest, KillEnemyCountsListedDeathsAndStopsAtTheCount) {
    Start<KillEnemyConditionData>([](auto& d) {
        d.enemies = {M("WOLF"), M("BEAR")};
        d.count = 3;
    });
    std::vector<std::string> texts;
    // RAT is not listed and leaves 1/3. The fourth enemy brings 3/3, and the fifth comes after the
    // finish and changes nothing.
    for (const char* enemy : {"WOLF", "RAT", "BEAR", "WOLF", "WOLF"}) {
        Fire<EnemyDeathEvent>(enemy);
        texts.push_back(tracker->ProgressText());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"1/3", "1/3", "2/3", "3/3", "3/3"}));
    EXPECT_TRUE(tracker->IsFinished());
    // A finished tracker must have left the bus, or it would go on receiving deaths.
    EXPECT_EQ(bus->ListenerCount(typeid(EnemyDeathEvent)), 0u);
}

TEST_F(TrackerKindsTest, GetResourceCountsOnlyGainsAfterTheStart) {
    const Items::CountedEntityItem wood{Template("WOOD"), 1};
    // The ten pieces are there before tracking starts and form the baseline, so the text begins at
    // 0/5.
    inventory->Initialize({Items::CountedEntityItem{wood.item, 10}});
    Start<GetResourceConditionData>([](auto& d) { d.targetData = {Testing::Item("WOOD"), 5}; });
    EXPECT_EQ(tracker->ProgressText(), "0/5");
    Add(wood, 3);
    EXPECT_EQ(tracker->ProgressText(), "3/5");
    Add(Items::CountedEntityItem{Template("STONE"), 1}, 40);  // another item
    // Spending lowers the stock from 13 to 9 but not the progress.
    inventory->RemoveItem("WOOD", 4, Items::SpendResourceType{}, std::nullopt, false);
    EXPECT_EQ(tracker->ProgressText(), "3/5");
    // The gains add up to 3 + 4 = 7, and the text stops at the target: 5/5.
    Add(wood, 4);
    EXPECT_EQ(tracker->ProgressText(), "5/5");
    EXPECT_TRUE(tracker->IsFinished());
    // Stopping saves the count at once.
    EXPECT_EQ(saves, 1);
}

TEST_F(TrackerKindsTest, GetResourceRestoredCountsWhatWasGainedMeanwhile) {
    inventory->Initialize({Items::CountedEntityItem{Template("WOOD"), 12}});
    auto saved = std::make_shared<Progress::GetResourceProgress>();
    saved->isInitialized = true;
    // The stock was 7 when saved and is 12 now, so 5 pieces came in between; with the saved count
    // of 1 that makes 6. The baseline then moves to 12, so the same pieces are not counted twice.
    saved->previousCount = 7;
    saved->count = 1;
    Start<GetResourceConditionData>([](auto& d) { d.targetData = {Testing::Item("WOOD"), 10}; }, saved);
    EXPECT_EQ(saved->count, 6);
    EXPECT_EQ(saved->previousCount, 12);
    EXPECT_EQ(tracker->ProgressText(), "6/10");
}

TEST_F(TrackerKindsTest, ExchangeCountsThePriceOrTheResultUpToTheTarget) {
    // More than the target of 10, so the progress must be cut to 10/10.
    const Items::CountedEntityItem gem{Template("GEM"), 15};
    const Items::CountedEntityItem coin{Template("COIN"), 3};
    Start<ExchangeCompleteConditionData>([](auto& d) {
        d.conditionType = ExchangeQuestType::Change;
        d.item = {Testing::Item("GEM"), 10};
    });
    Fire<ExchangeCompleteEvent>(coin, gem);  // gems received: not counted for Change
    EXPECT_EQ(tracker->ProgressText(), "0/10");
    Fire<ExchangeCompleteEvent>(gem, coin);
    EXPECT_EQ(tracker->ProgressText(), "10/10");
    EXPECT_TRUE(tracker->IsFinished());
}

TEST_F(TrackerKindsTest, ExchangeOfAnUnknownTypeIsLoggedAtEachEvent) {
    Kestrel::Testing::LogCapture log;
    Start<ExchangeCompleteConditionData>([](auto& d) {
        // A value outside the known kinds, made by a cast. Start accepts it, and the error appears
        // when an event arrives.
        d.conditionType = static_cast<ExchangeQuestType>(7);
        d.item = {Testing::Item("GEM"), 10};
    });
    const Items::CountedEntityItem gem{Template("GEM"), 1};
    EXPECT_NO_THROW(Fire<ExchangeCompleteEvent>(gem, gem));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "ExchangeCompleteEvent {"));
    EXPECT_EQ(tracker->ProgressText(), "0/10");
}

TEST_F(TrackerKindsTest, CraftStartedCountsEachTargetOnce) {
    Start<CraftStartedConditionData>([](auto& d) { d.craftBuildings = {M("A"), M("B")}; });
    Fire<CraftStartedEvent>("A");
    // A repeated target and the unlisted C leave the count at one; progress is the number of
    // different targets started.
    Fire<CraftStartedEvent>("A");
    Fire<CraftStartedEvent>("C");
    EXPECT_EQ(tracker->ProgressText(), "1/2");
    Fire<CraftStartedEvent>("B");
    EXPECT_EQ(tracker->ProgressText(), "2/2");
    EXPECT_TRUE(tracker->IsFinished());
}

TEST_F(TrackerKindsTest, BuildObjectSavesTheIdAtPaymentAndFinishesWhenBuilt) {
    Kestrel::Testing::LogCapture log;
    Start<BuildObjectConditionData>([](auto& d) { d.models = {M("HUT")}; });
    Fire<BuildObjectEvent>("OTHER", true);
    // With the animation not done, the id is recorded and saved and the text reads 1/1, yet the
    // tracker stays open and no update is raised. So the text alone does not tell whether it is
    // finished.
    Fire<BuildObjectEvent>("HUT", false);
    EXPECT_FALSE(tracker->IsFinished());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(tracker->ProgressText(), "1/1");
    // Matched by its Russian wording, so a change of the log text breaks this check.
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Log, "Построен: HUT, animationDone: False"));
    // Finishing raises the update and, with the id already recorded, no second save.
    Fire<BuildObjectEvent>("HUT", true);
    EXPECT_TRUE(tracker->IsFinished());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(updates, 1);
}

TEST_F(TrackerKindsTest, BuildObjectRestoredWithEveryIdStillWaitsForTheBuild) {
    auto saved = std::make_shared<Progress::BuildObjectProgress>();
    // The state left by an event whose animation was not done. The condition names T1 twice and
    // the record holds it once, yet tracking still starts and waits for the finished building.
    saved->objectIds = {"T1"};
    Start<BuildTileConditionData>([](auto& d) { d.tileIds = {{"T1"}, {"T1"}}; }, saved);
    EXPECT_TRUE(started);
    EXPECT_FALSE(tracker->IsFinished());
    Fire<BuildObjectEvent>("T1", true);
    EXPECT_TRUE(tracker->IsFinished());
    EXPECT_EQ(saved->objectIds.size(), 1u);
}

TEST_F(TrackerKindsTest, UpgradeItemIsMetAtStartByAnOwnedLevel) {
    Kestrel::Ecs::World& world = World();
    const Entity player = world.CreateEntity();
    const Entity sword = world.CreateEntity();
    // The stored id differs from SWORD in case and still matches. Its 1 satisfies a wanted level
    // of 2, so the equipment state counts levels from zero.
    world.GetStash<Items::EquipmentStateComponent>().Add(sword, {"sword", 1, {}});
    world.GetStash<Units::PlayerUnitStateComponent>().Add(player);
    world.GetStash<Units::UnitEquipmentComponent>().Add(player).equipmentStorage = {sword};
    Start<UpgradeItemConditionData>([](auto& d) {
        d.itemModel = Testing::Item<Items::WearableDataModel>("SWORD");
        d.level = 2;
    });
    EXPECT_TRUE(started);
    EXPECT_TRUE(tracker->IsFinished());
    EXPECT_EQ(updates, 1);
}

TEST_F(TrackerKindsTest, UpgradeItemCompletesOnAnEventOfTheLevel) {
    Start<UpgradeItemConditionData>([](auto& d) {
        d.itemModel = Testing::Item<Items::WearableDataModel>("AXE");
        d.level = 3;
    });
    // Event levels are compared with the condition's level as they stand: 2 is below 3, and 3
    // completes. The ids differ in case and match.
    Fire<UpgradeItemEvent>("axe", 2);
    EXPECT_FALSE(tracker->IsFinished());
    Fire<UpgradeItemEvent>("axe", 3);
    EXPECT_TRUE(tracker->IsFinished());
}

TEST_F(TrackerKindsTest, TurretBatchRaisesAnUpdatePerEvent) {
    Kestrel::Ecs::World& world = World();
    const Entity other = world.CreateEntity();
    const Entity turret = world.CreateEntity();
    world.GetStash<Combat::TurretComponent>().Add(other, {"T_OTHER"});
    world.GetStash<Combat::TurretComponent>().Add(turret, {"T_1"});
    Start<TurretUsageConditionData>([](auto& d) { d.turret = M("T_1"); });
    // Both events are published after Start, for the coming frame, and reach the tracker in one
    // batch when Update runs.
    world.GetEvent<Combat::TurretSeatEvent>().NextFrame({other});
    world.GetEvent<Combat::TurretSeatEvent>().NextFrame({turret});
    world.Update(0);
    // The seat on the other turret raises an update as well, although it is T_1 that finishes the
    // tracker.
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(tracker->IsFinished());
}

TEST_F(TrackerKindsTest, UpgradeTransformerWaitsForTheAnimationOrRestores) {
    Start<UpgradeTransformerConditionData>([](auto& d) {
        d.model = M("FORGE");
        d.level = 2;
    });
    // Index 1 stands for level 2, as the event counts from zero. Without the finished animation
    // there is an update but no completion.
    Fire<TransformerUpgradeEvent>("FORGE", 1, false);
    EXPECT_FALSE(tracker->IsFinished());
    EXPECT_EQ(updates, 1);
    Fire<TransformerUpgradeEvent>("FORGE", 1, true);
    EXPECT_TRUE(tracker->IsFinished());

    const Entity forge = World().CreateEntity();
    World().GetStash<Buildings::TransformerComponent>().Add(forge).id = "FORGE";
    // Index 2 is level 3, so the second tracker finds its goal met at the start and needs no
    // event.
    World().GetStash<Buildings::TransformerComponent>().Get(forge).currentLevelIndex = 2;
    // Applies the new entity and its components to the world before the tracker looks for them.
    World().Commit();
    Start<UpgradeTransformerConditionData>([](auto& d) {
        d.model = M("FORGE");
        d.level = 3;
    });
    EXPECT_TRUE(tracker->IsFinished());
}

TEST_F(TrackerKindsTest, FindObjectNeedsThePlayerOnATileOfTheModel) {
    Kestrel::Ecs::World& world = World();
    const Entity well = world.CreateEntity();
    world.GetStash<Stages::WorldObjectComponent>().Add(well, {"WELL", "w1"});
    world.GetStash<Stages::TileParent>().Add(well, {"T_3"});
    const Entity player = world.CreateEntity();
    world.GetStash<Units::PlayerUnit>().Add(player);
    const Entity enemy = world.CreateEntity();
    Start<FindObjectConditionData>([](auto& d) { d.model = M("WELL"); });
    // Right tile but no PlayerUnit; the next event has the player on the wrong tile. Both have to
    // fit to complete the tracker.
    Fire<ChangeTileEvent>(enemy, "T_3");
    Fire<ChangeTileEvent>(player, "T_2");
    EXPECT_FALSE(tracker->IsFinished());
    Fire<ChangeTileEvent>(player, "T_3");
    EXPECT_TRUE(tracker->IsFinished());
}

// One-step kinds: which ids match (some ignore case, some do not).
struct OneStepRow {
    const char* name;
    std::function<std::shared_ptr<const IConditionData>()> data;
    std::function<void(QuestEventHandler&)> miss;
    std::function<void(QuestEventHandler&)> hit;
};

TEST_F(TrackerKindsTest, OneStepKindsCompleteOnTheirEvent) {
    // Where case is ignored, the hit is written in another case; for chests and locations, where
    // it counts, the miss differs from the target in case alone. The two carry rows miss with the
    // opposite event and the right id. A location left unset accepts whatever stage comes, so that
    // row has no miss.
    const std::vector<OneStepRow> rows = {
        {"GetToTile",
         [] {
             auto d = std::make_shared<GetToTileConditionData>();
             d->tileId = {"TILE_2"};
             return d;
         },
         [](auto& b) { b.FireEvent(ChangeTileEvent(Entity{}, "TILE_3")); },
         [](auto& b) { b.FireEvent(ChangeTileEvent(Entity{}, "tile_2")); }},
        {"CarryItemPick",
         [] {
             auto d = std::make_shared<CarryItemPickConditionData>();
             d->carryItem = M("Log");
             return d;
         },
         [](auto& b) { b.FireEvent(CarryItemPutEvent("Log")); },
         [](auto& b) { b.FireEvent(CarryItemPickEvent("LOG")); }},
        {"CarryItemPut",
         [] {
             auto d = std::make_shared<CarryItemPutConditionData>();
             d->carryItem = M("Log");
             return d;
         },
         [](auto& b) { b.FireEvent(CarryItemPickEvent("Log")); },
         [](auto& b) { b.FireEvent(CarryItemPutEvent("log")); }},
        {"ChoiceDone",
         [] {
             auto d = std::make_shared<ChoiceDoneConditionData>();
             d->model = M("C1");
             return d;
         },
         [](auto& b) { b.FireEvent(ChoiceDoneEvent("C2")); },
         [](auto& b) { b.FireEvent(ChoiceDoneEvent("c1")); }},
        {"OpenChest (case counts)",
         [] {
             auto d = std::make_shared<OpenChestConditionData>();
             d->chestDataModel = M("CH_1");
             return d;
         },
         [](auto& b) { b.FireEvent(OpenChestEvent("ch_1")); },
         [](auto& b) { b.FireEvent(OpenChestEvent("CH_1")); }},
        {"TeleportToLocation",
         [] {
             auto d = std::make_shared<TeleportToLocationConditionData>();
             d->location = M("LOC_2");
             return d;
         },
         [](auto& b) { b.FireEvent(TeleportToStageEvent("loc_2")); },
         [](auto& b) { b.FireEvent(TeleportToStageEvent("LOC_2")); }},
        {"TeleportToLocation unset", [] { return std::make_shared<TeleportToLocationConditionData>(); },
         [](auto&) {}, [](auto& b) { b.FireEvent(TeleportToStageEvent("ANY")); }},
        {"BuildCarriage",
         [] {
             auto d = std::make_shared<BuildCarriageData>();
             d->target = M("Cargo");
             return d;
         },
         [](auto& b) { b.FireEvent(BuildCarriageEvent("Tank")); },
         [](auto& b) { b.FireEvent(BuildCarriageEvent("CARGO")); }},
    };
    for (const OneStepRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto one = Create(row.data());
        // Ends the whole test when a row cannot start, so the rows after it are not run.
        ASSERT_TRUE(one->TryStartTracking());
        row.miss(*bus);
        EXPECT_EQ(one->ProgressText(), "0/1");
        row.hit(*bus);
        EXPECT_EQ(one->ProgressText(), "1/1");
        EXPECT_TRUE(one->IsFinished());
    }
}

TEST_F(TrackerKindsTest, GetEquipmentMatchesTheTemplateId) {
    Start<GetEquipmentConditionData>([](auto& d) { d.model = Testing::Item("HELMET"); });
    Fire<StoreItemEvent>("BOOTS");
    EXPECT_FALSE(tracker->IsFinished());
    Fire<StoreItemEvent>("HELMET");
    EXPECT_TRUE(tracker->IsFinished());
}

TEST_F(TrackerKindsTest, RequiredZeroIsFinishedFromTheStartWithValueOne) {
    // These conditions need nothing: count and goal keep their default, the amount is zero or
    // negative, or the list is empty.
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<const IConditionData>()>>> rows = {
        {"kill", [] { return std::make_shared<KillEnemyConditionData>(); }},
        {"rescue", [] { return std::make_shared<InhabitantSavedConditionData>(); }},
        {"production", [] { return std::make_shared<ProductionCompleteConditionData>(); }},
        {"exchange",
         [] {
             auto d = std::make_shared<ExchangeCompleteConditionData>();
             d->item = {Testing::Item("GEM"), 0};
             return d;
         }},
        {"resource",
         [] {
             auto d = std::make_shared<GetResourceConditionData>();
             d->targetData = {Testing::Item("WOOD"), -1};
             return d;
         }},
        {"empty craft list", [] { return std::make_shared<CraftStartedConditionData>(); }},
    };
    for (const auto& [name, data] : rows) {
        SCOPED_TRACE(name);
        const auto zero = Create(data());
        EXPECT_TRUE(zero->IsFinished());
        // Zero of zero has no quotient, so the value is expected to be fixed at one.
        EXPECT_EQ(zero->NormalizedValue(), 1.0f);
        // Refused, as nothing is left to track; in the sword test, by contrast, the start succeeds
        // and finishes the tracker.
        EXPECT_FALSE(zero->TryStartTracking());
    }
}

// Buffered events may name entities gone with their stage: those never match.
TEST_F(TrackerKindsTest, EventsNamingDeadOrReusedEntitiesNeverMatch) {
    Kestrel::Ecs::World& world = World();
    // The carriage upgrade.
    const Entity carriage = world.CreateEntity();
    // High enough for the wanted level of 2, so the miss below is down to the entity and not the
    // level.
    world.GetStash<Home::BaseCarriageComponent>().Add(carriage).currentLevelIndex = 3;
    Start<UpgradeCarriageData>([](auto& d) {
        d.target = M("CARGO");
        d.level = 2;
    });
    world.DisposeEntity(carriage);
    world.Commit();
    // Made after the disposal, so the world may give it the old entity's slot. The event with the
    // old handle must not be taken for it.
    const Entity reused = world.CreateEntity();
    world.GetStash<Home::BaseCarriageComponent>().Add(reused).currentLevelIndex = 3;
    Fire<CarriageUnlockEvent>(carriage, "CARGO");
    EXPECT_FALSE(tracker->IsFinished());
    // The live entity completes the tracker, and the carriage id matches without regard to case.
    Fire<CarriageUnlockEvent>(reused, "cargo");
    EXPECT_TRUE(tracker->IsFinished());

    // The production output zone.
    const Entity mill = world.CreateEntity();
    world.GetStash<Buildings::CraftBuildingComponent>().Add(mill).id = "MILL";
    world.GetStash<Stages::WorldObjectComponent>().Add(mill, {"MILL", "m1"});
    const Entity zone = world.CreateEntity();
    // The event names the zone, and the way to MILL leads through its StorageOwner to the
    // building.
    world.GetStash<Buildings::StorageOwner>().Add(zone).entity = mill;
    Start<ProductionCompleteConditionData>([](auto& d) {
        d.model = M("MILL");
        d.goal = 2;
    });
    Fire<ResourceStorageOutputEvent>(zone);
    EXPECT_EQ(tracker->ProgressText(), "1/2");
    // The zone is still alive but its owner is gone, and after the next disposal the zone is gone
    // as well; neither event may count. With a goal of 2, a wrong count would show as 2/2.
    world.DisposeEntity(mill);
    world.Commit();
    Fire<ResourceStorageOutputEvent>(zone);
    world.DisposeEntity(zone);
    world.Commit();
    Fire<ResourceStorageOutputEvent>(zone);
    EXPECT_EQ(tracker->ProgressText(), "1/2");

    // A unit of another world on the target tile.
    Kestrel::Ecs::World elsewhere;
    const Entity stranger = elsewhere.CreateEntity();
    // The unit is a player in its own world and the tile is right, so the world it belongs to is
    // what must rule it out.
    elsewhere.GetStash<Units::PlayerUnit>().Add(stranger);
    const Entity well = world.CreateEntity();
    world.GetStash<Stages::WorldObjectComponent>().Add(well, {"WELL", "w1"});
    world.GetStash<Stages::TileParent>().Add(well, {"T_3"});
    Start<FindObjectConditionData>([](auto& d) { d.model = M("WELL"); });
    Fire<ChangeTileEvent>(stranger, "T_3");
    EXPECT_FALSE(tracker->IsFinished());
}

}  // namespace
}  // namespace Cobbleton::Quest
