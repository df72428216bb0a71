#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "input/tapping/SceneTapping.h"
#include "items/components/CountedItems.h"
#include "platform/base/Event.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "world/records/SignalConditionState.h"

namespace Kestrel::Engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Items {
class InventoryModel;
class ResourceDynamicPickupAnimator;
}  // namespace Cobbleton::Items

namespace Cobbleton::Quest {
class IQuestService;
}

namespace Cobbleton::Ui {

class Billboard;
class ItemView;

// Marker of the balloon views.
class IBalloon {
public:
    virtual ~IBalloon() = default;
};

// One entry of a price balloon: the item's icon and the count still to pay, a dimmed background
// while the player owns none of it, a check mark once paid.
class BalloonPriceView final : public Kestrel::Engine::Component {
public:
    // Spawned with (parent, resource animator or none).
    class Pool final : public Kestrel::Di::ObjectMemoryPool<BalloonPriceView, Kestrel::Engine::Transform*,
                                                            Items::ResourceDynamicPickupAnimator*> {
    protected:
        void Reinitialize(const std::shared_ptr<BalloonPriceView>& item, Kestrel::Engine::Transform* parent,
                          Items::ResourceDynamicPickupAnimator* resourceAnimator) override;
    };

    static void DeclareFields(Kestrel::Engine::FieldList<BalloonPriceView>& fields);
    void Construct(std::shared_ptr<Items::InventoryModel> inventory);

    void OnSpawned(Kestrel::Engine::Transform* parent, Items::ResourceDynamicPickupAnimator* animator);
    void UpdatePrice(const Items::CountedEntityItem& item);
    void SetDoneStatus(bool isDone);
    // Shown exactly when the inventory holds none of the price's item.
    void UpdateBlockedState();
    void SetBlocked(bool isBlocked);

    const Items::CountedEntityItem& Price() const { return price; }
    bool IsItemInputInProgress() const { return isItemInputInProgress; }

    // The item view on the same object (its icon and count).
    Kestrel::Engine::Ref<ItemView> itemView;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> blockedBackground;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> checkmark;
    std::shared_ptr<Items::InventoryModel> inventoryModel;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Listen();
    void StopListening();
    void HandleResourcesUpdate(const Items::CountedEntityItem& item);
    void HandleInputStarted(const std::string& id);
    void HandleInputCompleted(const std::string& id);

    Items::CountedEntityItem price;
    Kestrel::Engine::Ref<Items::ResourceDynamicPickupAnimator> resourceAnimator;
    bool isItemInputInProgress = false;
    bool isListening = false;
    Kestrel::EventSubscription inventorySubscription;
    Kestrel::EventSubscription inputStartedSubscription;
    Kestrel::EventSubscription inputCompletedSubscription;
};

using PriceViewMap = std::unordered_map<std::string, std::shared_ptr<BalloonPriceView>>;

// A world-space balloon listing what is still to be paid into its target.
class PriceBalloon final : public Kestrel::Engine::Component, public IBalloon {
public:
    // Spawned with (prices, target or none, resource animator or none).
    class Pool final
        : public Kestrel::Di::ObjectMemoryPool<PriceBalloon, const std::vector<Items::CountedEntityItem>&,
                                               Kestrel::Engine::Transform*,
                                               Items::ResourceDynamicPickupAnimator*> {
    protected:
        void Reinitialize(const std::shared_ptr<PriceBalloon>& item,
                          const std::vector<Items::CountedEntityItem>& prices,
                          Kestrel::Engine::Transform* target,
                          Items::ResourceDynamicPickupAnimator* animator) override;
        void OnDespawned(const Item& item) override;
    };

    static void DeclareFields(Kestrel::Engine::FieldList<PriceBalloon>& fields);
    void Construct(std::shared_ptr<BalloonPriceView::Pool> viewPool);

    void OnSpawned(const std::vector<Items::CountedEntityItem>& prices, Kestrel::Engine::Transform* target,
                   Items::ResourceDynamicPickupAnimator* animator);
    // Reuses the entry of every item still priced; a repeated item id keeps its first entry.
    void SetPrices(const std::vector<Items::CountedEntityItem>& prices, Kestrel::Engine::Transform* target);
    void SetActive(bool value);
    // Back to the pool's idle state: billboard off, hidden, entries returned.
    void OnDespawned();

    const PriceViewMap* PriceViews() const { return priceViewsById.get(); }
    Items::ResourceDynamicPickupAnimator* ResourceAnimator() const { return resourceAnimator.Get(); }

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> containerRoot;
    Kestrel::Engine::Ref<Billboard> billboard;
    std::shared_ptr<BalloonPriceView::Pool> pool;

private:
    void ReleaseViews();

    std::unique_ptr<PriceViewMap> priceViewsById;
    Kestrel::Engine::Ref<Items::ResourceDynamicPickupAnimator> resourceAnimator;
};

// An icon view (the base of the hint views).
class ImageHintView : public Kestrel::Engine::Component, public IBalloon {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ImageHintView>& fields);

    void OnSpawned(std::shared_ptr<Kestrel::Engine::Sprite> icon, Kestrel::Engine::Transform* parent);

    Kestrel::Engine::Ref<Kestrel::Engine::Image> image;
};

// One signal's icon in a hint balloon; a tap asks the quest service for a hint.
class HintView final : public ImageHintView, public Kestrel::Input::IInputTapHandler {
public:
    // Spawned with (icon or none, quest service, parent).
    class Pool final
        : public Kestrel::Di::ObjectMemoryPool<HintView, std::shared_ptr<Kestrel::Engine::Sprite>,
                                               std::shared_ptr<Quest::IQuestService>,
                                               Kestrel::Engine::Transform*> {
    protected:
        void Reinitialize(const std::shared_ptr<HintView>& item,
                          std::shared_ptr<Kestrel::Engine::Sprite> icon,
                          std::shared_ptr<Quest::IQuestService> questService,
                          Kestrel::Engine::Transform* parent) override;
    };

    static void DeclareFields(Kestrel::Engine::FieldList<HintView>& fields);

    void OnSpawned(std::shared_ptr<Kestrel::Engine::Sprite> icon,
                   std::shared_ptr<Quest::IQuestService> service, Kestrel::Engine::Transform* parent);
    void OnTap(Kestrel::Engine::Vector3 point) override;

    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> noIconFallback;

private:
    void FitImage(const Kestrel::Engine::Sprite& icon);

    std::shared_ptr<Quest::IQuestService> questService;
};

using HintViewMap = std::unordered_map<std::string, std::shared_ptr<HintView>>;

// A world-space balloon with one icon per signal its target still waits for.
class HintBalloon final : public Kestrel::Engine::Component, public IBalloon {
public:
    // Spawned with (signals, target or none).
    class Pool final : public Kestrel::Di::ObjectMemoryPool<HintBalloon, const std::vector<World::Signal>&,
                                                            Kestrel::Engine::Transform*> {
    protected:
        void Reinitialize(const std::shared_ptr<HintBalloon>& item, const std::vector<World::Signal>& signals,
                          Kestrel::Engine::Transform* target) override;
        void OnDespawned(const Item& item) override;
    };

    static void DeclareFields(Kestrel::Engine::FieldList<HintBalloon>& fields);
    void Construct(std::shared_ptr<HintView::Pool> viewPool, std::shared_ptr<Quest::IQuestService> service);

    // A signal id listed twice shows one icon.
    void OnSpawned(const std::vector<World::Signal>& signals, Kestrel::Engine::Transform* target);
    bool TryRemoveHint(const std::string& id);
    void SetActive(bool value);
    void OnDespawned();

    const HintViewMap* SignalViews() const { return signalViewsById.get(); }

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> containerRoot;
    Kestrel::Engine::Ref<Billboard> billboard;
    std::shared_ptr<HintView::Pool> pool;
    std::shared_ptr<Quest::IQuestService> questService;

private:
    void ReleaseViews();

    std::unique_ptr<HintViewMap> signalViewsById;
};

// Registers the balloon views by name.
void RegisterBalloonComponents();

}  // namespace Cobbleton::Ui
