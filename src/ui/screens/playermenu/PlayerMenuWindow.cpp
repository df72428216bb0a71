/*
 * Fills the player menu with the preview unit's stored items, worn items and stats, and binds its
 * parts in the container. PlayerMenuWindow::Initialize prepares the grid and then calls
 * UpdateWindow, which hands the preview entity to both panels; that order matters because items
 * need the grid's rows and drag canvas. A click goes through a command made by
 * PlayerMenuCommandFactory to OpenEquipmentInfo, while a drop runs EquipCommand, which sets a
 * request on the unit. Neither path changes the worn equipment here, so the views show a change
 * only after another UpdateWindow.
 */
#include "ui/screens/playermenu/PlayerMenuWindow.h"

#include <cmath>

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "combat/modifications/ModificationStorage.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "items/equipment/EquipmentAspect.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/Debug.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "ui/WindowTrigger.h"
#include "ui/screens/playermenu/EquipmentInfoWindow.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/player/PlayerPreview.h"
#include "units/stats/StatsComponents.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Ui {

using Kestrel::Ecs::Entity;
using Kestrel::Ui::WindowTrigger;

namespace {

// The slot an item is worn in: its wearable's, else its equipment's.
Units::WearableSlot SlotOf(const Items::EquipmentAspect& aspect) {
    const Items::WearableComponent* wearable = aspect.Wearable();
    return wearable != nullptr ? wearable->slot : aspect.Equipment().slot;
}

// Prefers the wearable just as SlotOf does, and a wearable without an icon gives null, with no
// fallback to the item's own. Both helpers expect a valid aspect; the panels check IsValid before
// calling them.
std::shared_ptr<Kestrel::Engine::Sprite> IconOf(const Items::EquipmentAspect& aspect) {
    const Items::WearableComponent* wearable = aspect.Wearable();
    return wearable != nullptr ? wearable->icon : aspect.Icon();
}

// Folds two cases into null: an entity that belongs to no world and one that is no longer alive.
// Callers need a single check before touching a stash.
Kestrel::Ecs::World* LiveWorldOf(Entity unit) {
    Kestrel::Ecs::World* world = unit.World();
    return world != nullptr && world->IsAlive(unit) ? world : nullptr;
}

// The live unit's world and equipment, or null.
const Units::UnitEquipmentComponent* OwnedEquipment(Entity unit, Kestrel::Ecs::World*& world) {
    // The world is set even when the unit has no equipment component, so callers must test the
    // returned pointer, not the world.
    world = LiveWorldOf(unit);
    return world != nullptr ? world->GetStash<Units::UnitEquipmentComponent>().TryGet(unit) : nullptr;
}

}  // namespace

// --- PlayerEquipmentPanel ---

void PlayerEquipmentPanel::EquipmentSlotView::DeclareFields(Kestrel::Engine::FieldList<EquipmentSlotView>& fields) {
    fields.Add("slot", &EquipmentSlotView::slot).Add("view", &EquipmentSlotView::view);
}

void PlayerEquipmentPanel::DeclareFields(Kestrel::Engine::FieldList<PlayerEquipmentPanel>& fields) {
    fields.Add("scrollRect", &PlayerEquipmentPanel::scrollRect)
        .Add("grid", &PlayerEquipmentPanel::grid)
        .Add("content", &PlayerEquipmentPanel::content)
        .Add("equippedViews", &PlayerEquipmentPanel::equippedViews);
}

// Either dependency may be null. Without a pool no views are made, and without a factory no items
// are shown.
void PlayerEquipmentPanel::Construct(std::shared_ptr<IEquipmentPanelCommandFactory> factory,
                                     std::shared_ptr<EquipmentItemView::Pool> pool) {
    commandFactory = std::move(factory);
    viewPool = std::move(pool);
}

void PlayerEquipmentPanel::Awake() {
    // A grid with no columns would make rows of zero views, and GetEmptySlot could then never find
    // one. The refusal is logged once here and stays in force, as nothing in this class's code
    // here lifts it. A missing grid is not logged; ColumnCount handles it.
    if (const auto* layout = grid.Get(); layout != nullptr && layout->ConstraintCount() <= 0) {
        refused = true;
        Kestrel::Engine::Debug::LogError(
            fmt::format("PlayerEquipmentPanel \"{}\": the grid needs at least one column, not {}",
                        GetGameObject().Name(), layout->ConstraintCount()));
    }
}

// Zero means the grid can't be used, and callers then make no views. The constraint is tested
// again here because Awake may not have run yet.
int PlayerEquipmentPanel::ColumnCount() const {
    const auto* layout = grid.Get();
    if (refused || layout == nullptr || layout->ConstraintCount() <= 0) {
        return 0;
    }
    return layout->ConstraintCount();
}

void PlayerEquipmentPanel::SetScrollEnabled(bool enabled) {
    if (auto* scroll = scrollRect.Get()) {
        scroll->SetEnabled(enabled);
    }
}

// Needs a pool; Initialize checks for one before calling. The list is emptied afterwards so that
// no view already given back is handed out again.
void PlayerEquipmentPanel::DestroySlots() {
    for (const auto& view : activeViews) {
        viewPool->Despawn(view);
    }
    activeViews.clear();
}

std::shared_ptr<EquipmentItemView> PlayerEquipmentPanel::SpawnItemView() {
    std::shared_ptr<EquipmentItemView> view = viewPool->Spawn();
    auto* parent = content.Get();
    view->GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, true);
    return view;
}

// Views are added a full row at a time, so the grid's last row has no gaps: with 4 columns, the
// item after the 20th view brings views 21 to 24.
void PlayerEquipmentPanel::SpawnRow(int columns) {
    for (int i = 0; i < columns; ++i) {
        std::shared_ptr<EquipmentItemView> view = SpawnItemView();
        view->SetActive(true);
        activeViews.push_back(std::move(view));
    }
}

// Can be called again on a later opening: the views of the previous one go back to the pool first,
// and scrolling starts switched off. The canvas is kept for UpdateAvailableEquipment, which passes
// it to each draggable view.
void PlayerEquipmentPanel::Initialize(Kestrel::Engine::Canvas* dragCanvas) {
    if (viewPool) {
        DestroySlots();
    }
    canvas = dragCanvas;
    SetScrollEnabled(false);
    const int columns = ColumnCount();
    const auto* layout = grid.Get();
    int rows = 0;
    // A column count above zero also proves that the grid exists, so layout is used below without
    // a null check.
    if (columns > 0 && viewPool) {
        const auto* scroll = scrollRect.Get();
        const auto* viewport = scroll != nullptr ? scroll->Viewport() : nullptr;
        const float height = viewport != nullptr ? viewport->GetRect().height : 0;
        const float spacing = layout->Spacing().y;
        // Example: height 520, top padding 10, spacing 10 and cell height 110 give (520 - 10 - 10)
        // / (110 + 10) = 4.17, rounded up to 5 rows. With 4 columns that makes 20 views, and
        // enableScrollSlotIndex becomes 4 * (5 - 2) = 12. The division is done in floating point,
        // so a zero divisor gives a non-finite value that the next check turns into 0 rows.
        const double fitted =
            std::ceil((static_cast<double>(height) - layout->Padding().top - spacing) / (layout->CellSize().y + spacing));
        // A viewport that fits nothing (or a cell of no height) makes no views ahead.
        rows = std::isfinite(fitted) && fitted > 0 ? static_cast<int>(std::min(fitted, 1000.0)) : 0;
        for (int row = 0; row < rows; ++row) {
            SpawnRow(columns);
        }
    }
    // Scrolling comes on once views outgrow the rows that fit (at the first view when none fit).
    enableScrollSlotIndex = std::max(0, columns * (rows - 2));
}

// Returns the first empty view, adding a row when all are taken; null means there are no columns
// or no pool. The view is not reserved: until the caller configures it, the next call returns the
// same one.
std::shared_ptr<EquipmentItemView> PlayerEquipmentPanel::GetEmptySlot() {
    const int columns = ColumnCount();
    if (columns <= 0 || !viewPool) {
        return nullptr;
    }
    auto isEmpty = [](const std::shared_ptr<EquipmentItemView>& view) { return view->IsEmpty(); };
    auto found = std::find_if(activeViews.begin(), activeViews.end(), isEmpty);
    if (found == activeViews.end()) {
        SpawnRow(columns);
        // This second search succeeds, since the row has at least one view and new views start
        // empty. That is why the result can be dereferenced below.
        found = std::find_if(activeViews.begin(), activeViews.end(), isEmpty);
    }
    // Comparing for equality is enough because a refresh fills the views from the front, one index
    // after another, and so passes through this index before any higher one.
    if (static_cast<int>(found - activeViews.begin()) == enableScrollSlotIndex) {
        SetScrollEnabled(true);
    }
    return *found;
}

// The views are emptied but kept, so a refresh reuses them instead of going through the pool. The
// scroll state is left as it was.
void PlayerEquipmentPanel::CleanupPanel() {
    for (const auto& view : activeViews) {
        view->Clear();
    }
}

// Every grid view has to be empty before the first item is placed; otherwise old items would stay
// and the new ones would be added behind them.
void PlayerEquipmentPanel::UpdatePanel(Entity unit) {
    CleanupPanel();
    UpdateAvailableEquipment(unit);
    UpdateWornEquipment(unit);
}

void PlayerEquipmentPanel::UpdateAvailableEquipment(Entity unit) {
    Kestrel::Ecs::World* world = nullptr;
    const auto* owned = OwnedEquipment(unit, world);
    if (owned == nullptr || !commandFactory) {
        return;
    }
    for (const Entity equipment : owned->equipmentStorage) {
        const Items::EquipmentAspect aspect(*world, equipment);
        if (!aspect.IsValid()) {
            continue;
        }
        const Units::WearableSlot slot = SlotOf(aspect);
        // The storage may also list items that are being worn. Those belong to the worn slots, so
        // they are left out of the grid.
        if (owned->GetEquipInSlot(slot) == equipment) {
            continue;
        }
        std::shared_ptr<EquipmentItemView> view = GetEmptySlot();
        if (!view) {
            // Stops the loop instead of skipping the item: without columns or a pool no later item
            // could get a view either.
            return;
        }
        std::shared_ptr<App::ICommand> click = owned->HasEquipInSlot(slot)
                                                   ? commandFactory->CreateEquipConfirmation(unit, equipment)
                                                   : commandFactory->CreateChangeConfirmation(unit, equipment);
        // LevelIndex counts from zero, so index 0 is shown as level 1. The EquipCommand is what
        // makes this view draggable, and it runs when the item is dropped on a worn slot of its
        // kind.
        view->Configure(IconOf(aspect), slot, aspect.IsNew(), true, aspect.LevelIndex() + 1, canvas.Get(),
                        std::move(click), std::make_shared<EquipCommand>(unit, equipment, Units::RequestType::Manual));
    }
}

// Clears its own views first, because CleanupPanel covers only the grid. Thus a slot whose item
// was taken off shows as empty even if the unit has no equipment left or is gone.
void PlayerEquipmentPanel::UpdateWornEquipment(Entity unit) {
    for (const auto& entry : equippedViews) {
        if (auto* view = entry.view.Get()) {
            view->Clear();
        }
    }
    Kestrel::Ecs::World* world = nullptr;
    const auto* owned = OwnedEquipment(unit, world);
    if (owned == nullptr || !commandFactory) {
        return;
    }
    for (const auto& [slot, equipment] : owned->equipment) {
        // The capture is written as a copy because a structured binding can't be captured by its
        // plain name before C++20.
        const auto entry = std::find_if(equippedViews.begin(), equippedViews.end(),
                                        [slot = slot](const EquipmentSlotView& view) { return view.slot == slot; });
        EquipmentItemView* view = entry != equippedViews.end() ? entry->view.Get() : nullptr;
        const Items::EquipmentAspect aspect(*world, equipment);
        if (view == nullptr || !aspect.IsValid()) {
            continue;
        }
        // No canvas and no equip command: a worn item can't be dragged, and its view serves as the
        // drop target for others of its slot.
        view->Configure(IconOf(aspect), slot, aspect.IsNew(), true, aspect.LevelIndex() + 1, nullptr,
                        commandFactory->CreateRemoveConfirmation(unit, equipment), nullptr);
    }
}

// --- PlayerStatsPanel ---

void PlayerStatsPanel::DeclareFields(Kestrel::Engine::FieldList<PlayerStatsPanel>& fields) {
    fields.Add("health", &PlayerStatsPanel::health)
        .Add("attack", &PlayerStatsPanel::attack)
        .Add("movementSpeed", &PlayerStatsPanel::movementSpeed);
}

// Leaves the texts as they are when the unit is gone or has no stats, so the last shown values
// remain.
void PlayerStatsPanel::UpdatePanel(Entity unit) {
    Kestrel::Ecs::World* world = LiveWorldOf(unit);
    if (world == nullptr) {
        return;
    }
    const auto* statsComponent = world->GetStash<Units::UnitStatsComponent>().TryGet(unit);
    if (statsComponent == nullptr) {
        return;
    }
    const Units::Stats& stats = statsComponent->modifiedStats;
    // Stays at its default when the unit has no modification storage; the attack text is still
    // written, through the same Apply call.
    WeaponAttack weapon;
    if (const auto* storage = world->GetStash<Combat::ModificationStorage>().TryGet(unit)) {
        const auto melee = storage->GetModifications<Combat::MeleeWeaponModification>(unit);
        const auto range = storage->GetModifications<Combat::RangeWeaponModification>(unit);
        // Only the first modification of each kind counts, and an empty list is passed as null.
        // The range weapon comes first in the argument list, the melee weapon second.
        weapon = WeaponAttack::From(range.empty() ? nullptr : range.front().get(),
                                    melee.empty() ? nullptr : melee.front().get());
    }
    if (auto* text = health.Get()) {
        text->SetText(std::to_string(stats.health));
    }
    if (auto* text = attack.Get()) {
        text->SetText(std::to_string(weapon.Apply(stats.attack)));
    }
    if (auto* text = movementSpeed.Get()) {
        // fmt writes a fractional speed in its shortest form, 3.5 as "3.5", where std::to_string
        // would give "3.500000".
        text->SetText(fmt::format("{}", stats.movementSpeed));
    }
}

// --- PlayerMenuWindow ---

void PlayerMenuWindow::DeclareFields(Kestrel::Engine::FieldList<PlayerMenuWindow>& fields) {
    // CloseOnButtonClick is exposed by name like the fields, so the string has to stay in step
    // with whatever refers to it.
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("menuCanvas", &PlayerMenuWindow::menuCanvas)
        .Add("playerEquipmentPanel", &PlayerMenuWindow::playerEquipmentPanel)
        .Add("statsPanel", &PlayerMenuWindow::statsPanel)
        .Add("characterRender", &PlayerMenuWindow::characterRender)
        .Method("CloseOnButtonClick", &PlayerMenuWindow::CloseOnButtonClick);
}

void PlayerMenuWindow::Construct(std::shared_ptr<App::ILogger> gameLogger,
                                 std::shared_ptr<Analytics::IAnalyticEventsSender> sender,
                                 std::shared_ptr<Units::PlayerPreviewRig> rig) {
    logger = std::move(gameLogger);
    analyticEventsSender = std::move(sender);
    previewRig = std::move(rig);
}

void PlayerMenuWindow::InjectWorld(Kestrel::Ecs::World& world) {
    if (auto* panel = playerEquipmentPanel.Get()) {
        panel->InjectWorld(world);
    }
    if (auto* panel = statsPanel.Get()) {
        panel->InjectWorld(world);
    }
}

Kestrel::Engine::Camera* PlayerMenuWindow::PreviewCamera() const {
    return previewRig ? previewRig->PreviewCamera() : nullptr;
}

// Without a rig this is an empty entity. Panels pass it through LiveWorldOf. The commands built
// for the views carry this same entity, so equip requests land on the preview unit.
Entity PlayerMenuWindow::Entity() const {
    return previewRig ? previewRig->Preview() : Kestrel::Ecs::Entity{};
}

void PlayerMenuWindow::SetPreviewCameraEnabled(bool enabled) const {
    if (auto* camera = PreviewCamera()) {
        camera->SetEnabled(enabled);
    }
}

// The texture is made only while the image has none, so later calls reuse it. Image and camera
// share the one texture, which is how the preview gets into the window.
void PlayerMenuWindow::Initialize() {
    if (auto* render = characterRender.Get(); render != nullptr && !render->GetTexture()) {
        auto texture = std::make_shared<Kestrel::Engine::RenderTexture>(RenderTextureSize, RenderTextureSize, 0);
        render->SetTexture(texture);
        if (auto* camera = PreviewCamera()) {
            camera->SetTargetTexture(texture);
        }
    }
    // Comes before UpdateWindow, which would otherwise place items without a drag canvas and
    // before the scroll threshold is worked out.
    if (auto* panel = playerEquipmentPanel.Get()) {
        panel->Initialize(menuCanvas.Get());
    }
    UpdateWindow();
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowOpen(WindowName, WindowTrigger::OpenButton);
    }
}

void PlayerMenuWindow::UpdateWindow() {
    // The type is spelled with its namespace because inside this class plain Entity names the
    // method.
    const Kestrel::Ecs::Entity preview = Entity();
    if (auto* panel = playerEquipmentPanel.Get()) {
        panel->UpdatePanel(preview);
    }
    if (auto* panel = statsPanel.Get()) {
        panel->UpdatePanel(preview);
    }
}

// The camera is switched on before the opening starts, so the character can already be drawn while
// the window appears. A cancelled opening switches it off again; after a completed one it stays on
// until OnClose.
Kestrel::Task<void> PlayerMenuWindow::OnOpen(Kestrel::CancellationToken token) {
    SetPreviewCameraEnabled(true);
    auto open = PlayerMenuWindowBase::OnOpen(token);
    co_await open;
    if (token.IsCancellationRequested()) {
        SetPreviewCameraEnabled(false);
    }
}

Kestrel::Task<void> PlayerMenuWindow::OnClose(Kestrel::CancellationToken token) {
    auto close = PlayerMenuWindowBase::OnClose(token);
    co_await close;
    if (logger) {
        logger->LogMessage("UI: Меню экипировки закрыть");
    }
    // Switched off only after the base closing has finished, so the character stays visible until
    // then. Unlike OnOpen, this doesn't depend on the token.
    SetPreviewCameraEnabled(false);
}

// The info window's task is not awaited, so this returns without waiting for the player's
// decision. The item's "new" state is dropped by setting a request on the item itself, which needs
// the item alive, not the unit.
void PlayerMenuWindow::OpenEquipmentInfo(Kestrel::Ecs::Entity unit, Kestrel::Ecs::Entity equipment,
                                         EquipActionType action) {
    auto open = OpenSubwindow<EquipmentInfoWindow>(std::make_shared<EquipmentInfoWindowData>(unit, equipment, action));
    open.Forget();
    if (Kestrel::Ecs::World* world = LiveWorldOf(equipment)) {
        world->GetStash<Items::RemoveIsNewEquipmentRequest>().Set(equipment, {});
    }
}

// Reports the close before starting it. The event is sent for the button alone; other ways of
// closing don't pass through here.
void PlayerMenuWindow::CloseOnButtonClick() {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, WindowTrigger::CloseButton);
    }
    Close();
}

// --- Commands ---

void EquipCommand::Execute() {
    SetEquipRequest(unit, equipment, type);
}

void OpenEquipmentInfoCommand::Execute() {
    // Item views hold these commands and may still have one when the window is gone; an empty
    // reference makes the click do nothing.
    if (auto* menu = window.Get()) {
        menu->OpenEquipmentInfo(unit, equipment, actionType);
    }
}

// Stores a Ref made from the raw pointer, so the factory and its commands hold no share in the
// window's ownership.
PlayerMenuCommandFactory::PlayerMenuCommandFactory(std::shared_ptr<PlayerMenuWindow> menu) : window(menu.get()) {}

std::shared_ptr<App::ICommand> PlayerMenuCommandFactory::CreateEquipConfirmation(Entity unit, Entity equipment) {
    return std::make_shared<OpenEquipmentInfoCommand>(window.Get(), unit, equipment, EquipActionType::Equip);
}

// Uses the same action as CreateEquipConfirmation, so the info window receives the same data for
// both.
std::shared_ptr<App::ICommand> PlayerMenuCommandFactory::CreateChangeConfirmation(Entity unit, Entity equipment) {
    return std::make_shared<OpenEquipmentInfoCommand>(window.Get(), unit, equipment, EquipActionType::Equip);
}

std::shared_ptr<App::ICommand> PlayerMenuCommandFactory::CreateRemoveConfirmation(Entity unit, Entity equipment) {
    return std::make_shared<OpenEquipmentInfoCommand>(window.Get(), unit, equipment, EquipActionType::Unequip);
}

// --- PlayerMenuWindowInstaller ---

void PlayerMenuWindowInstaller::DeclareFields(Kestrel::Engine::FieldList<PlayerMenuWindowInstaller>& fields) {
    fields.Add("itemView", &PlayerMenuWindowInstaller::itemView);
}

void PlayerMenuWindowInstaller::InstallBindings(Kestrel::Di::Container& container) {
    // Checked before the first binding, so a failure leaves nothing of this installer in the
    // container, and itemView can be dereferenced for the pool below.
    if (!itemView) {
        throw Kestrel::InvalidOperationException("PlayerMenuWindowInstaller: no item view template");
    }
    container.Bind<PlayerMenuWindow>().FromComponentInHierarchy().AsSingle();
    // Bound under both its own type and the interface as one instance, so the panel, which knows
    // only the interface, gets this factory.
    container.BindInterfacesAndSelfTo<PlayerMenuCommandFactory, IEquipmentPanelCommandFactory>().AsSingle();
    container.BindMemoryPool<EquipmentItemView::Pool>()
        .FromComponentInNewPrefab(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(itemView->GetGameObject()))
        .UnderTransformGroup("EquipmentItemViewPool")
        .AsTransient();
}

// Has to run before anything looks a component up by one of these names. It also covers the info
// window and its installer, which the menu opens as a subwindow.
void RegisterPlayerMenuComponents() {
    Kestrel::Engine::RegisterComponent<EquipmentItemView>("EquipmentItemView");
    Kestrel::Engine::RegisterComponent<EquipmentBonusView>("EquipmentBonusView");
    Kestrel::Engine::RegisterComponent<EquipmentInfoWindow>("EquipmentInfoWindow");
    Kestrel::Engine::RegisterComponent<EquipmentInfoWindowInstaller>("EquipmentInfoWindowInstaller");
    Kestrel::Engine::RegisterComponent<PlayerEquipmentPanel>("PlayerEquipmentPanel");
    Kestrel::Engine::RegisterComponent<PlayerStatsPanel>("PlayerStatsPanel");
    Kestrel::Engine::RegisterComponent<PlayerMenuWindow>("PlayerMenuWindow");
    Kestrel::Engine::RegisterComponent<PlayerMenuWindowInstaller>("PlayerMenuWindowInstaller");
}

}  // namespace Cobbleton::Ui
