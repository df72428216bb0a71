#include <fmt/format.h>

#include "home/ui/CarriageWindow.h"
#include "home/ui/CarriageHint.h"
#include "platform/engine/Debug.h"
#include "ui/routing/Routers.h"

namespace Cobbleton::Home {

void CarriageWindow::DeclareFields(Kestrel::Engine::FieldList<CarriageWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("moduleRoot", &CarriageWindow::moduleRoot)
        .Add("upgradeAnimatedIcon", &CarriageWindow::upgradeAnimatedIcon)
        .Add("hint", &CarriageWindow::hint)
        .Add("windowPage", &CarriageWindow::windowPage)
        .Add("sfxState", &CarriageWindow::sfxState);
}

void CarriageWindow::MarkResourcePanelDirty() {}

void CarriageWindow::FillTabs() {}

void CarriageWindow::PlayWelcomeSound(const CarriageTemplate& carriageTemplate) {
    // The template keeps the welcome sound as an object, which carries no cue the source can play.
    if (carriageTemplate.welcomeSound) {
        Kestrel::Engine::Debug::Log(fmt::format("Звук вагона {}", carriageTemplate.modelId));
    }
}

void CarriageWindow::RequestReinitialize() {}

void CarriageWindow::DisableCloseup() { carriageCloseupContainer = {}; }

void CarriageWindow::DisposeTabs() {}

}  // namespace Cobbleton::Home
