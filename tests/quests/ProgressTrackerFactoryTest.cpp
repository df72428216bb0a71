/*
 * Covers the tracker factory and the shared life cycle of the trackers it creates. A condition
 * data object goes into the factory, with or without a saved progress record, and a task comes
 * back that holds a tracker, or an exception when the data class or the record class does not fit.
 * Kinds that name an item stay pending until the rig serves their template request, so such tests
 * serve requests before reading the result. The later tests watch the bus's listener counts to see
 * when a tracker subscribes and when it lets go.
 */
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "QuestTrackerRig.h"
#include "platform/base/Exceptions.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/trackers/Trackers.h"

namespace Cobbleton::Quest {
namespace {

using namespace Conditions;
using namespace Trackers;
using Testing::M;
using Testing::TrackerRig;

class UnknownConditionData final : public IConditionData {};

// Builds one condition object, lets the optional callback set its fields, and returns it as the
// const base the factory takes. An empty callback is skipped, which leaves the defaults of T.
template <class T>
std::shared_ptr<const IConditionData> Data(std::function<void(T&)> fill = {}) {
    auto data = std::make_shared<T>();
    if (fill)
        fill(*data);
    return data;
}

// One expected mapping from condition class to tracker class and record name. The data member is a
// function, so a condition is built only when its row is run, and waitsForItem tells whether
// Create must still be pending right after the call.
struct DispatchRow {
    const char* name;
    std::function<std::shared_ptr<const IConditionData>()> data;
    std::type_index tracker;
    std::string recordType;
    bool waitsForItem;
};

// Tracker class and record name are both listed because neither identifies a row alone:
// BuildObject and BuildTile share BuildObjectTracker, while GetToTile, ChoiceDone and several
// others share the "complete-progress" record.
std::vector<DispatchRow> DispatchRows() {
    const auto item = [](auto& d) { d.targetData = {Testing::Item("WOOD"), 5}; };
    return {
        {"GetResource", [=] { return Data<GetResourceConditionData>(item); }, typeid(GetResourceTracker),
         "get-resource", true},
        {"GetEquipment",
         [] { return Data<GetEquipmentConditionData>([](auto& d) { d.model = Testing::Item("SWORD"); }); },
         typeid(GetEquipmentTracker), "get-equipment", true},
        {"BuildObject", [] { return Data<BuildObjectConditionData>([](auto& d) { d.models = {M("HUT")}; }); },
         typeid(BuildObjectTracker), "build-object", false},
        {"BuildTile", [] { return Data<BuildTileConditionData>([](auto& d) { d.tileIds = {{"T1"}}; }); },
         typeid(BuildObjectTracker), "build-object", false},
        {"GetToTile", [] { return Data<GetToTileConditionData>(); }, typeid(GetToTileTracker),
         "complete-progress", false},
        {"CarryItemPick", [] { return Data<CarryItemPickConditionData>(); }, typeid(CarryItemPickTracker),
         "complete-progress", false},
        {"CarryItemPut", [] { return Data<CarryItemPutConditionData>(); }, typeid(CarryItemPutTracker),
         "complete-progress", false},
        {"ChoiceDone", [] { return Data<ChoiceDoneConditionData>(); }, typeid(ChoiceDoneTracker),
         "complete-progress", false},
        {"TurretUsage", [] { return Data<TurretUsageConditionData>(); }, typeid(TurretUsageTracker),
         "turret-seat", false},
        {"KillEnemy", [] { return Data<KillEnemyConditionData>([](auto& d) { d.count = 1; }); },
         typeid(KillEnemyTracker), "kill-enemy", false},
        {"OpenChest", [] { return Data<OpenChestConditionData>(); }, typeid(OpenChestTracker), "open-chest",
         false},
        {"FindObject", [] { return Data<FindObjectConditionData>(); }, typeid(FindObjectTracker),
         "find-object", false},
        {"UpgradeTransformer",
         [] { return Data<UpgradeTransformerConditionData>([](auto& d) { d.level = 3; }); },
         typeid(UpgradeTransformerTracker), "upgrade-transformer", false},
        {"InhabitantSaved", [] { return Data<InhabitantSavedConditionData>([](auto& d) { d.count = 1; }); },
         typeid(InhabitantSavedTracker), "inhabitant-saved", false},
        {"ProductionComplete",
         [] { return Data<ProductionCompleteConditionData>([](auto& d) { d.goal = 1; }); },
         typeid(ProductionCompleteTracker), "count-progress", false},
        {"ExchangeComplete",
         [] {
             return Data<ExchangeCompleteConditionData>([](auto& d) { d.item = {Testing::Item("GEM"), 2}; });
         },
         typeid(ExchangeCompleteTracker), "exchange-complete", true},
        {"True", [] { return Data<TrueConditionData>(); }, typeid(TrueConditionTracker), "true-condition",
         false},
        {"TeleportToLocation", [] { return Data<TeleportToLocationConditionData>(); },
         typeid(TeleportToLocationTracker), "teleport-to-location", false},
        {"CraftStarted",
         [] { return Data<CraftStartedConditionData>([](auto& d) { d.craftBuildings = {M("MILL")}; }); },
         typeid(CraftStartedTracker), "craft-started", false},
        {"UpgradeItem", [] { return Data<UpgradeItemConditionData>(); }, typeid(UpgradeItemTracker),
         "upgrade-item", false},
        {"BuildCarriage", [] { return Data<BuildCarriageData>(); }, typeid(BuildCarriageTracker),
         "complete-progress", false},
        {"UpgradeCarriage", [] { return Data<UpgradeCarriageData>(); }, typeid(UpgradeCarriageTracker),
         "complete-progress", false},
    };
}

// Finds the record's exact class by comparing its runtime type with a list of known classes, then
// returns that class's static TypeAid name. A class absent from the list gives an empty string, so
// a new record class needs its own check line here before a dispatch row can match it.
std::string TypeAidOf(const Progress::QuestProgress& record) {
    std::string found;
    // The pointer argument only carries the type T and is never dereferenced, which is why null
    // samples are enough.
    const auto check = [&](auto* sample) {
        using T = std::remove_pointer_t<decltype(sample)>;
        if (typeid(record) == typeid(T))
            found = std::string(T::TypeAid.type);
    };
    check((Progress::BuildObjectProgress*)nullptr);
    check((Progress::CompleteProgress*)nullptr);
    check((Progress::CountProgress*)nullptr);
    check((Progress::CraftStartedProgress*)nullptr);
    check((Progress::ExchangeCompleteProgress*)nullptr);
    check((Progress::FindObjectProgress*)nullptr);
    check((Progress::GetEquipmentProgress*)nullptr);
    check((Progress::GetResourceProgress*)nullptr);
    check((Progress::InhabitantSavedProgress*)nullptr);
    check((Progress::KillEnemyProgress*)nullptr);
    check((Progress::OpenChestProgress*)nullptr);
    check((Progress::TeleportToLocationProgress*)nullptr);
    check((Progress::TrueConditionProgress*)nullptr);
    check((Progress::TurretSeatProgress*)nullptr);
    check((Progress::UpgradeItemProgress*)nullptr);
    check((Progress::UpgradeTransformerProgress*)nullptr);
    return found;
}

TEST(ProgressTrackerFactoryTest, EachKindGetsItsTrackerAndFreshRecord) {
    for (const DispatchRow& row : DispatchRows()) {
        SCOPED_TRACE(row.name);
        TrackerRig rig;
        // A null record asks the factory for a fresh one; the last two checks of the loop show
        // that it exists and has the expected class.
        auto task = rig.factory.Create(row.data(), nullptr);
        // The item kinds resume once the template request has been served, a frame later.
        EXPECT_EQ(task.IsCompleted(), !row.waitsForItem);
        if (!task.IsCompleted())
            rig.ServeTemplateRequests();
        // A failed ASSERT returns from the whole test, so the rows after it are not run; the trace
        // above names the row that stopped it.
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        const std::shared_ptr<IProgressTracker> tracker = task.Result();
        EXPECT_EQ(std::type_index(typeid(*tracker)), row.tracker);
        ASSERT_NE(tracker->Progress(), nullptr);
        EXPECT_EQ(TypeAidOf(*tracker->Progress()), row.recordType);
    }
}

TEST(ProgressTrackerFactoryTest, AGivenRecordIsUsedUnchangedEvenWhenFinished) {
    TrackerRig rig;
    auto saved = std::make_shared<Progress::CompleteProgress>();
    saved->isComplete = true;
    // The saved record is compared by pointer below, so the tracker must hold this very object and
    // not a copy of it. Since the record is already complete, the tracker is finished from the
    // beginning, refuses to start and adds no ChangeTileEvent listener.
    const auto tracker = rig.Create(Data<GetToTileConditionData>([](auto& d) { d.tileId = {"T2"}; }), saved);
    EXPECT_EQ(tracker->Progress(), saved);
    EXPECT_TRUE(tracker->IsFinished());
    EXPECT_FALSE(tracker->TryStartTracking());
    EXPECT_EQ(rig.bus->ListenerCount(typeid(ChangeTileEvent)), 0u);
    EXPECT_EQ(tracker->ProgressText(), "1/1");
}

TEST(ProgressTrackerFactoryTest, AnUnlistedClassFailsNamingIt) {
    TrackerRig rig;
    auto task = rig.factory.Create(std::make_shared<UnknownConditionData>(), nullptr);
    // The failure is stored in the task and not thrown by Create, so the test has to rethrow it to
    // read the message. An exception of another class would pass the catch below and fail the
    // test.
    ASSERT_TRUE(task.IsFaulted());
    try {
        std::rethrow_exception(task.Exception());
    } catch (const Kestrel::NotImplementedException& error) {
        EXPECT_STREQ(error.what(), "IConditionData типа UnknownConditionData не поддерживается");
    }
}

TEST(ProgressTrackerFactoryTest, ARecordOfAnotherClassFailsAsAnInvalidCast) {
    // Both routes to the cast are covered. OpenChest needs no item, while GetEquipment may have to
    // wait for its template, so pending requests are served before the fault is checked.
    for (const bool itemKind : {false, true}) {
        TrackerRig rig;
        auto task = itemKind
                        ? rig.factory.Create(
                              Data<GetEquipmentConditionData>([](auto& d) { d.model = Testing::Item("S"); }),
                              std::make_shared<Progress::KillEnemyProgress>())
                        : rig.factory.Create(Data<OpenChestConditionData>(),
                                             std::make_shared<Progress::CompleteProgress>());
        if (!task.IsCompleted())
            rig.ServeTemplateRequests();
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_THROW(std::rethrow_exception(task.Exception()), Kestrel::InvalidCastException);
    }
}

TEST(BaseProgressTrackerTest, StartTwiceThenStopAndRestart) {
    TrackerRig rig;
    const auto tracker =
        rig.Create(Data<OpenChestConditionData>([](auto& d) { d.chestDataModel = M("CH_1"); }));
    EXPECT_TRUE(tracker->TryStartTracking());
    // A second start returns false and must not subscribe again: the count stays at 1, so one
    // event cannot be handled twice. Stopping twice is likewise harmless and leaves 0 listeners.
    EXPECT_FALSE(tracker->TryStartTracking());
    EXPECT_EQ(rig.bus->ListenerCount(typeid(OpenChestEvent)), 1u);
    tracker->StopTracking();
    tracker->StopTracking();
    EXPECT_EQ(rig.bus->ListenerCount(typeid(OpenChestEvent)), 0u);
    // Not finished: it may start again.
    EXPECT_TRUE(tracker->TryStartTracking());
    int updates = 0;
    tracker->AddOnUpdated([&] { ++updates; });
    // The id equals the condition's chestDataModel, so this single event finishes the tracker and
    // raises exactly one update.
    rig.bus->FireEvent(OpenChestEvent("CH_1"));
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(tracker->IsFinished());
    // Finished through an update: it stopped itself.
    EXPECT_EQ(rig.bus->ListenerCount(typeid(OpenChestEvent)), 0u);
    EXPECT_FALSE(tracker->TryStartTracking());
}

TEST(BaseProgressTrackerTest, TrueConditionFinishesInsideItsStartAndKeepsTracking) {
    TrackerRig rig;
    const auto tracker = rig.Create(Data<TrueConditionData>());
    int updates = 0;
    // This handler has to be attached before the start, because the condition is met inside
    // TryStartTracking and the one update is raised during that call.
    tracker->AddOnUpdated([&] { ++updates; });
    EXPECT_FALSE(tracker->IsFinished());
    EXPECT_EQ(tracker->NormalizedValue(), 0.0f);
    EXPECT_TRUE(tracker->TryStartTracking());
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(tracker->IsFinished());
    // Unlike the chest tracker, which stops itself when an event finishes it, this one still
    // counts as tracking after finishing within its own start.
    EXPECT_TRUE(std::dynamic_pointer_cast<TrueConditionTracker>(tracker)->IsTracking());
    EXPECT_EQ(tracker->ProgressText(), "1/1");
    EXPECT_EQ(tracker->NormalizedValue(), 1.0f);
}

TEST(BaseProgressTrackerTest, ATrackerDroppedWhileTrackingLeavesTheBus) {
    TrackerRig rig;
    std::vector<std::shared_ptr<const IConditionData>> data = {
        Data<GetToTileConditionData>(),
        Data<KillEnemyConditionData>([](auto& d) { d.count = 2; }),
        Data<BuildObjectConditionData>([](auto& d) { d.models = {M("HUT")}; }),
        Data<CraftStartedConditionData>([](auto& d) { d.craftBuildings = {M("MILL")}; }),
    };
    for (const auto& one : data) {
        // The tracker is the loop's only reference and is released at the end of each pass while
        // still tracking; the vector keeps just the condition data alive. The zero counts below
        // therefore show that destruction alone unsubscribes.
        auto tracker = rig.Create(one);
        ASSERT_TRUE(tracker->TryStartTracking());
    }
    EXPECT_EQ(rig.bus->ListenerCount(typeid(ChangeTileEvent)), 0u);
    EXPECT_EQ(rig.bus->ListenerCount(typeid(EnemyDeathEvent)), 0u);
    EXPECT_EQ(rig.bus->ListenerCount(typeid(BuildObjectEvent)), 0u);
    EXPECT_EQ(rig.bus->ListenerCount(typeid(CraftStartedEvent)), 0u);
    // A listener left behind would be called here after its tracker is gone, so the test also
    // fires one event at the emptied bus.
    rig.bus->FireEvent(ChangeTileEvent(Kestrel::Ecs::Entity{}, ""));
}

}  // namespace
}  // namespace Cobbleton::Quest
