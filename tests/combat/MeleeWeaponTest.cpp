/*
 * Checks the melee weapon and its lucky shot by calling them directly on one unit, with no attack
 * systems running. Adding a modification writes to the unit's components and removing it takes the
 * values back. Modify turns a hit moment into a hit entity that carries a collision area. The
 * tests set the frame and lucky flags by hand and find the resulting entities through a filter on
 * CreateHitRequest.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CombatTestSupport.h"
#include "combat/attack/AttackComponent.h"
#include "combat/attack/AttackProcess.h"
#include "combat/battle/HitComponents.h"
#include "combat/modifications/ModificationStorage.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "platform/async/Task.h"
#include "units/collision/CollisionComponents.h"
#include "world/common/PhysicsComponent.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Vector3;

// The unit stands away from the origin and has a body radius of 0.5, so a strike's position and
// its added reach both show in the results.
class MeleeWeaponTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        unit = scene.Unit(*world, world->CreateEntity(), {2, 0, 3});
        world->GetStash<Ecs::Common::PhysicsComponent>().Set(unit, {{}, 1, 0.5f});
        world->GetStash<AttackComponent>().Add(unit);
        // The filter is built once and held by a bare pointer that the fixture does not own, so it
        // must not be used after the world is disposed.
        hits = &world->Filter().With<CreateHitRequest>().Build();
    }
    void TearDown() override { world->Dispose(); }

    // Commits first so that the filter takes in hits created since the last commit, and returns a
    // copy, so a test may dispose of the entities while it still holds the list.
    std::vector<Entity> Hits() {
        world->Commit();
        std::vector<Entity> found;
        for (const Entity hit : *hits) {
            found.push_back(hit);
        }
        return found;
    }

    Testing::CombatScene scene;
    std::shared_ptr<Kestrel::Ecs::World> world;
    Kestrel::Ecs::Filter* hits = nullptr;
    Entity unit;
};

TEST_F(MeleeWeaponTest, SetsTheAttackWhileAddedAndClearsItOnRemoval) {
    MeleeWeaponModification weapon(7, 1.5f, 1, 30, {});
    weapon.OnAdd(*world, unit);
    const AttackComponent& attack = world->GetStash<AttackComponent>().Get(unit);
    EXPECT_FLOAT_EQ(attack.range, 1);
    EXPECT_FLOAT_EQ(attack.speed, 1.5f);
    EXPECT_FLOAT_EQ(attack.spread, 30);
    EXPECT_EQ(attack.damage, 7);
    // The reference taken before the removal is read again below: the component stays on the unit
    // and only its values return to 0.
    weapon.OnRemove(*world, unit);
    EXPECT_EQ(attack.range + attack.speed + attack.spread, 0);
    EXPECT_EQ(attack.damage, 0);
}

TEST_F(MeleeWeaponTest, StrikesASectorFromTheColliderEdgeFrozenAtTheHitMoment) {
    const Entity hit = MeleeWeaponModification::CreateHit(1, 30, {}, *world, unit);
    EXPECT_EQ(world->GetStash<CreateHitRequest>().Get(hit).attacker, unit);
    EXPECT_TRUE(world->GetStash<DestroyOnHitFlag>().Has(hit));
    EXPECT_TRUE(world->GetStash<SingleTargetHit>().Has(hit));
    const Units::CollisionDetector& detector = world->GetStash<Units::CollisionDetector>().Get(hit);
    ASSERT_EQ(detector.CollisionAreas().size(), 1u);
    const Units::CollisionDetectorSettings& area = detector.CollisionAreas()[0];
    EXPECT_EQ(area.detection, Units::CollisionDetection::RestrictedBox);
    // The reach is measured from the edge of the body: range 1 + radius 0.5 = 1.5.
    EXPECT_FLOAT_EQ(area.radius, 1.5f);
    EXPECT_FLOAT_EQ(area.angle, 30);
    EXPECT_EQ(area.layerMask, Kestrel::Engine::LayerMask::Single(Testing::CombatScene::UnitLayer));

    // The unit moves and turns after the strike, yet the caster keeps the old position and
    // direction. A caster that followed the live transform would fail both expectations.
    auto& transform = world->GetStash<Ecs::Common::TransformComponent>().Get(unit);
    transform.SetPosition({8, 0, 8});
    transform.SetRotation(Kestrel::Engine::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(detector.caster->Position(), (Vector3{2, 0, 3}));
    EXPECT_EQ(detector.caster->Forward(), (Vector3{0, 0, 1}));
}

// Both modifications sit in the same array and both receive each Modify call. LuckyAttackFlag
// decides which of them makes the hit, so there is neither a double strike nor a missing one.
TEST_F(MeleeWeaponTest, InEachAttackExactlyOneOfWeaponAndLuckyShotStrikes) {
    auto weapon = std::make_shared<MeleeWeaponModification>(5, 1, 1, 10, AttachmentList{});
    auto lucky = std::make_shared<MeleeLuckyShotModification>(20, 50, 3, 45, AttachmentList{});
    ModificationStorage storage;
    storage.modifications.insert_or_assign(unit, ModificationArray{weapon, lucky});

    storage.Modify(*world, unit);
    EXPECT_TRUE(Hits().empty()) << "no hit moment, no strike";

    world->GetStash<DoAttackFrame>().Add(unit);
    storage.Modify(*world, unit);
    std::vector<Entity> made = Hits();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(world->GetStash<LuckyHit>().Has(made[0]));
    EXPECT_FLOAT_EQ(world->GetStash<Units::CollisionDetector>().Get(made[0]).CollisionAreas()[0].radius,
                    1.5f);
    // The first hit is disposed of so that the next count covers the lucky strike alone.
    // DoAttackFrame stays on the unit, since no system runs here to clear it.
    world->DisposeEntity(made[0]);

    world->GetStash<LuckyAttackFlag>().Add(unit);
    storage.Modify(*world, unit);
    made = Hits();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(world->GetStash<LuckyHit>().Get(made[0]).bossDamagePercent, 50);
    const auto& area = world->GetStash<Units::CollisionDetector>().Get(made[0]).CollisionAreas()[0];
    // The lucky shot's own range of 3 plus the body radius gives 3.5, where the weapon would have
    // given 1.5.
    EXPECT_FLOAT_EQ(area.radius, 3.5f) << "the lucky shot strikes with its own reach";
    EXPECT_FLOAT_EQ(area.angle, 45);
}

TEST_F(MeleeWeaponTest, TheLuckyShotGivesTheUnitItsChanceWhileAdded) {
    MeleeLuckyShotModification lucky(20, 50, 3, 45, {});
    lucky.OnAdd(*world, unit);
    const LuckyAttackChanceComponent& chance = world->GetStash<LuckyAttackChanceComponent>().Get(unit);
    EXPECT_EQ(chance.chance, 20);
    EXPECT_FLOAT_EQ(chance.radius, 3);
    lucky.OnRemove(*world, unit);
    // The component goes away entirely here, unlike the attack component, which the weapon only
    // resets to zeros.
    EXPECT_FALSE(world->GetStash<LuckyAttackChanceComponent>().Has(unit));
}

TEST_F(MeleeWeaponTest, DataBuildsTheModificationWithItsValuesAndCopiesAreEqualButIndependent) {
    MeleeWeaponModificationData data;
    data.damage = 4;
    data.attackSpeed = 2;
    data.radius = 0.75f;
    data.angle = 40;
    // With no attachments to load, the task is already complete on return, so a null client is
    // enough and no frames need to be run.
    auto created = data.CreateAsync(nullptr, {});
    ASSERT_TRUE(created.IsCompletedSuccessfully());
    const auto* weapon = dynamic_cast<const MeleeWeaponModification*>(created.Result().get());
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(*weapon, MeleeWeaponModification(4, 2, 0.75f, 40, {}));
    const auto copy = weapon->Copy();
    // The copy is a separate object that compares equal by its values.
    EXPECT_NE(copy.get(), weapon);
    EXPECT_EQ(*dynamic_cast<const MeleeWeaponModification*>(copy.get()), *weapon);
}

}  // namespace
}  // namespace Cobbleton::Combat
