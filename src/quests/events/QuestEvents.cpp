/*
 * Turns each quest event into one line of text, which QuestEventHandler::Deliver writes to the
 * error log when a listener throws. Every ToString takes the same path: a temporary RecordText
 * receives the class name, chained Field calls append the members in declaration order, and Done
 * closes the braces and hands the string over. The labels are hand-written literals, so renaming a
 * class or member leaves the text unchanged until its literal is edited too.
 */
#include "quests/events/QuestEvents.h"

#include "quests/events/RecordText.h"

namespace Cobbleton::Quest {

std::string BuildCarriageEvent::ToString() const {
    return RecordText("BuildCarriageEvent").Field("CarriageId", CarriageId).Done();
}

// BuildObjectEvent("well", false) reads "BuildObjectEvent { ObjectId = well, isAnimationDone =
// False }".
std::string BuildObjectEvent::ToString() const {
    return RecordText("BuildObjectEvent")
        .Field("ObjectId", ObjectId)
        .Field("isAnimationDone", isAnimationDone)
        .Done();
}

std::string CarriageUnlockEvent::ToString() const {
    return RecordText("CarriageUnlockEvent").Field("Entity", Entity).Field("CarriageId", CarriageId).Done();
}

std::string CarryItemPickEvent::ToString() const {
    return RecordText("CarryItemPickEvent").Field("CarryItemId", CarryItemId).Done();
}

std::string CarryItemPutEvent::ToString() const {
    return RecordText("CarryItemPutEvent").Field("CarryItemId", CarryItemId).Done();
}

std::string ChangeTileEvent::ToString() const {
    return RecordText("ChangeTileEvent").Field("entity", entity).Field("tileId", tileId).Done();
}

std::string ChoiceDoneEvent::ToString() const {
    return RecordText("ChoiceDoneEvent").Field("ChoiceObjectId", ChoiceObjectId).Done();
}

std::string CraftStartedEvent::ToString() const {
    return RecordText("CraftStartedEvent").Field("craftBuildingId", craftBuildingId).Done();
}

std::string EnemyDeathEvent::ToString() const {
    return RecordText("EnemyDeathEvent").Field("EnemyId", EnemyId).Done();
}

// Both members are counted items, so each prints as a nested record: 5 of the entity with index 3
// and generation 1 read "Price = CountedEntityItem { item = Entity(3:1), count = 5 }".
std::string ExchangeCompleteEvent::ToString() const {
    return RecordText("ExchangeCompleteEvent").Field("Price", Price).Field("Result", Result).Done();
}

std::string InhabitantSavedEvent::ToString() const {
    return RecordText("InhabitantSavedEvent").Field("InhabitantId", InhabitantId).Done();
}

std::string OpenChestEvent::ToString() const {
    return RecordText("OpenChestEvent").Field("chestId", chestId).Done();
}

std::string ResourceStorageOutputEvent::ToString() const {
    return RecordText("ResourceStorageOutputEvent").Field("OutputZoneEntity", OutputZoneEntity).Done();
}

std::string StoreItemEvent::ToString() const {
    return RecordText("StoreItemEvent").Field("itemId", itemId).Done();
}

std::string TeleportToStageEvent::ToString() const {
    return RecordText("TeleportToStageEvent").Field("stageId", stageId).Done();
}

// The level index is printed as stored, with no shift to a count from 1.
std::string TransformerUpgradeEvent::ToString() const {
    return RecordText("TransformerUpgradeEvent")
        .Field("ModelId", ModelId)
        .Field("UpgradedLevelIndex", UpgradedLevelIndex)
        .Field("IsAnimationDone", IsAnimationDone)
        .Done();
}

std::string UpgradeItemEvent::ToString() const {
    return RecordText("UpgradeItemEvent").Field("ItemId", ItemId).Field("Level", Level).Done();
}

}  // namespace Cobbleton::Quest
