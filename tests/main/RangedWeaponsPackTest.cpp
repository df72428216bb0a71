#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/models/IModelsRepository.h"
#include "combat/attack/AttackComponent.h"
#include "combat/attack/AttackProcess.h"
#include "combat/enemies/EnemyDataModels.h"
#include "combat/health/HealthComponent.h"
#include "combat/health/HealthRegenerationComponent.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/weapons/BoomerangWeaponWearer.h"
#include "combat/weapons/GunComponents.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "combat/weapons/RangedAttachments.h"
#include "core/assets/IAssetLoader.h"
#include "items/equipment/EquipmentDataModel.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/GameObject.h"
#include "units/stats/StatsComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;
using Kestrel::Ecs::Entity;
using Testing::PackRun;

// The bundled pack's ranged weapons, built from its data as the game builds them and used in the
// first stage's live world: the archer's bow against the player, the player's boomerang.
struct RangedWeaponsPackTest : ::testing::Test {
    RangedWeaponsPackTest() { Testing::WriteAnEarlierRun(data); }

    Kestrel::Ecs::World& World() { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    Entity Player() {
        for (const Entity entity : World().Filter().With<Units::ControlledByPlayer>().Build()) {
            return entity;
        }
        return {};
    }
    // The modification of the first level's data, loaded with the game's asset loader.
    template <class TWeapon>
    std::shared_ptr<TWeapon> Create(const Combat::IModificationData& data) {
        auto loader = run.BootContainer()->Resolve<Kestrel::IAssetLoader>();
        auto task = data.CreateAsync(loader, {});
        for (int frame = 0; frame < 120 && !task.IsCompleted(); ++frame) {
            run.engine.RunFrame();
        }
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.IsCompletedSuccessfully() ? std::dynamic_pointer_cast<TWeapon>(task.Result()) : nullptr;
    }
    std::shared_ptr<App::IModelsRepository> Models() { return run.BootContainer()->Resolve<App::IModelsRepository>(); }
    // The hit moment of one attack of the unit.
    void Shoot(Combat::IModification& weapon, Entity unit) {
        World().GetStash<Combat::DoAttackFrame>().Set(unit, {});
        weapon.Modify(World(), unit);
        World().GetStash<Combat::DoAttackFrame>().Remove(unit);
    }
    std::size_t AmmoInFlight() { return World().Filter().With<Combat::Ammo>().Build().Count(); }

    Engine::Testing::TempFolder data;
    PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
};

TEST_F(RangedWeaponsPackTest, TheArchersBowFiresTwoFansOfThreeAndEachArrowStrikesThePlayerAtMostOnce) {
    ASSERT_TRUE(run.Boot());
    const auto archer = Models()->GetModel<Combat::EnemyBaseDataModel>("BASE_ENM_ARCHER");
    ASSERT_NE(archer, nullptr);
    auto bow = Create<Combat::RangeWeaponModification>(*archer->levels.at(0).modifications.at(0));
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(bow->GetAttachment<Combat::BuckshotAttachment>()->count, 3);

    // A bowman 3 units south of the player, facing it, on a team of its own.
    const Entity player = Player();
    ASSERT_FALSE(player.IsNull());
    // No evasion roll may spare it.
    auto& stats = World().GetStash<Units::UnitStatsComponent>().Get(player);
    stats.baseStats.evasion = stats.stats.evasion = stats.modifiedStats.evasion = 0;
    // The helmet the player starts wearing takes its defense off every arrow.
    const int defense = stats.modifiedStats.defense;
    EXPECT_EQ(defense, 1) << "the starting helmet";
    const Engine::Vector3 at = run.PlayerTransform()->Position();
    Engine::GameObject& object = Engine::GameObject::Create("Bowman");
    object.GetTransform().SetPosition({at.x, 0, at.z - 3});
    const Entity bowman = World().CreateEntity();
    World().GetStash<Ecs::Common::TransformComponent>().Set(bowman, {&object.GetTransform()});
    World().GetStash<Ecs::Common::PhysicsComponent>().Set(bowman, {{}, 1.6f, 0.4f});
    World().GetStash<Combat::TeamComponent>().Set(bowman, {World().CreateEntity()});
    bow->OnAdd(World(), bowman);
    EXPECT_FLOAT_EQ(World().GetStash<Combat::AttackComponent>().Get(bowman).range, 6);

    // What the player takes, as drops of its health (its regeneration is off meanwhile).
    World().GetStash<Combat::HealthRegenerationComponent>().Remove(player);
    auto& health = World().GetStash<Combat::HealthComponent>().Get(player);
    int last = health.currentHealth;
    int dealt = 0;
    int strikes = 0;
    const auto count = [&] {
        if (health.currentHealth < last) {
            dealt += last - health.currentHealth;
            ++strikes;
        }
        last = health.currentHealth;
    };
    Shoot(*bow, bowman);
    run.engine.RunFrame();
    count();
    EXPECT_EQ(AmmoInFlight(), 3u) << "the first fan";
    std::size_t most = 0;
    for (int frame = 0; frame < 90; ++frame) {
        run.engine.RunFrame();
        count();
        most = std::max(most, AmmoInFlight());
    }
    EXPECT_EQ(most, 5u) << "the second fan 0.3 s later, while the first fan's side arrows still fly";
    EXPECT_EQ(AmmoInFlight(), 0u) << "every arrow struck or ended at its range";
    // Only the middle arrow of each fan meets the player; the others pass it by and end at 6.4.
    EXPECT_EQ(strikes, 2) << "two fans, one strike each";
    EXPECT_EQ(dealt, 2 * (2 - defense));
    Engine::Object::Destroy(&object);
    World().DisposeEntity(bowman);
}

TEST_F(RangedWeaponsPackTest, ThePlayersBoomerangHidesFliesToItsRangeAndComesBack) {
    ASSERT_TRUE(run.Boot());
    const auto equipment = Models()->GetModel<Items::EquipmentDataModel>("EQUIP_BOOMERANG");
    ASSERT_NE(equipment, nullptr);
    EXPECT_EQ(Models()->GetModel<Items::EquipmentDataModel>("EQUIP_BOOMERANG")->levels.size(), 1u);
    auto boomerang = Create<Combat::BoomerangModification>(*equipment->levels.at(0).modifications.at(0));
    ASSERT_NE(boomerang, nullptr);
    EXPECT_FLOAT_EQ(boomerang->returnClipSpeedMultiplier, 2);
    EXPECT_FLOAT_EQ(boomerang->returnClipDuration, 0.6f);
    ASSERT_NE(boomerang->GetAttachment<Combat::PiercingAmmoAttachment>(), nullptr);
    ASSERT_NE(boomerang->GetAttachment<Combat::AmmoHomingAttachment>(), nullptr);

    const Entity player = Player();
    ASSERT_FALSE(player.IsNull());
    boomerang->OnAdd(World(), player);
    Shoot(*boomerang, player);
    run.engine.RunFrame();
    ASSERT_EQ(AmmoInFlight(), 1u);
    const auto& wearer = World().GetStash<Combat::BoomerangWeaponWearer>().Get(player);
    EXPECT_FALSE(wearer.isReturned) << "thrown";
    // 10 a second over 5.35 from the muzzle: about half a second out, 0.2 s, then 0.6 s of catch-back.
    int frames = 0;
    while (frames < 300 && !World().GetStash<Combat::BoomerangWeaponWearer>().Get(player).isReturned) {
        run.engine.RunFrame();
        ++frames;
    }
    EXPECT_TRUE(World().GetStash<Combat::BoomerangWeaponWearer>().Get(player).isReturned);
    EXPECT_EQ(AmmoInFlight(), 0u);
    EXPECT_GT(frames * (1.0f / 60), 1.0f);
    EXPECT_LT(frames * (1.0f / 60), 1.8f);
    boomerang->OnRemove(World(), player);
}

}  // namespace
}  // namespace Cobbleton
