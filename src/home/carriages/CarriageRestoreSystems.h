#pragma once

#include <memory>

#include "buildings/repair/RepairCompleteFrame.h"
#include "home/carriages/CarriageComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveAspect.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/Stash.h"
#include "stages/components/WorldObjectComponent.h"
#include "world/actions/UnlockComponents.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::App {
class IModelsRepository;
}
namespace Cobbleton::Quest {
class QuestEventHandler;
}

namespace Cobbleton::Home {

// Puts the saved train back: each saved carriage into its slot, each prebuilt carriage of the
// design without a record into its reserved slot, and placeholders where the design reserves a
// slot still empty (stub) or announces a carriage not there yet (coming soon).
//
// A record whose model no data model holds, or whose place lies outside the train, is logged
// with its unique id and skipped; it stays in the home state as it was.
class CarriageRestoreSystem final : public Ecs::Systems::SimpleUpdateSystem<CarriageStateRestoreRequest> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<CarriageLineProvider::Pool>, std::shared_ptr<App::IModelsRepository>,
                            std::shared_ptr<Analytics::IAnalyticEventsSender>>;
    CarriageRestoreSystem(std::shared_ptr<CarriageLineProvider::Pool> linePool,
                          std::shared_ptr<App::IModelsRepository> models,
                          std::shared_ptr<Analytics::IAnalyticEventsSender> analytics);

    void OnAwake() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, CarriageStateRestoreRequest& request, float deltaTime) override;

private:
    Kestrel::Ecs::Entity SlotOf(const LocomotiveAspect& locomotive, int lineIndex, int carriageIndex);
    void SpawnPlaceholder(const LocomotiveAspect& locomotive, const CarriageDataModelInfo& info, bool stub);

    std::shared_ptr<CarriageLineProvider::Pool> linePool;
    std::shared_ptr<App::IModelsRepository> models;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics;
    Kestrel::Ecs::AspectFactory<LocomotiveAspect>* locomotives = nullptr;
};

// A carriage's construction timer ended: its slot is filled again at its level without time; it
// stays locked until opened.
class CarriageRepairSystem final
    : public Ecs::Systems::SimpleUpdateSystem<CarriageSlotComponent, BaseCarriageComponent,
                                              Buildings::RepairCompleteFrame> {
protected:
    void Process(Kestrel::Ecs::Entity entity, CarriageSlotComponent& slot, BaseCarriageComponent& base,
                 Buildings::RepairCompleteFrame& frame, float deltaTime) override;
};

// An opened carriage (or the locomotive): its record is rewritten and the quests hear of it.
class CarriageUnlockSystem final
    : public Ecs::Systems::SimpleUpdateSystem<Stages::WorldObjectComponent, BaseCarriageComponent,
                                              Ecs::Actions::ObjectUnlockedFrame> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Quest::QuestEventHandler>>;
    explicit CarriageUnlockSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents);

protected:
    void Process(Kestrel::Ecs::Entity entity, Stages::WorldObjectComponent& object, BaseCarriageComponent& base,
                 Ecs::Actions::ObjectUnlockedFrame& frame, float deltaTime) override;

private:
    std::shared_ptr<Quest::QuestEventHandler> questEvents;
};

}  // namespace Cobbleton::Home
