#pragma once

#include <memory>

#include "items/components/ItemLoaders.h"
#include "items/pickups/PickupComponents.h"
#include "items/tools/ToolComponents.h"
#include "platform/di/Inject.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Quest {
class QuestEventHandler;
}

namespace Cobbleton::Items {

// A stored tool item becomes a tool entity (level 0, not worn), marked on its StoreItem entity
// with StoreToolItem, and is reported to analytics ("Tool Add").
class ToolPickupSystem final : public Ecs::Systems::SimpleUpdateSystem<StoreItem> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<ToolFactory>, std::shared_ptr<Analytics::IAnalyticEventsSender>>;
    ToolPickupSystem(std::shared_ptr<ToolFactory> factory, std::shared_ptr<Analytics::IAnalyticEventsSender> analytics);

protected:
    void Process(Kestrel::Ecs::Entity entity, StoreItem& store, float deltaTime) override;

private:
    std::shared_ptr<ToolFactory> factory;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics;
};

// The collector's perform component takes the new tool under its kind of work; the first tool of a
// collector is shown on the HUD (DisplayToolRequest). A kind the collector holds already keeps its
// tool: the new entity goes with its StoreItem and a warning names it.
class UnitPerformPickupSystem final : public Ecs::Systems::SimpleUpdateSystem<StoreItem, StoreToolItem> {
public:
    using Dependencies = Kestrel::Di::Inject<>;

protected:
    void Process(Kestrel::Ecs::Entity entity, StoreItem& store, StoreToolItem& tool, float deltaTime) override;
};

// A workshop upgrade of a tool below its last level: one level up, the level's values and skin on
// the tool, the player's wearables refreshed and saved, UpgradeItemEvent to quests.
class ToolUpgradeSystem final : public Ecs::Systems::SimpleUpdateSystem<ToolUpgradeFrame> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Quest::QuestEventHandler>>;
    explicit ToolUpgradeSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents);

protected:
    void Process(Kestrel::Ecs::Entity entity, ToolUpgradeFrame& frame, float deltaTime) override;

private:
    std::shared_ptr<Quest::QuestEventHandler> questEvents;
};

}  // namespace Cobbleton::Items
