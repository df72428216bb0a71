#pragma once

#include <memory>
#include <string>

#include "core/ReloadableCancellationTokenSource.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Factory.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::App {
class GameSubSystems;
class IReloadingLocker;
}  // namespace Cobbleton::App

namespace Cobbleton::Locker {
class JoystickLocker;
}

namespace Cobbleton::Quest {
class HintLocker;
}

namespace Cobbleton::Stages {
class CurrentStageProvider;
class IStageStateRepository;
class StageState;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Ui {
class ScreenFadeAwaiter;
}

namespace Cobbleton::Content {

class ComicsSceneController;

// The screen faded out for comics: one entity carries it.
struct ComicsFadeComponent {
    // Faded out: comics may be shown.
    bool isFaded = false;
    // A comics fade is open.
    bool isActive = false;
    std::shared_ptr<Kestrel::IDisposable> reloadingLock;
    std::shared_ptr<Kestrel::IDisposable> hintLock;
};

// Late: fades the screen out while comics wait or play, and back in once none is left. While the
// fade is open the reloading lock is held (and hints are held back until the fade-in starts).
class ComicsFadeSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<App::IReloadingLocker>, Kestrel::Di::Optional<Quest::HintLocker>,
                            Kestrel::Di::Optional<Kestrel::Di::IFactory<Ui::ScreenFadeAwaiter>>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;
    ComicsFadeSystem(std::shared_ptr<App::IReloadingLocker> reloadingLocker, std::shared_ptr<Quest::HintLocker> hintLocker,
                     std::shared_ptr<Kestrel::Di::IFactory<Ui::ScreenFadeAwaiter>> fadeFactory,
                     Kestrel::CancellationToken sessionToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    // Cancels the running fade and lets go of the locks it holds.
    void Dispose() override;

private:
    ComicsFadeComponent& CreateOrGetFadeComponent();
    std::shared_ptr<Ui::ScreenFadeAwaiter> MakeFade();

    std::shared_ptr<App::IReloadingLocker> reloadingLocker;
    std::shared_ptr<Quest::HintLocker> hintLocker;
    std::shared_ptr<Kestrel::Di::IFactory<Ui::ScreenFadeAwaiter>> fadeFactory;
    Kestrel::CancellationToken sessionToken;
    Kestrel::Ecs::Filter* fades = nullptr;
    Kestrel::Ecs::Filter* waiting = nullptr;
    Kestrel::Ecs::Filter* playing = nullptr;
    Kestrel::Ecs::Entity fadeEntity;
    Kestrel::ReloadableCancellationTokenSource fadeToken = Kestrel::ReloadableCancellationTokenSource::CreateCancelled();
};

// Late: takes comic requests through their life (prepared, shown once the screen is faded,
// dismissed), records them in the stage's state and pauses the gameplay while one is on screen.
class ComicsSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<ComicsSceneController>, std::shared_ptr<Stages::IStageStateRepository>,
                            std::shared_ptr<Stages::CurrentStageProvider>, Kestrel::Di::Optional<App::GameSubSystems>,
                            Kestrel::Di::Optional<Quest::HintLocker>, Kestrel::Di::Optional<Locker::JoystickLocker>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    ComicsSystem(std::shared_ptr<ComicsSceneController> controller, std::shared_ptr<Stages::IStageStateRepository> stageStates,
                 std::shared_ptr<Stages::CurrentStageProvider> currentStage,
                 std::shared_ptr<App::GameSubSystems> gameSubSystems, std::shared_ptr<Quest::HintLocker> hintLocker,
                 std::shared_ptr<Locker::JoystickLocker> joystickLocker, Kestrel::CancellationToken stageToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    // Unloads the comics scene and lets the gameplay go on.
    void Dispose() override;

    // Whether the gameplay is paused for comics.
    bool IsPaused() const { return static_cast<bool>(inputLock); }

private:
    void PrepareComics();
    void DismissComics(Kestrel::Ecs::Entity entity, bool isSkipped);
    void ShowComics(Kestrel::Ecs::Entity entity);
    void PauseGameplay();
    void UnpauseGameplay();
    void ReleasePause();
    std::shared_ptr<Stages::StageState> CurrentState() const;
    void SaveState();

    std::shared_ptr<ComicsSceneController> controller;
    std::shared_ptr<Stages::IStageStateRepository> stageStates;
    std::shared_ptr<Stages::CurrentStageProvider> currentStage;
    std::shared_ptr<App::GameSubSystems> gameSubSystems;
    std::shared_ptr<Quest::HintLocker> hintLocker;
    std::shared_ptr<Locker::JoystickLocker> joystickLocker;
    Kestrel::CancellationToken stageToken;
    std::shared_ptr<Kestrel::IDisposable> inputLock;

    Kestrel::Ecs::Filter* requested = nullptr;
    Kestrel::Ecs::Filter* dismissed = nullptr;
    Kestrel::Ecs::Filter* playing = nullptr;
    Kestrel::Ecs::Filter* dirty = nullptr;
    Kestrel::Ecs::Filter* waiting = nullptr;
    Kestrel::Ecs::Filter* fades = nullptr;
    Kestrel::Ecs::Filter* requests = nullptr;
    Kestrel::Ecs::Filter* players = nullptr;
    Kestrel::Ecs::Filter* machines = nullptr;
    Kestrel::Ecs::Filter* blockedMachines = nullptr;
};

}  // namespace Cobbleton::Content
