#pragma once

#include <memory>

#include "items/equipment/EquipmentComponent.h"
#include "items/pickups/PickupComponents.h"
#include "platform/di/Inject.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Quest {
class QuestEventHandler;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::App {
class ILogger;
}
namespace Kestrel::Ui {
class WindowManager;
}

namespace Cobbleton::Units {

// Turns this frame's wear and take-off requests and slot openings and closings into show and hide
// requests for the items' visuals. A wear into a closed slot asks for nothing: the item shows when
// the slot opens.
class UnitEquipmentWearableSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* equips_ = nullptr;
    Kestrel::Ecs::Filter* removes_ = nullptr;
    Kestrel::Ecs::Filter* opens_ = nullptr;
    Kestrel::Ecs::Filter* closes_ = nullptr;
};

// Wears, takes off and upgrades: records the worn item by slot and sends its bonus and
// modifications (keyed by the item) through one-frame request entities, raising EquipIsOnFrame and
// EquipRemovedFrame. A take-off of an item other than the slot's worn one is dropped with a warning.
class UnitEquipmentSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void TakeOff(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit, UnitEquipmentComponent& equipment,
                 Kestrel::Ecs::Entity item, WearableSlot slot);

    Kestrel::Ecs::Filter* equips_ = nullptr;
    Kestrel::Ecs::Filter* removes_ = nullptr;
    Kestrel::Ecs::Filter* upgrades_ = nullptr;
};

// Picked-up equipment: the first item of an auto-worn kind is worn (Auto, logged), the new-equipment
// window opens when the kind asks for it, and each stored unit goes into the collector's storage
// with a quest event and an analytics event.
class UnitEquipmentPickupSystem final
    : public Ecs::Systems::SimpleUpdateSystem<Items::StoreEquipmentItem, Items::StoreItem> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::QuestEventHandler>,
                                             Kestrel::Di::Optional<Kestrel::Ui::WindowManager>,
                                             Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>,
                                             Kestrel::Di::Optional<App::ILogger>>;
    UnitEquipmentPickupSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents,
                              std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                              std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                              std::shared_ptr<App::ILogger> logger);

protected:
    void Process(Kestrel::Ecs::Entity entity, Items::StoreEquipmentItem& stored, Items::StoreItem& store,
                 float deltaTime) override;

private:
    std::shared_ptr<Quest::QuestEventHandler> questEvents_;
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager_;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics_;
    std::shared_ptr<App::ILogger> logger_;
};

// Keeps equipment changes from breaking what the unit does: while performing with a tool the tool
// stays shown (the visual change is dropped); while attacking, wear, take-off and upgrade requests
// are parked and put back in the first update after the attack (unless the unit died).
class PlayerEquipmentChangeSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* showPerformFilter_ = nullptr;
    Kestrel::Ecs::Filter* hidePerformFilter_ = nullptr;
    Kestrel::Ecs::Filter* equipAttackFilter_ = nullptr;
    Kestrel::Ecs::Filter* removeAttackFilter_ = nullptr;
    Kestrel::Ecs::Filter* upgradeAttackFilter_ = nullptr;
    Kestrel::Ecs::Filter* delayEquipFilter_ = nullptr;
    Kestrel::Ecs::Filter* delayUpgradeFilter_ = nullptr;
};

// Reports every change of a unit's worn set (not the preview's, not a restored wear) to the event
// log and to analytics, with the worn map as it is after the change.
class PlayerEquipmentAnalyticsSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>,
                                             Kestrel::Di::Optional<App::ILogger>>;
    PlayerEquipmentAnalyticsSystem(std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                                   std::shared_ptr<App::ILogger> logger);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics_;
    std::shared_ptr<App::ILogger> logger_;
    Kestrel::Ecs::Filter* equipped_ = nullptr;
    Kestrel::Ecs::Filter* removed_ = nullptr;
};

}  // namespace Cobbleton::Units
