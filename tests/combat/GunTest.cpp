/*
 * Follows guns from their creation to the end of the ammo they fire. Fire() makes a gun through
 * the ranged weapon's own maker, RunFrame takes it through trigger, loading, clip, shooting,
 * flight and cleanup, and the ammo filter shows what came out. Directions(), Ranges() and Fired()
 * all read that filter, so they see only ammo that still exists. The later tests check that arrow
 * objects and shot arrays are reused and given back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "CombatTestSupport.h"
#include "app/helpers/CobbleMathTool.h"
#include "combat/battle/HitComponents.h"
#include "combat/weapons/AmmoRegistrySystems.h"
#include "combat/weapons/GunSystems.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "combat/weapons/RangedAttachments.h"
#include "platform/engine/math/Quaternion.h"
#include "support/LogCapture.h"
#include "units/collision/CollisionComponents.h"
#include "world/common/EntityRegistryDisposeSystem.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;

constexpr float Frame = 0.125f;  // exact in binary, so timers land on their frames

// An owner at the origin facing +z (collider radius 0.5) and the gun systems with flight: guns are
// made as the ranged weapon makes them, and the ammo they fire is counted and measured.
class GunTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        auto stage = world->CreateSystemsGroup();
        stage->AddInitializer(std::make_shared<Ecs::Common::EntityRegistryDisposeSystem>());
        // Added in the order a shot passes through them: triggers, loading, clip shapes, shooting,
        // flight, cleanup. A one-shot gun is expected to get from trigger to flying ammo within a
        // single frame.
        stage->AddSystem(std::make_shared<OneShotSystem>());
        stage->AddSystem(std::make_shared<RapidFireSystem>());
        stage->AddSystem(std::make_shared<DelayedShotSystem>());
        stage->AddSystem(std::make_shared<ShotsLoadingSystem>());
        stage->AddSystem(std::make_shared<StraightShotClipSystem>());
        stage->AddSystem(std::make_shared<UniformSpreadShotClipSystem>());
        stage->AddSystem(std::make_shared<LuckyGunClipSystem>());
        // Kept in the fixture as well, because the reuse test reads the counters of this system's
        // object pool.
        shooting = std::make_shared<ShootingSystem>();
        stage->AddSystem(shooting);
        stage->AddSystem(std::make_shared<AmmoFlightSystem>());
        stage->AddSystem(std::make_shared<GunRegistryCleanupSystem>());
        world->AddSystemsGroup(1, stage);
        auto post = world->CreateSystemsGroup();
        // Entities marked for removal are destroyed by this separate group, so a gun can be marked
        // during the main stage and be gone when RunFrame returns.
        post->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        world->AddSystemsGroup(3, post);

        owner = scene.Unit(*world, world->CreateEntity());
        // The radius of 0.5 enters every expected range: a flight range of 5 counts from the
        // collider's edge and so reaches 5.5 from the owner's centre.
        world->GetStash<Ecs::Common::PhysicsComponent>().Set(owner, {{}, 1, 0.5f});
        // shared_from_this joins the ownership the object already has; building a new shared_ptr
        // from the reference would end in a double delete. It returns the base type, hence the
        // cast.
        arrow = std::static_pointer_cast<GameObject>(GameObject::Create("Arrow").shared_from_this());
        ammo = &world->Filter().With<Ammo>().Build();
    }
    void TearDown() override { world->Dispose(); }

    // A gun of the ranged weapon: range 5 from the collider's edge, the muzzle 0.3 ahead.
    Entity Fire(const AttachmentList& attachments, float flightRange = 5, Vector3 muzzle = {0, 0, 0.3f}) {
        ShootPointData point;
        point.point = muzzle;
        return RangeWeaponModification::CreateGun(arrow, 0.1f, 10, flightRange, Hit::DefaultHitLayer(), point,
                                                  attachments, *world, owner);
    }
    // The ammo alive now, with its flight direction in degrees from +z about the up axis.
    std::vector<float> Directions() {
        std::vector<float> angles;
        for (const Entity entity : *ammo) {
            const Vector3 forward = world->GetStash<Ecs::Common::TransformComponent>().Get(entity).Forward();
            // With x as the first argument, 0 degrees is +z and positive angles turn towards +x,
            // so a direction towards -x comes out negative.
            angles.push_back(std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f);
        }
        return angles;
    }
    std::vector<float> Ranges() {
        std::vector<float> ranges;
        for (const Entity entity : *ammo) {
            ranges.push_back(world->GetStash<Ammo>().Get(entity).flightRange);
        }
        return ranges;
    }
    std::size_t Fired() { return ammo->Count(); }

    Testing::CombatScene scene;
    std::shared_ptr<Kestrel::Ecs::World> world;
    std::shared_ptr<ShootingSystem> shooting;
    std::shared_ptr<GameObject> arrow;
    Kestrel::Ecs::Filter* ammo = nullptr;
    Entity owner;
};

TEST_F(GunTest, AOneShotGunFiresInItsFrameAndIsGoneAfterItsCleanup) {
    const Entity gun = Fire({});
    Cobbleton::Testing::RunFrame(*world, Frame);
    EXPECT_EQ(Fired(), 1u);
    EXPECT_FALSE(gun.IsAlive());
    const Entity shot = ammo->First();
    // The hit request on the ammo must name the owner as attacker, not the gun, which no longer
    // exists by now.
    EXPECT_EQ(world->GetStash<CreateHitRequest>().Get(shot).attacker, owner);
    EXPECT_TRUE(world->GetStash<Units::CollisionDetector>().Has(shot));
}

TEST_F(GunTest, BurstsFireTheirVolleysIntervalApartAndGoWithTheLast) {
    struct Case {
        int count;
        std::vector<int> volleyFrames;
    };
    // An interval of 0.5 s is four frames of 0.125 s, so three volleys fall in frames 0, 4 and 8.
    // A count of 0 still fires once, just like a count of 1.
    for (const Case& c : {Case{3, {0, 4, 8}}, Case{1, {0}}, Case{0, {0}}}) {
        SCOPED_TRACE(c.count);
        const Entity gun = Fire({std::make_shared<RapidFireAttachment>(0.5f, c.count)});
        std::vector<int> frames;
        std::size_t before = Fired();
        for (int frame = 0; frame < 12; ++frame) {
            Cobbleton::Testing::RunFrame(*world, Frame);
            // A volley shows as a rise in the count, not as an absolute number, since arrows of an
            // earlier case may still be flying.
            if (Fired() > before) {
                frames.push_back(frame);
            }
            before = Fired();
            if (frame == c.volleyFrames.back()) {
                EXPECT_FALSE(gun.IsAlive()) << "gone in the frame of its last volley";
            }
        }
        EXPECT_EQ(frames, c.volleyFrames);
    }
}

TEST_F(GunTest, EveryVolleyOfABurstEndsOnTheSameCircle) {
    Fire({std::make_shared<RapidFireAttachment>(0.125f, 2)}, 5);
    Cobbleton::Testing::RunFrame(*world, Frame);
    ASSERT_EQ(Ranges().size(), 1u);
    EXPECT_NEAR(Ranges()[0], 5.2f, 1e-4f) << "5.5 around the owner, less the muzzle's 0.3";
    // The first arrow has moved; the second volley leaves the same muzzle.
    Cobbleton::Testing::RunFrame(*world, Frame);
    ASSERT_EQ(Ranges().size(), 2u);
    for (const float range : Ranges()) {
        // 4.9 would appear if the muzzle's 0.3 were taken off a second time, from the 5.2 the
        // first volley had already been given (5.2 - 0.3).
        EXPECT_NEAR(range, 5.2f, 1e-4f) << "never 4.9";
    }
}

TEST_F(GunTest, TwoDelayedGunsOfNoDelayFireInConsecutiveFrames) {
    const Entity first = Fire({});
    const Entity second = Fire({});
    for (const Entity gun : {first, second}) {
        // Fire() without attachments gives a one-shot gun. That trigger has to go, or both guns
        // would fire in the first frame whatever the delayed trigger did.
        world->GetStash<OneShot>().Remove(gun);
        world->GetStash<DelayedShot>().Set(gun, DelayedShot(0));
    }
    Cobbleton::Testing::RunFrame(*world, Frame);
    // Although both delays are already over, only one delayed gun fires per frame; the second has
    // to wait and stay alive.
    EXPECT_EQ(Fired(), 1u);
    EXPECT_FALSE(first.IsAlive());
    EXPECT_TRUE(second.IsAlive());
    Cobbleton::Testing::RunFrame(*world, Frame);
    EXPECT_EQ(Fired(), 2u);
    EXPECT_FALSE(second.IsAlive());
}

TEST_F(GunTest, FansSpreadEvenlyAroundTheShootDirection) {
    struct Case {
        int shots;
        int angle;
        std::vector<float> directions;
    };
    // The outer shots lie on the edges of the angle and the gaps are equal: 90 degrees over two
    // gaps is 45, and 30 over three gaps is 10, giving -15, -5, 5 and 15. A single shot has no gap
    // and goes straight ahead.
    for (const Case& c : {Case{3, 90, {-45, 0, 45}}, Case{4, 30, {-15, -5, 5, 15}}, Case{1, 60, {0}}}) {
        SCOPED_TRACE(c.shots);
        Fire({std::make_shared<BuckshotAttachment>(c.shots), std::make_shared<UniformSpreadAttachment>(c.angle)});
        Cobbleton::Testing::RunFrame(*world, Frame);
        std::vector<float> directions = Directions();
        // Sorted so that the comparison does not depend on the order in which the filter yields
        // the ammo.
        std::sort(directions.begin(), directions.end());
        ASSERT_EQ(directions.size(), c.directions.size());
        for (std::size_t i = 0; i < directions.size(); ++i) {
            EXPECT_NEAR(directions[i], c.directions[i], 1e-3f);
        }
        if (c.shots == 1) {
            EXPECT_NEAR(Ranges()[0], 5.2f, 1e-4f) << "a fan of one flies as a straight shot";
        }
        for (const Entity entity : *ammo) {
            // The shots are only marked while the filter is being walked; the frame below removes
            // them, so the next case counts nothing but its own.
            Ecs::Extensions::MarkToRemove(entity);
        }
        Cobbleton::Testing::RunFrame(*world, Frame);
    }
}

TEST_F(GunTest, AmmoEndsAtItsRangeCappedAtAHundred) {
    struct Case {
        float range;
        float speed;
        float expectedEnd;  // ground distance flown when removed
    };
    // 5 at 2.5 a step: removed in the step that reaches it exactly; 150 stops at 100 as 100 does.
    for (const Case& c : {Case{5, 20, 5}, Case{150, 400, 100}, Case{100, 400, 100}}) {
        SCOPED_TRACE(c.range);
        // The shot is built by hand and given straight to CreateAmmo, so no gun or owner radius
        // alters the range under test.
        GunClip::Shot shot{{0, 0, 0}, {0, 0, 1}, {arrow, c.speed, 0.1f, c.range, Hit::DefaultHitLayer()}};
        const Entity entity = ShootingSystem::CreateAmmo(*world, shot, owner);
        // Taken while the entity is alive, because its component cannot be read once the loop has
        // seen it removed.
        Kestrel::Engine::Transform* object = world->GetStash<Ecs::Common::TransformComponent>().Get(entity).Transform();
        // The frame limit ends the loop even if the ammo never lands, and the check below then
        // reports it.
        for (int frame = 0; frame < 10 && entity.IsAlive(); ++frame) {
            Cobbleton::Testing::RunFrame(*world, Frame);
        }
        EXPECT_FALSE(entity.IsAlive());
        EXPECT_NEAR(object->Position().z, c.expectedEnd, 1e-3f);
    }
}

// A landed arrow is kept, inactive, and flies the next shot of its template exactly as a new one
// would: from the muzzle, along the shot, through the same steps (a turn it took is undone).
TEST_F(GunTest, ALandedArrowFliesTheNextShotAgainFromTheMuzzle) {
    // Fires one arrow, turns it by the given angle and records its position before each further
    // frame until it lands. Returns the object that flew along with its path, so two flights can
    // be compared step by step.
    auto flight = [&](float turn) {
        Fire({});
        Cobbleton::Testing::RunFrame(*world, Frame);
        EXPECT_EQ(Fired(), 1u);
        const Entity shot = ammo->First();
        auto& transform = world->GetStash<Ecs::Common::TransformComponent>().Get(shot);
        GameObject* object = &transform.Transform()->GetGameObject();
        EXPECT_TRUE(object->ActiveSelf());
        std::vector<Vector3> steps{transform.Position()};
        // Something turns it in flight (as homing does); the next shot must not inherit that.
        transform.SetRotation(Kestrel::Engine::Quaternion::AngleAxis(turn, Vector3::Up()) *
                              transform.Rotation());
        // The transform is read only while the ammo still exists, so the reference is not used
        // after landing.
        while (Fired() > 0) {
            steps.push_back(transform.Position());
            Cobbleton::Testing::RunFrame(*world, Frame);
        }
        return std::pair{object, steps};
    };
    const auto [first, firstSteps] = flight(0);
    const Kestrel::Engine::Ref<GameObject> kept(first);
    ASSERT_NE(kept.Get(), nullptr) << "not destroyed on landing";
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(shooting->Pool().Kept(), 1u);
    // This flight is bent by 30 degrees and its result is dropped. It exists to leave a turned
    // arrow in the pool, which the next straight flight must not show.
    flight(30);
    const auto [again, againSteps] = flight(0);
    EXPECT_EQ(again, first);
    EXPECT_EQ(shooting->Pool().Created(), 1u) << "steady shooting makes no new object";
    ASSERT_EQ(againSteps.size(), firstSteps.size());
    for (std::size_t i = 0; i < firstSteps.size(); ++i) {
        EXPECT_NEAR((againSteps[i] - firstSteps[i]).Magnitude(), 0, 1e-5f) << i;
    }

    // An arrow in flight when the systems go goes with them, and so do the kept ones.
    Fire({});
    Fire({});
    Cobbleton::Testing::RunFrame(*world, Frame);
    ASSERT_EQ(Fired(), 2u);
    // The references are collected before the world is disposed, since the entities that lead to
    // these objects are gone afterwards.
    std::vector<Kestrel::Engine::Ref<GameObject>> objects;
    for (const Entity entity : *ammo) {
        objects.emplace_back(
            &world->GetStash<Ecs::Common::TransformComponent>().Get(entity).Transform()->GetGameObject());
    }
    EXPECT_EQ(shooting->Pool().Created(), 2u);
    // TearDown disposes this same world once more, so Dispose has to accept a second call.
    world->Dispose();
    for (const auto& object : objects) {
        ASSERT_NE(object.Get(), nullptr);
        // The objects are still reachable at this point but already marked for destruction, so the
        // flag is checked instead of a null reference.
        EXPECT_TRUE(object.Get()->IsDestroyPending());
    }
}

TEST_F(GunTest, AShotThatMissesItsCircleLogsAndFliesAHundred) {
    Kestrel::Testing::LogCapture log;
    // The muzzle sits 10 to the side, outside the circle of 5.5, and fires along +z, so its line
    // never meets the circle.
    Fire({}, 5, {10, 0, 0});
    Cobbleton::Testing::RunFrame(*world, Frame);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, Helpers::CobbleMathTool::MissMessage));
    ASSERT_EQ(Ranges().size(), 1u);
    // The stored range is infinite; the flight's own cap of 100 is what ends such a shot.
    EXPECT_TRUE(std::isinf(Ranges()[0]));
}

TEST_F(GunTest, NoShotsLoadNothingButTheGunStillCountsAsFired) {
    const Entity gun = Fire({std::make_shared<BuckshotAttachment>(0)});
    world->GetStash<OneShot>().Remove(gun);
    world->GetStash<DelayedShot>().Set(gun, DelayedShot(0));
    // Only the update runs, without the rest of a frame, so the one-frame fired marker is still on
    // the gun when it is checked.
    world->Update(Frame);
    EXPECT_EQ(Fired(), 0u);
    EXPECT_TRUE(world->GetStash<GunshotFiredFrame>().Has(gun));
}

TEST_F(GunTest, AGunWhoseOwnerIsGoneLeavesWithoutAVolley) {
    // The long range keeps the first arrow in the air to the end of the test, so the final count
    // of 1 can only change through another volley.
    const Entity burst = Fire({std::make_shared<RapidFireAttachment>(0.5f, 3)}, 50);
    Cobbleton::Testing::RunFrame(*world, Frame);
    ASSERT_EQ(Fired(), 1u);
    // The transform is destroyed first, because the component that leads to it goes with the
    // entity.
    world->GetStash<Ecs::Common::TransformComponent>().Get(owner).Destroy();
    world->DisposeEntity(owner);
    // Ten frames are 1.25 s, past the moments at 0.5 s and 1.0 s when the second and third volleys
    // would have been due.
    for (int frame = 0; frame < 10; ++frame) {
        Cobbleton::Testing::RunFrame(*world, Frame);
    }
    EXPECT_FALSE(burst.IsAlive());
    EXPECT_EQ(Fired(), 1u);
}

TEST_F(GunTest, EveryShotArrayGoesBackOnceAndAWarmPoolMakesNoNewOnes) {
    // The pool's counters are static and may already hold numbers from other tests, so the checks
    // compare with this starting value instead of zero.
    const std::size_t outstanding = GunClip::ArrayPool::Outstanding();
    auto fan = AttachmentList{std::make_shared<BuckshotAttachment>(5), std::make_shared<UniformSpreadAttachment>(40)};
    // The first hundred fans fill the pool with as many arrays as one frame needs at once. The
    // second hundred must then get by without a new one.
    for (int i = 0; i < 100; ++i) {
        Fire(fan);
    }
    Cobbleton::Testing::RunFrame(*world, Frame);
    const std::size_t created = GunClip::ArrayPool::Created();
    for (int i = 0; i < 100; ++i) {
        Fire(fan);
    }
    Cobbleton::Testing::RunFrame(*world, Frame);
    EXPECT_EQ(GunClip::ArrayPool::Created(), created);
    EXPECT_EQ(GunClip::ArrayPool::Outstanding(), outstanding);

    // A gun that dies with a loaded clip gives its array back too.
    const Entity gun = Fire(fan);
    // Loads the clip by hand without running a frame, so one array is out when the gun is disposed
    // and no shooting system could have returned it.
    world->GetStash<GunClip>().Get(gun).Extend(5);
    EXPECT_EQ(GunClip::ArrayPool::Outstanding(), outstanding + 1);
    world->DisposeEntity(gun);
    EXPECT_EQ(GunClip::ArrayPool::Outstanding(), outstanding);
}

}  // namespace
}  // namespace Cobbleton::Combat
