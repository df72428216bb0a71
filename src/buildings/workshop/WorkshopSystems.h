#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel::Ui {
class WindowManager;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}

namespace Cobbleton::Buildings {

class BaseWorkshopWindow;

// Update: walking into a repaired workshop queues its window; walking out, or a fight beginning,
// closes it. A window closed with its own buttons opens again only after the player has left the
// workshop and come back.
class WorkshopTrackSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Kestrel::Ui::WindowManager>,
                                             Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    WorkshopTrackSystem(std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                        std::shared_ptr<Analytics::IAnalyticEventsSender> analytics);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Open(Kestrel::Ecs::Entity workshop, Kestrel::Ecs::Entity player);
    void Close(Kestrel::Ecs::Entity workshop);

    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics;
    Kestrel::Ecs::Filter* battleStart = nullptr;
    Kestrel::Ecs::Filter* workshops = nullptr;
    Kestrel::Ecs::Filter* openWindows = nullptr;
    Kestrel::Ecs::Filter* entering = nullptr;
    Kestrel::Ecs::Filter* leaving = nullptr;
};

// Update: pays a slot's buy request from the player's storage (spend `Workshop`, the workshop's id
// as origin) and raises the item's level through the upgrade frames. A request the workshop cannot
// serve (no price for the next level, another item's recipe, a payer without storage) is logged
// and dropped; one the player cannot afford is dropped silently.
class WorkshopBuyRequestSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Handle(Kestrel::Ecs::Entity workshop, bool isTool);

    Kestrel::Ecs::Filter* toolRequests = nullptr;
    Kestrel::Ecs::Filter* equipmentRequests = nullptr;
};

// Late: open workshop windows follow purchases (the bought slot's effect at once, the re-sort after
// the window's delay, pushed back by further purchases) and the player's storage changes.
class WorkshopWindowSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Highlight(Kestrel::Ecs::Entity item);

    Kestrel::Ecs::Filter* openWindows = nullptr;
    Kestrel::Ecs::Filter* storageChanged = nullptr;
    Kestrel::Ecs::Filter* toolUpgrades = nullptr;
    Kestrel::Ecs::Filter* equipmentUpgrades = nullptr;
    Kestrel::Ecs::Filter* resortDue = nullptr;
    Kestrel::Ecs::Filter* closedWithTimer = nullptr;
};

}  // namespace Cobbleton::Buildings
