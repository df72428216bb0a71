#pragma once

#include <memory>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "ui/fade/ScreenFadeComponent.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Kestrel {
class IInputLocker;
}

namespace Cobbleton::Locker {
class JoystickLocker;
class UILocker;
}  // namespace Cobbleton::Locker

namespace Cobbleton::Ui {

class IScreenFade;

// Serializes fade requests (a second of the same direction is refused, one of the other direction
// interrupts), holds the input locks while a fade runs and removes the request when it is over.
// First among the UI group's late systems.
class ScreenFadeSystem final : public Ecs::Systems::SimpleLateUpdateSystem<ScreenFadeComponent> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Locker::UILocker>, std::shared_ptr<Kestrel::IInputLocker>,
                            Kestrel::Di::Optional<Locker::JoystickLocker>, std::shared_ptr<IScreenFade>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;

    // `joystickLocker` may be empty (a stage without a joystick).
    ScreenFadeSystem(std::shared_ptr<Locker::UILocker> uiLocker, std::shared_ptr<Kestrel::IInputLocker> inputLocker,
                     std::shared_ptr<Locker::JoystickLocker> joystickLocker, std::shared_ptr<IScreenFade> screenFade,
                     Kestrel::CancellationToken sessionToken);

    void OnAwake() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, ScreenFadeComponent& fade, float deltaTime) override;

private:
    void MarkAll(Kestrel::Ecs::Filter& others);

    std::shared_ptr<Locker::UILocker> uiLocker;
    std::shared_ptr<Kestrel::IInputLocker> inputLocker;
    std::shared_ptr<Locker::JoystickLocker> joystickLocker;
    std::shared_ptr<IScreenFade> screenFade;
    Kestrel::CancellationToken sessionToken;
    Kestrel::Ecs::Filter* fadeOutFilter = nullptr;
    Kestrel::Ecs::Filter* fadeInFilter = nullptr;
    Kestrel::Ecs::Stash<ScreenFadeOutFlag>* fadeOutStash = nullptr;
    Kestrel::Ecs::Stash<ScreenFadeInFlag>* fadeInStash = nullptr;
};

}  // namespace Cobbleton::Ui
