#pragma once

#include <memory>
#include <vector>

#include "home/carriages/CarriageAspect.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/Stash.h"
#include "world/systems/BaseUpdateSystem.h"

namespace Kestrel::Engine {
class GameObject;
class Material;
}  // namespace Kestrel::Engine
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}

namespace Cobbleton::Home {

class CarriageCloseupContainer;
class CarriageWindow;
class HomeSettings;

// Keeps every open carriage window current: timers, the close-up model at open and at a
// construction's start and end, the unlock of a finished carriage the window shows, and the prices
// when the player's resources change.
class UpgradeCarriageWindowSystem final : public Ecs::Systems::BaseUpdateSystem<>,
                                          public virtual Kestrel::Ecs::ILateSystem {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<CarriageCloseupContainer>,
                                             Kestrel::Di::Optional<HomeSettings>,
                                             Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    UpgradeCarriageWindowSystem(std::shared_ptr<CarriageCloseupContainer> closeupContainer,
                                std::shared_ptr<HomeSettings> homeSettings,
                                std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void ShowConstructionVisual(Kestrel::Ecs::Entity carriage);
    void ShowCurrentVisual(Kestrel::Ecs::Entity carriage);
    void GetWorkerSkins(Kestrel::Ecs::Entity carriage);

    std::shared_ptr<CarriageCloseupContainer> closeupContainer;
    std::shared_ptr<Kestrel::Engine::Material> repairCarriageMaterial;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    Kestrel::Ecs::Filter* openWindows = nullptr;
    Kestrel::Ecs::Filter* reinitializeFrames = nullptr;
    Kestrel::Ecs::Filter* constructionStarted = nullptr;
    Kestrel::Ecs::Filter* constructionFinished = nullptr;
    Kestrel::Ecs::Filter* unlocked = nullptr;
    Kestrel::Ecs::Filter* storageChanged = nullptr;
    Kestrel::Ecs::AspectFactory<CarriageAspect>* carriages = nullptr;
    // Reused every frame: the worker skins of the shown carriage.
    std::vector<std::shared_ptr<Kestrel::Engine::GameObject>> workerSkins;
};

}  // namespace Cobbleton::Home
