/*
 * Turns a placed teleport into runtime components in two stages. CreateTemplate awaits the
 * condition specifications, the comics awaiter and the icon; the CreateRuntimeComponent overloads
 * then fill one entity from the finished template without awaiting anything. Both overloads meet
 * in CreateRuntime and differ in the StateProvider they hand it. Its isHandlerPerformed flag
 * decides whether SetUpActivation also locks the teleport, and its condition states go to the
 * conditions factory.
 */
#include "stages/teleports/TeleportSpawnSystem.h"

#include "core/assets/IAssetLoader.h"
#include "platform/engine/rendering/Sprite.h"
#include "world/actions/ActionComponent.h"
#include "world/actions/UnlockAction.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/extensions/EntityExtensions.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Stages {

// Scans the saved states in order and hands out the first non-null one that passes the test. A
// missing list counts as nothing found, and on false the caller's state is left untouched.
bool TeleportSpawnSystem::StateProvider::TryFind(RecordTest test,
                                                 std::shared_ptr<World::ConditionState>& state) const {
    if (!conditionStatesProvider.conditionStates) {
        return false;
    }
    for (const auto& saved : *conditionStatesProvider.conditionStates) {
        if (saved && test(*saved)) {
            state = saved;
            return true;
        }
    }
    return false;
}

TeleportSpawnSystem::TeleportSpawnSystem(
    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory,
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
    std::shared_ptr<Content::ComicsAwaiter::IFactory> comicsAwaiterFactory)
    : conditionsFactory(std::move(conditionsFactory)),
      assetLoader(std::move(assetLoader)),
      comicsAwaiterFactory(std::move(comicsAwaiterFactory)) {}

Kestrel::Task<TeleportTemplate> TeleportSpawnSystem::CreateTemplate(Teleport data,
                                                                    Kestrel::CancellationToken token) {
    const std::shared_ptr<TeleportDataModel> model = data.model;
    auto blueprints = conditionsFactory->CreateSpecificationAsync(model->conditions, token);
    auto activeConditions = co_await blueprints;
    // The action object is shared by the handlers of all teleports spawned from this template; the
    // ActionComponent that carries it names the teleport it acts on.
    std::vector<std::shared_ptr<Ecs::Actions::IAction>> unlockActions{
        std::make_shared<Ecs::Actions::UnlockAction>()};
    std::shared_ptr<Content::ComicsAwaiter> comicsAwaiter;
    // Comics are optional: with no data, or data that is not valid, the awaiter stays null and is
    // passed on that way.
    if (model->comicsData && model->comicsData->IsValid()) {
        auto comics =
            comicsAwaiterFactory->CreateAsync(model->comicsData->comicsModel.Id(), *model->comicsData, token);
        auto awaiter = co_await comics;
        comicsAwaiter = std::move(awaiter);
    }
    const std::shared_ptr<StageDataModel> destinationStage = model->destinationLocation.Get();
    // Built from the link's id rather than the resolved stage, so a link that resolves to no stage
    // loses the icon but still yields a destination.
    StageEntry destination(model->destinationLocation.Id(), model->entry);
    std::shared_ptr<Kestrel::Engine::Sprite> icon;
    if (destinationStage && destinationStage->icon.RuntimeKeyIsValid()) {
        auto load =
            assetLoader->LoadAsync<Kestrel::Engine::Sprite>(destinationStage->icon.RuntimeKey(), token);
        auto loaded = co_await load;
        icon = std::move(loaded);
    }
    co_return TeleportTemplate{model->Id(),
                               std::move(icon),
                               std::move(destination),
                               std::move(activeConditions),
                               std::move(unlockActions),
                               std::move(comicsAwaiter),
                               model->shouldShowConfirmationWindow};
}

void TeleportSpawnSystem::CreateRuntimeComponent(const Teleport& data, const TeleportTemplate& objectTemplate,
                                                 Kestrel::Ecs::Entity entity) {
    // The default provider has isHandlerPerformed false and no saved progress, which leads to
    // SetUpActivation.
    CreateRuntime(data, objectTemplate, StateProvider{}, entity);
}

void TeleportSpawnSystem::CreateRuntimeComponent(const Teleport& data, const TeleportTemplate& objectTemplate,
                                                 const TeleportState& objectState,
                                                 Kestrel::Ecs::Entity entity) {
    StateProvider provider;
    // The condition states travel with the flag. A record whose handler has isPerformed false and
    // two saved conditions is locked again, and both states are offered to the factory; with
    // isPerformed true the states are carried along but not used.
    if (const auto handler = objectState.GetFirstHandler()) {
        provider.conditionStatesProvider.conditionStates = handler->conditions;
        provider.isHandlerPerformed = handler->isPerformed;
    } else {
        provider.isHandlerPerformed = true;
    }
    CreateRuntime(data, objectTemplate, provider, entity);
}

void TeleportSpawnSystem::CreateRuntime(const Teleport& data, const TeleportTemplate& objectTemplate,
                                        const StateProvider& provider, Kestrel::Ecs::Entity entity) {
    Kestrel::Ecs::World& world = *World();
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> zone;
    // A teleport without a trigger zone gets an empty reference here, so code that uses entryZone
    // has to test it first.
    if (auto* trigger = data.triggerZone.Get()) {
        zone = &trigger->GetGameObject();
    }
    // Must be stored before SetUpActivation runs, which reads entryZone back from this component.
    world.GetStash<TeleportComponent>().Set(
        entity,
        TeleportComponent{objectTemplate.id, objectTemplate.destination, objectTemplate.comicsAwaiter, zone});
    world.GetStash<Ecs::Common::TransformComponent>().Set(entity,
                                                          Ecs::Common::TransformComponent{data.transform});
    world.GetStash<TeleportView>().Set(
        entity, TeleportView{objectTemplate.icon, objectTemplate.shouldShowConfirmationWindow, false});
    if (!provider.isHandlerPerformed) {
        SetUpActivation(data, objectTemplate, provider, entity);
    }
}

// Splits the locked state over two entities: the teleport carries IsLocked and the balloon parent,
// while the handler carries the action and the conditions and points back at the teleport.
void TeleportSpawnSystem::SetUpActivation(const Teleport& data, const TeleportTemplate& objectTemplate,
                                          const StateProvider& provider, Kestrel::Ecs::Entity entity) {
    Kestrel::Ecs::World& world = *World();
    if (auto* zone = world.GetStash<TeleportComponent>().Get(entity).entryZone.Get()) {
        zone->SetActive(false);
    }
    world.GetStash<Ecs::Actions::IsLocked>().Set(entity, {});
    const Kestrel::Ecs::Entity handler = world.CreateEntity();
    world.GetStash<Ecs::Handlers::HandlerComponent>().Set(
        handler, Ecs::Handlers::HandlerComponent{ActivationHandlerId, entity});
    world.GetStash<Ecs::Actions::ActionComponent>().Set(
        handler, Ecs::Actions::ActionComponent{objectTemplate.unlockActions, entity});
    // Ties the handler's life to the teleport's; otherwise it would stay behind with a target that
    // no longer exists.
    Ecs::Extensions::DestroyWith(handler, entity);
    // Without conditions the handler keeps just its HandlerComponent and ActionComponent, and the
    // teleport gets no balloon parent.
    if (objectTemplate.activeConditions.empty()) {
        return;
    }
    // Needs a WorldObjectComponent on the entity already; its unique id is passed to the factory
    // along with the saved progress.
    const std::string& uniqueId = world.GetStash<WorldObjectComponent>().Get(entity).uniqueId;
    auto conditions = conditionsFactory->CreateCondition(uniqueId, objectTemplate.activeConditions, provider);
    world.GetStash<Ecs::Conditions::ConditionComponent>().Set(
        handler, Ecs::Conditions::ConditionComponent{conditions});
    world.GetStash<Ecs::Common::Activation::IsActive>().Set(handler, {});
    world.GetStash<Ecs::Handlers::BalloonParentComponent>().Set(
        entity, Ecs::Handlers::BalloonParentComponent{{data.balloonParent}});
    // Comes last, so a condition that inspects the handler from OnAdd finds ConditionComponent and
    // IsActive already in place.
    for (const auto& condition : conditions) {
        condition->OnAdd(world, handler);
    }
}

}  // namespace Cobbleton::Stages
