#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ecs/World.h"
#include "world/SystemGroupIds.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleFixedUpdateSystem.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"
#include "world/systems/WorldSystemGroup.h"

namespace Cobbleton::Testing {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

// What the test systems did, in order.
using Events = std::vector<std::string>;

// A system of the phase base B (SimpleUpdateSystem<>, SimpleLateUpdateSystem<>, ...) that records
// "<name> awake", "<name> dispose" and, per run, "<name>" (then calls `run`).
template <class B>
class StepSystem final : public B {
public:
    StepSystem(Events& events, std::string name, std::function<void(World&)> run = nullptr)
        : events_(&events), name_(std::move(name)), run_(std::move(run)) {}

    void OnAwake() override { events_->push_back(name_ + " awake"); }
    void OnUpdate(float) override {
        events_->push_back(name_);
        if (run_) {
            run_(*this->World());
        }
    }
    void Dispose() override { events_->push_back(name_ + " dispose"); }

private:
    Events* events_;
    std::string name_;
    std::function<void(World&)> run_;
};

using UpdateStep = StepSystem<Ecs::Systems::SimpleUpdateSystem<>>;
using FixedStep = StepSystem<Ecs::Systems::SimpleFixedUpdateSystem<>>;
using LateStep = StepSystem<Ecs::Systems::SimpleLateUpdateSystem<>>;
using CleanupStep = StepSystem<Ecs::Systems::SimpleCleanupSystem<>>;

// A group as the container would build it from its bindings.
struct GroupBuilder {
    explicit GroupBuilder(Ecs::SystemGroupIds id) : id(id) {}

    GroupBuilder& Initializer(std::shared_ptr<Kestrel::Ecs::IInitializer> initializer) {
        initializers.push_back(std::move(initializer));
        return *this;
    }
    GroupBuilder& Update(std::shared_ptr<Kestrel::Ecs::ISystem> system) {
        systems.push_back(std::move(system));
        return *this;
    }
    GroupBuilder& Fixed(std::shared_ptr<Kestrel::Ecs::IFixedSystem> system) {
        fixedSystems.push_back(std::move(system));
        return *this;
    }
    GroupBuilder& Late(std::shared_ptr<Kestrel::Ecs::ILateSystem> system) {
        lateSystems.push_back(std::move(system));
        return *this;
    }
    GroupBuilder& Cleanup(std::shared_ptr<Kestrel::Ecs::ICleanupSystem> system) {
        cleanupSystems.push_back(std::move(system));
        return *this;
    }
    std::shared_ptr<Ecs::Systems::WorldSystemGroup> Build() const {
        return std::make_shared<Ecs::Systems::WorldSystemGroup>(initializers, systems, fixedSystems,
                                                                lateSystems, cleanupSystems, id);
    }

    Ecs::SystemGroupIds id;
    std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>> initializers;
    std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>> systems;
    std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>> fixedSystems;
    std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>> lateSystems;
    std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>> cleanupSystems;
};

// A world with the one-frame plugin, as the game makes it (the plugin is process-wide).
inline std::shared_ptr<World> MakeWorld(std::string name = "Test World") {
    Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
    return std::make_shared<World>(std::move(name));
}

// One frame as the engine runs it: one fixed step, update, late, cleanup.
inline void RunFrame(World& world, float deltaTime = 0.02f) {
    world.FixedUpdate(deltaTime);
    world.Update(deltaTime);
    world.LateUpdate(deltaTime);
    world.CleanupUpdate(deltaTime);
}

}  // namespace Cobbleton::Testing
