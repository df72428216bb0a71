/*
 * Takes an enemy from a death request to its results within one world update: the item drop, the
 * death effect, the switched view objects, a corpse or immediate destruction, and the counted
 * kill. Enemy builds a unit with all the parts these systems read, Kill puts the request on it,
 * and RecordingVfx keeps the names of the effects played. A further test covers how a hit turns an
 * enemy on its attacker. KillConditionWorld reuses the same systems to check conditions that count
 * deaths through trackers on their owner entities. The tests call Update alone, so they remove
 * one-frame marks and leftover requests themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/death/DeathComponents.h"
#include "combat/enemies/EnemyChaseSystems.h"
#include "combat/enemies/EnemyComponents.h"
#include "combat/enemies/EnemyDeathSystems.h"
#include "combat/enemies/KillEnemyCondition.h"
#include "combat/health/IsDeadFlag.h"
#include "fx/IVFXPlayer.h"
#include "items/pickups/PickupComponents.h"
#include "platform/engine/LogCapture.h"
#include "units/ShouldDestroyUnitFlag.h"
#include "units/animation/UnitAnimator.h"
#include "units/death/UnitDecaying.h"
#include "units/fsm/FiniteStateMachine.h"
#include "world/common/EffectsComponent.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Transform;
using Kestrel::Engine::Vector3;

// Names the effect templates it is asked to play.
class RecordingVfx final : public Fx::IVFXPlayer {
public:
    // Returns a finished task, so a caller that waits for the effect can go on at once. Nothing is
    // recorded here, because the effects that Enemy sets up are GameObject templates and come in
    // through the GameObject overloads.
    Kestrel::Task<void> PlayVfx(Kestrel::Engine::ParticleSystem*, Vector3, Quaternion, float,
                                Kestrel::CancellationToken) override {
        return Kestrel::Task<void>::CompletedTask();
    }
    Kestrel::Task<Kestrel::Engine::ParticleSystem*> PlayVfx(Kestrel::Engine::ParticleSystem*, Transform&, bool, float,
                                                            Kestrel::CancellationToken) override {
        return Kestrel::Task<Kestrel::Engine::ParticleSystem*>::FromResult(nullptr);
    }
    Kestrel::Task<void> PlayVfx(Kestrel::Engine::ParticleSystem*, Transform&, float,
                                Kestrel::CancellationToken) override {
        return Kestrel::Task<void>::CompletedTask();
    }
    void PlayVfx(Fx::VFX*, Transform&, float, Kestrel::CancellationToken) override {}
    void PlayVfx(Fx::VFX*, Transform&, Vector3, float, Kestrel::CancellationToken) override {}
    void PlayVfx(Fx::VFX*, Vector3, float, Kestrel::CancellationToken) override {}
    void PlayVfx(Fx::VFX*, Vector3, Quaternion, float, Kestrel::CancellationToken) override {}
    // The name is enough to identify an effect, since Enemy creates each template object under its
    // effect id.
    void PlayVfx(GameObject& vfx, Transform&, float, Kestrel::CancellationToken) override { played.push_back(vfx.Name()); }
    void PlayVfx(GameObject& vfx, Vector3, float, Kestrel::CancellationToken) override { played.push_back(vfx.Name()); }
    void PlayVfx(GameObject& vfx, Vector3, Quaternion, float, Kestrel::CancellationToken) override {
        played.push_back(vfx.Name());
    }
    std::vector<std::string> played;
};

class EnemyDeathWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        // The countdown comes before the system that reacts to hits, so a chase started by a hit
        // keeps its full time in that update: 1.0 after a step of 0.25 s, not 0.75. In the other
        // order a chase time of 0 would end in the same update that began it.
        group->AddSystem(std::make_shared<AggressionEffectSystem>());
        group->AddSystem(std::make_shared<EnemyDamageSystem>());
        // ShouldDieFlag is gone once the update is over, so the systems that react to the request
        // are registered ahead of EnemyDeathSystem.
        group->AddSystem(std::make_shared<Ecs::Enemies::Conditions::KillEnemyConditionTrackSystem>());
        group->AddSystem(std::make_shared<EnemyExplosionSystem>(vfx, Kestrel::CancellationToken{}));
        group->AddSystem(std::make_shared<EnemyDeathAnimationSystem>(vfx, Kestrel::CancellationToken{}));
        group->AddSystem(std::make_shared<EnemyDeathSystem>(nullptr, nullptr));
        world->AddSystemsGroup(0, group);
        kind = world->CreateEntity();
        item = world->CreateEntity();
    }
    void TearDown() override { world->Dispose(); }

    // An enemy of the kind whose levels drop these counts of one item (0: nothing).
    Entity Enemy(int level, const std::vector<int>& drops, std::vector<std::string> effects = {}) {
        EnemyUnitTemplate kindTemplate{"ENM_GOBLIN", false, {}};
        for (const int count : drops) {
            EnemyUnitTemplate::Level entry;
            // A count of 0 still adds a level, only with an empty drop list. Drops of 4, 0, 0
            // therefore make three levels, of which just level 0 has something to give.
            if (count > 0) {
                entry.drop.emplace_back(item, count);
            }
            kindTemplate.levels.push_back(std::move(entry));
        }
        // All enemies from this helper share one kind entity, so a second call replaces the
        // template for the earlier ones too. The four object pointers below likewise follow the
        // latest enemy, so check one enemy's objects before making the next.
        world->GetStash<EnemyUnitTemplate>().Set(kind, std::move(kindTemplate));
        const Entity enemy = scene.Unit(*world, world->CreateEntity(), {3, 0, 4});
        world->GetStash<EnemyUnitComponent>().Set(enemy, {kind, level});
        Ecs::Common::EffectsComponent component;
        for (std::string& id : effects) {
            GameObject& template_ = GameObject::Create(id);
            component.settings.Edit().effects.push_back({id, Fx::PointType::None, &template_});
        }
        world->GetStash<Ecs::Common::EffectsComponent>().Set(enemy, std::move(component));
        world->GetStash<Units::UnitAnimator>().Set(enemy, {});
        on = &GameObject::Create("on");
        off = &GameObject::Create("off");
        luckyOn = &GameObject::Create("luckyOn");
        luckyOff = &GameObject::Create("luckyOff");
        // The objects start in the state of a living enemy, with the "on" ones hidden and the
        // "off" ones visible, so a switch at death shows on both sides.
        on->SetActive(false);
        luckyOn->SetActive(false);
        // The order of the lists matters: objects to hide at death, objects to show, then the same
        // pair for a lucky death.
        world->GetStash<EnemyUnitView>().Set(enemy, {{off}, {on}, {luckyOff}, {luckyOn}});
        return enemy;
    }
    // Puts the request straight on the enemy, with no damage entity involved. The death itself
    // takes place in the next Update.
    void Kill(Entity enemy, std::string source = "", bool lucky = false, bool explosive = false) {
        world->GetStash<ShouldDieFlag>().Set(enemy, {std::move(source), HitSourceType::Bat});
        if (lucky) {
            world->GetStash<ShouldDieFromLuckyHitFlag>().Add(enemy);
        }
        if (explosive) {
            world->GetStash<ShouldDieWithExplosion>().Add(enemy);
            world->GetStash<ExplosiveDeathKeys>().Set(enemy, {{std::move(source)}});
        }
    }
    // Gives the first pickup request found, or null if there is none. The pointer leads into the
    // stash, so read it before the request is disposed of.
    const Items::SpawnPickup* Drop() {
        for (const Entity request : world->Filter().With<Items::SpawnPickup>().Build()) {
            return &world->GetStash<Items::SpawnPickup>().Get(request);
        }
        return nullptr;
    }

    Testing::CombatScene scene;
    std::shared_ptr<RecordingVfx> vfx = std::make_shared<RecordingVfx>();
    std::shared_ptr<Kestrel::Ecs::World> world;
    Entity kind;
    Entity item;
    GameObject* on = nullptr;
    GameObject* off = nullptr;
    GameObject* luckyOn = nullptr;
    GameObject* luckyOff = nullptr;
};

TEST_F(EnemyDeathWorld, TheDropFallsBackToTheNearestLowerLevelThatDropsSomething) {
    struct Case {
        int level;
        std::vector<int> drops;
        int dropped;  // 0: no pickup request
    };
    // Level 2 with 4, 0, 0 finds nothing on levels 2 and 1 and drops the 4 of level 0. Level 1
    // with 4, 6, 0 has a drop of its own and takes the 6. A kind without any levels must drop
    // nothing and not fail.
    for (const Case& c : {Case{2, {4, 0, 0}, 4}, Case{1, {4, 6, 0}, 6}, Case{2, {0, 0, 0}, 0}, Case{0, {}, 0}}) {
        SCOPED_TRACE(c.level);
        const Entity enemy = Enemy(c.level, c.drops);
        Kill(enemy);
        world->Update(0.02f);
        const Items::SpawnPickup* drop = Drop();
        if (c.dropped == 0) {
            EXPECT_EQ(drop, nullptr);
        } else {
            ASSERT_NE(drop, nullptr);
            ASSERT_EQ(drop->items.size(), 1u);
            EXPECT_EQ(drop->items[0].count, c.dropped);
            EXPECT_EQ(drop->sourceType, Items::ItemSourceType::EnemyDrop);
            EXPECT_EQ(drop->originId, "ENM_GOBLIN");
            EXPECT_FLOAT_EQ(drop->targetOrigin.radius, 2);
            // The enemy stands at 3, 0, 4, so the pickup starts from where it died.
            EXPECT_FLOAT_EQ(drop->targetOrigin.origin.z, 4);
        }
        EXPECT_TRUE(world->GetStash<IsDeadFlag>().Has(enemy));
        EXPECT_TRUE(world->GetStash<Units::UnitDecaying>().Has(enemy));
        EXPECT_FALSE(world->GetStash<ShouldDieFlag>().Has(enemy));
        // Requests outlive the update, and Drop returns the first one it meets. Left in place, the
        // request of the row that drops 6 would be found by the next row, which expects none.
        for (const Entity request : world->Filter().With<Items::SpawnPickup>().Build()) {
            world->DisposeEntity(request);
        }
        world->DisposeEntity(enemy);
    }
}

TEST_F(EnemyDeathWorld, TheDeathEffectIsTheSourcesOwnElseTheDefaultAndALuckyOneSwitchesBothObjectSets) {
    struct Case {
        std::string source;
        bool lucky;
        std::vector<std::string> effects;
        std::vector<std::string> played;
    };
    // The effect id is "death_" followed by the source, so BAT looks for death_BAT first and takes
    // death_default only if that is not there. A lucky death picks the lucky effect even though
    // the plain default is listed before it.
    const std::vector<Case> cases{
        {"", true, {"death_default", "death_lucky_default"}, {"death_lucky_default"}},
        {"BAT", false, {"death_BAT", "death_default"}, {"death_BAT"}},
        {"BAT", false, {"death_default"}, {"death_default"}},
        {"BAT", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source + (c.lucky ? " lucky" : ""));
        vfx->played.clear();
        const Entity enemy = Enemy(0, {0}, c.effects);
        Kill(enemy, c.source, c.lucky);
        world->Update(0.02f);
        EXPECT_EQ(vfx->played, c.played);
        // The ordinary pair switches in each row, even where no effect exists to be played. The
        // lucky pair switches only in the lucky row.
        EXPECT_TRUE(on->ActiveSelf());
        EXPECT_FALSE(off->ActiveSelf());
        EXPECT_EQ(luckyOn->ActiveSelf(), c.lucky);
        EXPECT_EQ(luckyOff->ActiveSelf(), !c.lucky);
        world->DisposeEntity(enemy);
    }
}

TEST_F(EnemyDeathWorld, AnExplosiveDeathLeavesNoCorpseButStillDropsAndWithoutAnyEffectLogsAndGoesOn) {
    // The enemy has no effect made for BOMB, so the explosion's default is used. The ordinary
    // death effect is available as well but must stay silent, because an explosion replaces the
    // death animation.
    const Entity enemy = Enemy(0, {2}, {"explosion_death_default", "death_default"});
    Kill(enemy, "BOMB", false, true);
    world->Update(0.02f);
    EXPECT_EQ(vfx->played, std::vector<std::string>{"explosion_death_default"});
    EXPECT_TRUE(off->ActiveSelf()) << "no death objects switched";
    EXPECT_TRUE(world->GetStash<Units::ShouldDestroyUnitFlag>().Has(enemy));
    EXPECT_NE(Drop(), nullptr);
    EXPECT_TRUE(world->GetStash<IsDeadFlag>().Has(enemy));

    // The capture has to exist before the update that logs, and the list of played effects is
    // cleared because it still holds the first enemy's explosion.
    Kestrel::Engine::Testing::LogCapture console;
    vfx->played.clear();
    const Entity bare = Enemy(0, {2});
    Kill(bare, "BOMB", false, true);
    world->Update(0.02f);
    EXPECT_TRUE(vfx->played.empty());
    EXPECT_TRUE(world->GetStash<IsDeadFlag>().Has(bare));
    EXPECT_TRUE(world->GetStash<Units::ShouldDestroyUnitFlag>().Has(bare));
    const auto& lines = console.Lines();
    // The whole line is compared, so this text has to change together with the logged message. It
    // names the key for the source, not the default that was missing as well.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Error: Не найден эффект взрыва для ключа explosion_death_BOMB"),
              lines.end())
        << ::testing::PrintToString(lines);
}

TEST_F(EnemyDeathWorld, AHitWakesThePassiveEnemyTargetsTheAttackerAndRestartsTheChase) {
    const Entity enemy = Enemy(0, {0});
    // The last value is chaseTimeAfterHit, the 1 s that remainTime starts from after each hit.
    world->GetStash<TargetSeeker>().Set(enemy, {5, 8, 1.0f});
    world->GetStash<TargetComponent>().Set(enemy, {});
    world->GetStash<Units::FiniteStateMachineBlockFlag>().Add(enemy);
    // Waking the enemy lifts the state machine block but leaves this mark, so IsPassive alone does
    // not tell whether the enemy is still asleep.
    world->GetStash<IsPassive>().Add(enemy);
    const Entity attacker = scene.Unit(*world, world->CreateEntity());
    world->GetStash<TargetComponent>().Set(attacker, {});
    auto& effects = world->GetStash<AggressionEffectComponent>();

    world->GetStash<DamageTakenFrame>().Set(enemy, {attacker});
    world->Update(0.25f);
    // No cleanup runs between these updates, so the mark is removed by hand. If it stayed, the
    // next update would take it for a new hit and restart the chase instead of counting down.
    world->GetStash<DamageTakenFrame>().Remove(enemy);
    EXPECT_FALSE(world->GetStash<Units::FiniteStateMachineBlockFlag>().Has(enemy));
    EXPECT_TRUE(world->GetStash<IsPassive>().Has(enemy));
    EXPECT_EQ(world->GetStash<TargetComponent>().Get(enemy).current, attacker);
    EXPECT_TRUE(world->GetStash<TargetComponent>().Get(attacker).chasers.contains(enemy.Id()));
    EXPECT_TRUE(world->GetStash<IsChasedFlag>().Has(attacker));
    EXPECT_FLOAT_EQ(effects.Get(enemy).remainTime, 1.0f);

    world->Update(0.25f);
    EXPECT_FLOAT_EQ(effects.Get(enemy).remainTime, 0.75f);
    world->GetStash<DamageTakenFrame>().Set(enemy, {attacker});
    // The time left would fall from 0.75 to 0.5 in this step, but the new hit sets it back to the
    // full 1.0.
    world->Update(0.25f);
    world->GetStash<DamageTakenFrame>().Remove(enemy);
    EXPECT_FLOAT_EQ(effects.Get(enemy).remainTime, 1.0f) << "a hit restarts the full chase time";

    // Another attacker takes the enemy from the first's chasers.
    const Entity turret = scene.Unit(*world, world->CreateEntity());
    world->GetStash<TargetComponent>().Set(turret, {});
    // Changing the target has to undo the old link on the other side too: the first attacker loses
    // both its chaser and its IsChasedFlag.
    world->GetStash<DamageTakenFrame>().Set(enemy, {turret});
    world->Update(0.25f);
    world->GetStash<DamageTakenFrame>().Remove(enemy);
    EXPECT_TRUE(world->GetStash<TargetComponent>().Get(attacker).chasers.empty());
    EXPECT_FALSE(world->GetStash<IsChasedFlag>().Has(attacker));

    world->GetStash<TargetSeeker>().Get(enemy).chaseTimeAfterHit = 0;
    world->GetStash<DamageTakenFrame>().Set(enemy, {turret});
    world->Update(0.02f);
    world->GetStash<DamageTakenFrame>().Remove(enemy);
    EXPECT_TRUE(effects.Has(enemy));
    world->Update(0.02f);
    EXPECT_FALSE(effects.Has(enemy)) << "a chase time of 0 ends in the next update";
}

// Kill conditions over a handler entity's tracker.
class KillConditionWorld : public EnemyDeathWorld {
protected:
    // A given state is the object the condition counts into, so a test can read the saved numbers
    // from it. Without one the condition starts from zero with a state of its own.
    std::shared_ptr<Ecs::Conditions::ICondition> Condition(Entity owner, std::vector<std::string> enemies,
                                                           std::shared_ptr<KillEnemyConditionState> state = nullptr) {
        // This local hides the fixture's entity of the same name for the rest of the method.
        Ecs::Enemies::Conditions::KillEnemyConditionSpecification kind(std::move(enemies), nullptr);
        Ecs::Conditions::SimpleConditionStateProvider provider;
        if (state) {
            provider.conditionStates = std::vector<std::shared_ptr<World::ConditionState>>{state};
        }
        auto condition = kind.Create("camp", provider);
        // Adding the condition puts the tracker on the owner, so kills made before this call are
        // not counted.
        condition->OnAdd(*world, owner);
        return condition;
    }
    // Each call makes a new kind entity, so repeated kills add up by template id and not by
    // entity. The update runs inside, which means the kill has been counted when the call returns.
    void KillOf(const std::string& id) {
        const Entity enemyKind = world->CreateEntity();
        world->GetStash<EnemyUnitTemplate>().Set(enemyKind, {id, false, {{}}});
        const Entity enemy = scene.Unit(*world, world->CreateEntity());
        world->GetStash<EnemyUnitComponent>().Set(enemy, {enemyKind, 0});
        world->GetStash<ShouldDieFlag>().Set(enemy, {});
        world->Update(0.02f);
    }
};

TEST_F(KillConditionWorld, EachListedKindNeedsItsOwnKillsAndEveryTrackingConditionCountsEachKill) {
    struct Case {
        std::vector<std::string> enemies;
        std::vector<std::string> kills;
        bool met;
    };
    // Repeating an id sets how many kills it needs: A listed three times takes three. Extra kills
    // do not carry over to another id, so five of A leave B unmet, and an empty list is met at
    // once.
    const std::vector<Case> cases{
        {{"A", "A", "A"}, {"A"}, false},
        {{"A", "A", "A"}, {"A", "A", "A"}, true},
        {{"A", "B"}, {"A", "A", "A", "A", "A"}, false},
        {{"A", "B"}, {"A", "A", "A", "A", "A", "B"}, true},
        {{}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.enemies) + " after " + ::testing::PrintToString(c.kills));
        const Entity owner = world->CreateEntity();
        auto condition = Condition(owner, c.enemies);
        for (const std::string& kill : c.kills) {
            KillOf(kill);
        }
        EXPECT_EQ(condition->UpdateIsMet(*world, owner), c.met);
        // Removes the owner with its tracker, so the next row's kills are counted for that row's
        // owner alone.
        world->DisposeEntity(owner);
    }
}

TEST_F(KillConditionWorld, TwoHandlersCountOneKillAndUnlistedKindsAreSavedToo) {
    const Entity first = world->CreateEntity();
    const Entity second = world->CreateEntity();
    auto state = std::make_shared<KillEnemyConditionState>();
    auto a = Condition(first, {"ENM_GOBLIN", "ENM_GOBLIN"}, state);
    auto b = Condition(second, {"ENM_GOBLIN"});
    KillOf("ENM_WOLF");
    KillOf("ENM_GOBLIN");
    // One goblin is enough for this condition, while the other has 1 of its 2. It has to be met
    // here, before the second goblin dies, for the last check to find its count still at 1.
    EXPECT_TRUE(b->UpdateIsMet(*world, second));
    EXPECT_FALSE(a->UpdateIsMet(*world, first));
    // The wolf is on neither list, yet its kill is kept in the state.
    EXPECT_EQ(state->killed.at("ENM_WOLF"), 1);
    EXPECT_EQ(state->killed.at("ENM_GOBLIN"), 1);
    KillOf("ENM_GOBLIN");
    EXPECT_TRUE(a->UpdateIsMet(*world, first));
    auto& trackers = world->GetStash<Ecs::Enemies::Conditions::KillEnemyTracker>();
    EXPECT_FALSE(trackers.Get(second).ShouldTrack()) << "a met condition stops counting";
    EXPECT_EQ(trackers.Get(second).state->killed.at("ENM_GOBLIN"), 1);
}

}  // namespace
}  // namespace Cobbleton::Combat
