/*
 * Runs a choice object from spawn to save: a player touching it gets a window with two answers,
 * and the chosen answer's actions are carried out. The spawn system builds texts and action lists
 * from the model and puts them on the entity; the track system opens and closes the window from
 * collision data and battle starts. A ChoiceObjectActionRequest on the entity then makes the
 * action system run the list, publish ChoiceDoneFrame and mark the entity dirty. The serialization
 * system writes the record for dirty entities, and at the next spawn a record means the choice is
 * no longer on offer.
 */
#include "content/choice/ChoiceObject.h"

#include <fmt/format.h>

#include <utility>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "combat/battle/BattleState.h"
#include "combat/health/IsDeadFlag.h"
#include "core/assets/DataAssetFields.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/scenes/RecordJson.h"
#include "platform/json/Reader.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/WorldObjectComponent.h"
#include "ui/WindowFlags.h"
#include "ui/WindowManager.h"
#include "ui/screens/choice/ChoiceObjectWindow.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "units/interaction/InteractionComponents.h"
#include "world/actions/ActionDataTypes.h"
#include "world/actions/ActionsFactory.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Content {

using Buildings::ChoiceObjectComponent;
using Kestrel::Ecs::Entity;
using Kestrel::Ui::WindowTrigger;

namespace {

// An object reference that resolves to null is skipped, so a choice object may have no zone
// visual.
void Hide(const Kestrel::Engine::Ref<Kestrel::Engine::GameObject>& object) {
    if (auto* target = object.Get()) {
        target->SetActive(false);
    }
}

}  // namespace

// The numbered members belong together: actions1 runs for answer1 and actions2 for answer2.
void ChoiceObjectDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    Kestrel::Engine::ReadLocalized(reader, "title", title);
    Kestrel::Engine::ReadLocalized(reader, "answer1", answer1);
    Kestrel::Engine::ReadLocalized(reader, "answer2", answer2);
    reader("actions1", actions1);
    reader("actions2", actions2);
}

void ChoiceObject::DeclareFields(Kestrel::Engine::FieldList<ChoiceObject>& fields) {
    fields.Add("model", &ChoiceObject::model)
        .Add("physics", &ChoiceObject::physics)
        .Add("gameObject", &ChoiceObject::gameObject)
        .Add("interactZoneVisual", &ChoiceObject::interactZoneVisual);
}

void ChoiceObjectProvider::AddComponentTo(Kestrel::Ecs::World& world, const Entity& entity) {
    ChoiceObject data = GetData();
    // An unassigned object defaults to the one the provider sits on; an assigned one is kept.
    if (!data.gameObject) {
        data.gameObject = &GetGameObject();
    }
    world.GetStash<ChoiceObject>().Set(entity, std::move(data));
}

// The two components are set in every case, since the later systems filter on them. What follows
// depends on the record: none means the object can still be answered, a removed one means the
// entity has to go, and any other means it stays in the scene but is inert.
void ChoiceObjectFactory::Create(Kestrel::Ecs::World& world, const ChoiceObject& data, const ChoiceObjectTemplate& objectTemplate,
                                 const ChoiceObjectState* state, Entity entity) {
    world.GetStash<ChoiceObjectComponent>().Set(
        entity, ChoiceObjectComponent{data.model->Id(), objectTemplate.title, objectTemplate.answer1,
                                      objectTemplate.answer2, objectTemplate.actions1, objectTemplate.actions2});
    world.GetStash<ChoiceObjectViewComponent>().Set(entity, ChoiceObjectViewComponent{data.interactZoneVisual, false});
    if (state == nullptr) {
        // Given just to objects without a record. ChoiceObjectActionSystem takes it away again
        // once the choice is answered.
        world.GetStash<Units::CollisionTarget>().Set(entity, Units::CollisionTarget{});
        return;
    }
    if (state->isRemoved) {
        Ecs::Extensions::MarkToRemove(entity);
        return;
    }
    if (auto* collider = data.physics.Get()) {
        // An answered object that stays is shown without its zone and with its collider off, so a
        // reloaded stage does not offer the choice again.
        collider->SetEnabled(false);
    }
    Hide(data.interactZoneVisual);
}

ChoiceObjectSpawnSystem::ChoiceObjectSpawnSystem(std::shared_ptr<Ecs::Actions::ActionsFactory> factory)
    : actionsFactory(std::move(factory)) {}

// Data is taken by value, as the coroutine outlives the call. The two lists are built one after
// the other, and the template is returned when both are ready.
Kestrel::Task<ChoiceObjectTemplate> ChoiceObjectSpawnSystem::CreateTemplate(ChoiceObject data,
                                                                            Kestrel::CancellationToken token) {
    const std::shared_ptr<ChoiceObjectDataModel> model = data.model;
    ChoiceObjectTemplate result;
    result.title = model->title;
    result.answer1 = model->answer1;
    result.answer2 = model->answer2;
    auto build1 = actionsFactory->CreateAsync(model->actions1, token);
    ChoiceActions actions1 = co_await build1;
    // Held as shared const lists, so components made from this template point to the same actions
    // instead of copying them.
    result.actions1 = std::make_shared<const ChoiceActions>(std::move(actions1));
    auto build2 = actionsFactory->CreateAsync(model->actions2, token);
    ChoiceActions actions2 = co_await build2;
    result.actions2 = std::make_shared<const ChoiceActions>(std::move(actions2));
    co_return result;
}

void ChoiceObjectSpawnSystem::CreateRuntimeComponent(const ChoiceObject& data, const ChoiceObjectTemplate& objectTemplate,
                                                     Entity entity) {
    // The null state tells the factory that nothing was saved for this object; the overload below
    // passes the saved record.
    ChoiceObjectFactory::Create(*World(), data, objectTemplate, nullptr, entity);
}

void ChoiceObjectSpawnSystem::CreateRuntimeComponent(const ChoiceObject& data, const ChoiceObjectTemplate& objectTemplate,
                                                     const ChoiceObjectState& objectState, Entity entity) {
    ChoiceObjectFactory::Create(*World(), data, objectTemplate, &objectState, entity);
}

ChoiceObjectTrackSystem::ChoiceObjectTrackSystem(std::shared_ptr<Kestrel::Ui::WindowManager> manager,
                                                 std::shared_ptr<Analytics::IAnalyticEventsSender> sender)
    : windowManager(std::move(manager)), analytics(std::move(sender)) {}

void ChoiceObjectTrackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *this->World();
    battleStart =
        &world.Filter().With<Units::PlayerUnitStateComponent>().With<Combat::EnterBattleStateFrame>().Build();
    // Players that are blocked from interacting, in battle or dead are left out, so their
    // collisions neither open nor close a window.
    detectors = &world.Filter()
                     .With<Units::CollisionUpdateFrame>()
                     .With<Units::CollisionDataReady>()
                     .With<Units::PlayerUnitStateComponent>()
                     .Without<Units::InteractBlockFlag>()
                     .Without<Combat::InBattleStateFlag>()
                     .Without<Combat::IsDeadFlag>()
                     .Build();
    choiceObjects = &world.Filter().With<ChoiceObjectComponent>().With<ChoiceObjectViewComponent>().Build();
    openWindows =
        &world.Filter().With<Ui::ChoiceObjectWindowComponent>().With<Kestrel::Ui::WindowOpenedFlag>().Build();
}

void ChoiceObjectTrackSystem::OnUpdate(float) {
    // Windows are closed here at battle start because a player in battle drops out of detectors,
    // and leaving the zone would then go unnoticed. The update ends here, so a touch in the same
    // update cannot open a window again.
    if (!battleStart->IsEmpty() && !choiceObjects->IsEmpty()) {
        for (const Entity choiceObject : *choiceObjects) {
            TryCloseWindow(choiceObject);
        }
        return;
    }
    if (detectors->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *this->World();
    auto& collisions = world.GetStash<Units::CollisionUpdateFrame>();
    auto& components = world.GetStash<ChoiceObjectComponent>();
    // A window asked for in this update shows only later in the frame: one request per update.
    bool requested = false;
    for (const Entity detector : *detectors) {
        const auto& frame = collisions.Get(detector);
        if (frame.activeCollision) {
            for (const Entity touched : *frame.activeCollision) {
                // If a player touches two choice objects at once, openWindows is still empty for
                // both, so without the requested flag both would ask for a window. An object whose
                // flag is already set returns false and leaves the turn to the next one.
                if (!requested && Units::IsAliveEntity(touched) && components.Has(touched) && openWindows->IsEmpty()) {
                    requested = TryOpenWindow(touched);
                }
            }
        }
        if (frame.collisionExit) {
            for (const Entity left : *frame.collisionExit) {
                // The entity may have been removed since the collision was recorded, so it is
                // checked before its components are looked up.
                if (Units::IsAliveEntity(left) && components.Has(left)) {
                    TryCloseWindow(left);
                }
            }
        }
    }
}

// Returns true if this call claimed the window. While isWindowOpened stays set, the object does
// not ask again, so a player who closes the window and keeps standing in the zone is not shown it
// anew; leaving the zone clears the flag.
bool ChoiceObjectTrackSystem::TryOpenWindow(Entity choiceObject) {
    ChoiceObjectViewComponent* view = World()->GetStash<ChoiceObjectViewComponent>().TryGet(choiceObject);
    if (view == nullptr || view->isWindowOpened) {
        return false;
    }
    // Set at the request, not when the window appears, because collisions may be reported again in
    // the meantime.
    view->isWindowOpened = true;
    if (windowManager) {
        windowManager
            ->OpenSubwindow<Ui::ChoiceObjectWindow>(std::make_shared<Ui::ChoiceObjectWindowData>(choiceObject), 0)
            .Forget();
    }
    if (analytics) {
        analytics->SendWindowOpen(WindowName, WindowTrigger::EnterInteractZone);
    }
    return true;
}

void ChoiceObjectTrackSystem::TryCloseWindow(Entity choiceObject) {
    ChoiceObjectViewComponent* view = World()->GetStash<ChoiceObjectViewComponent>().TryGet(choiceObject);
    if (view == nullptr || !view->isWindowOpened) {
        return;
    }
    // Cleared before looking for an open window: if the window is already gone, the object must
    // still be able to open it on the next visit.
    view->isWindowOpened = false;
    // With no window open there is nothing to close, and no close event is sent to analytics.
    if (openWindows->IsEmpty()) {
        return;
    }
    // The window is closed by its type, so the entity itself is not needed; the loop gives one
    // close request and one event per open window.
    for (const Entity window : *openWindows) {
        (void)window;
        if (windowManager) {
            windowManager->CloseSubwindow<Ui::ChoiceObjectWindow>(true).Forget();
        }
        if (analytics) {
            analytics->SendWindowClose(WindowName, WindowTrigger::ExitInteractZone);
        }
    }
}

void ChoiceObjectActionSystem::OnAwake() {
    Kestrel::Ecs::World& world = *this->World();
    // Has ChoiceDoneFrame cleared at the cleanup stage, so that an answer counts for one frame and
    // is not taken for a new one later.
    Ecs::Extensions::RegisterOneFrameFilter<ChoiceDoneFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    requests = &world.Filter()
                    .With<ChoiceObjectComponent>()
                    .With<ChoiceObjectActionRequest>()
                    .With<ChoiceObjectViewComponent>()
                    .Build();
}

void ChoiceObjectActionSystem::OnUpdate(float) {
    if (requests->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *this->World();
    auto& requestStash = world.GetStash<ChoiceObjectActionRequest>();
    for (const Entity entity : *requests) {
        const ChoiceOption option = requestStash.Get(entity).choiceOption;
        // Any is a wish a condition can have, not an answer a player can give. It is rejected
        // before this entity's actions run or its components change.
        if (option != ChoiceOption::Answer1 && option != ChoiceOption::Answer2) {
            throw Kestrel::ArgumentOutOfRangeException("choiceOption");
        }
        const ChoiceObjectComponent& component = world.GetStash<ChoiceObjectComponent>().Get(entity);
        // The actions may change the entity's components: keep the list, not the component.
        const auto actions = option == ChoiceOption::Answer2 ? component.actions2 : component.actions1;
        // A missing list means the answer has no actions; the choice is still finished by the
        // steps below.
        if (actions) {
            for (const auto& action : *actions) {
                action->DoAction(world, entity);
            }
        }
        // The view is fetched after the actions, since a reference taken earlier might no longer
        // hold once they have changed the entity.
        Hide(world.GetStash<ChoiceObjectViewComponent>().Get(entity).interactZoneVisual);
        // Publishes the answer for the condition trackers: with Answer2 here, trackers waiting for
        // this object with Answer2 or Any complete.
        world.GetStash<ChoiceDoneFrame>().Set(entity, ChoiceDoneFrame{option});
        world.GetStash<Units::CollisionTarget>().Remove(entity);
        // Removing the request keeps the actions from running again in the next update.
        requestStash.Remove(entity);
        // Leads to a record being written for this object, which is what makes the next spawn
        // treat it as answered.
        Ecs::Extensions::SetDirty(entity);
    }
}

ChoiceObjectSerializationSystem::ChoiceObjectSerializationSystem(
    std::shared_ptr<Stages::IStageStateRepository> stateRepository,
    std::shared_ptr<Stages::CurrentStageProvider> currentStage)
    : repository(std::move(stateRepository)), stageProvider(std::move(currentStage)) {}

void ChoiceObjectSerializationSystem::OnAwake() {
    dirty = &World()
                 ->Filter()
                 .With<ChoiceObjectComponent>()
                 .With<Stages::WorldObjectComponent>()
                 .With<Ecs::Database::IsDirtyFlag>()
                 .Build();
}

// Has to run while a removed entity still exists with its DestroyEntityFlag; otherwise the removal
// would not reach the record.
void ChoiceObjectSerializationSystem::OnUpdate(float) {
    if (dirty->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *this->World();
    const std::string stageId = stageProvider->Id().value_or(std::string());
    auto& destroyed = world.GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>();
    for (const Entity entity : *dirty) {
        const auto& worldObject = world.GetStash<Stages::WorldObjectComponent>().Get(entity);
        const bool isRemoved = destroyed.Has(entity);
        std::shared_ptr<Cobbleton::World::WorldObjectState> existing;
        if (repository->TryGetObjectState(stageId, worldObject.modelId, worldObject.uniqueId, existing) && existing) {
            // A record of the right type is updated in place through the shared pointer, so it is
            // not added a second time. A record of another type is reported and kept, as
            // overwriting it would lose another object's state.
            if (auto* record = dynamic_cast<ChoiceObjectState*>(existing.get())) {
                record->isRemoved = isRemoved;
            } else {
                Kestrel::Engine::Debug::LogError(fmt::format(
                    "Stage \"{}\": the record under the unique id \"{}\" is \"{}\", not \"{}\"; it is left as it is",
                    stageId, worldObject.uniqueId, existing->type, ChoiceObjectState::TypeName));
            }
        } else {
            auto record = std::make_shared<ChoiceObjectState>(worldObject.modelId, worldObject.uniqueId);
            record->isRemoved = isRemoved;
            repository->AddObjectState(stageId, std::move(record));
        }
        // Done in all cases, including the type clash, so the error is logged once per change and
        // not in each update.
        Ecs::Extensions::RemoveDirty(entity);
    }
}

Kestrel::Task<std::shared_ptr<Ecs::Actions::IAction>> RemoveObjectActionData::CreateAsync(
    std::shared_ptr<Kestrel::Di::Instantiator>, std::shared_ptr<Kestrel::IAssetLoader>, Kestrel::CancellationToken) const {
    // The action needs no assets, so the task is already finished when it is returned.
    return Kestrel::Task<std::shared_ptr<Ecs::Actions::IAction>>::FromResult(std::make_shared<RemoveObjectAction>());
}

void RemoveObjectActionData::ReadJson(const Kestrel::Json::Reader& reader) { reader("type", type); }

// ChoiceObjectActionSystem goes on using the entity after its actions, so removal is requested by
// a mark and left to a later step. Actions that follow in the same list still run.
void RemoveObjectAction::DoAction(Kestrel::Ecs::World&, Entity entity) { Ecs::Extensions::MarkToRemove(entity); }

void RegisterChoiceObjectComponents() {
    // The string is the key under which the provider is looked up, so it has to stay the same as
    // the name used in scene data.
    Kestrel::Engine::ComponentRegistry::Global().Register<ChoiceObjectProvider>("ChoiceObjectProvider");
}

void RegisterChoiceObjectDataAssets(Kestrel::DataAssetRegistry& registry) {
    registry.Register<ChoiceObjectDataModel>();
}

}  // namespace Cobbleton::Content
