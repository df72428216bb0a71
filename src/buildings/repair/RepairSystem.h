#pragma once

#include "platform/ecs/Filter.h"
#include "platform/ecs/Stash.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Stages {
struct WorldObjectComponent;
}

namespace Cobbleton::Buildings {

struct BrokenObjectComponent;

// The timed repair of broken objects on the entity's own timer: a RepairRequest starts the
// countdown (RepairStartFrame), and a broken entity whose timer has finished is repaired
// (RepairCompleteFrame with its model id, one Build feedback) and loses the component and its timer.
// Runs before the timer systems, so a countdown loses its first frame's time and completes in the
// update after the one in which its timer ended.
class RepairSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* starting = nullptr;
    Kestrel::Ecs::Filter* finished = nullptr;
    Kestrel::Ecs::Stash<Stages::WorldObjectComponent>* worldObjects = nullptr;
    Kestrel::Ecs::Stash<BrokenObjectComponent>* broken = nullptr;
};

}  // namespace Cobbleton::Buildings
