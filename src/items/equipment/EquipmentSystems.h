#pragma once

#include <memory>

#include "core/lifecycle/CancellationTokenIds.h"
#include "items/equipment/EquipmentComponent.h"
#include "items/equipment/EquipmentFactory.h"
#include "items/pickups/PickupComponents.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Quest {
class QuestEventHandler;
}

namespace Cobbleton::Items {

class ItemTemplateLoader;

// A stored equipment item becomes an equipment entity (level 0, new in both places), marked on its
// StoreItem entity with StoreEquipmentItem for the unit's equipment pickup.
class EquipmentPickupSystem final : public Ecs::Systems::SimpleUpdateSystem<StoreItem> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<EquipmentFactory>>;
    explicit EquipmentPickupSystem(std::shared_ptr<EquipmentFactory> factory);

protected:
    void Process(Kestrel::Ecs::Entity entity, StoreItem& store, float deltaTime) override;

private:
    std::shared_ptr<EquipmentFactory> factory;
};

// A workshop upgrade of an item below its last level: a worn item asks its unit to swap the
// level's bonus and modifications (UpgradeEquipRequest); then one level up, the new level's values
// on the item, the player marked dirty and UpgradeItemEvent (the new level plus 1) to quests.
class EquipmentUpgradeSystem final : public Ecs::Systems::SimpleUpdateSystem<EquipmentUpgradeFrame> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::QuestEventHandler>>;
    explicit EquipmentUpgradeSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents);

    void OnAwake() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, EquipmentUpgradeFrame& frame, float deltaTime) override;

private:
    std::shared_ptr<Quest::QuestEventHandler> questEvents;
};

// The item was looked at: its new-mark goes; only a mark that was there marks the players dirty
// (their saved `visual` changes). The request always goes.
template <class TRequest, class TFlag>
class RemoveNewMarkSystem : public Ecs::Systems::SimpleUpdateSystem<TRequest> {
public:
    void OnAwake() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, TRequest& request, float deltaTime) override;

private:
    Kestrel::Ecs::Filter* players = nullptr;
};

class RemoveIsNewEquipmentSystem final
    : public RemoveNewMarkSystem<RemoveIsNewEquipmentRequest, IsNewEquipmentFlag> {};
class RemoveIsNewEquipmentInWorkshopSystem final
    : public RemoveNewMarkSystem<RemoveIsNewEquipmentInWorkshopRequest, IsNewEquipmentInWorkshopFlag> {};

// The debug path of adding equipment; it stands in no system list, so its requests are never served.
class AddEquipSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<ItemTemplateLoader>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;
    AddEquipSystem(std::shared_ptr<ItemTemplateLoader> itemTemplateLoader, Kestrel::CancellationToken sessionToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    // Cancels the loads still running, which reach into this system.
    void Dispose() override;

private:
    Kestrel::Task<> LoadAsync(std::shared_ptr<const WearableDataModel> model);

    std::shared_ptr<ItemTemplateLoader> itemTemplateLoader;
    Kestrel::CancellationToken sessionToken;
    Kestrel::CancellationTokenSource loads;
    Kestrel::Ecs::Filter* added = nullptr;
    Kestrel::Ecs::Filter* stored = nullptr;
    Kestrel::Ecs::Filter* players = nullptr;
};

}  // namespace Cobbleton::Items
