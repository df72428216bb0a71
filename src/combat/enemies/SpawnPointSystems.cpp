/*
 * Runs enemy spawn points from loading to removal. The spawn system turns a model into a template,
 * then gives the spawn point's entity its wave data, a ProcessorComponent and, where conditions
 * are set, handlers that add the permission flags. The wave system steps the processor's tick for
 * permitted points: an odd tick announces a wave, an even one spawns it. It leaves one-frame
 * components that the view system turns into effects and triggers. SpawnPointDestroyFlag ends the
 * waves and hands the same processor to the destroy system, while the saving system records that
 * flag and the cycle to resume from.
 */
#include "combat/enemies/SpawnPointSystems.h"

#include <fmt/format.h>

#include "app/interfaces/ILogger.h"
#include "combat/components/CombatComponents.h"
#include "combat/death/DeathComponents.h"
#include "combat/health/IsDeadFlag.h"
#include "fx/IVFXPlayer.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/animation/AnimatorStateInfo.h"
#include "platform/engine/math/Random.h"
#include "units/fsm/FiniteStateMachine.h"
#include "world/actions/ActionComponent.h"
#include "world/common/EntityRegistry.h"
#include "world/common/GameObjectDestroyFlag.h"
#include "world/common/NavigationScanInProgress.h"
#include "world/common/ProcessorComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/extensions/WorldExtensions.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/IConditionStateProvider.h"
#include "world/extensions/EntityExtensions.h"
#include "world/handlers/HandlerComponents.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector3;
using Ecs::Common::ProcessorComponent;

// The wave system's spawn filter requires this flag, so until it is added the spawn point's timer
// does not even run. TryAdd because a restored, already performed handler has added it in
// SetUpHandler.
void AddCanSpawnWaveAction::DoAction(Kestrel::Ecs::World& world, Entity entity) {
    world.GetStash<CanSpawnWaveFlag>().TryAdd(entity);
}

// Works in two places: waves spawned from now on are not passive, and the aggression filter picks
// the spawn point up so that ActivatePassive wakes the enemies already waiting.
void AddCanSpawnAggressiveEnemiesAction::DoAction(Kestrel::Ecs::World& world, Entity entity) {
    world.GetStash<CanSpawnAggressiveEnemiesFlag>().TryAdd(entity);
}

// --- Spawn ---

EnemySpawnPointSpawnSystem::EnemySpawnPointSpawnSystem(
    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory,
    std::shared_ptr<EnemyUnitStateLoader> enemyLoader)
    : conditionsFactory_(std::move(conditionsFactory)), enemyLoader_(std::move(enemyLoader)) {}

// One team entity serves all the spawn points of this system; SetUp copies it into their
// components and SpawnEnemy passes it to the factory.
void EnemySpawnPointSpawnSystem::OnAwake() {
    SpawnSystem::OnAwake();
    Kestrel::Ecs::World& world = *World();
    team_ = world.CreateEntity();
    world.GetStash<EnemyComponent>().Add(team_);
}

// The checks cover a system that has no world and a team entity that is already gone.
void EnemySpawnPointSpawnSystem::Dispose() {
    SpawnSystem::Dispose();
    if (World() != nullptr && team_.IsAlive()) {
        World()->DisposeEntity(team_);
    }
}

// A coroutine, so `data` comes by value and the model is held in a local: both must last across
// the awaits. The token parameter is unnamed and unused; the loads run under the session token, so
// cancelling the caller's token does not reach them.
Kestrel::Task<EnemySpawnPointTemplate> EnemySpawnPointSpawnSystem::CreateTemplate(EnemySpawnPoint data,
                                                                                  Kestrel::CancellationToken) {
    const std::shared_ptr<EnemySpawnPointModel> model = data.model;
    const Kestrel::CancellationToken token = sessionToken;
    // SetUp reads wave 0 for the first delay, so a template must have at least one wave.
    if (model->waves.empty()) {
        throw Kestrel::InvalidOperationException(fmt::format("Спавн поинт {}: нет ни одной волны", model->Id()));
    }
    auto spawnLoad = conditionsFactory_->CreateSpecificationAsync(model->spawnConditions, token);
    auto spawnConditions = co_await spawnLoad;
    auto aggressionLoad = conditionsFactory_->CreateSpecificationAsync(model->aggressionConditions, token);
    auto aggressionConditions = co_await aggressionLoad;
    auto waves = std::make_shared<std::vector<EnemyWaveData>>();
    Kestrel::Ecs::World& world = *World();
    for (std::size_t w = 0; w < model->waves.size(); ++w) {
        const SpawnIterationData& wave = model->waves[w];
        EnemyWaveData converted;
        converted.delay = wave.delay;
        for (std::size_t e = 0; e < wave.enemies.size(); ++e) {
            const SpawnIterationData::SpawnData& entry = wave.enemies[e];
            const std::shared_ptr<EnemyUnitDataModel> kind = entry.enemyDataModel.Get();
            if (!kind) {
                throw Kestrel::InvalidOperationException(fmt::format(
                    "Спавн поинт {}: волна {}, запись {}: не задан враг", model->Id(), w + 1, e + 1));
            }
            // The kind is converted at the entry's level first, since the loader takes the
            // resulting state and not the model.
            const EnemyUnitState state = converter_.Convert(*kind, entry.Level());
            auto load = enemyLoader_->LoadAsync(world, state, token);
            std::shared_ptr<EnemyUnitCreationData> creation = co_await load;
            // The number of levels is known only from the loaded template entity, hence the check
            // after the load. Level() counts from zero here: a kind with 3 levels accepts 0 to 2,
            // and 3 throws. A template entity without EnemyUnitTemplate counts as 0 levels, so its
            // entry throws at whatever level.
            const auto* loaded = world.GetStash<EnemyUnitTemplate>().TryGet(creation->Template());
            const std::size_t levels = loaded != nullptr ? loaded->levels.size() : 0;
            if (static_cast<std::size_t>(entry.Level()) >= levels) {
                throw Kestrel::InvalidOperationException(fmt::format(
                    "Спавн поинт {}: волна {}, запись {}: уровень {} у {} больше числа его уровней ({})", model->Id(),
                    w + 1, e + 1, entry.level, kind->Id(), levels));
            }
            // Must come before the next line, which moves `creation` away.
            converted.logEntries.emplace_back(EnemyCreationData{creation->Template(), creation->level}, entry.count);
            converted.enemies.emplace_back(std::move(creation), entry.count);
        }
        waves->push_back(std::move(converted));
    }
    co_return EnemySpawnPointTemplate{model->Id(),
                                      model->cycles,
                                      std::move(waves),
                                      model->awaitPreviousWaveToDie,
                                      model->hasSpawnCondition,
                                      std::move(spawnConditions),
                                      model->isPassiveOnSpawn,
                                      std::move(aggressionConditions)};
}

// A spawn point without a saved record starts at cycle 0 with no handler states, so its conditions
// begin afresh.
void EnemySpawnPointSpawnSystem::CreateRuntimeComponent(const EnemySpawnPoint& data,
                                                        const EnemySpawnPointTemplate& objectTemplate, Entity entity) {
    SetUp(data, objectTemplate, {}, 0, entity);
}

void EnemySpawnPointSpawnSystem::CreateRuntimeComponent(const EnemySpawnPoint& data,
                                                        const EnemySpawnPointTemplate& objectTemplate,
                                                        const SpawnPointState& objectState, Entity entity) {
    // True means immediate removal: the destroy system skips the animation wait. SetUp still has
    // to run, because that system reads the EnemySpawnPointComponent and the ProcessorComponent of
    // the points it removes.
    if (objectState.isCompleted) {
        World()->GetStash<SpawnPointDestroyFlag>().Set(entity, {true});
    }
    SetUp(data, objectTemplate, objectState.handlers, objectState.cycle, entity);
}

void EnemySpawnPointSpawnSystem::SetUp(const EnemySpawnPoint& data, const EnemySpawnPointTemplate& objectTemplate,
                                       const std::vector<std::shared_ptr<World::HandlerState>>& handlers, int cycle,
                                       Entity entity) {
    Kestrel::Ecs::World& world = *World();
    EnemySpawnPointComponent point;
    point.id = objectTemplate.id;
    point.team = team_;
    point.point = data.point;
    point.spawnAreaPosition = data.spawnAreaPosition;
    point.spawnAreaSize = data.spawnAreaSize;
    point.spawnRotationSpread = data.spawnRotationSpread;
    point.spawnedCycle = cycle;
    point.cycles = objectTemplate.cycles;
    point.waves = objectTemplate.waves;
    point.awaitPreviousWaveToDie = objectTemplate.awaitPreviousWaveToDie;
    point.spawnDuration = data.animationSpawnDuration;
    point.destroyDuration = data.animationDestroyDuration;
    // Read before `point` is moved into its store on the next line.
    const float firstDelay = point.GetWaveData(0).delay;
    world.GetStash<EnemySpawnPointComponent>().Set(entity, std::move(point));
    world.GetStash<SpawnPointViewComponent>().Set(
        entity, {data.visualModel, data.visualRootSpawnVFX, data.enemySpawnVFX, data.animatorStateChanger});
    ProcessorComponent processor;
    processor.maxTime = firstDelay;
    // Two ticks make one wave, so the tick is rebuilt from the cycle alone. Cycle 2 gives tick 4:
    // two waves count as done, and the point waits out a delay before announcing the third.
    processor.tick = 2 * cycle;
    world.GetStash<ProcessorComponent>().Set(entity, std::move(processor));
    SetUpHandler<CanSpawnWaveFlag, AddCanSpawnWaveAction>(objectTemplate.hasSpawnCondition,
                                                          objectTemplate.id + "_spawn_handler",
                                                          objectTemplate.spawnConditions, handlers, entity);
    SetUpHandler<CanSpawnAggressiveEnemiesFlag, AddCanSpawnAggressiveEnemiesAction>(
        objectTemplate.isPassiveOnSpawn, objectTemplate.id + "_aggression_handler",
        objectTemplate.aggressionConditions, handlers, entity);
}

// Grants TFlag at once when there are no conditions to wait for. Otherwise builds a separate
// handler entity holding the conditions and a TAction aimed at the spawn point, which adds the
// flag once performed. The handler id is the key into the saved states: for a model "camp" the
// spawn handler is found under "camp_spawn_handler", so changing the suffix orphans existing
// records.
template <class TFlag, class TAction>
void EnemySpawnPointSpawnSystem::SetUpHandler(
    bool hasConditions, const std::string& handlerId,
    const std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>& conditions,
    const std::vector<std::shared_ptr<World::HandlerState>>& handlers, Entity entity) {
    Kestrel::Ecs::World& world = *World();
    if (!hasConditions) {
        world.GetStash<TFlag>().TryAdd(entity);
        return;
    }
    std::shared_ptr<World::HandlerState> saved;
    for (const auto& handler : handlers) {
        if (handler && handler->id == handlerId) {
            saved = handler;
            break;
        }
    }
    // Without a saved handler the provider stays empty and the conditions are created with no
    // earlier progress.
    Ecs::Conditions::SimpleConditionStateProvider provider;
    if (saved) {
        provider.conditionStates = saved->conditions;
    }
    // Needs the WorldObjectComponent on the spawn point already, so it must be set before
    // CreateRuntimeComponent is called.
    const std::string& uniqueId = world.GetStash<Stages::WorldObjectComponent>().Get(entity).uniqueId;
    auto created = conditionsFactory_->CreateCondition(uniqueId, conditions, provider);
    const Entity handler = world.CreateEntity();
    world.GetStash<Ecs::Handlers::HandlerComponent>().Set(handler, Ecs::Handlers::HandlerComponent{handlerId, entity});
    world.GetStash<Ecs::Conditions::ConditionComponent>().Set(handler, Ecs::Conditions::ConditionComponent{created});
    world.GetStash<Ecs::Actions::ActionComponent>().Set(
        handler, Ecs::Actions::ActionComponent{{std::make_shared<TAction>()}, entity});
    // The handler is an entity of its own, so its lifetime is tied to the spawn point's here.
    Ecs::Extensions::DestroyWith(handler, entity);
    // A handler performed before the save gets its mark back, and the flag is added directly
    // instead of waiting for the action.
    if (saved && saved->isPerformed) {
        world.GetStash<Ecs::Handlers::HandlerPerformedFlag>().TryAdd(handler);
        world.GetStash<TFlag>().TryAdd(entity);
    }
    // Last, so that a condition's OnAdd finds the handler with its components and, if restored,
    // its performed flag.
    for (const auto& condition : created) {
        condition->OnAdd(world, handler);
    }
}

// --- Waves ---

EnemySpawnPointSystem::EnemySpawnPointSystem(std::shared_ptr<EnemyFactory> factory,
                                             std::shared_ptr<Units::UnitDisposer> disposer,
                                             std::shared_ptr<App::ILocationLogger> logger)
    : factory_(std::move(factory)), disposer_(std::move(disposer)), logger_(std::move(logger)) {}

void EnemySpawnPointSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<EnemyWaveSpawnedFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<SpawnPointSpawnEnemyFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    world.GetStash<SpawnPointSpawnEnemyFrame>().MakeDisposing();
    world.GetStash<Ecs::Common::EntityRegistry>().MakeDisposing();
    // A point awaiting the death of its last wave, or already finishing, drops out of this filter,
    // so its timer stands still as well.
    spawn_ = &world.Filter()
                  .With<EnemySpawnPointComponent>()
                  .With<Ecs::Common::Activation::IsActive>()
                  .With<CanSpawnWaveFlag>()
                  .Without<AwaitPreviousWaveDieFlag>()
                  .Without<SpawnPointDestroyFlag>()
                  .Build();
    // The registry exists only on points that spawned passive enemies and is removed once they are
    // woken, so a point stays in this filter for one waking.
    aggression_ = &world.Filter()
                       .With<EnemySpawnPointComponent>()
                       .With<Ecs::Common::EntityRegistry>()
                       .With<CanSpawnAggressiveEnemiesFlag>()
                       .Build();
    scan_ = &world.Filter().With<Ecs::Common::NavigationScanInProgress>().Build();
    enemies_ = &world.Filter().With<EnemyUnit>().Build();
}

// A navigation scan holds back the waves and their timers, but not the waking of enemies that
// already stand in the world.
void EnemySpawnPointSystem::OnUpdate(float deltaTime) {
    if (scan_->IsEmpty()) {
        for (const Entity spawnPoint : *spawn_) {
            Advance(spawnPoint, deltaTime);
        }
    }
    ActivatePassive();
}

// Moves one spawn point on by at most one step per update. An even tick waits for the wave's
// delay, an odd one for the announce animation, and tick / 2 is the number of waves spawned. With
// a delay of 5 and a spawn duration of 1, tick 1 announces after 5 seconds, and tick 2 spawns wave
// 1 after one more.
void EnemySpawnPointSystem::Advance(Entity spawnPoint, float deltaTime) {
    Kestrel::Ecs::World& world = *World();
    EnemySpawnPointComponent& point = world.GetStash<EnemySpawnPointComponent>().Get(spawnPoint);
    ProcessorComponent& processor = world.GetStash<ProcessorComponent>().Get(spawnPoint);
    // A `cycles` of 0 or less never ends. Otherwise the point finishes only when its waves are
    // spawned and enemiesCount is back to 0: with 3 cycles it stops at tick 6 and waits there for
    // the last enemies.
    if (point.cycles > 0 && processor.tick / 2 >= point.cycles) {
        if (processor.tick % 2 != 0 || point.enemiesCount != 0) {
            return;
        }
        // False lets the destroy animation play. The flag also takes the point out of the spawn
        // filter, and SetDirty gets the finished state into the save.
        world.GetStash<SpawnPointDestroyFlag>().Set(spawnPoint, {false});
        point.spawnedCycle = point.cycles;
        Ecs::Extensions::SetDirty(spawnPoint);
        return;
    }
    processor.currentTime += deltaTime;
    // A maxTime of 0 means no wait: the step is taken in this same update. Time beyond maxTime is
    // dropped by the reset below, not carried into the next step.
    if (processor.maxTime != 0 && processor.currentTime < processor.maxTime) {
        return;
    }
    processor.currentTime = 0;
    processor.tick += 1;
    if (processor.tick % 2 != 0) {
        processor.maxTime = point.spawnDuration;
        // Despite its name, this frame marks the announcement: the view system starts the "Spawn"
        // animation on it, and the units follow spawnDuration later.
        world.GetStash<EnemyWaveSpawnedFrame>().TryAdd(spawnPoint);
        return;
    }
    const int wave = processor.tick / 2;
    // Decided once for the whole wave, so its enemies are either all passive or all aggressive.
    const bool isPassive = !world.GetStash<CanSpawnAggressiveEnemiesFlag>().Has(spawnPoint);
    SpawnWave(spawnPoint, point, wave, isPassive);
}

// `wave` counts from 1, while GetWaveData counts from 0: wave 1 spawns entry 0, and the delay set
// afterwards is that of entry 1, the next wave.
void EnemySpawnPointSystem::SpawnWave(Entity spawnPoint, EnemySpawnPointComponent& point, int wave,
                                      bool isPassive) {
    Kestrel::Ecs::World& world = *World();
    // Held here: the waves are shared and never change, so `data` outlives the spawns.
    const std::shared_ptr<const std::vector<EnemyWaveData>> waves = point.waves;
    const EnemyWaveData& data = point.GetWaveData(wave - 1);
    // The whole wave is counted before the first unit is created, since `point` may no longer be
    // valid afterwards. Entries of 3 and 2 enemies raise the count by 5.
    for (const auto& [creation, count] : data.enemies) {
        point.enemiesCount += count;
    }
    for (const auto& [creation, count] : data.enemies) {
        for (int i = 0; i < count; ++i) {
            // Re-read: creating units may move the spawn point's store.
            SpawnEnemy(spawnPoint, world.GetStash<EnemySpawnPointComponent>().Get(spawnPoint), *creation, isPassive);
        }
    }
    if (logger_ != nullptr) {
        logger_->OnEnemiesSpawn(data.logEntries, spawnPoint, wave);
    }
    // Fetched again for the same reason as in the loop; `point` must not be used below the spawns.
    EnemySpawnPointComponent& after = world.GetStash<EnemySpawnPointComponent>().Get(spawnPoint);
    world.GetStash<ProcessorComponent>().Get(spawnPoint).maxTime = after.GetWaveData(wave).delay;
    // While this flag is on the point, Advance is not called for it, so the next wave's delay
    // starts counting only after the flag is gone.
    if (after.awaitPreviousWaveToDie) {
        world.GetStash<AwaitPreviousWaveDieFlag>().TryAdd(spawnPoint);
    }
    // One less than the waves spawned, so a load repeats the latest wave, whose enemies may still
    // have been alive. After wave 3 the saved cycle is 2, which restores tick 4 and spawns wave 3
    // again. Only finishing stores the full count.
    after.spawnedCycle = wave - 1;
    Ecs::Extensions::SetDirty(spawnPoint);
}

// Places the enemy at random within the spawn area. The area is flat: its y values go to world z,
// and the height is the origin's. It lies along the world axes and does not turn with the origin.
// With base x 10, area x 1 and width 4, x falls between 9 and 13. Without an origin, position and
// rotation start from zero.
void EnemySpawnPointSystem::SpawnEnemy(Entity spawnPoint, const EnemySpawnPointComponent& point,
                                       EnemyUnitCreationData& data, bool isPassive) {
    Kestrel::Ecs::World& world = *World();
    const Kestrel::Engine::Transform* origin = point.point.Get();
    const Vector3 base = origin != nullptr ? origin->Position() : Vector3{};
    const Vector3 euler = origin != nullptr ? origin->Rotation().EulerAngles() : Vector3{};
    const float halfWidth = point.spawnAreaSize.x / 2;
    const float halfDepth = point.spawnAreaSize.y / 2;
    const Vector3 position{base.x + point.spawnAreaPosition.x + Kestrel::Engine::Random::Range(-halfWidth, halfWidth),
                           base.y,
                           base.z + point.spawnAreaPosition.y + Kestrel::Engine::Random::Range(-halfDepth, halfDepth)};
    const int yaw = Kestrel::Engine::Random::Range(-point.spawnRotationSpread, point.spawnRotationSpread);
    const Quaternion rotation = Quaternion::Euler(euler.x, euler.y + static_cast<float>(yaw), euler.z);
    const Entity team = point.team;
    // Whatever is needed from `point` is read before this call, as creating the unit may move the
    // store it refers to.
    const Entity enemy = factory_->Create(world, data, position, rotation, team);
    world.GetStash<EnemySpawnPointTenant>().Set(enemy, {spawnPoint});
    // A passive enemy has its state machine blocked and is listed on its spawn point, which is how
    // ActivatePassive finds it later. An enemy left out of that list would stay frozen.
    if (isPassive) {
        world.GetStash<IsPassive>().TryAdd(enemy);
        world.GetStash<Units::FiniteStateMachineBlockFlag>().TryAdd(enemy);
        auto& registries = world.GetStash<Ecs::Common::EntityRegistry>();
        if (Ecs::Common::EntityRegistry* registry = registries.TryGet(spawnPoint)) {
            registry->Add(enemy);
        } else {
            Ecs::Common::EntityRegistry created = Ecs::Common::EntityRegistry::Create();
            created.Add(enemy);
            registries.Set(spawnPoint, std::move(created));
        }
    }
    world.GetStash<Units::UnitCreatedFrame>().Set(enemy, {false});
    auto& frames = world.GetStash<SpawnPointSpawnEnemyFrame>();
    // A wave's enemies gather in one frame component on the spawn point, so the view system can
    // play an effect for each of them.
    if (SpawnPointSpawnEnemyFrame* frame = frames.TryGet(spawnPoint)) {
        frame->enemies->push_back(enemy);
    } else {
        frames.Set(spawnPoint, SpawnPointSpawnEnemyFrame::Create(enemy));
    }
}

// Wakes the listed enemies of points that have become aggressive, then drops the list. Later waves
// of such a point are not passive, so no new list is started.
void EnemySpawnPointSystem::ActivatePassive() {
    if (aggression_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& registries = world.GetStash<Ecs::Common::EntityRegistry>();
    auto& passive = world.GetStash<IsPassive>();
    auto& blocks = world.GetStash<Units::FiniteStateMachineBlockFlag>();
    auto& dead = world.GetStash<IsDeadFlag>();
    for (const Entity spawnPoint : *aggression_) {
        Ecs::Common::EntityRegistry& registry = registries.Get(spawnPoint);
        for (std::size_t i = 0; i < registry.Count(); ++i) {
            const Entity enemy = registry[i];
            // The registry is not trimmed when an enemy goes, so it can still name entities that
            // no longer exist.
            if (!world.IsAlive(enemy)) {
                continue;
            }
            passive.Remove(enemy);
            // A corpse keeps the freeze its death gave it: woken, its graph would let it move again.
            if (!dead.Has(enemy)) {
                blocks.Remove(enemy);
            }
        }
        registry.Clear();
        // Takes the point out of the aggression filter; without this it would be handled again on
        // later updates.
        registries.Remove(spawnPoint);
    }
}

// Removes all units with EnemyUnit, whether or not a spawn point made them. A null filter means
// OnAwake never ran.
void EnemySpawnPointSystem::Dispose() {
    SimpleUpdateSystem::Dispose();
    if (World() == nullptr || enemies_ == nullptr) {
        return;
    }
    // Collected first, because disposing an enemy changes the filter being walked. The alive check
    // in the second loop covers enemies that went along with an earlier one.
    std::vector<Entity> enemies;
    for (const Entity enemy : *enemies_) {
        enemies.push_back(enemy);
    }
    for (const Entity enemy : enemies) {
        if (!World()->IsAlive(enemy)) {
            continue;
        }
        if (disposer_ != nullptr) {
            disposer_->Dispose(*World(), enemy);
        } else {
            World()->DisposeEntity(enemy);
        }
    }
}

// --- Views ---

namespace {

// Hashed on first use and kept in a static, so the returned reference stays valid.
const int& SpawnTrigger() {
    static const int hash = Kestrel::Engine::AnimatorStringToHash("Spawn");
    return hash;
}

const int& DestroyTrigger() {
    static const int hash = Kestrel::Engine::AnimatorStringToHash("Destroy");
    return hash;
}

}  // namespace

SpawnPointViewSystem::SpawnPointViewSystem(std::shared_ptr<Fx::IVFXPlayer> vfx, Kestrel::CancellationToken token)
    : vfx_(std::move(vfx)), token_(std::move(token)) {}

void SpawnPointViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    spawned_ = &world.Filter().With<SpawnPointSpawnEnemyFrame>().With<SpawnPointViewComponent>().Build();
    announced_ = &world.Filter().With<EnemyWaveSpawnedFrame>().With<SpawnPointViewComponent>().Build();
    finishing_ = &world.Filter().With<SpawnPointDestroyFlag>().With<SpawnPointViewComponent>().Build();
}

// The effects need the optional player, while the animator triggers work without it. The enemy and
// announce passes rely on one-frame components, so this has to run after the wave system and
// before their cleanup.
void SpawnPointViewSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& views = world.GetStash<SpawnPointViewComponent>();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    if (!spawned_->IsEmpty()) {
        auto& frames = world.GetStash<SpawnPointSpawnEnemyFrame>();
        for (const Entity spawnPoint : *spawned_) {
            Kestrel::Engine::GameObject* effect = views.Get(spawnPoint).enemySpawnVFX.Get();
            // A spawn point without the effect plays none; the others still play theirs.
            if (effect == nullptr || vfx_ == nullptr) {
                continue;
            }
            for (const Entity enemy : *frames.Get(spawnPoint).enemies) {
                // An enemy without a transform has no place for the effect and is passed over.
                if (const auto* transform = transforms.TryGet(enemy);
                    transform != nullptr && transform->Transform() != nullptr) {
                    vfx_->PlayVfx(*effect, transform->Position(), 1.0f, token_);
                }
            }
        }
    }
    for (const Entity spawnPoint : *announced_) {
        const SpawnPointViewComponent& view = views.Get(spawnPoint);
        if (vfx_ != nullptr && view.visualRootSpawnVFX && view.visualModel) {
            vfx_->PlayVfx(*view.visualRootSpawnVFX, *view.visualModel, 1.0f, token_);
        }
        if (Utils::AnimatorStateChanger* animator = view.animatorStateChanger.Get()) {
            animator->SetTrigger(SpawnTrigger());
        }
    }
    for (const Entity spawnPoint : *finishing_) {
        if (Utils::AnimatorStateChanger* animator = views.Get(spawnPoint).animatorStateChanger.Get()) {
            animator->SetTrigger(DestroyTrigger());
        }
    }
}

void SpawnPointDestroySystem::OnAwake() {
    filter_ = &World()->Filter().With<EnemySpawnPointComponent>().With<SpawnPointDestroyFlag>().Build();
}

// Takes over the point's ProcessorComponent for the destroy animation; the wave system no longer
// touches it once the flag is set. The first visit starts the timer and later ones count it down.
// With immediate removal, a single visit does it all.
void SpawnPointDestroySystem::OnUpdate(float deltaTime) {
    if (filter_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& points = world.GetStash<EnemySpawnPointComponent>();
    auto& flags = world.GetStash<SpawnPointDestroyFlag>();
    auto& processors = world.GetStash<ProcessorComponent>();
    for (const Entity spawnPoint : *filter_) {
        ProcessorComponent& processor = processors.Get(spawnPoint);
        const bool immediately = flags.Get(spawnPoint).shouldDestroyImmediately;
        // -1 marks the timer as started. The wave machine only counts up from twice the cycle, so
        // it does not produce this value itself.
        if (processor.tick != -1 && !immediately) {
            processor.tick = -1;
            processor.currentTime = 0;
            processor.maxTime = points.Get(spawnPoint).destroyDuration;
            continue;
        }
        processor.currentTime += deltaTime;
        // A destroyDuration of 0 ends the wait on the visit after the one that started the timer.
        if (processor.maxTime == 0 || processor.IsComplete() || immediately) {
            // If the point's transform is gone there is no scene object to destroy, but the entity
            // is still marked for removal.
            if (Kestrel::Engine::Transform* point = points.Get(spawnPoint).point.Get()) {
                world.GetStash<Ecs::Common::GameObjectDestroyFlag>().Set(
                    spawnPoint, {Kestrel::Engine::Ref<Kestrel::Engine::GameObject>(&point->GetGameObject())});
            }
            Ecs::Extensions::MarkToRemove(spawnPoint);
        }
    }
}

// --- Saving ---

Kestrel::Ecs::FilterBuilder& SpawnPointSerializationSystem::OnPrepareMainFilter(
    Kestrel::Ecs::FilterBuilder& builder) {
    return builder.With<EnemySpawnPointComponent>();
}

// The destroy flag already counts as completed while the animation plays, so a save made at that
// moment restores a point that is removed at once. The cycle comes from spawnedCycle, not the
// tick: a wave that is only announced is not recorded and is announced again after a load.
void SpawnPointSerializationSystem::UpdateState(Entity owner, SpawnPointState& state) {
    Kestrel::Ecs::World& world = *World();
    state.isCompleted = world.GetStash<SpawnPointDestroyFlag>().Has(owner);
    state.cycle = world.GetStash<EnemySpawnPointComponent>().Get(owner).spawnedCycle;
}

// Filled through UpdateState, so a new record and a refreshed one take these fields from the same
// place.
std::shared_ptr<SpawnPointState> SpawnPointSerializationSystem::CreateState(Entity owner, const std::string& modelId,
                                                                            const std::string& uniqueId) {
    auto state = std::make_shared<SpawnPointState>(modelId, uniqueId);
    UpdateState(owner, *state);
    return state;
}

}  // namespace Cobbleton::Combat
