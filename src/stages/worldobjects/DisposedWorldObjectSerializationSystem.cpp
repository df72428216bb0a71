/*
 * Records a world object that is still dirty as disposed, by its model id and unique id, in the
 * state of the current stage.
 */
#include "stages/worldobjects/DisposedWorldObjectSerializationSystem.h"

#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/records/DisposedWorldObjectState.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Stages {

DisposedWorldObjectSerializationSystem::DisposedWorldObjectSerializationSystem(
    std::shared_ptr<IStageStateRepository> stageStateRepository,
    std::shared_ptr<CurrentStageProvider> stageProvider)
    : stageStateRepository(std::move(stageStateRepository)), stageProvider(std::move(stageProvider)) {}

void DisposedWorldObjectSerializationSystem::Process(Kestrel::Ecs::Entity entity,
                                                     WorldObjectComponent& object,
                                                     Ecs::Database::IsDirtyFlag&, float) {
    // With no current stage id, an empty one is passed and the record is still added.
    stageStateRepository->AddObjectState(
        stageProvider->Id().value_or(std::string()),
        std::make_shared<DisposedWorldObjectState>(object.modelId, object.uniqueId));
    // Without this the entity would keep matching the filter and add another record on the next
    // update.
    Ecs::Extensions::RemoveDirty(entity);
}

}  // namespace Cobbleton::Stages
