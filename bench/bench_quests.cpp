// links: cobbleton_quests_trackers cobbleton_items
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ecs/World.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "quests/records/QuestProgress.h"
#include "quests/trackers/Trackers.h"

#include "AllocationCounter.h"

namespace {

using namespace Cobbleton::Quest;

// A tile change fired on the open bus to 50 get-to-tile trackers of other tiles.
void BM_ChangeTileToFiftyTrackers(benchmark::State& state) {
    auto bus = std::make_shared<QuestEventHandler>();
    bus->Initialize();
    // Holds the trackers so that they stay alive while events are fired.
    std::vector<std::shared_ptr<Trackers::GetToTileTracker>> trackers;
    for (int i = 0; i < 50; ++i) {
        trackers.push_back(std::make_shared<Trackers::GetToTileTracker>(
            std::make_shared<Progress::CompleteProgress>(), bus, "TILE_" + std::to_string(i)));
        trackers.back()->TryStartTracking();
    }
    // Needed for nothing but the entity that the event carries.
    Kestrel::Ecs::World world("Bench");
    // The trackers wait for TILE_0 to TILE_49, so this id matches none of them, no progress
    // completes, and the same 50 are there for each fire.
    const ChangeTileEvent event(world.CreateEntity(), "TILE_OTHER");
    // One fire before the count starts keeps first-time allocations out of the result.
    bus->FireEvent(event);
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        bus->FireEvent(event);
    }
    state.counters["allocs_per_fire"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ChangeTileToFiftyTrackers);

}  // namespace

BENCHMARK_MAIN();
