/*
 * Asks the player to accept or refuse a teleport and writes the answer to the unit that asked.
 * Initialize stores a copy of the data and reopens the question. Confirm and the two closing
 * handlers then compete for a single answer, guarded by the answered flag. The data object turns
 * that answer into a TeleportUnitDecision component on the unit, and the window closes.
 */
#include "ui/screens/teleport/TeleportConfirmationWindow.h"

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/ui/Graphic.h"

namespace Cobbleton::Ui {

// Doubled braces are fmt's escape for a literal one. The comicsAwaiter, which operator== does
// compare, is not part of the text.
std::string TeleportConfirmationWindowData::ToString() const {
    return fmt::format(
        "Data {{ Icon = {}, Entity = {}, Decision = {{ teleport = {}, isAccepted = {}, destination = {} {} }} }}",
        Icon ? Icon->Name() : std::string("null"), Entity.Id().Value(), Decision.teleport.Id().Value(),
        Decision.isAccepted ? "True" : "False", Decision.destination.id, Stages::ToString(Decision.destination.entry));
}

// The unit can vanish while the window is open, so its world and life are checked before anything
// is set.
bool TeleportConfirmationWindowData::SetDecision(bool isAccepted) const {
    Kestrel::Ecs::World* world = Entity.World();
    if (world == nullptr || !world->IsAlive(Entity)) {
        Kestrel::Engine::Debug::LogWarning(
            "TeleportConfirmationWindow: the unit that asked is gone, no teleport decision is set");
        return false;
    }
    // Works on a copy, so the prepared decision stays unchanged and the method can be const.
    Stages::TeleportUnitDecision decision = Decision;
    decision.isAccepted = isAccepted;
    world->GetStash<Stages::TeleportUnitDecision>().Set(Entity, std::move(decision));
    return true;
}

void TeleportConfirmationWindow::DeclareFields(Kestrel::Engine::FieldList<TeleportConfirmationWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("icon", &TeleportConfirmationWindow::icon)
        .Method("Confirm", &TeleportConfirmationWindow::Confirm)
        .Method("CloseOnButtonClick", &TeleportConfirmationWindow::CloseOnButtonClick)
        .Method("CloseOnTapOutside", &TeleportConfirmationWindow::CloseOnTapOutside);
}

void TeleportConfirmationWindow::Construct(std::shared_ptr<App::ILogger> gameLogger,
                                           std::shared_ptr<Analytics::IAnalyticEventsSender> sender) {
    logger = std::move(gameLogger);
    analyticEventsSender = std::move(sender);
}

void TeleportConfirmationWindow::Initialize(const Data& windowData) {
    data = std::make_shared<const Data>(windowData);
    // Cleared for each new question; otherwise a window used again would ignore every button.
    answered = false;
    if (icon) {
        icon->SetSprite(data->Icon);
    }
}

Kestrel::Task<void> TeleportConfirmationWindow::OnOpen(Kestrel::CancellationToken token) {
    Log("UI: Открыто окно телепортации");
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowOpen(WindowName, Kestrel::Ui::WindowTrigger::EnterInteractZone);
    }
    return BaseWindow::OnOpen(token);
}

// Tests and claims the answer in one step: the first call after Initialize gives true, a second
// tap gets false.
bool TeleportConfirmationWindow::TakeAnswer() {
    if (answered || !data) {
        return false;
    }
    answered = true;
    return true;
}

void TeleportConfirmationWindow::Confirm() {
    if (!TakeAnswer()) {
        return;
    }
    Log("UI: Окно телепортации - Принять");
    // The result is not used: if the unit is gone, only a warning is logged and the window closes
    // all the same.
    data->AcceptTransition();
    SendClose(Kestrel::Ui::WindowTrigger::Auto);
    Close();
    if (analyticEventsSender) {
        analyticEventsSender->SendLocationClose();
    }
}

void TeleportConfirmationWindow::CloseOnButtonClick() {
    // Only looks at the flag and does not set it, because Dismiss claims the answer itself and
    // would stop if it were taken here. The test is still needed, as the close event is sent
    // before Dismiss and a second tap would report it again.
    if (answered || !data) {
        return;
    }
    SendClose(Kestrel::Ui::WindowTrigger::CloseButton);
    Dismiss();
}

void TeleportConfirmationWindow::CloseOnTapOutside() {
    if (answered || !data) {
        return;
    }
    SendClose(Kestrel::Ui::WindowTrigger::TapOutOfWindow);
    Dismiss();
}

// Refuses the teleport without a close event; the two handlers above send theirs first, each with
// its own trigger.
void TeleportConfirmationWindow::Dismiss() {
    if (!TakeAnswer()) {
        return;
    }
    Log("UI: Окно телепортации - Отклонить");
    data->DismissTransition();
    Close();
}

void TeleportConfirmationWindow::Log(const char* line) const {
    if (logger) {
        logger->LogMessage(line);
    }
}

void TeleportConfirmationWindow::SendClose(Kestrel::Ui::WindowTrigger trigger) const {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, trigger);
    }
}

}  // namespace Cobbleton::Ui
