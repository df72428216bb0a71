/*
 * Checks how a reward reaches the HUD: the delay service splits counted items into groups and
 * announces them at once, holding equipment back until a player unit exists, and the animator
 * launches a pooled view for each group after its delay. Service and animator share one settings
 * object and meet through OnAddItem, so a listener has to be attached before AddItems is called.
 * Frames are advanced by hand in steps of 0.01 s, which turns delays into frame counts. The last
 * test covers the HUD effect player, which needs a point for a type before it can play there.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/storage/StorageTestSupport.h"
#include "fx/NullVFXPlayer.h"
#include "items/components/EquipmentComponents.h"
#include "items/components/ItemTemplate.h"
#include "items/pickups/PickupComponents.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "ui/hud/HUDInventoryDelayService.h"
#include "ui/hud/HudVFXPlayer.h"
#include "ui/hud/HUDResourceAnimator.h"
#include "stages/StageTokenSource.h"
#include "platform/tween/TweenManager.h"
#include "units/player/PlayerComponents.h"

namespace Cobbleton::Ui {
namespace {

using Type = HUDResourceAnimatorSettings::Type;

// A bare ECS world: the group calls do nothing, so no system commits changes or consumes requests
// between two steps. A test calls Commit itself, and what the service writes stays there to be
// inspected.
class FlyInWorld final : public Ecs::ICobbleWorld {
public:
    void PushSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    void PopSystems() override {}
    void RemoveSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    Kestrel::Ecs::World& Get() override { return world; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> GetPlayerTransform() override { return {}; }
    bool IsWorldReady() override { return true; }
    void Dispose() override {}

    Kestrel::Ecs::World world;
};

// Gold and resources split in at most 3 groups 0.1 s apart, equipment in one; experience has no entry.
struct FlyIn : ::testing::Test {
    FlyIn() {
        settings->settings[Type::Gold].maxGroupCount = 3;
        settings->settings[Type::Gold].delay = 0.1f;
        settings->settings[Type::Resource].maxGroupCount = 3;
        settings->settings[Type::Resource].delay = 0.1f;
        settings->settings[Type::Equipment].maxGroupCount = 1;
        settings->settings[Type::Equipment].delay = 0.1f;
        // Attached before a test body can call AddItems; groups are announced inside that call,
        // and a later listener would miss them.
        service.OnAddItem().Add([this](const HUDAnimatedResourceData& group) { announced.push_back(group); });
    }
    // EquipmentTemplate is the one component that sets a sword apart from a resource here;
    // otherwise items differ by id and count.
    Items::CountedEntityItem Item(const std::string& id, int count, bool equipment = false) {
        const auto entity = world->world.CreateEntity();
        world->world.GetStash<Items::ItemTemplate>().Add(entity).id = id;
        if (equipment) {
            world->world.GetStash<Items::EquipmentTemplate>().Add(entity).id = id;
        }
        return {entity, count};
    }
    int StoreRequests() {
        int count = 0;
        for (auto entity : world->world.Filter().With<Items::StoreItem>().Build()) {
            (void)entity;
            ++count;
        }
        return count;
    }

    std::shared_ptr<FlyInWorld> world = std::make_shared<FlyInWorld>();
    std::shared_ptr<HUDResourceAnimatorSettings> settings = std::make_shared<HUDResourceAnimatorSettings>();
    // Must stay below world and settings: members are initialised in declaration order, and the
    // service is built from both.
    HUDInventoryDelayService service{nullptr, settings, world};
    std::vector<HUDAnimatedResourceData> announced;
};

TEST_F(FlyIn, ItemsSplitIntoGroupsWithTheRunningDelaysOfTheirOwnKind) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> items;
        std::vector<int> counts;
        std::vector<float> delays;
    };
    // A count is spread evenly and the remainder goes to the first groups: 10 in 3 gives 3 each
    // and 1 over, so 4, 3, 3; 7 gives 3, 2, 2. No group is empty, so 2 gold make two groups
    // although three are allowed. The n-th group of a kind gets n times 0.1 s, and wood starts
    // again at 0.1 s after gold has reached 0.3 s.
    const Case cases[] = {
        {"10 gold in at most 3", {{"RES_GOLD", 10}}, {4, 3, 3}, {0.1f, 0.2f, 0.3f}},
        {"2 gold: two of 1", {{"RES_GOLD", 2}}, {1, 1}, {0.1f, 0.2f}},
        {"gold and wood keep their own sequences", {{"RES_GOLD", 10}, {"RES_WOOD", 7}},
         {4, 3, 3, 3, 2, 2}, {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f}},
        {"a kind without settings is one whole group", {{"RES_EXPERIENCE", 7}}, {7}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Items::CountedEntityItem> items;
        for (const auto& [id, count] : c.items) {
            items.push_back(Item(id, count));
        }
        const auto groups = service.DivideInParts(items);
        // Stops the test on a wrong size, because the loop below uses the group index on the
        // expected counts and delays.
        ASSERT_EQ(groups.size(), c.counts.size());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i].item.count, c.counts[i]) << i;
            EXPECT_FLOAT_EQ(groups[i].delayToSend, c.delays[i]) << i;
        }
    }
    // Changed after the service was built, so this also relies on the service reading the shared
    // settings at call time.
    settings->settings[Type::Gold].maxGroupCount = 0;
    const auto whole = service.DivideInParts({Item("RES_GOLD", 5)});
    ASSERT_EQ(whole.size(), 1u) << "a group count of 0 never drops the reward";
    EXPECT_EQ(whole[0].item.count, 5);
}

TEST_F(FlyIn, EquipmentIsStoredThroughThePlayersUnitAndKeptWhileThereIsNone) {
    // The sword makes one group and 3 gold split into three groups of 1, hence four announcements
    // before AddItems returns.
    service.AddItems({Item("SWORD", 1, true), Item("RES_GOLD", 3)}, Items::ItemSourceType::QuestReward, "Q_1");
    ASSERT_EQ(announced.size(), 4u);
    EXPECT_EQ(announced[0].type, Type::Equipment);
    EXPECT_EQ(StoreRequests(), 0) << "no player unit yet";
    EXPECT_EQ(service.PendingCount(), 1u);

    const auto player = world->world.CreateEntity();
    world->world.GetStash<Units::PlayerUnit>().Add(player);
    world->world.Commit();  // as after every system
    EXPECT_TRUE(service.TryStorePending());
    world->world.Commit();
    // Has to stop the test on a wrong count: with an empty filter the loop below would check
    // nothing.
    ASSERT_EQ(StoreRequests(), 1);
    for (auto entity : world->world.Filter().With<Items::StoreItem>().Build()) {
        const auto& store = world->world.GetStash<Items::StoreItem>().Get(entity);
        EXPECT_EQ(store.collector, player);
        EXPECT_EQ(store.item.Id(), "SWORD");
        // Origin and source are given once, to AddItems, so they must be kept with the pending
        // item; TryStorePending takes no arguments.
        EXPECT_EQ(store.originId, "Q_1");
        EXPECT_EQ(store.sourceType, Items::ItemSourceType::QuestReward);
    }
    EXPECT_EQ(service.PendingCount(), 0u);
}

// Stands for a loaded stage: the animator reads the token, and cancelling the public source plays
// the unload.
struct StageToken final : Stages::IStageTokenProvider {
    Kestrel::CancellationToken Token() const override { return source.Token(); }
    Kestrel::CancellationTokenSource source;
};

TEST(HUDResourceAnimatorTest, GroupsLeaveAtTheRunningSumsOfTheirDelaysAndAnUnloadEmptiesTheQueue) {
    Kestrel::Testing::EngineHarness engine{{}, 0.01f};
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    auto world = std::make_shared<FlyInWorld>();
    auto settings = std::make_shared<HUDResourceAnimatorSettings>();
    settings->settings[Type::Gold] = {3, 0.1f, {}};
    settings->settings[Type::Gold].animationFollowComponent.duration = 1.0f;  // all three in flight
    auto service = std::make_shared<HUDInventoryDelayService>(nullptr, settings, world);
    auto pool = std::make_shared<HUDResourceAnimationViewPool>(Kestrel::Di::MemoryPoolSettings{}, [] {
        auto& view = Kestrel::Engine::GameObject::Create("View").AddComponent<HUDResourceAnimationView>();
        return std::static_pointer_cast<HUDResourceAnimationView>(view.shared_from_this());
    });
    auto stage = std::make_shared<StageToken>();
    auto& hudObject = Kestrel::Engine::GameObject::Create("HUD");
    auto& origin = Kestrel::Engine::GameObject::Create("Origin");
    auto& target = Kestrel::Engine::GameObject::Create("Counter");
    target.GetTransform().SetPosition({0, 5, 0});
    auto& animator = hudObject.AddComponent<HUDResourceAnimator>();
    animator.settings = {{Type::Gold, &origin.GetTransform(), &target.GetTransform()}};
    // Must come before AddItems, so that the animator is already listening when the groups are
    // announced.
    animator.Construct(service, pool, settings, stage);

    const auto gold = world->world.CreateEntity();
    world->world.GetStash<Items::ItemTemplate>().Add(gold).id = "RES_GOLD";
    service->AddItems({{gold, 10}}, Items::ItemSourceType::QuestReward, "Q");
    std::vector<int> launchFrames;
    // 70 frames are 0.7 s, past the last launch at 0.6 s. No view is back from its 1 s flight by
    // then, so each launch needs a new one and shows as growth of NumTotal.
    for (int frame = 1; frame <= 70; ++frame) {
        engine.RunFrame();
        if (pool->NumTotal() > static_cast<int>(launchFrames.size())) {
            launchFrames.push_back(frame);
        }
    }
    // d = 0.1 s, frames of 0.01 s: the groups leave at d, 3d and 6d (to a frame).
    ASSERT_EQ(launchFrames.size(), 3u);
    // The delays 0.1, 0.2 and 0.3 s run one after another, not side by side, so the last group
    // leaves at their sum, 0.6 s or frame 60.
    const int expected[] = {10, 30, 60};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(launchFrames[i], expected[i], 2) << i;
    }
    EXPECT_EQ(animator.Flying(), 3u);
    // This reaches frame 180; the last view leaves near frame 60, flies for 100 frames and is back
    // at about 160.
    engine.RunFrames(110);
    EXPECT_EQ(animator.Flying(), 0u);
    EXPECT_EQ(pool->NumActive(), 0) << "every view is back after its flight";

    std::size_t announced = 0;
    service->OnAddItem().Add([&](const HUDAnimatedResourceData&) { ++announced; });
    service->AddItems({{gold, 10}}, Items::ItemSourceType::QuestReward, "Q");
    // By frame 15 the first group has left and the second, due at 30, still waits, so the cancel
    // finds a queue to empty.
    engine.RunFrames(15);
    stage->source.Cancel();
    engine.RunFrame();
    EXPECT_EQ(animator.Waiting(), 0u) << "an unload empties the queue";
    EXPECT_EQ(announced, 3u) << "the groups were credited already";
}

TEST(HUDResourceAnimatorTest, AViewsDespawnCancelsItsFlight) {
    Kestrel::Testing::EngineHarness engine{{}, 0.01f};
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    auto pool = std::make_shared<HUDResourceAnimationViewPool>(Kestrel::Di::MemoryPoolSettings{}, [] {
        auto& view = Kestrel::Engine::GameObject::Create("View").AddComponent<HUDResourceAnimationView>();
        return std::static_pointer_cast<HUDResourceAnimationView>(view.shared_from_this());
    });
    auto& origin = Kestrel::Engine::GameObject::Create("Origin");
    auto& target = Kestrel::Engine::GameObject::Create("Counter");
    target.GetTransform().SetPosition({0, 5, 0});
    Utils::AnimationFollowComponent flight;
    flight.duration = 1.0f;
    auto view = pool->Spawn();
    view->Setup(origin.GetTransform(), flight, nullptr);
    // The token passed here is empty, so a cancelled task can only be the work of Despawn.
    Kestrel::Task<> follow = view->Follow(origin.GetTransform(), target.GetTransform(), {});
    engine.RunFrames(10);
    pool->Despawn(view);
    engine.RunFrame();
    EXPECT_TRUE(follow.IsCanceled());
    // Read once the task has ended, so a tween that kept running would show in the next 20 frames.
    const float stopped = view->GetTransform().Position().y;
    engine.RunFrames(20);
    EXPECT_FLOAT_EQ(view->GetTransform().Position().y, stopped) << "an idle view no longer moves";
}

TEST(HudVFXPlayerTest, AnEffectPlaysAtItsPointAndATypeWithoutOneWarns) {
    // Notes the object and speed of an effect instead of playing it. The using-declaration keeps
    // the other inherited PlayVfx overloads visible, which the override would hide.
    struct Recording final : Fx::NullVFXPlayer {
        using NullVFXPlayer::PlayVfx;
        void PlayVfx(Fx::VFX*, Kestrel::Engine::Transform& root, float speed, Kestrel::CancellationToken) override {
            played.push_back(root.GetGameObject().Name() + " x" + std::to_string(static_cast<int>(speed)));
        }
        std::vector<std::string> played;
    };
    Kestrel::Testing::EngineHarness engine;
    auto vfx = std::make_shared<Recording>();
    HudVFXPlayer player(vfx, nullptr);
    auto log = Kestrel::Testing::InstalledLogCapture::Install();
    player.PlayVFX(nullptr, HudVFXType::QuestActivation);
    log->Uninstall();
    EXPECT_EQ(log->lines, std::vector<std::string>{"Warning: Точка hud vfx QuestActivation не найдена"});
    auto& root = Kestrel::Engine::GameObject::Create("QuestRoot");
    player.SetPoint(HudVFXType::QuestActivation, &root.GetTransform());
    player.PlayVFX(nullptr, HudVFXType::QuestActivation);
    // The list is never cleared, so a single entry also proves that the earlier call without a
    // point played nothing.
    EXPECT_EQ(vfx->played, std::vector<std::string>{"QuestRoot x1"});
}

}  // namespace
}  // namespace Cobbleton::Ui
