#pragma once

#include <memory>
#include <vector>

#include "core/lifecycle/CancellationTokenIds.h"
#include "home/carriages/CarriageComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveAspect.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/locomotive/LocomotiveTemplateBuilder.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/Stash.h"
#include "world/database/IsDirtyFlag.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel {
class IAssetLoader;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Ecs::Database {
class IRuntimeDatabase;
}
namespace Cobbleton::Stages {
class CountedItemLoader;
class IStageStateRepository;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Home {

// Turns the scene's locomotive into the runtime one: its template (built once per stage, under
// the database's creation lock), its level from the saved record, the restore requests for its
// upgrade construction and for the saved carriages, and the player's figure. Template builds
// finish into a queue that only this system's update empties.
//
// A template that does not build is logged and the scene locomotive loses its loading mark and
// its scene component: the stage becomes ready without a locomotive, and no second build starts.
class LocomotiveSpawnSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>, std::shared_ptr<Stages::CountedItemLoader>,
                            std::shared_ptr<CarriageTemplateLoader>, std::shared_ptr<Kestrel::IAssetLoader>,
                            std::shared_ptr<Ecs::Database::IRuntimeDatabase>, std::shared_ptr<Ecs::ICobbleWorld>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;
    LocomotiveSpawnSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                          std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                          std::shared_ptr<CarriageTemplateLoader> carriageLoader,
                          std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                          std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                          std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld, Kestrel::CancellationToken sessionToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    struct Queued {
        Kestrel::Ecs::Entity entity;
        Kestrel::Ecs::Entity templateEntity;
    };

    Kestrel::Task<> CreateAsync(Kestrel::Ecs::Entity entity, Kestrel::CancellationToken token);
    void ReleaseSpawnQueue();
    void Release(const Queued& queued);

    std::shared_ptr<Stages::IStageStateRepository> stageStates;
    std::shared_ptr<Ecs::Database::IRuntimeDatabase> database;
    std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld;
    LocomotiveTemplateBuilder builder;
    Kestrel::CancellationToken sessionToken;
    Kestrel::CancellationTokenSource cancellation;
    std::vector<Queued> spawnQueue;
    std::vector<Kestrel::Ecs::Entity> starting;
    Kestrel::Ecs::Filter* scene = nullptr;
};

// Resumes a saved upgrade construction from its start date (time spent away counts), or, when it
// ended meanwhile and was not opened, leaves the locomotive locked with a completion frame.
class LocomotiveRestoreSystem final
    : public Ecs::Systems::SimpleUpdateSystem<LocomotiveComponent, LocomotiveStateRestoreRequest> {
public:
    void OnAwake() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, LocomotiveComponent& locomotive, LocomotiveStateRestoreRequest& request,
                 float deltaTime) override;

private:
    Kestrel::Ecs::AspectFactory<LocomotiveAspect>* locomotives = nullptr;
};

// Pays for the next locomotive level and starts its construction; the request goes either way.
class LocomotiveUpgradeSystem final
    : public Ecs::Systems::SimpleUpdateSystem<CarriageUpgradeRequest, LocomotiveComponent> {
public:
    void OnAwake() override;

protected:
    void Process(Kestrel::Ecs::Entity entity, CarriageUpgradeRequest& request, LocomotiveComponent& locomotive,
                 float deltaTime) override;

private:
    Kestrel::Ecs::AspectFactory<LocomotiveAspect>* locomotives = nullptr;
};

// Writes the home state's "locomotiveState" for a dirty locomotive; the construction date only in
// the frame its upgrade started.
class LocomotiveSerializationSystem final
    : public Ecs::Systems::SimpleLateUpdateSystem<LocomotiveComponent, BaseCarriageComponent,
                                                  Ecs::Database::IsDirtyFlag> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Stages::IStageStateRepository>>;
    explicit LocomotiveSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates);

protected:
    void Process(Kestrel::Ecs::Entity entity, LocomotiveComponent& locomotive, BaseCarriageComponent& base,
                 Ecs::Database::IsDirtyFlag& dirty, float deltaTime) override;

private:
    std::shared_ptr<Stages::IStageStateRepository> stageStates;
};

}  // namespace Cobbleton::Home
