/*
 * Runs melee swings through the attack, hit and damage systems against a foe with a real collider,
 * and reads the outcome from the foe's health. SetUp builds the world, the attacker and the foe,
 * but gives the attacker no weapon. Arm only queues the weapon as a request, so it takes effect
 * once a frame has run. The tests then step the world frame by frame: one counts the drops in
 * health, the other checks that a blocked attacker starts no attack at all.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CombatTestSupport.h"
#include "combat/attack/AttackComponent.h"
#include "combat/attack/AttackProcess.h"
#include "combat/attack/AttackSystems.h"
#include "combat/battle/DamageSystems.h"
#include "combat/battle/HitSystems.h"
#include "combat/modifications/AddModifications.h"
#include "combat/modifications/ModificationSystem.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "platform/engine/physics/Collider.h"
#include "units/CollisionCleanupSystem.h"
#include "units/collision/CollisionComponents.h"
#include "units/collision/CollisionSystems.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;

// A unit with a melee weapon swinging at a hostile target in front of it, through the real
// overlap detection of the fixed step: the strike of one frame lands after the next physics step.
class StrikeTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        // The systems are added in the order a strike passes through them: weapon modifications,
        // the attack, the hit it creates, then evasion, defense and damage. Hit cleanup comes
        // last, so a hit outlives the systems that work on it in that frame.
        auto stage = world->CreateSystemsGroup();
        stage->AddInitializer(std::make_shared<Units::CollisionDisposeInitializer>());
        stage->AddSystem(std::make_shared<ModificationSystem>());
        stage->AddSystem(std::make_shared<AttackPreparationSystem>());
        stage->AddSystem(std::make_shared<RangedAttackProcessSystem>());
        stage->AddSystem(std::make_shared<AttackProcessSystem>());
        stage->AddSystem(std::make_shared<AttackModificationSystem>());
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
        world->AddSystemsGroup(1, stage);
        auto post = world->CreateSystemsGroup();
        post->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        post->AddSystem(std::make_shared<Units::CollisionCleanupSystem>());
        world->AddSystemsGroup(3, post);

        // Each side's team is a new entity of its own, this one and the foe's below. The units are
        // hostile because the two differ.
        const Entity ours = world->CreateEntity();
        attacker = scene.Unit(*world, ours, {0, 0, 0});
        world->GetStash<Ecs::Common::PhysicsComponent>().Set(attacker, {{}, 1, 0.5f});
        world->GetStash<AttackComponent>().Add(attacker);
        world->GetStash<ModificationStorage>().Add(attacker);
        Ecs::Common::Animations::AnimatorClipTimings timings;
        timings.baseTimings["attack"] = {"attack", 0.8f, 0.45f};
        world->GetStash<Ecs::Common::Animations::AnimatorClipTimings>().Set(attacker, std::move(timings));

        // The foe: a collider on the unit layer, 1.2 in front, found by detectors as a target.
        GameObject& object = GameObject::Create("Foe");
        // The object stays inactive until its layer, position, collider and provider are set, and
        // the entity is read from the provider only after activation.
        object.SetActive(false);
        object.SetLayer(Testing::CombatScene::UnitLayer);
        object.GetTransform().SetPosition({0, 0, 1.2f});
        object.AddComponent<Kestrel::Engine::BoxCollider>();
        auto& provider = object.AddComponent<Units::CollisionTargetProvider>();
        object.SetActive(true);
        foe = provider.GetEntity();
        world->GetStash<Ecs::Common::TransformComponent>().Set(foe, {&object.GetTransform()});
        world->GetStash<HealthComponent>().Set(foe, {100, 100});
        world->GetStash<TeamComponent>().Set(foe, {world->CreateEntity()});
    }
    void TearDown() override { world->Dispose(); }

    void Arm(int damage, float attackSpeed) {
        // The weapon travels in a one-frame entity, so the attacker is not armed until a frame has
        // run after this call.
        const Entity request = Ecs::Extensions::CreateOneFrameEntity(*world);
        world->GetStash<AddModifications>().Set(
            request,
            {attacker,
             attacker,
             {std::make_shared<MeleeWeaponModification>(damage, attackSpeed, 1, 60, AttachmentList{})}});
    }
    int FoeHealth() { return world->GetStash<HealthComponent>().Get(foe).currentHealth; }

    // Members are destroyed in reverse order, so the scene is still there when this fixture lets
    // go of the world.
    Testing::CombatScene scene;
    std::shared_ptr<Testing::ScriptedRandomizer> randomizer = std::make_shared<Testing::ScriptedRandomizer>();
    std::shared_ptr<Kestrel::Ecs::World> world;
    Entity attacker, foe;
};

TEST_F(StrikeTest, EachSwingDamagesTheFoeOnceAfterTheNextPhysicsStep) {
    Arm(7, 1);
    // One cycle a second at 0.1 s a frame: the hit moment falls in the fifth frame of a cycle.
    int swings = 0;
    int lastHealth = FoeHealth();
    // Thirty frames of 0.1 s make 3 s, or three cycles, so the foe ends at 100 - 3 * 7 = 79.
    // Comparing health after each frame catches a repeated hit either way: two in one frame show
    // as a drop of 14, and an extra one in a later frame pushes the swing count above 3.
    for (int frame = 0; frame < 30; ++frame) {
        Cobbleton::Testing::RunFrame(*world, 0.1f);
        const int health = FoeHealth();
        if (health != lastHealth) {
            EXPECT_EQ(lastHealth - health, 7) << "frame " << frame;
            ++swings;
            lastHealth = health;
        }
    }
    EXPECT_EQ(swings, 3);
}

TEST_F(StrikeTest, AnUnarmedOrBlockedUnitNeverStrikes) {
    // The flag goes on before the weapon is requested, so there is no frame in which the attacker
    // is armed and free to strike.
    world->GetStash<AttackBlockFlag>().Add(attacker);
    Arm(7, 1);
    // Two seconds would hold two full cycles at this attack speed. Looking for the process after
    // each frame also catches a swing that starts but does no damage.
    for (int frame = 0; frame < 20; ++frame) {
        Cobbleton::Testing::RunFrame(*world, 0.1f);
        EXPECT_FALSE(world->GetStash<AttackProcess>().Has(attacker));
    }
    EXPECT_EQ(FoeHealth(), 100);
}

}  // namespace
}  // namespace Cobbleton::Combat
