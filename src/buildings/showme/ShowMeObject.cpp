/*
 * Takes a show-me object from its data files to a live entity and back to a saved record. The data
 * model and the scene provider supply a ShowMeObject; the spawn system builds a template with one
 * handler from it, then creates handler entities for each spawned object, with or without saved
 * state. The serialization system picks those objects up by their marker component. The two
 * Register functions make the provider and the data model known to their registries.
 */
#include "buildings/showme/ShowMeObject.h"

#include "core/assets/DataAssetFields.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/ecs/World.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/json/Reader.h"
#include "world/actions/ActionsFactory.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/handlers/HandlerEntities.h"

namespace Cobbleton::Buildings {

void ShowMeObjectDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    Ecs::Actions::ShowMeActionData showMeData;
    reader("showMe", showMeData);
    // A new object is allocated instead of changing the old one, so a holder of the earlier
    // pointer keeps the earlier data.
    showMe = std::make_shared<Ecs::Actions::ShowMeActionData>(std::move(showMeData));
    reader("conditions", conditions);
}

void ShowMeObject::DeclareFields(Kestrel::Engine::FieldList<ShowMeObject>& fields) {
    fields.Add("dataModel", &ShowMeObject::dataModel)
        .Add("physics", &ShowMeObject::physics)
        .Add("transform", &ShowMeObject::transform);
}

void ShowMeObjectProvider::AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    ShowMeObject data = GetData();
    // A transform set through the fields wins; the provider's own is the fallback. The change is
    // made on a local copy and does not reach the provider's data.
    if (!data.transform) {
        data.transform = &GetTransform();
    }
    world.GetStash<ShowMeObject>().Set(entity, std::move(data));
}

ShowMeObjectSpawnSystem::ShowMeObjectSpawnSystem(std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory,
                                                 std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory)
    : conditionsFactory(std::move(conditionsFactory)), actionsFactory(std::move(actionsFactory)) {}

// The data is taken by value, so the coroutine keeps it, and with it the model, alive across both
// awaits. The model must not be null.
Kestrel::Task<ShowMeObjectTemplate> ShowMeObjectSpawnSystem::CreateTemplate(ShowMeObject data,
                                                                            Kestrel::CancellationToken token) {
    const std::shared_ptr<ShowMeObjectDataModel> model = data.dataModel;
    // The factory takes a list, so the single action is wrapped in one. Conditions are not
    // requested until the actions are ready, and both steps share the token.
    auto actionsTask = actionsFactory->CreateAsync(
        std::vector<std::shared_ptr<Ecs::Actions::IActionData>>{model->showMe}, token);
    auto actions = co_await actionsTask;
    auto conditionsTask = conditionsFactory->CreateSpecificationAsync(model->conditions, token);
    auto conditions = co_await conditionsTask;
    ShowMeObjectTemplate objectTemplate;
    // The handler takes the model's id, so objects of the same model share one handler id.
    objectTemplate.handlers.push_back(Ecs::Handlers::Handler{model->Id(), std::move(actions), std::move(conditions)});
    co_return objectTemplate;
}

void ShowMeObjectSpawnSystem::CreateRuntimeComponent(const ShowMeObject&, const ShowMeObjectTemplate& objectTemplate,
                                                     Kestrel::Ecs::Entity entity) {
    // With no record to restore, the saved span is empty.
    CreateRuntime(objectTemplate, {}, entity);
}

// The saved entries are matched by handler id (the data model's): one saved under another id
// leaves the handler as new.
void ShowMeObjectSpawnSystem::CreateRuntimeComponent(const ShowMeObject&, const ShowMeObjectTemplate& objectTemplate,
                                                     const ShowMeObjectState& objectState,
                                                     Kestrel::Ecs::Entity entity) {
    CreateRuntime(objectTemplate, objectState.handlers, entity);
}

// Both overloads end here, so fresh and restored objects are set up the same way. The span borrows
// the record's handlers, so the record must outlive this call.
void ShowMeObjectSpawnSystem::CreateRuntime(const ShowMeObjectTemplate& objectTemplate,
                                            std::span<const std::shared_ptr<World::HandlerState>> saved,
                                            Kestrel::Ecs::Entity entity) {
    Kestrel::Ecs::World& world = *World();
    Ecs::Handlers::CreateHandlerEntities(world, entity, objectTemplate.handlers, saved, *conditionsFactory);
    // The marker carries no data; the serialization filter finds the object by it.
    world.GetStash<ShowMeObjectComponent>().Set(entity, {});
}

Kestrel::Ecs::FilterBuilder& ShowMeObjectSerializationSystem::OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) {
    // Narrows the base filter to this kind of object, so other objects with handlers don't get a
    // ShowMeObjectState.
    return builder.With<ShowMeObjectComponent>();
}

// Nothing to copy: the record has no fields beyond those of its handler base.
void ShowMeObjectSerializationSystem::UpdateState(Kestrel::Ecs::Entity, ShowMeObjectState&) {}

std::shared_ptr<ShowMeObjectState> ShowMeObjectSerializationSystem::CreateState(Kestrel::Ecs::Entity,
                                                                                const std::string& modelId,
                                                                                const std::string& uniqueId) {
    return std::make_shared<ShowMeObjectState>(modelId, uniqueId);
}

void RegisterShowMeObjectComponents() {
    // Scene files name the provider by this string, so changing it breaks their "type" entries.
    Kestrel::Engine::ComponentRegistry::Global().Register<ShowMeObjectProvider>("ShowMeObjectProvider");
}

void RegisterShowMeObjectDataAssets(Kestrel::DataAssetRegistry& registry) {
    registry.Register<ShowMeObjectDataModel>();
}

}  // namespace Cobbleton::Buildings
