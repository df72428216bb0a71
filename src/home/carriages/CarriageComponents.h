#pragma once

#include <memory>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
class Transform;
}
namespace Cobbleton::Stages {
class CarriageDataModel;
}

namespace Cobbleton::Home {

class CarriageState;

// A line of the train: its two slot entities (index = slot index) and its own index.
struct CarriageLine {
    std::vector<Kestrel::Ecs::Entity> carriageSlots;
    int lineIndex = 0;
};

// A slot of a line; `index` is 0 or 1.
struct CarriageSlotComponent {
    int lineIndex = 0;
    int index = 0;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
};

// The pooled line objects of the home stage: a line placed under the container with its index,
// as its entity (with CarriageLine).
class CarriageLineProvider {
public:
    class Pool {
    public:
        virtual ~Pool() = default;
        virtual Kestrel::Ecs::Entity Spawn(Kestrel::Engine::Transform* container, int lineIndex) = 0;
    };
};

// On a slot: create a carriage of this model there. `state` is the saved record when restored.
struct CarriageSpawnRequest {
    CarriageSpawnRequest() = default;
    CarriageSpawnRequest(std::shared_ptr<Stages::CarriageDataModel> model, bool isPrebuilt)
        : model(std::move(model)), isPrebuilt(isPrebuilt) {}

    std::shared_ptr<Stages::CarriageDataModel> model;
    // The carriage stands on the train from the start, by the locomotive's design.
    bool isPrebuilt = false;
    std::shared_ptr<CarriageState> state;
};

// One frame (cleanup): a carriage was newly created on this slot in this frame.
struct CarriageBuildFrame {};

// One frame, on an entity of its own: show this slot's carriage at its level and start its
// construction timer when time is left.
struct CarriageFillSlotFrame {
    Kestrel::Ecs::Entity templateEntity;
    Kestrel::Ecs::Entity slotEntity;
    int levelIndex = 0;
    float totalConstructionTime = 0;
    float timeUntilConstruction = 0;
};

// The worker places of a carriage (or of the locomotive, for the player figure).
struct WorkerPlacementComponent {
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Transform>> places;
};

// The view of an inhabitant's home in its carriage.
struct InhabitantHomeView {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> root;
};

// On a slot: play the effect of a finished construction.
struct PlayRepairVfxRequest {};

}  // namespace Cobbleton::Home
