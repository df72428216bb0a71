/*
 * Turns a quest condition or a list of explicit targets into world entities, and picks one of them
 * by distance to the player. The two Create methods wait until the player has a transform, collect
 * candidates and pass them to Nearest; explicit targets are tried before the condition's own.
 * Candidates come from ECS queries or from the world object registry, and both routes let through
 * only entities with a TransformComponent. The two Get methods return whole lists with no choice
 * made and no player needed. Nothing is cached here: each call gathers its candidates again.
 */
#include "quests/hints/service/HintFactory.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <typeinfo>

#include "buildings/components/BuildingComponents.h"
#include "buildings/construction/ConstructionView.h"
#include "buildings/construction/TileBuildingZoneProvider.h"
#include "combat/components/CombatComponents.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/turrets/TurretComponents.h"
#include "items/carry/CarryItemComponents.h"
#include "items/components/ItemTemplate.h"
#include "items/containers/ResourceContainerComponents.h"
#include "items/pickups/PickupComponents.h"
#include "platform/async/FrameWaits.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/ComponentType.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "quests/conditions/QuestConditionData.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/teleports/TeleportComponents.h"
#include "stages/tiles/Tile.h"
#include "stages/tiles/TileModel.h"
#include "stages/tiles/TileView.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "units/components/InhabitantComponents.h"
#include "world/ICobbleWorld.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"

namespace Cobbleton::Quest {

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Transform = Ecs::Common::TransformComponent;
using IsActive = Ecs::Common::Activation::IsActive;

// The template id of an item entity, empty without one.
const std::string& TemplateId(World& world, Entity item) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    if (!item.IsAlive()) {
        return empty;
    }
    auto& templates = world.GetStash<Items::ItemTemplate>();
    return templates.Has(item) ? templates.Get(item).id : empty;
}

bool HasItem(World& world, const std::vector<Items::CountedEntityItem>& items, const std::string& itemId) {
    return std::any_of(items.begin(), items.end(),
                       [&](const Items::CountedEntityItem& entry) { return TemplateId(world, entry.item) == itemId; });
}

bool AnyIdIs(const std::vector<Conditions::ModelRef>& models, const std::string& id) {
    return std::any_of(models.begin(), models.end(),
                       [&](const Conditions::ModelRef& model) { return Conditions::IdOf(model) == id; });
}

bool IsBlank(const std::string& text) {
    // An empty string counts as blank too, since all_of holds for an empty range. The unsigned
    // char parameter matters: isspace is undefined for negative values, which bytes outside ASCII
    // can be in a plain char.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Every entity with T and a TransformComponent (and without TWithout) that keep() accepts.
template <class T, class TWithout = void, class Keep>
void Query(World& world, std::vector<Entity>& out, Keep keep) {
    auto builder = world.Filter().With<T>().template With<Transform>();
    // The default void means that no component excludes an entity.
    if constexpr (!std::is_void_v<TWithout>) {
        builder.template Without<TWithout>();
    }
    auto& filter = builder.Build();
    auto& stash = world.GetStash<T>();
    for (const Entity entity : filter) {
        // Matches are appended and out is never cleared, so several queries can gather into one
        // list, in the order they are run.
        if (keep(stash.Get(entity))) {
            out.push_back(entity);
        }
    }
}

bool IsActiveInScene(const Kestrel::Engine::Ref<Kestrel::Engine::GameObject>& holder) {
    // An unset reference counts as inactive.
    return holder && holder->ActiveInHierarchy();
}

}  // namespace

HintFactory::HintFactory(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<Stages::IWorldObjectRegistry> registry)
    : world(std::move(world)), registry(std::move(registry)) {}

Kestrel::Task<Kestrel::Engine::Vector3> HintFactory::PlayerPosition(Kestrel::CancellationToken token) {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> player = world->GetPlayerTransform();
    // The transform is fetched again after each frame, because the player may appear later.
    // Cancellation is suppressed in the wait so that it ends the loop through the condition and is
    // reported at one place below.
    while (!player && !token.IsCancellationRequested()) {
        co_await Kestrel::NextFrame(Kestrel::FramePoint::Update).SuppressCancellation();
        player = world->GetPlayerTransform();
    }
    // Checked after the loop, so a cancelled token wins even if the player was found in the same
    // frame.
    if (token.IsCancellationRequested()) {
        throw Kestrel::OperationCanceledException(token);
    }
    co_return player->Position();
}

// The condition and the target list are held by reference and read after the wait for the player,
// so the caller must keep both alive until the task ends.
Kestrel::Task<std::optional<WorldTarget>> HintFactory::Create(const Conditions::IConditionData& conditionData,
                                                              const std::vector<ShowMeTarget>* showMeTargets,
                                                              Kestrel::CancellationToken token) {
    const Kestrel::Engine::Vector3 position = co_await PlayerPosition(token);
    if (std::optional<Entity> target = ClosestShowMeTarget(showMeTargets, position)) {
        co_return WorldTarget{*target};
    }
    // Reached only when the explicit targets are absent or yield no usable entity. An empty
    // optional then tells the caller that the condition has no target either.
    if (std::optional<Entity> target = Nearest(GetConditionTargetEntities(conditionData, false), position)) {
        co_return WorldTarget{*target};
    }
    co_return std::nullopt;
}

Kestrel::Task<WorldTarget> HintFactory::Create(const std::vector<ShowMeTarget>& showMeTargets,
                                               Kestrel::CancellationToken token) {
    const Kestrel::Engine::Vector3 position = co_await PlayerPosition(token);
    std::optional<Entity> target = ClosestShowMeTarget(&showMeTargets, position);
    // A miss is an exception in this overload, while the one above returns an empty optional. The
    // list is also held by reference across the wait.
    if (!target) {
        throw Kestrel::ArgumentNullException("Не удалось найти цель для шоу ми");
    }
    co_return WorldTarget{*target};
}

std::optional<Entity> HintFactory::Nearest(const std::vector<Entity>& entities, Kestrel::Engine::Vector3 position) {
    World& ecs = world->Get();
    auto& actives = ecs.GetStash<IsActive>();
    auto& transforms = ecs.GetStash<Transform>();
    // Decided over the whole list before any distance is measured. With an inactive entity 2 away
    // and an active one 5 away, the active one wins; if neither is active, the one 2 away does.
    const bool anyActive =
        std::any_of(entities.begin(), entities.end(), [&](const Entity& entity) { return actives.Has(entity); });
    std::optional<Entity> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Entity& entity : entities) {
        // Having the component is not enough: its engine transform can be null, and then the
        // entity is passed over before its position is read. If this drops every entity, the
        // result is empty. An active entity without a usable transform still counts for anyActive,
        // so it can rule out the inactive ones.
        if ((anyActive && !actives.Has(entity)) || !transforms.Has(entity) || !transforms.Get(entity).Transform()) {
            continue;
        }
        // Squared distances order the same way as real ones, without a root: 3 and 4 compare as 9
        // and 16.
        const float distance = (transforms.Get(entity).Position() - position).SqrMagnitude();
        // The strict comparison keeps the earlier entity on a tie, and the test for an empty best
        // admits the first candidate whatever its distance.
        if (!best || distance < bestDistance) {
            best = entity;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<Entity> HintFactory::ClosestShowMeTarget(const std::vector<ShowMeTarget>* showMeTargets,
                                                       Kestrel::Engine::Vector3 position) {
    if (showMeTargets == nullptr) {
        return std::nullopt;
    }
    // The order of the list is a priority, and distance counts only within one target. If the
    // first target's nearest entity is 50 away and the second's is 5 away, the first still wins;
    // the second is looked at only when the first yields nothing.
    for (const ShowMeTarget& target : *showMeTargets) {
        if (std::optional<Entity> entity = Nearest(ShowMeEntities(target, false), position)) {
            return entity;
        }
    }
    return std::nullopt;
}

void HintFactory::AddRegistered(const std::string& modelId, Entity entity, std::vector<Entity>& out) {
    // Queries demand a TransformComponent by themselves, but registry entries come without that
    // filter, so the rule is enforced here. An entity that fails it is logged and left out, and
    // the caller goes on with the rest.
    if (world->Get().GetStash<Transform>().Has(entity)) {
        out.push_back(entity);
        return;
    }
    Kestrel::Engine::Debug::LogError(modelId + "(" + std::to_string(entity.Id().Value()) +
                                     ") не имеет компонента TransformComponent." +
                                     " Добавьте компонент TransformComponent на сущность.");
}

std::vector<Entity> HintFactory::ShowMeEntities(const ShowMeTarget& target, bool shouldIncludeInactive) {
    std::vector<Entity> result;
    if (!target.useUniqueId) {
        const std::vector<Entity>* objects = nullptr;
        // An unknown model id is no error and gives an empty list.
        if (registry->TryGet(target.model.Id(), objects) && objects != nullptr) {
            for (const Entity& entity : *objects) {
                // The liveness test comes before the stash lookup in AddRegistered, so dead
                // entities are dropped without a log entry.
                if (entity.IsAlive()) {
                    AddRegistered(target.model.Id(), entity, result);
                }
            }
        }
        return result;
    }
    const std::string& uniqueId = target.UniqueId();
    if (IsBlank(uniqueId)) {
        return result;
    }
    // Ids containing this marker at any position are resolved by the tile query instead of the
    // registry. The whole string, marker included, is compared with the tile ids.
    if (uniqueId.find("Tile_") != std::string::npos) {
        TileTargets({uniqueId}, false, shouldIncludeInactive, result);
        return result;
    }
    Entity entity;
    if (registry->TryGetByUniqueId(uniqueId, entity) && entity.IsAlive()) {
        // The model id serves only the error text here; the entity was found by its unique id.
        AddRegistered(target.model.Id(), entity, result);
    }
    return result;
}

std::vector<std::vector<Entity>> HintFactory::GetOverrideTargetEntities(const std::vector<ShowMeTarget>& showMeTargets) {
    std::vector<std::vector<Entity>> lists;
    lists.reserve(showMeTargets.size());
    for (const ShowMeTarget& target : showMeTargets) {
        // One list is added per target even when it is empty, so the list at index i belongs to
        // the target at index i. Inactive candidates are asked for here, unlike in the search for
        // the closest target.
        lists.push_back(ShowMeEntities(target, true));
    }
    return lists;
}

// Gathers three kinds of source in a fixed order: pickups, chests not yet opened, and resource
// containers. The flag for inactive ones affects only the containers, where it admits consumed
// ones as well.
void HintFactory::ItemSources(const std::string& itemId, bool shouldIncludeInactive, std::vector<Entity>& out) {
    World& ecs = world->Get();
    Query<Items::Pickup>(ecs, out,
                         [&](const Items::Pickup& pickup) { return TemplateId(ecs, pickup.info.item.item) == itemId; });
    Query<Buildings::ChestComponent, Buildings::OpenedChestFlag>(
        ecs, out, [&](const Buildings::ChestComponent& chest) { return HasItem(ecs, chest.rewards, itemId); });
    Query<Items::ResourceContainerComponent>(ecs, out, [&](const Items::ResourceContainerComponent& container) {
        return TemplateId(ecs, container.reward) == itemId && (shouldIncludeInactive || !container.IsConsumed());
    });
}

// Collects the tiles themselves first, then the building zones that belong to listed tiles. One
// tile id can therefore add two entities. The includeBuilt flag acts only on the tiles and
// shouldIncludeInactive only on the zones.
void HintFactory::TileTargets(const std::vector<std::string>& tileIds, bool includeBuilt, bool shouldIncludeInactive,
                              std::vector<Entity>& out) {
    World& ecs = world->Get();
    auto listed = [&](const std::string& id) { return std::find(tileIds.begin(), tileIds.end(), id) != tileIds.end(); };
    Query<Stages::Tile>(ecs, out, [&](const Stages::Tile& tile) {
        if (!listed(tile.Id())) {
            return false;
        }
        // With includeBuilt a listed tile is accepted in any state. Without it, a tile that has a
        // model must be neither enabled nor have its constraints satisfied: a disabled tile with
        // satisfied constraints is refused here but can still be reached through its zone below. A
        // tile without a model is accepted.
        return includeBuilt || !tile.model || !(tile.model->IsEnabled() || tile.model->IsConstraintsSatisfied());
    });
    Query<Buildings::TileBuildingZoneComponent>(ecs, out, [&](const Buildings::TileBuildingZoneComponent& zone) {
        // The null test must come first, as the other two read the tile. Zones of enabled tiles
        // are left out whatever the flags say.
        if (!zone.tile || zone.tile->IsEnabled() || !listed(zone.tile->Id())) {
            return false;
        }
        // One visible part is enough, either the price container or the balloon's parent.
        return shouldIncludeInactive || IsActiveInScene(zone.priceContainer) ||
               IsActiveInScene(zone.conditionBalloonParent);
    });
}

// Picks the query by the condition's runtime type, and the first matching cast wins. A condition
// type derived from another one handled here must therefore be tested before its base. A new
// condition type needs its own branch, or the last one throws for it.
std::vector<Entity> HintFactory::GetConditionTargetEntities(const Conditions::IConditionData& data,
                                                            bool shouldIncludeInactive) {
    namespace C = Conditions;
    World& ecs = world->Get();
    std::vector<Entity> out;
    if (const auto* chest = dynamic_cast<const C::OpenChestConditionData*>(&data)) {
        // The excluded flag drops opened chests, so a chest stops being a target once it carries
        // the flag.
        Query<Buildings::ChestComponent, Buildings::OpenedChestFlag>(
            ecs, out, [&](const Buildings::ChestComponent& component) { return component.id == chest->Id(); });
    } else if (const auto* equipment = dynamic_cast<const C::GetEquipmentConditionData*>(&data)) {
        ItemSources(equipment->model ? equipment->model->Id() : std::string(), shouldIncludeInactive, out);
    } else if (const auto* resource = dynamic_cast<const C::GetResourceConditionData*>(&data)) {
        ItemSources(resource->ItemId(), shouldIncludeInactive, out);
    } else if (const auto* build = dynamic_cast<const C::BuildObjectConditionData*>(&data)) {
        Query<Buildings::Construction>(ecs, out, [&](const Buildings::Construction& construction) {
            // One matching model is enough, and an empty list of models matches no construction.
            return AnyIdIs(build->models, construction.BuildObjectId());
        });
    } else if (const auto* buildTile = dynamic_cast<const C::BuildTileConditionData*>(&data)) {
        std::vector<std::string> ids;
        for (const App::ObjectId& id : buildTile->tileIds) {
            ids.push_back(id.id);
        }
        // For building, tiles that are already enabled are no target, hence false for
        // includeBuilt. The branch below passes true, because a tile to be reached stays a target
        // after it is enabled.
        TileTargets(ids, false, shouldIncludeInactive, out);
    } else if (const auto* getToTile = dynamic_cast<const C::GetToTileConditionData*>(&data)) {
        TileTargets({getToTile->tileId.id}, true, shouldIncludeInactive, out);
    } else if (const auto* transformer = dynamic_cast<const C::UpgradeTransformerConditionData*>(&data)) {
        Query<Stages::WorldObjectComponent>(ecs, out, [&](const Stages::WorldObjectComponent& object) {
            return object.modelId == transformer->ModelId();
        });
    } else if (const auto* find = dynamic_cast<const C::FindObjectConditionData*>(&data)) {
        Query<Stages::WorldObjectComponent>(
            ecs, out, [&](const Stages::WorldObjectComponent& object) { return object.modelId == find->Id(); });
    } else if (const auto* kill = dynamic_cast<const C::KillEnemyConditionData*>(&data)) {
        // Enemies do not hold their id themselves; it sits on a separate template entity. That
        // entity may be gone or lack the component, so both are tested before the id is read.
        auto& templates = ecs.GetStash<Combat::EnemyUnitTemplate>();
        Query<Combat::EnemyUnitComponent, Combat::IsDeadFlag>(ecs, out, [&](const Combat::EnemyUnitComponent& enemy) {
            return enemy.templateEntity.IsAlive() && templates.Has(enemy.templateEntity) &&
                   AnyIdIs(kill->enemies, templates.Get(enemy.templateEntity).id);
        });
    } else if (const auto* saved = dynamic_cast<const C::InhabitantSavedConditionData*>(&data)) {
        // Inhabitants with the performed component are already dealt with and are left out.
        Query<Units::InhabitantComponent, Units::InhabitantPerformedComponent>(
            ecs, out, [&](const Units::InhabitantComponent& inhabitant) { return AnyIdIs(saved->inhabitants, inhabitant.id); });
    } else if (const auto* production = dynamic_cast<const C::ProductionCompleteConditionData*>(&data)) {
        auto& objects = ecs.GetStash<Stages::WorldObjectComponent>();
        // Query hands its predicate only the component, not the entity. Here the id is on another
        // component of the same entity, so the filter is built and walked by hand.
        auto& filter = ecs.Filter().With<Buildings::CraftBuildingComponent>().With<Transform>().Build();
        for (const Entity entity : filter) {
            if (objects.Has(entity) && objects.Get(entity).modelId == C::IdOf(production->model)) {
                out.push_back(entity);
            }
        }
    } else if (const auto* exchange = dynamic_cast<const C::ExchangeCompleteConditionData*>(&data)) {
        // Checked before the query, so an unsupported kind throws even in a world without exchange
        // buildings.
        if (exchange->conditionType != C::ExchangeQuestType::Get &&
            exchange->conditionType != C::ExchangeQuestType::Change) {
            throw Kestrel::ArgumentOutOfRangeException("conditionType");
        }
        const std::string itemId = exchange->item.item ? exchange->item.item->Id() : std::string();
        // Get looks for the item among the recipes' results, Change among their prices. For a
        // recipe that takes wood and gives planks, Get with planks matches and so does Change with
        // wood, but not the other way round.
        const bool wantsResult = exchange->conditionType == C::ExchangeQuestType::Get;
        Query<Buildings::ExchangeBuildingComponent>(ecs, out, [&](const Buildings::ExchangeBuildingComponent& building) {
            return std::any_of(building.recipes.begin(), building.recipes.end(), [&](const auto& recipe) {
                return TemplateId(ecs, (wantsResult ? recipe.result : recipe.price).item) == itemId;
            });
        });
    } else if (const auto* teleport = dynamic_cast<const C::TeleportToLocationConditionData*>(&data)) {
        Query<Stages::TeleportComponent>(ecs, out, [&](const Stages::TeleportComponent& component) {
            // A condition without a destination id accepts every teleport.
            return teleport->Id().empty() || component.destination.id == teleport->Id();
        });
    } else if (const auto* turret = dynamic_cast<const C::TurretUsageConditionData*>(&data)) {
        Query<Combat::TurretComponent>(
            ecs, out, [&](const Combat::TurretComponent& component) { return component.id == turret->TurretId(); });
    } else if (const auto* craft = dynamic_cast<const C::CraftStartedConditionData*>(&data)) {
        Query<Buildings::CraftBuildingComponent>(ecs, out, [&](const Buildings::CraftBuildingComponent& building) {
            return AnyIdIs(craft->craftBuildings, building.id);
        });
    } else if (const auto* upgrade = dynamic_cast<const C::UpgradeItemConditionData*>(&data)) {
        Query<Buildings::WorkshopComponent>(ecs, out, [&](const Buildings::WorkshopComponent& workshop) {
            for (const auto& level : workshop.levels) {
                for (const auto& recipe : level.recipes) {
                    // A workshop qualifies if, at one of its levels, a recipe for this item has a
                    // price entry for the wanted upgrade level. The workshop's own current level
                    // is not considered.
                    if (recipe.itemId == upgrade->Id() && recipe.price.contains(upgrade->Level())) {
                        return true;
                    }
                }
            }
            return false;
        });
    } else if (const auto* pick = dynamic_cast<const C::CarryItemPickConditionData*>(&data)) {
        Query<Items::CarryItemComponent>(ecs, out, [&](const Items::CarryItemComponent& item) {
            return item.id == C::IdOf(pick->carryItem);
        });
    } else if (const auto* put = dynamic_cast<const C::CarryItemPutConditionData*>(&data)) {
        Query<Items::CarryItemComponent>(ecs, out, [&](const Items::CarryItemComponent& item) {
            // An item being carried is no target for putting down; the pick branch above has no
            // such test.
            return item.id == C::IdOf(put->carryItem) && !item.isInHands;
        });
    } else if (const auto* choice = dynamic_cast<const C::ChoiceDoneConditionData*>(&data)) {
        Query<Buildings::ChoiceObjectComponent>(ecs, out, [&](const Buildings::ChoiceObjectComponent& object) {
            return object.id == C::IdOf(choice->model);
        });
    } else if (dynamic_cast<const C::TrueConditionData*>(&data) == nullptr) {
        // TrueConditionData has nothing to point at and falls through to an empty list. Other
        // types that reach this point are unsupported and throw, instead of passing for a
        // condition without targets.
        std::string name = Kestrel::Ecs::Detail::TypeName(typeid(data));
        // Cuts the namespaces off for the message: "A::B::Foo" becomes "Foo", and a name without a
        // colon is kept whole.
        name = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
        throw Kestrel::NotImplementedException(name + " is not implemented.");
    }
    return out;
}

}  // namespace Cobbleton::Quest
