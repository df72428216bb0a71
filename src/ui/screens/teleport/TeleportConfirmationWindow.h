#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/teleports/TeleportComponents.h"
#include "ui/BaseWindow.h"
#include "ui/WindowData.h"
#include "ui/WindowTrigger.h"

namespace Kestrel::Engine {
class Image;
class Sprite;
}  // namespace Kestrel::Engine

namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}

namespace Cobbleton::App {
class ILogger;
}

namespace Cobbleton::Ui {

// The teleport's icon, the unit that receives the answer and the prepared answer itself.
class TeleportConfirmationWindowData final : public Kestrel::Ui::WindowDataOf<TeleportConfirmationWindowData> {
public:
    TeleportConfirmationWindowData(std::shared_ptr<Kestrel::Engine::Sprite> icon, Kestrel::Ecs::Entity entity,
                                   Stages::TeleportUnitDecision decision)
        : Icon(std::move(icon)), Entity(entity), Decision(std::move(decision)) {}

    // Set the decision on the unit, accepted or refused; false when the unit is gone (nothing set).
    bool AcceptTransition() const { return SetDecision(true); }
    bool DismissTransition() const { return SetDecision(false); }

    // "Data { Icon = …, Entity = …, Decision = … }".
    std::string ToString() const;
    std::tuple<std::shared_ptr<Kestrel::Engine::Sprite>, Kestrel::Ecs::Entity, Stages::TeleportUnitDecision>
    Deconstruct() const {
        return {Icon, Entity, Decision};
    }

    std::shared_ptr<Kestrel::Engine::Sprite> Icon;
    Kestrel::Ecs::Entity Entity;
    Stages::TeleportUnitDecision Decision;

    friend bool operator==(const TeleportConfirmationWindowData& a, const TeleportConfirmationWindowData& b) {
        return a.Icon == b.Icon && a.Entity == b.Entity && a.Decision.teleport == b.Decision.teleport &&
               a.Decision.isAccepted == b.Decision.isAccepted && a.Decision.destination == b.Decision.destination &&
               a.Decision.comicsAwaiter == b.Decision.comicsAwaiter;
    }

private:
    bool SetDecision(bool isAccepted) const;
};

// Asks whether to take a teleport to another stage. It answers once per opening: accepted, refused
// by its close button or by a tap outside it.
class TeleportConfirmationWindow final : public Kestrel::Ui::BaseDataWindow<TeleportConfirmationWindowData> {
public:
    using Data = TeleportConfirmationWindowData;
    static constexpr const char* WindowName = "TeleportConfirmationWindow";

    static void DeclareFields(Kestrel::Engine::FieldList<TeleportConfirmationWindow>& fields);

    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<App::ILogger>,
                                                      Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    void Construct(std::shared_ptr<App::ILogger> logger,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

    Kestrel::Task<void> OnOpen(Kestrel::CancellationToken token) override;
    void Confirm();
    void CloseOnButtonClick();
    void CloseOnTapOutside();
    void Dismiss();

    const std::shared_ptr<const Data>& GetData() const { return data; }

    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;

protected:
    void Initialize(const Data& windowData) override;

private:
    // False when this opening was answered already (or there is nothing to answer).
    bool TakeAnswer();
    void Log(const char* line) const;
    void SendClose(Kestrel::Ui::WindowTrigger trigger) const;

    std::shared_ptr<const Data> data;
    std::shared_ptr<App::ILogger> logger;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    bool answered = false;
};

}  // namespace Cobbleton::Ui
