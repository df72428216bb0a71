#pragma once

#include <memory>

#include "home/carriages/CarriageAspect.h"
#include "home/carriages/CarriageComponents.h"
#include "home/locomotive/LocomotiveAspect.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/Stash.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Quest {
class QuestEventHandler;
}
namespace Cobbleton::Stages {
class IWorldObjectRegistry;
class CarriageDataModel;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Home {

// Builds a carriage from the build window's request: pays, picks the slot, gives the carriage its
// unique id and asks the kind's spawn system for it; the request entity goes either way.
class CarriageBuildSystem final : public Ecs::Systems::SimpleUpdateSystem<CarriageBuildRequest> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<CarriageLineProvider::Pool>, std::shared_ptr<Stages::IWorldObjectRegistry>,
                            std::shared_ptr<Quest::QuestEventHandler>>;
    CarriageBuildSystem(std::shared_ptr<CarriageLineProvider::Pool> linePool,
                        std::shared_ptr<Stages::IWorldObjectRegistry> worldObjectRegistry,
                        std::shared_ptr<Quest::QuestEventHandler> questEvents);

    void OnAwake() override;

    // The slot a new carriage of `model` takes: its reserved, still free place over all
    // locomotive levels first, else a free slot of the last line, else slot 0 of a new line. A
    // slot waiting for its spawn counts as taken.
    Kestrel::Ecs::Entity GetFreeSlot(const LocomotiveAspect& locomotive, const Stages::CarriageDataModel& model);

protected:
    void Process(Kestrel::Ecs::Entity entity, CarriageBuildRequest& request, float deltaTime) override;

private:
    bool IsFreeForLastLine(Kestrel::Ecs::Entity slot);

    std::shared_ptr<CarriageLineProvider::Pool> linePool;
    std::shared_ptr<Stages::IWorldObjectRegistry> worldObjectRegistry;
    std::shared_ptr<Quest::QuestEventHandler> questEvents;
    Kestrel::Ecs::Filter* locomotiveFilter = nullptr;
    Kestrel::Ecs::Filter* available = nullptr;
    Kestrel::Ecs::AspectFactory<LocomotiveAspect>* locomotives = nullptr;
};

// Pays for a carriage's next level and fills its slot with it in the same update; the request
// goes either way. A carriage at its last level is refused without paying.
class CarriageUpgradeSystem final
    : public Ecs::Systems::SimpleUpdateSystem<CarriageUpgradeRequest, CarriageSlotComponent> {
public:
    void OnAwake() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, CarriageUpgradeRequest& request, CarriageSlotComponent& slot,
                 float deltaTime) override;

private:
    Kestrel::Ecs::Filter* locomotiveFilter = nullptr;
    Kestrel::Ecs::AspectFactory<LocomotiveAspect>* locomotives = nullptr;
    Kestrel::Ecs::AspectFactory<CarriageAspect>* carriages = nullptr;
};

// Applies a fill: the slot's level, its construction when time is left, and the level's skin.
class CarriageFillSlotSystem final : public Ecs::Systems::SimpleUpdateSystem<CarriageFillSlotFrame> {
public:
    void OnAwake() override;

    static void FillCarriageSlot(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity templateEntity,
                                 Kestrel::Ecs::Entity slotEntity, int levelIndex, float timeUntilConstruction,
                                 float totalTime);

protected:
    void Process(Kestrel::Ecs::Entity entity, CarriageFillSlotFrame& frame, float deltaTime) override;
};

}  // namespace Cobbleton::Home
