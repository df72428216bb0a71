/*
 * Drives the player's unit through the first stage with stick input and checks hints, inventory,
 * opened tiles, the map and the finished bridge on the way. Walk holds the stick until a condition
 * on the position is met, RunUntil waits for effects that take more frames, and the other helpers
 * read the ECS world, the scene, the inventory or the console log. The test is one continuous
 * route: every leg starts where the previous one stopped and relies on what was gathered or opened
 * before, so legs cannot be reordered or dropped.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "items/components/InventoryModel.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Texture.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "stages/components/ContextBalloonComponent.h"
#include "stages/map/IMapService.h"
#include "stages/map/MapData.h"
#include "ui/balloons/Balloons.h"
#include "world/ControlledByPlayer.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;
using Kestrel::Ecs::Entity;
using Testing::PackRun;

// Keeps the events in order of arrival as pairs of object id and animation flag, so one comparison
// covers order, ids and flags.
struct BuiltRecorder {
    void OnBuilt(const Quest::BuildObjectEvent& event) { built.emplace_back(event.ObjectId, event.isAnimationDone); }
    std::vector<std::pair<std::string, bool>> built;
};

// The first stage of the bundled pack walked as the demo walks it, by the player's own unit.
struct DemoWalkPackTest : ::testing::Test {
    DemoWalkPackTest() { Testing::WriteAnEarlierRun(data); }

    Kestrel::Ecs::World& World() { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    // Gives the first entity the player controls, or a null entity if there is none, which Boot
    // reports as a failure.
    Entity Player() {
        for (const Entity entity : World().Filter().With<Units::ControlledByPlayer>().Build()) {
            return entity;
        }
        return {};
    }
    Engine::Vector3 Position() { return run.PlayerTransform()->Position(); }
    // Runs a frame before each check, so at least one frame passes even if the condition already
    // holds. With a condition that is never true it is a plain wait, as in RunUntil([] { return
    // false; }, 60).
    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        for (int frame = 0; frame < frames; ++frame) {
            run.engine.RunFrame();
            ++frameCount;
            if (done()) {
                return true;
            }
        }
        return false;
    }
    // The event is only queued here; the unit cannot react before a later frame runs.
    void Stick(float x, float y) { run.engine.events.Enqueue(Engine::StickEvent{"left", x, y}); }
    // Holds the stick until `reached`, then lets go (the frame count is the demo script's clock).
    ::testing::AssertionResult Walk(float x, float y, const std::function<bool(Engine::Vector3)>& reached,
                                    const char* where) {
        Stick(x, y);
        const bool arrived = RunUntil([&] { return reached(Position()); });
        // The stick is released even when the target was not reached, and one more frame runs so
        // the release is handled before the caller goes on.
        Stick(0, 0);
        run.engine.RunFrame();
        ++frameCount;
        if (!arrived) {
            return ::testing::AssertionFailure() << "never reached " << where << ", at " << Position().x << ", "
                                                 << Position().z;
        }
        return ::testing::AssertionSuccess();
    }
    // Counts lines that begin with the prefix: rfind with position 0 can match only at the start
    // of the line.
    long Lines(const std::string& prefix) {
        const auto& lines = run.console.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }
    // Looks the component up afresh on each call, so checks inside a wait see the current state.
    // It needs an existing player entity.
    const Stages::ContextBalloonComponent& Balloon() {
        return World().GetStash<Stages::ContextBalloonComponent>().Get(Player());
    }
    // The balloons of a type shown under the anchor named `anchor` of the object named `owner`.
    template <class T>
    std::vector<T*> BalloonsAt(const std::string& owner, const std::string& anchor) {
        std::vector<T*> all;
        Engine::GameObject::FindObjectsOfType(all, false);
        std::vector<T*> at;
        for (T* balloon : all) {
            // Both levels must match directly, balloon under anchor under owner, because different
            // owners can have anchors of the same name, as WestSign and EastSign do.
            const Engine::Transform* parent = balloon->GetTransform().Parent();
            if (parent != nullptr && parent->GetGameObject().Name() == anchor && parent->Parent() != nullptr &&
                parent->Parent()->GetGameObject().Name() == owner) {
                at.push_back(balloon);
            }
        }
        return at;
    }
    std::vector<int> WoodPrice(const std::vector<Ui::PriceBalloon*>& balloons) {
        std::vector<int> counts;
        for (const auto* balloon : balloons) {
            // A balloon without price views adds nothing, so the result can be shorter than the
            // list of balloons.
            if (balloon->PriceViews() != nullptr) {
                for (const auto& [id, view] : *balloon->PriceViews()) {
                    counts.push_back(view->Price().count);
                }
            }
        }
        return counts;
    }
    int Held(const std::string& id) {
        return run.BootContainer()->Resolve<Items::InventoryModel>()->GetItemCount(id);
    }
    ::testing::AssertionResult Boot() {
        run.engine.runtime.GetSceneManager().LoadScene(0);
        run.engine.RunFrame();
        if (!Testing::RunUntilTheFirstStageIsReady(run.engine, run.runner)) {
            return ::testing::AssertionFailure() << "no first stage";
        }
        // Lets the stage settle for 60 frames. They go through RunUntil and so count in
        // frameCount, unlike the loading frames before them.
        RunUntil([] { return false; }, 60);
        return Player().IsNull() ? ::testing::AssertionFailure() << "no player" : ::testing::AssertionSuccess();
    }

    // Declared before run, which takes its path on construction and is destroyed first.
    Engine::Testing::TempFolder data;
    PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
    int frameCount = 0;
};

TEST_F(DemoWalkPackTest, TheWalkShowsTheHintsGathersTheWoodPaysTheTileOpenAndBuildsTheBridge) {
    ASSERT_TRUE(Boot()) << ::testing::PrintToString(run.console.Lines());
    auto map = run.BootContainer()->Resolve<Stages::IMapService>();
    // The comparison includes the order: tiles opened later appear at the end, first Tile_3 and
    // Tile_4, then Tile_5.
    EXPECT_EQ(map->OpenedTilesId(), (std::vector<std::string>{"Tile_1", "Tile_2", "Tile_7"}));
    // The wood teleport's price balloon shows the wood still missing.
    EXPECT_EQ(WoodPrice(BalloonsAt<Ui::PriceBalloon>("Teleport_Wood", "Balloon")), std::vector<int>{3});

    // South-west to stand by the wood teleport while it is locked: its condition's hint.
    ASSERT_TRUE(Walk(-0.6f, -0.8f, [](Engine::Vector3 at) { return at.z < -2.2f; }, "the wood teleport"));
    ASSERT_TRUE(RunUntil([&] { return Balloon().isShown; }, 60));
    EXPECT_EQ(Balloon().view->CurrentHintType(), Stages::HintType::Default);

    // North, then west over the wood (3) and the axe: the teleport opens and its balloon goes.
    ASSERT_TRUE(Walk(0, 1, [](Engine::Vector3 at) { return at.z > -0.1f; }, "the path"));
    ASSERT_TRUE(Walk(-1, 0, [](Engine::Vector3 at) { return at.x < -6.4f; }, "the axe"));
    // The three wood match the 3 on the price balloon. They are still held after the teleport
    // opens, so that price is a condition and not a payment.
    EXPECT_EQ(Held("RES_WOOD"), 3);
    EXPECT_TRUE(BalloonsAt<Ui::PriceBalloon>("Teleport_Wood", "Balloon").empty());
    EXPECT_EQ(map->OpenedTilesId(), (std::vector<std::string>{"Tile_1", "Tile_2", "Tile_7", "Tile_3", "Tile_4"}));

    // North between the trees: one is felled for 6 more.
    ASSERT_TRUE(Walk(0, 1, [](Engine::Vector3 at) { return at.z > 1.7f; }, "the trees"));
    // 3 wood in hand plus 6 from the tree makes 9. Felling takes time, so up to 480 frames are
    // allowed.
    ASSERT_TRUE(RunUntil([&] { return Held("RES_WOOD") >= 9; }, 8 * 60)) << Held("RES_WOOD");
    RunUntil([] { return false; }, 60);

    // West to the oak (a tree for the axe's second level), short of the western teleport's reach: idle
    // by it, the axe's upgrade hint shows after 1.5 s, and not before.
    ASSERT_TRUE(Walk(-1, 0, [](Engine::Vector3 at) { return at.x < -8.6f; }, "the oak"));
    // At sixty frames a second 1.5 s is 90 frames: the hint must be absent after these 60 and
    // appear within the next 60.
    RunUntil([] { return false; }, 60);
    EXPECT_FALSE(Balloon().isShown) << "the hint waits for 1.5 s of idle contact";
    ASSERT_TRUE(RunUntil([&] { return Balloon().isShown; }, 60)) << Position().x << ", " << Position().z;
    EXPECT_EQ(Balloon().view->CurrentHintType(), Stages::HintType::Detailed);
    ASSERT_NE(Balloon().view->caption.Get(), nullptr);
    EXPECT_EQ(Balloon().view->caption->StringReference().Arguments(),
              (std::vector<Engine::LocalizedArgument>{Engine::LocalizedArgument(2)}))
        << "the caption names the level the oak asks for";
    RunUntil([] { return false; }, 30);

    // South-west into the western teleport, to Point1; north into the priced tile's zone.
    ASSERT_TRUE(Walk(-0.6f, -0.8f, [&](Engine::Vector3) { return Lines("Log: [LOG] LOC_1 (Tile_2): Телепорт внутри стейджа в Point1") > 0; },
                     "the western teleport"));
    EXPECT_FALSE(Balloon().isShown);
    RunUntil([] { return false; }, 30);
    ASSERT_TRUE(Walk(0, 1, [](Engine::Vector3 at) { return at.z > 7.3f; }, "the priced tile's zone"));
    ASSERT_TRUE(RunUntil([&] { return Lines("Log: [LOG] Открыт тайл Tile_5 на локации LOC_1") > 0; }, 3 * 60))
        << ::testing::PrintToString(run.console.Lines());
    // The tile is paid in parts of 2, 3 and 4, which add up to the 9 wood gathered. Each removal
    // must be logged exactly once.
    for (const char* paid : {"2", "3", "4"}) {
        EXPECT_EQ(Lines(std::string("Log: [LOG] Удален ресурс (RES_WOOD: ") + paid + "), свободное место в инвентаре: "), 1)
            << paid;
    }
    EXPECT_EQ(map->OpenedTilesId(), (std::vector<std::string>{"Tile_1", "Tile_2", "Tile_7", "Tile_3", "Tile_4", "Tile_5"}));

    // The map paints exactly the open tiles' parts; the player's pixel is in the part under it.
    map->UpdateRuntimeTexture();
    auto& mapData = *map->GetMapData();
    const auto& logic = mapData.LogicTexture();
    const auto& texture = map->RuntimeTexture();
    int painted = 0;
    for (int y = 0; y < texture->Height(); ++y) {
        for (int x = 0; x < texture->Width(); ++x) {
            for (const std::string& tile : map->OpenedTilesId()) {
                // The logic texture marks a tile's area by colour. Where that colour belongs to an
                // open tile, the runtime texture must show the same pixel as the visual texture.
                if (Stages::ColorsEqual(logic->GetPixel(x, y), mapData.FindLogic(tile)->subLogicData.front().Color())) {
                    ++painted;
                    EXPECT_TRUE(Stages::ColorsEqual(texture->GetPixel(x, y), mapData.VisualTexture()->GetPixel(x, y)));
                }
            }
        }
    }
    // The sum is 864 + 1280 + 576 = 2720 pixels: 36 by 24 for Tile_1, four parts of 20 by 16, and
    // 36 by 16 for Tile_5.
    EXPECT_EQ(painted, 36 * 24 + 4 * 20 * 16 + 36 * 16) << "Tile_1, Tile_2 to Tile_4, Tile_7 and Tile_5";
    const auto icon = map->GetPlayerIconData();
    const auto& start = mapData.FindLogic("Tile_1")->subLogicData.front();
    // The icon's coordinates index the logic texture directly, and the colour there must be that
    // of Tile_1, where the unit now stands.
    EXPECT_TRUE(Stages::ColorsEqual(logic->GetPixel(icon.X(), icon.Y()), start.Color())) << icon.X() << ", " << icon.Y();

    // Tile_5 open, Tile_6's constraint is met: a hint balloon with the signal's icon at each anchor.
    RunUntil([] { return false; }, 60);
    for (const char* sign : {"WestSign", "EastSign"}) {
        SCOPED_TRACE(sign);
        const auto balloons = BalloonsAt<Ui::HintBalloon>(sign, "ConditionBalloon");
        // The exact count comes first because the next lines read balloons[0].
        ASSERT_EQ(balloons.size(), 1u);
        ASSERT_NE(balloons[0]->SignalViews(), nullptr);
        EXPECT_EQ(balloons[0]->SignalViews()->size(), 1u);
        EXPECT_TRUE(balloons[0]->SignalViews()->contains("SIGNAL_BRIDGE"));
    }

    // East into the bridge site: the gold pays 2, 2; the site reports, then the bridge is built.
    BuiltRecorder recorder;
    auto bus = run.BootContainer()->Resolve<Quest::QuestEventHandler>();
    // Subscribed before the walk starts, so that an event sent on the way to the site is recorded
    // too.
    bus->Subscribe<&BuiltRecorder::OnBuilt>(&recorder);
    ASSERT_GE(Held("RES_GOLD"), 4);
    // Taken before any payment, so the check after the build measures only what the bridge cost.
    const int gold = Held("RES_GOLD");
    ASSERT_TRUE(Walk(1, -0.45f, [](Engine::Vector3 at) { return at.x > 6.6f; }, "the bridge site"));
    // Waits for both events, since the bridge reports later than the site does.
    ASSERT_TRUE(RunUntil([&] { return recorder.built.size() >= 2; }, 3 * 60))
        << ::testing::PrintToString(run.console.Lines());
    bus->Unsubscribe<&BuiltRecorder::OnBuilt>(&recorder);
    // The site comes first with its animation flag false, then the bridge with the flag true.
    EXPECT_EQ(recorder.built, (std::vector<std::pair<std::string, bool>>{{"SITE_BRIDGE", false}, {"WO_BRIDGE", true}}));
    // Two removals of 2 gold make the 4 that the held amount must have dropped by.
    EXPECT_EQ(Lines("Log: [LOG] Удален ресурс (RES_GOLD: 2), свободное место в инвентаре: "), 2);
    EXPECT_EQ(Held("RES_GOLD"), gold - 4);
    auto* bridge = Engine::GameObject::Find("WO_BRIDGE");
    ASSERT_NE(bridge, nullptr) << "the bridge shows";
    EXPECT_EQ(Engine::GameObject::Find("SITE_BRIDGE"), nullptr) << "the site hides itself";
}

}  // namespace
}  // namespace Cobbleton
