#pragma once

#include <memory>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::App {
class IErrorHandler;
class ILocationLogger;
}  // namespace Cobbleton::App
namespace Cobbleton::Camera {
class IGameCameraController;
}
namespace Cobbleton::Stages {
class StagePointFinder;
}

namespace Cobbleton::Units {

class IPlayerStateRepository;
class PlayerFactory;
class PlayerUnitDisposer;
class PlayerUnitStateLoader;

// Creates the player team entity when the stage world starts and loads the saved unit state into
// creation data without holding up the frame. A failed load reaches the error handler once, as a
// local fault, and the team entity drops its loading state (the save is left as it is); a
// cancelled load ends quietly.
class PlayerLoadingSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<
        std::shared_ptr<IPlayerStateRepository>, std::shared_ptr<PlayerUnitStateLoader>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>,
        Kestrel::Di::Optional<App::IErrorHandler>>;
    PlayerLoadingSystem(std::shared_ptr<IPlayerStateRepository> repository,
                        std::shared_ptr<PlayerUnitStateLoader> loader, Kestrel::CancellationToken token,
                        std::shared_ptr<App::IErrorHandler> errorHandler);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    static Kestrel::Task<void> LoadAsync(Kestrel::Ecs::Entity team,
                                         std::shared_ptr<IPlayerStateRepository> repository,
                                         std::shared_ptr<PlayerUnitStateLoader> loader,
                                         std::shared_ptr<App::IErrorHandler> errorHandler,
                                         Kestrel::CancellationToken token);

    std::shared_ptr<IPlayerStateRepository> repository_;
    std::shared_ptr<PlayerUnitStateLoader> loader_;
    Kestrel::CancellationToken token_;
    std::shared_ptr<App::IErrorHandler> errorHandler_;
    Kestrel::Ecs::Filter* toLoad_ = nullptr;
    Kestrel::Ecs::Filter* teams_ = nullptr;
};

// Once the world is ready, creates the player's unit from the loaded data and sends it to its
// arrival point; serves the restored worn equipment one EquipRequest a frame.
class PlayerSpawnSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<PlayerFactory>, std::shared_ptr<PlayerUnitDisposer>,
                            std::shared_ptr<App::ILocationLogger>, Kestrel::Di::Optional<App::IErrorHandler>>;
    // A failed creation reaches the error handler once, as a local fault; it is not retried.
    PlayerSpawnSystem(std::shared_ptr<PlayerFactory> factory, std::shared_ptr<PlayerUnitDisposer> disposer,
                      std::shared_ptr<App::ILocationLogger> logger,
                      std::shared_ptr<App::IErrorHandler> errorHandler);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    std::shared_ptr<PlayerFactory> factory_;
    std::shared_ptr<PlayerUnitDisposer> disposer_;
    std::shared_ptr<App::ILocationLogger> logger_;
    std::shared_ptr<App::IErrorHandler> errorHandler_;
    Kestrel::Ecs::Filter* worldReady_ = nullptr;
    Kestrel::Ecs::Filter* ready_ = nullptr;
    Kestrel::Ecs::Filter* pending_ = nullptr;
    Kestrel::Ecs::Filter* players_ = nullptr;
};

// While the stage loads, points the game camera at the player's arrival point.
class GameCameraInitialTargetSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Camera::IGameCameraController>,
                                             std::shared_ptr<Stages::StagePointFinder>>;
    GameCameraInitialTargetSystem(std::shared_ptr<Camera::IGameCameraController> camera,
                                  std::shared_ptr<Stages::StagePointFinder> pointFinder);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Camera::IGameCameraController> camera_;
    std::shared_ptr<Stages::StagePointFinder> pointFinder_;
    Kestrel::Ecs::Filter* filter_ = nullptr;
    bool reportedMissingPoint_ = false;
};

}  // namespace Cobbleton::Units
