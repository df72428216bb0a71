/*
 * Carries a construction site's payment from loading the price to the completion event. The load
 * turns the settings' items into template entities, while the amounts still owed are filled
 * straight from the settings and do not wait for it. A run started by Activate moves resources
 * from the inventory into the paid amounts, lowers the owed ones and refreshes the balloon after
 * each paying step. One cancellation source both marks a run as active and ends it. Completion is
 * raised separately, from the animator's event, once nothing is owed.
 */
#include "buildings/construction/ConstructionModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "items/animation/ResourceDynamicPickupAnimator.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemDataModels.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/loaders/ItemTemplateRequestSystem.h"
#include "platform/async/FrameWaits.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "stages/components/IsLoadingFlag.h"
#include "units/player/PlayerComponents.h"
#include "platform/ecs/World.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Buildings {

namespace {

// The run's count grows by the curve value each time an entry takes part; it saturates at the
// integer range, and a value that is not a number counts as 0.
int NextCount(float curveValue, float multiplier, int count) {
    // With a curve value of 2, a multiplier of 1.5 and a count of 4 this gives 7. The conversion
    // below drops the fraction, so 0.5 added to a count of 1 leaves it at 1.
    const float value = curveValue * multiplier + static_cast<float>(count);
    if (std::isnan(value)) {
        return 0;
    }
    // The largest int rounds up to 2147483648 as a float, one past the range, so the comparison
    // must include equality: converting that value to int would be undefined.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

}  // namespace

ConstructionModel::ConstructionModel(std::shared_ptr<const ConstructionSettings> settings, std::string constructionId)
    : settings(settings ? std::move(settings) : std::make_shared<const ConstructionSettings>()),
      constructionId(std::move(constructionId)) {
    // Nothing is loaded here, so the load counts as ended at once; ConstructionView polls this
    // flag before restoring and would otherwise wait forever.
    settingsCreationData->loadEnded = true;
}

ConstructionModel::ConstructionModel(Kestrel::Di::InjectionConstructor, std::string constructionId,
                                     std::shared_ptr<ConstructionSettings> settings,
                                     std::shared_ptr<Items::InventoryModel> inventory,
                                     std::shared_ptr<IPriceBalloonSpawner> priceBalloonPool,
                                     std::shared_ptr<Ecs::ICobbleWorld> world,
                                     Kestrel::Engine::Ref<Kestrel::Engine::Transform> priceBalloonParent,
                                     std::shared_ptr<Items::ResourceDynamicPickupAnimator> resourceAnimator,
                                     std::shared_ptr<Quest::QuestEventHandler> questEventHandler,
                                     Kestrel::CancellationToken sessionToken)
    : resourceAnimator(std::move(resourceAnimator)),
      inventoryModel(std::move(inventory)),
      settings(settings ? std::move(settings) : std::make_shared<ConstructionSettings>()),
      sessionToken(std::move(sessionToken)),
      world(std::move(world)),
      priceBalloonPool(std::move(priceBalloonPool)),
      priceBalloonParent(priceBalloonParent),
      questEventHandler(std::move(questEventHandler)),
      constructionId(std::move(constructionId)) {
    // The parameters share their names with the members and were moved from above, so this-> is
    // required: the bare world would be an empty pointer here.
    if (!this->world) {
        settingsCreationData->loadEnded = true;
    } else {
        // The load gets shared pointers and copies instead of the model, and delivers through
        // settingsCreationData, which both sides own.
        LoadPrice(this->world, this->settings, this->constructionId, settingsCreationData, this->sessionToken).Forget();
    }
}

ConstructionModel::~ConstructionModel() {
    // The listener on the animator's event captures this and must be gone before the model is. The
    // listening flag keeps the removal to one time when Dispose has already run.
    Dispose();
}

// Touches nothing of the model: the load may end (cancelled with the world's channels) after the
// model is gone.
Kestrel::Task<> ConstructionModel::LoadPrice(std::shared_ptr<Ecs::ICobbleWorld> world,
                                             std::shared_ptr<const ConstructionSettings> settings,
                                             std::string siteId,
                                             std::shared_ptr<ConstructionSettingsCreationData> result,
                                             Kestrel::CancellationToken sessionToken) {
    // The flag entity exists from before the first await until every request has been settled, so
    // the loading state covers the whole wait.
    Kestrel::Ecs::World& ecs = world->Get();
    const Kestrel::Ecs::Entity loading = ecs.CreateEntity();
    ecs.GetStash<Stages::IsLoadingFlag>().Set(loading, {});
    // Every template is asked for at once; an entry without an item is skipped.
    struct Request {
        Items::CountedItem entry;
        Kestrel::Task<Kestrel::Ecs::Entity> task;
    };
    std::vector<Request> requests;
    for (const auto& entry : settings->buildCostData) {
        if (!entry.item) {
            continue;
        }
        requests.push_back({entry, Items::RequestItemTemplate(ecs, entry.item)});
    }
    std::vector<Items::CountedEntityItem> loaded;
    bool failed = false;
    for (auto& request : requests) {
        const std::string& itemId = request.entry.item->Id();
        try {
            // A cancelled request comes back as an empty optional instead of an exception, which
            // lets the loop below tell a lapse from a real failure.
            std::optional<Kestrel::Ecs::Entity> item = co_await request.task.SuppressCancellation();
            // A site made with the stage's scene asks before the stage's systems are in: the
            // request lapses unserved, so it is asked again each frame while the session lasts.
            while (!item && !sessionToken.IsCancellationRequested() && !ecs.IsDisposed()) {
                co_await Kestrel::NextFrame(sessionToken).SuppressCancellation();
                // The session or the world may have ended during the wait for the frame, so both
                // are checked again before the world is used for another request.
                if (sessionToken.IsCancellationRequested() || ecs.IsDisposed()) {
                    break;
                }
                auto answer = Items::RequestItemTemplate(ecs, request.entry.item);
                item = co_await answer.SuppressCancellation();
            }
            if (item) {
                loaded.emplace_back(*item, request.entry.count);
                continue;
            }
            Kestrel::Engine::Debug::LogWarning(
                fmt::format("Construction {}: loading the item {} was cancelled", siteId, itemId));
        } catch (const std::exception& error) {
            Kestrel::Engine::Debug::LogError(
                fmt::format("Construction {}: loading the item {} failed: {}", siteId, itemId, error.what()));
        }
        // Reached after a cancellation or an error; a loaded item has already continued with the
        // next request.
        failed = true;
    }
    if (ecs.IsAlive(loading)) {
        ecs.DisposeEntity(loading);
    }
    // The price is published whole or not at all. If one of three items fails, buildCost stays
    // empty, so neither the balloon nor a payment run works from a partial price.
    if (!failed) {
        result->buildCost = std::move(loaded);
    }
    // Set last, so whoever sees the flag also finds the finished price, and set after a failure
    // too, so nobody waits for a load that is over.
    result->loadEnded = true;
}

void ConstructionModel::Initialize() {
    for (const auto& entry : settings->buildCostData) {
        if (!entry.item) {
            continue;
        }
        // The check looks in costLeft itself, so Initialize has to run once and before SetState:
        // an entry already filled in by either would be taken for a duplicate.
        if (costLeft.contains(entry.item->Id())) {
            throw Kestrel::ArgumentException(fmt::format("Construction {}: the item {} is listed twice in its price",
                                                         constructionId, entry.item->Id()));
        }
        costLeft.insert_or_assign(entry.item->Id(), std::max(0, entry.count));
    }
    // IsRunning reads the source's validity, so the model starts out with no run in progress.
    cancellationTokenSource.Cancel();
    if (resourceAnimator && !listening) {
        listening = true;
        viewsCompletionSubscription =
            resourceAnimator->OnViewsFollowCompletion().Add([this] { OnViewsFollowCompletion(); });
    }
}

void ConstructionModel::Dispose() {
    cancellationTokenSource.Cancel();
    if (listening) {
        listening = false;
        resourceAnimator->OnViewsFollowCompletion().Remove(viewsCompletionSubscription);
    }
}

void ConstructionModel::OnViewsFollowCompletion() {
    // The animator's event can arrive while part of the price is still owed, for example when the
    // player left halfway; the model then keeps listening.
    if (!IsPaidOff() || !listening) {
        return;
    }
    // The listener is dropped before the event is raised, so completion happens once, and a
    // handler that disposes the model does not remove the subscription a second time.
    listening = false;
    resourceAnimator->OnViewsFollowCompletion().Remove(viewsCompletionSubscription);
    OnComplete.Raise();
}

void ConstructionModel::SetState(const CostMap& paid) {
    for (const auto& [id, amount] : paid) {
        if (amount < 0) {
            Kestrel::Engine::Debug::LogWarning(
                fmt::format("Construction {}: a saved payment of {} below 0 ({}) counts as 0", constructionId, id, amount));
        }
        // Paid amounts accumulate over calls, while the remainder below is worked out from this
        // call's argument alone. Ids outside the price are kept in costPaid but have no effect on
        // what is left.
        costPaid[id] += std::max(0, amount);
    }
    for (const auto& entry : settings->buildCostData) {
        if (!entry.item) {
            continue;
        }
        const auto given = paid.find(entry.item->Id());
        const int amount = given != paid.end() ? std::max(0, given->second) : 0;
        // For a price of 5, a payment of 3 leaves 2, a payment of 8 leaves 0 and a payment of -4
        // leaves 5.
        costLeft.insert_or_assign(entry.item->Id(), std::max(0, entry.count - amount));
    }
    Show();
}

std::vector<Items::CountedEntityItem> ConstructionModel::EntityCostLeft() const {
    std::vector<Items::CountedEntityItem> left;
    left.reserve(settingsCreationData->buildCost.size());
    // Walks the loaded price, so the result is empty until the load has delivered one, even though
    // costLeft is already filled.
    for (const auto& entry : settingsCreationData->buildCost) {
        const auto found = costLeft.find(entry.Id());
        left.emplace_back(entry.item, found != costLeft.end() ? found->second : 0);
    }
    return left;
}

bool ConstructionModel::IsPaidOff() const {
    return std::all_of(costLeft.begin(), costLeft.end(), [](const auto& entry) { return entry.second == 0; });
}

void ConstructionModel::Show() {
    // After the last payment this returns without touching the balloon, which keeps its previous
    // prices until Activate calls Hide.
    if (IsPaidOff() || !priceBalloonPool) {
        return;
    }
    const std::vector<Items::CountedEntityItem> prices = EntityCostLeft();
    if (priceBalloon) {
        priceBalloonPool->SetPrices(*priceBalloon, prices, priceBalloonParent.Get());
    } else {
        priceBalloon = priceBalloonPool->Spawn(prices, priceBalloonParent.Get(), resourceAnimator.get());
    }
}

void ConstructionModel::Hide() {
    cancellationTokenSource.Cancel();
    if (priceBalloon) {
        // The pool needs no check: a balloon can only have come from Show, which returns early
        // without a pool.
        priceBalloonPool->Despawn(priceBalloon);
        priceBalloon.reset();
    }
}

Kestrel::Task<> ConstructionModel::Activate(Kestrel::Ecs::Entity activator) {
    // A valid source means a run is in progress; a second run beside it would draw on the same
    // inventory and the same remaining price.
    if (!world || cancellationTokenSource.IsValid() || IsPaidOff()) {
        co_return;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    // Only the player's unit pays with the player's inventory.
    if (!ecs.IsAlive(activator) || !ecs.GetStash<Units::PlayerUnit>().Has(activator)) {
        co_return;
    }
    const Items::PickupTransformComponent* pickup = ecs.GetStash<Items::PickupTransformComponent>().TryGet(activator);
    // Without an output transform the payments would have nothing to be sent with, and Construct
    // ends a run whose transform is gone.
    if (pickup == nullptr || pickup->outputTransform.Get() == nullptr) {
        co_return;
    }
    // Kept alive by the run: the container may let go of the model while it pays.
    const std::shared_ptr<ConstructionModel> self = weak_from_this().lock();
    cancellationTokenSource.CancelAndReload(sessionToken);
    // Copied before the await: pickup points into the component stash, which can change while the
    // run spans many frames.
    const Kestrel::Engine::Ref<Kestrel::Engine::Transform> output = pickup->outputTransform;
    const bool built = co_await Construct(output, cancellationTokenSource.Token());
    if (built) {
        // Hide also cancels the source, so IsRunning turns false after a finished run.
        Hide();
    }
}

void ConstructionModel::Deactivate() {
    // Interrupts the delay Construct is waiting in. The balloon stays, and what has been paid so
    // far remains paid.
    cancellationTokenSource.Cancel();
}

Kestrel::Task<bool> ConstructionModel::Construct(Kestrel::Engine::Ref<Kestrel::Engine::Transform> activator,
                                                 Kestrel::CancellationToken token) {
    const bool isConstructed = true;
    float currentTime = 0;
    // One count serves every item and step of a run and starts over with the next run, so leaving
    // the zone resets the rate.
    int count = 1;
    // A step of 0.1 seconds becomes 100 milliseconds; a negative one becomes 0.
    const int stepMilliseconds = static_cast<int>(std::lround(std::max(0.0f, settings->stepTime) * 1000.0f));
    while (true) {
        if (token.IsCancellationRequested() || IsPaidOff()) {
            co_return isConstructed;
        }
        // Also ends the run when the activator's object goes (a stuck site otherwise: its balloon
        // keeps the price and the next zone entry starts a new run).
        const bool cancelled =
            co_await Kestrel::Delay(stepMilliseconds, Kestrel::DelayType::DeltaTime, token).SuppressCancellation();
        if (cancelled || activator.Get() == nullptr) {
            if (!cancelled) {
                cancellationTokenSource.Cancel();
            }
            co_return false;
        }
        // Time advances by the nominal step, not by the measured delay, so a step of 0.1 reads the
        // curve at about 0.1, 0.2, 0.3 and so on.
        currentTime += settings->stepTime;
        bool paid = false;
        for (const auto& entry : settingsCreationData->buildCost) {
            const std::string id = entry.Id();
            const int available = inventoryModel ? inventoryModel->GetItemCount(id) : 0;
            const auto left = costLeft.find(id);
            // An item that is out of stock or already paid is passed over without raising the
            // count.
            if (available <= 0 || left == costLeft.end() || left->second <= 0) {
                continue;
            }
            // With a constant curve of 1, a multiplier of 1 and two items in good supply, the
            // first step pays 2 of one and 3 of the other, the next step 4 and 5.
            count = NextCount(settings->animationCurve.Evaluate(currentTime), settings->multiplier, count);
            // With 3 in stock, a count of 5 and 4 left, 3 are paid. The limits keep both the stock
            // and the remainder from going below 0.
            const int amount = std::min(available, std::min(count, left->second));
            // A zero or negative curve can bring the count to 0 or less; such a step takes
            // nothing.
            if (amount < 1) {
                continue;
            }
            inventoryModel->RemoveItem(id, amount, Items::SpendResourceType::Build, constructionId, false);
            if (resourceAnimator) {
                const Items::ItemTemplate* itemTemplate = entry.Template();
                Kestrel::Engine::Transform* skin =
                    itemTemplate != nullptr && itemTemplate->prefab ? &itemTemplate->prefab->GetTransform() : nullptr;
                // The flight is not awaited, so payments go on while earlier ones are in the air;
                // OnViewsFollowCompletion picks up their end.
                resourceAnimator->SendResource(skin, *activator.Get(), id).Forget();
            }
            // Both maps are updated before the event is raised, because ConstructionView saves
            // CostPaid from inside its handler.
            left->second -= amount;
            costPaid[id] += amount;
            OnCostsChanged.Raise();
            paid = true;
        }
        // The loop's top has ruled out a paid-off price, so this is the step that settled it. The
        // event goes out at payment, while the view sends its own, with true, on completion.
        if (IsPaidOff() && questEventHandler) {
            questEventHandler->FireEvent(Quest::BuildObjectEvent(constructionId, false));
        }
        if (paid) {
            Show();
        }
    }
}

}  // namespace Cobbleton::Buildings
