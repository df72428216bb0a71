#pragma once

#include <memory>

#include "platform/ecs/Entity.h"
#include "platform/ecs/World.h"
#include "stages/teleports/TeleportComponents.h"
#include "ui/BaseWindow.h"
#include "ui/WindowData.h"

namespace Kestrel::Engine {
class Sprite;
}

namespace Cobbleton::Ui {

// The teleport's icon, the player's unit and the decision to set on it.
class TeleportConfirmationWindowData final
    : public Kestrel::Ui::WindowDataOf<TeleportConfirmationWindowData> {
public:
    TeleportConfirmationWindowData(std::shared_ptr<Kestrel::Engine::Sprite> icon, Kestrel::Ecs::Entity unit,
                                   Stages::TeleportUnitDecision decision)
        : icon(std::move(icon)), unit(unit), decision(std::move(decision)) {}

    std::shared_ptr<Kestrel::Engine::Sprite> icon;
    Kestrel::Ecs::Entity unit;
    Stages::TeleportUnitDecision decision;

    friend bool operator==(const TeleportConfirmationWindowData& a, const TeleportConfirmationWindowData& b) {
        return a.icon == b.icon && a.unit == b.unit && a.decision.teleport == b.decision.teleport &&
               a.decision.isAccepted == b.decision.isAccepted &&
               a.decision.destination == b.decision.destination &&
               a.decision.comicsAwaiter == b.decision.comicsAwaiter;
    }
};

// Asks the player whether to take a teleport to another stage. Its accept button sets the decision
// on the unit accepted, its dismiss button refused. (Its view comes with the game's windows.)
class TeleportConfirmationWindow : public Kestrel::Ui::BaseDataWindow<TeleportConfirmationWindowData> {
public:
    using Data = TeleportConfirmationWindowData;

    void Accept() { Decide(true); }
    void Dismiss() { Decide(false); }

protected:
    void Initialize(const TeleportConfirmationWindowData& data) override {
        data_ = std::make_shared<TeleportConfirmationWindowData>(data);
    }

private:
    void Decide(bool isAccepted) {
        if (!data_) {
            return;
        }
        Kestrel::Ecs::World* world = data_->unit.World();
        if (world == nullptr || !world->IsAlive(data_->unit)) {
            return;
        }
        Stages::TeleportUnitDecision decision = data_->decision;
        decision.isAccepted = isAccepted;
        world->GetStash<Stages::TeleportUnitDecision>().Set(data_->unit, std::move(decision));
    }

    std::shared_ptr<const TeleportConfirmationWindowData> data_;
};

}  // namespace Cobbleton::Ui
