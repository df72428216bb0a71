#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "items/carry/CarryItem.h"
#include "items/carry/CarryItemComponents.h"
#include "items/components/ItemStorage.h"
#include "items/records/CarryItemState.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Selectable.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/dynamic/DynamicObjects.h"
#include "stages/records/ExplorationStageState.h"
#include "units/animation/UnitAnimator.h"
#include "units/player/IPlayerStateRepository.h"
#include "units/records/PlayerUnitState.h"
#include "world/ControlledByPlayer.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;
using Kestrel::Ecs::Entity;
using Testing::PackRun;

const std::string ChoppedCrates = "Log: [LOG] LOC_1 (Tile_2): Полностью вырублен рк (RC_CRATES)";
const Engine::Vector3 Crates{-8.5f, 0, -2.5f};

float Flat(Engine::Vector3 a, Engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// One run of the first stage, seen through its ECS world.
struct CarryRun {
    explicit CarryRun(const std::filesystem::path& data) : run(COBBLETON_ASSETS_DIR, data) {}

    Kestrel::Ecs::World& World() { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    Entity Player() {
        for (const Entity entity : World().Filter().With<Units::ControlledByPlayer>().Build()) {
            return entity;
        }
        return {};
    }
    bool Carrying() { return !Player().IsNull() && World().GetStash<Items::IsCarryingItem>().Has(Player()); }
    // The crate lying in the world (or carried), none before the stroke.
    Entity Crate() {
        for (const Entity entity :
             World().Filter().With<Items::CarryItemComponent>().With<Stages::WorldObjectComponent>().Build()) {
            return entity;
        }
        return {};
    }
    std::string CrateId() { return World().GetStash<Stages::WorldObjectComponent>().Get(Crate()).uniqueId; }
    Engine::Vector3 CratePosition() {
        return World().GetStash<Items::CarryItemComponent>().Get(Crate()).gameObject->GetTransform().Position();
    }
    Engine::Vector3 Position() { return run.PlayerTransform()->Position(); }
    std::shared_ptr<Stages::ExplorationStageState> Stage() {
        return run.BootContainer()->Resolve<Stages::IStageStateRepository>()->GetExplorationStageState("LOC_1");
    }
    float CarryLayerWeight() {
        const auto& animator = World().GetStash<Units::UnitAnimator>().Get(Player());
        return animator.Animator()->GetLayerWeight(animator.Animator()->GetLayerIndex("Carry_Item"));
    }
    Engine::Button& DropButton() {
        for (const Entity entity : World().Filter().With<Items::CarryItemPanel>().Build()) {
            return *World().GetStash<Items::CarryItemPanel>().Get(entity).dropButton.Get();
        }
        throw std::runtime_error("no carry panel");
    }
    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        for (int frame = 0; frame < frames; ++frame) {
            run.engine.RunFrame();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    void Stick(float x, float y) { run.engine.events.Enqueue(Engine::StickEvent{"left", x, y}); }
    // Steers towards the point until within `radius` of it (false when it never gets there).
    // Through the points in turn, each within 0.3.
    bool WalkThrough(std::initializer_list<Engine::Vector3> points) {
        for (const Engine::Vector3 point : points) {
            if (!WalkTo(point, 0.3f)) {
                return false;
            }
        }
        return true;
    }
    // Steps two units off the point on the given side, then walks straight into it until carrying
    // (a crate that lands or is laid within reach is met only by walking into it again). Straight lines keep the
    // player's reach square to the axes, clear of the wood teleport east of the crates, which is
    // open by then.
    bool WalkInFrom(Engine::Vector3 point, float sideX, float sideZ) {
        if (!WalkTo({point.x + 2 * sideX, 0, point.z + 2 * sideZ}, 0.2f)) {
            return false;
        }
        const bool carrying = RunUntil(
            [&] {
                Stick(-sideX, -sideZ);
                return Carrying();
            },
            90);
        Stick(0, 0);
        run.engine.RunFrame();
        return carrying;
    }
    bool WalkTo(Engine::Vector3 target, float radius) {
        const bool arrived = RunUntil(
            [&] {
                const Engine::Vector3 at = Position();
                const float dx = target.x - at.x;
                const float dz = target.z - at.z;
                const float length = std::hypot(dx, dz);
                if (length < radius) {
                    return true;
                }
                Stick(dx / length, dz / length);
                return false;
            },
            900);
        Stick(0, 0);
        run.engine.RunFrame();
        return arrived;
    }
    long Lines(const std::string& prefix) {
        const auto& lines = run.console.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }
    // The game's log lines and errors, for failure messages.
    std::string Recent() {
        std::string text;
        for (const auto& line : run.console.Lines()) {
            if (line.find("[LOG]") != std::string::npos || line.rfind("Error", 0) == 0) {
                text += line + "\n";
            }
        }
        return text;
    }
    ::testing::AssertionResult Boot() {
        if (auto booted = run.Boot(); !booted) {
            return booted;
        }
        return Player().IsNull() ? ::testing::AssertionFailure() << "no player" : ::testing::AssertionSuccess();
    }

    PackRun run;
};

struct CarryItemPackTest : ::testing::Test {
    CarryItemPackTest() { Testing::WriteAnEarlierRun(data); }
    Engine::Testing::TempFolder data;
};

// With the axe, the crates drop a crate that falls near them and is recorded as a dynamic object;
// walking into it carries it; the drop button lays it down ahead after the drop clip; carried into
// the western teleport it drops at once. The focus loss saves it lying there, and the next run puts
// it back where it lay.
// The walk past the axe picks up the wood, which opens the wood teleport south-east of the crates
// (it too leads to the stage's first point); the player's reach (a box of half-size 1, turned with
// the player) must stay clear of its zone, so the walk stands west of the crates' line.
TEST_F(CarryItemPackTest, TheAxeDropsACrateThePlayerCarriesItTheButtonLaysItDownAndTheNextRunFindsItThere) {
    Engine::Vector3 laid;
    std::string id;
    {
        CarryRun run(data.Path());
        ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.run.console.Lines());
        EXPECT_FALSE(run.DropButton().GetGameObject().ActiveSelf());

        // Past the axe to the crates: standing by them with the axe, the player strokes them.
        const Engine::Vector3 start = run.Position();
        ASSERT_TRUE(run.WalkThrough({{start.x, 0, 1.5f}, {-7, 0, 1.5f}, {-7, 0, 0}, {-9, 0, 0}, {-9, 0, -1.3f}}))
            << run.Recent() << " at " << run.Position().x << "," << run.Position().z;
        ASSERT_TRUE(run.RunUntil([&] { return run.Lines(ChoppedCrates) > 0; }, 8 * 60))
            << run.Recent() << " at " << run.Position().x << "," << run.Position().z;
        ASSERT_TRUE(run.RunUntil([&] { return !run.Crate().IsNull(); }, 60));
        id = run.CrateId();
        EXPECT_EQ(id.rfind("RUNTIME_RC_CRATES_", 0), 0u) << id;
        EXPECT_EQ(id.size(), std::string("RUNTIME_RC_CRATES_").size() + 5) << id;
        // It falls, then lies within the drop radius of the crates.
        ASSERT_TRUE(run.RunUntil([&] { return !run.World().GetStash<Stages::IsAnimated>().Has(run.Crate()); }, 120));
        EXPECT_LE(Flat(run.CratePosition(), Crates), 2.01f);
        const auto& dynamicObjects = run.Stage()->dynamicObjects;
        ASSERT_EQ(dynamicObjects.size(), 1u);
        EXPECT_EQ(dynamicObjects[0]->id, id);
        EXPECT_EQ(dynamicObjects[0]->prefabRef, "Items/CIT_CRATE");
        EXPECT_EQ(dynamicObjects[0]->tileParentId, "Tile_2");

        // Walking into it carries it: the carry layer is on and the drop button shows.
        if (!run.Carrying()) {
            ASSERT_TRUE(run.WalkInFrom(run.CratePosition(), 0, 1)) << run.Recent();
        }
        run.RunUntil([] { return false; }, 2);
        EXPECT_FLOAT_EQ(run.CarryLayerWeight(), 1.0f);
        EXPECT_TRUE(run.DropButton().GetGameObject().ActiveSelf());
        EXPECT_EQ(run.Lines("Log: [LOG] Добавлен ресурс (CIT_CRATE_ITEM: 1)"), 1);
        EXPECT_EQ(run.run.BootContainer()->Resolve<Units::IPlayerStateRepository>()->GetPlayerUnitState()->carryItemUniqueId,
                  std::optional<std::string>(id));
        // Walk a little away from where it lay (north: the wood teleport lies east).
        run.Stick(0, 1);
        run.RunUntil([] { return false; }, 30);
        run.Stick(0, 0);
        run.RunUntil([] { return false; }, 5);

        // The button lays it one unit ahead once the drop clip has played; clicks after the first
        // do nothing.
        const Engine::Vector3 at = run.Position();
        const Engine::Vector3 forward = run.run.PlayerTransform()->Forward();
        run.DropButton().OnClick().Invoke();
        run.DropButton().OnClick().Invoke();
        run.RunUntil([] { return false; }, 2);
        EXPECT_TRUE(run.Carrying()) << "the drop clip has not played yet";
        ASSERT_TRUE(run.RunUntil([&] { return !run.Carrying(); }, 60));
        EXPECT_FALSE(run.DropButton().GetGameObject().ActiveSelf());
        laid = run.CratePosition();
        EXPECT_NEAR(Flat(laid, at + forward), 0, 0.3f);
        EXPECT_EQ(run.Stage()->droppedCarryItems, std::vector<std::string>{id});
        EXPECT_FALSE(run.run.BootContainer()->Resolve<Units::IPlayerStateRepository>()->GetPlayerUnitState()->carryItemUniqueId);
        std::shared_ptr<World::WorldObjectState> record;
        ASSERT_TRUE(run.Stage()->TryGetObjectState(id, record));
        const auto* crate = dynamic_cast<const Items::CarryItemState*>(record.get());
        ASSERT_NE(crate, nullptr);
        EXPECT_FALSE(crate->isPlaced);
        EXPECT_EQ(crate->position.x, static_cast<int>(laid.x * 1000));
        // Lying next to the player, it is not picked up again during the cooldown.
        run.RunUntil([] { return false; }, 15);
        EXPECT_FALSE(run.Carrying());

        // Carried again into the western teleport, it drops at once, by the teleport.
        run.RunUntil([] { return false; }, 30);
        ASSERT_TRUE(run.WalkInFrom(laid, 0, -1)) << run.Recent();
        const Engine::Vector3 teleport{-12, 0, 0};
        // Where the player last stood carrying it: the teleport moves the player in the frame it drops.
        Engine::Vector3 carriedTo = run.Position();
        run.RunUntil(
            [&] {
                if (!run.Carrying()) {
                    return true;
                }
                carriedTo = run.Position();
                const Engine::Vector3 to = teleport - run.Position();
                const float length = std::hypot(to.x, to.z);
                run.Stick(to.x / length, to.z / length);
                return false;
            },
            600);
        run.Stick(0, 0);
        ASSERT_FALSE(run.Carrying()) << run.Recent();
        EXPECT_LT(Flat(carriedTo, teleport), 3.5f) << "carried up to the teleport";
        EXPECT_GT(Flat(run.Position(), teleport), 5.0f) << "the teleport took the player";
        laid = run.CratePosition();
        EXPECT_LT(Flat(laid, teleport), 3.0f);
        EXPECT_EQ(run.Stage()->droppedCarryItems, std::vector<std::string>{id});
        run.RunUntil([&] { return Flat(run.Position(), teleport) > 5; }, 300);
        run.RunUntil([] { return false; }, 30);
        EXPECT_FALSE(run.Carrying());
        EXPECT_LT(Flat(run.CratePosition(), laid), 0.01f) << "it stays where it dropped";
        run.run.LoseFocus();
        // The files hold it: its record, and the stage's list of dropped ones.
        std::string saved;
        for (const auto& file : std::filesystem::recursive_directory_iterator(data.Path())) {
            if (file.is_regular_file()) {
                std::ifstream in(file.path());
                saved += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            }
        }
        EXPECT_NE(saved.find("\"carryItem\""), std::string::npos);
        EXPECT_NE(saved.find("\"droppedCarryItems\""), std::string::npos);
        EXPECT_NE(saved.find(id), std::string::npos);
    }
    CarryRun next(data.Path());
    ASSERT_TRUE(next.Boot()) << ::testing::PrintToString(next.run.console.Lines());
    ASSERT_TRUE(next.RunUntil([&] { return !next.Crate().IsNull(); }, 120));
    EXPECT_EQ(next.CrateId(), id);
    EXPECT_LT(Flat(next.CratePosition(), laid), 0.01f);
    // The player may arrive next to it and carry it again: the item is then held once.
    next.RunUntil([] { return false; }, 30);
    EXPECT_EQ(next.run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get().GetStash<Items::ItemStorage>().Get(next.Player())
                  .GetItemCount("CIT_CRATE_ITEM"),
              next.Carrying() ? 1 : 0);
    EXPECT_EQ(next.Lines(ChoppedCrates), 0);
}

}  // namespace
}  // namespace Cobbleton

