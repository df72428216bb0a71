// links: cobbleton_stages cobbleton_app
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/construction/ConstructionModel.h"
#include "platform/ecs/World.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/exploration/ExplorationStageModel.h"
#include "stages/map/IMapService.h"
#include "stages/tiles/TileModel.h"
#include "stages/tiles/TileSettings.h"
#include "stages/tiles/TileSystems.h"
#include "stages/tiles/TileView.h"
#include "world/common/TransformComponent.h"
#include "world/common/oneframe/OneFramePlugin.h"

#include "AllocationCounter.h"

namespace {

using namespace Cobbleton;
using Kestrel::Engine::GameObject;

constexpr int TileCount = 200;

// A chain of open tiles, each linked to the next: a walk from the first passes all of them.
struct Stage {
    // Declared in the order of their dependencies: the loop needs the clock and the runtime needs
    // the loop. They come first, so they are ready when the constructor's body creates objects.
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    std::shared_ptr<Stages::ExplorationStageModel::TileNodeMap> nodes =
        std::make_shared<Stages::ExplorationStageModel::TileNodeMap>();
    std::shared_ptr<Stages::ExplorationStageModel> model;
    std::vector<std::shared_ptr<Stages::TileModel>> tiles;
    // Plain pointers to components attached to the game objects; nothing here deletes them. The
    // same index in views and tiles means the same tile.
    std::vector<Stages::TileView*> views;

    Stage() {
        std::vector<Stages::TileNode> drawn;
        // All views are made in a pass of their own, because a node links forward to a view that a
        // single pass would not have created yet.
        for (int i = 0; i < TileCount; ++i) {
            const std::string id = "Tile_" + std::to_string(i);
            auto& view = GameObject::Create(id).AddComponent<Stages::TileView>();
            views.push_back(&view);
        }
        for (int i = 0; i < TileCount; ++i) {
            Stages::TileNode node;
            node.tile = Kestrel::Engine::Ref<Stages::TileView>(views[i]);
            // Links run both ways, and the two ends of the chain have one neighbour each: 200
            // tiles make 199 pairs, so 398 links.
            if (i + 1 < TileCount) {
                node.links.emplace_back(views[i + 1]);
            }
            if (i > 0) {
                node.links.emplace_back(views[i - 1]);
            }
            (*nodes)[views[i]->GetGameObject().Name()] = node;
        }
        // The map must be filled by now, because the start node is read out of it. The key has to
        // match the name given to the first view.
        model = std::make_shared<Stages::ExplorationStageModel>(nullptr, nullptr, nodes, (*nodes)["Tile_0"],
                                                                std::make_shared<Stages::MapService>());
        for (int i = 0; i < TileCount; ++i) {
            const std::string id = views[i]->GetGameObject().Name();
            auto tile = std::make_shared<Stages::TileModel>(
                model, std::make_shared<Buildings::ConstructionModel>(nullptr, id), id);
            tile->Initialize();
            // The view gets its model only after Initialize. Of the rest only the two settings
            // objects are real; a change that makes the view use another collaborator has to
            // supply it here.
            views[i]->Construct(tile, nullptr, nullptr, std::make_shared<Stages::TileSettings>(), nullptr, nullptr,
                                nullptr, std::make_shared<Stages::TileAnimationSettings>());
            tiles.push_back(tile);
        }
        // Comes last, once every tile has its model and its view.
        model->ActivateStartTiles({});
    }
    // The tiles go first, as each was built on the model; the model is disposed of after the last
    // of them.
    ~Stage() {
        for (auto& tile : tiles) {
            tile->Dispose();
        }
        model->Dispose();
    }
};

void BM_WalkOverOpenTiles(benchmark::State& state) {
    Stage stage;
    // One walk before the loop, so that whatever a first activation sets up is not counted.
    stage.model->ActivateTile(*stage.tiles.front());
    std::size_t allocations = 0;
    for (auto _ : state) {
        // Read around the call itself, so allocations made between iterations stay out of the sum.
        const std::size_t before = BenchSupport::Allocations();
        stage.model->ActivateTile(*stage.tiles.front());
        allocations += BenchSupport::Allocations() - before;
    }
    state.counters["tiles"] = TileCount;
    state.counters["allocs/walk"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WalkOverOpenTiles)->Unit(benchmark::kMicrosecond);

// 1,000 world objects, 100 of them on no tile (those are looked at again every frame).
void BM_TileParentSystem(benchmark::State& state) {
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    Cobbleton::Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
    Kestrel::Ecs::World world("bench");
    std::vector<Stages::TileView*> tiles;
    for (int i = 0; i < 20; ++i) {
        auto& view = GameObject::Create("Tile_" + std::to_string(i)).AddComponent<Stages::TileView>();
        // Set by hand, since these views never go through Construct.
        view.id = view.GetGameObject().Name();
        tiles.push_back(&view);
    }
    for (int i = 0; i < 1000; ++i) {
        // The first 900 objects are dealt out in turn, 45 to each of the 20 tiles: object 41 goes
        // to tile 1. Objects 900 to 999 get no parent and so stand on no tile.
        Kestrel::Engine::Transform* parent = i < 900 ? &tiles[i % 20]->GetTransform() : nullptr;
        // Each object has a root of its own between itself and the tile, so the tile is its
        // grandparent and not its direct parent.
        auto& root = GameObject::Create("objects", parent);
        auto& object = GameObject::Create("object", &root.GetTransform());
        const auto entity = world.CreateEntity();
        world.GetStash<Stages::WorldObjectComponent>().Set(entity, {"model", std::to_string(i)});
        world.GetStash<Cobbleton::Ecs::Common::TransformComponent>().Set(
            entity, {Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&object.GetTransform())});
    }
    // The world is never updated here, so pending changes are committed by hand: once before the
    // system wakes and once after its first update.
    world.Commit();
    // The system is driven directly, without a group, so the calls a group would make are spelled
    // out: world, awake, update.
    Stages::TileParentSystem system;
    system.SetWorld(&world);
    system.OnAwake();
    // The first update meets all 1,000 objects as new. Left untimed, it lets the loop measure the
    // repeated frame, where the 100 without a tile remain to be looked at.
    system.OnUpdate(0.02f);
    world.Commit();
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = BenchSupport::Allocations();
        // Only the system's own update is timed; no commit follows it in the loop.
        system.OnUpdate(0.02f);
        allocations += BenchSupport::Allocations() - before;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // Disposed of explicitly while the runtime and the loop, declared earlier, still exist.
    world.Dispose();
}
BENCHMARK(BM_TileParentSystem)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
