/*
 * Checks that a ranged weapon and a lucky shot on the same unit share out the hit moments: an
 * ordinary one yields the weapon's gun, a lucky one the lucky shot's gun. No systems run here. The
 * fixture adds both modifications to the unit, and Strike plays one hit moment by setting the
 * markers, calling Modify on both and collecting the guns that appear.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CombatTestSupport.h"
#include "combat/attack/AttackProcess.h"
#include "combat/battle/HitComponents.h"
#include "combat/lucky/RangeLuckyShotModification.h"
#include "combat/weapons/GunComponents.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "world/common/PhysicsComponent.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Ecs::Entity;

// Create returns a reference, so shared ownership is obtained through shared_from_this and cast
// back to GameObject.
std::shared_ptr<GameObject> Template(const char* name) {
    return std::static_pointer_cast<GameObject>(GameObject::Create(name).shared_from_this());
}

// A unit of collider radius 0.5 with a ranged weapon (range 9) and a lucky shot (range 5).
struct RangeLuckyShotTest : ::testing::Test {
    RangeLuckyShotTest() {
        unit = scene.Unit(*world, world->CreateEntity());
        world->GetStash<Ecs::Common::PhysicsComponent>().Set(unit, {}).radius = 0.5f;
        weapon.OnAdd(*world, unit);
        lucky.OnAdd(*world, unit);
    }
    ~RangeLuckyShotTest() override { world->Dispose(); }

    // The guns made at one hit moment, lucky or not.
    std::vector<Entity> Strike(bool isLucky) {
        world->GetStash<DoAttackFrame>().Set(unit, {});
        if (isLucky) {
            world->GetStash<LuckyAttackFlag>().Set(unit, {});
        }
        // Both are called whatever the case, as they decide by the lucky flag which of them acts.
        weapon.Modify(*world, unit);
        lucky.Modify(*world, unit);
        world->Commit();
        std::vector<Entity> guns;
        for (const Entity gun : world->Filter().With<Gun>().Build()) {
            guns.push_back(gun);
        }
        // Cleared by hand because no cleanup system runs. A leftover lucky flag would turn the
        // next strike lucky.
        world->GetStash<DoAttackFrame>().Remove(unit);
        world->GetStash<LuckyAttackFlag>().Remove(unit);
        return guns;
    }

    Testing::CombatScene scene;
    std::shared_ptr<Kestrel::Ecs::World> world = Cobbleton::Testing::MakeWorld();
    // The templates must stay declared before the two modifications, whose initializers read them;
    // members are initialized in declaration order.
    std::shared_ptr<GameObject> arrow = Template("Ammo/Arrow");
    std::shared_ptr<GameObject> luckyArrow = Template("Ammo/LuckyArrow");
    RangeWeaponModification weapon{arrow, 3, 1, 10, 0.1f, 9, Kestrel::Engine::LayerMask::Single(9),
                                   std::make_shared<ShootPointData>(), {}};
    RangeLuckyShotModification lucky{20, luckyArrow, 50, 0.3f, 12, Kestrel::Engine::LayerMask::Single(9), 5,
                                     std::make_shared<ShootPointData>(), {}};
    Entity unit;
};

TEST_F(RangeLuckyShotTest, OneGunPerAttackTheLuckyOneWithItsOwnProjectileAndRange) {
    const LuckyAttackChanceComponent& chance = world->GetStash<LuckyAttackChanceComponent>().Get(unit);
    EXPECT_EQ(chance.chance, 20);
    // The chance uses the bare range 5, without the collider radius that the gun's flight range
    // includes.
    EXPECT_FLOAT_EQ(chance.radius, 5) << "tried only where the lucky projectile reaches";

    const auto ordinary = Strike(false);
    ASSERT_EQ(ordinary.size(), 1u);
    EXPECT_FALSE(world->GetStash<LuckyGun>().Has(ordinary[0]));
    EXPECT_EQ(world->GetStash<Gun>().Get(ordinary[0]).ammo.templateObject, arrow);
    // Strike returns every gun in the world, so this one has to go before the next count.
    world->DisposeEntity(ordinary[0]);

    const auto luckyGuns = Strike(true);
    ASSERT_EQ(luckyGuns.size(), 1u);
    const Gun& gun = world->GetStash<Gun>().Get(luckyGuns[0]);
    EXPECT_EQ(gun.ammo.templateObject, luckyArrow);
    // 5 + 0.5 = 5.5; the weapon's range would have given 9.5.
    EXPECT_FLOAT_EQ(gun.ammo.flightRange, 5.5f) << "its own range plus the collider, not the weapon's";
    ASSERT_TRUE(world->GetStash<LuckyGun>().Has(luckyGuns[0]));
    EXPECT_EQ(world->GetStash<LuckyGun>().Get(luckyGuns[0]).bossDamagePercent, 50);
}

TEST_F(RangeLuckyShotTest, WithTheLuckyShotRemovedNoAttackIsLucky) {
    lucky.OnRemove(*world, unit);
    EXPECT_FALSE(world->GetStash<LuckyAttackChanceComponent>().Has(unit));
    // The copy is made from the modification's own fields, so it does not matter that it has just
    // been removed from the unit.
    const auto copy = std::dynamic_pointer_cast<RangeLuckyShotModification>(lucky.Copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->luckyProjectile, luckyArrow) << "the template is shared";
    EXPECT_EQ(copy->shootPoint, lucky.shootPoint);
}

}  // namespace
}  // namespace Cobbleton::Combat
