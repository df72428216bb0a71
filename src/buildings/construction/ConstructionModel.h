#pragma once

#include <memory>
#include <string>
#include <vector>

#include "buildings/construction/ConstructionSettings.h"
#include "core/ReloadableCancellationTokenSource.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/base/IDisposable.h"
#include "platform/base/OrderedDictionary.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Items {
class InventoryModel;
class ResourceDynamicPickupAnimator;
}  // namespace Cobbleton::Items
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Quest {
class QuestEventHandler;
}
namespace Cobbleton::Ui {
class PriceBalloon;
}

namespace Cobbleton::Cheats {
class TileDebug;
}

namespace Cobbleton::Buildings {

// The loaded price: the template entity of every entry of the settings' price, in their order.
struct ConstructionSettingsCreationData {
    std::vector<Items::CountedEntityItem> buildCost;
    // The load has ended (however it ended): a restore may show the price now.
    bool loadEnded = false;
};

// The balloons a site shows its price in (the UI's PriceBalloon pool, behind an interface so that
// this library does not need the pool's header).
class IPriceBalloonSpawner {
public:
    virtual ~IPriceBalloonSpawner() = default;
    virtual std::shared_ptr<Ui::PriceBalloon> Spawn(const std::vector<Items::CountedEntityItem>& prices,
                                                    Kestrel::Engine::Transform* parent,
                                                    Items::ResourceDynamicPickupAnimator* animator) = 0;
    virtual void SetPrices(Ui::PriceBalloon& balloon, const std::vector<Items::CountedEntityItem>& prices,
                           Kestrel::Engine::Transform* parent) = 0;
    virtual void Despawn(const std::shared_ptr<Ui::PriceBalloon>& balloon) = 0;
};

// A construction site's price and its payment: while the player's unit stands in the site's zone
// a run takes the player's resources step by step at a growing rate, flies every payment into the
// site and completes once the price is paid off and the last payment has landed.
class ConstructionModel : public Kestrel::Di::IInitializable,
                          public Kestrel::IDisposable,
                          public std::enable_shared_from_this<ConstructionModel> {
public:
    using CostMap = Kestrel::OrderedDictionary<std::string, int>;
    using Interfaces = Kestrel::Di::Types<Kestrel::Di::IInitializable, Kestrel::IDisposable>;
    using Dependencies =
        Kestrel::Di::Inject<Kestrel::Di::InjectionConstructor, std::string, std::shared_ptr<ConstructionSettings>,
                            Kestrel::Di::Optional<Items::InventoryModel>, Kestrel::Di::Optional<IPriceBalloonSpawner>,
                            Kestrel::Di::Optional<Ecs::ICobbleWorld>, Kestrel::Engine::Ref<Kestrel::Engine::Transform>,
                            Kestrel::Di::Optional<Items::ResourceDynamicPickupAnimator>,
                            Kestrel::Di::Optional<Quest::QuestEventHandler>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;

    // A site without services (nothing is loaded, no run starts): tiles' tests.
    ConstructionModel(std::shared_ptr<const ConstructionSettings> settings, std::string constructionId);
    // Starts loading the price (the stage counts as loading until it is done).
    ConstructionModel(Kestrel::Di::InjectionConstructor, std::string constructionId,
                      std::shared_ptr<ConstructionSettings> settings, std::shared_ptr<Items::InventoryModel> inventory,
                      std::shared_ptr<IPriceBalloonSpawner> priceBalloonPool, std::shared_ptr<Ecs::ICobbleWorld> world,
                      Kestrel::Engine::Ref<Kestrel::Engine::Transform> priceBalloonParent,
                      std::shared_ptr<Items::ResourceDynamicPickupAnimator> resourceAnimator,
                      std::shared_ptr<Quest::QuestEventHandler> questEventHandler,
                      Kestrel::CancellationToken sessionToken);
    ~ConstructionModel() override;

    // Fills what is left from the price; an item listed twice throws, naming the site and the item.
    void Initialize() override;
    // Ends the run and stops listening to the animator.
    void Dispose() override;

    // Adds the amounts to what is paid and recomputes what is left from the price; shows the balloon.
    void SetState(const CostMap& paid);
    // Starts a payment run for the player's unit, unless one runs or the price is paid off.
    virtual Kestrel::Task<> Activate(Kestrel::Ecs::Entity activator);
    virtual void Deactivate();
    // The run: true when it ended with the price paid off, false when cancelled or the activator went.
    Kestrel::Task<bool> Construct(Kestrel::Engine::Ref<Kestrel::Engine::Transform> activator,
                                  Kestrel::CancellationToken token);
    // Shows or refreshes the balloon with what is left (nothing once paid off).
    void Show();
    // Ends the run and returns the balloon.
    void Hide();

    const CostMap& CostLeft() const { return costLeft; }
    const CostMap& CostPaid() const { return costPaid; }
    const std::vector<Items::CountedEntityItem>& BuildCost() const { return settingsCreationData->buildCost; }
    // Every loaded entry with what is left of it (zeros included).
    std::vector<Items::CountedEntityItem> EntityCostLeft() const;
    // Every entry of what is left is 0 (so also with no price).
    bool IsPaidOff() const;
    bool HasBuildingZones() const { return !settings->isUnlocked; }
    bool ForceShowBuildZones() const { return settings->forceShowBuildZones; }
    const std::string& ConstructionId() const { return constructionId; }
    // A run is in progress.
    bool IsRunning() const { return cancellationTokenSource.IsValid(); }
    bool IsBalloonShown() const { return priceBalloon != nullptr; }
    // The price's load has ended (at once for a site without services).
    bool IsPriceLoaded() const { return settingsCreationData->loadEnded; }

    // Raised once, when the price is paid off and no payment is left in flight.
    Kestrel::Event<> OnComplete;
    // Raised after every payment of one item.
    Kestrel::Event<> OnCostsChanged;

private:
    // The console's tile commands open a site at once through it.
    friend class Cheats::TileDebug;

    static Kestrel::Task<> LoadPrice(std::shared_ptr<Ecs::ICobbleWorld> world,
                                     std::shared_ptr<const ConstructionSettings> settings, std::string siteId,
                                     std::shared_ptr<ConstructionSettingsCreationData> result,
                                     Kestrel::CancellationToken sessionToken);
    void OnViewsFollowCompletion();

    std::shared_ptr<Items::ResourceDynamicPickupAnimator> resourceAnimator;
    std::shared_ptr<Items::InventoryModel> inventoryModel;
    std::shared_ptr<const ConstructionSettings> settings;
    Kestrel::CancellationToken sessionToken;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<IPriceBalloonSpawner> priceBalloonPool;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> priceBalloonParent;
    std::shared_ptr<Quest::QuestEventHandler> questEventHandler;
    Kestrel::ReloadableCancellationTokenSource cancellationTokenSource;
    std::shared_ptr<Ui::PriceBalloon> priceBalloon;
    std::shared_ptr<ConstructionSettingsCreationData> settingsCreationData =
        std::make_shared<ConstructionSettingsCreationData>();
    CostMap costLeft;
    CostMap costPaid;
    std::string constructionId;
    Kestrel::EventSubscription viewsCompletionSubscription;
    bool listening = false;
};

}  // namespace Cobbleton::Buildings
