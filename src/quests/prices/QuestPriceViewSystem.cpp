/*
 * Keeps the price panels in step with what the current quest costs. Quest activation, a changed
 * player storage or a flagged panel leads to UpdateView, which gets the list from TryGetPrice and
 * fits the views of each panel to it. A finished quest, or one without a price, leads to
 * ClearView. Views are borrowed from the pool and listed in panel.views, so a view has to leave
 * that list when it is despawned.
 */
#include "quests/prices/QuestPriceViewSystem.h"

#include "buildings/components/BuildingComponents.h"
#include "buildings/conditions/TransformerItemPriceCondition.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/receivers/ItemReceiver.h"
#include "platform/ecs/World.h"
#include "quests/IQuestService.h"
#include "quests/data/QuestModel.h"
#include "quests/trackers/Trackers.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "units/components/PlayerComponents.h"
#include "world/common/CommonTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Quest {

using Kestrel::Ecs::Entity;

QuestPriceViewSystem::QuestPriceViewSystem(std::shared_ptr<IQuestService> questService,
                                           std::shared_ptr<QuestPriceView::Pool> pool,
                                           std::shared_ptr<Stages::IWorldObjectRegistry> registry)
    : questService(std::move(questService)), pool(std::move(pool)), registry(std::move(registry)) {}

void QuestPriceViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    panels = &world.Filter().With<QuestPricePanel>().Build();
    flaggedPanels = &world.Filter().With<QuestPricePanel>().With<Ecs::Common::ShouldUpdateFlag>().Build();
    changedPlayerStorages = &world.Filter()
                                 .With<Units::PlayerUnitStateComponent>()
                                 .With<Items::ItemStorage>()
                                 .With<Items::ItemStorageChangedFrame>()
                                 .Build();
    workshops = &world.Filter().With<Buildings::WorkshopComponent>().Build();
    // Subscribed after the filters are built, because the handlers walk them. Both handlers
    // capture this, so Dispose has to remove them before the system is destroyed.
    activatedSubscription =
        questService->OnQuestActivated().Add([this](std::shared_ptr<QuestModel>, bool) { UpdateView(); });
    finishedSubscription = questService->OnQuestFinished().Add([this] { ClearView(); });
}

void QuestPriceViewSystem::Dispose() {
    if (questService) {
        questService->OnQuestActivated().Remove(activatedSubscription);
        questService->OnQuestFinished().Remove(finishedSubscription);
    }
    activatedSubscription = {};
    finishedSubscription = {};
}

void QuestPriceViewSystem::OnUpdate(float) {
    // One flagged panel is enough to refresh all panels, since UpdateView works on the whole set.
    if (!changedPlayerStorages->IsEmpty() || !flaggedPanels->IsEmpty()) {
        UpdateView();
    }
}

void QuestPriceViewSystem::ClearView() {
    // The filter is null until OnAwake has run, and there are no views to give back before that.
    if (panels == nullptr) {
        return;
    }
    auto& stash = World()->GetStash<QuestPricePanel>();
    for (const Entity entity : *panels) {
        QuestPricePanel& panel = stash.Get(entity);
        // Views go back to the pool before the list is cleared, as the list is what names them. If
        // they stayed listed, a later UpdateView would write to views the pool may have handed out
        // again.
        for (const std::shared_ptr<QuestPriceView>& view : panel.views) {
            pool->Despawn(view);
        }
        panel.views.clear();
    }
}

void QuestPriceViewSystem::UpdateView() {
    const std::shared_ptr<QuestModel> quest = questService->CurrentQuest();
    // TryGetPrice comes last, so it isn't run for a missing or completed quest. When it returns
    // false the panels are cleared, so the price of an earlier quest doesn't stay on screen.
    if (!quest || quest->IsCompleted() || !TryGetPrice(*quest, price)) {
        ClearView();
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<QuestPricePanel>();
    auto& templates = world.GetStash<Items::ItemTemplate>();
    for (const Entity entity : *panels) {
        QuestPricePanel& panel = stash.Get(entity);
        // Views are reused by position. With 2 price items and 1 view, the first is refilled and
        // one is spawned; with 3 views, two are refilled and the loop below despawns the third.
        for (std::size_t i = 0; i < price.size(); ++i) {
            const Items::CountedEntityItem& item = price[i];
            // An item that is dead or has no template still gets a view, with a null icon, so that
            // views and price items keep the same positions.
            const Items::ItemTemplate* itemTemplate = item.item.IsAlive() ? templates.TryGet(item.item) : nullptr;
            std::shared_ptr<Kestrel::Engine::Sprite> icon = itemTemplate ? itemTemplate->icon : nullptr;
            if (i < panel.views.size()) {
                panel.views[i]->SetData(icon, item.count);
            } else {
                panel.views.push_back(pool->Spawn(panel.root.Get(), std::move(icon), item.count));
            }
        }
        while (panel.views.size() > price.size()) {
            pool->Despawn(panel.views.back());
            panel.views.pop_back();
        }
    }
}

// Chooses the source of the price by the type of the completion tracker. False means another type
// of tracker or no usable object. True can come with an empty list, and UpdateView then removes
// the views from the panels. The output is cleared first because the caller passes the same vector
// again and again.
bool QuestPriceViewSystem::TryGetPrice(const QuestModel& quest, std::vector<Items::CountedEntityItem>& out) {
    out.clear();
    Kestrel::Ecs::World& world = *World();
    Trackers::IProgressTracker& tracker = quest.CompletionTracker();
    if (const auto* transformer = dynamic_cast<const Trackers::UpgradeTransformerTracker*>(&tracker)) {
        const std::vector<Entity>* entities = nullptr;
        if (!registry || !registry->TryGet(transformer->TransformerModelId(), entities) || entities == nullptr) {
            return false;
        }
        auto& transformers = world.GetStash<Buildings::TransformerComponent>();
        auto& owners = world.GetStash<Ecs::Handlers::HandlerOwnerComponent>();
        auto& conditions = world.GetStash<Ecs::Conditions::ConditionComponent>();
        auto& zones = world.GetStash<Buildings::ResourceStorageInputZone>();
        for (const Entity entity : *entities) {
            const auto* building = entity.IsAlive() ? transformers.TryGet(entity) : nullptr;
            const auto* owner = entity.IsAlive() ? owners.TryGet(entity) : nullptr;
            // The current level selects the handler: with 3 handlers, indexes 0 to 2 pass and 3 is
            // skipped. A negative index is ruled out before the cast, which would turn -1 into a
            // huge unsigned number.
            if (building == nullptr || owner == nullptr || building->currentLevelIndex < 0 ||
                static_cast<std::size_t>(building->currentLevelIndex) >= owner->handlers.size()) {
                continue;
            }
            const Entity handler = owner->handlers[static_cast<std::size_t>(building->currentLevelIndex)];
            const auto* handlerConditions = handler.IsAlive() ? conditions.TryGet(handler) : nullptr;
            const Buildings::TransformerItemPriceCondition* priceCondition = nullptr;
            if (handlerConditions != nullptr) {
                // The first item price condition found is used. The assignment inside the test
                // leaves the pointer null when the list holds none.
                for (const auto& condition : handlerConditions->conditions) {
                    if ((priceCondition = dynamic_cast<const Buildings::TransformerItemPriceCondition*>(condition.get()))) {
                        break;
                    }
                }
            }
            // Moves on instead of giving up, since another entity registered under the same model
            // id may still have a price.
            if (priceCondition == nullptr || priceCondition->GetPrice().empty()) {
                continue;
            }
            const Entity input = building->storageInputEntity;
            const auto* zone = input.IsAlive() ? zones.TryGet(input) : nullptr;
            if (zone == nullptr) {
                continue;
            }
            for (const auto& [id, item] : priceCondition->GetPrice()) {
                // An item with no entry in the zone's stock is left out of the list. For the
                // others the difference is reported: a price of 10 with 4 in stock gives 6, and
                // with 12 in stock gives -2, which the view shows as a check mark.
                auto stock = zone->limitedResources.find(id);
                if (stock != zone->limitedResources.end()) {
                    out.emplace_back(item.item, item.count - stock->second.TotalCount());
                }
            }
            // The first building that passes every test decides the price; the rest are not added
            // to it.
            return true;
        }
        return false;
    }
    if (const auto* chest = dynamic_cast<const Trackers::OpenChestTracker*>(&tracker)) {
        const std::vector<Entity>* entities = nullptr;
        if (!registry || !registry->TryGet(chest->ChestId(), entities) || entities == nullptr) {
            return false;
        }
        auto& chests = world.GetStash<Buildings::ChestComponent>();
        auto& receivers = world.GetStash<Items::ItemReceiver>();
        for (const Entity entity : *entities) {
            const auto* component = entity.IsAlive() ? chests.TryGet(entity) : nullptr;
            // The component's own id is compared as well, so an entity listed under this id but
            // carrying another chest id is passed over. The receiver is required because the
            // remaining price is read through its aspect below.
            if (component == nullptr || component->id != chest->ChestId() || !receivers.Has(entity)) {
                continue;
            }
            // The chest is its own giver here: what is left of the price, whoever pays it.
            world.GetAspectFactory<Items::ItemReceiverAspect>().Get(entity).GetRemainItems(entity, entity, remain);
            for (const Items::ReceivedItemData& data : remain) {
                out.push_back(data.item);
            }
            return true;
        }
        return false;
    }
    if (const auto* upgrade = dynamic_cast<const Trackers::UpgradeItemTracker*>(&tracker)) {
        auto& stash = world.GetStash<Buildings::WorkshopComponent>();
        for (const Entity entity : *workshops) {
            for (const auto& level : stash.Get(entity).levels) {
                for (const auto& recipe : level.recipes) {
                    if (recipe.itemId != upgrade->ItemId()) {
                        continue;
                    }
                    // Prices are looked up by the tracker's level, and a recipe for the right item
                    // without that level doesn't end the search. The price is copied as listed,
                    // with nothing subtracted for items already held.
                    if (auto entry = recipe.price.find(upgrade->Level()); entry != recipe.price.end()) {
                        out = entry->second;
                        return true;
                    }
                }
            }
        }
    }
    // Reached for a tracker of another type and also when no workshop recipe matches the item and
    // level; either way UpdateView clears the panels.
    return false;
}

}  // namespace Cobbleton::Quest
