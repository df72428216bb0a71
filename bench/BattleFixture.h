/*
 * Builds a small combat scene and steps it without a real frame loop. The default constructor
 * prepares the runtime and an empty world; the pair constructor delegates to it, registers the
 * systems in two groups and fills the unit list through MakeUnit. Each unit is a game object plus
 * the entity that its collision provider supplies, and the components set on that entity point
 * back at the object. After that a benchmark only has to call Frame, which takes the world through
 * its update phases at a constant step.
 */
#pragma once
// A battle world for the combat benchmarks: the runtime with the hit layer, the one-frame plugin and
// units with colliders, health, teams, stats and an attack; optionally facing pairs swinging melee
// weapons through the attack cycle and the battle block. Included once by a benchmark program.

#include <algorithm>
#include <memory>
#include <vector>

#include "combat/attack/AttackComponent.h"
#include "combat/attack/AttackProcess.h"
#include "combat/attack/AttackSystems.h"
#include "combat/battle/DamageSystems.h"
#include "combat/battle/HitSystems.h"
#include "combat/health/HealthComponent.h"
#include "combat/modifications/AddModifications.h"
#include "combat/modifications/ModificationSystem.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "platform/ecs/World.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/physics/Collider.h"
#include "units/CollisionCleanupSystem.h"
#include "units/collision/CollisionComponents.h"
#include "units/collision/CollisionSystems.h"
#include "units/stats/StatsComponents.h"
#include "world/common/EntityRegistryDisposeSystem.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/extensions/WorldExtensions.h"
#include "world/randomizer/IRandomizer.h"

namespace BenchSupport {

// Starts from the first value, since starting from 0 would win over positive timings: {3, 2, 5}
// goes 3, 2, 2. An empty list gives 0.
inline double Minimum(const std::vector<double>& values) {
    double best = values.empty() ? 0 : values.front();
    for (double value : values) {
        best = std::min(best, value);
    }
    return best;
}

// Rolls like the game's randomizer at the chances the benches use (0 never, 100 always) without
// drawing numbers, so runs repeat.
class FixedRandomizer final : public Cobbleton::Ecs::Randomizer::IRandomizer {
public:
    // There is nothing in between: a chance of 50 or 99 fails just as 0 does.
    bool IsRolled(int chance) override { return chance >= 100; }
};

// Passed to every phase in Frame, so 60 calls simulate one second however long they really take.
constexpr float DeltaTime = 1.0f / 60.0f;

// Can be neither copied nor moved: the unique_ptr member rules out the copy, and the declared
// destructor suppresses the implicit move.
struct Battle {
    using Entity = Kestrel::Ecs::Entity;
    using Vector3 = Kestrel::Engine::Vector3;
    using Quaternion = Kestrel::Engine::Quaternion;

    // The runtime and an empty world: the caller adds its systems and units.
    Battle() {
        // The index must match the one MakeUnit passes to SetLayer.
        runtime.GetTagsAndLayers().SetLayerName(9, "Unit");
        Cobbleton::Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
        world = std::make_unique<Kestrel::Ecs::World>("Battle");
    }

    // Units in facing pairs, every unit armed with a melee weapon that swings twice a second at the
    // unit in front of it; health high enough that nobody dies.
    Battle(int pairs, bool armed) : Battle() {
        using namespace Cobbleton;
        using namespace Cobbleton::Combat;
        // Hit creation and evasion share this one object through AddBattleBlock.
        auto randomizer = std::make_shared<FixedRandomizer>();
        auto stage = world->CreateSystemsGroup();
        stage->AddInitializer(std::make_shared<Ecs::Common::EntityRegistryDisposeSystem>());
        stage->AddInitializer(std::make_shared<Units::CollisionDisposeInitializer>());
        stage->AddSystem(std::make_shared<ModificationSystem>());
        stage->AddSystem(std::make_shared<AttackPreparationSystem>());
        stage->AddSystem(std::make_shared<RangedAttackProcessSystem>());
        stage->AddSystem(std::make_shared<AttackProcessSystem>());
        stage->AddSystem(std::make_shared<AttackModificationSystem>());
        AddBattleBlock(*stage, randomizer);
        stage->AddSystem(std::make_shared<Units::FrameCollisionDetectionSystem>());
        // The two hit clean-up systems are registered behind the battle block, after the systems
        // that create and read the hits.
        stage->AddSystem(std::make_shared<HitDamageRegistryCleanupSystem>());
        stage->AddSystem(std::make_shared<HitCleanupSystem>());
        world->AddSystemsGroup(1, stage);
        auto post = world->CreateSystemsGroup();
        post->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        post->AddSystem(std::make_shared<Units::CollisionCleanupSystem>());
        world->AddSystemsGroup(3, post);

        // The team entities get no components here; they serve as identities. All units of side 0
        // share the first and all of side 1 the second, so the two units of a pair are on
        // different teams.
        const Entity teams[2] = {world->CreateEntity(), world->CreateEntity()};
        for (int pair = 0; pair < pairs; ++pair) {
            for (int side = 0; side < 2; ++side) {
                // Pairs stand 3 apart along x and their two sides 1.2 apart along z. Pair 2 is at
                // x = 6, with side 0 at z = 0 and side 1 at z = 1.2, turned by 180 degrees to look
                // back. With collider radii of 0.35 that leaves a gap of 0.5 between the two.
                const Vector3 position{3.0f * static_cast<float>(pair), 0, side == 0 ? 0.0f : 1.2f};
                units.push_back(MakeUnit(position, Quaternion::Euler(0, side == 0 ? 0.0f : 180.0f, 0),
                                         teams[side], armed));
            }
        }
    }
    // The body runs before any member is destroyed, so the world is disposed while the runtime and
    // the units' objects still exist.
    ~Battle() { world->Dispose(); }

    // The battle block of the attack-and-damage systems alone.
    static void AddBattleBlock(Kestrel::Ecs::SystemsGroup& group, std::shared_ptr<FixedRandomizer> randomizer) {
        using namespace Cobbleton::Combat;
        // The function is static and touches no member, so a benchmark can fill a group of its own
        // with just this block.
        group.AddSystem(std::make_shared<HitCreationSystem>(randomizer));
        group.AddSystem(std::make_shared<AttackerPositionInfoUpdateSystem>());
        group.AddSystem(std::make_shared<HitDetectionSystem>());
        group.AddSystem(std::make_shared<EnemyHitRegistrySystem>());
        group.AddSystem(std::make_shared<AttackerPositionInfoRegistrySystem>());
        group.AddSystem(std::make_shared<AttackerHitEffectRegistrySystem>());
        group.AddSystem(std::make_shared<LuckyHitRegistrySystem>());
        group.AddSystem(std::make_shared<ExplosiveDeathHitRegistrySystem>());
        group.AddSystem(std::make_shared<SingleTargetHitRegistrySystem>());
        group.AddSystem(std::make_shared<SplashHitRegistrySystem>());
        group.AddSystem(std::make_shared<BoomerangHitRegistrySystem>());
        group.AddSystem(std::make_shared<CriticalHitRegistrySystem>());
        group.AddSystem(std::make_shared<EvasionSystem>(randomizer));
        group.AddSystem(std::make_shared<DefenseSystem>());
        group.AddSystem(std::make_shared<DamageSystem>());
    }

    // Returns the entity without adding it to the unit list; the pair constructor does that, and
    // another caller has to keep the handle itself.
    Entity MakeUnit(Vector3 position, Quaternion rotation, Entity team, bool armed) {
        using namespace Cobbleton;
        using namespace Cobbleton::Combat;
        auto& object = Kestrel::Engine::GameObject::Create("Unit");
        // Kept inactive while it is put together, so that the layer, pose, collider and provider
        // are all in place when the object is activated below.
        object.SetActive(false);
        object.SetLayer(9);
        object.GetTransform().SetPositionAndRotation(position, rotation);
        object.AddComponent<Kestrel::Engine::CapsuleCollider>().SetRadius(0.35f);
        auto& provider = object.AddComponent<Units::CollisionTargetProvider>();
        object.SetActive(true);
        // Read from the provider after activation instead of being created here, so that the
        // components below land on the same entity the collider stands for.
        const Entity unit = provider.GetEntity();
        // Holds the address of the object's transform, so the object must live as long as this
        // component is used.
        world->GetStash<Ecs::Common::TransformComponent>().Set(unit, {&object.GetTransform()});
        // The last value repeats the collider's radius set above; the two have to change together.
        world->GetStash<Ecs::Common::PhysicsComponent>().Set(unit, {{}, 1.8f, 0.35f});
        world->GetStash<HealthComponent>().Set(unit, {1'000'000'000, 1'000'000'000});
        world->GetStash<TeamComponent>().Set(unit, {team});
        world->GetStash<Units::UnitStatsComponent>().Add(unit);
        world->GetStash<AttackComponent>().Add(unit);
        world->GetStash<ModificationStorage>().Add(unit);
        Ecs::Common::Animations::AnimatorClipTimings timings;
        timings.baseTimings["attack"] = {"attack", 0.5f, 0.45f};
        world->GetStash<Ecs::Common::Animations::AnimatorClipTimings>().Set(unit, std::move(timings));
        if (armed) {
            // The weapon is not written into the unit: a separate request entity names the unit
            // and the weapon, and a system has to pick it up in a later Frame. After the default
            // constructor there is no such system until the caller adds it.
            const Entity request = Ecs::Extensions::CreateOneFrameEntity(*world);
            world->GetStash<AddModifications>().Set(request, {unit, unit, {weapon}});
        }
        return unit;
    }

    // Runs exactly one fixed step per frame, so every frame goes through the same phases and
    // timings stay comparable. The world is stepped directly; the clock and the loop are not
    // advanced here.
    void Frame() {
        world->FixedUpdate(DeltaTime);
        world->Update(DeltaTime);
        world->LateUpdate(DeltaTime);
        world->CleanupUpdate(DeltaTime);
    }

    // The order of these members matters: the loop is built from the clock and the runtime from
    // the loop. Destruction goes the other way, so the world goes before the runtime.
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    // One modification object is shared by all armed units, so anything stored in it is common to
    // them.
    std::shared_ptr<Cobbleton::Combat::IModification> weapon =
        std::make_shared<Cobbleton::Combat::MeleeWeaponModification>(3, 2.0f, 1, 30,
                                                                     Cobbleton::Combat::AttachmentList{});
    std::unique_ptr<Kestrel::Ecs::World> world;
    // Filled by the pair constructor with the two sides of a pair next to each other: side s of
    // pair p is at 2 * p + s, so pair 2 has indices 4 and 5.
    std::vector<Entity> units;
};

}  // namespace BenchSupport
