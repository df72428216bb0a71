#pragma once

#include <memory>

#include "platform/ecs/World.h"
#include "world/systems/SimpleInitializer.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::App {
class IModelsRepository;
}

namespace Cobbleton::Units {

struct FiniteStateMachine;

// Initialises every action and then every decision asset of the game data for the stage world.
class FiniteStateMachineInitializer final : public Ecs::Systems::SimpleInitializer {
public:
    explicit FiniteStateMachineInitializer(std::shared_ptr<App::IModelsRepository> models);

    void OnAwake() override;

private:
    std::shared_ptr<App::IModelsRepository> models_;
};

// Enters the first state of new machines, then takes at most one transition per unfrozen unit.
class FiniteStateMachineSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* initialize_ = nullptr;
    Kestrel::Ecs::Filter* update_ = nullptr;
    Kestrel::Ecs::Stash<FiniteStateMachine>* machines_ = nullptr;
};

}  // namespace Cobbleton::Units
