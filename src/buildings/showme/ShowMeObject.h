/*
 * Declares the data, the scene provider and the two systems behind a show-me object. ShowMeObject
 * is the per-placement data and points to a shared ShowMeObjectDataModel; the spawn system
 * condenses that model into a ShowMeObjectTemplate and marks each spawned entity with
 * ShowMeObjectComponent. The serialization system then uses that marker to choose which entities
 * are saved as ShowMeObjectState.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "buildings/records/ShowMeObjectState.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/spawn/IDataComponent.h"
#include "stages/spawn/SpawnSystem.h"
#include "stages/worldobjects/WorldObjectDataModel.h"
#include "world/actions/ShowMe.h"
#include "world/conditions/IConditionData.h"
#include "world/handlers/Handler.h"
#include "world/handlers/WorldObjectWithHandlerSerializationSystem.h"

namespace Kestrel {
// A forward declaration is enough, since the header merely takes a reference to it.
class DataAssetRegistry;
}
namespace Cobbleton::Ecs::Actions {
// Held through shared_ptr, which accepts an incomplete type in a declaration; the source file
// includes the full one.
class ActionsFactory;
}
namespace Cobbleton::Ecs::Conditions {
class ConditionsFactory;
}

namespace Cobbleton::Buildings {

// A placed object that points the player at some scene objects once its conditions are met, and
// remembers that it has ("SH_..." data models).
class ShowMeObjectDataModel final : public Stages::WorldObjectDataModel {
public:
    // "showMe" ({"showMeObjects": [...], "lockInputDuringShowMe": bool}), "conditions".
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // Starts as an empty action instead of null, so a model that was never read can still be
    // passed to CreateTemplate.
    std::shared_ptr<Ecs::Actions::ShowMeActionData> showMe = std::make_shared<Ecs::Actions::ShowMeActionData>();
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionData>> conditions;
};

// The placed object's data.
struct ShowMeObject final : Stages::IDataComponent, Stages::IPhysicalComponent {
    // Binds the scene file's field names to the members; a new member that scenes should set has
    // to be added there too.
    static void DeclareFields(Kestrel::Engine::FieldList<ShowMeObject>& fields);

    // Null when the scene names no data model. CreateTemplate dereferences the pointer without a
    // check, so it has to be set before spawning.
    std::shared_ptr<App::BaseDataModel> Model() const override { return dataModel; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override { return transform; }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return physics; }

    std::shared_ptr<ShowMeObjectDataModel> dataModel;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> physics;
    // May be left unset in the scene, in which case the provider fills it in while adding the
    // component.
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> transform;
};

// Scene side: {"type": "ShowMeObjectProvider", "fields": {"dataModel": "SH_FIRST_TILE"}}; the
// transform is the provider's own.
class ShowMeObjectProvider final : public Kestrel::Ecs::ComponentProvider<ShowMeObject> {
private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

// What every object of one data model shares: its one handler.
struct ShowMeObjectTemplate {
    // CreateTemplate adds exactly one entry. It stays a list because the whole of it is handed on
    // when the handler entities are created.
    std::vector<Ecs::Handlers::Handler> handlers;
};

// A spawned show-me object.
struct ShowMeObjectComponent {};

// Spawns show-me objects in two stages: the awaited CreateTemplate does the factory work, then
// CreateRuntimeComponent sets up an entity from the finished template without awaiting anything.
class ShowMeObjectSpawnSystem final
    : public Stages::SpawnSystem<ShowMeObject, ShowMeObjectTemplate, ShowMeObjectComponent, ShowMeObjectState> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::Conditions::ConditionsFactory>,
                                             std::shared_ptr<Ecs::Actions::ActionsFactory>>;
    ShowMeObjectSpawnSystem(std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory,
                            std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory);

protected:
    Kestrel::Task<ShowMeObjectTemplate> CreateTemplate(ShowMeObject data, Kestrel::CancellationToken token) override;
    // For an object without a saved record: its handler starts as new.
    void CreateRuntimeComponent(const ShowMeObject& data, const ShowMeObjectTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override;
    // For an object with a saved record: the handlers in objectState are offered to the new
    // handler entities.
    void CreateRuntimeComponent(const ShowMeObject& data, const ShowMeObjectTemplate& objectTemplate,
                                const ShowMeObjectState& objectState, Kestrel::Ecs::Entity entity) override;

private:
    // The common end of both overloads; an empty span means there is nothing to restore.
    void CreateRuntime(const ShowMeObjectTemplate& objectTemplate,
                       std::span<const std::shared_ptr<World::HandlerState>> saved, Kestrel::Ecs::Entity entity);

    // Needed beyond template creation: CreateRuntime dereferences it for each spawned object, so
    // it must not be null.
    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory;
    // Used while a template is built and not when entities are set up.
    std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory;
};

// Late: a dirty show-me object's record with its handler's state.
class ShowMeObjectSerializationSystem final
    : public Ecs::Handlers::WorldObjectWithHandlerSerializationSystem<ShowMeObjectState> {
protected:
    Kestrel::Ecs::FilterBuilder& OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) override;
    // Required by the base but empty here; a field added to ShowMeObjectState would be refreshed
    // in it.
    void UpdateState(Kestrel::Ecs::Entity owner, ShowMeObjectState& state) override;
    // Makes a record holding just the two ids and leaves the owner entity unused.
    std::shared_ptr<ShowMeObjectState> CreateState(Kestrel::Ecs::Entity owner, const std::string& modelId,
                                                   const std::string& uniqueId) override;
};

// The provider, for scene files.
void RegisterShowMeObjectComponents();
// The data model, for data assets.
void RegisterShowMeObjectDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Buildings
