#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/exchange/ExchangeRecipe.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/MemoryPool.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/Canvas.h"
#include "ui/BaseWindow.h"
#include "ui/WindowData.h"
#include "ui/WindowProvider.h"
#include "ui/WindowTrigger.h"

namespace Kestrel::Engine {
class Button;
class Toggle;
class Transform;
}  // namespace Kestrel::Engine
namespace Kestrel::Ecs {
class World;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::App {
class ISettingsService;
}
namespace Cobbleton::Ui {
class CustomSlider;
class ItemView;
class ResizableWindowView;
}  // namespace Cobbleton::Ui

namespace Cobbleton::Buildings {

// The building whose recipes the window lists and the player who trades.
class ExchangeWindowData final : public Kestrel::Ui::WindowDataOf<ExchangeWindowData> {
public:
    ExchangeWindowData(Kestrel::Ecs::Entity exchangeBuilding, Kestrel::Ecs::Entity player)
        : ExchangeBuilding(exchangeBuilding), Player(player) {}

    friend bool operator==(const ExchangeWindowData&, const ExchangeWindowData&) = default;

    Kestrel::Ecs::Entity ExchangeBuilding;
    Kestrel::Ecs::Entity Player;
};

// One recipe row: the price and the result for the slider's count, and the button that exchanges
// that many.
class ExchangeRecipeView final : public Kestrel::Engine::Component {
public:
    struct RecipeViewData {
        ExchangeRecipe recipe;
        // How many times the player can afford the recipe now.
        std::function<int(const ExchangeRecipe&)> GetMaxRecipes;
        std::function<void(const ExchangeRecipe&, int)> Sell;
    };

    // Spawned with (parent, data).
    class Pool final : public Kestrel::Di::ObjectMemoryPool<ExchangeRecipeView, Kestrel::Engine::Transform*,
                                                            RecipeViewData> {
    protected:
        void Reinitialize(const std::shared_ptr<ExchangeRecipeView>& item, Kestrel::Engine::Transform* parent,
                          RecipeViewData data) override;
        void OnDespawned(const std::shared_ptr<ExchangeRecipeView>& item) override;
    };

    static void DeclareFields(Kestrel::Engine::FieldList<ExchangeRecipeView>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    void Construct(std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

    void OnSpawned(Kestrel::Engine::Transform* parent, RecipeViewData data);
    void OnDespawned();
    // A new maximum from the player's storage; the value stays within it.
    void Reset();
    // The slider's value change.
    void UpdateCounts();
    // The exchange button.
    void Sell();
    void SendAnalyticEvent();

    const ExchangeRecipe& Recipe() const { return data.recipe; }
    bool IsSpawned() const { return spawned; }

    Kestrel::Engine::Ref<Ui::ItemView> price;
    Kestrel::Engine::Ref<Ui::ItemView> result;
    Kestrel::Engine::Ref<Ui::CustomSlider> slider;
    // Subscribed in code: a pooled row is a copy, and a copy keeps no listener its file wired.
    Kestrel::Engine::Ref<Kestrel::Engine::Button> exchangeButton;

private:
    void SetMax(int max);

    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    RecipeViewData data;
    Kestrel::EventSubscription dragFinished;
    Kestrel::EventSubscription valueChanged;
    Kestrel::EventSubscription clicked;
    bool spawned = false;
};

// The sell-all confirmation inside the exchange window; its check box stops the asking for good
// (kept in the settings, taken on accept only).
class ExchangeConfirmationPanel final : public Kestrel::Engine::Component {
public:
    static constexpr const char* WindowName = "ExchangeConfirmationPanel";

    static void DeclareFields(Kestrel::Engine::FieldList<ExchangeConfirmationPanel>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<App::ISettingsService>,
                                                      Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    void Construct(std::shared_ptr<App::ISettingsService> settingsService,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

    bool ShouldAsk() const;
    void Enable();
    void Accept();
    void Deny();
    void CloseOnButtonClick();
    void CloseOnTapOutside();
    bool IsActive() const {
        const Kestrel::Engine::Canvas* shown = canvas.Get();
        return shown != nullptr && shown->Enabled();
    }
    void SetActive(bool isActive);
    Kestrel::Event<>& OnAccept() { return onAccept; }

    Kestrel::Engine::Ref<Kestrel::Engine::Toggle> checkbox;
    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> canvas;
    // Not read: the settings decide.
    bool shouldShowConfirmation = true;

private:
    void SendClose(Kestrel::Ui::WindowTrigger trigger) const;

    Kestrel::Event<> onAccept;
    std::shared_ptr<App::ISettingsService> settingsService;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
};

// Lists the recipes of one exchange building that the player can afford now, one row each, and
// sends buy requests for a row's count or for everything affordable (after the confirmation).
// Its virtual steps are defined here so that its type information comes with this header: the
// analytics' open-window sweep asks for it without linking the window.
class ExchangeWindow : public Kestrel::Ui::BaseDataWindow<ExchangeWindowData>, public Kestrel::Ui::IWorldWindow {
public:
    using Data = ExchangeWindowData;
    static constexpr const char* WindowName = "ExchangeWindow";

    static void DeclareFields(Kestrel::Engine::FieldList<ExchangeWindow>& fields);
    using ConstructDependencies =
        Kestrel::Di::Inject<std::shared_ptr<ExchangeRecipeView::Pool>,
                            Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    void Construct(std::shared_ptr<ExchangeRecipeView::Pool> pool,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);
    // The window reaches the world through its data's entities, which stay safe to test once the
    // world is gone.
    void InjectWorld(Kestrel::Ecs::World&) override {}

    Kestrel::Task<void> OnOpen(Kestrel::CancellationToken token) override { return Open(token); }
    Kestrel::Task<void> OnClose(Kestrel::CancellationToken token) override { return CloseRows(token); }
    void Dispose() override { DisposeWindow(); }

    bool IsConfirmationShown() const {
        const ExchangeConfirmationPanel* panel = confirmationPanel.Get();
        return panel != nullptr && panel->IsActive();
    }
    bool HasAvailableRecipes() const { return !views.empty(); }
    void UpdateWindow();
    int GetMaxPossibleRecipeCount(const ExchangeRecipe& recipe) const;
    void SellRecipe(const ExchangeRecipe& recipe, int count);
    void SellAll();
    // The sell-all button: asks first when the settings say so and more than one row shows.
    void SellAllView();
    void CloseOnButtonClick();
    void CloseOnTapOutside();

    const std::vector<std::shared_ptr<ExchangeRecipeView>>& Views() const { return views; }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> placeholder;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> sellAll;
    Kestrel::Engine::Ref<ExchangeConfirmationPanel> confirmationPanel;
    Kestrel::Engine::Ref<Ui::ResizableWindowView> resizableWindowView;

protected:
    void Initialize(const Data& windowData) override { InitializeWindow(windowData); }

private:
    void InitializeWindow(const Data& windowData);
    Kestrel::Task<void> Open(Kestrel::CancellationToken token);
    Kestrel::Task<void> CloseRows(Kestrel::CancellationToken token);
    void DisposeWindow();
    Kestrel::Ecs::World* EcsWorld() const;
    void RefreshRows();
    void ReturnRows();
    void Send(CountedRecipes recipes);
    void SendClose(Kestrel::Ui::WindowTrigger trigger) const;

    std::shared_ptr<ExchangeRecipeView::Pool> pool;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<const Data> data;
    std::string exchangeBuildingId;
    std::vector<std::shared_ptr<ExchangeRecipeView>> views;
    std::vector<ExchangeRecipe> recipes;
    Kestrel::EventSubscription acceptSubscription;
    bool subscribed = false;
};

// On the window's entity (with WindowOpenedFlag while it is open).
struct ExchangeWindowComponent : Kestrel::Ui::IEcsWindowComponent<ExchangeWindow> {};

class ExchangeWindowComponentProvider final : public Kestrel::Ui::WindowProvider<ExchangeWindow, ExchangeWindowComponent> {};

// Binds the window's row pool: five rows made ahead from `exchangeExchangeRecipeView` under the
// "RecipeViewPrefabs" group; each window that asks gets a pool of its own.
class ExchangeWindowInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ExchangeWindowInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& container) override;

    Kestrel::Engine::Ref<ExchangeRecipeView> exchangeExchangeRecipeView;
};

void RegisterExchangeWindowComponents();

}  // namespace Cobbleton::Buildings
