// links: cobbleton_home_exploration
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/battle/BattleState.h"
#include "home/components/HomeLocationTransitionLocker.h"
#include "home/exploration/CarriageAvailabilitySystems.h"
#include "home/exploration/CarriageMirrorComponents.h"
#include "home/exploration/CarriageMirrorSystems.h"
#include "home/exploration/FactoryMirrorSystems.h"
#include "home/exploration/HomeTransitionLockSystems.h"
#include "home/exploration/InhabitantMirrorSystems.h"
#include "home/settings/HomeSettings.h"
#include "items/components/ItemDataModels.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"
#include "units/components/PlayerComponents.h"
#include "units/player/PlayerComponents.h"
#include "world/CobbleWorld.h"
#include "world/SystemGroupIds.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/systems/WorldSystemGroup.h"

#include "AllocationCounter.h"
#include "FrameTiming.h"

namespace {

using namespace Cobbleton;
using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using LockType = Home::HomeLocationTransitionLockType;

// Measures what one frame of the home exploration systems costs on a small, fully built stage. The
// constructor pushes the systems as one group, fills the world with a player, a condition lock, an
// aggregator and a train of mirrors, and runs one frame before any timing. Frame then drives the
// update, late and cleanup phases by hand with a fixed step, so results don't depend on the wall
// clock. StorageChangeFrame wraps the same frame in a change signal on the player. The destructor
// pops the systems before it disposes of the world they run on.
constexpr int Mirrors = 12;
constexpr float FrameTime = 1.0f / 60.0f;

// Builds the unlock settings for the lock management system: a shared duration of 2 and one entry
// for each of six lock types.
std::shared_ptr<Home::HomeSettings> Settings() {
    auto settings = std::make_shared<Home::HomeSettings>();
    settings->unlock.duration = 2;
    for (const LockType type : {LockType::MissingPlayer, LockType::Condition, LockType::BattleState, LockType::Chased,
                                LockType::Interaction, LockType::Turret}) {
        Home::EditorLockData data;
        data.type = type;
        // The delay of 3 is written into all six entries, but the override flag is true for
        // BattleState alone. The stage's player is in battle, so the entry with the override is
        // among those in play.
        data.overrideDelay = type == LockType::BattleState;
        data.delay = 3;
        settings->unlock.editorLockData.push_back(data);
    }
    return settings;
}

// An exploration stage with the player in battle and the home still behind its unlock condition
// (two locks held), the home button's aggregator, a locomotive mirror with 12 carriage mirrors none
// of which the player can pay, and the player's storage of wood.
struct ExplorationStage {
    // The benchmark library may call a benchmark function several times while it settles on an
    // iteration count, so this setup can run more than once in a process.
    ExplorationStage() {
        Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_shared<World>("HomeMirrors");
        cobble = std::make_shared<Ecs::CobbleWorld>(world);
        // The lists are sorted by phase: initializers, update, fixed, late, cleanup. The fixed
        // list is empty, which is why Frame has no fixed step; a fixed system added here would
        // need one.
        cobble->PushSystems(std::make_shared<Ecs::Systems::WorldSystemGroup>(
            std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>{
                std::make_shared<Home::HomeLocationTransitionLockSystem>(),
                std::make_shared<Home::HomeLocationTransitionLockManagementSystem>(Settings()),
                std::make_shared<Home::CarriageFetchBuildAvailabilitySystem>(),
                std::make_shared<Home::InhabitantAssignmentMirrorSystem>(),
                std::make_shared<Home::CarriageFactoryProgressSystem>(),
                std::make_shared<Home::CarriageFactoryProcessSystem>()},
            std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>{},
            std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>{
                std::make_shared<Home::CarriageFetchUpgradeAvailabilitySystem>(),
                std::make_shared<Home::CarriageMirrorConditionsAggregatorSystem>()},
            std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>{
                std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>()},
            Ecs::SystemGroupIds::Stage));

        const Entity wood = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(wood, Items::ItemTemplate{"RES_WOOD"});
        world->GetStash<Items::ResourceTemplate>().Set(wood, Items::ResourceTemplate{false, false});
        // Prices below are in gold, while the player's storage receives just wood. Adding gold to
        // the storage would change which branch the availability checks take.
        auto gold = std::make_shared<Items::ItemDataModel>();
        gold->SetName("RES_GOLD");

        player = world->CreateEntity();
        world->GetStash<Units::PlayerUnit>().Set(player, {});
        world->GetStash<Units::PlayerUnitStateComponent>().Set(player, Units::PlayerUnitStateComponent{"player"});
        world->GetStash<Combat::InBattleStateFlag>().Set(player, {});
        world->GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
        // The wood is added to the storage that the stash holds, fetched again after the Set.
        world->GetStash<Items::ItemStorage>().Get(player).AddItem(wood, 2);

        const Entity conditionLock = world->CreateEntity();
        world->GetStash<Home::HomeLocationConditionLock>().Set(conditionLock, {});
        world->GetStash<Ecs::Actions::IsLocked>().Set(conditionLock, {});
        world->GetStash<Home::CarriageMirrorConditionsAggregator>().Set(world->CreateEntity(), {});

        const Entity locomotive = world->CreateEntity();
        Home::LocomotiveMirror train;
        // Each pass adds one built carriage, two build offers and one mirror. For i = 0 the offers
        // cost 5 and 50 gold and the upgrade 10; for i = 11 they cost 16, 61 and 21. The train
        // ends up with 12 built ids and 24 offers, half of which repeat a built id.
        for (int i = 0; i < Mirrors; ++i) {
            const std::string id = "CARRIAGE_" + std::to_string(i);
            train.builtCarriagesIds.push_back(id);
            train.carriagesToBuild.push_back({id, {{gold, 5 + i}}, 0});
            train.carriagesToBuild.push_back({id + "_EXTRA", {{gold, 50 + i}}, 0});
            const Entity mirror = world->CreateEntity();
            world->GetStash<Home::CarriageMirror>().Set(mirror, {});
            world->GetStash<Home::CarriageLevelComponent>().Set(
                mirror, Home::CarriageLevelComponent{1, false, std::vector<Items::CountedItem>{{gold, 10 + i}}, 0, false});
        }
        world->GetStash<Home::LocomotiveMirror>().Set(locomotive, std::move(train));
        world->GetStash<Home::CarriageLevelComponent>().Set(locomotive, Home::CarriageLevelComponent{2, false, {}, 0, false});
        // The commit closes the setup before the first frame, and that frame runs here so that
        // first-time work stays out of the measurement.
        world->Commit();
        Frame();
    }
    ~ExplorationStage() {
        cobble->PopSystems();
        world->Dispose();
    }

    void Frame() {
        world->Update(FrameTime);
        world->LateUpdate(FrameTime);
        world->CleanupUpdate(FrameTime);
    }
    // A frame in which the player's storage changed (a unit of wood picked up or handed in).
    void StorageChangeFrame() {
        // The signal lasts for exactly one frame: set and committed before it, removed and
        // committed after it, so the next call starts without it. The stored amount stays at 2
        // wood, so repeated calls meet the same state. Both commits count towards the measured
        // time.
        world->GetStash<Items::ItemStorageChangedFrame>().Set(player, Items::ItemStorageChangedFrame::Create());
        world->Commit();
        Frame();
        world->GetStash<Items::ItemStorageChangedFrame>().Remove(player);
        world->Commit();
    }

    std::shared_ptr<World> world;
    std::shared_ptr<Ecs::CobbleWorld> cobble;
    Entity player;
};

// The lock request and bookkeeping systems with two locks held, the availability, assignment and
// prediction systems without their inputs, and the aggregator (the target: under 5 us, no
// allocation).
void BM_TwoLocksAndTheAggregatorIdle(benchmark::State& state) {
    ExplorationStage stage;
    // The stage is built outside the measured callback; 120 frames of warm-up are two simulated
    // seconds.
    BenchSupport::TimeFrames(state, 120, [&] { stage.Frame(); });
}

// The same frame with the player's storage changed: the build and upgrade availability over the
// locomotive's list and 12 mirrors are re-evaluated (the target: under 20 us).
void BM_StorageChangeTwelveMirrors(benchmark::State& state) {
    ExplorationStage stage;
    BenchSupport::TimeFrames(state, 120, [&] { stage.StorageChangeFrame(); });
}

BENCHMARK(BM_TwoLocksAndTheAggregatorIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StorageChangeTwelveMirrors)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
