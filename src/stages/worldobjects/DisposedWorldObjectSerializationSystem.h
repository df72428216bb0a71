#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "stages/components/WorldObjectComponent.h"
#include "world/database/IsDirtyFlag.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Stages {

class CurrentStageProvider;
class IStageStateRepository;

// Late, after every kind's own serializer: a world object still dirty is one gone for good; its
// "disposedWorldObject" record goes into the stage's state and the dirty mark comes off.
class DisposedWorldObjectSerializationSystem final
    : public Ecs::Systems::SimpleLateUpdateSystem<WorldObjectComponent, Ecs::Database::IsDirtyFlag> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<IStageStateRepository>, std::shared_ptr<CurrentStageProvider>>;
    DisposedWorldObjectSerializationSystem(std::shared_ptr<IStageStateRepository> stageStateRepository,
                                           std::shared_ptr<CurrentStageProvider> stageProvider);

protected:
    void Process(Kestrel::Ecs::Entity entity, WorldObjectComponent& object, Ecs::Database::IsDirtyFlag& flag,
                 float deltaTime) override;

private:
    std::shared_ptr<IStageStateRepository> stageStateRepository;
    std::shared_ptr<CurrentStageProvider> stageProvider;
};

}  // namespace Cobbleton::Stages
