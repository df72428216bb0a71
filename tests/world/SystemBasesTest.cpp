/*
 * Exercises the base classes that turn a list of component types into a system with a per-entity
 * Process call. Small probe systems record what they were given, and the tests push them in a
 * group, run world phases and compare the records. Covered are filtering and writes by reference,
 * a Process that throws, entities that lose components while the loop is running, and the phase in
 * which each base runs. Entities are expected in creation order, so the recorded lists are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "support/LogCapture.h"
#include "world/CobbleWorld.h"

namespace Cobbleton::Testing {
namespace {

using Ecs::SystemGroupIds;
using Ecs::Systems::SimpleCleanupSystem;
using Ecs::Systems::SimpleFixedUpdateSystem;
using Ecs::Systems::SimpleLateUpdateSystem;
using Ecs::Systems::SimpleUpdateSystem;
using Kestrel::Ecs::FilterBuilder;
using Kestrel::Ecs::SystemPhase;

struct Health {
    int value = 0;
};
struct Armor {
    int value = 0;
};
// An empty tag: it excludes entities from the doubling system's filter, and serves as an ordinary
// fourth component type in the phase probes.
struct Frozen {};
struct Marker {};

// Doubles every unfrozen health; the frozen ones are left out of its filter.
class DoubleHealthSystem final : public SimpleUpdateSystem<Health> {
public:
    std::vector<Entity> seen;

protected:
    // Narrows the filter that the base makes from its component types: an entity must have Health
    // and must not have Frozen.
    FilterBuilder& OnPrepareMainFilter(FilterBuilder& builder) override { return builder.Without<Frozen>(); }
    void Process(Entity entity, Health& health, float) override {
        seen.push_back(entity);
        health.value *= 2;
    }
};

// Adds armour to health: it runs after DoubleHealthSystem and must see its writes.
class ArmorSystem final : public SimpleUpdateSystem<Health, Armor> {
public:
    // Taken right after the addition, so each entry shows the value this system found plus the
    // armour.
    std::vector<int> results;

protected:
    void Process(Entity, Health& health, Armor& armor, float) override {
        health.value += armor.value;
        results.push_back(health.value);
    }
};

TEST(SystemBasesTest, ProcessGetsEveryMatchingEntityByReferenceAndLaterSystemsSeeTheWrites) {
    auto world = MakeWorld();
    Ecs::CobbleWorld cobble(world);
    auto doubler = std::make_shared<DoubleHealthSystem>();
    auto armor = std::make_shared<ArmorSystem>();
    cobble.PushSystems(GroupBuilder(SystemGroupIds::Stage).Update(doubler).Update(armor).Build());

    auto& health = world->GetStash<Health>();
    const Entity plain = world->CreateEntity();
    health.Set(plain, {3});
    const Entity armored = world->CreateEntity();
    health.Set(armored, {5});
    world->GetStash<Armor>().Set(armored, {1});
    const Entity frozen = world->CreateEntity();
    health.Set(frozen, {7});
    world->GetStash<Armor>().Set(frozen, {1});
    // Frozen keeps this entity from the doubling system only. The armour system has no such
    // exclusion, so its health goes from 7 to 7 + 1 = 8.
    world->GetStash<Frozen>().Add(frozen);

    // No frame has run since the group was pushed: this one update has to take in the group and
    // the new entities, and also run both systems.
    world->Update(0.02f);

    EXPECT_EQ(doubler->seen, (std::vector<Entity>{plain, armored}));
    EXPECT_EQ(health.Get(plain).value, 6);
    // 5 doubled by the first system, then 1 added by the second: the write went to the component.
    EXPECT_EQ(armor->results, (std::vector<int>{11, 8}));
    EXPECT_EQ(health.Get(frozen).value, 8);
}

TEST(SystemBasesTest, AnEmptyFilterMakesNoProcessCall) {
    auto world = MakeWorld();
    Ecs::CobbleWorld cobble(world);
    auto doubler = std::make_shared<DoubleHealthSystem>();
    cobble.PushSystems(GroupBuilder(SystemGroupIds::Stage).Update(doubler).Build());
    // The entity has Health, so only the Without condition keeps it out; an ignored condition
    // would show up as a Process call.
    const Entity frozen = world->CreateEntity();
    world->GetStash<Health>().Set(frozen, {1});
    world->GetStash<Frozen>().Add(frozen);

    RunFrame(*world);

    EXPECT_TRUE(doubler->seen.empty());
}

// A Process that throws ends that run's loop; the loop must let go of its filter, or the filter
// would never take in changes again.
class ThrowOnceSystem final : public SimpleUpdateSystem<Health> {
public:
    // Counted before the throw, so the failing call is included.
    int calls = 0;

protected:
    void Process(Entity, Health&, float) override {
        if (++calls == 1) {
            throw std::runtime_error("broken");
        }
    }
};

TEST(SystemBasesTest, AThrowingProcessIsLoggedAndTheFilterKeepsFollowingChanges) {
    Kestrel::Testing::LogCapture log;
    auto world = MakeWorld();
    Ecs::CobbleWorld cobble(world);
    auto system = std::make_shared<ThrowOnceSystem>();
    cobble.PushSystems(GroupBuilder(SystemGroupIds::Stage).Update(system).Build());
    world->GetStash<Health>().Set(world->CreateEntity(), {});
    world->GetStash<Health>().Set(world->CreateEntity(), {});

    world->Update(0.02f);
    // Two entities match, but the throw on the first ends the loop for this run, so the second is
    // not processed.
    EXPECT_EQ(system->calls, 1);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Exception, "broken"));

    world->GetStash<Health>().Set(world->CreateEntity(), {});
    world->Update(0.02f);
    // One call from the broken run plus three from this one. The third of these is the entity
    // added after the throw, so a filter still held by the broken loop would give 3 instead of 4.
    EXPECT_EQ(system->calls, 4);
}

// While the first member is processed, later members lose one of the loop's components (one of
// them gets it back): those without it are skipped as disposed ones are, the rest are processed.
class StripLaterSystem final : public SimpleUpdateSystem<Health, Armor> {
public:
    // Filled by the test after the system is pushed but before the first update, because Process
    // looks up its victims here by index.
    std::vector<Entity> members;
    std::vector<std::pair<Entity, int>> seen;

protected:
    void Process(Entity entity, Health& health, Armor&, float) override {
        seen.emplace_back(entity, health.value);
        // Only the first member changes the others, so the changes fall in the middle of the loop,
        // before any of the victims has been reached.
        if (entity != members[0]) {
            return;
        }
        auto& healths = World()->GetStash<Health>();
        healths.Remove(members[2]);
        World()->GetStash<Armor>().Remove(members[3]);
        healths.Remove(members[4]);
        // Removed and added again within one Process call: the entity is a full member when the
        // loop reaches it, and must be given the new value 40, not the old 4.
        healths.Add(members[4], {40});
        World()->DisposeEntity(members[5]);
    }
};

TEST(SystemBasesTest, MembersThatLostALoopComponentMeanwhileAreSkippedAndTheLoopGoesOn) {
    Kestrel::Testing::LogCapture log;
    auto world = MakeWorld();
    Ecs::CobbleWorld cobble(world);
    auto system = std::make_shared<StripLaterSystem>();
    cobble.PushSystems(GroupBuilder(SystemGroupIds::Stage).Update(system).Build());
    for (int i = 0; i < 7; ++i) {
        const Entity entity = world->CreateEntity();
        // Health holds the entity's index, so a recorded pair shows both which entity came and
        // whether its value is the right one.
        world->GetStash<Health>().Set(entity, {i});
        world->GetStash<Armor>().Set(entity, {});
        system->members.push_back(entity);
    }
    const auto& m = system->members;

    world->Update(0.02f);

    // Members 2, 3 and 5 are missing: they lost Health, lost Armor and were disposed. Member 6
    // shows that the loop continues past all of them.
    EXPECT_EQ(system->seen, (std::vector<std::pair<Entity, int>>{{m[0], 0}, {m[1], 1}, {m[4], 40}, {m[6], 6}}));
    EXPECT_FALSE(log.Contains(Kestrel::Engine::LogType::Exception, ""));

    // The next run sees the committed changes.
    system->seen.clear();
    // The first member repeats its removals, now on entities that lack the component or are
    // disposed. The expected list can only match if those calls do not throw, since a throw would
    // end the loop.
    world->Update(0.02f);
    EXPECT_EQ(system->seen, (std::vector<std::pair<Entity, int>>{{m[0], 0}, {m[1], 1}, {m[4], 40}, {m[6], 6}}));
}

// Each base over zero and over several component types runs in its own phase only, wherever the
// group lists it: the late and cleanup bases build on the update base, yet their phase decides.
std::string runningPhase;

template <class Base>
class PhaseProbe final : public Base {
public:
    explicit PhaseProbe(std::vector<std::string>& runs) : runs_(&runs) {}
    void OnAwake() override {}
    // With no component types there is no entity to hand over, so the probe overrides OnUpdate
    // itself and records one entry for each run.
    void OnUpdate(float) override { runs_->push_back(runningPhase); }

private:
    std::vector<std::string>* runs_;
};

template <class Base>
class TypedPhaseProbe final : public Base {
public:
    explicit TypedPhaseProbe(std::vector<std::string>& runs) : runs_(&runs) {}

protected:
    // Reached through the base's own loop, once per matching entity. The test makes one entity
    // with all four components, so one run gives one entry.
    void Process(Entity, Health&, Armor&, Marker&, Frozen&, float) override {
        runs_->push_back(runningPhase);
    }

private:
    std::vector<std::string>* runs_;
};

struct PhaseCase {
    const char* name;
    // A factory rather than a finished system: the probe needs the list of the case being run, and
    // each case needs a new system.
    std::function<std::shared_ptr<Kestrel::Ecs::ISystem>(std::vector<std::string>&)> make;
    const char* phase;
};

template <class T>
PhaseCase Case(const char* name, const char* phase) {
    return PhaseCase{name, [](std::vector<std::string>& runs) { return std::make_shared<T>(runs); }, phase};
}

TEST(SystemBasesTest, EveryBaseRunsInItsOwnPhaseWhateverListItIsIn) {
    const std::vector<PhaseCase> cases = {
        Case<PhaseProbe<SimpleUpdateSystem<>>>("update", "update"),
        Case<PhaseProbe<SimpleFixedUpdateSystem<>>>("fixed", "fixed"),
        Case<PhaseProbe<SimpleLateUpdateSystem<>>>("late", "late"),
        Case<PhaseProbe<SimpleCleanupSystem<>>>("cleanup", "cleanup"),
        Case<TypedPhaseProbe<SimpleUpdateSystem<Health, Armor, Marker, Frozen>>>("update of 4", "update"),
        Case<TypedPhaseProbe<SimpleFixedUpdateSystem<Health, Armor, Marker, Frozen>>>("fixed of 4", "fixed"),
        Case<TypedPhaseProbe<SimpleLateUpdateSystem<Health, Armor, Marker, Frozen>>>("late of 4", "late"),
        Case<TypedPhaseProbe<SimpleCleanupSystem<Health, Armor, Marker, Frozen>>>("cleanup of 4", "cleanup"),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the world and the systems, so it is destroyed after them; the probe
        // keeps a plain pointer to it.
        std::vector<std::string> runs;
        auto world = MakeWorld();
        Ecs::CobbleWorld cobble(world);
        // Listed among the update systems, as a container binding under ISystem would list it.
        cobble.PushSystems(GroupBuilder(SystemGroupIds::Stage).Update(c.make(runs)).Build());
        const Entity entity = world->CreateEntity();
        world->GetStash<Health>().Add(entity);
        world->GetStash<Armor>().Add(entity);
        world->GetStash<Marker>().Add(entity);
        world->GetStash<Frozen>().Add(entity);
        world->Update(0.02f);  // joins the group
        // The joining update may already have run the probe, under a phase name left over from the
        // case before. Only the four calls below may count.
        runs.clear();

        const std::pair<const char*, void (World::*)(float)> phases[] = {
            {"fixed", &World::FixedUpdate},
            {"update", &World::Update},
            {"late", &World::LateUpdate},
            {"cleanup", &World::CleanupUpdate},
        };
        for (const auto& [name, run] : phases) {
            // Set before the call, because the probe records the name of the phase in progress and
            // cannot tell it by itself.
            runningPhase = name;
            (world.get()->*run)(0.02f);
        }
        // Exactly one entry with the right name: this fails on a wrong phase, on no run, and on a
        // run in more than one phase.
        EXPECT_EQ(runs, (std::vector<std::string>{c.phase}));
    }
}

}  // namespace
}  // namespace Cobbleton::Testing
