/*
 * Fills the description panel for the warehouse, the locomotive and the workshop carriage, and
 * runs the workshop's button and notice. The locomotive and workshop modules list the entries of
 * the level in their view data, while the warehouse reads its template from the world and compares
 * two levels. The workshop's part is split: the module opens the equipment window on a click, and
 * WorkshopViewSystem decides on each update whether the button can be seen at all. The two share
 * no state and meet only through the WorkshopModuleView component.
 */
#include "home/ui/CarriageWindowModules.h"

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "buildings/components/BuildingComponents.h"
#include "buildings/workshop/WorkshopWindow.h"
#include "home/components/BaseCarriageComponent.h"
#include "ui/WindowManager.h"
#include "ui/WindowTrigger.h"
#include "home/ui/UpgradeDescriptionPanel.h"
#include "home/warehouse/WarehouseComponents.h"
#include "home/workshop/WorkshopCarriageComponent.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "world/timers/Timer.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;

// Clearing first matters because rows are keyed by index: going from a level with three entries to
// one with two would otherwise leave "parameter_2" behind.
void FillLevelDescriptionRows(UpgradeDescriptionPanel& panel, const CarriageTemplate::Level& level) {
    panel.Dispose();
    for (std::size_t i = 0; i < level.upgradeDescription.size(); ++i) {
        const auto& entry = level.upgradeDescription[i];
        UpgradeDescriptionRow::Data row;
        row.description = entry.description;
        row.value = entry.value;
        row.nextValue = entry.nextValue;
        panel.SetParameter(row, fmt::format("parameter_{}", i));
        Kestrel::Engine::Debug::Log(fmt::format("UI: Параметр {}: {} → {}", i, entry.value, entry.nextValue));
    }
}

void WarehouseModule::DeclareFields(Kestrel::Engine::FieldList<WarehouseModule>& fields) {
    fields.Include<BaseCarriageWindowModule>().Add("description", &WarehouseModule::description);
}

// Rows are built from the next level's capacities, with the current counts looked up by item id.
// With A: 100 now and A: 150, B: 20 next, the panel shows A as 100 and 150, and B as 0 and 20. A
// missing panel, a dead carriage or a template entity without WarehouseTemplate leaves the panel
// unchanged.
void WarehouseModule::UpdateViewInternal() {
    UpgradeDescriptionPanel* panel = upgradeDescriptionPanel.Get();
    if (panel == nullptr || world == nullptr || !world->IsAlive(data.CarriageEntity)) {
        return;
    }
    const BaseCarriageComponent& carriage = world->GetStash<BaseCarriageComponent>().Get(data.CarriageEntity);
    auto& templates = world->GetStash<WarehouseTemplate>();
    if (!templates.Has(carriage.templateEntity)) {
        return;
    }
    const auto& levels = templates.Get(carriage.templateEntity).levels;
    // The cast to an unsigned type lets one comparison cover both ends: a negative index would
    // become a huge number and fail the range check below.
    const auto index = static_cast<std::size_t>(carriage.currentLevelIndex);
    if (index >= levels.size()) {
        return;
    }
    const auto& current = levels[index].capacity;
    // At the last level there is nothing to compare with, so each resource shows its current count
    // alone and without the label. With three levels this is index 2, since 2 + 1 reaches the
    // size. The check also keeps the index + 1 access below within range.
    if (index + 1 >= levels.size()) {
        for (const Items::CountedEntityItem& item : current) {
            const Items::ItemTemplate* itemTemplate = item.Template();
            panel->SetParameter({itemTemplate ? itemTemplate->icon : nullptr, std::nullopt,
                                 fmt::format("{}", item.count), std::string()},
                                item.Id());
            Kestrel::Engine::Debug::Log(fmt::format("UI: Склад {}: {}", item.Id(), item.count));
        }
        return;
    }
    // A resource held now but not at the next level gets no row of its own.
    for (const Items::CountedEntityItem& item : levels[index + 1].capacity) {
        // Stays 0 for a resource that the next level introduces. If an id is listed twice at the
        // current level, the first entry counts.
        int count = 0;
        for (const Items::CountedEntityItem& held : current) {
            if (held.Id() == item.Id()) {
                count = held.count;
                break;
            }
        }
        const Items::ItemTemplate* itemTemplate = item.Template();
        panel->SetParameter({itemTemplate ? itemTemplate->icon : nullptr, description, fmt::format("{}", count),
                             fmt::format("{}", item.count)},
                            item.Id());
        Kestrel::Engine::Debug::Log(fmt::format("UI: Склад {}: {} → {}", item.Id(), count, item.count));
    }
}

void LocomotiveModule::DeclareFields(Kestrel::Engine::FieldList<LocomotiveModule>& fields) {
    fields.Include<BaseCarriageWindowModule>();
}

void LocomotiveModule::UpdateViewInternal() {
    if (UpgradeDescriptionPanel* panel = upgradeDescriptionPanel.Get()) {
        FillLevelDescriptionRows(*panel, data.CurrentLevel);
    }
}

void WorkshopModule::DeclareFields(Kestrel::Engine::FieldList<WorkshopModule>& fields) {
    fields.Include<BaseCarriageWindowModule>().Method("OpenWorkshopWindow", &WorkshopModule::OpenWorkshopWindow);
}

// The base Construct runs first because the filter below is built from the world member, not from
// the parameter. Without a world the filter stays null, and OpenWorkshopWindow then takes its
// warning path.
void WorkshopModule::Construct(UpgradeCarriageView::Data value, Kestrel::Ecs::World* ecsWorld,
                               std::shared_ptr<Kestrel::Ui::WindowManager> manager,
                               std::shared_ptr<CarriageUpgradeDescriptionPool> pool,
                               std::shared_ptr<Analytics::IAnalyticEventsSender> sender) {
    BaseCarriageWindowModule::Construct(std::move(value), ecsWorld, std::move(manager), std::move(pool));
    analyticEventsSender = std::move(sender);
    if (world != nullptr) {
        workshopFilter = &world->Filter().With<Buildings::WorkshopComponent>().Build();
    }
}

// Opens the window for the first workshop that the filter yields. With no filter or no match the
// entity keeps its null default, which the check below turns into a warning.
void WorkshopModule::OpenWorkshopWindow() {
    Entity workshop;
    if (workshopFilter != nullptr) {
        for (const Entity& entity : *workshopFilter) {
            workshop = entity;
            break;
        }
    }
    if (workshop.IsNull() || !windowManager) {
        Kestrel::Engine::Debug::LogWarning("Мастерская: нет мастерской на стадии, окно не открыто");
        return;
    }
    // The local data hides the member of the same name, hence this->data for the player.
    auto data = std::make_shared<Buildings::BaseWorkshopWindowData>(workshop, this->data.Player, true);
    // The returned task is not awaited, so the analytics event below is sent once the opening has
    // been requested, not once the window has been closed.
    windowManager->OpenModalSubwindow<Buildings::EquipmentWorkshopWindow>(std::move(data), 0).Forget();
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowOpen(Buildings::EquipmentWorkshopWindow::WindowName,
                                             Kestrel::Ui::WindowTrigger::OpenButton);
    }
    Kestrel::Engine::Debug::Log("UI: Открыть мастерскую снаряжения");
}

void WorkshopModule::UpdateViewInternal() {
    if (UpgradeDescriptionPanel* panel = upgradeDescriptionPanel.Get()) {
        FillLevelDescriptionRows(*panel, data.CurrentLevel);
    }
}

void WorkshopModuleView::DeclareFields(Kestrel::Engine::FieldList<WorkshopModuleView>& fields) {
    fields.Add("openEquipmentButton", &WorkshopModuleView::openEquipmentButton)
        .Add("findWorkerHint", &WorkshopModuleView::findWorkerHint);
}

// Both filters are built once and reused; OnUpdate dereferences them unchecked, so this has to run
// first.
void WorkshopViewSystem::OnAwake() {
    Kestrel::Ecs::World& ecs = *World();
    views = &ecs.Filter().With<WorkshopModuleView>().Build();
    workshopCarriages = &ecs.Filter().With<WorkshopCarriageComponent>().Build();
}

// The first workshop carriage sets the state for all views. An unsaved master shows the notice and
// hides the button; a saved one with a running Timer hides both; a saved one without a Timer shows
// the button. With no workshop carriage the defaults hold, which gives the notice without the
// button.
void WorkshopViewSystem::OnUpdate(float) {
    if (views->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& ecs = *World();
    bool masterSaved = false;
    bool underConstruction = false;
    bool found = false;
    for (const Entity& carriage : *workshopCarriages) {
        masterSaved = ecs.GetStash<WorkshopCarriageComponent>().Get(carriage).isMasterSaved;
        underConstruction = ecs.GetStash<Ecs::Timers::Timer>().Has(carriage);
        found = true;
        break;
    }
    // Either object may be left unset in a template, so each is checked on its own.
    auto& stash = ecs.GetStash<WorkshopModuleView>();
    for (const Entity& entity : *views) {
        const WorkshopModuleView& view = stash.Get(entity);
        if (Kestrel::Engine::GameObject* hint = view.findWorkerHint.Get()) {
            hint->SetActive(!masterSaved);
        }
        if (Kestrel::Engine::GameObject* button = view.openEquipmentButton.Get()) {
            button->SetActive(found && masterSaved && !underConstruction);
        }
    }
}

}  // namespace Cobbleton::Home
