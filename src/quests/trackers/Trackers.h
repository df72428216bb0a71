/*
 * Turns game events, world state and inventory changes into progress on quest goals, kept in a
 * shared quest record. Two templates hold the subscribing, recording and unsubscribing for goals
 * fed by a single event type; their derived classes supply Matches and the data it needs. Goals
 * that need more derive from BaseProgressTracker directly and declare their own handlers. Tracking
 * begins in InitializeTracking and ends in StopTrackingInternal. Progress lives in the record and
 * not in the tracker, so a new tracker on the same record continues from what the last one stored.
 */
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "items/components/CountedItems.h"
#include "items/components/InventoryModel.h"
#include "platform/base/IDisposable.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "quests/records/QuestProgress.h"
#include "quests/trackers/BaseProgressTracker.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Quest::Trackers {

using Record = std::shared_ptr<Progress::QuestProgress>;
using Bus = std::shared_ptr<QuestEventHandler>;

// A yes-or-no kind that completes on one quest event: Derived::Matches(event) decides.
template <class TRecord, class TEvent, class Derived>
class OneStepEventTracker : public BaseProgressTracker<TRecord> {
public:
    // A tracker dropped while tracking leaves the bus (its handler would outlive it).
    ~OneStepEventTracker() override {
        // The derived part is already destroyed at this point, so the call is qualified and runs
        // this class's unsubscription without virtual dispatch. A derived class that overrides
        // StopTrackingInternal would not have its own version run from here.
        if (this->IsTracking())
            OneStepEventTracker::StopTrackingInternal();
    }
    // Read from the record, so a tracker built on a record that is already complete is finished
    // before any event arrives.
    bool IsFinished() const override { return this->QuestProgress().isComplete; }

protected:
    // The record arrives as the general QuestProgress pointer and must really be of type TRecord,
    // because the code below uses the fields of that type.
    OneStepEventTracker(Record record, Bus bus)
        : BaseProgressTracker<TRecord>(std::move(record)), bus(std::move(bus)) {}

    // Progress reads 0 of 1 until the record is complete and 1 of 1 afterwards.
    int ProgressInternal() const override { return IsFinished() ? 1 : 0; }
    int TotalInternal() const override { return 1; }
    // The bus is given a raw pointer to the tracker, and StopTrackingInternal has to name the same
    // handler and pointer to undo it. OnEvent is private, so a derived override of
    // InitializeTracking receives events only if it calls this version too.
    void InitializeTracking() override { bus->template Subscribe<&OneStepEventTracker::OnEvent>(this); }
    void StopTrackingInternal() override { bus->template Unsubscribe<&OneStepEventTracker::OnEvent>(this); }

    // The record is changed before Update, so progress read from then on is already 1 of 1. A
    // second matching event leaves the record as it is but calls Update again.
    void Complete() {
        this->QuestProgress().isComplete = true;
        this->Update();
    }

    const Bus bus;

private:
    void OnEvent(const TEvent& event) {
        // Bound at compile time: Matches is not virtual, so each Derived must offer it as a public
        // const method. Derived must also be the class actually being built, or this cast is
        // undefined.
        if (static_cast<const Derived&>(*this).Matches(event))
            Complete();
    }
};

// Keeps a carriage id and no world, so the event and that id are what Matches has to go on.
class BuildCarriageTracker final
    : public OneStepEventTracker<Progress::CompleteProgress, BuildCarriageEvent, BuildCarriageTracker> {
public:
    BuildCarriageTracker(Record record, Bus bus, std::string carriageId);
    bool Matches(const BuildCarriageEvent& event) const;

private:
    const std::string carriageId;
};

// The target is one tile fixed at construction, while FindObjectTracker listens to the same event
// with a set of tiles gathered when tracking starts.
class GetToTileTracker final
    : public OneStepEventTracker<Progress::CompleteProgress, ChangeTileEvent, GetToTileTracker> {
public:
    GetToTileTracker(Record record, Bus bus, std::string tileId);
    // The moving entity is not tested.
    bool Matches(const ChangeTileEvent& event) const;

private:
    const std::string tileId;
};

class CarryItemPickTracker final
    : public OneStepEventTracker<Progress::CompleteProgress, CarryItemPickEvent, CarryItemPickTracker> {
public:
    CarryItemPickTracker(Record record, Bus bus, std::string carryItemId);
    bool Matches(const CarryItemPickEvent& event) const;

private:
    const std::string carryItemId;
};

// Subscribes to CarryItemPutEvent alone, so picking the same item up does not move this goal;
// CarryItemPickTracker is the one fed by that event.
class CarryItemPutTracker final
    : public OneStepEventTracker<Progress::CompleteProgress, CarryItemPutEvent, CarryItemPutTracker> {
public:
    CarryItemPutTracker(Record record, Bus bus, std::string carryItemId);
    bool Matches(const CarryItemPutEvent& event) const;

private:
    const std::string carryItemId;
};

class ChoiceDoneTracker final
    : public OneStepEventTracker<Progress::CompleteProgress, ChoiceDoneEvent, ChoiceDoneTracker> {
public:
    ChoiceDoneTracker(Record record, Bus bus, std::string choiceObjectId);
    bool Matches(const ChoiceDoneEvent& event) const;

private:
    const std::string choiceObjectId;
};

class OpenChestTracker final
    : public OneStepEventTracker<Progress::OpenChestProgress, OpenChestEvent, OpenChestTracker> {
public:
    OpenChestTracker(Record record, Bus bus, std::string chestId);
    bool Matches(const OpenChestEvent& event) const;
    // Refers to the tracker's own string, so a caller must not keep the reference longer than the
    // tracker lives.
    const std::string& ChestId() const { return chestId; }

private:
    const std::string chestId;
};

// Has its own record type, which must carry isComplete like the others, since the template writes
// that field.
class TeleportToLocationTracker final
    : public OneStepEventTracker<Progress::TeleportToLocationProgress, TeleportToStageEvent,
                                 TeleportToLocationTracker> {
public:
    // An empty stage id: any teleport completes.
    TeleportToLocationTracker(Record record, Bus bus, std::string stageId);
    bool Matches(const TeleportToStageEvent& event) const;

private:
    const std::string stageId;
};

// The item is a counted one, yet the goal is a single step: the total stays 1 whatever count the
// item holds, and one StoreItemEvent accepted by Matches completes it.
class GetEquipmentTracker final
    : public OneStepEventTracker<Progress::GetEquipmentProgress, StoreItemEvent, GetEquipmentTracker> {
public:
    GetEquipmentTracker(Record record, Bus bus, Items::CountedEntityItem item);
    bool Matches(const StoreItemEvent& event) const;

private:
    const Items::CountedEntityItem item;
};

// Fed by CarriageUnlockEvent, not by BuildCarriageEvent. The world is borrowed by reference and
// must outlive the tracker; it lets Matches consult state that the event itself does not carry.
class UpgradeCarriageTracker final
    : public OneStepEventTracker<Progress::CompleteProgress, CarriageUnlockEvent, UpgradeCarriageTracker> {
public:
    UpgradeCarriageTracker(Record record, Bus bus, std::string carriageId, int levelIndex,
                           Kestrel::Ecs::World& world);
    bool Matches(const CarriageUnlockEvent& event) const;

private:
    const std::string carriageId;
    const int levelIndex;
    Kestrel::Ecs::World& world;
};

// Can finish in two ways: by a matching UpgradeItemEvent while tracking, or through
// RestoreProgress when the upgrade came before the quest did. Without the second way such a quest
// would wait for an event that has already passed.
class UpgradeItemTracker final
    : public OneStepEventTracker<Progress::UpgradeItemProgress, UpgradeItemEvent, UpgradeItemTracker> {
public:
    UpgradeItemTracker(Record record, Bus bus, std::string itemId, int level, Kestrel::Ecs::World& world);
    bool Matches(const UpgradeItemEvent& event) const;
    const std::string& ItemId() const { return itemId; }
    int Level() const { return level; }

protected:
    // Replaces the template's version, which holds the bus subscription, so that version still has
    // to be called from here.
    void InitializeTracking() override;

private:
    // An owned equipment or tool already at the level completes at once.
    void RestoreProgress();

    const std::string itemId;
    const int level;
    Kestrel::Ecs::World& world;
};

// The goal names a model, but the event reports a change of tile, so the model is first translated
// into the tiles where its objects stand.
class FindObjectTracker final
    : public OneStepEventTracker<Progress::FindObjectProgress, ChangeTileEvent, FindObjectTracker> {
public:
    FindObjectTracker(Record record, Bus bus, std::string modelId, Kestrel::Ecs::World& world);
    bool Matches(const ChangeTileEvent& event) const;

protected:
    // The tile set has to be filled before events are matched, since it starts empty and Matches
    // would have no tile to compare with.
    void InitializeTracking() override;

private:
    // The tiles of the placed objects of the model, taken when tracking starts.
    void SetTargetTileIds();

    const std::string modelId;
    Kestrel::Ecs::World& world;
    // Not const like the model id, because it is filled only when tracking starts. Two objects on
    // one tile give a single entry, and the transparent comparator allows lookups by string view
    // without building a string.
    std::set<std::string, std::less<>> targetTileIds;
};

// Counts events of ids in a list up to a required count.
template <class TRecord, class TEvent, class Derived>
class CountEventTracker : public BaseProgressTracker<TRecord> {
public:
    ~CountEventTracker() override {
        if (this->IsTracking())
            CountEventTracker::StopTrackingInternal();
    }
    // With 3 required, counts 0 to 2 are unfinished and 3 is finished; the comparison also accepts
    // a record that already holds 4. A required count of 0 is finished without any event.
    bool IsFinished() const override { return this->QuestProgress().count >= required; }

protected:
    CountEventTracker(Record record, Bus bus, int required)
        : BaseProgressTracker<TRecord>(std::move(record)), bus(std::move(bus)), required(required) {}

    // The stored count as it is, not capped here: a record holding 4 with 3 required gives 4.
    int ProgressInternal() const override { return this->QuestProgress().count; }
    int TotalInternal() const override { return required; }
    void InitializeTracking() override { bus->template Subscribe<&CountEventTracker::OnEvent>(this); }
    void StopTrackingInternal() override { bus->template Unsubscribe<&CountEventTracker::OnEvent>(this); }

    const Bus bus;
    const int required;

private:
    void OnEvent(const TEvent& event) {
        if (!static_cast<const Derived&>(*this).Matches(event))
            return;
        // Each matching event adds exactly one, whatever amount it may carry. The count rises
        // before Update, so with 3 required the third match is already finished when Update runs.
        ++this->QuestProgress().count;
        this->Update();
    }
};

// One counter serves the whole list: with a count of 5, three matching deaths of one enemy id and
// two of another finish the goal together.
class KillEnemyTracker final
    : public CountEventTracker<Progress::KillEnemyProgress, EnemyDeathEvent, KillEnemyTracker> {
public:
    KillEnemyTracker(Record record, Bus bus, std::vector<std::string> enemyIds, int count);
    bool Matches(const EnemyDeathEvent& event) const;

private:
    const std::vector<std::string> enemyIds;
};

// Counts matching events and keeps no note of which inhabitant each was for, so the record alone
// cannot tell the ids apart.
class InhabitantSavedTracker final : public CountEventTracker<Progress::InhabitantSavedProgress,
                                                              InhabitantSavedEvent, InhabitantSavedTracker> {
public:
    InhabitantSavedTracker(Record record, Bus bus, std::vector<std::string> inhabitantIds, int count);
    bool Matches(const InhabitantSavedEvent& event) const;

private:
    const std::vector<std::string> inhabitantIds;
};

// The goal is a number of matching output events, not of units produced, because the template adds
// one per event. The world is borrowed and must outlive the tracker.
class ProductionCompleteTracker final
    : public CountEventTracker<Progress::CountProgress, ResourceStorageOutputEvent,
                               ProductionCompleteTracker> {
public:
    ProductionCompleteTracker(Record record, Bus bus, std::string modelId, int goal,
                              Kestrel::Ecs::World& world);
    bool Matches(const ResourceStorageOutputEvent& event) const;

private:
    const std::string modelId;
    Kestrel::Ecs::World& world;
};

// Needs more state than one flag or one counter, so it derives from the base directly and has to
// handle its own subscription, including the release in its destructor.
class BuildObjectTracker final : public BaseProgressTracker<Progress::BuildObjectProgress> {
public:
    BuildObjectTracker(Record record, Bus bus, std::set<std::string> targetIds);
    ~BuildObjectTracker() override;
    bool IsFinished() const override;

protected:
    int ProgressInternal() const override;
    int TotalInternal() const override;
    void InitializeTracking() override;
    void StopTrackingInternal() override;

private:
    // Lets the debug class reach the private handler and flags without opening them to other
    // callers.
    friend class Cheats::TrackerDebug;
    void OnBuilt(const BuildObjectEvent& event);

    const Bus bus;
    // A set, so an id given twice counts as one target.
    const std::set<std::string> targetIds;
    // This flag and the next live in the tracker and not in the record, so a tracker created again
    // starts with both false.
    bool isInitialized = false;
    bool isAnimationDone = false;
};

// Brings its own progress and total instead of the template's counter. The ids stay in a vector,
// so unlike the set in BuildObjectTracker it keeps their order and any duplicates.
class CraftStartedTracker final : public BaseProgressTracker<Progress::CraftStartedProgress> {
public:
    CraftStartedTracker(Record record, Bus bus, std::vector<std::string> craftBuildingIds);
    ~CraftStartedTracker() override;
    bool IsFinished() const override;

protected:
    int ProgressInternal() const override;
    int TotalInternal() const override;
    void InitializeTracking() override;
    void StopTrackingInternal() override;

private:
    friend class Cheats::TrackerDebug;
    void OnCraftStarted(const CraftStartedEvent& event);

    const Bus bus;
    const std::vector<std::string> craftBuildingIds;
};

// Still a 0 of 1 goal, but IsFinished is its own and not the template's plain isComplete check.
// Progress is derived from it, so the two cannot disagree.
class UpgradeTransformerTracker final : public BaseProgressTracker<Progress::UpgradeTransformerProgress> {
public:
    UpgradeTransformerTracker(Record record, Bus bus, std::string modelId, int levelIndex,
                              Kestrel::Ecs::World& world);
    ~UpgradeTransformerTracker() override;
    bool IsFinished() const override;
    const std::string& TransformerModelId() const { return modelId; }

protected:
    int ProgressInternal() const override { return IsFinished() ? 1 : 0; }
    int TotalInternal() const override { return 1; }
    void InitializeTracking() override;
    void StopTrackingInternal() override;

private:
    friend class Cheats::TrackerDebug;
    void OnUpgrade(const TransformerUpgradeEvent& event);
    void RestoreProgress();

    const Bus bus;
    const std::string modelId;
    const int levelIndex;
    Kestrel::Ecs::World& world;
    // Lasts only as long as the tracker and is false in each new one, whatever the record says.
    bool isAnimationDone = false;
};

// Both the counted item and the exchange type are fixed at construction, so one tracker serves one
// condition for its whole life.
class ExchangeCompleteTracker final : public BaseProgressTracker<Progress::ExchangeCompleteProgress> {
public:
    ExchangeCompleteTracker(Record record, Bus bus, Items::CountedEntityItem item,
                            Conditions::ExchangeQuestType conditionType);
    ~ExchangeCompleteTracker() override;
    bool IsFinished() const override;

protected:
    int ProgressInternal() const override;
    int TotalInternal() const override;
    void InitializeTracking() override;
    void StopTrackingInternal() override;

private:
    void OnExchange(const ExchangeCompleteEvent& event);

    const Bus bus;
    const Items::CountedEntityItem item;
    const Conditions::ExchangeQuestType conditionType;
};

// Takes no bus and holds no subscription, so there is nothing to release: StopTrackingInternal is
// empty and no destructor is declared.
class TrueConditionTracker final : public BaseProgressTracker<Progress::TrueConditionProgress> {
public:
    explicit TrueConditionTracker(Record record);
    bool IsFinished() const override;

protected:
    int ProgressInternal() const override { return IsFinished() ? 1 : 0; }
    int TotalInternal() const override { return 1; }
    void InitializeTracking() override;
    void StopTrackingInternal() override {}
};

// Takes no quest event bus; its signal comes through a seat subscription instead, held as a
// disposable handle.
class TurretUsageTracker final : public BaseProgressTracker<Progress::TurretSeatProgress> {
public:
    TurretUsageTracker(Record record, std::string turretId, Kestrel::Ecs::World& world);
    ~TurretUsageTracker() override;
    bool IsFinished() const override;

protected:
    int ProgressInternal() const override { return IsFinished() ? 1 : 0; }
    int TotalInternal() const override { return 1; }
    void InitializeTracking() override;
    void StopTrackingInternal() override;

private:
    const std::string turretId;
    Kestrel::Ecs::World& world;
    // Empty until a subscription is stored. Declared last, so it is the first member destroyed,
    // while the turret id still exists.
    std::shared_ptr<Kestrel::IDisposable> seatSubscription;
};

// Follows the inventory instead of the quest event bus, so its handler receives item updates, not
// quest events.
class GetResourceTracker final : public BaseProgressTracker<Progress::GetResourceProgress> {
public:
    GetResourceTracker(Record record, std::shared_ptr<Items::InventoryModel> inventory,
                       Items::CountedEntityItem item);
    ~GetResourceTracker() override;
    bool IsFinished() const override;

protected:
    int ProgressInternal() const override;
    int TotalInternal() const override;
    void InitializeTracking() override;
    void StopTrackingInternal() override;

private:
    void OnResourcesUpdate(const Items::CountedEntityItem& update);
    void Count(int total);

    // Shared ownership keeps the inventory alive for as long as the tracker may be subscribed to
    // it.
    const std::shared_ptr<Items::InventoryModel> inventory;
    const Items::CountedEntityItem item;
    // Declared after the inventory, so it is destroyed before the tracker lets go of the inventory
    // it listens to.
    Kestrel::EventSubscription subscription;
};

}  // namespace Cobbleton::Quest::Trackers
