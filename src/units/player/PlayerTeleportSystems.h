#pragma once

#include <memory>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel::Ui {
class WindowManager;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::App {
class ILogger;
}
namespace Cobbleton::Camera {
class IGameCameraController;
}
namespace Cobbleton::Fx {
class IVFXPlayer;
}
namespace Cobbleton::Stages {
class StagePointFinder;
}

namespace Cobbleton::Units {

struct MovementAgentAspect;
struct TeleportUnitRequest;

// Turns the player's contacts with teleports into enter frames (while alive) and exit frames
// (dead or alive) on the teleports.
class PlayerTeleportTrackSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* alive_ = nullptr;
    Kestrel::Ecs::Filter* all_ = nullptr;
};

// Carries out the player's teleport requests: a destination on this stage moves the player at once,
// one on another stage becomes a stage transition (after the teleport's confirmation window when it
// asks for one). Walking out of a teleport's zone closes its window. A destination on this stage
// without its point or a default point is reported once (the finder's text) and dropped.
class PlayerTeleportSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<
        std::shared_ptr<Camera::IGameCameraController>, Kestrel::Di::Optional<Fx::IVFXPlayer>,
        Kestrel::Di::Optional<Kestrel::Ui::WindowManager>, std::shared_ptr<Stages::StagePointFinder>,
        std::shared_ptr<App::ILogger>, std::shared_ptr<Analytics::IAnalyticEventsSender>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    PlayerTeleportSystem(std::shared_ptr<Camera::IGameCameraController> camera,
                         std::shared_ptr<Fx::IVFXPlayer> vfx,
                         std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                         std::shared_ptr<Stages::StagePointFinder> pointFinder,
                         std::shared_ptr<App::ILogger> logger,
                         std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                         Kestrel::CancellationToken stageToken);

    // The log line of a teleport confirmation window closed by walking out of its zone.
    static constexpr const char* WindowClosedOnExitMessage =
        "UI: Окно телепортации закрыто по причине выхода из зоны взаимодействия";
    static constexpr const char* WindowName = "TeleportConfirmationWindow";

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void HandleRequests();
    void HandleExits();
    void HandleDecisions();
    void MoveWithinStage(const MovementAgentAspect& player, Kestrel::Ecs::Entity stagePoint);
    void StartStageChange(Kestrel::Ecs::Entity player, const TeleportUnitRequest& request);

    std::shared_ptr<Camera::IGameCameraController> camera_;
    std::shared_ptr<Fx::IVFXPlayer> vfx_;
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager_;
    std::shared_ptr<Stages::StagePointFinder> pointFinder_;
    std::shared_ptr<App::ILogger> logger_;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics_;
    Kestrel::CancellationToken stageToken_;
    Kestrel::Ecs::Filter* requests_ = nullptr;
    Kestrel::Ecs::Filter* exits_ = nullptr;
    Kestrel::Ecs::Filter* decisions_ = nullptr;
};

}  // namespace Cobbleton::Units
