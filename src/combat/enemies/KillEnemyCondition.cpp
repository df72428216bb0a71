/*
 * Implements a condition that is met once a given list of enemy ids has been killed. The data
 * reads the list and asynchronously builds a specification, which creates conditions that share
 * the list. Each condition hands its state to a tracker component; the track system adds kills to
 * that state, and the condition compares it with the list. Since the system recognises kills by
 * `ShouldDieFlag`, it must run while dying enemies still carry it.
 */
#include "combat/enemies/KillEnemyCondition.h"

#include <algorithm>

#include "combat/components/CombatComponents.h"
#include "combat/death/DeathComponents.h"
#include "core/assets/IAssetLoader.h"
#include "platform/base/CollectionPool.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/json/Reader.h"
#include "world/conditions/ConditionDataTypes.h"
#include "world/conditions/HintData.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Ecs::Enemies::Conditions {

namespace {

using Ecs::Conditions::ICondition;
using Ecs::Conditions::IConditionSpecification;
using BlueprintTask = Kestrel::Task<std::shared_ptr<IConditionSpecification>>;
using StringList = std::vector<std::string>;

// A coroutine that takes everything by value, so the list and hint live in its frame and the
// condition data need not outlive the sprite's loading.
BlueprintTask BuildBlueprint(Kestrel::Task<std::shared_ptr<Kestrel::Engine::Sprite>> load, StringList enemies,
                             Kestrel::Engine::LocalizedString hint, bool useHint) {
    auto sprite = co_await load;
    co_return std::make_shared<KillEnemyConditionSpecification>(
        std::move(enemies), std::make_shared<const Cobbleton::Ecs::Conditions::HintData>(std::move(hint), useHint, std::move(sprite)));
}

}  // namespace

BlueprintTask KillEnemyConditionData::CreateAsync(std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                                                  Kestrel::CancellationToken token) const {
    const auto factory =
        instantiator ? instantiator->Instantiate<HintFactory>() : std::make_shared<HintFactory>(nullptr);
    // Without a hint an already finished task with a null sprite stands in, so both cases go
    // through `BuildBlueprint` and nothing is loaded.
    auto load = useHint ? factory->LoadHint(*this, std::move(token))
                        : Kestrel::Task<std::shared_ptr<Kestrel::Engine::Sprite>>::FromResult(nullptr);
    return BuildBlueprint(std::move(load), enemies, hint, useHint);
}

void KillEnemyConditionData::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionWithHintData::ReadJson(reader);
    reader("enemies", enemies);
}

KillEnemyCondition::KillEnemyCondition(std::shared_ptr<const StringList> enemies,
                                       std::shared_ptr<Combat::KillEnemyConditionState> state,
                                       std::shared_ptr<const Cobbleton::Ecs::Conditions::HintData> hint)
    : BaseConditionWithTracker(std::move(hint)), enemies(std::move(enemies)), conditionState(std::move(state)) {}

// The clone shares the state rather than copying it, so kills counted for one show up in the
// other.
std::shared_ptr<ICondition> KillEnemyCondition::Clone() const {
    return std::make_shared<KillEnemyCondition>(enemies, conditionState, HintData());
}

// The tracker points at the condition's own state object; this is what lets kills recorded by the
// track system reach the check below.
void KillEnemyCondition::ConfigureTrackerInternal(KillEnemyTracker& tracker) { tracker.state = conditionState; }

// Crosses each kill off a copy of the list, so an id listed twice needs two kills. For the list
// wolf, wolf, bear, kills of one wolf and three bears leave one wolf and the condition is unmet; a
// second wolf meets it. An empty list is met at once.
bool KillEnemyCondition::IsTrackerConditionMet(Kestrel::Ecs::World&, Kestrel::Ecs::Entity,
                                               KillEnemyTracker& tracker) {
    auto remaining = Kestrel::CollectionPool<StringList>::Get();
    remaining->assign(enemies->begin(), enemies->end());
    for (const auto& [id, count] : tracker.state->killed) {
        for (int i = 0; i < count && !remaining->empty(); ++i) {
            const auto found = std::find(remaining->begin(), remaining->end(), id);
            // Further kills of this id can't match either, so a large count ends early.
            if (found == remaining->end()) {
                break;
            }
            remaining->erase(found);
        }
    }
    // Read before the release, after which the pooled list may be handed to another user.
    const bool met = remaining->empty();
    Kestrel::CollectionPool<StringList>::Release(remaining);
    return met;
}

std::shared_ptr<World::ConditionState> KillEnemyCondition::GetConditionState(KillEnemyTracker&) {
    return conditionState;
}

KillEnemyConditionSpecification::KillEnemyConditionSpecification(StringList enemies,
                                                                 std::shared_ptr<const Cobbleton::Ecs::Conditions::HintData> hint)
    : ConditionSpecification(std::move(hint)), enemies(std::make_shared<const StringList>(std::move(enemies))) {}

// Continues from the progress in the given state; the overload below starts with a fresh one.
std::shared_ptr<ICondition> KillEnemyConditionSpecification::CreateCondition(
    const std::string&, std::shared_ptr<Combat::KillEnemyConditionState> state) const {
    return std::make_shared<KillEnemyCondition>(enemies, std::move(state), hintData);
}

std::shared_ptr<ICondition> KillEnemyConditionSpecification::CreateCondition(const std::string&) const {
    return std::make_shared<KillEnemyCondition>(enemies, std::make_shared<Combat::KillEnemyConditionState>(),
                                                hintData);
}

void KillEnemyConditionTrackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    trackers_ = &world.Filter().With<KillEnemyTracker>().Build();
    dying_ = &world.Filter().With<Combat::EnemyUnitComponent>().With<Combat::ShouldDieFlag>().Build();
}

// Nothing here marks an enemy as counted, so a kill counts once only if `ShouldDieFlag` is gone by
// the next update.
void KillEnemyConditionTrackSystem::OnUpdate(float) {
    if (trackers_->IsEmpty() || dying_->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& enemies = world.GetStash<Combat::EnemyUnitComponent>();
    auto& kinds = world.GetStash<Combat::EnemyUnitTemplate>();
    auto& trackers = world.GetStash<KillEnemyTracker>();
    for (const Kestrel::Ecs::Entity enemy : *dying_) {
        const Combat::EnemyUnitComponent& unit = enemies.Get(enemy);
        const Combat::EnemyUnitTemplate* kind =
            unit.templateEntity.IsAlive() ? kinds.TryGet(unit.templateEntity) : nullptr;
        // Without its template the enemy has no id to record, so the kill is not counted.
        if (kind == nullptr) {
            continue;
        }
        // One death is offered to every tracker, so it can advance several conditions at once.
        // Only owners whose tracker took the kill are marked dirty.
        trackers_->ForEachHolding(trackers, [&](Kestrel::Ecs::Entity owner, KillEnemyTracker& tracker) {
            if (tracker.ShouldTrack()) {
                tracker.AddEnemy(kind->id);
                Extensions::SetDirty(owner);
            }
        });
    }
}

}  // namespace Cobbleton::Ecs::Enemies::Conditions

namespace Cobbleton::Combat {

// The kind's name is a literal, not derived from the type, so renaming the class does not change
// it.
void RegisterKillEnemyConditionKind() {
    Ecs::Conditions::ConditionDataTypes::Register<Ecs::Enemies::Conditions::KillEnemyConditionData>(
        "KillEnemyConditionData");
}

}  // namespace Cobbleton::Combat
