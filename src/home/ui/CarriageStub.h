#pragma once

#include <memory>

#include "home/carriages/CarriageComponents.h"
#include "platform/base/Event.h"
#include "home/locomotive/LocomotiveAspect.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/Stash.h"
#include "world/systems/BaseUpdateSystem.h"

namespace Cobbleton::Ui {
class MainHomeScreen;
}

namespace Cobbleton::Home {

struct BaseCarriageComponent;
struct CarriageView;

// Process-wide: a stub placed (false) or the build balloon pointed (true) at a line and slot.
Kestrel::Event<bool, int, int>& CarriageStubsPlaced();

// The slot whose stub the home screen's build balloon marks (none: the balloon is off).
struct CarriageStub {
    Kestrel::Ecs::Entity entity;
};

// Puts the locomotive's stub model in the free slot after each filled one and keeps the build
// balloon over the furthest stub.
class CarriageStubSystem final : public Ecs::Systems::BaseUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<CarriageLineProvider::Pool>,
                                             Kestrel::Di::Optional<Ui::MainHomeScreen>>;
    CarriageStubSystem(std::shared_ptr<CarriageLineProvider::Pool> linePool,
                       std::shared_ptr<Ui::MainHomeScreen> mainHomeScreen);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void UpdateBalloon();
    void SpawnAfter(Kestrel::Ecs::Entity slotEntity);
    bool IsLive(Kestrel::Ecs::Entity entity) const;

    std::shared_ptr<CarriageLineProvider::Pool> linePool;
    std::shared_ptr<Ui::MainHomeScreen> mainHomeScreen;
    Kestrel::Ecs::Filter* stubFilter = nullptr;
    Kestrel::Ecs::Filter* fillFilter = nullptr;
    Kestrel::Ecs::Filter* spawnFilter = nullptr;
    Kestrel::Ecs::Filter* locomotiveFilter = nullptr;
    Kestrel::Ecs::Stash<CarriageStub>* stubStash = nullptr;
    Kestrel::Ecs::Stash<CarriageFillSlotFrame>* fillStash = nullptr;
    Kestrel::Ecs::Stash<StubCarriageSpawnFrame>* spawnStash = nullptr;
    Kestrel::Ecs::Stash<CarriageSlotComponent>* slotStash = nullptr;
    Kestrel::Ecs::Stash<BaseCarriageComponent>* baseStash = nullptr;
    Kestrel::Ecs::Stash<ComingSoonCarriage>* comingSoonStash = nullptr;
    Kestrel::Ecs::Stash<CarriageView>* viewStash = nullptr;
    Kestrel::Ecs::AspectFactory<LocomotiveAspect>* locomotives = nullptr;
};

}  // namespace Cobbleton::Home
