#pragma once

#include <memory>

#include "platform/ecs/World.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Units {

class InteractAnimationSettings;

// After arrival, moving (the joystick) or an enemy in attack range asks to break the interaction.
class InteractionInterruptSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* working_ = nullptr;
};

// Steers an approaching unit to the object's stand point, facing its look point, and releases the
// steering when the interaction ends.
class InteractionMovementSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* approaching_ = nullptr;
    Kestrel::Ecs::Filter* finished_ = nullptr;
};

// Starts the timers of requested interactions, runs them from arrival, and ends them finished or
// interrupted. A clip outside the settings counts as no valid clip (the request waits, said once);
// an object that is gone ends the interaction interrupted.
class InteractionProcessSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    explicit InteractionProcessSystem(std::shared_ptr<InteractAnimationSettings> settings);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<InteractAnimationSettings> settings_;
    Kestrel::Ecs::Filter* requested_ = nullptr;
    Kestrel::Ecs::Filter* running_ = nullptr;
    Kestrel::Ecs::Filter* stopped_ = nullptr;
};

// Plays the interaction clip once on arrival and stops it when interrupted; closes the weapon slot
// meanwhile.
class InteractionAnimationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* arriving_ = nullptr;
    Kestrel::Ecs::Filter* finished_ = nullptr;
};

// Drops served start requests of arrived units and every finish flag.
class InteractionCleanupSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* arrived_ = nullptr;
    Kestrel::Ecs::Filter* finished_ = nullptr;
};

// Ends a unit's interaction with `object`: the finish flag on the unit and, when the object is
// still alive, the interacted frame on it.
void FinishInteraction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit, Kestrel::Ecs::Entity object,
                       bool interrupted);

}  // namespace Cobbleton::Units
