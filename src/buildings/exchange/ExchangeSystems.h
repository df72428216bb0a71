#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel {
class IDisposable;
}
namespace Kestrel::Ui {
class WindowManager;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Locker {
class JoystickLocker;
}
namespace Cobbleton::Quest {
class QuestEventHandler;
}

namespace Cobbleton::Buildings {

// Update: applies the exchange window's buy requests to the player's storage. Each entry in turn
// is paid first and granted after (one quest event per applied entry); an entry the storage cannot
// pay, or asked below once, is logged and skipped. A request whose player is gone, is not the
// player or has no storage is logged and dropped. The player gets ExchangeCompleteFrame either way.
class ExchangeBuyRequestSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::QuestEventHandler>>;
    explicit ExchangeBuyRequestSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Quest::QuestEventHandler> questEvents;
    Kestrel::Ecs::Filter* requests = nullptr;
};

// Update: the player walking into an exchange building opens its window and locks the joystick;
// a battle start closes every open one. Shows a building's popup once it is active. The system
// holds at most one joystick lock, taken with the first open window and released once no
// building's window is open (or queued), and never kept past the system's disposal.
class ExchangeBuildingTrackSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Kestrel::Ui::WindowManager>,
                                             Kestrel::Di::Optional<Locker::JoystickLocker>,
                                             Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    ExchangeBuildingTrackSystem(std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                                std::shared_ptr<Locker::JoystickLocker> joystickLocker,
                                std::shared_ptr<Analytics::IAnalyticEventsSender> analytics);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

    bool HoldsJoystickLock() const { return lockHandle != nullptr; }

private:
    void Enter();
    void ShowPopups();
    void CloseWindow(Kestrel::Ecs::Entity building);
    bool AnyWindowOpened() const;
    void ReleaseLock();

    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager;
    std::shared_ptr<Locker::JoystickLocker> joystickLocker;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics;
    std::shared_ptr<Kestrel::IDisposable> lockHandle;
    Kestrel::Ecs::Filter* detectors = nullptr;
    Kestrel::Ecs::Filter* battleStart = nullptr;
    Kestrel::Ecs::Filter* buildings = nullptr;
    Kestrel::Ecs::Filter* popups = nullptr;
    Kestrel::Ecs::Filter* openWindows = nullptr;
};

// Late: every open exchange window follows an applied exchange, or a change of the player's items
// from elsewhere, in the same frame (once per frame however many changes there were).
class ExchangeWindowSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* openWindows = nullptr;
    Kestrel::Ecs::Filter* itemChanges = nullptr;
    Kestrel::Ecs::Filter* exchanges = nullptr;
};

}  // namespace Cobbleton::Buildings
