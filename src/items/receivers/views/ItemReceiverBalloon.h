#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "items/components/CountedItems.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Ui {
class Billboard;
class ItemView;
}  // namespace Cobbleton::Ui

namespace Cobbleton::Items {

struct ReceivedItemData;

// One required item of a receiver's balloon: icon and count still missing, a check mark once
// delivered, a blocked background while the player holds none of it.
class ItemReceiverPriceView final : public Kestrel::Engine::Component {
public:
    // Spawned with (parent, item with its required count).
    class Pool final : public Kestrel::Di::ObjectMemoryPool<ItemReceiverPriceView, Kestrel::Engine::Transform*,
                                                            const CountedEntityItem&> {
    protected:
        void Reinitialize(const std::shared_ptr<ItemReceiverPriceView>& item, Kestrel::Engine::Transform* parent,
                          const CountedEntityItem& price) override;
        void OnDespawned(const Item& item) override;
    };

    // "itemView", "blockedBackground", "checkmark".
    static void DeclareFields(Kestrel::Engine::FieldList<ItemReceiverPriceView>& fields);

    void OnSpawned(Kestrel::Engine::Transform* parent, const CountedEntityItem& price);
    // Shows the missing count; a complete item is done and never blocked.
    void UpdatePrice(const ReceivedItemData& data);
    void SetDone(bool value);
    void SetAvailable(bool value);
    void OnDespawned();

    bool IsDone() const { return done; }
    bool IsAvailable() const { return available; }

    Kestrel::Engine::Ref<Ui::ItemView> itemView;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> blockedBackground;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> checkmark;

private:
    bool done = false;
    bool available = true;
};

using ItemReceiverPriceViewMap = std::unordered_map<std::string, std::shared_ptr<ItemReceiverPriceView>>;

// A receiver's world balloon: one price view per required item, under its target.
class ItemReceiverBalloon final : public Kestrel::Engine::Component {
public:
    // Spawned with (target, price).
    class Pool final : public Kestrel::Di::ObjectMemoryPool<ItemReceiverBalloon, Kestrel::Engine::Transform*,
                                                            const std::vector<CountedEntityItem>&> {
    protected:
        void Reinitialize(const std::shared_ptr<ItemReceiverBalloon>& item, Kestrel::Engine::Transform* target,
                          const std::vector<CountedEntityItem>& price) override;
        void OnDespawned(const Item& item) override;
    };

    // "containerRoot", "billboard" (else the one on the balloon's object).
    static void DeclareFields(Kestrel::Engine::FieldList<ItemReceiverBalloon>& fields);
    void Construct(std::shared_ptr<ItemReceiverPriceView::Pool> viewPool);

    void OnSpawned(Kestrel::Engine::Transform* target, const std::vector<CountedEntityItem>& price);
    // One view per item id: a second entry of an id is logged and skipped.
    void SetPrice(const std::vector<CountedEntityItem>& price);
    // Each element whose item has a view updates it; the others are skipped.
    void UpdatePrice(const std::vector<ReceivedItemData>& remain);
    // Shown again with fresh views for the new price.
    void ResetPrice(const std::vector<CountedEntityItem>& price);
    void SetActive(bool value);
    void OnDespawned();

    const ItemReceiverPriceViewMap& PriceViews() const { return priceViewsById; }

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> containerRoot;
    Kestrel::Engine::Ref<Ui::Billboard> billboard;
    std::shared_ptr<ItemReceiverPriceView::Pool> pool;

private:
    void ReleaseViews();

    ItemReceiverPriceViewMap priceViewsById;
};

// Registers the receiver balloon and its price view by name.
void RegisterItemReceiverViewComponents();

}  // namespace Cobbleton::Items
