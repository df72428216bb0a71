/*
 * Follows a ranged attack from the hit moment to its last effect in a world with the real chain of
 * systems. Shoot calls the weapon's Modify once, which leaves a gun entity; the next frames turn
 * the gun into ammo, fly it, detect what it meets, create hits and apply damage. Attachments let
 * the ammo pierce or home, and the boomerang adds hiding the held weapon and bringing it back.
 * Tests that alter a gun do so between Shoot and the first Run, while it exists but has not been
 * processed. Time moves in fixed frames, so flights and delays can be counted in frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "combat/attack/AttackComponent.h"
#include "combat/attack/AttackProcess.h"
#include "combat/battle/DamageSystems.h"
#include "combat/battle/HitSystems.h"
#include "combat/death/DeathComponents.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/weapons/AmmoRegistrySystems.h"
#include "combat/weapons/BoomerangSystems.h"
#include "combat/weapons/BoomerangWeaponWearer.h"
#include "combat/weapons/GunSystems.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "combat/weapons/RangedAttachments.h"
#include "combat/weapons/ShotEffects.h"
#include "fx/NullVFXPlayer.h"
#include "items/components/WearableConfig.h"
#include "platform/engine/physics/Collider.h"
#include "support/LogCapture.h"
#include "units/CollisionCleanupSystem.h"
#include "units/animation/UnitAnimator.h"
#include "units/collision/CollisionComponents.h"
#include "units/collision/CollisionSystems.h"
#include "units/wearables/UnitWearableComponent.h"
#include "world/common/EffectsComponent.h"
#include "world/common/EntityRegistryDisposeSystem.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;

// At the weapon's ammo speed of 20 a frame covers 2 units, so a flight of 6.5 ends in its fourth
// step and a run of 12 frames outlasts it.
constexpr float Frame = 0.1f;

// Records where templates were played.
class RecordingVfx final : public Fx::NullVFXPlayer {
public:
    // Keeps the name and not the object, so a record stays readable after the template is gone.
    struct Play {
        std::string name;
        Vector3 position;
    };
    using Fx::NullVFXPlayer::PlayVfx;
    // The using declaration keeps the base's other overloads callable, which the overrides here
    // would otherwise hide.
    void PlayVfx(GameObject& vfx, Vector3 position, float, Kestrel::CancellationToken) override {
        plays.push_back({vfx.Name(), position});
    }
    // Both overloads feed the same list, so a test need not know which one a system chose.
    void PlayVfx(GameObject& vfx, Vector3 position, Kestrel::Engine::Quaternion, float,
                 Kestrel::CancellationToken) override {
        plays.push_back({vfx.Name(), position});
    }
    std::vector<Play> plays;
};

std::shared_ptr<GameObject> Template(const std::string& name) {
    return std::static_pointer_cast<GameObject>(GameObject::Create(name).shared_from_this());
}

// The id is what lookups and overrides match on; the object is what gets played.
Fx::PointedVFX Effect(const std::string& id, const std::shared_ptr<GameObject>& vfx) {
    Fx::PointedVFX effect;
    effect.id = id;
    effect.vfx = vfx.get();
    return effect;
}

// A shooter at the origin facing +z and foes on the unit layer ahead of it, with the gun, hit,
// damage, homing, boomerang and shot-effect systems in their order and the real fixed-step
// detection: a shot fired in one frame flies and strikes in the following ones.
class RangedWeaponTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        auto stage = world->CreateSystemsGroup();
        stage->AddInitializer(std::make_shared<Ecs::Common::EntityRegistryDisposeSystem>());
        stage->AddInitializer(std::make_shared<Units::CollisionDisposeInitializer>());
        stage->AddSystem(std::make_shared<OneShotSystem>());
        stage->AddSystem(std::make_shared<RapidFireSystem>());
        stage->AddSystem(std::make_shared<DelayedShotSystem>());
        stage->AddSystem(std::make_shared<ShotsLoadingSystem>());
        stage->AddSystem(std::make_shared<BoomerangSystem>());
        stage->AddSystem(std::make_shared<StraightShotClipSystem>());
        stage->AddSystem(std::make_shared<UniformSpreadShotClipSystem>());
        stage->AddSystem(std::make_shared<ShootingSystem>());
        stage->AddSystem(std::make_shared<PiercingAmmoGunRegistrySystem>());
        stage->AddSystem(std::make_shared<BoomerangAmmoGunRegistrySystem>());
        stage->AddSystem(std::make_shared<OneHitAmmoGunRegistrySystem>());
        stage->AddSystem(std::make_shared<HomingAmmoGunRegistrySystem>());
        stage->AddSystem(std::make_shared<AmmoDestroyEffectRegistrySystem>());
        stage->AddSystem(std::make_shared<SingleTargetHitAmmoGunRegistrySystem>());
        stage->AddSystem(std::make_shared<HitCreationSystem>(randomizer));
        stage->AddSystem(std::make_shared<AttackerPositionInfoUpdateSystem>());
        stage->AddSystem(std::make_shared<HitDetectionSystem>());
        stage->AddSystem(std::make_shared<AttackerHitEffectRegistrySystem>());
        stage->AddSystem(std::make_shared<OneHitAmmoRegistrySystem>());
        stage->AddSystem(std::make_shared<AmmoOverrideEffectsRegistrySystem>());
        stage->AddSystem(std::make_shared<SingleTargetHitRegistrySystem>());
        stage->AddSystem(std::make_shared<BoomerangHitRegistrySystem>());
        stage->AddSystem(std::make_shared<HomingAmmoRegistrySystem>());
        stage->AddSystem(std::make_shared<AmmoHomingSystem>());
        stage->AddSystem(std::make_shared<DamageSystem>());
        // This system, the shooting animation and the destroy effect play through the same
        // recorder, so plays lists their effects in the order they were shown.
        stage->AddSystem(std::make_shared<BoomerangReturnSystem>(vfx));
        stage->AddSystem(std::make_shared<AmmoFlightSystem>());
        stage->AddSystem(std::make_shared<Units::FrameCollisionDetectionSystem>());
        stage->AddSystem(std::make_shared<ShootingAnimationSystem>(vfx));
        stage->AddSystem(std::make_shared<AmmoOverrideEffectsSystem>());
        stage->AddSystem(std::make_shared<AmmoDestroyEffectSystem>(vfx));
        // The cleanups close the stage, because registries and hits have to stay readable for the
        // systems above that act on them.
        stage->AddSystem(std::make_shared<HitDamageRegistryCleanupSystem>());
        stage->AddSystem(std::make_shared<GunRegistryCleanupSystem>());
        stage->AddSystem(std::make_shared<AmmoRegistryCleanupSystem>());
        stage->AddSystem(std::make_shared<HitCleanupSystem>());
        world->AddSystemsGroup(1, stage);
        // Entity removal has a group of its own, so ammo marked during the stage remains until the
        // stage is done.
        auto post = world->CreateSystemsGroup();
        post->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        post->AddSystem(std::make_shared<Units::CollisionCleanupSystem>());
        world->AddSystemsGroup(3, post);

        // Plain entities serve as teams; units are friends when they refer to the same one.
        ours = world->CreateEntity();
        theirs = world->CreateEntity();
        shooter = scene.Unit(*world, ours);
        // The 0.5 is the collider radius, which the weapon adds to its range.
        world->GetStash<Ecs::Common::PhysicsComponent>().Set(shooter, {{}, 1, 0.5f});
        world->GetStash<AttackComponent>().Add(shooter);
        world->GetStash<TargetComponent>().Add(shooter);
        arrow = Template("Arrow");
    }
    void TearDown() override { world->Dispose(); }

    // A unit with a box collider on the unit layer, found by detectors.
    Entity Foe(float z, Entity team, int health = 100) {
        GameObject& object = GameObject::Create("Foe");
        // Set up while inactive, so that the collider and the provider go live together with layer
        // and position already in place.
        object.SetActive(false);
        object.SetLayer(Testing::CombatScene::UnitLayer);
        object.GetTransform().SetPosition({0, 0, z});
        object.AddComponent<Kestrel::Engine::BoxCollider>();
        auto& provider = object.AddComponent<Units::CollisionTargetProvider>();
        object.SetActive(true);
        // The entity comes from the provider, which is what detectors find. The components have to
        // go on this one and not on a freshly created entity.
        const Entity foe = provider.GetEntity();
        world->GetStash<Ecs::Common::TransformComponent>().Set(foe, {&object.GetTransform()});
        // A health of 0 gives no HealthComponent at all: a body that can be met but not damaged.
        if (health > 0) {
            world->GetStash<HealthComponent>().Set(foe, {health, health});
        }
        world->GetStash<TeamComponent>().Set(foe, {team});
        return foe;
    }
    // Destroys the scene object first, as the way to it leads through a component of the entity.
    void Remove(Entity unit) {
        world->GetStash<Ecs::Common::TransformComponent>().Get(unit).Destroy();
        world->DisposeEntity(unit);
    }
    // Needs a unit with a HealthComponent, so it does not suit a foe made with health 0.
    int Health(Entity unit) { return world->GetStash<HealthComponent>().Get(unit).currentHealth; }

    // Makes a weapon with damage 5 and ammo speed 20, already added to the shooter. With the
    // default range its ammo flies 6 + 0.5 = 6.5.
    std::shared_ptr<RangeWeaponModification> Weapon(AttachmentList attachments, float flightRange = 6) {
        auto weapon = std::make_shared<RangeWeaponModification>(
            arrow, 5, 1, 20, 0.2f, flightRange, Hit::DefaultHitLayer(), std::make_shared<ShootPointData>(),
            std::move(attachments));
        weapon->OnAdd(*world, shooter);  // its damage reaches the hits through the unit's attack
        return weapon;
    }
    // The hit moment of one attack with the weapon.
    void Shoot(IModification& weapon) {
        // The fixture adds no system that calls Modify, so the marker is set by hand around the
        // call and taken off again before a frame can see it.
        world->GetStash<DoAttackFrame>().Set(shooter, {});
        weapon.Modify(*world, shooter);
        world->GetStash<DoAttackFrame>().Remove(shooter);
        // Brings the new gun into view of filters before a frame runs, so that tests can find and
        // edit it.
        world->Commit();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Cobbleton::Testing::RunFrame(*world, Frame);
        }
    }
    std::size_t AmmoInFlight() { return world->Filter().With<Ammo>().Build().Count(); }

    Testing::CombatScene scene;
    std::shared_ptr<Testing::ScriptedRandomizer> randomizer = std::make_shared<Testing::ScriptedRandomizer>();
    std::shared_ptr<RecordingVfx> vfx = std::make_shared<RecordingVfx>();
    std::shared_ptr<Kestrel::Ecs::World> world;
    std::shared_ptr<GameObject> arrow;
    Entity ours, theirs, shooter;
};

// OnAdd writes the unit's attack values, and OnRemove sets them back to zero while leaving the
// component itself in place.
TEST_F(RangedWeaponTest, AddingSetsTheAttackAndRemovingClearsIt) {
    auto weapon = Weapon({}, 5);
    // Weapon has already added the modification once. The nines make sure that the second OnAdd
    // really writes the values.
    world->GetStash<AttackComponent>().Get(shooter) = {9, 9, 9, 9};
    weapon->OnAdd(*world, shooter);
    const AttackComponent& attack = world->GetStash<AttackComponent>().Get(shooter);
    EXPECT_FLOAT_EQ(attack.range, 5);
    EXPECT_FLOAT_EQ(attack.spread, 0.2f);
    EXPECT_EQ(attack.damage, 5);
    EXPECT_TRUE(world->GetStash<HasRangeWeaponFlag>().Has(shooter));
    Shoot(*weapon);
    const Entity gun = world->Filter().With<Gun>().Build().First();
    EXPECT_FLOAT_EQ(world->GetStash<Gun>().Get(gun).ammo.flightRange, 5.5f) << "collider 0.5 + range 5";
    weapon->OnRemove(*world, shooter);
    const AttackComponent& cleared = world->GetStash<AttackComponent>().Get(shooter);
    EXPECT_EQ(cleared.range, 0);
    EXPECT_EQ(cleared.speed, 0);
    EXPECT_EQ(cleared.spread, 0);
    EXPECT_EQ(cleared.damage, 0);
    EXPECT_FALSE(world->GetStash<HasRangeWeaponFlag>().Has(shooter));
}

TEST_F(RangedWeaponTest, ALuckyHitMomentMakesNoGunAndACopySharesNoAttachment) {
    auto weapon = Weapon({std::make_shared<BuckshotAttachment>(3)});
    // A lucky hit moment belongs to the lucky shot, so the ordinary weapon stays out of it.
    world->GetStash<LuckyAttackFlag>().Add(shooter);
    Shoot(*weapon);
    EXPECT_TRUE(world->Filter().With<Gun>().Build().IsEmpty());

    auto copy = std::dynamic_pointer_cast<RangeWeaponModification>(weapon->Copy());
    ASSERT_NE(copy, nullptr);
    // Attachments are cloned: another address, with the same count of 3.
    EXPECT_NE(copy->attachments[0], weapon->attachments[0]);
    EXPECT_EQ(copy->GetAttachment<BuckshotAttachment>()->count, 3);
    // Asking for an attachment kind that the weapon does not have gives null.
    EXPECT_EQ(copy->GetAttachment<UniformSpreadAttachment>(), nullptr);
}

TEST_F(RangedWeaponTest, OneHitAmmoStopsAtItsFirstVictimAndPiercingAmmoGoesThrough) {
    struct Case {
        bool piercing;
        int secondDamage;
    };
    // The range of 6.5 reaches both foes, at 2 and 4, so it is the piercing and not the distance
    // that decides whether the second is hurt.
    for (const Case& c : {Case{false, 0}, Case{true, 5}}) {
        SCOPED_TRACE(c.piercing);
        const Entity first = Foe(2, theirs);
        const Entity second = Foe(4, theirs);
        AttachmentList attachments;
        if (c.piercing) {
            attachments.push_back(std::make_shared<PiercingAmmoAttachment>());
        }
        auto weapon = Weapon(attachments);
        Shoot(*weapon);
        Run(12);
        // This holds for piercing ammo too: passing through a foe counts as a single hit, 100 - 5
        // = 95.
        EXPECT_EQ(Health(first), 95) << "damaged once";
        EXPECT_EQ(100 - Health(second), c.secondDamage);
        EXPECT_EQ(AmmoInFlight(), 0u) << "gone by its strike or at its range";
        // The foes go before the next case, whose arrow would otherwise meet them first.
        Remove(first);
        Remove(second);
    }
}

TEST_F(RangedWeaponTest, AmmoMeetingOnlyFriendsTheDeadOrTheHealthlessFliesOn) {
    // Four bodies stand in one line: a teammate, a dead unit, one without health and a living foe,
    // the last at 5 and so still within 6.5. The ammo is spent by one strike, so if an earlier
    // body used it up the foe would stay at 100.
    Foe(1.5f, ours);
    const Entity dead = Foe(2.5f, theirs);
    world->GetStash<IsDeadFlag>().Add(dead);
    Foe(3.5f, theirs, 0);
    const Entity foe = Foe(5, theirs);
    auto weapon = Weapon({});
    Shoot(*weapon);
    Run(12);
    EXPECT_EQ(Health(dead), 100);
    EXPECT_EQ(Health(foe), 95) << "the one-hit arrow reached the first foe it could damage";
}

// Runs four cases in one world, so each pass ends by removing its ammo and its target. Two cases
// fire without a target; in the other two the target dies during the flight.
TEST_F(RangedWeaponTest, HomingEndsWithoutATargetAndOnTheTargetsDeath) {
    struct Case {
        bool withTarget;
        bool killTarget;
        bool destroyOnTargetDeath;
        bool ammoGone;
        float range;  // of the ammo afterwards
    };
    const Case cases[] = {
        {false, false, false, false, 10},  // homes no frame, keeps the override
        {false, false, true, true, 10},    // removed in the frame it was fired
        {true, true, true, true, 10},
        {true, true, false, false, 10},    // flies on straight with the override range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.withTarget << c.killTarget << c.destroyOnTargetDeath);
        // The target stands off the line of fire, so the arrow never reaches it.
        const Entity target = Foe(0, theirs);
        // Far beyond the range of 10 and at 45 degrees from the line of fire, so an arrow turned
        // toward it has equal x and z in its forward vector.
        world->GetStash<Ecs::Common::TransformComponent>().Get(target).SetPosition({30, 0, 30});
        TargetComponent::UpdateTarget(*world, shooter, c.withTarget ? target : Entity{});
        auto weapon = Weapon({std::make_shared<AmmoHomingAttachment>(10, c.destroyOnTargetDeath)});
        Shoot(*weapon);
        Run(1);
        // The count is 0 just for the case without a target that destroys its ammo. With a target
        // the ammo is still there even where ammoGone is true, since the target has yet to die.
        ASSERT_EQ(AmmoInFlight(), c.ammoGone && !c.withTarget ? 0u : 1u);
        if (c.withTarget) {
            const Entity ammo = world->Filter().With<Ammo>().Build().First();
            EXPECT_TRUE(world->GetStash<HomingAmmo>().Has(ammo));
            const Vector3 forward = world->GetStash<Ecs::Common::TransformComponent>().Get(ammo).Forward();
            EXPECT_NEAR(forward.x, forward.z, 1e-3f) << "turned toward the target";
            if (c.killTarget) {
                // Setting this flag is enough to end the homing; the target's entity still exists
                // at that point.
                world->GetStash<ShouldDieFlag>().Set(target, {});
            }
            Run(1);
            // Holds for both endings: the arrow is gone, or it flies on without the component.
            EXPECT_FALSE(world->GetStash<HomingAmmo>().Has(ammo));
        }
        EXPECT_EQ(AmmoInFlight() == 0, c.ammoGone);
        for (const Entity ammo : world->Filter().With<Ammo>().Build()) {
            // 10 and not 10.5: an override replaces the gun's range as a whole, with no collider
            // radius added.
            EXPECT_FLOAT_EQ(world->GetStash<Ammo>().Get(ammo).flightRange, c.range);
            // Whatever still flies is marked here and removed in the Run that closes the pass, or
            // the next case would count it.
            Ecs::Extensions::MarkToRemove(ammo);
        }
        // The shooter lets go of the target before the target's entity is disposed.
        TargetComponent::UpdateTarget(*world, shooter, Entity{});
        Remove(target);
        Run(1);
    }
}

TEST_F(RangedWeaponTest, HomingWithoutAnOverrideKeepsTheGunsRangeAndDamageRestoresIt) {
    const Entity foe = Foe(3, theirs);
    TargetComponent::UpdateTarget(*world, shooter, foe);
    // An override of 0 means none, so the ammo keeps the gun's 6 + 0.5 = 6.5.
    auto weapon = Weapon({std::make_shared<AmmoHomingAttachment>(0, false), std::make_shared<PiercingAmmoAttachment>()});
    Shoot(*weapon);
    Run(1);
    const Entity ammo = world->Filter().With<Ammo>().Build().First();
    const float range = world->GetStash<Ammo>().Get(ammo).flightRange;
    EXPECT_NEAR(range, 6.5f, 1e-4f);
    Run(6);
    EXPECT_EQ(Health(foe), 95);
    EXPECT_FALSE(world->GetStash<HomingAmmo>().Has(ammo)) << "stops homing at its first damage";
}

TEST_F(RangedWeaponTest, MuzzleOverrideAndDestroyEffects) {
    auto muzzle = Template("Muzzle");
    auto luckyMuzzle = Template("LuckyMuzzle");
    auto hit = Template("Hit");
    auto spark = Template("Spark");
    auto puff = Template("Puff");
    Ecs::Common::EffectsComponent effects;
    effects.settings.Edit().effects = {Effect("muzzle", muzzle), Effect("lucky_muzzle", luckyMuzzle),
                                       Effect("hit", hit)};
    world->GetStash<Ecs::Common::EffectsComponent>().Set(shooter, effects);
    const Entity foe = Foe(3, theirs);

    // An ordinary gun flashes "muzzle"; its override list swaps the ammo's "hit" for its own.
    auto weapon = Weapon({});
    Shoot(*weapon);
    const Entity gun = world->Filter().With<Gun>().Build().First();
    // Set on the gun before its first frame, so that the registry systems can pass both on to the
    // ammo it fires.
    world->GetStash<AmmoOverrideEffects>().Set(gun, {{Effect("hit", spark)}});
    world->GetStash<AmmoDestroyEffect>().Set(gun, {false, puff});
    Run(1);
    ASSERT_EQ(vfx->plays.size(), 1u);
    EXPECT_EQ(vfx->plays[0].name, "Muzzle");
    const Entity ammo = world->Filter().With<Ammo>().Build().First();
    // The shooter's own list still maps "hit" to Hit; the swap shows in the ammo carrying Spark
    // instead.
    EXPECT_EQ(world->GetStash<AttackerHitEffect>().Get(ammo).hitVfx.vfx.Get(), spark.get());
    EXPECT_FALSE(world->GetStash<Ecs::Common::EffectsComponent>().Has(ammo)) << "swapped once";
    Run(6);
    EXPECT_EQ(Health(foe), 95);
    EXPECT_EQ(vfx->plays.size(), 1u) << "an arrow that struck shows no destroy effect";

    // A lucky gun flashes "lucky_muzzle"; an arrow that reaches its range shows its destroy effect.
    Remove(foe);
    Shoot(*weapon);
    const Entity lucky = world->Filter().With<Gun>().Build().First();
    // The weapon has made an ordinary gun. The added LuckyGun is what makes the system choose the
    // other flash.
    world->GetStash<LuckyGun>().Set(lucky, {50, arrow});
    world->GetStash<AmmoDestroyEffect>().Set(lucky, {false, puff});
    Run(12);
    // One play from before, plus the lucky flash at the shot and the puff at the end of the
    // flight.
    ASSERT_EQ(vfx->plays.size(), 3u);
    EXPECT_EQ(vfx->plays[1].name, "LuckyMuzzle");
    EXPECT_EQ(vfx->plays[2].name, "Puff");
    // The puff appears where the flight ended, at 6.5 or a little beyond; the small margin absorbs
    // rounding.
    EXPECT_GE(vfx->plays[2].position.z, 6.5f - 1e-3f);

    // An owner without effects shows no flash.
    world->GetStash<Ecs::Common::EffectsComponent>().Remove(shooter);
    Shoot(*weapon);
    Run(1);
    EXPECT_EQ(vfx->plays.size(), 3u);
}

TEST_F(RangedWeaponTest, AnOverrideMissingTheHitEffectsIdIsAProgrammingError) {
    Ecs::Common::EffectsComponent effects;
    effects.settings.Edit().effects = {Effect("hit", Template("Hit"))};
    world->GetStash<Ecs::Common::EffectsComponent>().Set(shooter, effects);
    // Built by hand and without a gun, to put the mismatch straight on the ammo: its hit effect
    // has the id "hit", while its own list of effects is empty.
    const Entity ammo = world->CreateEntity();
    world->GetStash<Ammo>().Set(ammo, {});
    world->GetStash<Ecs::Common::EffectsComponent>().Set(ammo, {});
    world->GetStash<AttackerHitEffect>().Set(ammo, {Effect("hit", Template("Hit"))});
    world->Commit();
    Kestrel::Testing::LogCapture log;
    Run(1);
    // The failure shows as a logged exception and does not leave Run. The check matches the
    // message text itself, so the two must change together.
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Exception, "Ключ hit не найден в AmmoOverrideEffects"))
        << (log.Entries().empty() ? std::string("nothing logged") : log.Entries()[0].message);
    world->DisposeEntity(ammo);
}

// The thrower wears its boomerang in the weapon slot, shown by a scene object, and has the
// effect "boomerang_hit".
class BoomerangTest : public RangedWeaponTest {
protected:
    void SetUp() override {
        // The base goes first, because it creates the world and the shooter used below.
        RangedWeaponTest::SetUp();
        Ecs::Common::EffectsComponent effects;
        effects.settings.Edit().effects = {Effect("boomerang_hit", impact)};
        world->GetStash<Ecs::Common::EffectsComponent>().Set(shooter, effects);
        world->GetStash<Units::UnitAnimator>().Add(shooter);
        shown = world->CreateEntity();
        Units::UnitWearableComponent wearables;
        // The throw switches this held object off and the return switches it on again, reaching it
        // through the weapon slot.
        wearables.ShowWearable(shown, &held.AddComponent<Items::WearableConfig>(), Units::WearableSlot::Weapon);
        world->GetStash<Units::UnitWearableComponent>().Set(shooter, std::move(wearables));
        // Range 4.5 plus the collider's 0.5 makes 5. The numbers after the weapon are a return
        // delay of 0.2 s, a return clip of 0.6 s and the clip's speed multiplier of 2.
        boomerang = std::make_shared<BoomerangModification>(*Weapon({std::make_shared<PiercingAmmoAttachment>()}, 4.5f),
                                                            0.2f, 0.6f, 2, "boomerang_hit");
        // Weapon has added the plain weapon that the boomerang was built from; this call also
        // gives the shooter its BoomerangWeaponWearer.
        boomerang->OnAdd(*world, shooter);
    }
    // Valid while the boomerang is on the shooter, since OnRemove takes this component off.
    BoomerangWeaponWearer& Wearer() { return world->GetStash<BoomerangWeaponWearer>().Get(shooter); }

    std::shared_ptr<GameObject> impact = Template("BoomerangHit");
    GameObject& held = GameObject::Create("HeldBoomerang");
    std::shared_ptr<BoomerangModification> boomerang;
    Entity shown;
};

TEST_F(BoomerangTest, AThrowHidesTheWeaponWhichComesBackAfterTheProjectileEnds) {
    const Entity foe = Foe(2, theirs);
    TargetComponent::UpdateTarget(*world, shooter, foe);
    Shoot(*boomerang);
    Run(1);
    EXPECT_FALSE(held.ActiveSelf());
    EXPECT_FALSE(Wearer().isReturned);
    const Entity ammo = world->Filter().With<Ammo>().Build().First();
    EXPECT_TRUE(world->GetStash<Boomerang>().Has(ammo));

    // 20 a second: it pierces the foe and ends at its range 5 in the third frame.
    int endFrame = -1;
    // Each of these variables keeps the first frame in which its event was seen, with -1 for not
    // yet. The checks below compare differences, so the number of the starting frame does not
    // matter.
    int shownFrame = -1;
    int returnedFrame = -1;
    for (int frame = 1; frame < 20; ++frame) {
        Run(1);
        if (endFrame < 0 && !ammo.IsAlive()) {
            endFrame = frame;
        }
        if (shownFrame < 0 && held.ActiveSelf()) {
            shownFrame = frame;
        }
        if (returnedFrame < 0 && Wearer().isReturned) {
            returnedFrame = frame;
        }
    }
    EXPECT_EQ(Health(foe), 95);
    ASSERT_GE(endFrame, 0);
    ASSERT_EQ(vfx->plays.size(), 1u);
    EXPECT_EQ(vfx->plays[0].name, "BoomerangHit");
    // 0.2 / 0.1 = 2 frames.
    EXPECT_EQ(shownFrame - endFrame, 2) << "0.2 s after the end";
    // 0.6 / 0.1 = 6 frames. Adding up 0.1 in floats can push the end across a frame boundary,
    // hence the tolerance of 1.
    EXPECT_NEAR(returnedFrame - shownFrame, 6, 1) << "0.6 s of catch-back, to frame precision";
    EXPECT_FALSE(world->GetStash<HasReturningBoomerangWeapon>().Has(shooter));
}

TEST_F(BoomerangTest, AMissingEffectIsLoggedOnceAndTheWeaponStillComesBack) {
    Kestrel::Testing::LogCapture log;
    // Overwrites the key that OnAdd put on the wearer with an id that the shooter's effects do not
    // contain.
    world->GetStash<BoomerangWeaponWearer>().Get(shooter).hitVfxKey = "nothing";
    for (int throwIndex = 0; throwIndex < 2; ++throwIndex) {
        Shoot(*boomerang);
        // Flight, delay and clip take about 0.3 + 0.2 + 0.6 = 1.1 s, so 20 frames, or 2 s,
        // complete a throw before the next one begins.
        Run(20);
        EXPECT_TRUE(Wearer().isReturned);
        EXPECT_TRUE(held.ActiveSelf());
    }
    int logged = 0;
    for (const auto& entry : log.Entries()) {
        logged += entry.message.find("не настроен эффект с ID nothing") != std::string::npos ? 1 : 0;
    }
    // One entry for two throws: the second meets the same missing effect but does not report it
    // again.
    EXPECT_EQ(logged, 1);
    EXPECT_TRUE(vfx->plays.empty());
}

TEST_F(BoomerangTest, RemovedWhileAwayItEndsWithoutEffectOrReturn) {
    Shoot(*boomerang);
    Run(1);
    // The projectile is still in the air, as one frame covers at most 2 of its 5 units.
    boomerang->OnRemove(*world, shooter);
    EXPECT_FALSE(world->GetStash<BoomerangWeaponWearer>().Has(shooter));
    EXPECT_FALSE(world->GetStash<HasRangeWeaponFlag>().Has(shooter));
    // Long enough for the rest of the flight and the 0.2 s delay, after which an effect or a
    // return would have shown.
    Run(10);
    EXPECT_EQ(AmmoInFlight(), 0u);
    EXPECT_TRUE(vfx->plays.empty());
    EXPECT_FALSE(world->GetStash<HasReturningBoomerangWeapon>().Has(shooter));
}

TEST_F(BoomerangTest, AThrowerWithoutWearablesThrowsAnOrdinaryShot) {
    // With no worn weapon to hide there is nothing to bring back, so the wearer stays in its
    // returned state and the ammo gets no Boomerang component.
    world->GetStash<Units::UnitWearableComponent>().Remove(shooter);
    Shoot(*boomerang);
    Run(1);
    EXPECT_TRUE(Wearer().isReturned);
    EXPECT_FALSE(world->GetStash<Boomerang>().Has(world->Filter().With<Ammo>().Build().First()));
    auto copy = boomerang->Copy();
    EXPECT_EQ(dynamic_cast<BoomerangModification*>(copy.get()), nullptr) << "a copy is a plain ranged weapon";
}

}  // namespace
}  // namespace Cobbleton::Combat
