/*
 * Loads everything the locomotive's design refers to and gathers it into two components on one
 * template entity. BuildAsync walks the locomotive levels in order; for each it picks the
 * carriages and reserved places that UnlockLevelIndex assigns to that level, loads their build
 * info side by side, then loads the level's own price and skin. Shared prefabs, icons and the
 * sound follow once the levels are done. Results stay in local objects until the last wait has
 * ended, so the entity is never seen half filled.
 */
#include "home/locomotive/LocomotiveTemplateBuilder.h"

#include <utility>
#include <vector>

#include "audio/AudioCue.h"
#include "core/assets/IAssetLoader.h"
#include "home/carriages/CarriageSkin.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/carriages/CarriageTemplateLoader.h"
#include "home/locomotive/CarriageInfo.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "items/inventory/InventorySettings.h"
#include "platform/async/WhenAll.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Sprite.h"
#include "stages/spawn/CountedItemLoader.h"
#include "stages/train/TrainDataModels.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Home {

namespace {

using Stages::CarriageDataModel;

// Resolves each design entry through Get() and keeps the order of the list. An empty price gives
// an empty list.
std::vector<Items::CountedItem> ItemsOf(const std::vector<Items::CountedItemData>& data) {
    std::vector<Items::CountedItem> items;
    items.reserve(data.size());
    for (const Items::CountedItemData& item : data) {
        items.push_back(item.Get());
    }
    return items;
}

}  // namespace

// Designs count locomotive levels from 1 and the template from 0, so a first carriage level with
// locomotiveLevel 3 gives 2. A missing model or one without levels counts as 0, which puts it on
// the first locomotive level.
int UnlockLevelIndex(const CarriageDataModel* model) {
    if (model == nullptr) {
        return 0;
    }
    const auto& levels = const_cast<CarriageDataModel*>(model)->Levels();
    return levels.empty() ? 0 : levels.front()->locomotiveLevel - 1;
}

LocomotiveTemplateBuilder::LocomotiveTemplateBuilder(std::shared_ptr<Ecs::ICobbleWorld> world,
                                                     std::shared_ptr<CarriageTemplateLoader> carriageLoader,
                                                     std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                                                     std::shared_ptr<Kestrel::IAssetLoader> assetLoader)
    : world(std::move(world)),
      carriageLoader(std::move(carriageLoader)),
      countedItemLoader(std::move(countedItemLoader)),
      assetLoader(std::move(assetLoader)) {}

Kestrel::Task<std::shared_ptr<CarriageBuildInfo>> LocomotiveTemplateBuilder::LoadBuildInfoAsync(
    std::shared_ptr<CarriageDataModel> model, Kestrel::CancellationToken token) {
    // A model without levels also gives null, since the price is read from its first level.
    // Callers store that null beside the carriage, so readers of the build info must expect it.
    if (!model || model->Levels().empty()) {
        co_return nullptr;
    }
    auto info = std::make_shared<CarriageBuildInfo>();
    // The three loads run one after another, and the first to fail ends the method with no partial
    // info returned.
    auto priceLoad = countedItemLoader->LoadAsync(ItemsOf(model->Levels().front()->upgradePrice), token);
    info->price = co_await priceLoad;
    auto iconLoad = assetLoader->LoadAsync<Kestrel::Engine::Sprite>(model->icon.key, token);
    info->icon = co_await iconLoad;
    auto contextLoad = assetLoader->LoadAsync<Kestrel::Engine::Sprite>(model->contextIcon.key, token);
    info->contextIcon = co_await contextLoad;
    co_return info;
}

Kestrel::Task<std::shared_ptr<CarriageBuildInfo>> LocomotiveTemplateBuilder::LoadOfferedAsync(
    std::shared_ptr<CarriageDataModel> model, Kestrel::CancellationToken token) {
    auto templateLoad = carriageLoader->LoadAsync(model, token);
    // The loaded template is not used here; the wait only makes sure it exists before the carriage
    // is offered. If it fails, the build info is not loaded and the whole build fails.
    co_await templateLoad;
    auto infoLoad = LoadBuildInfoAsync(model, token);
    auto info = co_await infoLoad;
    co_return info;
}

Kestrel::Task<> LocomotiveTemplateBuilder::BuildAsync(Kestrel::Ecs::Entity templateEntity,
                                                      std::shared_ptr<Stages::LocomotiveDataModel> model,
                                                      Kestrel::CancellationToken token) {
    LocomotiveTemplate layout;
    CarriageTemplate levels;
    for (std::size_t i = 0; i < model->levels.size(); ++i) {
        const int levelIndex = static_cast<int>(i);
        // The carriages that become buildable at this level, their templates loaded first.
        std::vector<std::shared_ptr<CarriageDataModel>> offered;
        std::vector<Kestrel::Task<std::shared_ptr<CarriageBuildInfo>>> offeredLoads;
        for (const auto& link : model->carriages) {
            std::shared_ptr<CarriageDataModel> carriage = link.Get();
            // Links that resolve to nothing are skipped. A carriage unlocked at locomotiveLevel 2
            // is taken only in the pass with levelIndex 1, and one whose index lies outside the
            // locomotive's levels is offered in no pass.
            if (!carriage || UnlockLevelIndex(carriage.get()) != levelIndex) {
                continue;
            }
            offered.push_back(carriage);
            // The model and its load are added in the same step, so both lists keep matching
            // indexes. The loop below pairs offered[k] with offeredInfos[k] and depends on this.
            auto load = LoadOfferedAsync(carriage, token);
            offeredLoads.push_back(std::move(load));
        }
        auto offeredAll = Kestrel::WhenAll(std::move(offeredLoads));
        std::vector<std::shared_ptr<CarriageBuildInfo>> offeredInfos = co_await offeredAll;
        LocomotiveTemplate::Level level;
        for (std::size_t k = 0; k < offered.size(); ++k) {
            level.carriageModels.emplace_back(offered[k], offeredInfos[k]);
        }
        // The places this level reserves (their carriages' templates load when they are built).
        std::vector<const Stages::ReservedCarriageSlotData*> reserved;
        std::vector<Kestrel::Task<std::shared_ptr<CarriageBuildInfo>>> reservedLoads;
        for (const Stages::ReservedCarriageSlotData& place : model->reservedCarriageSlots) {
            std::shared_ptr<CarriageDataModel> carriage = place.carriage.Get();
            // Unlike the offered carriages, a place with no carriage is kept: the null model gives
            // index 0, so the place lands on the first level with null build info.
            if (UnlockLevelIndex(carriage.get()) != levelIndex) {
                continue;
            }
            // Points into the model's own list, so the model must stay alive and that list
            // unchanged across the wait below. The shared pointer held by this coroutine keeps it
            // alive.
            reserved.push_back(&place);
            reservedLoads.push_back(LoadBuildInfoAsync(carriage, token));
        }
        auto reservedAll = Kestrel::WhenAll(std::move(reservedLoads));
        std::vector<std::shared_ptr<CarriageBuildInfo>> reservedInfos = co_await reservedAll;
        for (std::size_t k = 0; k < reserved.size(); ++k) {
            const Stages::ReservedCarriageSlotData& place = *reserved[k];
            std::shared_ptr<CarriageDataModel> carriage = place.carriage.Get();
            // Reserved places follow the offered carriages in the same list and differ by their
            // SlotInfo. An empty place is never marked prebuilt, whatever the design says, because
            // there is no carriage to put there.
            level.carriageModels.emplace_back(
                carriage, reservedInfos[k],
                SlotInfo::FromPlace(place.locomotiveSlot, carriage != nullptr && place.prebuilt, place.uniqueId));
        }
        // Each pass adds one entry here and one to levels.levels, so the same index means the same
        // locomotive level in both components.
        layout.levels.push_back(std::move(level));

        const Stages::LocomotiveDataModel::Level& own = model->levels[i];
        auto priceLoad = countedItemLoader->LoadAsync(ItemsOf(own.price), token);
        auto price = co_await priceLoad;
        auto skinLoad = assetLoader->LoadAsync<CarriageSkin>(own.skin.key, token);
        auto skin = co_await skinLoad;
        levels.levels.push_back(
            CarriageTemplate::Level{std::move(price), own.upgradeTime, std::move(skin), own.upgradeDescription, 0});
    }
    // From here on the loads belong to the locomotive as a whole. They too run one by one, and a
    // failure in the last still leaves the entity without either component.
    auto windowLoad = assetLoader->LoadAsync<Kestrel::Engine::GameObject>(model->windowModule.key, token);
    levels.windowModulePrefab = co_await windowLoad;
    auto tabLoad = assetLoader->LoadAsync<Kestrel::Engine::GameObject>(model->tabView.key, token);
    levels.tabViewPrefab = co_await tabLoad;
    auto stateLoad = assetLoader->LoadAsync<Kestrel::Engine::GameObject>(model->stateView.key, token);
    levels.stateViewPrefab = co_await stateLoad;
    auto iconLoad = assetLoader->LoadAsync<Kestrel::Engine::Sprite>(model->contextIcon.key, token);
    levels.contextIcon = co_await iconLoad;
    auto soundLoad = assetLoader->LoadAsync<Audio::SfxCue>(model->welcomeSound.key, token);
    levels.welcomeSound = co_await soundLoad;

    auto stubLoad = assetLoader->LoadAsync<Kestrel::Engine::GameObject>(model->carriageStub.key, token);
    layout.carriageStub = co_await stubLoad;
    auto comingSoonLoad = assetLoader->LoadAsync<Kestrel::Engine::GameObject>(model->comingSoonCarriage.key, token);
    layout.comingSoonCarriage = co_await comingSoonLoad;
    auto playerLoad = assetLoader->LoadAsync<Kestrel::Engine::GameObject>(model->playerView.key, token);
    layout.playerPrefab = co_await playerLoad;
    layout.comingSoonHint = model->comingSoonHint;

    levels.modelId = model->Id();
    levels.title = model->title;
    levels.description = model->description;
    // The world is fetched after the last wait, so no reference to it is held while loads are
    // pending. Both components are then set with no wait between them.
    Kestrel::Ecs::World& ecs = world->Get();
    ecs.GetStash<LocomotiveTemplate>().Set(templateEntity, std::move(layout));
    ecs.GetStash<CarriageTemplate>().Set(templateEntity, std::move(levels));
}

}  // namespace Cobbleton::Home
