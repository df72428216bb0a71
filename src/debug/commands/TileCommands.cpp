/*
 * Opens tiles of the exploration stage from the console by working on two sides that are matched
 * only by id string. The stage's TileModel objects hold the price and the state, while the
 * entities with a Tile component hold the condition flags and are the targets of handlers. Each
 * command stops unless Ready() holds, chooses its models from stage->Tiles() and passes them to
 * the TileDebug helpers. OpenAllTiles and OpenTileUntil force a model open, perform its handlers
 * and then refresh zones. OpenCurrentTile performs the handlers first and refreshes no zones.
 */
#include "debug/commands/TileCommands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "buildings/construction/ConstructionModel.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "stages/exploration/ExplorationStageModel.h"
#include "stages/tiles/Tile.h"
#include "stages/tiles/TileModel.h"
#include "stages/tiles/TileView.h"
#include "units/collision/CollisionComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/ICobbleWorld.h"
#include "world/common/TransformComponent.h"
#include "world/conditions/ConditionComponents.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Cheats {

using Kestrel::Console::ConsoleMethod;
using Kestrel::Console::MakeMethod;
using Kestrel::Ecs::Entity;
using Kestrel::Engine::Debug;

namespace {

// The size check comes first because this form of std::equal reads as many characters of b as a
// has. The casts matter too: std::toupper is undefined for a negative char, which bytes outside
// ASCII can be.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The whole number after the id's first "_"; none when there is no such number.
std::optional<int> TileNumber(std::string_view id) {
    const std::size_t underscore = id.find('_');
    if (underscore == std::string_view::npos) {
        return std::nullopt;
    }
    // "Tile_12" leaves "12" here. Only the first underscore splits the id, so "Tile_1_2" leaves
    // "1_2", which fails the full-length check below.
    const std::string_view digits = id.substr(underscore + 1);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars stops quietly at the first character that is not part of the number, so
    // "Tile_12b" would pass as 12 without the comparison of end. A number too large for int sets
    // error and also gives none.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
        return std::nullopt;
    }
    return number;
}

// The first tile entity whose model's id is that id (ignoring case when asked).
Entity FindTile(Kestrel::Ecs::World& world, std::string_view id, bool ignoreCase) {
    auto& tiles = world.GetStash<Stages::Tile>();
    for (const Entity entity : world.Filter().With<Stages::Tile>().Build()) {
        const std::string& own = tiles.Get(entity).Id();
        if (ignoreCase ? EqualsIgnoreCase(own, id) : own == id) {
            return entity;
        }
    }
    // A default Entity stands for "not found"; callers test it with IsNull() before using it.
    return Entity();
}

}  // namespace

void TileDebug::ForceOpen(Stages::TileModel& tile) {
    Buildings::ConstructionModel& construction = tile.Construction();
    tile.RemoveConditions();
    // Works on its own copy of the paid amounts and adds what is left, which gives the full price
    // per resource. With 3 of one resource paid and 7 left the total is 10; a resource with
    // nothing paid yet gets a new entry that starts from zero.
    Buildings::ConstructionModel::CostMap paid = construction.CostPaid();
    for (const auto& [id, left] : construction.CostLeft()) {
        paid[id] += left;
    }
    // The model receives the full price as its paid amount, and only then is the construction told
    // to follow the completion and hide.
    tile.SetState(paid);
    construction.OnViewsFollowCompletion();
    construction.Hide();
}

void TileDebug::PerformHandlers(Kestrel::Ecs::World& world, const std::string& tileId) {
    // The match is exact because the commands pass the id as a tile model or view spells it, never
    // as the user typed it.
    const Entity tile = FindTile(world, tileId, false);
    if (tile.IsNull()) {
        return;
    }
    auto& handlers = world.GetStash<Ecs::Handlers::HandlerComponent>();
    // Handlers are gathered before any flag is set, so no entity gains a component while the
    // filter is being walked.
    std::vector<Entity> owned;
    for (const Entity handler : world.Filter().With<Ecs::Handlers::HandlerComponent>().Build()) {
        if (handlers.Get(handler).target == tile) {
            owned.push_back(handler);
        }
    }
    auto& performed = world.GetStash<Ecs::Handlers::HandlerPerformedFlag>();
    for (const Entity handler : owned) {
        // A handler that already carries the flag is left as it is.
        if (!performed.Has(handler)) {
            performed.Set(handler, {});
        }
    }
}

void TileDebug::InvalidateBuildingZones(Stages::ExplorationStageModel& stage, int maxTileNumber) {
    if (!stage.tileIdNodeMap) {
        return;
    }
    for (const auto& [id, node] : *stage.tileIdNodeMap) {
        // A negative limit means no limit, and ids are then not parsed at all. With a limit of 3,
        // "Tile_3" is refreshed and "Tile_4" is skipped, as is an id without a number.
        if (maxTileNumber >= 0) {
            const std::optional<int> number = TileNumber(id);
            if (!number || *number > maxTileNumber) {
                continue;
            }
        }
        // A node may have no view at the moment; it is passed over.
        if (Stages::TileView* view = node.tile.Get()) {
            view->InvalidateBuildingZones();
        }
    }
}

TileCommand::TileCommand(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<Stages::ExplorationStageModel> stage,
                         std::string key, std::string description, std::string methodName)
    : DebugCommand(std::move(key), std::move(description), std::move(methodName)),
      world(std::move(world)),
      stage(std::move(stage)) {}

// --- Game.OpenAllTiles

OpenAllTilesCommand::OpenAllTilesCommand(std::shared_ptr<Ecs::ICobbleWorld> world,
                                         std::shared_ptr<Stages::ExplorationStageModel> stage)
    : TileCommand(std::move(world), std::move(stage), "Game.OpenAllTiles", "Открыть все локации", "OpenAllTiles") {}

void OpenAllTilesCommand::OpenAllTiles() {
    if (!Ready()) {
        return;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    // Setting ConditionsMetFlag takes an entity out of this very filter, so the matches are copied
    // to a list first and flagged in a second pass.
    std::vector<Entity> unmet;
    for (const Entity tile : ecs.Filter().With<Stages::Tile>().Without<Ecs::Conditions::ConditionsMetFlag>().Build()) {
        unmet.push_back(tile);
    }
    auto& met = ecs.GetStash<Ecs::Conditions::ConditionsMetFlag>();
    for (const Entity tile : unmet) {
        met.Set(tile, {});
    }
    for (Stages::TileModel* tile : stage->Tiles()) {
        // Tiles that are already enabled are skipped, so their handlers are not performed again by
        // this command.
        if (tile->IsEnabled()) {
            continue;
        }
        TileDebug::ForceOpen(*tile);
        TileDebug::PerformHandlers(ecs, tile->Id());
        TileDebug::InvalidateBuildingZones(*stage);
    }
}

ConsoleMethod OpenAllTilesCommand::Method() { return MakeMethod(methodName, *this, &OpenAllTilesCommand::OpenAllTiles); }

// --- Game.OpenCurrentTile

OpenCurrentTileCommand::OpenCurrentTileCommand(std::shared_ptr<Ecs::ICobbleWorld> world,
                                               std::shared_ptr<Stages::ExplorationStageModel> stage)
    : TileCommand(std::move(world), std::move(stage), "Game.OpenCurrentTile",
                  "Открывает тайл через нахождение в билдинг зоне", "OpenCurrentTile") {}

// Follows a chain from the player's unit to a model: the unit's active collisions, an activation
// zone among them, the zone's transform, the TileView above it, and finally the model with that
// view's id. A break anywhere in the chain ends the command without opening anything.
void OpenCurrentTileCommand::OpenCurrentTile() {
    if (!Ready()) {
        return;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    const Entity player =
        ecs.Filter().With<Units::ControlledByPlayer>().With<Units::CollisionUpdateFrame>().Build().FirstOrDefault();
    if (player.IsNull()) {
        return;
    }
    const auto& frame = ecs.GetStash<Units::CollisionUpdateFrame>().Get(player);
    if (!frame.activeCollision) {
        return;
    }
    auto& zones = ecs.GetStash<Units::ActivationZone>();
    auto& transforms = ecs.GetStash<Ecs::Common::TransformComponent>();
    Stages::TileView* view = nullptr;
    for (const Entity entity : *frame.activeCollision) {
        // The alive check has to come before the stash lookups, because the collision list can
        // name entities that are gone.
        if (!Units::IsAliveEntity(entity) || !zones.Has(entity)) {
            continue;
        }
        const auto* transform = transforms.TryGet(entity);
        Kestrel::Engine::Transform* own = transform != nullptr ? transform->Transform() : nullptr;
        view = own != nullptr ? own->GetComponentInParent<Stages::TileView>(true) : nullptr;
    }
    if (view == nullptr) {
        return;
    }
    const std::string& id = view->Id();
    for (Stages::TileModel* tile : stage->Tiles()) {
        if (tile->Id() == id) {
            TileDebug::PerformHandlers(ecs, id);
            TileDebug::ForceOpen(*tile);
            return;
        }
    }
}

ConsoleMethod OpenCurrentTileCommand::Method() {
    return MakeMethod(methodName, *this, &OpenCurrentTileCommand::OpenCurrentTile);
}

// --- Game.OpenTileUntil

OpenTileUntilCommand::OpenTileUntilCommand(std::shared_ptr<Ecs::ICobbleWorld> world,
                                           std::shared_ptr<Stages::ExplorationStageModel> stage)
    : TileCommand(std::move(world), std::move(stage), "Game.OpenTileUntil",
                  "Открывает все тайлы в иерархии до заданного включительно", "OpenTileUntil") {}

void OpenTileUntilCommand::OpenTileUntil(std::string tileId) {
    if (!Ready()) {
        return;
    }
    // Held in a local so that target and the loop's iterators belong to the same vector.
    const std::vector<Stages::TileModel*> tiles = stage->Tiles();
    const auto target = std::find_if(tiles.begin(), tiles.end(),
                                     [&](const Stages::TileModel* tile) { return EqualsIgnoreCase(tile->Id(), tileId); });
    // An unknown id is reported and opens nothing; this also guarantees that std::next(target)
    // below is valid.
    if (target == tiles.end()) {
        Debug::LogError("Тайла " + tileId + " не существует");
        return;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    // Uses the same case-blind match as the model search, so typing "tile_3" finds both sides of
    // "Tile_3". Only the target's entity is flagged here.
    if (const Entity tile = FindTile(ecs, tileId, true); !tile.IsNull()) {
        auto& met = ecs.GetStash<Ecs::Conditions::ConditionsMetFlag>();
        if (!met.Has(tile)) {
            met.Set(tile, {});
        }
    }
    // The range is set by position in the stage's list, not by id number. With Tile_1 to Tile_5 in
    // order and Tile_3 as the target, the loop visits the first three.
    for (auto it = tiles.begin(); it != std::next(target); ++it) {
        Stages::TileModel& tile = **it;
        if (tile.IsEnabled()) {
            continue;
        }
        // Parsed from the id the user typed, so the limit is the same on each turn. An id without
        // a number fails at the first closed tile, before anything has been opened; if every tile
        // in the range is already enabled, the pattern is not checked.
        const std::optional<int> number = TileNumber(tileId);
        if (!number) {
            Debug::LogError("Айди тайла не соответствует шаблону \"Tile_{0}\"");
            return;
        }
        TileDebug::ForceOpen(tile);
        TileDebug::PerformHandlers(ecs, tile.Id());
        // The target's number caps the refresh, so views of tiles numbered above it are left
        // alone.
        TileDebug::InvalidateBuildingZones(*stage, *number);
    }
}

ConsoleMethod OpenTileUntilCommand::Method() {
    return MakeMethod(methodName, *this, &OpenTileUntilCommand::OpenTileUntil);
}

}  // namespace Cobbleton::Cheats
