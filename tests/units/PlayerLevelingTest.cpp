/*
 * Runs the levelling systems on one player with a gold storage and a price list, and checks the
 * level, the gold left and the marks raised. MakePlayer() builds the player, the creation mark or
 * StorageChanged() starts a check, and running the world carries it out. A probe within the system
 * order notes the level-up frames as they pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "combat/health/HealthRegenerationComponent.h"
#include "combat/modifications/AddModifications.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "units/Unit.h"
#include "units/leveling/PlayerLeveling.h"
#include "units/player/PlayerComponents.h"
#include "units/stats/StatsComponents.h"
#include "world/WorldTestSupport.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;

// Lets a test look into the world between two systems, a point that cannot be reached from outside
// a running frame.
class Probe final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    explicit Probe(std::function<void(Kestrel::Ecs::World&)> action) : action_(std::move(action)) {}
    void OnAwake() override {}
    void OnUpdate(float) override { action_(*World()); }

private:
    std::function<void(Kestrel::Ecs::World&)> action_;
};

class PlayerLevelingTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<PlayerLevelingSystem>());
        group->AddSystem(std::make_shared<PlayerChangeLevelSystem>());
        // The place matters: behind the systems that change the level and ahead of tracking and
        // clean-up. player is read when the probe runs, so it is the one made last.
        group->AddSystem(std::make_shared<Probe>([this](Kestrel::Ecs::World& w) {
            if (const auto* frame = w.GetStash<PlayerLevelUpFrame>().TryGet(player)) {
                frames.push_back(frame->newLevel.stats.attack);
            }
        }));
        group->AddSystem(std::make_shared<PlayerLevelingTrackSystem>());
        group->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        world->AddSystemsGroup(0, group);
        Testing::RunFrame(*world);
        gold = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(gold, Items::ItemTemplate{"RES_GOLD"});
    }
    void TearDown() override { world->Dispose(); }

    // Level i has attack i, so a frame names the level it carries.
    void MakePlayer(std::vector<int> prices, int held, bool created = false) {
        // prices[i] is the cost of reaching level i, so the list also sets the number of levels,
        // and its first entry belongs to the level the player starts on. The regeneration is i +
        // 0.5, which tells it from the attack value.
        PlayerUnitTemplate levels;
        for (std::size_t i = 0; i < prices.size(); ++i) {
            PlayerUnitTemplate::Level level;
            level.price = Items::CountedEntityItem(gold, prices[i]);
            level.stats.attack = static_cast<int>(i);
            level.idleHealthRegen = static_cast<float>(i) + 0.5f;
            levels.levels.push_back(std::move(level));
        }
        const Entity kind = world->CreateEntity();
        world->GetStash<PlayerUnitTemplate>().Set(kind, std::move(levels));
        player = world->CreateEntity();
        world->GetStash<PlayerUnitStateComponent>().Set(player, {"player", 0, kind});
        world->GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
        world->GetStash<Combat::HealthRegenerationComponent>().Set(player, {});
        if (held > 0) {
            Storage().AddItem(gold, held);
        }
        // The creation mark gets the level checked in the first frame, with no storage change and
        // no wait for a request.
        if (created) {
            world->GetStash<UnitCreatedFrame>().Set(player, {});
        }
    }
    Items::ItemStorage& Storage() { return world->GetStash<Items::ItemStorage>().Get(player); }
    // The stored level counts from 0; the view data shows it plus 1.
    int Level() { return world->GetStash<PlayerUnitStateComponent>().Get(player).level; }
    void StorageChanged() {
        world->GetStash<Items::ItemStorageChangedFrame>().Set(player, Items::ItemStorageChangedFrame::Create());
    }

    std::shared_ptr<Kestrel::Ecs::World> world;
    Entity gold;
    Entity player;
    std::vector<int> frames;
};

// 35 gold pays 10 for level 1 and 20 for level 2; the 5 left are short of 40, so the climb ends
// there. Two steps still raise a single frame.
TEST_F(PlayerLevelingTest, OneCheckClimbsWhileTheBackpackPaysAndRaisesOneFrame) {
    MakePlayer({0, 10, 20, 40}, 35);
    StorageChanged();
    Testing::RunFrame(*world);
    EXPECT_TRUE(world->GetStash<PlayerLevelUpRequest>().Has(player)) << "handled in the next frame";
    EXPECT_EQ(Level(), 0);

    Testing::RunFrame(*world);
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(Storage().GetItemCount("RES_GOLD"), 5);
    EXPECT_EQ(frames, std::vector<int>{2}) << "one frame with the record of the level reached";
    EXPECT_FALSE(world->GetStash<PlayerLevelUpRequest>().Has(player));
    EXPECT_FLOAT_EQ(world->GetStash<Combat::HealthRegenerationComponent>().Get(player).idleRegeneration, 2.5f);
}

// 12 gold buys level 1 exactly and leaves nothing toward 40. With no gold the free level is taken
// and the price of 5 stops the climb. 11 is one short.
TEST_F(PlayerLevelingTest, ThePlayerLevelsInItsCreationFrameAndAFreeLevelNeedsNothing) {
    struct Case {
        const char* what;
        std::vector<int> prices;
        int held;
        int level;
    };
    const Case cases[] = {
        {"created rich enough", {0, 12, 40}, 12, 1},
        {"a price of 0 is free", {0, 0, 5}, 0, 1},
        {"not enough", {0, 12}, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frames.clear();
        MakePlayer(c.prices, c.held, true);
        Testing::RunFrame(*world);
        EXPECT_EQ(Level(), c.level);
        EXPECT_EQ(frames.size(), c.level > 0 ? 1u : 0u);
        // The world is kept across the cases, so this player has to go before the next is made.
        world->DisposeEntity(player);
    }
}

// The level-up frame is placed by hand, and the player has no gold for the price of 3, so the
// request comes from that frame and not from a purchase. Removing and adding under one key
// replaces the old level's modifications instead of piling new ones on top.
TEST_F(PlayerLevelingTest, ALevelChangeReplacesTheLevelsModificationsAndBaseStatsOnOneRequestEntity) {
    MakePlayer({0, 3}, 0);
    const PlayerUnitTemplate& levels =
        world->GetStash<PlayerUnitTemplate>().Get(world->GetStash<PlayerUnitStateComponent>().Get(player).template_);
    world->GetStash<PlayerLevelUpFrame>().Set(player, {levels.levels[1]});
    // The update step runs alone so that the request entity can be read before the clean-up; the
    // other steps follow at the end.
    world->Update(0.02f);
    int requests = 0;
    for (const Entity request : world->Filter().With<Combat::AddModifications>().Build()) {
        ++requests;
        const auto& add = world->GetStash<Combat::AddModifications>().Get(request);
        const auto* remove = world->GetStash<Combat::RemoveModifications>().TryGet(request);
        const auto* base = world->GetStash<ChangeUnitBaseStats>().TryGet(request);
        EXPECT_EQ(add.key, player) << "the level's modifications are keyed by the player";
        ASSERT_NE(remove, nullptr);
        EXPECT_EQ(remove->key, player);
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->baseStats.attack, 1);
    }
    EXPECT_EQ(requests, 1);
    EXPECT_FLOAT_EQ(world->GetStash<Combat::HealthRegenerationComponent>().Get(player).idleRegeneration, 1.5f);
    world->LateUpdate(0.02f);
    world->CleanupUpdate(0.02f);
}

// 10 gold buys the last level, so the 100 added later have nothing to pay for.
TEST_F(PlayerLevelingTest, AtTheCapNoRequestAndNoBar) {
    MakePlayer({0, 10}, 10, true);
    Testing::RunFrame(*world);
    ASSERT_EQ(Level(), 1);
    Storage().AddItem(gold, 100);
    StorageChanged();
    Testing::RunFrame(*world);
    EXPECT_FALSE(world->GetStash<PlayerLevelUpRequest>().Has(player));
    const auto data = PlayerLevelingViewSystem::GetLevelData(*world, player);
    EXPECT_EQ(data.level, 2);
    EXPECT_TRUE(data.isMaxLevel);
    EXPECT_EQ(data.required, 0);
}

// The data is read straight from the world, with no frame run. The bar stands at 5 of 12, the next
// price, and not of the 40 after it.
TEST_F(PlayerLevelingTest, TheViewShowsTheShownLevelAndTheBarTowardTheNextPrice) {
    MakePlayer({0, 12, 40}, 5);
    const auto data = PlayerLevelingViewSystem::GetLevelData(*world, player);
    EXPECT_EQ(data.level, 1);
    EXPECT_EQ(data.required, 12);
    EXPECT_EQ(data.current, 5);
    EXPECT_FALSE(data.isMaxLevel);
}

}  // namespace
}  // namespace Cobbleton::Units
