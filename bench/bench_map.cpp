// links: cobbleton_stages cobbleton_app
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ecs/World.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Texture.h"
#include "stages/map/IMapService.h"
#include "stages/map/MapCreators.h"
#include "world/ICobbleWorld.h"

namespace {

using namespace Cobbleton;
using Kestrel::Engine::Color;
using Kestrel::Engine::Texture2D;

// Times how long a map service takes to rebuild its runtime texture with all tiles open. Map
// paints a logic and a visual texture, describes each tile in the map data, hands the data to the
// service and then adds every tile; the benchmark then repeats the update on that unchanged state.
// MapWorld is a minimal world for the icon creator: it owns an ECS world and ignores the systems
// pushed to it.
class MapWorld final : public Ecs::ICobbleWorld {
public:
    void PushSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    void PopSystems() override {}
    void RemoveSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    Kestrel::Ecs::World& Get() override { return world; }
    // An empty reference, so there is no player transform to follow.
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> GetPlayerTransform() override { return {}; }
    bool IsWorldReady() override { return true; }
    void Dispose() override {}

    // Held by value, so the reference from Get is valid as long as this object lives.
    Kestrel::Ecs::World world;
};

constexpr int Size = 512;
constexpr int Columns = 8;
constexpr int Rows = 5;

// A 512 x 512 map of 40 tiles, one part each in its own colour, framed by a border a pixel wide;
// every tile is open.
struct Map {
    Map() {
        settings->borderColor = Color{0, 0, 0, 1};
        settings->voidColor = Color{0, 0, 0, 0};
        settings->borderWidth = 1;
        auto logic = std::make_shared<Texture2D>(Size, Size, Kestrel::Engine::TextureFormat::RGBA32, false);
        auto visual = std::make_shared<Texture2D>(Size, Size, Kestrel::Engine::TextureFormat::RGBA32, false);
        // The pixel inside each edge is left out: 510 / 8 gives columns 63 wide with 6 pixels
        // over, and 510 / 5 gives rows of exactly 102.
        const int width = (Size - 2) / Columns;
        const int height = (Size - 2) / Rows;
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                const bool border = x == 0 || y == 0 || x == Size - 1 || y == Size - 1;
                // The clamp gives the leftover pixels to the last column: x = 510 yields 509 / 63
                // = 8, which becomes 7. Without it they would take the colour of a tile in the
                // next row.
                const int column = std::min((x - 1) / width, Columns - 1);
                const int row = std::min((y - 1) / height, Rows - 1);
                logic->SetPixel(x, y, border ? settings->borderColor : PartColour(row * Columns + column));
                visual->SetPixel(x, y, border ? settings->borderColor : Color{100.0f / 255.0f, 150.0f / 255.0f, 80.0f / 255.0f, 1});
            }
        }
        data->logicTexture = logic;
        data->visualTexture = visual;
        for (int tile = 0; tile < Columns * Rows; ++tile) {
            const std::string id = "Tile_" + std::to_string(tile);
            const int column = tile % Columns;
            const int row = tile / Columns;
            // The colour comes from the same PartColour call that painted the tile above, and the
            // numbering matches too: tile 10 is column 2, row 1 in both places.
            data->logic.push_back(Stages::LogicData{
                id, {{id + "_ground", PartColour(tile), {column * width, row * height, width, height}}}});
            data->visual.push_back(Stages::VisualData{id, {}});
        }
        // The textures and tile lists are complete before the service receives them, and the names
        // added next must match the ids built above.
        service.SetMap(data);
        for (int tile = 0; tile < Columns * Rows; ++tile) {
            service.AddTile("Tile_" + std::to_string(tile));
        }
    }
    // Each tile gets a distinct colour, since red follows the column and green the row: tile 10 is
    // 60, 40, 128. The highest values are 160 and 100, so no channel overflows, and the blue keeps
    // every part apart from the black border.
    static Color PartColour(int tile) {
        // Exact in 8 bits a channel, as the logic texture stores them.
        return Color{static_cast<float>((tile % Columns + 1) * 20) / 255.0f,
                     static_cast<float>((tile / Columns + 1) * 20) / 255.0f, 128.0f / 255.0f, 1};
    }

    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    std::shared_ptr<Stages::MapSettings> settings = std::make_shared<Stages::MapSettings>();
    std::shared_ptr<Stages::MapData> data = std::make_shared<Stages::MapData>();
    // The service and both creators share this one container. It and the settings are declared
    // above the service because the service's initialiser uses them.
    std::shared_ptr<Stages::MapDataContainer> container = std::make_shared<Stages::MapDataContainer>();
    std::shared_ptr<MapWorld> world = std::make_shared<MapWorld>();
    Stages::MapService service{std::make_shared<Stages::PlayerIconDataCreator>(
                                   settings, container, world, Kestrel::Engine::Ref<Kestrel::Engine::GameObject>()),
                               std::make_shared<Stages::RuntimeMapCreator>(settings, container), container};
};

// The whole runtime texture of the map, every part open.
void BM_RuntimeTexture512With40OpenParts(benchmark::State& state) {
    // Painting and opening the tiles happens once, outside the loop, so the time is that of the
    // update alone.
    Map map;
    for (auto _ : state) {
        map.service.UpdateRuntimeTexture();
        benchmark::DoNotOptimize(map.service.RuntimeTexture().get());
    }
}
BENCHMARK(BM_RuntimeTexture512With40OpenParts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
