/*
 * Walks the player's unit over the start tile and checks its two zones: the bridge site, which
 * takes gold and is saved, and the teleport home, which asks before it loads another stage.
 * Movement goes in as stick events and window choices as taps, while results are read from the
 * inventory, quest events, log lines and the saved stage file. The bridge tests use two PackRun
 * instances one after the other on the same data folder, so what the second one sees has passed
 * through the save.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "main/PackBoot.h"
#include "main/PackRescue.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "stages/CurrentStageProvider.h"
#include "ui/screens/equipment/NewEquipmentWindow.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton {
namespace {

using Testing::DismissNewEquipment;

namespace Engine = Kestrel::Engine;
using Kestrel::Ecs::Entity;
using Testing::PackRun;

// Zone centres on the start tile, in world space.
constexpr float SiteX = 8, SiteZ = 3;
// The two zones share their x and lie 5.5 units apart in z, well beyond WalkTo's default reach of
// 0.4, so arriving at one centre is not arriving at the other.
constexpr float HomeTeleportX = 8, HomeTeleportZ = -2.5f;
// The teleport window's buttons on the 1920 x 1080 screen (y up): the close cross and accept.
constexpr float CloseX = 1310, CloseY = 790;
// Horizontally centred: 960 is half of the 1920 pixel width.
constexpr float AcceptX = 960, AcceptY = 360;

// Keeps the reports in order as pairs of object id and animation flag. A finished build is
// expected to report at least twice, so the tests wait for two entries and not for the first.
struct BuiltRecorder {
    void OnBuilt(const Quest::BuildObjectEvent& event) { built.emplace_back(event.ObjectId, event.isAnimationDone); }
    std::vector<std::pair<std::string, bool>> built;
};

// The start tile's own objects walked by the player's unit: the bridge site and the teleport home.
struct StartTilePackTest : ::testing::Test {
    StartTilePackTest() { Testing::WriteAnEarlierRun(data); }

    // Resolves the world afresh on each call, so it follows the run it is given and holds nothing
    // between runs.
    static Kestrel::Ecs::World& World(PackRun& run) { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    static std::shared_ptr<Items::InventoryModel> Inventory(PackRun& run) {
        return run.BootContainer()->Resolve<Items::InventoryModel>();
    }
    static int Held(PackRun& run, const char* item) { return Inventory(run)->GetItemCount(item); }
    // Sets the gold the player holds (below the 12 a level-up would take); its template is loaded
    // by the bridge site's price.
    static void HoldGold(PackRun& run, int count) {
        // Works on the difference: with 2 held and 6 wanted it adds 4, with 10 held it removes 4.
        const int held = Held(run, "RES_GOLD");
        if (held > count) {
            Inventory(run)->RemoveItem("RES_GOLD", held - count, Items::SpendResourceType::Craft, std::nullopt, false);
            return;
        }
        Kestrel::Ecs::World& world = World(run);
        // Adding needs the template entity, so the world is searched for it by id. Removing goes
        // by id alone and has already returned.
        for (const Entity item : world.Filter().With<Items::ItemTemplate>().Build()) {
            if (world.GetStash<Items::ItemTemplate>().Get(item).id == "RES_GOLD") {
                // With the wanted count already held nothing is added, but the search still ends
                // here without a failure.
                if (count > held) {
                    Inventory(run)->AddItem(Items::CountedEntityItem(item, count - held), Items::ItemSourceType::Command, {});
                }
                return;
            }
        }
        // Reached when the walk over the templates finds no gold. The failure is recorded without
        // stopping the test, so later gold checks may fail as a consequence.
        ADD_FAILURE() << "no gold template";
    }
    // Checks the condition after each frame and not before the first, so at least one frame runs
    // even if it already holds. With a condition that is constantly false it serves as a plain
    // wait for the given number of frames.
    static bool RunUntil(PackRun& run, const std::function<bool()>& done, int frames = 600) {
        for (int frame = 0; frame < frames; ++frame) {
            run.engine.RunFrame();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    // Steers the stick toward (x, z) until the unit stands within `near` of it, then lets go.
    // The bat on the start tile, picked up on the way, shows its new-equipment window: close it, as a
    // player would, so that the windows this test waits for can open.
    static ::testing::AssertionResult WalkTo(PackRun& run, float x, float z, float near = 0.4f) {
        for (int frame = 0; frame < 900; ++frame) {
            DismissNewEquipment();
            Engine::Transform* player = run.PlayerTransform();
            // Without a player there is nothing to steer yet; the frame still counts toward the
            // limit of 900.
            if (player == nullptr) {
                run.engine.RunFrame();
                continue;
            }
            // Measures on the ground plane and leaves height out, so a slope does not keep the
            // unit from arriving.
            const float dx = x - player->Position().x;
            const float dz = z - player->Position().z;
            const float length = std::sqrt(dx * dx + dz * dz);
            // Returning here also keeps the division below away from a zero length. An offset of
            // 0.3 and 0.2 gives about 0.36, which is within the default 0.4.
            if (length < near) {
                // The stick keeps its last value until told otherwise, so it is centred and a
                // frame is run to let the unit take the stop.
                run.engine.events.Enqueue(Engine::StickEvent{"left", 0, 0});
                run.engine.RunFrame();
                return ::testing::AssertionSuccess();
            }
            // Scaled to length 1 so that the stick is at full tilt at any distance: an offset of 3
            // and 4 becomes 0.6 and 0.8. The direction is worked out anew each frame and so
            // corrects for drift.
            run.engine.events.Enqueue(Engine::StickEvent{"left", dx / length, dz / length});
            run.engine.RunFrame();
        }
        // Looked up again for the message, as the player may be gone; NAN then stands in for the
        // position.
        Engine::Transform* player = run.PlayerTransform();
        return ::testing::AssertionFailure() << "never reached " << x << ", " << z << "; at "
                                             << (player ? player->Position().x : NAN) << ", "
                                             << (player ? player->Position().z : NAN);
    }
    // Counts lines that contain the text, not occurrences. The log accumulates over the run, so a
    // second event of a kind is awaited as a count of 2.
    static long Lines(PackRun& run, const std::string& text) {
        const auto& lines = run.console.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    static void Tap(PackRun& run, float x, float y) {
        for (const auto phase : {Engine::TouchPhase::Began, Engine::TouchPhase::Ended}) {
            run.engine.events.Enqueue(Engine::TouchEvent{3, phase, x, y});
            run.engine.RunFrame();
        }
    }
    // An empty string means that no stage is current, which differs from the ids compared in the
    // tests.
    static std::string CurrentStage(PackRun& run) {
        const auto current = run.BootContainer()->Resolve<Stages::CurrentStageProvider>()->Id();
        return current ? *current : std::string();
    }
    // A file that is missing gives an empty string, so the pattern checks fail and do not throw.
    // Call it after LoseFocus, which the tests use to have the stage written.
    std::string SavedStage() {
        std::ifstream file(data.Path() / "Storage/stages/LOC_1.json");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    Engine::Testing::TempFolder data;
};

// Stops just before the amount, so it matches a payment of any size; a test that cares about the
// amount appends it with the closing bracket.
constexpr const char* GoldPaid = "Удален ресурс (RES_GOLD: ";

TEST_F(StartTilePackTest, ABuiltBridgeSiteIsSavedAndTheNextRunStandsItBuiltWithoutPayingAgain) {
    {
        // The block ends this run before the next one boots on the same folder, so nothing is
        // carried over in memory.
        PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
        ASSERT_TRUE(run.Boot());
        // More than the price of 4, so the site can be paid in full and 2 gold remain.
        HoldGold(run, 6);
        const int gold = Held(run, "RES_GOLD");
        BuiltRecorder recorder;
        auto bus = run.BootContainer()->Resolve<Quest::QuestEventHandler>();
        bus->Subscribe<&BuiltRecorder::OnBuilt>(&recorder);
        ASSERT_TRUE(WalkTo(run, SiteX, SiteZ));
        ASSERT_TRUE(RunUntil(run, [&] { return recorder.built.size() >= 2; }, 3 * 60))
            << ::testing::PrintToString(run.console.Lines());
        // The bus was given the address of a local recorder, so it has to be released before the
        // recorder goes out of scope.
        bus->Unsubscribe<&BuiltRecorder::OnBuilt>(&recorder);
        EXPECT_EQ(Held(run, "RES_GOLD"), gold - 4);
        ASSERT_NE(Engine::GameObject::Find("WO_BRIDGE"), nullptr);

        run.LoseFocus();
        const std::string saved = SavedStage();
        // The pattern allows any whitespace but fixes the order of the fields, so a reordered save
        // would not match.
        EXPECT_TRUE(std::regex_search(
            saved, std::regex(R"("type":\s*"constructionSite",\s*"modelId":\s*"SITE_BRIDGE",\s*"uniqueId":\s*"LOC_1_site_bridge",\s*"costPaid":\s*\{\s*"RES_GOLD":\s*4\s*\})")))
            << saved;
    }
    {
        PackRun next{COBBLETON_ASSETS_DIR, data.Path()};
        ASSERT_TRUE(next.Boot());
        BuiltRecorder recorder;
        auto bus = next.BootContainer()->Resolve<Quest::QuestEventHandler>();
        bus->Subscribe<&BuiltRecorder::OnBuilt>(&recorder);
        auto* bridge = Engine::GameObject::Find("WO_BRIDGE");
        ASSERT_NE(bridge, nullptr) << "the bridge stands from the start";
        EXPECT_TRUE(bridge->ActiveInHierarchy());
        EXPECT_EQ(Engine::GameObject::Find("SITE_BRIDGE"), nullptr) << "the site stays hidden";

        // The player can afford the bridge again, so an unchanged amount shows that nothing was
        // charged and not that gold was lacking.
        HoldGold(next, 6);
        const int gold = Held(next, "RES_GOLD");
        ASSERT_TRUE(WalkTo(next, SiteX, SiteZ));
        // Stands in the zone for 60 frames, giving a wrong second payment time to happen.
        RunUntil(next, [] { return false; }, 60);
        bus->Unsubscribe<&BuiltRecorder::OnBuilt>(&recorder);
        EXPECT_EQ(Held(next, "RES_GOLD"), gold) << "nothing is paid again";
        EXPECT_EQ(Lines(next, GoldPaid), 0);
        EXPECT_TRUE(recorder.built.empty()) << "nothing is reported again";
    }
}

TEST_F(StartTilePackTest, AHalfPaidSiteResumesWithWhatIsLeft) {
    {
        PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
        ASSERT_TRUE(run.Boot());
        // Only 2 of the 4 gold: the first payment takes them and the site waits for the rest.
        HoldGold(run, 2);
        ASSERT_TRUE(WalkTo(run, SiteX, SiteZ));
        // Zero gold is the sign that the partial payment was taken; no built event can be awaited
        // here.
        ASSERT_TRUE(RunUntil(run, [&] { return Held(run, "RES_GOLD") == 0; }, 60));
        run.LoseFocus();
        EXPECT_TRUE(std::regex_search(SavedStage(), std::regex(R"("costPaid":\s*\{\s*"RES_GOLD":\s*2\s*\})")))
            << SavedStage();
    }
    {
        PackRun next{COBBLETON_ASSETS_DIR, data.Path()};
        ASSERT_TRUE(next.Boot());
        // Unlike after a full payment, the site object is present in the next run.
        EXPECT_NE(Engine::GameObject::Find("SITE_BRIDGE"), nullptr) << "still to be built";
        BuiltRecorder recorder;
        auto bus = next.BootContainer()->Resolve<Quest::QuestEventHandler>();
        bus->Subscribe<&BuiltRecorder::OnBuilt>(&recorder);
        // Of the 5 gold the site should take 2 and leave 3; had the first payment been forgotten,
        // it would take 4.
        HoldGold(next, 5);
        const int gold = Held(next, "RES_GOLD");
        ASSERT_TRUE(WalkTo(next, SiteX, SiteZ));
        ASSERT_TRUE(RunUntil(next, [&] { return recorder.built.size() >= 2; }, 3 * 60))
            << ::testing::PrintToString(next.console.Lines());
        bus->Unsubscribe<&BuiltRecorder::OnBuilt>(&recorder);
        EXPECT_EQ(Held(next, "RES_GOLD"), gold - 2) << "only the 2 left are paid";
        // One payment line for exactly 2 shows that the remainder was taken in a single step.
        EXPECT_EQ(Lines(next, std::string(GoldPaid) + "2)"), 1);
    }
}

TEST_F(StartTilePackTest, TheTeleportHomeAsksFirstDecliningKeepsThePlayerAcceptingLoadsTheHome) {
    PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
    ASSERT_TRUE(run.Boot());
    const auto opened = [&] { return Lines(run, "UI: Открыто окно телепортации"); };

    ASSERT_TRUE(WalkTo(run, HomeTeleportX, HomeTeleportZ));
    // The comma expression closes a new-equipment window on each frame and then yields the
    // comparison, so such a window cannot hold up the teleport one.
    ASSERT_TRUE(RunUntil(run, [&] { return DismissNewEquipment(), opened() == 1; }, 60))
        << ::testing::PrintToString(run.console.Lines());
    // The window's opening animation ends before its buttons take taps.
    RunUntil(run, [] { return false; }, 60);
    Tap(run, CloseX, CloseY);
    ASSERT_TRUE(RunUntil(run, [&] { return Lines(run, "UI: Окно телепортации - Отклонить") == 1; }, 30));
    RunUntil(run, [] { return false; }, 60);
    EXPECT_EQ(CurrentStage(run), "LOC_1");
    ASSERT_NE(run.PlayerTransform(), nullptr);
    // The margin is wider than the 0.4 of the walk, because the unit may coast a little after the
    // stick is released.
    EXPECT_NEAR(run.PlayerTransform()->Position().x, HomeTeleportX, 1.5f) << "the player stays where it stood";
    EXPECT_EQ(opened(), 1) << "standing on in the zone asks nothing more";

    // Out of the zone and in again: asked again, accepted, the train loads.
    ASSERT_TRUE(WalkTo(run, HomeTeleportX - 4, HomeTeleportZ + 3));
    ASSERT_TRUE(WalkTo(run, HomeTeleportX, HomeTeleportZ));
    ASSERT_TRUE(RunUntil(run, [&] { return opened() == 2; }, 60)) << ::testing::PrintToString(run.console.Lines());
    RunUntil(run, [] { return false; }, 60);
    Tap(run, AcceptX, AcceptY);
    EXPECT_TRUE(RunUntil(run, [&] { return Lines(run, "UI: Окно телепортации - Принять") == 1; }, 30));
    // The stage id is tested first, so the world's readiness is asked for once the home is
    // current. Both are needed: the id alone does not mean that the world is ready.
    ASSERT_TRUE(RunUntil(run, [&] {
        return CurrentStage(run) == "LOC_HOME" && run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->IsWorldReady();
    })) << ::testing::PrintToString(run.console.Lines());
    EXPECT_EQ(run.PlayerTransform(), nullptr) << "the home has no walking character";
}

}  // namespace
}  // namespace Cobbleton
