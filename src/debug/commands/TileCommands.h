#pragma once

#include <memory>
#include <string>

#include "debug/commands/DebugCommand.h"
#include "platform/di/Inject.h"

namespace Kestrel::Ecs {
class World;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Stages {
class ExplorationStageModel;
class TileModel;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Cheats {

// Opens tiles at once, past their price and conditions (a friend of the stage and construction
// models).
class TileDebug {
public:
    // Drops the conditions, pays the whole price, ends any payment and hides the price.
    static void ForceOpen(Stages::TileModel& tile);
    // Marks every handler of the tile's entity performed.
    static void PerformHandlers(Kestrel::Ecs::World& world, const std::string& tileId);
    // Every node's tile view re-examines its zones; with a limit, only tiles whose id number is at
    // most it.
    static void InvalidateBuildingZones(Stages::ExplorationStageModel& stage, int maxTileNumber = -1);
};

// The stage's tile commands: they need the exploration stage's model and live in its context.
class TileCommand : public DebugCommand {
public:
    using Dependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<Ecs::ICobbleWorld>, Kestrel::Di::Optional<Stages::ExplorationStageModel>>;

protected:
    TileCommand(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<Stages::ExplorationStageModel> stage,
                std::string key, std::string description, std::string methodName);
    bool Ready() const { return Has(world, "world") && Has(stage, "exploration stage"); }
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<Stages::ExplorationStageModel> stage;
};

class OpenAllTilesCommand final : public TileCommand {
public:
    OpenAllTilesCommand(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<Stages::ExplorationStageModel> stage);
    void OpenAllTiles();

private:
    Kestrel::Console::ConsoleMethod Method() override;
};

// Opens the tile whose building zone the player's unit stands in.
class OpenCurrentTileCommand final : public TileCommand {
public:
    OpenCurrentTileCommand(std::shared_ptr<Ecs::ICobbleWorld> world,
                           std::shared_ptr<Stages::ExplorationStageModel> stage);
    void OpenCurrentTile();

private:
    Kestrel::Console::ConsoleMethod Method() override;
};

// Opens every closed tile of the stage's order up to the given one (ids read "Tile_<n>").
class OpenTileUntilCommand final : public TileCommand {
public:
    OpenTileUntilCommand(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<Stages::ExplorationStageModel> stage);
    void OpenTileUntil(std::string tileId);

private:
    Kestrel::Console::ConsoleMethod Method() override;
};

}  // namespace Cobbleton::Cheats
