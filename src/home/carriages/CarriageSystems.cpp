/*
 * Turns build and upgrade requests into carriages on the train's slots. A paid build picks a slot
 * and leaves a spawn request there; the carriage spawn system then creates the carriage and raises
 * a fill frame. A paid upgrade raises the fill frame directly. Both paths end in FillCarriageSlot,
 * which sets the level, the construction marks and the skin. The slot's components are the shared
 * state: which of them are present decides whether a slot is free, under construction or built.
 */
#include "home/carriages/CarriageSystems.h"

#include <string>
#include <utility>
#include <vector>

#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageSkin.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Template.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "stages/train/TrainDataModels.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/CommonTags.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/uniqueid/UniqueIdComponent.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Debug;

CarriageBuildSystem::CarriageBuildSystem(std::shared_ptr<CarriageLineProvider::Pool> linePool,
                                         std::shared_ptr<Stages::IWorldObjectRegistry> worldObjectRegistry,
                                         std::shared_ptr<Quest::QuestEventHandler> questEvents)
    : linePool(std::move(linePool)),
      worldObjectRegistry(std::move(worldObjectRegistry)),
      questEvents(std::move(questEvents)) {}

void CarriageBuildSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    Kestrel::Ecs::World& world = *World();
    locomotiveFilter = &world.Filter().With<LocomotiveComponent>().With<BaseCarriageComponent>().Build();
    // A slot waiting for its spawn is taken: two builds in the load window never share it.
    available = &world.Filter()
                     .With<CarriageSlotComponent>()
                     .Without<IsBuilt>()
                     .Without<Buildings::BrokenObjectComponent>()
                     .Without<CarriageSpawnRequest>()
                     .Build();
    locomotives = &world.GetAspectFactory<LocomotiveAspect>();
}

// A request is served by the first locomotive found and is removed whatever happens: a missing
// model or a refused purchase drops it without a retry.
void CarriageBuildSystem::Process(Entity entity, CarriageBuildRequest& request, float) {
    Kestrel::Ecs::World& world = *World();
    const CarriageDataModelInfo info = request.info;
    if (info.model() != nullptr) {
        for (const Entity locomotiveEntity : *locomotiveFilter) {
            const LocomotiveAspect locomotive = locomotives->Get(locomotiveEntity);
            static const std::vector<Items::CountedEntityItem> free;
            const auto& price = info.buildInfo() ? info.buildInfo()->price : free;
            if (!locomotive.TryPurchase(price, Items::SpendResourceType::BuildCarriage, "CarriageBuildRequest")) {
                break;
            }
            // Picked only after payment, because GetFreeSlot may ask for a further line, which a
            // refused purchase must not do.
            const Entity slot = GetFreeSlot(locomotive, *info.model());
            // The id must be on the slot before the spawn is released: the fresh record copies its
            // uniqueId from there.
            const std::string uniqueId = worldObjectRegistry->CreateAndAddUniqueId(info.model()->Id());
            world.GetStash<Ecs::UniqueId::UniqueIdComponent>().Set(slot, {uniqueId});
            world.GetStash<Ecs::Common::IsInitialized>().Remove(slot);
            // From here the slot counts as taken, for the `available` filter and for
            // IsFreeForLastLine, though the carriage is created only once its template has loaded.
            world.GetStash<CarriageSpawnRequest>().Set(slot, CarriageSpawnRequest(info.model(), false));
            world.GetStash<PlayRepairVfxRequest>().Set(slot, {});
            questEvents->FireEvent(Quest::BuildCarriageEvent(info.model()->Id()));
            break;
        }
    }
    Ecs::Extensions::MarkToRemove(entity);
}

// Looks at BaseCarriageComponent rather than IsBuilt, because a fill sets it for carriages under
// construction too. A pending spawn request also counts, so a second build does not take a slot
// still loading.
bool CarriageBuildSystem::IsFreeForLastLine(Entity slot) {
    Kestrel::Ecs::World& world = *World();
    return !world.GetStash<BaseCarriageComponent>().Has(slot) && !world.GetStash<CarriageSpawnRequest>().Has(slot);
}

// Tries three places in order: a reserved place of this model not yet filled, a free slot on the
// last line, then the first slot of the line after it. With three lines, the last has index 2 and
// the further one is asked for as index 3; with no lines, index 0 is asked for.
Entity CarriageBuildSystem::GetFreeSlot(const LocomotiveAspect& locomotive, const Stages::CarriageDataModel& model) {
    Kestrel::Ecs::World& world = *World();
    const LocomotiveComponent& component = locomotive.Locomotive();
    auto& slots = world.GetStash<CarriageSlotComponent>();
    for (const auto& level : locomotive.LocomotiveTemplate().levels) {
        for (const CarriageDataModelInfo& info : level.carriageModels) {
            if (info.model() == nullptr || !info.isReserved() || info.model()->Id() != model.Id()) {
                continue;
            }
            // builtTemplates gains an entry only when a spawn is released, so a carriage still
            // loading does not count as standing; its slot is kept out by `available` instead.
            bool standing = false;
            for (const CarriageDataModelInfo& built : component.builtTemplates) {
                standing = standing || built == info;
            }
            if (standing) {
                continue;
            }
            for (const Entity slot : *available) {
                const CarriageSlotComponent& place = slots.Get(slot);
                if (place.lineIndex == info.slot().lineIndex && place.index == info.slot().carriageIndex) {
                    return slot;
                }
            }
        }
    }
    if (!component.carriageLines.empty()) {
        const CarriageLine& last = locomotive.GetCarriageLine(*linePool, static_cast<int>(component.carriageLines.size()) - 1);
        for (const Entity slot : last.carriageSlots) {
            if (IsFreeForLastLine(slot)) {
                return slot;
            }
        }
    }
    const CarriageLine& added = locomotive.GetCarriageLine(*linePool, static_cast<int>(component.carriageLines.size()));
    return added.carriageSlots.at(0);
}

void CarriageUpgradeSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    Kestrel::Ecs::World& world = *World();
    locomotiveFilter = &world.Filter().With<LocomotiveComponent>().With<BaseCarriageComponent>().Build();
    locomotives = &world.GetAspectFactory<LocomotiveAspect>();
    carriages = &world.GetAspectFactory<CarriageAspect>();
    Ecs::Extensions::RegisterOneFrameFilter<CarriageUpgradeFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

// The request is removed at the end on each path, so a refused upgrade is not tried again.
void CarriageUpgradeSystem::Process(Entity entity, CarriageUpgradeRequest&, CarriageSlotComponent&, float) {
    Kestrel::Ecs::World& world = *World();
    if (!world.GetStash<BaseCarriageComponent>().Has(entity)) {
        Debug::LogError("Улучшение пустого слота вагона отклонено");
    } else {
        const CarriageAspect carriage = carriages->Get(entity);
        if (carriage.IsMaxLevel()) {
            Debug::LogError("Вагон на последнем уровне: улучшение отклонено");
        } else {
            const int next = carriage.LevelIndex() + 1;
            const CarriageTemplate::Level level = carriage.Levels()[static_cast<std::size_t>(next)];
            for (const Entity locomotiveEntity : *locomotiveFilter) {
                if (!locomotives->Get(locomotiveEntity)
                         .TryPurchase(level.upgradePrice, Items::SpendResourceType::UpgradeCarriage,
                                      "CarriageUpgradeRequest")) {
                    continue;
                }
                const float time = static_cast<float>(level.constructionTime);
                // The full time serves as both total and remaining time. The new level counts from
                // the start of the work: going from 1 to 2 with 300 seconds, the slot is at level
                // 2, locked and under construction, as soon as the frame is handled.
                world.GetStash<CarriageFillSlotFrame>().Set(
                    entity, {carriage.BaseCarriageComponent().templateEntity, entity, next, time, time});
                world.GetStash<CarriageUpgradeFrame>().Set(entity, {});
                world.GetStash<WaitingForAssignmentFlag>().Set(entity, {});
                Ecs::Extensions::SetDirty(entity);
            }
        }
    }
    world.GetStash<CarriageUpgradeRequest>().Remove(entity);
}

void CarriageFillSlotSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    Ecs::Extensions::RegisterOneFrameFilter<CarriageFillSlotFrame>(*World(), Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

void CarriageFillSlotSystem::Process(Entity, CarriageFillSlotFrame& frame, float) {
    FillCarriageSlot(*World(), frame.templateEntity, frame.slotEntity, frame.levelIndex, frame.timeUntilConstruction,
                     frame.totalConstructionTime);
}

void CarriageFillSlotSystem::FillCarriageSlot(Kestrel::Ecs::World& world, Entity templateEntity, Entity slotEntity,
                                              int levelIndex, float timeUntilConstruction, float totalTime) {
    // If the template or the slot is gone when the frame is handled, the fill is dropped before
    // anything is written.
    if (templateEntity.IsNull() || !world.IsAlive(templateEntity) || !world.IsAlive(slotEntity)) {
        return;
    }
    world.GetStash<BaseCarriageComponent>().Set(slotEntity, {templateEntity, levelIndex});
    // With no time left an existing lock is not lifted here, so a finished carriage stays locked
    // until it is opened.
    if (timeUntilConstruction > 0) {
        world.GetStash<Buildings::BrokenObjectComponent>().Set(slotEntity, {timeUntilConstruction, totalTime});
        world.GetStash<Ecs::Actions::IsLocked>().Set(slotEntity, {});
        world.GetStash<Buildings::RepairRequest>().Set(slotEntity, {});
    }
    // Level 0 with 120 seconds left is not built yet, so a search for free slots must also exclude
    // BrokenObjectComponent. Level 2 with 120 seconds counts as built during its upgrade, and
    // level 0 with no time is built at once.
    if (timeUntilConstruction <= 0 || levelIndex > 0) {
        world.GetStash<IsBuilt>().Set(slotEntity, {});
        Ecs::Extensions::SetDirty(slotEntity);
    }
    CarriageSlotComponent* slot = world.GetStash<CarriageSlotComponent>().TryGet(slotEntity);
    const CarriageTemplate* carriageTemplate = world.GetStash<CarriageTemplate>().TryGet(templateEntity);
    // The state above is already written, so a slot without a holder still has its level and
    // marks, only no look.
    if (slot == nullptr || carriageTemplate == nullptr || slot->visualHolder.Get() == nullptr) {
        return;
    }
    Kestrel::Engine::Transform& holder = *slot->visualHolder.Get();
    // Counting down keeps the remaining indices valid even if Destroy detaches a child at once.
    for (int i = holder.ChildCount() - 1; i >= 0; --i) {
        Kestrel::Engine::Object::Destroy(&holder.GetChild(i).GetGameObject());
    }
    // Cleared before the exits below, so that a level out of range or a missing prefab leaves the
    // slot with no skin instead of a reference to the destroyed one.
    slot->skin.Reset();
    if (levelIndex < 0 || levelIndex >= static_cast<int>(carriageTemplate->levels.size())) {
        return;
    }
    const auto& prefab = carriageTemplate->levels[static_cast<std::size_t>(levelIndex)].skinPrefab;
    if (prefab != nullptr) {
        slot->skin = &Kestrel::Engine::Instantiate(*prefab, &holder);
    }
}

}  // namespace Cobbleton::Home
