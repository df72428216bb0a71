/*
 * Answers questions about one locomotive entity and charges its purchases to the player's storage.
 * Level data comes from the template entity that the base carriage component points to, while
 * lines live on the locomotive itself. The factory setup has to run first, because the other
 * methods go through the stashes and the filter it fills in.
 */
#include "home/locomotive/LocomotiveAspect.h"

#include <algorithm>

#include "buildings/repair/RepairComponents.h"
#include "items/components/ItemStorage.h"
#include "items/storage/ItemStorageAspect.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/Transform.h"
#include "units/components/PlayerComponents.h"

namespace Cobbleton::Home {

void LocomotiveAspect::OnGetAspectFactory(Kestrel::Ecs::World& world) {
    players = &world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ItemStorage>().Build();
    locomotiveStash = &world.GetStash<LocomotiveComponent>();
    brokenStash = &world.GetStash<Buildings::BrokenObjectComponent>();
    lineStash = &world.GetStash<CarriageLine>();
    templateStash = &world.GetStash<CarriageTemplate>();
    baseStash = &world.GetStash<Home::BaseCarriageComponent>();
    locomotiveTemplateStash = &world.GetStash<Home::LocomotiveTemplate>();
    storages = &world.GetAspectFactory<Items::ItemStorageAspect>();
}

int LocomotiveAspect::CarriageModelsCount() const {
    int count = 0;
    for (const auto& level : LocomotiveTemplate().levels) {
        // Entries without a model remain in the level lists but are not counted.
        count += static_cast<int>(std::count_if(level.carriageModels.begin(), level.carriageModels.end(),
                                                [](const CarriageDataModelInfo& info) { return info.model() != nullptr; }));
    }
    return count;
}

const std::vector<CarriageDataModelInfo>& LocomotiveAspect::GetCarriageModels(int levelIndex) const {
    return LocomotiveTemplate().levels.at(static_cast<std::size_t>(levelIndex)).carriageModels;
}

int LocomotiveAspect::GetModelCount(const CarriageDataModelInfo& info) const {
    int count = 0;
    for (const auto& level : LocomotiveTemplate().levels) {
        // Uses the entry equality, so a reserved entry matches only the same model at the same
        // place, and an unreserved one only unreserved entries.
        count += static_cast<int>(std::count(level.carriageModels.begin(), level.carriageModels.end(), info));
    }
    return count;
}

int LocomotiveAspect::GetLevelIndex() const {
    const int level = LevelIndex();
    // While the broken component is present, level 2 counts as 1 and level 0 stays 0.
    return brokenStash->Has(entity) ? std::max(0, level - 1) : level;
}

bool LocomotiveAspect::TryGetNextLevel(CarriageTemplate::Level*& level) const {
    if (IsMaxLevel()) {
        level = nullptr;
        return false;
    }
    // The pointer leads into the template's own list, so writing through it changes the template.
    // With three levels, index 1 yields level 2 and index 2 is already the top.
    level = &Levels()[static_cast<std::size_t>(LevelIndex() + 1)];
    return true;
}

CarriageLine& LocomotiveAspect::GetCarriageLine(CarriageLineProvider::Pool& pool, int lineIndex) const {
    LocomotiveComponent& locomotive = Locomotive();
    for (int i = static_cast<int>(locomotive.carriageLines.size()); i <= lineIndex; ++i) {
        locomotive.carriageLines.push_back(pool.Spawn(locomotive.carriageLineContainer.Get(), i));
    }
    return lineStash->Get(locomotive.carriageLines.at(static_cast<std::size_t>(lineIndex)));
}

bool LocomotiveAspect::TryPurchase(const std::vector<Items::CountedEntityItem>& price,
                                   Items::SpendResourceType spendType, const std::string& originId) const {
    if (players->IsEmpty()) {
        // A purchase before the home player has its storage would otherwise be free.
        Kestrel::Engine::Debug::LogError("Нет хранилища игрока: покупка невозможна");
        return false;
    }
    for (const Kestrel::Ecs::Entity player : *players) {
        const Items::ItemStorageAspect storage = storages->Get(player);
        // The whole price is checked before the first item is removed, so a shortage leaves this
        // storage untouched.
        if (!storage.HasItems(price)) {
            Kestrel::Engine::Debug::LogError("Недостаточно ресурсов для улучшения");
            return false;
        }
        for (const Items::CountedEntityItem& item : price) {
            storage.RemoveItem(item, spendType, originId);
        }
    }
    return true;
}

}  // namespace Cobbleton::Home
