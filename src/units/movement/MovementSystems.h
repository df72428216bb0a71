#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "platform/engine/math/Vector3.h"
#include "units/components/MovementAgentAspect.h"
#include "world/systems/SimpleInitializer.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel::Input {
class ControlsMap;
}
namespace Cobbleton::Quest {
class QuestEventHandler;
}
namespace Cobbleton::Stages {
class TileViewFinder;
}

namespace Cobbleton::Units {

// Removes StopMovingFrame and StartMovingFrame in the cleanup phase.
class MovementInitializeSystem final : public Ecs::Systems::SimpleInitializer {
public:
    void OnAwake() override;
};

// Steers the player's unit by the joystick: the "Movement" action of the "JoystickMovement" map,
// whose dead zone and scaling belong to the input layer.
class PlayerJoystickMovementSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::Input::ControlsMap>>;
    explicit PlayerJoystickMovementSystem(std::shared_ptr<Kestrel::Input::ControlsMap> controls);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Kestrel::Input::ControlsMap> controls_;
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Heads the player's agent one second of travel ahead in the steering direction, facing it.
class PlayerMovementProcessSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    // Where a unit at `position` steered along `point` (stick x, stick y) at `speed` heads.
    static Kestrel::Engine::Vector3 SteeringTarget(Kestrel::Engine::Vector3 position,
                                                   Kestrel::Engine::Vector3 point, float speed);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Keeps the locomotion parameters in step with the unit's steering.
class MovementAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Keeps the tile under each moving unit (and a still unit without one) and reports tile changes
// to the quests.
class CurrentTileSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    static constexpr float MaxTileDistance = 5;

    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::TileViewFinder>,
                                             Kestrel::Di::Optional<Quest::QuestEventHandler>>;
    CurrentTileSystem(std::shared_ptr<Stages::TileViewFinder> tileFinder,
                      std::shared_ptr<Quest::QuestEventHandler> questEvents);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void TryUpdateTile(const MovementAgentAspect& unit);

    std::shared_ptr<Stages::TileViewFinder> tileFinder_;
    std::shared_ptr<Quest::QuestEventHandler> questEvents_;
    Kestrel::Ecs::Filter* units_ = nullptr;
    Kestrel::Ecs::Filter* requests_ = nullptr;
};

}  // namespace Cobbleton::Units
