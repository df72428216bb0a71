/*
 * Answers questions about the current game state by looking it up at the moment of the call. Most
 * methods chain two helpers: FirstPlayerWith picks the player's entity and Find reads a component
 * from it, so a miss at any step runs on to the default at the end. Nothing is cached, and the
 * world is fetched anew through world->Get() in each lookup that needs it. The window names are
 * the exception, as they come from the UI object tree and not from the ECS.
 */
#include "analytics/world/AnalyticsWorldQueries.h"

#include <utility>

#include "buildings/exchange/ExchangeWindow.h"
#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/health/HealthComponent.h"
#include "items/components/EquipmentComponents.h"
#include "items/components/ItemStorage.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "stages/components/TileComponents.h"
#include "ui/BaseWindow.h"
#include "ui/WindowManager.h"
#include "ui/WindowType.h"
#include "ui/screens/InventoryWindow.h"
#include "units/components/PlayerComponents.h"
#include "units/movement/MovementComponents.h"
#include "world/ICobbleWorld.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton::Analytics {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

namespace {

// The first entity with the player's mark and T; a null entity when there is none.
template <class T>
Entity FirstPlayerWith(World& world) {
    // T is part of the filter, so if several entities carry the player's mark, lookups for
    // different components may settle on different ones.
    return world.Filter().With<Units::PlayerUnitStateComponent>().With<T>().Build().FirstOrDefault();
}

// T of a live entity, or null.
template <class T>
const T* Find(World& world, const Entity& entity) {
    // The null and liveness tests must come before the stash is read. The pointer leads into the
    // stash, so callers read from it at once.
    return !entity.IsNull() && world.IsAlive(entity) ? world.GetStash<T>().TryGet(entity) : nullptr;
}

// Returns a copy, so the caller may keep the id after the tile view is gone.
std::string TileIdOf(World& world, const Entity& unit) {
    const auto* tile = Find<Units::CurrentTileComponent>(world, unit);
    const Stages::TileView* view = tile != nullptr ? tile->tile.Get() : nullptr;
    return view != nullptr ? view->Id() : std::string();
}

// Scans the damage entities and stops at the first one that landed on the unit; further hits in
// the same frame are ignored. Nothing here checks that the hit killed, and the damage is not cut
// down to the health left: 30 dealt at health 20 gives 30 and 20.
std::optional<LethalDamage> DamageApplied(World& world, const Entity& unit) {
    if (unit.IsNull() || !world.IsAlive(unit)) {
        return std::nullopt;
    }
    auto& damages = world.GetStash<Combat::Damage>();
    auto& inflicted = world.GetStash<Combat::InflictedDamage>();
    for (const Entity damage :
         world.Filter().With<Combat::InflictedDamage>().With<Combat::Damage>().Build()) {
        if (damages.Get(damage).applier == unit) {
            const Combat::InflictedDamage& dealt = inflicted.Get(damage);
            return LethalDamage{static_cast<float>(dealt.value), static_cast<float>(dealt.previousHealth)};
        }
    }
    return std::nullopt;
}

}  // namespace

AnalyticsWorldQueries::AnalyticsWorldQueries(std::shared_ptr<Ecs::ICobbleWorld> world)
    : world(std::move(world)) {}

std::string AnalyticsWorldQueries::PlayerTileId() const {
    World& ecs = world->Get();
    return TileIdOf(ecs, FirstPlayerWith<Units::CurrentTileComponent>(ecs));
}

int AnalyticsWorldQueries::PlayerHealth() const {
    World& ecs = world->Get();
    // A missing player gives 0, which the caller cannot tell from a player whose health is 0.
    const auto* health = Find<Combat::HealthComponent>(ecs, FirstPlayerWith<Combat::HealthComponent>(ecs));
    return health != nullptr ? health->currentHealth : 0;
}

int AnalyticsWorldQueries::PlayerMaxHealth() const {
    World& ecs = world->Get();
    const auto* health = Find<Combat::HealthComponent>(ecs, FirstPlayerWith<Combat::HealthComponent>(ecs));
    return health != nullptr ? health->maxHealth : 0;
}

std::optional<Kestrel::Engine::Vector3> AnalyticsWorldQueries::PlayerPosition() const {
    World& ecs = world->Get();
    // The entity is chosen by MovementComponent but the position comes from its
    // TransformComponent, so the player, that component or the engine transform may each be
    // missing. The answer is then nullopt and not a zero vector, which would be a valid position.
    const auto* unit =
        Find<Ecs::Common::TransformComponent>(ecs, FirstPlayerWith<Units::MovementComponent>(ecs));
    const Kestrel::Engine::Transform* transform = unit != nullptr ? unit->Transform() : nullptr;
    if (transform == nullptr) {
        return std::nullopt;
    }
    return transform->Position();
}

int AnalyticsWorldQueries::PlayerItemCount(const std::string& itemId) const {
    World& ecs = world->Get();
    const auto* storage = Find<Items::ItemStorage>(ecs, FirstPlayerWith<Items::ItemStorage>(ecs));
    return storage != nullptr ? storage->GetItemCount(itemId) : 0;
}

std::string AnalyticsWorldQueries::EquipmentTemplateId(Entity equipment) const {
    World& ecs = world->Get();
    // Two hops: the item's state component names its template entity, and the template holds the
    // id. Find tests both entities, so a null or dead one on either hop gives an empty id.
    const auto* state = Find<Items::EquipmentStateComponent>(ecs, equipment);
    const auto* kind =
        state != nullptr ? Find<Items::EquipmentTemplate>(ecs, state->templateEntity) : nullptr;
    return kind != nullptr ? kind->id : std::string();
}

std::string AnalyticsWorldQueries::EnemyTemplateId(Entity enemy) const {
    World& ecs = world->Get();
    const auto* unit = Find<Combat::EnemyUnitComponent>(ecs, enemy);
    const auto* kind = unit != nullptr ? Find<Combat::EnemyUnitTemplate>(ecs, unit->templateEntity) : nullptr;
    return kind != nullptr ? kind->id : std::string();
}

std::string AnalyticsWorldQueries::EnemyTileId(Entity enemy) const {
    return TileIdOf(world->Get(), enemy);
}

std::optional<LethalDamage> AnalyticsWorldQueries::DamageToPlayer() const {
    World& ecs = world->Get();
    // Only the player's mark is asked for, as DamageApplied needs no other component on the unit.
    // With no player it gets a null entity and answers nullopt.
    return DamageApplied(ecs, ecs.Filter().With<Units::PlayerUnitStateComponent>().Build().FirstOrDefault());
}

std::optional<LethalDamage> AnalyticsWorldQueries::DamageTo(Entity unit) const {
    return DamageApplied(world->Get(), unit);
}

std::vector<std::string> AnalyticsWorldQueries::OpenWindowNames(
    const Kestrel::Ui::WindowManager& manager) const {
    std::vector<std::string> names;
    const Kestrel::Engine::Transform* root = manager.InstanceRoot();
    if (root == nullptr) {
        return names;
    }
    for (int i = 0; i < root->ChildCount(); ++i) {
        const auto* window = root->GetChild(i).GetGameObject().GetComponent<Kestrel::Ui::BaseWindow>();
        // A window can stay under the root while it is inactive, so being there does not count as
        // being open.
        if (window == nullptr || !window->IsWindowActive()) {
            continue;
        }
        // typeid on the dereferenced pointer gives the window's real class, not BaseWindow. It
        // would throw on null, which the test above rules out.
        names.push_back(Kestrel::Ui::SimpleName(&typeid(*window)));
        // The confirmation names are fixed text, while window names follow the class names. An
        // inventory without its confirmation goes on to the exchange cast, which yields null and
        // adds nothing.
        if (const auto* inventory = dynamic_cast<const Ui::InventoryWindow*>(window);
            inventory != nullptr && inventory->IsConfirmationShown()) {
            names.emplace_back("InventoryConfirmationView");
        } else if (const auto* exchange = dynamic_cast<const Buildings::ExchangeWindow*>(window);
                   exchange != nullptr && exchange->IsConfirmationShown()) {
            names.emplace_back("ExchangeConfirmationPanel");
        }
    }
    return names;
}

}  // namespace Cobbleton::Analytics
