#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "buildings/workshop/WorkshopComponents.h"
#include "core/localization/LocalizedTextArgumentDisplay.h"
#include "buildings/workshop/WorkshopRecipe.h"
#include "items/components/EquipmentComponents.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/MemoryPool.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/common/PriceView.h"
#include "ui/BaseWindow.h"
#include "ui/WindowData.h"
#include "ui/WindowProvider.h"
#include "ui/WindowTrigger.h"
#include "ui/routing/RouterData.h"
#include "ui/routing/Routers.h"
#include "units/WearableSlot.h"

namespace Kestrel::Engine {
class Button;
class Image;
class LocalizeStringEvent;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
class Toggle;
class ToggleGroup;
class Transform;
class VerticalLayoutGroup;
}  // namespace Kestrel::Engine
namespace Kestrel::Ecs {
class World;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Ui {
class ResizableWindowView;
}  // namespace Cobbleton::Ui
namespace Cobbleton::Fx {
class VFX;
}
namespace Cobbleton::Stages {
class CurrentStageProvider;
}

namespace Cobbleton::Buildings {

class BaseWorkshopWindow;

// The workshop a window lists and the player who pays. With ShouldRequireRecipeLevel an item's
// recipe is the first one with a price for its next level (the home's workshop, whose recipes are
// listed per workshop level); without it, the first recipe for the item.
class BaseWorkshopWindowData final : public Kestrel::Ui::WindowDataOf<BaseWorkshopWindowData> {
public:
    BaseWorkshopWindowData(Kestrel::Ecs::Entity workshop, Kestrel::Ecs::Entity player, bool shouldRequireRecipeLevel)
        : Workshop(workshop), Player(player), ShouldRequireRecipeLevel(shouldRequireRecipeLevel) {}

    friend bool operator==(const BaseWorkshopWindowData&, const BaseWorkshopWindowData&) = default;

    Kestrel::Ecs::Entity Workshop;
    Kestrel::Ecs::Entity Player;
    bool ShouldRequireRecipeLevel = false;
};

// The recipe that raises item `id` from `levelIndex`, searched level by level of the workshop;
// `required` is the workshop level index that offers it (0 without an answer). An empty recipe
// when there is none.
WorkshopRecipe FindUpgradeRecipe(const std::string& id, int levelIndex, const WorkshopComponent& workshop,
                                 bool shouldRequireRecipeLevel, int& required);

// A show-me router on a recipe slot: the list scrolls to the slot before the highlight.
class WorkshopSlotRouter final : public Ui::BaseRouter {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<WorkshopSlotRouter>& fields) {
        BaseRouter::DeclareFields(fields);
    }
    void SetData(std::function<void(int)> centerAction, int slotIndex) {
        Center = std::move(centerAction);
        index = slotIndex;
    }
    // Scrolls, then the router's own highlight.
    Kestrel::Task<void> Highlight(Kestrel::CancellationToken token) override;

    std::function<void(int)> Center;
    int index = 0;
};

// Scrolls a workshop window's list so that the slot at a position is at the top.
class WorkshopCenterer final : public Kestrel::Engine::Component {
public:
    // "window", "layoutGroup".
    static void DeclareFields(Kestrel::Engine::FieldList<WorkshopCenterer>& fields);
    void CenterAt(int index);

    Kestrel::Engine::Ref<BaseWorkshopWindow> window;
    Kestrel::Engine::Ref<Kestrel::Engine::VerticalLayoutGroup> layoutGroup;
};

// One item's row in a workshop window: its level, its price for the next level and the buy button,
// or why it cannot be raised here.
class BaseWorkshopRecipeSlot : public Kestrel::Engine::Component {
public:
    enum class RecipeState { None = 0, Upgrade = 1, LimitLevel = 2, MaxLevel = 3, WorkshopLevel = 4 };

    struct Data {
        Kestrel::Ecs::Entity WorkshopEntity;
        Kestrel::Ecs::Entity ItemEntity;
        Kestrel::Ecs::Entity Player;
        WorkshopRecipe Recipe;
        int RequiredWorkshopLevelIndex = 0;
        std::function<void(int)> Center;
        std::function<void()> CloseWindow;
    };

    struct VisualData {
        bool IsMaxLevel = false;
        std::shared_ptr<Kestrel::Engine::Sprite> Icon;
        int Level = 0;
        Kestrel::Engine::LocalizedString Name;
        int WorkshopLevelIndex = 0;
    };

    // The price views come from the window's pool (absent: the price shows no items).
    void SetPriceViewPool(std::shared_ptr<Ui::PriceView::Pool> pool) { pricePool = std::move(pool); }
    // Where the show-me of the workshop-level look leads, and which stage the slot is on (absent:
    // not the home).
    void SetRouting(std::shared_ptr<Ui::IRouterManager> manager, std::shared_ptr<Stages::CurrentStageProvider> stage) {
        routerManager = std::move(manager);
        currentStage = std::move(stage);
    }
    // The route of ShowWorkshopHint: the home's workshop carriage's upgrade.
    static Ui::RouterData WorkshopRoute();
    void SetData(Data value);
    void SetVisualData(const VisualData& visual);
    void SetRouterData(int index);
    void ResetSlot();
    virtual void Buy();
    void HighlightUpgrade();
    void ShowWorkshopHint();
    bool HasEnoughItems(Kestrel::Ecs::Entity item, int count) const;

    const Data& SlotData() const { return data; }
    RecipeState State() const { return state; }
    int Level() const { return levelNumber; }
    // The world the slot reads the player's storage from.
    void SetWorld(Kestrel::Ecs::World* ecsWorld) { world = ecsWorld; }

    const std::vector<std::shared_ptr<Ui::PriceView>>& PriceViews() const { return views; }

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> rectTransform;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    // One argument: the level number.
    Kestrel::LocalizedTextArgumentDisplay level;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> itemName;
    // One argument in the workshop-level look: the workshop level needed.
    Kestrel::LocalizedTextArgumentDisplay description;
    Kestrel::Engine::Color maxLevelColor = Kestrel::Engine::Color::White();
    Kestrel::Engine::Color limitLevelColor = Kestrel::Engine::Color::White();
    Kestrel::Engine::Color enabledButtonColor = Kestrel::Engine::Color::White();
    Kestrel::Engine::Color disabledButtonColor = Kestrel::Engine::Color::White();
    Kestrel::Engine::Color enabledBackgroundColor = Kestrel::Engine::Color::White();
    Kestrel::Engine::Color disabledBackgroundColor = Kestrel::Engine::Color::White();
    Kestrel::Engine::Color maxLevelBackgroundColor = Kestrel::Engine::Color::White();
    Kestrel::Engine::Ref<Kestrel::Engine::Image> background;
    Kestrel::Engine::Ref<Kestrel::Engine::Button> button;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> buttonIcon;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> buttonVfx;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> upgradeDescription;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> priceViewsRoot;
    Kestrel::Engine::Ref<Fx::VFX> upgradeVfx;
    Kestrel::Engine::LocalizedString maxLevelMessage;
    Kestrel::Engine::LocalizedString limitLevelMessage;
    Kestrel::Engine::LocalizedString workshopLevelMessage;
    Kestrel::Engine::LocalizedString workshopLevelMessageWithIcon;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> descriptionText;
    Kestrel::Engine::Ref<Kestrel::Engine::Button> descriptionButton;
    Kestrel::Engine::Ref<WorkshopSlotRouter> upgradeRouter;

protected:
    void ReturnPriceViews();
    // The description block of the looks without a price.
    void ShowDescription(const Kestrel::Engine::LocalizedString& message, Kestrel::Engine::Color color,
                         std::vector<Kestrel::Engine::LocalizedArgument> arguments);

    std::shared_ptr<Ui::IRouterManager> routerManager;
    std::shared_ptr<Stages::CurrentStageProvider> currentStage;
    Kestrel::EventSubscription descriptionClick;
    bool descriptionListened = false;
    bool buyListened = false;

    Kestrel::Ecs::World* world = nullptr;
    std::shared_ptr<Ui::PriceView::Pool> pricePool;
    std::vector<std::shared_ptr<Ui::PriceView>> views;
    Data data;
    RecipeState state = RecipeState::None;
    int levelNumber = 0;
};

class ToolWorkshopRecipeSlot final : public BaseWorkshopRecipeSlot {
public:
    // Spawned with (parent, data).
    class Pool final : public Kestrel::Di::ObjectMemoryPool<ToolWorkshopRecipeSlot, Kestrel::Engine::Transform*,
                                                            BaseWorkshopRecipeSlot::Data> {
    protected:
        void Reinitialize(const std::shared_ptr<ToolWorkshopRecipeSlot>& item, Kestrel::Engine::Transform* parent,
                          BaseWorkshopRecipeSlot::Data data) override;
        void OnDespawned(const std::shared_ptr<ToolWorkshopRecipeSlot>& item) override;
    };

    // Every slot field by its name, and "info"; method "Buy".
    static void DeclareFields(Kestrel::Engine::FieldList<ToolWorkshopRecipeSlot>& fields);

    // The next level's info text.
    void SetNextLevelInfo(const Kestrel::Engine::LocalizedString& text);

    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> info;
};

class EquipmentWorkshopRecipeSlot final : public BaseWorkshopRecipeSlot {
public:
    // Spawned with (parent, data).
    class Pool final : public Kestrel::Di::ObjectMemoryPool<EquipmentWorkshopRecipeSlot, Kestrel::Engine::Transform*,
                                                            BaseWorkshopRecipeSlot::Data> {
    protected:
        void Reinitialize(const std::shared_ptr<EquipmentWorkshopRecipeSlot>& item, Kestrel::Engine::Transform* parent,
                          BaseWorkshopRecipeSlot::Data data) override;
        void OnDespawned(const std::shared_ptr<EquipmentWorkshopRecipeSlot>& item) override;
    };

    // As the tool slot's.
    static void DeclareFields(Kestrel::Engine::FieldList<EquipmentWorkshopRecipeSlot>& fields);

    void Buy() override;
    // The worn tag; the new tag; the stats block (hidden at the last level).
    void SetEquippedState(bool isEquipped);
    void SetNewState(bool isNew);
    void SetIsMaxLevel(bool isMaxLevel);
    // The attack of the current and of the next level.
    void SetUpgradeStatDiff(const Items::EquipmentTemplate::Level& current, const Items::EquipmentTemplate::Level& next);

    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> equippedTag;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> isNewTag;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> stats;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> currentAttackStat;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> nextAttackStat;
    bool IsShown = false;
    bool IsEquipped = false;
    bool IsNew = false;
};

// Sorts the slots of a window: negative when `a` goes first.
class ToolWorkshopSlotComparer {
public:
    int Compare(const BaseWorkshopRecipeSlot* a, const BaseWorkshopRecipeSlot* b) const;
};
class EquipmentWorkshopSlotComparer {
public:
    int Compare(const BaseWorkshopRecipeSlot* a, const BaseWorkshopRecipeSlot* b) const;
};

// The frame both workshop windows share: one slot per item the player could raise here.
class BaseWorkshopWindow : public Kestrel::Ui::BaseDataWindow<BaseWorkshopWindowData>, public Kestrel::Ui::IWorldWindow {
public:
    using Data = BaseWorkshopWindowData;

    void InjectWorld(Kestrel::Ecs::World& ecsWorld) override { InjectWorldInternal(ecsWorld); }
    void Dispose() override { DisposeWindow(); }

    void SpawnSlots();
    void SortRecipes();
    void UpdateRecipeSlots();
    void UpdateRecipeSlot(Kestrel::Ecs::Entity item);
    void HighlightRecipeUpgrade(Kestrel::Ecs::Entity item);
    void ReloadWindow();
    void SetContentPositionY(float y);
    void CloseOnButtonClick();
    void CloseOnTapOutside();
    void OnShowMeTap();
    virtual const char* WindowClassName() const = 0;

    const std::vector<BaseWorkshopRecipeSlot*>& SortedSlots() const { return sortBuffer; }
    // Each sort shows the list anew: raised for every slot, in display order.
    Kestrel::Event<const BaseWorkshopRecipeSlot&>& OnSlotShown() { return slotShown; }
    float SlotHeight() const { return slotHeight; }

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> content;
    Kestrel::Engine::Ref<Ui::ResizableWindowView> resizableWindowView;
    Kestrel::Engine::Ref<WorkshopCenterer> centerer;

protected:
    // The slot data's Center and CloseWindow actions.
    BaseWorkshopRecipeSlot::Data SlotDataFor(Kestrel::Ecs::Entity item, WorkshopRecipe recipe, int required);
    void PrepareSlot(BaseWorkshopRecipeSlot& slot);
    void Initialize(const Data& windowData) override { InitializeWindow(windowData); }
    void InitializeWindow(const Data& windowData);
    void InjectWorldInternal(Kestrel::Ecs::World& ecsWorld);
    void DisposeWindow();
    // What both windows' Construct take besides their slot pool.
    void ConstructWindow(std::shared_ptr<Ui::PriceView::Pool> prices,
                         std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                         std::shared_ptr<Ui::IRouterManager> manager, std::shared_ptr<Stages::CurrentStageProvider> stage) {
        pricePool = std::move(prices);
        analytics = std::move(analyticEventsSender);
        SetRouting(std::move(manager), std::move(stage));
    }
    virtual void InitStashes(Kestrel::Ecs::World&) {}
    virtual void SpawnSlotsInternal() = 0;
    virtual void DespawnSlots() = 0;
    virtual void UpdateSlot(Kestrel::Ecs::Entity item, BaseWorkshopRecipeSlot& slot) = 0;
    virtual int CompareSlots(const BaseWorkshopRecipeSlot* a, const BaseWorkshopRecipeSlot* b) const = 0;

    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics;
    Kestrel::Ecs::World* world = nullptr;
    // In spawn order.
    std::vector<std::pair<Kestrel::Ecs::Entity, BaseWorkshopRecipeSlot*>> recipeSlots;
    BaseWorkshopRecipeSlot* SlotOf(Kestrel::Ecs::Entity item) const;
    std::vector<BaseWorkshopRecipeSlot*> sortBuffer;
    std::shared_ptr<const Data> data;
    std::shared_ptr<Ui::PriceView::Pool> pricePool;
    std::shared_ptr<Ui::IRouterManager> routerManager;
    std::shared_ptr<Stages::CurrentStageProvider> currentStage;
    float slotHeight = 0;
    Kestrel::Event<const BaseWorkshopRecipeSlot&> slotShown;

public:
    // The slots' show-me routing (optional: without it the workshop-level hint leads nowhere).
    void SetRouting(std::shared_ptr<Ui::IRouterManager> manager, std::shared_ptr<Stages::CurrentStageProvider> stage) {
        routerManager = std::move(manager);
        currentStage = std::move(stage);
    }
};

// Lists the player's tools ("ToolWorkshopWindow").
class ToolWorkshopWindow final : public BaseWorkshopWindow {
public:
    static constexpr const char* WindowName = "ToolWorkshopWindow";
    // "content", "resizableWindowView"; methods "CloseOnButtonClick", "CloseOnTapOutside".
    static void DeclareFields(Kestrel::Engine::FieldList<ToolWorkshopWindow>& fields);
    using ConstructDependencies =
        Kestrel::Di::Inject<std::shared_ptr<ToolWorkshopRecipeSlot::Pool>, Kestrel::Di::Optional<Ui::PriceView::Pool>,
                            Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>,
                            Kestrel::Di::Optional<Ui::IRouterManager>, Kestrel::Di::Optional<Stages::CurrentStageProvider>>;
    void Construct(std::shared_ptr<ToolWorkshopRecipeSlot::Pool> slotPool, std::shared_ptr<Ui::PriceView::Pool> prices,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                   std::shared_ptr<Ui::IRouterManager> manager = nullptr,
                   std::shared_ptr<Stages::CurrentStageProvider> stage = nullptr) {
        pool = std::move(slotPool);
        ConstructWindow(std::move(prices), std::move(analyticEventsSender), std::move(manager), std::move(stage));
    }
    const char* WindowClassName() const override { return WindowName; }

protected:
    void SpawnSlotsInternal() override { SpawnToolSlots(); }
    void DespawnSlots() override { DespawnToolSlots(); }
    void UpdateSlot(Kestrel::Ecs::Entity item, BaseWorkshopRecipeSlot& slot) override { UpdateToolSlot(item, slot); }
    int CompareSlots(const BaseWorkshopRecipeSlot* a, const BaseWorkshopRecipeSlot* b) const override {
        return comparer.Compare(a, b);
    }

private:
    void SpawnToolSlots();
    void DespawnToolSlots();
    void UpdateToolSlot(Kestrel::Ecs::Entity item, BaseWorkshopRecipeSlot& slot);

    ToolWorkshopSlotComparer comparer;
    std::shared_ptr<ToolWorkshopRecipeSlot::Pool> pool;
    std::vector<std::shared_ptr<ToolWorkshopRecipeSlot>> spawned;
};

// Lists the player's equipment of one wearable slot at a time ("EquipmentWorkshopWindow"); also the
// home workshop carriage's window.
class EquipmentWorkshopWindow final : public BaseWorkshopWindow {
public:
    static constexpr const char* WindowName = "EquipmentWorkshopWindow";
    // As the tool window's, and "viewport", "layoutGroup", "visibilityThreshold".
    static void DeclareFields(Kestrel::Engine::FieldList<EquipmentWorkshopWindow>& fields);
    using ConstructDependencies =
        Kestrel::Di::Inject<std::shared_ptr<EquipmentWorkshopRecipeSlot::Pool>, Kestrel::Di::Optional<Ui::PriceView::Pool>,
                            Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>,
                            Kestrel::Di::Optional<Ui::IRouterManager>, Kestrel::Di::Optional<Stages::CurrentStageProvider>>;
    void Construct(std::shared_ptr<EquipmentWorkshopRecipeSlot::Pool> slotPool, std::shared_ptr<Ui::PriceView::Pool> prices,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                   std::shared_ptr<Ui::IRouterManager> manager = nullptr,
                   std::shared_ptr<Stages::CurrentStageProvider> stage = nullptr) {
        pool = std::move(slotPool);
        ConstructWindow(std::move(prices), std::move(analyticEventsSender), std::move(manager), std::move(stage));
    }
    const char* WindowClassName() const override { return WindowName; }

    // The attack an equipment level gives, as the window shows it.
    static int GetEquipmentAttack(const Items::EquipmentTemplate::Level& level);
    // Whether a slot at child position `index` of height `height` counts as seen.
    static bool IsSlotVisible(int index, float height, float spacing, float contentY, float viewportHeight,
                              float threshold);

    void SetFilter(Units::WearableSlot slot, bool isOn);
    const std::vector<std::shared_ptr<EquipmentWorkshopRecipeSlot>>& Slots() const { return spawned; }
    void CheckSlotsVisibility();
    Units::WearableSlot CurrentFilter() const { return currentFilter; }

    Kestrel::Engine::Ref<Kestrel::Engine::ToggleGroup> toggleGroup;
    Kestrel::Engine::Ref<Kestrel::Engine::Toggle> weaponToggle;
    Kestrel::Engine::Ref<Kestrel::Engine::Toggle> armorToggle;
    Kestrel::Engine::Ref<Kestrel::Engine::Toggle> helmetToggle;
    Kestrel::Engine::Ref<Kestrel::Engine::ScrollRect> scrollRect;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> viewport;
    Kestrel::Engine::Ref<Kestrel::Engine::VerticalLayoutGroup> layoutGroup;
    float visibilityThreshold = 0.75f;

protected:
    // Opens on the weapons, then marks what is in view.
    void Initialize(const Data& windowData) override { InitializeEquipmentWindow(windowData); }
    // Stops listening and turns the toggles off once closed.
    Kestrel::Task<void> OnClose(Kestrel::CancellationToken token) override { return CloseEquipmentWindow(token); }
    void SpawnSlotsInternal() override { SpawnEquipmentSlots(); }
    void DespawnSlots() override { DespawnEquipmentSlots(); }
    void UpdateSlot(Kestrel::Ecs::Entity item, BaseWorkshopRecipeSlot& slot) override {
        UpdateEquipmentSlot(item, slot);
    }
    int CompareSlots(const BaseWorkshopRecipeSlot* a, const BaseWorkshopRecipeSlot* b) const override {
        return comparer.Compare(a, b);
    }

private:
    void SpawnEquipmentSlots();
    void DespawnEquipmentSlots();
    void UpdateEquipmentSlot(Kestrel::Ecs::Entity item, BaseWorkshopRecipeSlot& slot);

    void InitializeEquipmentWindow(const Data& windowData);
    Kestrel::Task<void> CloseEquipmentWindow(Kestrel::CancellationToken token);
    void Unsubscribe();
    bool TryCreateData(Kestrel::Ecs::Entity item, BaseWorkshopRecipeSlot::Data& out);

    Units::WearableSlot currentFilter = Units::WearableSlot::Weapon;
    EquipmentWorkshopSlotComparer comparer;
    std::shared_ptr<EquipmentWorkshopRecipeSlot::Pool> pool;
    std::vector<std::shared_ptr<EquipmentWorkshopRecipeSlot>> spawned;
    Kestrel::EventSubscription weaponChanged;
    Kestrel::EventSubscription armorChanged;
    Kestrel::EventSubscription helmetChanged;
    Kestrel::EventSubscription scrolled;
    bool subscribed = false;
};

// Each window's pools: three slots and five price views made ahead from the templates, under the
// "RecipeViewPrefabs" group.
class ToolWorkshopWindowInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ToolWorkshopWindowInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& container) override;

    Kestrel::Engine::Ref<ToolWorkshopRecipeSlot> toolRecipeSlot;
    Kestrel::Engine::Ref<Ui::PriceView> priceView;
};

class EquipmentWorkshopWindowInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<EquipmentWorkshopWindowInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& container) override;

    Kestrel::Engine::Ref<EquipmentWorkshopRecipeSlot> equipmentRecipeSlot;
    Kestrel::Engine::Ref<Ui::PriceView> priceView;
};

class WorkshopWindowComponentProvider final
    : public Kestrel::Ui::WindowProvider<BaseWorkshopWindow, WorkshopWindowComponent> {};

// The slots, windows, their installers and the window entity's provider as scene components.
void RegisterWorkshopWindowComponents();

}  // namespace Cobbleton::Buildings
