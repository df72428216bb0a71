/*
 * Casts skills of several kinds in a world with real colliders and checks whom each one hits,
 * when, and with which effects. Foe places a target, Target points the caster at it, and Grant
 * queues the skill as a request. UntilCast runs frames until the turn is over and the cast has
 * begun, so a test can still move units before the effect happens. The effect comes at the middle
 * of the clip, and its hits land after a further physics step. The last test stands apart: it
 * builds a skill set from data through a scripted loader.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../CombatTestSupport.h"
#include "app/models/ModelLink.h"
#include "combat/battle/DamageSystems.h"
#include "combat/battle/HitComponents.h"
#include "combat/battle/HitSystems.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/modifications/StatsModifications.h"
#include "combat/skills/SkillComponents.h"
#include "combat/skills/SkillDataModels.h"
#include "combat/skills/SkillKinds.h"
#include "combat/skills/SkillSystems.h"
#include "combat/targeting/LookAtTargetFlag.h"
#include "combat/targeting/TargetingSystems.h"
#include "combat/telegraphs/AttackFillDrawers.h"
#include "combat/telegraphs/TelegraphComponents.h"
#include "combat/weapons/GunComponents.h"
#include "combat/weapons/GunSystems.h"
#include "combat/weapons/ShotEffects.h"
#include "platform/engine/physics/Collider.h"
#include "units/CollisionCleanupSystem.h"
#include "units/collision/CollisionComponents.h"
#include "units/collision/CollisionSystems.h"
#include "units/movement/MovementComponents.h"
#include "world/common/EffectsComponent.h"
#include "world/common/EntityRegistryDisposeSystem.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/RemoveOverrideEffectSystem.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector3;

// The clip of 1 s that Base sets up lasts eight of these frames, and its effect is due after four.
constexpr float Frame = 0.125f;  // exact in binary, so timers land on their frames

// Carries the values shared by all skills into the constructors of the real creation data. Its own
// Create gives null, so it is not something to grant as a skill.
struct BaseValues final : SkillCreationData {
    using SkillCreationData::SkillCreationData;
    std::shared_ptr<BaseSkill> Create() override { return nullptr; }
};

// Priority, cooldown 0, a 1 s clip invoking at its middle.
BaseValues Base(const char* id) { return BaseValues(id, 10, 0, 1, 1, 0.5f, SkillSlot::Skill1, nullptr); }

std::shared_ptr<GameObject> Object(const char* name) {
    // Turns the reference from Create into a shared owner, as templates are passed around by
    // shared pointer. The cast is not checked at run time, but the object was created as a
    // GameObject one call earlier.
    return std::static_pointer_cast<GameObject>(GameObject::Create(name).shared_from_this());
}

// A caster at the origin facing +z (body radius 0.5) with the skill systems, turning and the hit
// pipeline through real overlaps; foes are colliders on the unit layer of another team.
class SkillKindsTest : public ::testing::Test {
    // SlamFoe is a free function, so it needs this to reach the protected helpers. The test bodies
    // do not, because TEST_F derives them from the fixture.
    friend int SlamFoe(SkillKindsTest& test, bool movesBehind);

protected:
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        // Order matters here. Skills and guns run before hit creation, so a hit that a cast or
        // shot asks for can be taken up in the same update. Detection, evasion, defense and damage
        // follow, and cleanup comes after them.
        auto stage = world->CreateSystemsGroup();
        stage->AddInitializer(std::make_shared<Units::CollisionDisposeInitializer>());
        stage->AddInitializer(std::make_shared<Ecs::Common::EntityRegistryDisposeSystem>());
        stage->AddSystem(std::make_shared<TargetingSystem>());
        stage->AddSystem(std::make_shared<SkillAssignmentSystem>());
        stage->AddSystem(std::make_shared<SkillSystem>());
        stage->AddSystem(std::make_shared<SkillProcessSystem>());
        stage->AddSystem(std::make_shared<DelayedShotSystem>());
        stage->AddSystem(std::make_shared<ShotsLoadingSystem>());
        stage->AddSystem(std::make_shared<StraightShotClipSystem>());
        stage->AddSystem(std::make_shared<ShootingSystem>());
        stage->AddSystem(std::make_shared<HitCreationSystem>(randomizer));
        stage->AddSystem(std::make_shared<AttackerPositionInfoUpdateSystem>());
        stage->AddSystem(std::make_shared<HitDetectionSystem>());
        stage->AddSystem(std::make_shared<SingleTargetHitRegistrySystem>());
        stage->AddSystem(std::make_shared<EvasionSystem>(randomizer));
        stage->AddSystem(std::make_shared<DefenseSystem>());
        stage->AddSystem(std::make_shared<DamageSystem>());
        stage->AddSystem(std::make_shared<Units::FrameCollisionDetectionSystem>());
        stage->AddSystem(std::make_shared<HitDamageRegistryCleanupSystem>());
        stage->AddSystem(std::make_shared<HitCleanupSystem>());
        // Takes back the effects a skill has put in place for its own hit. Without it the caster
        // would go on using the skill's hit effect for later hits.
        stage->AddSystem(std::make_shared<Ecs::Common::RemoveOverrideEffectSystem>());
        world->AddSystemsGroup(1, stage);
        auto post = world->CreateSystemsGroup();
        post->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        post->AddSystem(std::make_shared<Units::CollisionCleanupSystem>());
        world->AddSystemsGroup(3, post);

        caster = scene.Unit(*world, world->CreateEntity());
        world->GetStash<Ecs::Common::PhysicsComponent>().Set(caster, {{}, 1, 0.5f});
        world->GetStash<TargetComponent>().Set(caster, {});
        world->GetStash<Units::RotationComponent>().Set(caster, {});
        // Fast enough to finish a turn within one frame, so turning hardly delays a cast. One test
        // sets the speed to 0 to hold the caster in its turn.
        world->GetStash<Units::RotationComponent>().Get(caster).speed = 100000;
        world->GetStash<AllowSkillUsageFlag>().Add(caster);
        foeTeam = world->CreateEntity();
    }
    void TearDown() override { world->Dispose(); }

    // Foes share one team, which differs from the caster's. The object is activated only after its
    // collider and provider are in place, and the entity is read after that, so keep this order
    // when adding components.
    Entity Foe(Vector3 position) {
        GameObject& object = GameObject::Create("Foe");
        object.SetActive(false);
        object.SetLayer(Testing::CombatScene::UnitLayer);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Kestrel::Engine::BoxCollider>();
        auto& provider = object.AddComponent<Units::CollisionTargetProvider>();
        object.SetActive(true);
        const Entity foe = provider.GetEntity();
        world->GetStash<Ecs::Common::TransformComponent>().Set(foe, {&object.GetTransform()});
        world->GetStash<HealthComponent>().Set(foe, {100, 100});
        world->GetStash<TeamComponent>().Set(foe, {foeTeam});
        world->GetStash<TargetComponent>().Set(foe, {});
        return foe;
    }
    // The stage has no TargetAssignSystem, so a test has to choose the caster's target itself.
    void Target(Entity foe) { TargetComponent::UpdateTarget(*world, caster, foe); }
    // A null unit stands for the caster, because a default argument cannot name a non-static
    // member. The request lives on a one-frame entity, so the unit has the skill only after a
    // frame has run.
    void Grant(std::shared_ptr<SkillCreationData> skill, Entity unit = {}) {
        world->GetStash<AddSkillsRequest>().Set(Ecs::Extensions::CreateOneFrameEntity(*world),
                                                AddSkillsRequest{unit.IsNull() ? caster : unit, {std::move(skill)}});
    }
    int Health(Entity foe) { return world->GetStash<HealthComponent>().Get(foe).currentHealth; }
    void Frames(int count, float dt = Frame) {
        for (int i = 0; i < count; ++i) {
            Cobbleton::Testing::RunFrame(*world, dt);
        }
    }
    // Frames until the caster's cast starts (the turn included).
    void UntilCast(Entity unit = {}) {
        const Entity who = unit.IsNull() ? caster : unit;
        // The limit of ten frames keeps a skill that never starts from hanging the test.
        for (int i = 0; i < 10 && !world->GetStash<SkillProcess>().Has(who); ++i) {
            Frames(1);
        }
        // A failed ASSERT leaves only this helper. The calling test is marked as failed but goes
        // on with its next line.
        ASSERT_TRUE(world->GetStash<SkillProcess>().Has(who));
    }
    // Gives the engine's transform behind the component, so a test can read the facing or set it
    // directly, past the turning logic.
    Kestrel::Engine::Transform& CasterTransform() {
        return *world->GetStash<Ecs::Common::TransformComponent>().Get(caster).Transform();
    }

    Testing::CombatScene scene;
    std::shared_ptr<Testing::ScriptedRandomizer> randomizer = std::make_shared<Testing::ScriptedRandomizer>();
    std::shared_ptr<Kestrel::Ecs::World> world;
    Entity caster, foeTeam;
};

TEST_F(SkillKindsTest, AVolleyFiresOneProjectilePerEntryWithItsOwnDelayDamageAndEffects) {
    const Entity foe = Foe({0, 0, 30});
    Target(foe);
    auto arrow = Object("Arrow");
    auto hits = std::vector{Object("Hit0"), Object("Hit1"), Object("Hit2")};
    auto gone = Object("Gone");
    std::vector<ProjectileCreationData> entries;
    // The delays are 0, 0.2 and 0.4 s and the damages 4, 5 and 6. Because the damages differ, a
    // gun can later be matched to its entry by its damage minus 4.
    for (int i = 0; i < 3; ++i) {
        entries.push_back({0.2f * static_cast<float>(i), 4 + i, arrow, Fx::PointType::BodyCenter, hits[i], gone});
    }
    // Out of trigger reach first: nothing is ready.
    Grant(std::make_shared<ProjectileDamageSkillCreationData>(Base("SKILL_VOLLEY"), entries, 8, 10, 0.4f, 8,
                                                              ShootPointData{}));
    Frames(3);
    EXPECT_FALSE(world->GetStash<SkillProcess>().Has(caster));
    // The foe is now sqrt(36 + 25) = 7.81 away, inside the skill's range of 8, and about 50
    // degrees off the caster's facing, so a turn is needed. A dot product above 0.999 means the
    // caster ends up within some 2.6 degrees of it.
    world->GetStash<Ecs::Common::TransformComponent>().Get(foe).SetPosition({6, 0, 5});
    UntilCast();
    EXPECT_GT(Vector3::Dot(CasterTransform().Forward(), Vector3{6, 0, 5}.Normalized()), 0.999f) << "turned first";

    // Delayed guns fire one per frame, each once its delay has passed: at 1/32 s a frame the
    // projectiles leave 0.2 s apart, give or take a frame.
    constexpr float Step = 1.0f / 32;
    auto& guns = world->Filter().With<Gun>().With<DelayedShot>().Build();
    auto& ammo = world->Filter().With<Ammo>().Build();
    std::vector<float> departures;
    float time = 0;
    bool inspected = false;
    // Forty frames make 1.25 s. That covers the half second up to the effect and the two gaps
    // after it, even at their longest.
    for (int i = 0; i < 40; ++i) {
        // Remembering the flag from before the update lets the guns be inspected in just one
        // frame, the one in which the skill takes effect.
        const bool invokedBefore = world->GetStash<InvokedSkillFlag>().Has(caster);
        const std::size_t before = ammo.Count();
        world->Update(Step);
        // Committed before the filters are read, so the checks and counts below see the guns and
        // projectiles this update made.
        world->Commit();
        if (!invokedBefore && world->GetStash<InvokedSkillFlag>().Has(caster)) {
            std::vector<float> delays;
            // Nothing here relies on the order in which the filter yields the guns: the delays are
            // sorted before they are compared, and each gun finds its entry through its damage.
            for (const Entity gun : guns) {
                delays.push_back(world->GetStash<DelayedShot>().Get(gun).delay);
                const Gun& shot = world->GetStash<Gun>().Get(gun);
                EXPECT_FLOAT_EQ(shot.ammo.flightRange, 8.5f) << "range plus the body radius";
                EXPECT_FLOAT_EQ(shot.ammo.radius, 0.4f);
                EXPECT_EQ(shot.owner, caster);
                const int index = world->GetStash<OverrideDamageHit>().Get(gun).damage - 4;
                // Has to stop the test here, because the index is used on the hits array a few
                // lines below.
                ASSERT_TRUE(index >= 0 && index < 3);
                const auto& overrides = world->GetStash<AmmoOverrideEffects>().Get(gun).overrideEffects;
                ASSERT_EQ(overrides.size(), 1u);
                EXPECT_EQ(overrides[0].id, "hit");
                EXPECT_EQ(overrides[0].vfx.Get(), hits[index].get()) << "each entry its own hit effect";
                EXPECT_EQ(world->GetStash<AmmoDestroyEffect>().Get(gun).vfx, gone);
                EXPECT_TRUE(world->GetStash<SingleTargetHit>().Has(gun));
            }
            std::sort(delays.begin(), delays.end());
            EXPECT_EQ(delays, (std::vector<float>{0, 0.2f, 0.4f}));
            inspected = true;
            // Restarts the clock at the effect moment, so departures are measured from there. A
            // projectile made in this same update is recorded with time 0.
            time = 0;
        }
        // Adds one departure for each projectile gained in this update. If the count has fallen,
        // the loop simply does not run, where an unsigned subtraction would wrap around.
        for (std::size_t fired = before; fired < ammo.Count(); ++fired) {
            departures.push_back(time);
        }
        world->LateUpdate(Step);
        world->CleanupUpdate(Step);
        world->FixedUpdate(Step);
        time += Step;
    }
    EXPECT_TRUE(inspected);
    ASSERT_EQ(departures.size(), 3u) << "one projectile per entry";
    EXPECT_EQ(departures[0], 0) << "the first leaves at the effect moment";
    for (int i = 1; i < 3; ++i) {
        // Time moves in steps of 1/32 s, so the gaps that pass are 7 steps (0.21875) and 8 steps
        // (0.25). Six steps (0.1875) would be too early, and nine (0.28125) would exceed the upper
        // bound of 0.2625.
        const float gap = departures[i] - departures[i - 1];
        EXPECT_GE(gap, 0.2f) << i;
        EXPECT_LE(gap, 0.2f + 2 * Step) << i;
    }
}

// A 90° slam at a foe 1.5 ahead; the foe may step behind the caster (who turns after it) during
// the cast. Gives the foe's health after the strike.
int SlamFoe(SkillKindsTest& test, bool movesBehind);

// The slam does 8 damage, which leaves 100 - 8 = 92.
TEST_F(SkillKindsTest, ASlamStrikesTheFoeInFrontOfIt) { EXPECT_EQ(SlamFoe(*this, false), 92); }

TEST_F(SkillKindsTest, ASlamMissesAFoeThatMovedBehindTheFrozenFacing) { EXPECT_EQ(SlamFoe(*this, true), 100); }

TEST_F(SkillKindsTest, TheSlamsHitEffectServesItsOwnHitOnly) {
    const Entity foe = Foe({0, 0, 1.5f});
    Target(foe);
    Ecs::Common::EffectsComponent effects;
    // The component starts out without overrides, so an effect found under "hit" can only come
    // from the skill.
    world->GetStash<Ecs::Common::EffectsComponent>().Set(caster, effects);
    auto slamHit = Object("SlamHit");
    Grant(std::make_shared<MeleeAttackSkillCreationData>(Base("SKILL_SLAM"), 2.5f, 90, 8, slamHit,
                                                         Fx::PointType::BodyCenter));
    UntilCast();
    auto& effectsOfCaster = world->GetStash<Ecs::Common::EffectsComponent>().Get(caster);
    for (int i = 0; i < 5 && !world->GetStash<InvokedSkillFlag>().Has(caster); ++i) {
        // The phases are run one by one because the override exists only in part of the frame: it
        // must be there after Update and gone once the late phase is over.
        world->Update(Frame);
        if (world->GetStash<InvokedSkillFlag>().Has(caster)) {
            const Fx::PointedVFX* hit = effectsOfCaster.FindOverride("hit");
            ASSERT_NE(hit, nullptr) << "in place for the strike made this frame";
            EXPECT_EQ(hit->vfx.Get(), slamHit.get());
        }
        world->LateUpdate(Frame);
        world->CleanupUpdate(Frame);
        world->FixedUpdate(Frame);
    }
    // Without this the test could pass for nothing: if the skill never took effect, the checks
    // inside the loop would be skipped and no override would be found here either.
    ASSERT_TRUE(world->GetStash<InvokedSkillFlag>().Has(caster));
    EXPECT_EQ(effectsOfCaster.FindOverride("hit"), nullptr)
        << "the caster's own hit effect is back after the late phase";
}

TEST_F(SkillKindsTest, AQuakeDamagesOnlyTheFoeNearestTheCaster) {
    // All three foes stand within the radius of 3, at 1.2, 1.8 and 2.4. The caster's target is the
    // middle one, so the result shows that distance from the caster decides and not the target:
    // near drops to 100 - 6 = 94.
    const Entity near = Foe({0, 0, 1.2f});
    const Entity middle = Foe({1.8f, 0, 0});
    const Entity far = Foe({0, 0, -2.4f});
    Target(middle);
    Grant(std::make_shared<AreaDamageSkillCreationData>(Base("SKILL_QUAKE"), 3, 3, 6));
    UntilCast();
    EXPECT_FALSE(world->GetStash<LookAtTargetFlag>().Has(caster)) << "no turn for a blast around the caster";
    // Four frames reach the effect, and the other two leave room for the physics step that finds
    // the foes and for the damage after it.
    Frames(6);
    EXPECT_EQ(Health(near), 94);
    EXPECT_EQ(Health(middle), 100);
    EXPECT_EQ(Health(far), 100);
}

TEST_F(SkillKindsTest, AMeteorLandsWhereTheTargetStoodAtTheCastStart) {
    const Entity target = Foe({0, 0, 5});
    Target(target);
    auto cast = Object("Cast");
    auto impact = Object("Impact");
    Grant(std::make_shared<AreaDamageOnTargetSkillCreationData>(
        AreaDamageSkillCreationData(Base("SKILL_METEOR"), 7, 2, 10), cast, impact));
    UntilCast();
    // Checked before any further frame, while the cast is still under way and its effects are in
    // place.
    const SkillVfx& effects = world->GetStash<SkillVfx>().Get(caster);
    EXPECT_EQ(effects.position, (Vector3{0, 0, 5}));
    EXPECT_EQ(effects.castVfx, cast);
    EXPECT_EQ(effects.invokeVfx, impact);
    EXPECT_EQ(world->GetStash<CastSkillData>().Get(caster).position, (Vector3{0, 0, 5}));

    // The target moves off while the cast is running, and another foe appears half a unit from the
    // old spot. Only a landing point stored at the cast start can spare the first and hit the
    // second, which falls to 100 - 10 = 90.
    world->GetStash<Ecs::Common::TransformComponent>().Get(target).SetPosition({0, 0, 12});
    const Entity bystander = Foe({0.5f, 0, 5});
    Frames(6);
    EXPECT_EQ(Health(target), 100) << "it left the spot";
    EXPECT_EQ(Health(bystander), 90);
}

// The target dies while the caster turns: the skill is passed over, so another unit casts in the
// same frame and the status pass takes the dead target's readiness away.
TEST_F(SkillKindsTest, ATargetDyingDuringTheTurnStallsNoOne) {
    // The foe is within the slam's range of 6 but 90 degrees to the right, so the caster has to
    // turn before it can cast.
    const Entity foe = Foe({5, 0, 0});
    Target(foe);
    world->GetStash<Units::RotationComponent>().Get(caster).speed = 0;  // never completes its turn
    Grant(std::make_shared<MeleeAttackSkillCreationData>(Base("SKILL_SLAM"), 6, 90, 8, nullptr,
                                                         Fx::PointType::BodyCenter));
    Frames(3);
    // Makes sure that the turn is really pending. Otherwise the foe's death would not fall within
    // it, and the checks below would prove nothing.
    ASSERT_TRUE(world->GetStash<LookAtTargetFlag>().Has(caster));

    // The second unit gets an area skill, which needs no turn, and a target 2 units away. Nothing
    // of its own can delay its cast, so a delay would have to come from the caster that is stuck.
    const Entity other = scene.Unit(*world, world->CreateEntity(), {10, 0, 0});
    world->GetStash<TargetComponent>().Set(other, {});
    TargetComponent::UpdateTarget(*world, other, Foe({10, 0, 2}));
    world->GetStash<AllowSkillUsageFlag>().Add(other);
    Grant(std::make_shared<AreaDamageSkillCreationData>(Base("SKILL_QUAKE"), 3, 3, 6), other);
    // The foe is marked dead directly and keeps its full health, so the flag alone has to make the
    // skill give it up.
    world->GetStash<IsDeadFlag>().Add(foe);
    Frames(2);
    EXPECT_TRUE(world->GetStash<SkillProcess>().Has(other));
    EXPECT_FALSE(world->GetStash<SkillProcess>().Has(caster));
    // The slam is the only skill the caster was granted, so it is the first in the priority list.
    EXPECT_FALSE(world->GetStash<SkillsComponent>().Get(caster).skillsByPriority[0]->IsReady());
}

int SlamFoe(SkillKindsTest& test, bool movesBehind) {
    const Entity foe = test.Foe({0, 0, 1.5f});
    test.Target(foe);
    test.Grant(std::make_shared<MeleeAttackSkillCreationData>(Base("SKILL_SLAM"), 2.5f, 90, 8, nullptr,
                                                              Fx::PointType::BodyCenter));
    test.UntilCast();
    // This function returns a value, so it has to use EXPECT: a fatal ASSERT works only in a
    // function returning void.
    EXPECT_TRUE(test.world->GetStash<SkillVfx>().Has(test.caster)) << "the slam's effects are set at the cast";
    // Foe and facing are reversed together, so by its current facing the caster would still have
    // the foe right in front of it. If the strike used that facing, it would hit and give 92. A
    // result of 100 shows that it uses the facing stored at the cast start.
    if (movesBehind) {
        test.world->GetStash<Ecs::Common::TransformComponent>().Get(foe).SetPosition({0, 0, -1.5f});
        test.CasterTransform().SetRotation(Quaternion::Euler(0, 180, 0));
    }
    // Eight frames cover the whole clip of 1 s, so the strike has been made and its hit has had
    // time to land.
    test.Frames(8);
    EXPECT_TRUE(test.world->GetStash<InvokedSkillFlag>().Has(test.caster));
    EXPECT_FALSE(test.world->GetStash<CastSkillData>().Has(test.caster)) << "the frozen origin is used up";
    return test.Health(foe);
}

// Serves templates by key: an object for a known key, a failure for any other.
class ScriptedLoader final : public Kestrel::IAssetLoader {
public:
    // Holds one object per key. Loading a key twice gives the same object and not a copy.
    std::map<std::string, std::shared_ptr<GameObject>> objects;

protected:
    // The co_return makes this a coroutine, so the exception for an unknown key ends up in the
    // task and is not thrown at the caller. Nothing is awaited, which lets the test look at the
    // outcome right after asking for it. The message names the key, and the test looks for it
    // there.
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType, Kestrel::CancellationToken) override {
        const auto found = objects.find(guid);
        if (found == objects.end()) {
            throw Kestrel::InvalidOperationException("no content under " + guid);
        }
        // The any holds exactly a shared_ptr<GameObject>. Reading it as another pointer type would
        // fail, even for a base class.
        co_return std::any(found->second);
    }
};

TEST_F(SkillKindsTest, ASkillSetLoadsWholeOrFailsNamingTheKeyThatDidNotLoad) {
    RegisterTelegraphComponents();
    auto loader = std::make_shared<ScriptedLoader>();
    GameObject& stripe = GameObject::Create("StripeFill");
    stripe.AddComponent<StripeAttackFillDrawer>();
    loader->objects["Fx/StripeFill"] = std::static_pointer_cast<GameObject>(stripe.shared_from_this());
    loader->objects["Fx/Plain"] = Object("Plain");
    loader->objects["Ammo/Bolt"] = Object("Bolt");

    auto model = std::make_shared<ProjectileDamageDataModel>();
    model->SetName("SKILL_VOLLEY");
    // A clip of 1.2 s is to be played in 1 s, so the loaded skill should have a duration of 1 and
    // a speed multiplier of 1.2 / 1 = 1.2.
    model->skillClipDuration = 1.2f;
    model->skillClipSpedUpDuration = 1;
    model->invokeEffectPointer = 0.5f;
    model->areaDamageDrawer.key = "Fx/StripeFill";
    // Both entries use the same projectile key and leave their last two references empty. An empty
    // reference is allowed and gives null; only a key that cannot be served makes the load fail.
    model->projectiles = {ProjectileData{0, 4, {"Ammo/Bolt"}, Fx::PointType::Head, {}, {}},
                          ProjectileData{0.2f, 4, {"Ammo/Bolt"}, Fx::PointType::Head, {}, {}}};
    SkillsModificationData data;
    // The link shares the model and does not copy it, so the changes made to the model in the loop
    // below reach this same data.
    data.allowedSkills = {App::ModelLink<SkillDataModel>(std::static_pointer_cast<SkillDataModel>(model))};

    auto loaded = data.CreateAsync(loader, {});
    ASSERT_TRUE(loaded.IsCompletedSuccessfully());
    const auto modification = std::dynamic_pointer_cast<SkillModification>(loaded.Result());
    ASSERT_EQ(modification->allowedSkills.size(), 1u);
    const auto volley = std::dynamic_pointer_cast<ProjectileDamageSkillCreationData>(modification->allowedSkills[0]);
    ASSERT_NE(volley, nullptr);
    EXPECT_EQ(volley->id, "SKILL_VOLLEY");
    EXPECT_FLOAT_EQ(volley->skillClipDuration, 1);
    EXPECT_FLOAT_EQ(volley->skillClipSpeedMultiplier, 1.2f);
    // The drawer is the component on the loaded template itself, not on a copy of it.
    EXPECT_EQ(volley->drawerTemplate.get(), stripe.GetComponent<StripeAttackFillDrawer>());
    ASSERT_EQ(volley->projectileCreationData.size(), 2u);
    EXPECT_FLOAT_EQ(volley->projectileCreationData[1].delayOnInvoke, 0.2f);
    EXPECT_EQ(volley->projectileCreationData[1].hitVFX, nullptr) << "an empty reference loads none";

    struct Case {
        const char* name;
        std::string drawer, projectile, key;
    };
    // Each row sets the drawer key, the key of the second projectile and the key the error must
    // name. In the last row the object does load but has no StripeAttackFillDrawer, which must
    // count as a failure too.
    const Case cases[] = {
        {"a projectile that fails to load", "Fx/StripeFill", "Ammo/Missing", "Ammo/Missing"},
        {"a drawer that fails to load", "Fx/Missing", "Ammo/Bolt", "Fx/Missing"},
        {"a drawer template without its drawer", "Fx/Plain", "Ammo/Bolt", "Fx/Plain"},
    };
    for (const Case& c : cases) {
        // Both keys are set for each case, so a bad key from the case before does not carry over.
        // The first projectile stays loadable throughout, which shows that one bad entry is enough
        // to fail the whole set.
        model->areaDamageDrawer.key = c.drawer;
        model->projectiles[1].projectile.key = c.projectile;
        auto failed = data.CreateAsync(loader, {});
        // Has to be fatal, because rethrowing below needs a stored exception and a null one is
        // undefined behavior.
        ASSERT_TRUE(failed.IsFaulted()) << c.name;
        try {
            // The failure is held as an exception pointer, so it must be thrown again before its
            // message can be read.
            std::rethrow_exception(failed.Exception());
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.key), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace Cobbleton::Combat
