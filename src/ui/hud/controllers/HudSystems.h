#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "camera/CameraInterfaces.h"
#include "platform/async/CancellationToken.h"
#include "quests/hints/service/WorldTargetHighlighter.h"
#include "platform/di/Inject.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/objects/EngineEvent.h"
#include "platform/engine/objects/Ref.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Kestrel::Engine {
class Button;
}

namespace Cobbleton::Ui {

// Wires each marker's show-me button once: a tap highlights the current target of the first queue
// whose last entry is still alive.
class MarkerHintTargetSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::WorldTargetHighlighter>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    MarkerHintTargetSystem(std::shared_ptr<Quest::WorldTargetHighlighter> highlighter,
                           Kestrel::CancellationToken stageToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    // Takes the handler off the buttons it wired (the HUD may outlive the stage's systems).
    void Dispose() override;

    // What the show-me button does.
    void ShowTarget();

private:
    std::vector<std::pair<Kestrel::Engine::Ref<Kestrel::Engine::Button>, Kestrel::EventSubscription>> wired;
    std::shared_ptr<Quest::WorldTargetHighlighter> highlighter;
    Kestrel::CancellationToken stageToken;
    Kestrel::Ecs::Filter* views = nullptr;
    Kestrel::Ecs::Filter* queues = nullptr;
};

// Owns the marker queue (one entity, gone with the stage's systems) and shows the markers, their
// arrows turned to the current target, while that target is off screen and nobody carries.
class MarkerTargetingSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Kestrel::ICameraUtility>>;
    explicit MarkerTargetingSystem(std::shared_ptr<Kestrel::ICameraUtility> camera);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

    Kestrel::Ecs::Entity QueueEntity() const { return queueEntity; }

private:
    void HideAll();

    std::shared_ptr<Kestrel::ICameraUtility> camera;
    Kestrel::Ecs::Entity queueEntity;
    Kestrel::Ecs::Filter* queues = nullptr;
    Kestrel::Ecs::Filter* views = nullptr;
    Kestrel::Ecs::Filter* freePlayers = nullptr;
};

// Hides the zoom buttons when the player takes a turret seat and shows them when it leaves one.
class ZoomButtonSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* buttons = nullptr;
    Kestrel::Ecs::Filter* seated = nullptr;
    Kestrel::Ecs::Filter* leaving = nullptr;
};

// The home buttons' icon (held by a quest condition or not) and the train's notification mark.
class HomeButtonViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* buttons = nullptr;
    Kestrel::Ecs::Filter* lockers = nullptr;
    Kestrel::Ecs::Filter* aggregators = nullptr;
};

// The equipment button's mark, on while any equipment is new.
class HudNotificationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* newEquipment = nullptr;
    Kestrel::Ecs::Filter* buttons = nullptr;
};

}  // namespace Cobbleton::Ui
