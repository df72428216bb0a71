/*
 * Shows the carriages that can be built as pooled cards and turns a press on one into a single
 * build request in the ECS world. The window checks each price entry against the player's storage,
 * spawns a card with the result and subscribes to its construct event. A press runs from the
 * card's Build through that event to the window's Build, which locks the cards, creates the
 * request entity and closes. Cards are reused, so whatever a card shows or remembers must be set
 * again at each spawn, and the window must unsubscribe before giving one back.
 */
#include "home/ui/BuildCarriageWindow.h"

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "core/localization/LocalizedTimer.h"
#include "home/carriages/CarriageComponents.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "quests/hints/IPopupMessage.h"
#include "stages/train/TrainDataModels.h"
#include "ui/common/PriceView.h"
#include "ui/routing/Routers.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Home {

// The static is created on the first call, so listeners and cards reach the same event whichever
// comes first.
Kestrel::Event<const std::string&, bool, bool, const std::vector<ConstructCarriageButton::PriceData>&>& BuildCardsShown() {
    static Kestrel::Event<const std::string&, bool, bool, const std::vector<ConstructCarriageButton::PriceData>&> event;
    return event;
}

namespace Engine = Kestrel::Engine;
using Kestrel::Ui::WindowTrigger;

namespace {

std::string ModelId(const CarriageDataModelInfo& info) { return info.model() ? info.model()->Id() : std::string("-"); }

// Null when there is no model or it has no levels; the card then falls back to locomotive level 1
// and a construction time of 0.
const Stages::CarriageDataModel::Level* FirstLevel(const CarriageDataModelInfo& info) {
    if (!info.model() || info.model()->Levels().empty()) {
        return nullptr;
    }
    return info.model()->Levels().front();
}

// Returns a reference, so the empty case needs a list that outlives the call.
const std::vector<Items::CountedEntityItem>& Price(const CarriageDataModelInfo& info) {
    static const std::vector<Items::CountedEntityItem> none;
    return info.buildInfo() ? info.buildInfo()->price : none;
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool isActive) {
    if (Engine::GameObject* target = object.Get()) {
        target->SetActive(isActive);
    }
}

}  // namespace

std::string ToString(const BuildCarriageInfo& info) {
    return fmt::format("CarriageInfo {{ Info = {}, DonePriceRequirement = {}, DoneLevelRequirement = {} }}",
                       ModelId(info.Info), info.DonePriceRequirement, info.DoneLevelRequirement);
}

std::string ToString(const BuildCarriageWindowData& data) {
    std::string carriages;
    for (const BuildCarriageInfo& info : data.Carriages) {
        // The separator goes in front of every entry but the first, so two carriages give "a, b"
        // with no trailing comma.
        carriages += (carriages.empty() ? "" : ", ") + ToString(info);
    }
    return fmt::format("Data {{ Carriages = [{}], Player = {} }}", carriages, data.Player.Id().Value());
}

std::string ToString(const ConstructCarriageButton::PriceData& data) {
    return fmt::format("PriceData {{ price = {} {}, hasItem = {} }}", data.price.Id(), data.price.count, data.hasItem);
}

// ---- ConstructCarriageButton

void ConstructCarriageButton::DeclareFields(Engine::FieldList<ConstructCarriageButton>& fields) {
    fields.Add("priceViews", &ConstructCarriageButton::priceViews)
        .Add("priceParent", &ConstructCarriageButton::priceParent)
        .Add("availableBuild", &ConstructCarriageButton::availableBuild)
        .Add("needsLevelText", &ConstructCarriageButton::needsLevelText);
}

// Fills the price views by position: view i shows price i. With three views, two prices hide the
// third view and return 2, while four prices return 3, which lets the caller notice that one did
// not fit.
std::size_t ConstructCarriageButton::SetData(const std::vector<PriceData>& prices, bool doneLevelRequirement,
                                             int locomotiveLevel) {
    SetActive(availableBuild, doneLevelRequirement);
    if (Engine::LocalizeStringEvent* text = needsLevelText.Get()) {
        // Exact opposite of the line for availableBuild, so the construct control and the needed
        // level are not both switched on.
        text->GetGameObject().SetActive(!doneLevelRequirement);
        text->StringReference().SetArguments({Engine::LocalizedArgument(locomotiveLevel)});
        text->RefreshString();
    }
    std::size_t shown = 0;
    for (std::size_t i = 0; i < priceViews.size(); ++i) {
        Ui::PriceView* view = priceViews[i].Get();
        // An unset slot leaves its price undrawn and uncounted; later prices do not move up into
        // its place.
        if (view == nullptr) {
            continue;
        }
        // Hidden explicitly, since a reused card may still have this view active from a longer
        // price.
        if (i >= prices.size()) {
            view->GetGameObject().SetActive(false);
            continue;
        }
        Ui::PriceView::Data viewData;
        // An item without a template still gets its count and mark, only with the default sprite.
        if (const Items::ItemTemplate* itemTemplate = prices[i].price.Template()) {
            viewData.Sprite = itemTemplate->icon;
        }
        viewData.Count = prices[i].price.count;
        viewData.ItemId = prices[i].price.Id();
        viewData.HasEnoughResources = prices[i].hasItem;
        view->GetGameObject().SetActive(true);
        view->OnSpawned(priceParent.Get(), std::move(viewData));
        ++shown;
    }
    Engine::Canvas::ForceUpdateCanvases();
    return shown;
}

// ---- BuildCarriageView

void BuildCarriageView::Pool::Reinitialize(const std::shared_ptr<BuildCarriageView>& item, Data value) {
    item->OnSpawned(std::move(value));
}

// The card's own cleanup runs first, while it has not yet gone through the base pool's despawn
// step.
void BuildCarriageView::Pool::OnDespawned(const std::shared_ptr<BuildCarriageView>& item) {
    item->OnDespawned();
    ObjectMemoryPool::OnDespawned(item);
}

void BuildCarriageView::DeclareFields(Engine::FieldList<BuildCarriageView>& fields) {
    fields.Add("icon", &BuildCarriageView::icon)
        .Add("label", &BuildCarriageView::label)
        .Add("labelText", &BuildCarriageView::labelText)
        .Add("description", &BuildCarriageView::description)
        .Add("constructCarriageButton", &BuildCarriageView::constructCarriageButton)
        .Add("localizedTimer", &BuildCarriageView::localizedTimer)
        .Add("background", &BuildCarriageView::background)
        .Add("contextIcon", &BuildCarriageView::contextIcon)
        .Add("router", &BuildCarriageView::router)
        .Add("resourcesUnavailableMessage", &BuildCarriageView::resourcesUnavailableMessage)
        .Add("locomotiveLevelRequirement", &BuildCarriageView::locomotiveLevelRequirement)
        .Method("Build", &BuildCarriageView::Build);
}

// Both services are optional, so every later use tests for null and the card works without
// messages or analytics.
void BuildCarriageView::Construct(std::shared_ptr<Quest::IPopupMessage> popup,
                                  std::shared_ptr<Analytics::IAnalyticEventsSender> sender) {
    popupMessage = std::move(popup);
    analyticEventsSender = std::move(sender);
}

// Redraws the whole card from the given data, then announces it. The price marks come from
// HasEnoughResources entry by entry, while the two overall requirements are taken as the opener
// judged them and are not worked out again here.
void BuildCarriageView::OnSpawned(Data value) {
    data = std::move(value);
    // A card returned after a build was locked by the window; without this reset it would ignore
    // presses in its next use.
    locked = false;
    GetTransform().SetParent(data.Parent, false);
    const std::string id = ModelId(data.Info);
    if (Ui::BaseRouter* cardRouter = router.Get()) {
        cardRouter->SetId(id);
    }
    const auto& model = data.Info.model();
    const auto& buildInfo = data.Info.buildInfo();
    if (model) {
        if (Engine::LocalizeStringEvent* text = label.Get()) {
            text->SetStringReference(model->title);
        }
        if (Engine::LocalizeStringEvent* text = description.Get()) {
            text->SetStringReference(model->description);
        }
        // The casts give the three different classes one element type for the list; unset
        // references arrive as null and are skipped below.
        for (Engine::Graphic* graphic : {static_cast<Engine::Graphic*>(labelText.Get()),
                                         static_cast<Engine::Graphic*>(contextIcon.Get()),
                                         static_cast<Engine::Graphic*>(background.Get())}) {
            if (graphic != nullptr) {
                graphic->SetColor(model->backgroundColor);
            }
        }
    }
    if (buildInfo) {
        if (Engine::Image* image = icon.Get()) {
            image->SetSprite(buildInfo->icon);
        }
        if (Engine::Image* image = contextIcon.Get()) {
            image->SetSprite(buildInfo->contextIcon);
        }
    }
    const auto& price = Price(data.Info);
    std::vector<ConstructCarriageButton::PriceData> prices;
    prices.reserve(price.size());
    std::string marks;
    for (std::size_t i = 0; i < price.size(); ++i) {
        // A missing mark counts as not held: three price entries with marks true and false give
        // true, false, false.
        const bool held = i < data.HasEnoughResources.size() && data.HasEnoughResources[i];
        prices.push_back({price[i], held});
        marks += fmt::format(" {} {}{}", price[i].Id(), price[i].count, held ? "" : " (мало)");
    }
    const Stages::CarriageDataModel::Level* first = FirstLevel(data.Info);
    const int locomotiveLevel = first != nullptr ? first->locomotiveLevel : 1;
    if (ConstructCarriageButton* button = constructCarriageButton.Get()) {
        const std::size_t shown = button->SetData(prices, data.DoneLevelRequirement, locomotiveLevel);
        // The card stays usable with part of its price hidden, so the error names the carriage and
        // both counts, for example 3 of 4.
        if (shown < prices.size()) {
            Engine::Debug::LogError(fmt::format("BuildCarriageView: цена вагона {} длиннее карточки ({} из {})", id,
                                                shown, prices.size()));
        }
    }
    if (Kestrel::LocalizedTimer* timer = localizedTimer.Get()) {
        timer->UpdateTime(static_cast<float>(first != nullptr ? first->constructionTime : 0));
    }
    SetActive(locomotiveLevelRequirement, !data.DoneLevelRequirement);
    Engine::Debug::Log(fmt::format("UI: Карточка вагона {} (цена {}, уровень {}):{}", id,
                                   data.DonePriceRequirement ? "есть" : "нет", data.DoneLevelRequirement ? "есть" : "нет",
                                   marks));
    // Raised last, when the card is fully filled, and with the complete price list, including
    // entries that found no view.
    BuildCardsShown().Raise(id, data.DonePriceRequirement, data.DoneLevelRequirement, prices);
}

// Takes down the message about missing resources, which would otherwise outlive the card that
// raised it.
void BuildCarriageView::OnDespawned() {
    if (popupMessage) {
        popupMessage->Hide();
    }
}

// Handles a press on the construct control. A locked card ignores it, an unaffordable one only
// shows the message, and otherwise the request goes to the window before analytics hears of it.
void BuildCarriageView::Build() {
    if (locked) {
        return;
    }
    // Uses the answer given at spawn; the player's storage is not looked at again, so a change
    // while the window is open has no effect on the card.
    if (!data.DonePriceRequirement) {
        if (popupMessage) {
            popupMessage->ShowText(resourcesUnavailableMessage);
        }
        return;
    }
    // Read before raising: the window may hand this card back to the pool inside.
    const std::string id = ModelId(data.Info);
    const std::vector<Items::CountedEntityItem> price = Price(data.Info);
    const CarriageDataModelInfo info = data.Info;
    // Runs the window's Build inside this call, which locks this card and starts closing the
    // window; from here on only the local copies are used.
    onConstructRequested.Raise(info);
    if (analyticEventsSender) {
        analyticEventsSender->SendCarriageUpgradeStart(id, 1, price);
    }
}

// ---- BuildCarriageWindow

void BuildCarriageWindow::DeclareFields(Engine::FieldList<BuildCarriageWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("viewContainer", &BuildCarriageWindow::viewContainer)
        .Method("CloseOnButtonClick", &BuildCarriageWindow::CloseOnButtonClick)
        .Method("CloseOnTapOutside", &BuildCarriageWindow::CloseOnTapOutside);
}

void BuildCarriageWindow::Construct(std::shared_ptr<BuildCarriageView::Pool> pool,
                                    std::shared_ptr<Analytics::IAnalyticEventsSender> sender) {
    viewPool = std::move(pool);
    analyticEventsSender = std::move(sender);
}

// Fills the window anew from its data, one card for each carriage in list order. It may run again
// on the same window, so it first undoes the previous filling.
void BuildCarriageWindow::InitializeWindow(const Data& value) {
    // Without this the old cards would stay out of the pool and appear beside the new ones.
    ReturnViews();
    // A reused window would otherwise still refuse the press after an earlier build.
    buildRequested = false;
    const Items::ItemStorage* storage = nullptr;
    // With no world, a dead player or no ItemStorage, storage stays null and every price entry is
    // marked as not held.
    if (world != nullptr && world->IsAlive(value.Player)) {
        storage = world->GetStash<Items::ItemStorage>().TryGet(value.Player);
    }
    for (const BuildCarriageInfo& carriage : value.Carriages) {
        const auto& price = Price(carriage.Info);
        std::vector<bool> has;
        has.reserve(price.size());
        for (const Items::CountedEntityItem& item : price) {
            // Each entry is tested on its own, so a card can show which item is short. These marks
            // only affect the display; DonePriceRequirement decides whether a press goes through.
            has.push_back(storage != nullptr && storage->HasItem(item));
        }
        // No pool means no cards, but the window still opens and reports it.
        if (!viewPool) {
            continue;
        }
        std::shared_ptr<BuildCarriageView> view = viewPool->Spawn(BuildCarriageView::Data{
            viewContainer.Get(), carriage.DonePriceRequirement, carriage.DoneLevelRequirement, carriage.Info, std::move(has)});
        // The handler captures this window, so it must be removed before the window goes. It is
        // stored at the same index as its card, a pairing that ReturnViews relies on.
        subscriptions.push_back(view->OnConstructRequested().Add([this](const CarriageDataModelInfo& info) { Build(info); }));
        views.push_back(std::move(view));
    }
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowOpen(WindowName, WindowTrigger::OpenButton);
    }
}

// Reached from a card's event. The first call does the work; later ones, or a window without a
// world, return without creating anything.
void BuildCarriageWindow::Build(const CarriageDataModelInfo& info) {
    if (buildRequested || world == nullptr) {
        return;
    }
    // Set before anything else happens, so a call arriving during the steps below is already
    // turned away.
    buildRequested = true;
    // Locks the other cards as well, because the window flag alone would stop a second request but
    // not a card's own message and analytics.
    for (const auto& view : views) {
        view->Lock();
    }
    // The request is an entity of its own carrying a copy of the carriage info, so it does not
    // depend on the card or the window staying alive.
    const Kestrel::Ecs::Entity request = world->CreateEntity();
    world->GetStash<CarriageBuildRequest>().Set(request, CarriageBuildRequest{info});
    Ecs::Extensions::DestroyWithSystems(request);
    Engine::Debug::Log(fmt::format("UI: Построить вагон {}", ModelId(info)));
    Close();
    // Auto sets a close that follows a build apart from the player's own closing by button or by a
    // tap outside.
    SendClose(WindowTrigger::Auto);
}

void BuildCarriageWindow::CloseOnButtonClick() {
    SendClose(WindowTrigger::CloseButton);
    Close();
}

void BuildCarriageWindow::CloseOnTapOutside() {
    SendClose(WindowTrigger::TapOutOfWindow);
    Close();
}

void BuildCarriageWindow::SendClose(WindowTrigger trigger) const {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, trigger);
    }
}

// Gives the cards back and forgets them. Both lists are cleared together, so a second call, as
// when disposal follows a refill, finds nothing left to return twice.
void BuildCarriageWindow::ReturnViews() {
    for (std::size_t i = 0; i < views.size(); ++i) {
        // Removed before the despawn: a card spawned again later would otherwise still call this
        // window.
        views[i]->OnConstructRequested().Remove(subscriptions[i]);
        if (viewPool) {
            viewPool->Despawn(views[i]);
        }
    }
    views.clear();
    subscriptions.clear();
}

// Covers a window closed without a build too, since the cards go back here in either case.
void BuildCarriageWindow::DisposeWindow() {
    BaseDataWindow::Dispose();
    ReturnViews();
}

// ---- installer

void BuildCarriageWindowInstaller::DeclareFields(Engine::FieldList<BuildCarriageWindowInstaller>& fields) {
    fields.Add("buildCarriageView", &BuildCarriageWindowInstaller::buildCarriageView);
}

void BuildCarriageWindowInstaller::InstallBindings(Kestrel::Di::Container& container) {
    // Checked up front, so a template missing from the scene data stops the install with a clear
    // message before anything is bound.
    if (!buildCarriageView) {
        throw Kestrel::InvalidOperationException("BuildCarriageWindowInstaller: no card template");
    }
    using Engine::EngineObjectModel;
    container.BindMemoryPool<BuildCarriageView::Pool>()
        .WithInitialSize(InitialCards)
        .WithMaxSize(MaxCards)
        .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(buildCarriageView->GetGameObject()))
        // Parked under a group of their own: under the window's object the pool (held by the
        // window) would hold that object in turn, and neither would ever go.
        .UnderTransformGroup("BuildCarriageViews");
}

// The names are plain strings, so renaming a class here does not rename its registration, and data
// using the old name keeps matching.
void RegisterBuildCarriageWindowComponents() {
    Engine::RegisterComponent<BuildCarriageWindow>("BuildCarriageWindow");
    Engine::RegisterComponent<BuildCarriageView>("BuildCarriageView");
    Engine::RegisterComponent<ConstructCarriageButton>("ConstructCarriageButton");
    Engine::RegisterComponent<BuildCarriageWindowComponentProvider>("BuildCarriageWindowComponentProvider");
    Engine::RegisterComponent<BuildCarriageWindowInstaller>("BuildCarriageWindowInstaller");
}

}  // namespace Cobbleton::Home
