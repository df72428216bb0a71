/*
 * Carries a tool from pickup to upgrade in three systems. ToolPickupSystem creates the tool entity
 * and leaves StoreToolItem on the store entity; UnitPerformPickupSystem matches only entities with
 * that mark, so it acts after the first has done its part. ToolUpgradeSystem works separately,
 * from a ToolUpgradeFrame on the player.
 */
#include "items/tools/ToolSystems.h"

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "items/components/WearableComponent.h"
#include "items/tools/ToolAspect.h"
#include "platform/engine/Debug.h"
#include "quests/QuestEventHandler.h"
#include "units/interaction/PerformComponent.h"
#include "units/wearables/UpdateWearableRequest.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Items {

using Kestrel::Ecs::Entity;

ToolPickupSystem::ToolPickupSystem(std::shared_ptr<ToolFactory> factory,
                                   std::shared_ptr<Analytics::IAnalyticEventsSender> analytics)
    : factory(std::move(factory)), analytics(std::move(analytics)) {}

void ToolPickupSystem::Process(Entity entity, StoreItem& store, float) {
    Kestrel::Ecs::World& world = *World();
    // Only tools have a ToolTemplate on their template entity, so other stored items pass by
    // untouched.
    if (!world.GetStash<ToolTemplate>().Has(store.item.item)) {
        return;
    }
    // `store` refers into the stash; the copy keeps the item, source and origin readable for
    // analytics whatever entity creation does there.
    const StoreItem stored = store;
    ToolCreationData data;
    data.template_ = stored.item.item;
    data.id = stored.item.Id();
    data.level = 0;
    data.worn = false;
    const Entity tool = factory->Create(world, data);
    world.GetStash<StoreToolItem>().Set(entity, StoreToolItem{tool});
    if (analytics) {
        analytics->SendToolAdd(data.id, stored.sourceType, stored.originId);
    }
}

void UnitPerformPickupSystem::Process(Entity entity, StoreItem& store, StoreToolItem& stored, float) {
    Kestrel::Ecs::World& world = *World();
    const Entity collector = store.collector;
    const Entity tool = stored.tool;
    auto* perform = world.IsAlive(collector) ? world.GetStash<Units::PerformComponent>().TryGet(collector) : nullptr;
    const ToolAspect aspect(world, tool);
    if (perform == nullptr || !aspect.IsValid()) {
        return;
    }
    const ToolPerformType type = aspect.PerformType();
    // An entry whose tool is dead does not count as held, so the new tool may take that kind of
    // work.
    if (const auto held = perform->availableTools.find(type);
        held != perform->availableTools.end() && world.IsAlive(held->second)) {
        // The tool in hand and every lock judged by it stay as they are; the new one goes with
        // its store entity.
        Kestrel::Engine::Debug::LogWarning(
            fmt::format("Инструмент {} такого вида уже есть у сборщика, новый не добавлен", aspect.Id()));
        Ecs::Extensions::DestroyWith(tool, entity);
        return;
    }
    // Tested before AddTool, since afterwards the collection would no longer show that this was
    // the first tool.
    if (perform->availableTools.empty()) {
        const Entity request = world.CreateEntity();
        world.GetStash<DisplayToolRequest>().Set(request, DisplayToolRequest{tool});
        Ecs::Extensions::DestroyWithSystems(request);
    }
    perform->AddTool(type, tool);
    Ecs::Extensions::SetDirty(collector);
}

ToolUpgradeSystem::ToolUpgradeSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents)
    : questEvents(std::move(questEvents)) {}

void ToolUpgradeSystem::Process(Entity entity, ToolUpgradeFrame& frame, float) {
    Kestrel::Ecs::World& world = *World();
    const ToolAspect aspect(world, frame.toolEntity);
    // Stopping at the last level keeps the increment below in range: with three levels, index 1
    // goes to 2, and index 2 returns here.
    if (!aspect.IsValid() || aspect.IsMaxLevel()) {
        return;
    }
    // Raised first because Level() reads the index from this state, so the values and skin copied
    // below belong to the new level.
    aspect.State().level += 1;
    const ToolLevelTemplate& level = aspect.Level();
    aspect.Tool().multiplier = level.multiplier;
    aspect.Tool().performSpeed = level.performSpeed;
    if (auto* wearable = world.GetStash<WearableComponent>().TryGet(frame.toolEntity)) {
        wearable->skin = level.skin;
    }
    // The request and the dirty mark go on the player entity that carries the frame, not on the
    // tool.
    world.GetStash<Units::UpdateWearableRequest>().Set(entity, Units::UpdateWearableRequest{frame.toolEntity});
    Ecs::Extensions::SetDirty(entity);
    if (questEvents) {
        // Quests count levels from 1: a first upgrade, from index 0 to 1, is reported as level 2.
        questEvents->FireEvent(Quest::UpgradeItemEvent(aspect.Id(), aspect.LevelIndex() + 1));
    }
}

}  // namespace Cobbleton::Items
