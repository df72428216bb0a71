/*
 * Holds the steps of the carriage window that touch other pieces of the home view: the resource
 * panel, the tab row, the welcome sound, the close-up and the rebuild request. Each step stands
 * alone and tolerates missing optional pieces, except the rebuild request, which needs the world.
 * Panel refresh and rebuild are not done here but signalled through ECS components.
 */
#include <fmt/format.h>

#include "home/ui/CarriageCloseupContainer.h"
#include "home/ui/CarriageHint.h"
#include "home/ui/CarriageView.h"
#include "home/ui/CarriageWindow.h"
#include "home/ui/ResourcePanel.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/routing/Routers.h"
#include "world/database/IsDirtyFlag.h"

namespace Cobbleton::Home {

// The strings are the names under which templates store these fields and methods. "Close" leads to
// CloseWindow, so the template name and the C++ name differ on purpose here.
void CarriageWindow::DeclareFields(Kestrel::Engine::FieldList<CarriageWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("moduleRoot", &CarriageWindow::moduleRoot)
        .Add("resourcePanel", &CarriageWindow::resourcePanel)
        .Add("scrollController", &CarriageWindow::scrollController)
        .Add("upgradeAnimatedIcon", &CarriageWindow::upgradeAnimatedIcon)
        .Add("hint", &CarriageWindow::hint)
        .Add("windowPage", &CarriageWindow::windowPage)
        .Add("sfxState", &CarriageWindow::sfxState)
        // The close button: through the transition popup.
        .Method("Close", &CarriageWindow::CloseWindow)
        .Method("ShowHint", &CarriageWindow::ShowHint);
}

void CarriageWindow::MarkResourcePanelDirty() {
    // The panel refreshes its counts when its entity is dirty.
    ResourcePanelProvider* panel = resourcePanel.Get();
    if (panel == nullptr || !panel->IsInitialized()) {
        return;
    }
    // The flag goes into the panel's own world, which may already be disposed or may have lost the
    // entity, so both are checked before the write.
    Kestrel::Ecs::World* panelWorld = panel->GetWorld();
    if (panelWorld != nullptr && !panelWorld->IsDisposed() && panelWorld->IsAlive(panel->GetEntity())) {
        panelWorld->GetStash<Ecs::Database::IsDirtyFlag>().Set(panel->GetEntity(), {});
    }
}

// The selection callback captures this window, so the tabs must not outlive it. An entry without a
// tab template, or whose template lacks a CarriageScrollView, is still passed on, with a null
// view.
void CarriageWindow::FillTabs() {
    CarriageScrollController::Data tabs;
    tabs.handleSelection = [this](Kestrel::Ecs::Entity entity) { HandleSelection(entity); };
    tabs.carriageScrollViewFactory = carriageScrollViewFactory;
    tabs.selectedEntity = carriageEntity;
    for (const CarriageTabEntry& entry : BuildTabEntries()) {
        CarriageScrollView* view = entry.tabViewPrefab ? entry.tabViewPrefab->GetComponent<CarriageScrollView>() : nullptr;
        tabs.carriagesSpawnData.push_back({entry.entity, view, static_cast<float>(entry.positionIndex), entry.modelId});
    }
    scrollController.Initialize(std::move(tabs));
}

void CarriageWindow::PlayWelcomeSound(const CarriageTemplate& carriageTemplate) {
    if (carriageTemplate.welcomeSound && audioCueSource) {
        audioCueSource->Handle(carriageTemplate.welcomeSound, sfxState, GetTransform());
        Kestrel::Engine::Debug::Log(fmt::format("Звук вагона {}", carriageTemplate.modelId));
    }
}

// The request sits on a new entity of its own, so no carriage is altered. Two calls leave two
// requests.
void CarriageWindow::RequestReinitialize() {
    world->GetStash<CarriagesWindowReinitializeRequest>().Set(world->CreateEntity(), {});
}

// Dropping the reference after disabling makes a second call do nothing.
void CarriageWindow::DisableCloseup() {
    if (CarriageCloseupContainer* closeup = carriageCloseupContainer.Get()) {
        closeup->Disable();
    }
    carriageCloseupContainer = {};
}

void CarriageWindow::DisposeTabs() { scrollController.Dispose(); }

}  // namespace Cobbleton::Home
