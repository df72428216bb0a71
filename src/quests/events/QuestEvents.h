#pragma once

#include <string>
#include <utility>

#include "items/components/CountedItems.h"
#include "platform/ecs/Entity.h"
#include "quests/events/QuestEvent.h"

namespace Cobbleton::Quest {

// Counted items compare by their item entity and count.
inline bool SameItem(const Items::CountedEntityItem& a, const Items::CountedEntityItem& b) {
    return a.item == b.item && a.count == b.count;
}

// A carriage build was accepted: price taken, slot chosen, spawn requested.
class BuildCarriageEvent final : public QuestEventRecord<BuildCarriageEvent> {
public:
    explicit BuildCarriageEvent(std::string CarriageId_) : CarriageId(std::move(CarriageId_)) {}

    std::string ToString() const override;
    friend bool operator==(const BuildCarriageEvent& a, const BuildCarriageEvent& b) {
        return a.CarriageId == b.CarriageId;
    }

    const std::string CarriageId;
};

// A construction was paid off (animation not done yet) or an object was built or repaired.
class BuildObjectEvent final : public QuestEventRecord<BuildObjectEvent> {
public:
    BuildObjectEvent(std::string ObjectId_, bool isAnimationDone_)
        : ObjectId(std::move(ObjectId_)), isAnimationDone(isAnimationDone_) {}

    std::string ToString() const override;
    friend bool operator==(const BuildObjectEvent& a, const BuildObjectEvent& b) {
        return a.ObjectId == b.ObjectId && a.isAnimationDone == b.isAnimationDone;
    }

    const std::string ObjectId;
    const bool isAnimationDone;
};

// A carriage's unlocked marker was set.
class CarriageUnlockEvent final : public QuestEventRecord<CarriageUnlockEvent> {
public:
    CarriageUnlockEvent(Kestrel::Ecs::Entity Entity_, std::string CarriageId_)
        : Entity(std::move(Entity_)), CarriageId(std::move(CarriageId_)) {}

    std::string ToString() const override;
    friend bool operator==(const CarriageUnlockEvent& a, const CarriageUnlockEvent& b) {
        return a.Entity == b.Entity && a.CarriageId == b.CarriageId;
    }

    const Kestrel::Ecs::Entity Entity;
    const std::string CarriageId;
};

// The player started carrying an item (also when restored from the save).
class CarryItemPickEvent final : public QuestEventRecord<CarryItemPickEvent> {
public:
    explicit CarryItemPickEvent(std::string CarryItemId_) : CarryItemId(std::move(CarryItemId_)) {}

    std::string ToString() const override;
    friend bool operator==(const CarryItemPickEvent& a, const CarryItemPickEvent& b) {
        return a.CarryItemId == b.CarryItemId;
    }

    const std::string CarryItemId;
};

// The player placed a carried item.
class CarryItemPutEvent final : public QuestEventRecord<CarryItemPutEvent> {
public:
    explicit CarryItemPutEvent(std::string CarryItemId_) : CarryItemId(std::move(CarryItemId_)) {}

    std::string ToString() const override;
    friend bool operator==(const CarryItemPutEvent& a, const CarryItemPutEvent& b) {
        return a.CarryItemId == b.CarryItemId;
    }

    const std::string CarryItemId;
};

// A moving unit stepped onto another tile.
class ChangeTileEvent final : public QuestEventRecord<ChangeTileEvent> {
public:
    ChangeTileEvent(Kestrel::Ecs::Entity entity_, std::string tileId_)
        : entity(std::move(entity_)), tileId(std::move(tileId_)) {}

    std::string ToString() const override;
    friend bool operator==(const ChangeTileEvent& a, const ChangeTileEvent& b) {
        return a.entity == b.entity && a.tileId == b.tileId;
    }

    const Kestrel::Ecs::Entity entity;
    const std::string tileId;
};

// The player picked an option of a choice object.
class ChoiceDoneEvent final : public QuestEventRecord<ChoiceDoneEvent> {
public:
    explicit ChoiceDoneEvent(std::string ChoiceObjectId_) : ChoiceObjectId(std::move(ChoiceObjectId_)) {}

    std::string ToString() const override;
    friend bool operator==(const ChoiceDoneEvent& a, const ChoiceDoneEvent& b) {
        return a.ChoiceObjectId == b.ChoiceObjectId;
    }

    const std::string ChoiceObjectId;
};

// A craft building started a production cycle.
class CraftStartedEvent final : public QuestEventRecord<CraftStartedEvent> {
public:
    explicit CraftStartedEvent(std::string craftBuildingId_) : craftBuildingId(std::move(craftBuildingId_)) {}

    std::string ToString() const override;
    friend bool operator==(const CraftStartedEvent& a, const CraftStartedEvent& b) {
        return a.craftBuildingId == b.craftBuildingId;
    }

    const std::string craftBuildingId;
};

// An enemy (by its template id) was marked to die.
class EnemyDeathEvent final : public QuestEventRecord<EnemyDeathEvent> {
public:
    explicit EnemyDeathEvent(std::string EnemyId_) : EnemyId(std::move(EnemyId_)) {}

    std::string ToString() const override;
    friend bool operator==(const EnemyDeathEvent& a, const EnemyDeathEvent& b) {
        return a.EnemyId == b.EnemyId;
    }

    const std::string EnemyId;
};

// An exchange was made: what was paid and what was received.
class ExchangeCompleteEvent final : public QuestEventRecord<ExchangeCompleteEvent> {
public:
    ExchangeCompleteEvent(Items::CountedEntityItem Price_, Items::CountedEntityItem Result_)
        : Price(std::move(Price_)), Result(std::move(Result_)) {}

    std::string ToString() const override;
    friend bool operator==(const ExchangeCompleteEvent& a, const ExchangeCompleteEvent& b) {
        return SameItem(a.Price, b.Price) && SameItem(a.Result, b.Result);
    }

    const Items::CountedEntityItem Price;
    const Items::CountedEntityItem Result;
};

// An inhabitant was rescued.
class InhabitantSavedEvent final : public QuestEventRecord<InhabitantSavedEvent> {
public:
    explicit InhabitantSavedEvent(std::string InhabitantId_) : InhabitantId(std::move(InhabitantId_)) {}

    std::string ToString() const override;
    friend bool operator==(const InhabitantSavedEvent& a, const InhabitantSavedEvent& b) {
        return a.InhabitantId == b.InhabitantId;
    }

    const std::string InhabitantId;
};

// A chest's reward was spawned.
class OpenChestEvent final : public QuestEventRecord<OpenChestEvent> {
public:
    explicit OpenChestEvent(std::string chestId_) : chestId(std::move(chestId_)) {}

    std::string ToString() const override;
    friend bool operator==(const OpenChestEvent& a, const OpenChestEvent& b) {
        return a.chestId == b.chestId;
    }

    const std::string chestId;
};

// One unit of a production output zone went to the player's inventory.
class ResourceStorageOutputEvent final : public QuestEventRecord<ResourceStorageOutputEvent> {
public:
    explicit ResourceStorageOutputEvent(Kestrel::Ecs::Entity OutputZoneEntity_)
        : OutputZoneEntity(std::move(OutputZoneEntity_)) {}

    std::string ToString() const override;
    friend bool operator==(const ResourceStorageOutputEvent& a, const ResourceStorageOutputEvent& b) {
        return a.OutputZoneEntity == b.OutputZoneEntity;
    }

    const Kestrel::Ecs::Entity OutputZoneEntity;
};

// One unit of an equipment item was picked up.
class StoreItemEvent final : public QuestEventRecord<StoreItemEvent> {
public:
    explicit StoreItemEvent(std::string itemId_) : itemId(std::move(itemId_)) {}

    std::string ToString() const override;
    friend bool operator==(const StoreItemEvent& a, const StoreItemEvent& b) { return a.itemId == b.itemId; }

    const std::string itemId;
};

// The player moves to a stage (fired before the switch).
class TeleportToStageEvent final : public QuestEventRecord<TeleportToStageEvent> {
public:
    explicit TeleportToStageEvent(std::string stageId_) : stageId(std::move(stageId_)) {}

    std::string ToString() const override;
    friend bool operator==(const TeleportToStageEvent& a, const TeleportToStageEvent& b) {
        return a.stageId == b.stageId;
    }

    const std::string stageId;
};

// A transformer's upgrade started (animation not done) or was announced done.
class TransformerUpgradeEvent final : public QuestEventRecord<TransformerUpgradeEvent> {
public:
    TransformerUpgradeEvent(std::string ModelId_, int UpgradedLevelIndex_, bool IsAnimationDone_)
        : ModelId(std::move(ModelId_)),
          UpgradedLevelIndex(UpgradedLevelIndex_),
          IsAnimationDone(IsAnimationDone_) {}

    std::string ToString() const override;
    friend bool operator==(const TransformerUpgradeEvent& a, const TransformerUpgradeEvent& b) {
        return a.ModelId == b.ModelId && a.UpgradedLevelIndex == b.UpgradedLevelIndex &&
               a.IsAnimationDone == b.IsAnimationDone;
    }

    const std::string ModelId;
    const int UpgradedLevelIndex;
    const bool IsAnimationDone;
};

// A tool or equipment item was upgraded; Level counts from 1.
class UpgradeItemEvent final : public QuestEventRecord<UpgradeItemEvent> {
public:
    UpgradeItemEvent(std::string ItemId_, int Level_) : ItemId(std::move(ItemId_)), Level(Level_) {}

    std::string ToString() const override;
    friend bool operator==(const UpgradeItemEvent& a, const UpgradeItemEvent& b) {
        return a.ItemId == b.ItemId && a.Level == b.Level;
    }

    const std::string ItemId;
    const int Level;
};

}  // namespace Cobbleton::Quest
