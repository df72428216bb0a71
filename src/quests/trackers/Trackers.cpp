/*
 * Decides, for the kinds of quest condition, when an event or the state of the world advances
 * them. One-step and counting kinds mostly supply a Matches test and leave the rest to their base
 * classes. The others change the saved record themselves and call Update, and their IsFinished
 * judges that record, in two kinds together with an animation flag. Some kinds also look at the
 * world or the inventory on start, to catch what was reached before they listened. Handlers
 * registered here refer to the tracker by raw this, so they are removed when tracking stops or,
 * failing that, in the destructor.
 */
#include "quests/trackers/Trackers.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "buildings/components/BuildingComponents.h"
#include "combat/turrets/TurretComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "items/components/EquipmentComponents.h"
#include "items/components/ToolStateComponent.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "quests/trackers/TrackerSupport.h"
#include "stages/components/TileComponents.h"
#include "stages/components/WorldObjectComponent.h"
#include "units/components/PlayerComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/interaction/PerformComponent.h"
#include "units/player/PlayerComponents.h"

namespace Cobbleton::Quest::Trackers {

// The sizes must be compared first, because this form of std::equal reads as many characters from
// b as a has.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, and a plain char
               // may be negative, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

namespace {

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// --- one-step kinds of the bus

BuildCarriageTracker::BuildCarriageTracker(Record record, Bus bus, std::string carriageId)
    : OneStepEventTracker(std::move(record), std::move(bus)), carriageId(std::move(carriageId)) {}
bool BuildCarriageTracker::Matches(const BuildCarriageEvent& event) const {
    return EqualsIgnoreCase(event.CarriageId, carriageId);
}

GetToTileTracker::GetToTileTracker(Record record, Bus bus, std::string tileId)
    : OneStepEventTracker(std::move(record), std::move(bus)), tileId(std::move(tileId)) {}
bool GetToTileTracker::Matches(const ChangeTileEvent& event) const {
    return EqualsIgnoreCase(event.tileId, tileId);
}

CarryItemPickTracker::CarryItemPickTracker(Record record, Bus bus, std::string carryItemId)
    : OneStepEventTracker(std::move(record), std::move(bus)), carryItemId(std::move(carryItemId)) {}
bool CarryItemPickTracker::Matches(const CarryItemPickEvent& event) const {
    return EqualsIgnoreCase(event.CarryItemId, carryItemId);
}

CarryItemPutTracker::CarryItemPutTracker(Record record, Bus bus, std::string carryItemId)
    : OneStepEventTracker(std::move(record), std::move(bus)), carryItemId(std::move(carryItemId)) {}
bool CarryItemPutTracker::Matches(const CarryItemPutEvent& event) const {
    return EqualsIgnoreCase(event.CarryItemId, carryItemId);
}

ChoiceDoneTracker::ChoiceDoneTracker(Record record, Bus bus, std::string choiceObjectId)
    : OneStepEventTracker(std::move(record), std::move(bus)), choiceObjectId(std::move(choiceObjectId)) {}
bool ChoiceDoneTracker::Matches(const ChoiceDoneEvent& event) const {
    return EqualsIgnoreCase(event.ChoiceObjectId, choiceObjectId);
}

OpenChestTracker::OpenChestTracker(Record record, Bus bus, std::string chestId)
    : OneStepEventTracker(std::move(record), std::move(bus)), chestId(std::move(chestId)) {}
bool OpenChestTracker::Matches(const OpenChestEvent& event) const {
    return event.chestId == chestId;
}

TeleportToLocationTracker::TeleportToLocationTracker(Record record, Bus bus, std::string stageId)
    : OneStepEventTracker(std::move(record), std::move(bus)), stageId(std::move(stageId)) {}
// A tracker with an empty stageId accepts a teleport to any stage.
bool TeleportToLocationTracker::Matches(const TeleportToStageEvent& event) const {
    return stageId.empty() || event.stageId == stageId;
}

GetEquipmentTracker::GetEquipmentTracker(Record record, Bus bus, Items::CountedEntityItem item)
    : OneStepEventTracker(std::move(record), std::move(bus)), item(item) {}
// An item with an empty id matches nothing; without this test it would match an event whose itemId
// is empty too.
bool GetEquipmentTracker::Matches(const StoreItemEvent& event) const {
    const std::string& id = item.Id();
    return !id.empty() && event.itemId == id;
}

UpgradeCarriageTracker::UpgradeCarriageTracker(Record record, Bus bus, std::string carriageId, int levelIndex,
                                               Kestrel::Ecs::World& world)
    : OneStepEventTracker(std::move(record), std::move(bus)),
      carriageId(std::move(carriageId)),
      levelIndex(levelIndex),
      world(world) {}
// The level is read from the carriage's component and not from the event, so an entity no longer
// alive gives no match. Higher levels pass as well: with levelIndex 2, a currentLevelIndex of 2 or
// 3 matches and 1 does not.
bool UpgradeCarriageTracker::Matches(const CarriageUnlockEvent& event) const {
    if (!EqualsIgnoreCase(event.CarriageId, carriageId))
        return false;
    const auto* carriage = TryGetAlive<Home::BaseCarriageComponent>(world, event.Entity);
    return carriage != nullptr && carriage->currentLevelIndex >= levelIndex;
}

UpgradeItemTracker::UpgradeItemTracker(Record record, Bus bus, std::string itemId, int level,
                                       Kestrel::Ecs::World& world)
    : OneStepEventTracker(std::move(record), std::move(bus)),
      itemId(std::move(itemId)),
      level(level),
      world(world) {}

bool UpgradeItemTracker::Matches(const UpgradeItemEvent& event) const {
    return EqualsIgnoreCase(event.ItemId, itemId) && event.Level >= level;
}

// The base sets up its tracking first, so a completion found by the scan happens on a tracker that
// is already started.
void UpgradeItemTracker::InitializeTracking() {
    OneStepEventTracker::InitializeTracking();
    RestoreProgress();
}

// Completes the step at once if a player already has the item at the wanted level, among the
// stored equipment or the available tools. Stored levels count from zero, unlike event.Level in
// Matches, so one is added: for level 3, a stored level of 2 passes (2 + 1 >= 3) and 1 does not.
void UpgradeItemTracker::RestoreProgress() {
    auto& performs = world.GetStash<Units::PerformComponent>();
    auto& owners = world.GetStash<Units::UnitEquipmentComponent>();
    const auto reached = [this](const std::string& id, int levelIndex) {
        return EqualsIgnoreCase(id, itemId) && levelIndex + 1 >= level;
    };
    bool found = false;
    // The filter requires UnitEquipmentComponent, so owners.Get is valid below; PerformComponent
    // is not required and is therefore fetched with TryGet.
    for (const Kestrel::Ecs::Entity entity : world.Filter()
                                                 .With<Units::PlayerUnitStateComponent>()
                                                 .With<Units::UnitEquipmentComponent>()
                                                 .Build()) {
        for (const Kestrel::Ecs::Entity equipment : owners.Get(entity).equipmentStorage) {
            const auto* state = TryGetAlive<Items::EquipmentStateComponent>(world, equipment);
            found = found || (state != nullptr && reached(state->id, state->level));
        }
        if (const auto* perform = performs.TryGet(entity)) {
            for (const auto& [type, tool] : perform->availableTools) {
                const auto* state = TryGetAlive<Items::ToolStateComponent>(world, tool);
                found = found || (state != nullptr && reached(state->id, state->level));
            }
        }
    }
    // Complete waits until the loops are over, so whatever it triggers cannot disturb the filter
    // and stashes being walked, and it runs at most once however many items qualify.
    if (found)
        Complete();
}

FindObjectTracker::FindObjectTracker(Record record, Bus bus, std::string modelId, Kestrel::Ecs::World& world)
    : OneStepEventTracker(std::move(record), std::move(bus)), modelId(std::move(modelId)), world(world) {}

// The tile set has to be filled before the base starts listening, because Matches answers from it.
void FindObjectTracker::InitializeTracking() {
    SetTargetTileIds();
    OneStepEventTracker::InitializeTracking();
}

// Collects the tiles that hold an object of the wanted model at this moment. The set is a snapshot
// that later changes in the world do not alter, and clearing it first drops tiles from an earlier
// start. With no such object it stays empty and nothing matches.
void FindObjectTracker::SetTargetTileIds() {
    targetTileIds.clear();
    auto& objects = world.GetStash<Stages::WorldObjectComponent>();
    auto& parents = world.GetStash<Stages::TileParent>();
    for (const Kestrel::Ecs::Entity entity :
         world.Filter().With<Stages::WorldObjectComponent>().With<Stages::TileParent>().Build()) {
        if (objects.Get(entity).modelId == modelId)
            targetTileIds.insert(parents.Get(entity).id);
    }
}

// The entity that changed tile must be a living player unit, so another unit stepping onto a
// target tile does not count.
bool FindObjectTracker::Matches(const ChangeTileEvent& event) const {
    return TryGetAlive<Units::PlayerUnit>(world, event.entity) != nullptr &&
           targetTileIds.contains(event.tileId);
}

// --- counting kinds

KillEnemyTracker::KillEnemyTracker(Record record, Bus bus, std::vector<std::string> enemyIds, int count)
    : CountEventTracker(std::move(record), std::move(bus), count), enemyIds(std::move(enemyIds)) {}
// The ids are alternatives: the death of any listed enemy matches, and one goal covers them all
// together.
bool KillEnemyTracker::Matches(const EnemyDeathEvent& event) const {
    return Contains(enemyIds, event.EnemyId);
}

InhabitantSavedTracker::InhabitantSavedTracker(Record record, Bus bus, std::vector<std::string> inhabitantIds,
                                               int count)
    : CountEventTracker(std::move(record), std::move(bus), count), inhabitantIds(std::move(inhabitantIds)) {}
bool InhabitantSavedTracker::Matches(const InhabitantSavedEvent& event) const {
    return Contains(inhabitantIds, event.InhabitantId);
}

ProductionCompleteTracker::ProductionCompleteTracker(Record record, Bus bus, std::string modelId, int goal,
                                                     Kestrel::Ecs::World& world)
    : CountEventTracker(std::move(record), std::move(bus), goal), modelId(std::move(modelId)), world(world) {}
// The event names only the output zone, so the building is reached through its StorageOwner. That
// owner must be a craft building whose world object has the wanted model; a missing component or
// dead entity at any hop means no match.
bool ProductionCompleteTracker::Matches(const ResourceStorageOutputEvent& event) const {
    const auto* owner = TryGetAlive<Buildings::StorageOwner>(world, event.OutputZoneEntity);
    if (owner == nullptr || TryGetAlive<Buildings::CraftBuildingComponent>(world, owner->entity) == nullptr) {
        return false;
    }
    const auto* object = TryGetAlive<Stages::WorldObjectComponent>(world, owner->entity);
    return object != nullptr && object->modelId == modelId;
}

// --- build object, build tile

BuildObjectTracker::BuildObjectTracker(Record record, Bus bus, std::set<std::string> targetIds)
    : BaseProgressTracker(std::move(record)), bus(std::move(bus)), targetIds(std::move(targetIds)) {}

// The bus was given a raw this, so a tracker destroyed while still tracking has to take its
// handler back.
BuildObjectTracker::~BuildObjectTracker() {
    if (IsTracking())
        bus->Unsubscribe<&BuildObjectTracker::OnBuilt>(this);
}

// Comparing sizes is enough because OnBuilt stores only target ids, each just once. isInitialized
// keeps a restored full record from reading as finished before tracking starts, and
// isAnimationDone holds the finish back while the animation runs.
bool BuildObjectTracker::IsFinished() const {
    return isInitialized && QuestProgress().objectIds.size() >= targetIds.size() && isAnimationDone;
}
int BuildObjectTracker::ProgressInternal() const {
    return static_cast<int>(QuestProgress().objectIds.size());
}
int BuildObjectTracker::TotalInternal() const {
    return static_cast<int>(targetIds.size());
}

void BuildObjectTracker::InitializeTracking() {
    isInitialized = true;
    bus->Subscribe<&BuildObjectTracker::OnBuilt>(this);
}

void BuildObjectTracker::StopTrackingInternal() {
    // The flag belongs to the tracker, not the record; left false, it would hold back IsFinished
    // after the stop, when no further event can set it.
    isAnimationDone = true;
    bus->Unsubscribe<&BuildObjectTracker::OnBuilt>(this);
}

// One object may be reported twice, with its animation running and then done. With targets a and b
// and a recorded, the first event for b stores and saves it but leaves the step unfinished. The
// second adds no id, sets the flag and calls Update, and 2 >= 2 now finishes the step.
void BuildObjectTracker::OnBuilt(const BuildObjectEvent& event) {
    if (!targetIds.contains(event.ObjectId))
        return;
    isAnimationDone = event.isAnimationDone;
    std::vector<std::string>& ids = QuestProgress().objectIds;
    if (std::find(ids.begin(), ids.end(), event.ObjectId) == ids.end()) {
        // Saved at once, because Update is not reached while the animation still runs.
        ids.push_back(event.ObjectId);
        ForceSave();
    }
    Kestrel::Engine::Debug::Log("Построен: " + event.ObjectId +
                                ", animationDone: " + (event.isAnimationDone ? "True" : "False"));
    if (event.isAnimationDone)
        Update();
}

// --- craft started

CraftStartedTracker::CraftStartedTracker(Record record, Bus bus, std::vector<std::string> craftBuildingIds)
    : BaseProgressTracker(std::move(record)),
      bus(std::move(bus)),
      craftBuildingIds(std::move(craftBuildingIds)) {}

CraftStartedTracker::~CraftStartedTracker() {
    if (IsTracking())
        bus->Unsubscribe<&CraftStartedTracker::OnCraftStarted>(this);
}

// The order of starts does not matter, and an empty list of buildings is finished from the outset,
// as all_of is true for an empty range.
bool CraftStartedTracker::IsFinished() const {
    const std::vector<std::string>& started = QuestProgress().craftStartedIds;
    return std::all_of(craftBuildingIds.begin(), craftBuildingIds.end(),
                       [&started](const std::string& id) { return Contains(started, id); });
}
int CraftStartedTracker::ProgressInternal() const {
    return static_cast<int>(QuestProgress().craftStartedIds.size());
}
int CraftStartedTracker::TotalInternal() const {
    return static_cast<int>(craftBuildingIds.size());
}
void CraftStartedTracker::InitializeTracking() {
    bus->Subscribe<&CraftStartedTracker::OnCraftStarted>(this);
}
void CraftStartedTracker::StopTrackingInternal() {
    bus->Unsubscribe<&CraftStartedTracker::OnCraftStarted>(this);
}

// Buildings not asked for and repeated starts are dropped, so each id is added at most once and
// the size of the list can serve as the progress.
void CraftStartedTracker::OnCraftStarted(const CraftStartedEvent& event) {
    std::vector<std::string>& started = QuestProgress().craftStartedIds;
    if (!Contains(craftBuildingIds, event.craftBuildingId) || Contains(started, event.craftBuildingId))
        return;
    started.push_back(event.craftBuildingId);
    Update();
}

// --- upgrade transformer

UpgradeTransformerTracker::UpgradeTransformerTracker(Record record, Bus bus, std::string modelId,
                                                     int levelIndex, Kestrel::Ecs::World& world)
    : BaseProgressTracker(std::move(record)),
      bus(std::move(bus)),
      modelId(std::move(modelId)),
      levelIndex(levelIndex),
      world(world) {}

UpgradeTransformerTracker::~UpgradeTransformerTracker() {
    if (IsTracking())
        bus->Unsubscribe<&UpgradeTransformerTracker::OnUpgrade>(this);
}

// isComplete is part of the record while isAnimationDone belongs to the tracker, so an upgrade can
// already be recorded while the step still waits for its animation.
bool UpgradeTransformerTracker::IsFinished() const {
    return QuestProgress().isComplete && isAnimationDone;
}

// Subscribing comes before the scan: if the Update in RestoreProgress ends the tracking,
// StopTrackingInternal has a subscription to remove. In reverse order the handler would be added
// after the stop.
void UpgradeTransformerTracker::InitializeTracking() {
    bus->Subscribe<&UpgradeTransformerTracker::OnUpgrade>(this);
    RestoreProgress();
}

void UpgradeTransformerTracker::StopTrackingInternal() {
    isAnimationDone = true;
    bus->Unsubscribe<&UpgradeTransformerTracker::OnUpgrade>(this);
}

// Catches an upgrade made before tracking began. No animation event is awaited for it, so the flag
// is set together with the record.
void UpgradeTransformerTracker::RestoreProgress() {
    auto& transformers = world.GetStash<Buildings::TransformerComponent>();
    for (const Kestrel::Ecs::Entity entity : world.Filter().With<Buildings::TransformerComponent>().Build()) {
        const Buildings::TransformerComponent& transformer = transformers.Get(entity);
        if (transformer.id != modelId)
            continue;
        if (transformer.currentLevelIndex >= levelIndex) {
            QuestProgress().isComplete = true;
            isAnimationDone = true;
            Update();
        }
        // The first transformer with the wanted id decides, whether or not its level is high
        // enough. Returning here also means the filter is not walked further after Update.
        return;
    }
}

// Levels above the target pass too: with levelIndex 1, an upgrade to index 2 counts. An event with
// the animation still running records the upgrade but leaves IsFinished false until a later one
// reports it done.
void UpgradeTransformerTracker::OnUpgrade(const TransformerUpgradeEvent& event) {
    if (event.ModelId != modelId || event.UpgradedLevelIndex < levelIndex)
        return;
    QuestProgress().isComplete = true;
    isAnimationDone = event.IsAnimationDone;
    Update();
}

// --- exchange complete

ExchangeCompleteTracker::ExchangeCompleteTracker(Record record, Bus bus, Items::CountedEntityItem item,
                                                 Conditions::ExchangeQuestType conditionType)
    : BaseProgressTracker(std::move(record)), bus(std::move(bus)), item(item), conditionType(conditionType) {}

ExchangeCompleteTracker::~ExchangeCompleteTracker() {
    if (IsTracking())
        bus->Unsubscribe<&ExchangeCompleteTracker::OnExchange>(this);
}

bool ExchangeCompleteTracker::IsFinished() const {
    return QuestProgress().count >= item.count;
}
int ExchangeCompleteTracker::ProgressInternal() const {
    return QuestProgress().count;
}
int ExchangeCompleteTracker::TotalInternal() const {
    return item.count;
}
void ExchangeCompleteTracker::InitializeTracking() {
    bus->Subscribe<&ExchangeCompleteTracker::OnExchange>(this);
}
void ExchangeCompleteTracker::StopTrackingInternal() {
    bus->Unsubscribe<&ExchangeCompleteTracker::OnExchange>(this);
}

// conditionType selects the side of the exchange that counts: the result for Get, the price for
// Change. Any other type throws, so counted is never null below.
void ExchangeCompleteTracker::OnExchange(const ExchangeCompleteEvent& event) {
    const Items::CountedEntityItem* counted = nullptr;
    switch (conditionType) {
        case Conditions::ExchangeQuestType::Get:
            counted = &event.Result;
            break;
        case Conditions::ExchangeQuestType::Change:
            counted = &event.Price;
            break;
        default:
            throw Kestrel::ArgumentOutOfRangeException("conditionType");
    }
    const std::string& id = item.Id();
    if (id.empty() || counted->Id() != id)
        return;
    // Capped at the goal: with a goal of 10 and 8 counted, an exchange of 5 gives 10, not 13.
    QuestProgress().count = std::min(QuestProgress().count + counted->count, item.count);
    Update();
}

// --- true condition

TrueConditionTracker::TrueConditionTracker(Record record) : BaseProgressTracker(std::move(record)) {}
bool TrueConditionTracker::IsFinished() const {
    return QuestProgress().isComplete;
}
// Needs no event, so the step is completed as soon as tracking begins.
void TrueConditionTracker::InitializeTracking() {
    QuestProgress().isComplete = true;
    Update();
}

// --- turret usage

TurretUsageTracker::TurretUsageTracker(Record record, std::string turretId, Kestrel::Ecs::World& world)
    : BaseProgressTracker(std::move(record)), turretId(std::move(turretId)), world(world) {}

// The handler captures this, so the subscription must not outlive the tracker.
TurretUsageTracker::~TurretUsageTracker() {
    if (seatSubscription)
        seatSubscription->Dispose();
}

bool TurretUsageTracker::IsFinished() const {
    return QuestProgress().isComplete;
}

// Seat events arrive in batches, and an event counts when its entity is alive and carries a
// TurretComponent with the wanted id. isComplete is only ever set here, so later events for other
// turrets cannot undo it.
void TurretUsageTracker::InitializeTracking() {
    seatSubscription = world.GetEvent<Combat::TurretSeatEvent>().Subscribe(
        [this](std::span<const Combat::TurretSeatEvent> batch) {
            for (const Combat::TurretSeatEvent& seat : batch) {
                const auto* turret = TryGetAlive<Combat::TurretComponent>(world, seat.entity);
                if (turret != nullptr && turret->id == turretId)
                    QuestProgress().isComplete = true;
                Update();
            }
        });
}

void TurretUsageTracker::StopTrackingInternal() {
    if (seatSubscription)
        seatSubscription->Dispose();
    // Emptying it keeps the destructor from disposing of the same subscription again.
    seatSubscription.reset();
}

// --- get resource

GetResourceTracker::GetResourceTracker(Record record, std::shared_ptr<Items::InventoryModel> inventory,
                                       Items::CountedEntityItem item)
    : BaseProgressTracker(std::move(record)), inventory(std::move(inventory)), item(item) {}

GetResourceTracker::~GetResourceTracker() {
    if (subscription && inventory)
        inventory->OnResourcesUpdate().Remove(subscription);
}

bool GetResourceTracker::IsFinished() const {
    return QuestProgress().count >= item.count;
}
int GetResourceTracker::ProgressInternal() const {
    return QuestProgress().count;
}
int GetResourceTracker::TotalInternal() const {
    return item.count;
}

// previousCount is the amount last seen, count the gain so far. A fresh start with 5 held sets the
// mark to 5 and leaves count alone; a restored record with mark 5 and 9 held gains 4. Without an
// inventory held is 0 and no handler is added, so count does not grow.
void GetResourceTracker::InitializeTracking() {
    Progress::GetResourceProgress& progress = QuestProgress();
    const int held = inventory && !item.Id().empty() ? inventory->GetItemCount(item.Id()) : 0;
    if (progress.isInitialized) {
        // Restored from the save: what was gained meanwhile counts now.
        Count(held);
    } else {
        // What was held before the quest began does not count.
        progress.previousCount = held;
        progress.isInitialized = true;
        Update();
    }
    if (inventory) {
        subscription = inventory->OnResourcesUpdate().Add(
            [this](const Items::CountedEntityItem& update) { OnResourcesUpdate(update); });
    }
}

void GetResourceTracker::StopTrackingInternal() {
    // A drop in the amount moves previousCount without reaching Update, so the record is saved
    // here to keep the latest mark.
    ForceSave();
    if (subscription && inventory)
        inventory->OnResourcesUpdate().Remove(subscription);
    subscription = {};
}

// update.count is taken as the new total held, not as a difference; Count works out the gain.
void GetResourceTracker::OnResourcesUpdate(const Items::CountedEntityItem& update) {
    const std::string& id = item.Id();
    if (id.empty() || update.Id() != id)
        return;
    Count(update.count);
}

// With a goal of 6 and the mark at 5, a total of 8 adds 3. A fall to 2 adds nothing, and a rise to
// 6 then adds 4, where min holds count at 6 instead of 7.
void GetResourceTracker::Count(int total) {
    Progress::GetResourceProgress& progress = QuestProgress();
    const int gain = total - progress.previousCount;
    // A drop only lowers the mark, so items spent and gathered again count again.
    progress.previousCount = total;
    if (gain <= 0)
        return;
    progress.count = std::min(item.count, progress.count + gain);
    Update();
}

}  // namespace Cobbleton::Quest::Trackers
