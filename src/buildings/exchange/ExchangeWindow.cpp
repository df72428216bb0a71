/*
 * Runs the exchange window: it lists the recipes the player can afford and turns button presses
 * into ExchangeBuyRequest entities. Rows come from a memory pool and hold callbacks into the
 * window, which reads the player's ItemStorage to limit each row's slider. A row's button sends
 * one recipe, while the sell-all button may first show the confirmation panel, whose accept event
 * leads to SellAll. The window does not change the storage itself, so its rows stay as they are
 * until UpdateWindow runs again. Opening subscribes to the panel, and closing drops that
 * subscription and returns the rows to the pool.
 */
#include "buildings/exchange/ExchangeWindow.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/ISettingsService.h"
#include "buildings/components/BuildingComponents.h"
#include "buildings/exchange/ExchangeBuilding.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Selectable.h"
#include "ui/common/CommonControls.h"
#include "ui/screens/ResizableWindowView.h"

namespace Cobbleton::Buildings {

using Kestrel::Ui::WindowTrigger;

namespace {

// Gives null when the item has no template, and the views are handed that null as it is.
std::shared_ptr<Kestrel::Engine::Sprite> IconOf(const Items::CountedEntityItem& item) {
    const Items::ItemTemplate* itemTemplate = item.Template();
    return itemTemplate != nullptr ? itemTemplate->icon : nullptr;
}

}  // namespace

void ExchangeRecipeView::Pool::Reinitialize(const std::shared_ptr<ExchangeRecipeView>& item,
                                            Kestrel::Engine::Transform* parent, RecipeViewData data) {
    item->OnSpawned(parent, std::move(data));
}

// The row drops its listeners before the base pool takes it back, so a row waiting in the pool
// does not react to its slider or button.
void ExchangeRecipeView::Pool::OnDespawned(const std::shared_ptr<ExchangeRecipeView>& item) {
    item->OnDespawned();
    ObjectMemoryPool::OnDespawned(item);
}

// The strings are separate from the C++ identifiers, so renaming a member here leaves its declared
// name unchanged.
void ExchangeRecipeView::DeclareFields(Kestrel::Engine::FieldList<ExchangeRecipeView>& fields) {
    fields.Add("price", &ExchangeRecipeView::price)
        .Add("result", &ExchangeRecipeView::result)
        .Add("slider", &ExchangeRecipeView::slider)
        .Add("exchangeButton", &ExchangeRecipeView::exchangeButton)
        .Method("Sell", &ExchangeRecipeView::Sell)
        .Method("UpdateCounts", &ExchangeRecipeView::UpdateCounts);
}

// The sender is optional, so it may be null and is tested before use.
void ExchangeRecipeView::Construct(std::shared_ptr<Analytics::IAnalyticEventsSender> sender) {
    analyticEventsSender = std::move(sender);
}

// Binds a pooled row to a recipe. The data is stored first because the icons, the limit and the
// counts are all read from it, and listeners go on last so that setting the starting value does
// not call them.
void ExchangeRecipeView::OnSpawned(Kestrel::Engine::Transform* parent, RecipeViewData viewData) {
    GetTransform().SetParent(parent, false);
    data = std::move(viewData);
    spawned = true;
    if (auto* view = price.Get()) {
        view->SetIcon(IconOf(data.recipe.price));
    }
    if (auto* view = result.Get()) {
        view->SetIcon(IconOf(data.recipe.result));
    }
    // The slider starts at the largest affordable count. The limit has to be set before the value,
    // since the slider may still carry the range of the recipe it showed earlier.
    const int max = data.GetMaxRecipes ? data.GetMaxRecipes(data.recipe) : 0;
    SetMax(max);
    if (auto* control = slider.Get()) {
        control->SetValue(static_cast<float>(max));
        // Analytics hang on the end of a drag rather than on value changes, so one drag gives one
        // event however many steps it passes through.
        dragFinished = control->OnDragFinished().Add([this] { SendAnalyticEvent(); });
        valueChanged = control->OnValueChanged().AddListener([this](float) { UpdateCounts(); });
    }
    if (auto* button = exchangeButton.Get()) {
        clicked = button->OnClick().AddListener([this] { Sell(); });
    }
    // The starting value was set before the listener existed, so the counts need this explicit
    // call.
    UpdateCounts();
}

// Undoes OnSpawned. The subscriptions must go, or the next spawn would add a second set and one
// click would sell twice.
void ExchangeRecipeView::OnDespawned() {
    if (auto* control = slider.Get()) {
        control->OnDragFinished().Remove(dragFinished);
        control->OnValueChanged().RemoveListener(valueChanged);
    }
    if (auto* button = exchangeButton.Get()) {
        button->OnClick().RemoveListener(clicked);
    }
    // Makes Sell do nothing and marks the row for removal in RefreshRows, which drops rows by this
    // flag.
    spawned = false;
    SetMax(1);
    // The data is not cleared, so this still calls GetMaxRecipes, which points into the window.
    // Rows must therefore go back to the pool while their window is alive.
    Reset();
}

void ExchangeRecipeView::Reset() {
    const int max = data.GetMaxRecipes ? data.GetMaxRecipes(data.recipe) : 0;
    // The new limit first, so that the counts show the value it leaves.
    SetMax(max);
    UpdateCounts();
}

void ExchangeRecipeView::SetMax(int max) {
    Ui::CustomSlider* control = slider.Get();
    if (control == nullptr) {
        return;
    }
    if (max < 1) {
        // Nothing affordable: one fixed step, never a minimum above the maximum.
        control->SetInteractable(false);
        control->SetMinValue(1);
        control->SetMaxValue(1);
        return;
    }
    control->SetMax(max);
}

// Multiplies both sides of the recipe by the slider value: with a price of 3, a result of 2 and
// the slider at 4, the row shows 12 and 8. Without a slider the count is 1.
void ExchangeRecipeView::UpdateCounts() {
    const int value = slider ? slider->Value() : 1;
    if (auto* view = price.Get()) {
        view->SetCount(value * data.recipe.price.count);
    }
    if (auto* view = result.Get()) {
        view->SetCount(value * data.recipe.result.count);
    }
}

void ExchangeRecipeView::Sell() {
    if (spawned && data.Sell) {
        data.Sell(data.recipe, slider ? slider->Value() : 1);
    }
}

void ExchangeRecipeView::SendAnalyticEvent() {
    if (analyticEventsSender) {
        analyticEventsSender->SendMenuSliderUse(ExchangeWindow::WindowName, data.recipe.result.Id(),
                                                slider ? slider->Value() : 1);
    }
}

void ExchangeConfirmationPanel::DeclareFields(Kestrel::Engine::FieldList<ExchangeConfirmationPanel>& fields) {
    fields.Add("checkbox", &ExchangeConfirmationPanel::checkbox)
        .Add("canvas", &ExchangeConfirmationPanel::canvas)
        .Add("shouldShowConfirmation", &ExchangeConfirmationPanel::shouldShowConfirmation)
        .Method("Accept", &ExchangeConfirmationPanel::Accept)
        .Method("Deny", &ExchangeConfirmationPanel::Deny)
        .Method("CloseOnButtonClick", &ExchangeConfirmationPanel::CloseOnButtonClick)
        .Method("CloseOnTapOutside", &ExchangeConfirmationPanel::CloseOnTapOutside);
}

void ExchangeConfirmationPanel::Construct(std::shared_ptr<App::ISettingsService> settings,
                                          std::shared_ptr<Analytics::IAnalyticEventsSender> sender) {
    settingsService = std::move(settings);
    analyticEventsSender = std::move(sender);
}

// With no settings service there is nowhere to keep a "do not ask" choice, so the answer stays
// yes.
bool ExchangeConfirmationPanel::ShouldAsk() const {
    return settingsService == nullptr || settingsService->ShouldShowExchangeConfirmation();
}

void ExchangeConfirmationPanel::Enable() {
    SetActive(true);
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowOpen(WindowName, WindowTrigger::OpenButton);
    }
}

// Stores the check box choice, then raises the event that the window answers with SellAll. A
// ticked box has no effect here when there is no settings service.
void ExchangeConfirmationPanel::Accept() {
    if (checkbox && checkbox->IsOn() && settingsService) {
        settingsService->DontShowExchangeConfirmation();
    }
    onAccept.Raise();
    SetActive(false);
    SendClose(WindowTrigger::Auto);
}

// Unticks the box so that a choice made before refusing does not show up at the next opening. It
// reports no close itself; the two close handlers send their own trigger first.
void ExchangeConfirmationPanel::Deny() {
    if (auto* box = checkbox.Get()) {
        box->SetIsOn(false);
    }
    SetActive(false);
}

void ExchangeConfirmationPanel::CloseOnButtonClick() {
    SendClose(WindowTrigger::CloseButton);
    Deny();
}

void ExchangeConfirmationPanel::CloseOnTapOutside() {
    SendClose(WindowTrigger::TapOutOfWindow);
    Deny();
}

void ExchangeConfirmationPanel::SetActive(bool isActive) {
    if (auto* shown = canvas.Get()) {
        shown->SetEnabled(isActive);
    }
}

void ExchangeConfirmationPanel::SendClose(WindowTrigger trigger) const {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, trigger);
    }
}

void ExchangeWindow::DeclareFields(Kestrel::Engine::FieldList<ExchangeWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("placeholder", &ExchangeWindow::placeholder)
        .Add("sellAll", &ExchangeWindow::sellAll)
        .Add("confirmationPanel", &ExchangeWindow::confirmationPanel)
        .Add("resizableWindowView", &ExchangeWindow::resizableWindowView)
        .Method("SellAllView", &ExchangeWindow::SellAllView)
        .Method("CloseOnButtonClick", &ExchangeWindow::CloseOnButtonClick)
        .Method("CloseOnTapOutside", &ExchangeWindow::CloseOnTapOutside);
}

void ExchangeWindow::Construct(std::shared_ptr<ExchangeRecipeView::Pool> rowPool,
                               std::shared_ptr<Analytics::IAnalyticEventsSender> sender) {
    pool = std::move(rowPool);
    analyticEventsSender = std::move(sender);
}

// Takes a copy of the building's id and recipes, so later changes to the component are not seen
// until the next initialization. Both are cleared first: if the building is dead or has no
// exchange component, the window has no recipes to offer instead of keeping earlier ones.
void ExchangeWindow::InitializeWindow(const Data& windowData) {
    data = std::make_shared<const Data>(windowData);
    exchangeBuildingId.clear();
    recipes.clear();
    if (Kestrel::Ecs::World* world = EcsWorld(); world != nullptr && world->IsAlive(data->ExchangeBuilding)) {
        if (const auto* building = world->GetStash<ExchangeBuildingComponent>().TryGet(data->ExchangeBuilding)) {
            exchangeBuildingId = building->id;
            recipes = building->recipes;
        }
    }
    UpdateWindow();
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowOpen(WindowName, WindowTrigger::EnterInteractZone);
    }
}

// The subscribed flag keeps a repeated open from adding a second listener, which would make one
// accept send two sell-all requests.
Kestrel::Task<void> ExchangeWindow::Open(Kestrel::CancellationToken token) {
    if (auto* panel = confirmationPanel.Get(); panel != nullptr && !subscribed) {
        acceptSubscription = panel->OnAccept().Add([this] { SellAll(); });
        subscribed = true;
    }
    return BaseDataWindow::OnOpen(std::move(token));
}

// Removes the accept listener, which captures this window, and returns the rows before the base
// class closes.
Kestrel::Task<void> ExchangeWindow::CloseRows(Kestrel::CancellationToken token) {
    if (auto* panel = confirmationPanel.Get(); panel != nullptr && subscribed) {
        panel->OnAccept().Remove(acceptSubscription);
    }
    subscribed = false;
    ReturnRows();
    return BaseDataWindow::OnClose(std::move(token));
}

// Clears the building's open flag so that it no longer counts as having its window open. A
// building that died meanwhile, or has no view component, is skipped.
void ExchangeWindow::DisposeWindow() {
    BaseDataWindow::Dispose();
    if (Kestrel::Ecs::World* world = EcsWorld(); world != nullptr && world->IsAlive(data->ExchangeBuilding)) {
        if (auto* view = world->GetStash<ExchangeViewComponent>().TryGet(data->ExchangeBuilding)) {
            view->isWindowOpened = false;
        }
    }
}

// Tries the building's world first, then the player's. A non-null result also proves that data is
// set, and callers rely on this when they use data after checking the world alone.
Kestrel::Ecs::World* ExchangeWindow::EcsWorld() const {
    // Through the entities: a world that is gone (or disposed) resolves to none.
    if (!data) {
        return nullptr;
    }
    Kestrel::Ecs::World* found = data->ExchangeBuilding.World();
    return found != nullptr ? found : data->Player.World();
}

void ExchangeWindow::ReturnRows() {
    for (const auto& row : views) {
        // A row already handed back must not be despawned a second time.
        if (pool && row->IsSpawned()) {
            pool->Despawn(row);
        }
    }
    views.clear();
}

void ExchangeWindow::UpdateWindow() {
    RefreshRows();
    if (auto* button = sellAll.Get()) {
        button->SetActive(!views.empty());
    }
}

// Brings the rows in line with the storage in three steps: drop what is no longer affordable,
// refresh what stays, add what became affordable. New rows go to the end, so the order can differ
// from the recipe list: if B alone was affordable and A becomes so later, the rows read B, A.
void ExchangeWindow::RefreshRows() {
    for (const auto& row : views) {
        if (GetMaxPossibleRecipeCount(row->Recipe()) <= 0 && pool) {
            // Despawning leaves the list itself untouched, which keeps this loop valid; the erase
            // below then removes the rows whose spawned flag was cleared.
            pool->Despawn(row);
        }
    }
    std::erase_if(views, [](const std::shared_ptr<ExchangeRecipeView>& row) { return !row->IsSpawned(); });
    for (const auto& row : views) {
        row->Reset();
    }
    if (pool) {
        for (const ExchangeRecipe& recipe : recipes) {
            if (GetMaxPossibleRecipeCount(recipe) <= 0) {
                continue;
            }
            // The check covers rows added earlier in this same loop, so a recipe id listed twice
            // gets one row.
            const bool shown = std::any_of(views.begin(), views.end(), [&recipe](const auto& row) {
                return row->Recipe().id == recipe.id;
            });
            if (shown) {
                continue;
            }
            // Both callbacks capture the window by plain pointer, so they are valid only as long
            // as it lives.
            ExchangeRecipeView::RecipeViewData viewData{
                recipe, [this](const ExchangeRecipe& r) { return GetMaxPossibleRecipeCount(r); },
                [this](const ExchangeRecipe& r, int count) { SellRecipe(r, count); }};
            views.push_back(pool->Spawn(placeholder.Get(), std::move(viewData)));
        }
    }
    if (auto* frame = resizableWindowView.Get()) {
        frame->SetSlotCount(static_cast<int>(views.size()));
    }
}

// Whole exchanges the player can pay for, rounded down: 17 items at a price of 5 give 3. A price
// of zero or less counts as unaffordable, which also keeps the division from hitting zero. A
// missing world, player or storage gives 0 as well.
int ExchangeWindow::GetMaxPossibleRecipeCount(const ExchangeRecipe& recipe) const {
    Kestrel::Ecs::World* world = EcsWorld();
    if (recipe.price.count <= 0 || world == nullptr || !world->IsAlive(data->Player)) {
        return 0;
    }
    const auto* storage = world->GetStash<Items::ItemStorage>().TryGet(data->Player);
    if (storage == nullptr) {
        return 0;
    }
    return storage->GetItemCount(recipe.price.Id()) / recipe.price.count;
}

// Passes the count on without comparing it with the storage; whoever handles the request has to do
// that.
void ExchangeWindow::SellRecipe(const ExchangeRecipe& recipe, int count) {
    CountedRecipes counted;
    counted[recipe] = count;
    Send(std::move(counted));
}

// When the panel is shown, the sale waits for its accept event, which Open has tied to SellAll.
// Without a panel the sale goes ahead at once.
void ExchangeWindow::SellAllView() {
    if (auto* panel = confirmationPanel.Get(); panel != nullptr && panel->ShouldAsk() && views.size() > 1) {
        panel->Enable();
        return;
    }
    SellAll();
}

// Works from the recipe list rather than the rows and spends the storage in list order, so earlier
// recipes take shared items first. Items gained from one recipe are not counted as payment for
// another.
void ExchangeWindow::SellAll() {
    Kestrel::Ecs::World* world = EcsWorld();
    if (world == nullptr || !world->IsAlive(data->Player)) {
        return;
    }
    const auto* storage = world->GetStash<Items::ItemStorage>().TryGet(data->Player);
    if (storage == nullptr) {
        return;
    }
    CountedRecipes counted;
    std::unordered_map<std::string, int> committed;
    for (const ExchangeRecipe& recipe : recipes) {
        if (recipe.price.count <= 0) {
            continue;
        }
        const std::string& itemId = recipe.price.Id();
        const auto found = committed.find(itemId);
        // Subtracts what earlier recipes in this request already claimed. With 11 items and prices
        // of 3 and 2, the first recipe takes 3 times (9 items) and the second gets 2 / 2 = 1.
        // Without this, the second would claim 5 times and the request would need 19 items.
        const int available = storage->GetItemCount(itemId) - (found != committed.end() ? found->second : 0);
        const int times = available / recipe.price.count;
        if (times < 1) {
            continue;
        }
        // A recipe listed twice adds to its first entry.
        counted[recipe] += times;
        committed[itemId] += times * recipe.price.count;
    }
    Send(std::move(counted));
}

// Puts the request on an entity of its own, so several requests can wait side by side. The map is
// moved in, and the player entity is passed along to say who pays.
void ExchangeWindow::Send(CountedRecipes counted) {
    Kestrel::Ecs::World* world = EcsWorld();
    if (world == nullptr) {
        return;
    }
    const Kestrel::Ecs::Entity request = world->CreateEntity();
    world->GetStash<ExchangeBuyRequest>().Set(request,
                                              ExchangeBuyRequest{exchangeBuildingId, std::move(counted), data->Player});
}

// Reports the trigger before closing, because Close is not told what caused it.
void ExchangeWindow::CloseOnButtonClick() {
    SendClose(WindowTrigger::CloseButton);
    Close();
}

void ExchangeWindow::CloseOnTapOutside() {
    SendClose(WindowTrigger::TapOutOfWindow);
    Close();
}

void ExchangeWindow::SendClose(WindowTrigger trigger) const {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, trigger);
    }
}

void ExchangeWindowInstaller::DeclareFields(Kestrel::Engine::FieldList<ExchangeWindowInstaller>& fields) {
    fields.Add("exchangeExchangeRecipeView", &ExchangeWindowInstaller::exchangeExchangeRecipeView);
}

void ExchangeWindowInstaller::InstallBindings(Kestrel::Di::Container& container) {
    // Fails while bindings are installed, rather than dereferencing an empty template reference
    // below.
    if (!exchangeExchangeRecipeView) {
        throw Kestrel::InvalidOperationException("ExchangeWindowInstaller: no recipe row template");
    }
    using Kestrel::Engine::EngineObjectModel;
    container.BindMemoryPool<ExchangeRecipeView::Pool>()
        .WithInitialSize(5)
        .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(exchangeExchangeRecipeView->GetGameObject()))
        .UnderTransformGroup("RecipeViewPrefabs")
        .AsTransient();
}

// Pairs each component class of this window with a string name. A new component class needs its
// own line here.
void RegisterExchangeWindowComponents() {
    Kestrel::Engine::RegisterComponent<ExchangeWindow>("ExchangeWindow");
    Kestrel::Engine::RegisterComponent<ExchangeRecipeView>("ExchangeRecipeView");
    Kestrel::Engine::RegisterComponent<ExchangeConfirmationPanel>("ExchangeConfirmationPanel");
    Kestrel::Engine::RegisterComponent<ExchangeWindowComponentProvider>("ExchangeWindowComponentProvider");
    Kestrel::Engine::RegisterComponent<ExchangeWindowInstaller>("ExchangeWindowInstaller");
}

}  // namespace Cobbleton::Buildings
