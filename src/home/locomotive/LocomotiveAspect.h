#pragma once

#include <string>
#include <vector>

#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "items/records/SpendResourceType.h"
#include "items/storage/ItemStorageAspect.h"
#include "platform/ecs/Aspect.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/Stash.h"

namespace Cobbleton::Buildings {
struct BrokenObjectComponent;
}

namespace Cobbleton::Home {

// The typed view over the locomotive entity: its layout, levels, lines and purchases
// (world.GetAspectFactory<LocomotiveAspect>().Get(entity)).
struct LocomotiveAspect : Kestrel::Ecs::Aspect {
    Kestrel::Ecs::Filter* players = nullptr;
    Kestrel::Ecs::Stash<Home::LocomotiveComponent>* locomotiveStash = nullptr;
    Kestrel::Ecs::Stash<Buildings::BrokenObjectComponent>* brokenStash = nullptr;
    Kestrel::Ecs::Stash<CarriageLine>* lineStash = nullptr;
    Kestrel::Ecs::Stash<CarriageTemplate>* templateStash = nullptr;
    Kestrel::Ecs::Stash<Home::BaseCarriageComponent>* baseStash = nullptr;
    Kestrel::Ecs::Stash<Home::LocomotiveTemplate>* locomotiveTemplateStash = nullptr;
    Kestrel::Ecs::AspectFactory<Items::ItemStorageAspect>* storages = nullptr;

    void OnGetAspectFactory(Kestrel::Ecs::World& world);

    const Kestrel::Ecs::Entity& Entity() const { return entity; }
    Home::LocomotiveComponent& Locomotive() const { return locomotiveStash->Get(entity); }
    Home::BaseCarriageComponent& BaseCarriageComponent() const { return baseStash->Get(entity); }
    CarriageTemplate& Template() const { return templateStash->Get(BaseCarriageComponent().templateEntity); }
    Home::LocomotiveTemplate& LocomotiveTemplate() const {
        return locomotiveTemplateStash->Get(BaseCarriageComponent().templateEntity);
    }
    std::vector<CarriageTemplate::Level>& Levels() const { return Template().levels; }
    int LevelIndex() const { return BaseCarriageComponent().currentLevelIndex; }
    CarriageTemplate::Level& Level() const { return Levels().at(static_cast<std::size_t>(LevelIndex())); }
    bool IsMaxLevel() const { return LevelIndex() >= static_cast<int>(Levels().size()) - 1; }
    // Entries with a model over every locomotive level: how many carriages the train can hold.
    int CarriageModelsCount() const;
    const std::vector<CarriageDataModelInfo>& GetCarriageModels(int levelIndex) const;
    // How many entries over every level equal `info`: how often that carriage may stand on the train.
    int GetModelCount(const CarriageDataModelInfo& info) const;
    // The level that counts for requirements: one lower (not below 0) while an upgrade is built.
    int GetLevelIndex() const;
    bool TryGetNextLevel(CarriageTemplate::Level*& level) const;
    // The line, creating the missing lines up to it from the pool.
    CarriageLine& GetCarriageLine(CarriageLineProvider::Pool& pool, int lineIndex) const;
    // Pays from the player's storage. Nothing is paid and false returned when the storage lacks
    // part of the price, or when there is no player storage yet (the first home frames).
    bool TryPurchase(const std::vector<Items::CountedEntityItem>& price, Items::SpendResourceType spendType,
                     const std::string& originId) const;
};

}  // namespace Cobbleton::Home
