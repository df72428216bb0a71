#pragma once

#include <memory>
#include <optional>

#include "buildings/upgrade/Upgrade.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/BaseWindow.h"

namespace Kestrel::Ecs {
class World;
}
namespace Kestrel::Engine {
class Button;
class Image;
class LocalizeStringEvent;
class Text;
}  // namespace Kestrel::Engine
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Items {
class InventoryModel;
}

namespace Cobbleton::Ui {

// The price button of the upgrade window: the first price entry's icon and count.
class UpgradeButton final : public Kestrel::Engine::Component {
public:
    // "priceIcon", "priceCount".
    static void DeclareFields(Kestrel::Engine::FieldList<UpgradeButton>& fields);

    void SetData(const Items::CountedEntityItem& item, bool isActive);
    // Turns the button off without touching the price shown.
    void SetInteractable(bool isActive);
    bool IsInteractable() const;

    Kestrel::Engine::Ref<Kestrel::Engine::Image> priceIcon;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> priceCount;
    // Found on the same object when the component wakes.
    Kestrel::Engine::Ref<Kestrel::Engine::Button> button;

private:
    void Awake() override;
};

// The upgrade window's content: the improved parameter, its change, the level and the price button.
// Its button's "Upgrade" raises OnUpgradeClicked with the building shown.
class UpgradeBuildingContentView final : public Kestrel::Engine::Component {
public:
    // "parameterName" (a LocalizeStringEvent), "fromValue", "toValue", "level" (texts), "levelFormat"
    // ("{0}" unless set), "upgradeButton".
    static void DeclareFields(Kestrel::Engine::FieldList<UpgradeBuildingContentView>& fields);

    void UpdateData(Kestrel::Ecs::Entity building, const Buildings::UpgradeComponent& upgrade,
                    const Items::InventoryModel* inventory);
    void Upgrade();

    Kestrel::Event<Kestrel::Ecs::Entity>& OnUpgradeClicked() { return onUpgradeClicked; }

    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> parameterName;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> fromValue;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> toValue;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> level;
    std::string levelFormat = "{0}";
    Kestrel::Engine::Ref<UpgradeButton> upgradeButton;
    bool canPurchase = false;

private:
    Kestrel::Ecs::Entity building;
    Kestrel::Event<Kestrel::Ecs::Entity> onUpgradeClicked;
};

// Whether the inventory holds every entry of a price (an empty price is held).
bool HasItems(const Items::InventoryModel& inventory, const std::vector<Items::CountedEntityItem>& price);

// The upgrade offer of the building that carries UpgradeWindowOpenedFlag. Follows the building's
// level while open; at the last level purchasing goes off and the window stays.
class UpgradeBuildingWindow final : public Kestrel::Ui::BaseWindow {
public:
    static constexpr const char* WindowName = "UpgradeBuildingWindow";

    // "upgradeBuildingView"; operations "CloseOnButtonClick", "CloseOnTapOutside".
    static void DeclareFields(Kestrel::Engine::FieldList<UpgradeBuildingWindow>& fields);

    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Ecs::ICobbleWorld>,
                                                      Kestrel::Di::Optional<Items::InventoryModel>>;
    void Construct(std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld, std::shared_ptr<Items::InventoryModel> inventoryModel);

    void Initialize(Kestrel::Ui::WindowContainer& parentContainer) override;
    void HandleData(std::shared_ptr<const Kestrel::Ui::WindowData> data) override;
    void Dispose() override;
    Kestrel::Task<void> OnClose(Kestrel::CancellationToken token) override;

    // Flags the building's upgrade and closes, while the price is still held.
    void Upgrade(Kestrel::Ecs::Entity building);
    void UpdateData(const Buildings::UpgradeComponent& upgrade);
    bool TryGetData(const Buildings::UpgradeComponent*& upgrade) const;
    // The per-frame check (also run by Update while the window is open).
    void Tick();
    void CloseOnButtonClick() { Close(); }
    void CloseOnTapOutside() { Close(); }

    Kestrel::Ecs::Entity Building() const { return entity; }
    int CurrentLevel() const { return currentLevel; }
    bool IsMaxLevel() const { return isMaxLevel; }

    Kestrel::Engine::Ref<UpgradeBuildingContentView> upgradeBuildingView;

private:
    void Update() override;
    void RemoveOpenedFlag();

    std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld;
    std::shared_ptr<Items::InventoryModel> inventoryModel;
    Kestrel::Ecs::World* world = nullptr;
    Kestrel::Ecs::Entity entity;
    int currentLevel = 0;
    bool isMaxLevel = false;
    bool closeOnOpen = false;
    std::optional<Kestrel::EventSubscription> upgradeSubscription;
};

}  // namespace Cobbleton::Ui
