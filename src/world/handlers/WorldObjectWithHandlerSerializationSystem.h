#pragma once

#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/assets/DataAsset.h"
#include "platform/di/Inject.h"
#include "platform/ecs/World.h"
#include "stages/components/WorldObjectComponent.h"
#include "world/conditions/ConditionComponents.h"
#include "world/database/IsDirtyFlag.h"
#include "world/handlers/HandlerComponents.h"
#include "world/records/HandlerState.h"
#include "world/records/WorldObjectWithHandlerState.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Stages {
class IStageStateRepository;
class CurrentStageProvider;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Ecs::Handlers {

namespace Detail {

// The part of every owner kind's writer that does not depend on its record class.
class WorldObjectWithHandlerWriter
    : public Systems::SimpleLateUpdateSystem<Stages::WorldObjectComponent, Database::IsDirtyFlag> {
public:
    void Construct(std::shared_ptr<Stages::IStageStateRepository> stageStateRepository,
                   std::shared_ptr<Stages::CurrentStageProvider> stageProvider);
    // Inherited by every owner kind's writer.
    using InjectionMethod = Kestrel::Di::Method<&WorldObjectWithHandlerWriter::Construct>;

    void OnAwake() override;

protected:
    // The current stage's id.
    virtual std::string GetStageId();

    // The owner's handler records, as saved: id, performed, and the record of every persistent
    // tracked condition in condition order; in the owner's handler order.
    std::vector<std::shared_ptr<World::HandlerState>> LookupConditionsState(Kestrel::Ecs::Entity owner);

    // Writes the owner's record and drops its dirty mark. Never throws: a record of another class
    // under the owner's unique id is logged once and left as it is.
    void Process(Kestrel::Ecs::Entity owner, Stages::WorldObjectComponent& worldObject,
                 Database::IsDirtyFlag& dirty, float deltaTime) final;

    // The record-class side, given by the typed writer.
    virtual bool IsOwnRecord(const World::WorldObjectState& record) const = 0;
    virtual void UpdateRecord(Kestrel::Ecs::Entity owner, World::WorldObjectWithHandlerState& record) = 0;
    virtual std::shared_ptr<World::WorldObjectWithHandlerState> CreateRecord(Kestrel::Ecs::Entity owner,
                                                                             const std::string& modelId,
                                                                             const std::string& uniqueId) = 0;
    virtual std::string RecordClassName() const = 0;

    std::shared_ptr<Stages::IStageStateRepository> stageStateRepository;
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider;
    Kestrel::Ecs::Filter* handlersFilter = nullptr;
    Kestrel::Ecs::Stash<HandlerComponent>* handlerStash = nullptr;
    Kestrel::Ecs::Stash<HandlerPerformedFlag>* performedStash = nullptr;
    Kestrel::Ecs::Stash<Conditions::ConditionComponent>* conditionStash = nullptr;
    Kestrel::Ecs::Stash<HandlerOwnerComponent>* ownerStash = nullptr;

private:
    std::shared_ptr<World::HandlerState> WriteHandler(Kestrel::Ecs::Entity entity,
                                                      const HandlerComponent& handler,
                                                      Conditions::ConditionComponent& component);

    // (stage id, unique id) of the clashes already logged.
    std::set<std::pair<std::string, std::string>> loggedClashes;
};

}  // namespace Detail

// The late writer of an owner kind whose record (TState) holds its handlers: for each dirty owner
// of the kind (the subclass narrows the filter in OnPrepareMainFilter) it updates the record in the
// stage state repository (UpdateState), or creates and adds one (CreateState), and replaces its
// "handlers" with the owner's handler records. The repository only changes its cached chunk.
template <class TState>
requires std::is_base_of_v<World::WorldObjectWithHandlerState, TState>
class WorldObjectWithHandlerSerializationSystem : public Detail::WorldObjectWithHandlerWriter {
protected:
    // The owner kind writes its own fields into its existing record.
    virtual void UpdateState(Kestrel::Ecs::Entity owner, TState& state) = 0;
    // A new record of the owner kind.
    virtual std::shared_ptr<TState> CreateState(Kestrel::Ecs::Entity owner, const std::string& modelId,
                                                const std::string& uniqueId) = 0;

private:
    bool IsOwnRecord(const World::WorldObjectState& record) const final {
        return dynamic_cast<const TState*>(&record) != nullptr;
    }
    void UpdateRecord(Kestrel::Ecs::Entity owner, World::WorldObjectWithHandlerState& record) final {
        UpdateState(owner, static_cast<TState&>(record));
    }
    std::shared_ptr<World::WorldObjectWithHandlerState> CreateRecord(Kestrel::Ecs::Entity owner,
                                                                     const std::string& modelId,
                                                                     const std::string& uniqueId) final {
        return CreateState(owner, modelId, uniqueId);
    }
    std::string RecordClassName() const final { return Kestrel::ShortTypeName(typeid(TState)); }
};

}  // namespace Cobbleton::Ecs::Handlers
