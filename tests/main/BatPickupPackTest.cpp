/*
 * Plays two runs of the bundled pack over one data folder and checks that a bat picked up from the
 * ground is worn at once, that gold raises the player's level, and that the second run restores
 * both without logging them again. The fixture owns the folder and fills it with an earlier run;
 * the first PackRun boots over it and is destroyed before the second is built. The helpers take
 * the run they should look at, so the checks on one world never read the other. The first run has
 * to lose focus before its save is read, and the second depends on that save.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "combat/attack/AttackComponent.h"
#include "items/components/EquipmentComponents.h"
#include "items/components/WearableConfig.h"
#include "items/records/ItemSourceType.h"
#include "items/storage/ItemStorageAspect.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/leveling/PlayerLeveling.h"
#include "units/player/PlayerComponents.h"
#include "units/wearables/UnitWearableComponent.h"
#include "world/ControlledByPlayer.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;
using Kestrel::Ecs::Entity;
using Testing::PackRun;

const std::string AutoEquipped = "Log: [LOG] Автоэкипировка: EQUIP_BAT";
const std::string BatOn = "Log: [LOG] Надета экипировка: EQUIP_BAT";
// Lines() matches by prefix, so this one also counts every BatOn line: a count of 0 means that no
// item at all was reported as put on.
const std::string AnyOn = "Log: [LOG] Надета экипировка";

// The bat lying east of the start, one run of the bundled pack after another over one data folder.
struct BatPickupPackTest : ::testing::Test {
    // The data member is constructed before this body runs, so the folder is there to write to,
    // and the earlier run is in place before a test builds its first PackRun.
    BatPickupPackTest() { Testing::WriteAnEarlierRun(data); }

    Kestrel::Ecs::World& World(PackRun& run) { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    // Returns the first entity the filter yields. With none the result is a null entity, which
    // Boot turns into a failure.
    Entity Player(PackRun& run) {
        for (const Entity entity : World(run).Filter().With<Units::ControlledByPlayer>().Build()) {
            return entity;
        }
        return {};
    }
    // Runs a frame before it asks, so a condition that already holds still costs one frame. A
    // condition that is constantly false turns the call into a fixed wait of the given number of
    // frames.
    bool RunUntil(PackRun& run, const std::function<bool()>& done, int frames = 600) {
        for (int frame = 0; frame < frames; ++frame) {
            run.engine.RunFrame();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    ::testing::AssertionResult Boot(PackRun& run) {
        run.engine.runtime.GetSceneManager().LoadScene(0);
        run.engine.RunFrame();
        if (!Testing::RunUntilTheFirstStageIsReady(run.engine, run.runner)) {
            return ::testing::AssertionFailure() << "no first stage";
        }
        RunUntil(run, [] { return false; }, 60);
        return Player(run).IsNull() ? ::testing::AssertionFailure() << "no player" : ::testing::AssertionSuccess();
    }
    // rfind with a start of 0 can match at position 0 only, which makes it a test for lines that
    // begin with the prefix.
    long Lines(PackRun& run, const std::string& prefix) {
        const auto& lines = run.console.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }
    // The slot holds an equipment entity, its state component names a template entity, and the id
    // lives on that template. An empty slot, or an entity without that state, gives "", which
    // fails a comparison with a real id.
    std::string WornModel(PackRun& run, Units::WearableSlot slot) {
        const auto& equipment = World(run).GetStash<Units::UnitEquipmentComponent>().Get(Player(run));
        const Entity worn = equipment.GetEquipInSlot(slot);
        const auto* state = worn.IsNull() ? nullptr : World(run).GetStash<Items::EquipmentStateComponent>().TryGet(worn);
        return state != nullptr ? World(run).GetStash<Items::EquipmentTemplate>().Get(state->templateEntity).id : "";
    }
    // Called in both runs, so the restored bat must give exactly the numbers the picked-up one
    // gave.
    void ExpectTheBatsSwing(PackRun& run) {
        const auto& attack = World(run).GetStash<Combat::AttackComponent>().Get(Player(run));
        EXPECT_EQ(attack.damage, 8);
        EXPECT_FLOAT_EQ(attack.speed, 1.1f);
        EXPECT_FLOAT_EQ(attack.range, 1.1f);
        EXPECT_FLOAT_EQ(attack.spread, 55);
    }
    // If the file cannot be opened the text stays empty, and the searches on it fail.
    std::string SavedPlayer() {
        std::ifstream file(data.Path() / "Storage/player-state.json");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    Engine::Testing::TempFolder data;
};

TEST_F(BatPickupPackTest, TheBatIsWornOnPickupTheGoldLevelsThePlayerAndTheNextRunRestoresBothQuietly) {
    {
        // The braces end this run before the next is built, so the second gets its state from the
        // folder and not from objects still in memory.
        PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
        ASSERT_TRUE(Boot(run)) << ::testing::PrintToString(run.console.Lines());
        // The helmet is worn from the first spawn, unreported; the hands are empty.
        EXPECT_EQ(WornModel(run, Units::WearableSlot::Helmet), "EQUIP_HELMET");
        EXPECT_EQ(Lines(run, AnyOn), 0);
        // The starting point for the bat's 1.1: without a weapon the attack speed is 0.
        EXPECT_EQ(World(run).GetStash<Combat::AttackComponent>().Get(Player(run)).speed, 0);

        // East to the bat lying on the start tile.
        run.engine.events.Enqueue(Engine::StickEvent{"left", 1, 0.3f});
        ASSERT_TRUE(RunUntil(run, [&] { return Lines(run, BatOn) > 0; }))
            << ::testing::PrintToString(run.console.Lines());
        run.engine.events.Enqueue(Engine::StickEvent{"left", 0, 0});
        // Thirty more frames give a second report time to appear; the counts of exactly 1 below
        // would catch it.
        RunUntil(run, [] { return false; }, 30);
        EXPECT_EQ(Lines(run, AutoEquipped), 1);
        EXPECT_EQ(Lines(run, BatOn), 1);
        EXPECT_EQ(WornModel(run, Units::WearableSlot::Weapon), "EQUIP_BAT");
        ExpectTheBatsSwing(run);
        const auto& wearables = World(run).GetStash<Units::UnitWearableComponent>().Get(Player(run));
        const auto shown = wearables.GetShownWearable(Units::WearableSlot::Weapon);
        EXPECT_EQ(shown.wearable, World(run).GetStash<Units::UnitEquipmentComponent>().Get(Player(run)).GetEquipInSlot(
                                      Units::WearableSlot::Weapon));
        // Fatal, because the next check dereferences the skin.
        ASSERT_NE(shown.skin.Get(), nullptr) << "the bat shows in hand";
        EXPECT_EQ(shown.skin->GetGameObject().GetTransform().Parent(), wearables.GetHolder("weapon"));

        // 12 gold reach shown level 2; the level view shows it and a bar toward 40.
        const Entity player = Player(run);
        const auto& state = World(run).GetStash<Units::PlayerUnitStateComponent>().Get(player);
        Items::CountedEntityItem gold = World(run).GetStash<Units::PlayerUnitTemplate>().Get(state.template_).levels[1].price;
        ASSERT_EQ(gold.Id(), "RES_GOLD");
        // Counted before the price is added: held + 12 - 12 must come back to held, so gold the
        // player already carried is not touched.
        const int held = World(run).GetStash<Items::ItemStorage>().Get(player).GetItemCount("RES_GOLD");
        World(run).GetAspectFactory<Items::ItemStorageAspect>().Get(player).AddItem(gold, Items::ItemSourceType::Command, {});
        // The stored level counts from 0, so 1 here is the level that the view shows as "2", and
        // its price is levels[1].
        ASSERT_TRUE(RunUntil(run, [&] { return World(run).GetStash<Units::PlayerUnitStateComponent>().Get(player).level == 1; }, 10));
        EXPECT_EQ(World(run).GetStash<Items::ItemStorage>().Get(player).GetItemCount("RES_GOLD"), held)
            << "the level took its 12 gold";
        RunUntil(run, [] { return false; }, 2);
        // The count keeps the loop from passing with no view to check.
        int views = 0;
        for (const Entity view : World(run).Filter().With<Units::PlayerLevelingView>().Build()) {
            ++views;
            const auto& shownLevel = World(run).GetStash<Units::PlayerLevelingView>().Get(view);
            ASSERT_NE(shownLevel.levelText.Get(), nullptr);
            EXPECT_EQ(shownLevel.levelText->GetText(), "2");
            ASSERT_NE(shownLevel.expSlider.Get(), nullptr);
            EXPECT_FLOAT_EQ(shownLevel.expSlider->MaxValue(), 40);
            EXPECT_FLOAT_EQ(shownLevel.expSlider->Value(),
                            static_cast<float>(World(run).GetStash<Items::ItemStorage>().Get(player).GetItemCount("RES_GOLD")))
                << "the bar holds what is left of the gold";
        }
        EXPECT_EQ(views, 1);

        // Losing focus makes the run save, so the file is read after this call and not before.
        run.LoseFocus();
        const std::string saved = SavedPlayer();
        // The \b after the 1 keeps a level such as 10 or 12 from matching.
        EXPECT_TRUE(std::regex_search(saved, std::regex(R"("level":\s*1\b)"))) << saved;
        EXPECT_NE(saved.find("\"previouslyAddedEquipmentIds\""), std::string::npos) << saved;
        EXPECT_NE(saved.find("EQUIP_BAT"), std::string::npos) << saved;
        EXPECT_NE(saved.find("EQUIP_HELMET"), std::string::npos) << saved;
    }
    {
        PackRun next{COBBLETON_ASSETS_DIR, data.Path()};
        ASSERT_TRUE(Boot(next)) << ::testing::PrintToString(next.console.Lines());
        // No gold is added in this run, so the level can only come from the save.
        EXPECT_EQ(World(next).GetStash<Units::PlayerUnitStateComponent>().Get(Player(next)).level, 1);
        EXPECT_EQ(WornModel(next, Units::WearableSlot::Weapon), "EQUIP_BAT");
        EXPECT_EQ(WornModel(next, Units::WearableSlot::Helmet), "EQUIP_HELMET");
        ExpectTheBatsSwing(next);
        EXPECT_EQ(Lines(next, AnyOn), 0) << "the restore is neither logged nor reported";
        EXPECT_EQ(Lines(next, AutoEquipped), 0);
    }
}

}  // namespace
}  // namespace Cobbleton
