/*
 * Tracks the causes that block the transition to the home location and turns them into timed locks
 * on a locker entity. One system builds a condition-lock entity from the settings and the saved
 * home record, another looks at the world each update and emits one-frame lock and unlock
 * requests, a third applies those requests to the table of active locks and picks the hint, and
 * the last writes the condition handler's state back to the home record. They don't call each
 * other; they meet through entities, flags and the record from the stage state repository.
 */
#include "home/exploration/HomeTransitionLockSystems.h"

#include <algorithm>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "combat/battle/BattleState.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/turrets/TurretComponents.h"
#include "combat/turrets/TurretSeat.h"
#include "home/components/HomeLocationTransitionLocker.h"
#include "home/settings/HomeSettings.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"
#include "platform/base/CollectionPool.h"
#include "platform/engine/Debug.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/records/HomeStageState.h"
#include "units/components/InhabitantComponents.h"
#include "units/interaction/InteractionComponents.h"
#include "units/player/PlayerComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/actions/ActionComponent.h"
#include "world/actions/UnlockAction.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/IConditionStateProvider.h"
#include "world/conditions/kinds/InteractionDurationCondition.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Home {

namespace {

using Kestrel::Ecs::Entity;
using LockType = HomeLocationTransitionLockType;

// Passed to the conditions factory when the handler's conditions are created; it is separate from
// the id below, under which the handler's state is saved.
constexpr const char* HandlerDataId = "home";
// Given only to a newly made record. A record that already exists keeps its own id, and the
// handler entity takes its id from the record.
constexpr const char* SavedHandlerId = "LOC_HOME";

// Used only for the error text. The names are picked by the numeric value of the type, so their
// order has to follow the enum; a value past the end of the array gives "?" instead of reading
// beyond it.
const char* LockTypeName(LockType type) {
    static constexpr const char* names[] = {"MissingPlayer", "Condition", "BattleState", "Chased", "Interaction", "Turret"};
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(names) ? names[index] : "?";
}

// An exception_ptr can't be read directly, so it is thrown again and caught here. The pointer must
// not be null; something thrown that isn't a std::exception has no text and gives "?".
std::string Describe(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "?";
    }
}

// A type missing from the settings is a settings error: reported once per type, naming it; the
// lock still holds, with the default delay, so travel stays refused while its cause lasts.
float DelayOf(const UnlockSettings& settings, LockType type, unsigned& reported) {
    // The table is searched again on each call, so only the report is limited to once per type,
    // not the lookup or the fallback delay.
    const UnlockSettings::LockTable& table = settings.LockData();
    const auto found = table.find(type);
    if (found != table.end()) {
        return found->second.delay;
    }
    // Each type owns the bit at its numeric value: type 3 uses 1 << 3 = 8, so once `reported`
    // contains 8 that type stays quiet. The values must stay below the bit width of unsigned.
    const unsigned bit = 1u << static_cast<unsigned>(type);
    if ((reported & bit) == 0) {
        reported |= bit;
        Kestrel::Engine::Debug::LogException(Kestrel::KeyNotFoundException(
            fmt::format("The home settings have no lock data for {} ({})", LockTypeName(type), static_cast<int>(type))));
    }
    return settings.duration;
}

// The hint of the active lock listed first among those with a hint; empty when none has one.
void RecomputeHint(HomeLocationTransitionLocker& locker, const UnlockSettings& settings) {
    // Looks at each active lock and keeps the one with the lowest priority number. Locks without
    // settings or with an empty hint don't compete: with priorities 0 (no hint), 1 and 2, the hint
    // of 1 is shown. On equal priorities the lock that comes earlier in the active table wins,
    // because the comparison is strict.
    const UnlockSettings::LockTable& table = settings.LockData();
    const LockData* best = nullptr;
    for (const auto& [type, data] : *locker.activeLocks) {
        const auto found = table.find(type);
        if (found == table.end() || found->second.hint.IsEmpty()) {
            continue;
        }
        if (best == nullptr || found->second.priority < best->priority) {
            best = &found->second;
        }
    }
    // `best` points into the settings table, so the hint is copied into the locker; when no lock
    // qualifies, an earlier hint is cleared.
    locker.highestPriorityLockHint = best != nullptr ? best->hint : Kestrel::Engine::LocalizedString();
}

}  // namespace

// --- condition lock

HomeLocationConditionLoadingSystem::HomeLocationConditionLoadingSystem(
    std::shared_ptr<HomeSettings> settings, std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory,
    std::shared_ptr<Stages::IStageStateRepository> stageStates, Kestrel::CancellationToken sessionToken)
    : settings(std::move(settings)),
      conditionsFactory(std::move(conditionsFactory)),
      stageStates(std::move(stageStates)),
      sessionToken(std::move(sessionToken)) {}

// The linked source lets the preparation be cancelled from two sides: by the session token, or by
// this system's own Dispose while the session goes on.
void HomeLocationConditionLoadingSystem::OnAwake() {
    locks = &World()->Filter().With<HomeLocationConditionLock>().Build();
    cancellation = Kestrel::CancellationTokenSource::CreateLinkedTokenSource(sessionToken);
}

// Starts the preparation once and, in a later step, consumes its result. The coroutine only leaves
// its data in `pending`; the handler is built here, so the entity changes it needs happen during
// the system's own update.
void HomeLocationConditionLoadingSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    // `started` is needed besides the empty filter: if the lock entity were destroyed later, the
    // filter alone would begin a second preparation.
    if (locks->IsEmpty() && !started) {
        started = true;
        const Entity entity = Ecs::Extensions::DestroyWithSystems(world.CreateEntity());
        world.GetStash<HomeLocationConditionLock>().Set(entity, {});
        world.GetStash<Stages::IsLoadingFlag>().Set(entity, {});
        PrepareAsync(entity, cancellation.Token()).Forget();
    }
    if (pending) {
        // Taken out and reset before use, so one preparation yields at most one handler. The
        // entity may have been destroyed while the blueprints were prepared, in which case the
        // data is dropped.
        Pending taken = std::move(*pending);
        pending.reset();
        if (world.IsAlive(taken.entity)) {
            CreateHandler(std::move(taken));
        }
    }
}

// Cancelling makes a preparation still under way return after its await, and clearing `pending`
// drops a finished one that no update has picked up.
void HomeLocationConditionLoadingSystem::Dispose() {
    cancellation.Cancel();
    pending.reset();
}

// Prepares the condition specifications and hands them to OnUpdate through `pending`. Exceptions
// are caught and kept rather than handled in the catch block, so that cancellation can be checked
// before anything else is done.
Kestrel::Task<> HomeLocationConditionLoadingSystem::PrepareAsync(Entity entity, Kestrel::CancellationToken token) {
    Kestrel::Ecs::World* world = World();
    std::exception_ptr failure;
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> specifications;
    try {
        auto prepare = conditionsFactory->CreateSpecificationAsync(settings->unlock.conditions, token);
        specifications = co_await prepare;
    } catch (...) {
        failure = std::current_exception();
    }
    // Must come before the first use of `world` after the await, since Dispose may have run in the
    // meantime. A cancelled preparation ends here, whether it also failed or not, without a log
    // entry and without changing the entity.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    if (failure) {
        // The lock stays open in this stage rather than holding its activation for ever.
        Kestrel::Engine::Debug::LogError(
            fmt::format("Условия перехода домой не подготовлены: {}", Describe(failure)));
        // IsLocked is only set in CreateHandler, which is not reached on this path, so the lock
        // system finds nothing locked and requests an unlock for Condition.
        if (world->IsAlive(entity)) {
            world->GetStash<Stages::IsLoadingFlag>().Remove(entity);
        }
        co_return;
    }
    // The single action is fixed here, while the conditions come from the settings. IsLoadingFlag
    // stays on the entity until CreateHandler has finished with it.
    pending = Pending{entity, {std::make_shared<Ecs::Actions::UnlockAction>()}, std::move(specifications)};
}

// Turns the prepared data into a handler entity that resumes from the saved record. The lock
// entity is the target of the action and the owner of the handler; the lock flag and the performed
// flag both follow `isPerformed`, so a condition already met in an earlier session doesn't lock
// again.
void HomeLocationConditionLoadingSystem::CreateHandler(Pending data) {
    Kestrel::Ecs::World& world = *World();
    // A fresh game has no home record yet: this one joins the cached chunks, so the next save
    // writes "stages/LOC_HOME" with the lock's state even if the home is never visited.
    const std::shared_ptr<Stages::HomeStageState> home = stageStates->FetchHomeState();
    if (!home->lockHandlerState) {
        auto state = std::make_shared<World::HandlerState>();
        state->id = SavedHandlerId;
        home->lockHandlerState = std::move(state);
    }
    const std::shared_ptr<World::HandlerState> saved = home->lockHandlerState;
    // The lock system requests the Condition lock as long as this flag is on an entity with
    // HomeLocationConditionLock.
    if (!saved->isPerformed) {
        world.GetStash<Ecs::Actions::IsLocked>().TryAdd(data.entity);
    }
    // The provider gives the factory the saved condition states, so that conditions are created
    // with their earlier progress at hand instead of only the settings.
    const Ecs::Conditions::SimpleConditionStateProvider provider(saved->conditions);
    std::vector<std::shared_ptr<Ecs::Conditions::ICondition>> conditions =
        conditionsFactory->CreateCondition(HandlerDataId, data.conditions, provider);

    // The handler's life is tied to the lock entity, so it can't outlast the entity its action and
    // HandlerComponent refer to.
    const Entity handler = Ecs::Extensions::DestroyWith(world.CreateEntity(), data.entity);
    world.GetStash<Ecs::Handlers::HandlerComponent>().Set(handler, Ecs::Handlers::HandlerComponent{saved->id, data.entity});
    world.GetStash<Ecs::Conditions::ConditionComponent>().Set(handler, Ecs::Conditions::ConditionComponent{conditions});
    world.GetStash<Ecs::Actions::ActionComponent>().Set(handler, Ecs::Actions::ActionComponent{data.actions, data.entity});
    if (saved->isPerformed) {
        world.GetStash<Ecs::Handlers::HandlerPerformedFlag>().TryAdd(handler);
    }
    for (const auto& condition : conditions) {
        // OnAdd receives the handler entity, so it is called after the handler's components,
        // including the performed flag, are in place.
        condition->OnAdd(world, handler);
    }
    // The link from owner to handler is what the serialization system follows; an entity without
    // this component is not matched by its filter and isn't saved.
    world.GetStash<Ecs::Handlers::HandlerOwnerComponent>().Set(data.entity, Ecs::Handlers::HandlerOwnerComponent{{handler}});
    // Removed only now that the lock flag and handler are complete, because this flag holds the
    // stage's activation. Removing it earlier could let the stage start without the lock.
    world.GetStash<Stages::IsLoadingFlag>().Remove(data.entity);
    world.GetStash<Ecs::Common::Activation::IsActive>().TryAdd(data.entity);
}

// --- lock causes

void HomeLocationTransitionLockSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    players = &world.Filter().With<Units::PlayerUnit>().Build();
    // Both components are needed: a lock entity still loading, or one whose condition has been met
    // in the saved record, has no IsLocked and doesn't count.
    conditionLocked = &world.Filter().With<HomeLocationConditionLock>().With<Ecs::Actions::IsLocked>().Build();
    playersInBattle = &world.Filter().With<Units::PlayerUnit>().With<Combat::InBattleStateFlag>().Build();
    playersChased = &world.Filter().With<Units::PlayerUnit>().With<Combat::IsChasedFlag>().Build();
    // A timed interaction stops counting as soon as it is blocked or dismissed, even if its
    // in-progress flag is still there.
    interactionsTimed = &world.Filter()
                             .With<Ecs::Conditions::InteractionDurationInprogressFlag>()
                             .Without<Units::InteractBlockFlag>()
                             .Without<Ecs::Conditions::InteractionDurationDismissedFlag>()
                             .Build();
    playersInteracting = &world.Filter()
                              .With<Units::PlayerUnit>()
                              .With<Units::InteractProcess>()
                              .Without<Units::InteractBlockFlag>()
                              .Build();
    // An inhabitant process holds the Interaction lock only until its performed component appears.
    rescues = &world.Filter().With<Units::InhabitantProcessFlag>().Without<Units::InhabitantPerformedComponent>().Build();
    turretsControlled = &world.Filter().With<Combat::TurretComponent>().With<Units::ControlledByPlayer>().Build();
    playersGettingOn = &world.Filter().With<Units::PlayerUnit>().With<Combat::PreparationProgress>().Build();
}

// States each cause anew on every update instead of reporting changes. A cause that no longer
// holds therefore produces an unlock request, and no memory of the previous frame is needed here.
void HomeLocationTransitionLockSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    const auto request = [&world](LockType type, bool holds) {
        const Entity entity = Ecs::Extensions::CreateOneFrameEntity(world);
        if (holds) {
            world.GetStash<HomeTransitionLockRequest>().Set(entity, HomeTransitionLockRequest{type});
        } else {
            world.GetStash<HomeTransitionUnlockRequest>().Set(entity, HomeTransitionUnlockRequest{type});
        }
    };
    // The other causes are mostly read from player units, so without one they would look ended.
    // Returning early keeps them from being released for that reason.
    if (players->IsEmpty()) {
        request(LockType::MissingPlayer, true);
        return;
    }
    request(LockType::MissingPlayer, false);
    request(LockType::Condition, !conditionLocked->IsEmpty());
    request(LockType::BattleState, !playersInBattle->IsEmpty());
    request(LockType::Chased, !playersChased->IsEmpty());
    // Three independent sources share one lock type, so they are joined before the request;
    // separate requests could lock and unlock the same type in one frame.
    request(LockType::Interaction,
            !interactionsTimed->IsEmpty() || !playersInteracting->IsEmpty() || !rescues->IsEmpty());
    // Covers both sitting in a turret and still getting on, so there is no gap between the two
    // while the player takes the seat.
    request(LockType::Turret, !turretsControlled->IsEmpty() || !playersGettingOn->IsEmpty());
}

// --- lock bookkeeping

HomeLocationTransitionLockManagementSystem::HomeLocationTransitionLockManagementSystem(std::shared_ptr<HomeSettings> settings)
    : settings(std::move(settings)) {}

// Creates the locker entity that OnUpdate works on. Its table comes from a pool and is given back
// in Dispose.
void HomeLocationTransitionLockManagementSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    lockers = &world.Filter().With<HomeLocationTransitionLocker>().Build();
    lockRequests = &world.Filter().With<HomeTransitionLockRequest>().Build();
    unlockRequests = &world.Filter().With<HomeTransitionUnlockRequest>().Build();
    const Entity entity = Ecs::Extensions::DestroyWithSystems(world.CreateEntity());
    HomeLocationTransitionLocker locker;
    locker.activeLocks = Kestrel::CollectionPool<HomeTransitionLockTable>::Get();
    world.GetStash<HomeLocationTransitionLocker>().Set(entity, std::move(locker));
}

// Works in a fixed order: drop locks whose countdown ended, apply lock requests, then apply unlock
// requests. The hint is recomputed only when a type enters or leaves the table, as re-arming a
// lock doesn't change which hints compete.
void HomeLocationTransitionLockManagementSystem::OnUpdate(float deltaTime) {
    if (lockers->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const UnlockSettings& unlock = settings->unlock;
    auto& lockerStash = world.GetStash<HomeLocationTransitionLocker>();
    auto& lockStash = world.GetStash<HomeTransitionLockRequest>();
    auto& unlockStash = world.GetStash<HomeTransitionUnlockRequest>();
    for (const Entity entity : *lockers) {
        HomeLocationTransitionLocker& locker = lockerStash.Get(entity);
        if (!locker.activeLocks) {
            locker.activeLocks = Kestrel::CollectionPool<HomeTransitionLockTable>::Get();
        }
        HomeTransitionLockTable& active = *locker.activeLocks;
        // Locks armed below start their countdown in the next frame.
        const auto ended = std::remove_if(active.begin(), active.end(),
                                          [deltaTime](auto& entry) { return entry.second.Update(deltaTime); });
        // Has to be read before the erase, which invalidates `ended`.
        const bool removed = ended != active.end();
        active.erase(ended, active.end());
        if (removed) {
            RecomputeHint(locker, unlock);
        }
        for (const Entity request : *lockRequests) {
            const LockType type = lockStash.Get(request).type;
            const float delay = DelayOf(unlock, type, missingReported);
            if (HomeTransitionLockData* armed = locker.Find(type)) {
                // A cause that still holds arrives here on each update, so its lock is armed again
                // with the full delay and no second entry of the same type is added.
                armed->Reset(delay);
            } else {
                HomeTransitionLockData data;
                data.Reset(delay);
                active.emplace_back(type, data);
                RecomputeHint(locker, unlock);
            }
        }
        // Runs after the lock requests, so an unlock for the same type in the same frame has the
        // last word. Unlocks keep coming while a cause is absent: for a type that isn't active
        // they do nothing, and a lock already released gets UnlockDelayed again until it is
        // removed.
        for (const Entity request : *unlockRequests) {
            if (HomeTransitionLockData* data = locker.Find(unlockStash.Get(request).type)) {
                data->UnlockDelayed();
            }
        }
    }
}

void HomeLocationTransitionLockManagementSystem::Dispose() {
    // OnAwake may not have run, in which case there are no filters and no tables to return.
    if (World() == nullptr || lockers == nullptr) {
        return;
    }
    auto& stash = World()->GetStash<HomeLocationTransitionLocker>();
    for (const Entity entity : *lockers) {
        Kestrel::CollectionPool<HomeTransitionLockTable>::Release(stash.Get(entity).activeLocks);
    }
}

// --- saving the condition lock

HomeLocationConditionSerializationSystem::HomeLocationConditionSerializationSystem(
    std::shared_ptr<Stages::IStageStateRepository> stageStates)
    : stageStates(std::move(stageStates)) {}

// Besides the dirty flag, the entity needs a handler owner, so nothing is written before
// CreateHandler has attached the handler.
void HomeLocationConditionSerializationSystem::OnAwake() {
    dirty = &World()
                 ->Filter()
                 .With<Ecs::Handlers::HandlerOwnerComponent>()
                 .With<HomeLocationConditionLock>()
                 .With<Ecs::Database::IsDirtyFlag>()
                 .Build();
}

// Builds a new HandlerState from the live components and replaces the one in the home record,
// rather than editing it. The id is carried over from the handler, which got it from the record,
// so the next load finds the same one.
void HomeLocationConditionSerializationSystem::OnUpdate(float) {
    if (dirty->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& owners = world.GetStash<Ecs::Handlers::HandlerOwnerComponent>();
    auto& handlers = world.GetStash<Ecs::Handlers::HandlerComponent>();
    auto& conditionStash = world.GetStash<Ecs::Conditions::ConditionComponent>();
    auto& performed = world.GetStash<Ecs::Handlers::HandlerPerformedFlag>();
    // The dirty flag is part of the filter being walked, so the entities are noted and the flags
    // removed after the loop.
    std::vector<Entity> written;
    for (const Entity entity : *dirty) {
        const std::shared_ptr<Stages::HomeStageState> home = stageStates->FetchHomeState();
        for (const Entity handler : owners.Get(entity).handlers) {
            const Ecs::Handlers::HandlerComponent* component = handlers.TryGet(handler);
            if (component == nullptr) {
                continue;
            }
            auto state = std::make_shared<World::HandlerState>();
            state->id = component->id;
            state->isPerformed = performed.Has(handler);
            if (Ecs::Conditions::ConditionComponent* conditions = conditionStash.TryGet(handler)) {
                for (const auto& condition : conditions->conditions) {
                    auto* tracked = dynamic_cast<Ecs::Conditions::IConditionWithTracker*>(condition.get());
                    // Only conditions that track progress and call themselves persistent are
                    // stored; the others leave no state in the record.
                    if (tracked != nullptr && tracked->IsPersistent()) {
                        state->conditions.push_back(tracked->GetCurrentState(handler));
                    }
                }
            }
            // The record has room for one handler state, so with several handlers the last would
            // remain. CreateHandler attaches exactly one.
            home->lockHandlerState = std::move(state);
        }
        written.push_back(entity);
    }
    for (const Entity entity : written) {
        Ecs::Extensions::RemoveDirty(entity);
    }
}

}  // namespace Cobbleton::Home
