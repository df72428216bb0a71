/*
 * Exercises the kinds of modification, partly through the systems and partly by calling their
 * hooks directly. On the system path, Add and Remove create one-frame requests, the next frame's
 * ModificationSystem serves them, and stat bonuses take one frame more. Conditional modifications
 * get the most attention: they keep an on or off state for each unit and switch their nested
 * modifications only when that state changes. Two helper classes make this visible, one recording
 * the hooks it receives and one tying a condition to the unit's health.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/death/DeathComponents.h"
#include "combat/health/HealthComponent.h"
#include "combat/modifications/AddModifications.h"
#include "combat/modifications/ConditionalModification.h"
#include "combat/modifications/ModificationStorage.h"
#include "combat/modifications/ModificationSystem.h"
#include "combat/modifications/StatsModifications.h"
#include "combat/skills/SkillRequests.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/movement/MovementComponents.h"
#include "units/stats/StatsComponents.h"
#include "units/stats/UnitStatsSystem.h"
#include "world/WorldTestSupport.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/conditions/BaseCondition.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

// Counts its hooks per unit.
class CountingModification final : public IModification {
public:
    // Additions and removals carry the unit's index, while updates and Modify calls do not. Tests
    // compare the complete list, so an unexpected extra hook fails them too.
    void OnAdd(World&, Entity unit) override { events.push_back("add " + std::to_string(unit.index)); }
    void OnUpdate(World&, Entity) override { events.push_back("update"); }
    void OnRemove(World&, Entity unit) override { events.push_back("remove " + std::to_string(unit.index)); }
    void Modify(World&, Entity) override { events.push_back("modify"); }
    // A copy starts with an empty record and does not share this one.
    std::shared_ptr<IModification> Copy() const override { return std::make_shared<CountingModification>(); }

    // One instance may serve several units, so the list also shows the order of events between
    // them.
    std::vector<std::string> events;
};

// Met while the unit carries a HealthComponent with the given current health or more.
class FlagCondition final : public Ecs::Conditions::BaseCondition {
public:
    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override { return std::make_shared<FlagCondition>(); }

protected:
    // A unit without a HealthComponent does not meet the condition, and neither does one at 0; any
    // current health from 1 up does.
    bool IsConditionMet(World& world, Entity unit) override {
        const auto* health = world.GetStash<HealthComponent>().TryGet(unit);
        return health != nullptr && health->currentHealth > 0;
    }
};

// Holds a world with the stats, modification and cleanup systems and one ready unit. Tests that
// need a fresh state or a second unit call NewUnit().
class ModificationKindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        // The stats system runs before the modification system, so a bonus requested in one frame
        // reaches the stats only in the next. Swapping the two would change the number of frames
        // the tests have to wait.
        group->AddSystem(std::make_shared<Units::UnitStatsSystem>());
        group->AddSystem(std::make_shared<ModificationSystem>());
        group->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        world->AddSystemsGroup(0, group);
        Testing::RunFrame(*world);
        unit = NewUnit();
    }
    void TearDown() override { world->Dispose(); }

    // Gives the unit its modification storage along with the stats, health and movement
    // components, and full health of 100 out of 100.
    Entity NewUnit() {
        const Entity created = world->CreateEntity();
        world->GetStash<ModificationStorage>().Add(created);
        world->GetStash<Units::UnitStatsComponent>().Set(created, {});
        world->GetStash<Units::StatModifierStorage>().Set(created, {});
        world->GetStash<HealthComponent>().Set(created, {100, 100});
        world->GetStash<Units::MovementComponent>().Set(created, {});
        world->GetStash<Units::RotationComponent>().Set(created, {});
        return created;
    }
    // Only places a request, so nothing happens until the next frame runs. The key names the added
    // array, and Remove must be given the same key to take it away again.
    void Add(Entity target, Entity key, ModificationArray array) {
        world->GetStash<AddModifications>().Set(Ecs::Extensions::CreateOneFrameEntity(*world),
                                                {target, key, std::move(array)});
    }
    void Remove(Entity target, Entity key) {
        world->GetStash<RemoveModifications>().Set(Ecs::Extensions::CreateOneFrameEntity(*world), {target, key});
    }
    void SetHealth(Entity target, int current, int max = 100) {
        // The component lists the maximum first, the reverse of this helper's parameters.
        world->GetStash<HealthComponent>().Set(target, {max, current});
    }
    // The condition list goes into a shared constant vector. An empty one makes a conditional that
    // is met at once.
    std::shared_ptr<ConditionalModification> Conditional(std::vector<ConditionalModification::Condition> conditions,
                                                         ModificationArray nested) {
        return std::make_shared<ConditionalModification>(
            std::make_shared<const std::vector<ConditionalModification::Condition>>(std::move(conditions)),
            std::move(nested));
    }
    // Counts the requests that exist at this moment. No system of this world serves them, so a
    // request made by a direct OnAdd call is still there to be counted.
    int SkillRequests() {
        int count = 0;
        for ([[maybe_unused]] Entity request : world->Filter().With<AddSkillsRequest>().Build()) {
            ++count;
        }
        return count;
    }

    std::shared_ptr<World> world;
    Entity unit;
};

TEST_F(ModificationKindsTest, AStatsModificationAddedThenRemovedRestoresTheBonusLayer) {
    world->GetStash<Units::UnitStatsComponent>().Get(unit).stats.attack = 5;
    Units::Stats bonus;
    bonus.attack = 3;
    bonus.defense = 2;
    const Entity key = world->CreateEntity();
    Add(unit, key, {std::make_shared<StatsModification>(bonus)});
    Testing::RunFrame(*world);  // the bonus request is served by the stats system of the next frame
    Testing::RunFrame(*world);
    // The bonus lies on top of the existing stats: 5 + 3 = 8 attack and 0 + 2 = 2 defense. After
    // the removal they read 5 and 0 again.
    EXPECT_EQ(world->GetStash<Units::UnitStatsComponent>().Get(unit).stats.attack, 8);
    EXPECT_EQ(world->GetStash<Units::UnitStatsComponent>().Get(unit).stats.defense, 2);

    Remove(unit, key);
    Testing::RunFrame(*world);
    Testing::RunFrame(*world);
    EXPECT_EQ(world->GetStash<Units::UnitStatsComponent>().Get(unit).stats.attack, 5);
    EXPECT_EQ(world->GetStash<Units::UnitStatsComponent>().Get(unit).stats.defense, 0);
}

// A unit has a single ExplosiveDeathKeys component, so the later addition overwrites "bomb" with
// "mine". Removing either modification takes the whole component away, and the keys of the one
// that remains are not put back.
TEST_F(ModificationKindsTest, OfTwoExplosiveDeathsTheLastAddedDecidesAndRemovingEitherDropsTheKeys) {
    auto first = std::make_shared<ExplosiveDeathModification>(
        std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"bomb"}));
    auto second = std::make_shared<ExplosiveDeathModification>(
        std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"mine"}));
    for (const bool removeFirst : {true, false}) {
        const Entity target = NewUnit();
        const Entity a = world->CreateEntity();
        const Entity b = world->CreateEntity();
        Add(target, a, {first});
        // A frame runs between the two additions so that their order is certain.
        Testing::RunFrame(*world);
        Add(target, b, {second});
        Testing::RunFrame(*world);
        ASSERT_TRUE(world->GetStash<ExplosiveDeathKeys>().Has(target));
        EXPECT_EQ(world->GetStash<ExplosiveDeathKeys>().Get(target).explosiveKeys, std::vector<std::string>{"mine"});
        Remove(target, removeFirst ? a : b);
        Testing::RunFrame(*world);
        EXPECT_FALSE(world->GetStash<ExplosiveDeathKeys>().Has(target)) << "removing " << (removeFirst ? "a" : "b");
    }
}

// Creation data that never creates: the modification only passes them on.
class InertSkillData final : public SkillCreationData {
public:
    // Returning null is harmless here, because these tests only hand the data on and never ask it
    // for a skill.
    std::shared_ptr<BaseSkill> Create() override { return nullptr; }
};

TEST_F(ModificationKindsTest, ASkillReadiesOnStartOnlyInsideAConditionalAndACopyStartsPlain) {
    auto skill = std::make_shared<InertSkillData>();
    auto granted = std::make_shared<SkillModification>(SkillCreationList{skill});

    granted->OnAdd(*world, unit);
    EXPECT_FALSE(skill->ShouldReadyOnStart);
    EXPECT_EQ(SkillRequests(), 1);

    // The copy is taken before the original goes into a conditional, so it can show that the later
    // change does not reach it.
    auto copy = std::dynamic_pointer_cast<SkillModification>(granted->Copy());
    // With no conditions the conditional is met at once, so adding it adds the nested skill in the
    // same call.
    auto conditional = Conditional({}, {granted});
    conditional->OnAdd(*world, unit);
    EXPECT_TRUE(granted->IsConditional);
    // ShouldReadyOnStart lives on the creation data, which the modifications share, while
    // IsConditional belongs to each modification. That is why the write shows through the skill
    // pointer although the copy stays plain.
    EXPECT_TRUE(skill->ShouldReadyOnStart) << "the shared creation data is written at the nested addition";

    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsConditional);
    EXPECT_EQ(copy->allowedSkills, granted->allowedSkills) << "the copy shares the skills";
    auto copiedConditional = std::dynamic_pointer_cast<ConditionalModification>(conditional->Copy());
    auto nestedCopy = std::dynamic_pointer_cast<SkillModification>(copiedConditional->modifications.at(0));
    // The original is already marked as conditional, but its copy starts unmarked and gets the
    // mark only when the copied conditional is added.
    EXPECT_FALSE(nestedCopy->IsConditional);
    copiedConditional->OnAdd(*world, NewUnit());
    EXPECT_TRUE(nestedCopy->IsConditional);
}

TEST_F(ModificationKindsTest, AHealthBandIsInclusiveAndTruthFalseInvertsIt) {
    struct Case {
        int current, max;
        bool truth;
        bool met;
    };
    // The percentage is not cut to a whole number: 101 of 200 is 50.5, which lies outside a band
    // ending at 50, though truncation to 50 would let it in. Zero health is inside the band, and
    // truth false flips both outcomes.
    const Case cases[] = {
        {50, 100, true, true},    // exactly half meets 0..50
        {101, 200, true, false},  // 50.5 % does not
        {0, 100, true, true},     {101, 200, false, true}, {50, 100, false, false},
    };
    for (const Case& c : cases) {
        const Entity target = NewUnit();
        SetHealth(target, c.current, c.max);
        UnitHealthCondition band;
        band.maxHealthPercentage = 50;
        // The conditional is evaluated directly and never added, so only the answer of IsMet is
        // tested, not the switching.
        auto conditional = Conditional({{c.truth, band.Load()}}, {});
        EXPECT_EQ(conditional->IsMet(*world, target), c.met) << c.current << "/" << c.max << " truth " << c.truth;
    }
    EXPECT_TRUE(Conditional({}, {})->IsMet(*world, unit)) << "no condition: met";
}

TEST_F(ModificationKindsTest, AConditionalSwitchesItsNestedOnesOnceEachWayInTheUpdatePass) {
    auto nested = std::make_shared<CountingModification>();
    auto conditional = Conditional({{true, std::make_shared<FlagCondition>()}}, {nested});
    const Entity key = world->CreateEntity();
    SetHealth(unit, 0);
    Add(unit, key, {conditional});
    Testing::RunFrame(*world);
    EXPECT_TRUE(nested->events.empty()) << "unmet at the addition: no nested hook";

    SetHealth(unit, 10);
    // The second frame finds the condition still met and must not add the nested modification
    // again.
    Testing::RunFrame(*world);
    Testing::RunFrame(*world);
    EXPECT_EQ(nested->events, (std::vector<std::string>{"add " + std::to_string(unit.index)}))
        << "switched on once, in the frame it became met; the nested OnUpdate is never called";

    SetHealth(unit, 0);
    Testing::RunFrame(*world);
    // By now the conditional is off and the nested modification has had its removal. A second
    // "remove" here would undo an addition that no longer exists.
    Remove(unit, key);
    Testing::RunFrame(*world);
    EXPECT_EQ(nested->events, (std::vector<std::string>{"add " + std::to_string(unit.index),
                                                        "remove " + std::to_string(unit.index)}))
        << "switched off once; removing it while off calls nothing more";
}

TEST_F(ModificationKindsTest, AWeaponNestedInAConditionalIsFoundOnlyWhileItIsOnForThatUnit) {
    auto weapon = std::make_shared<CountingModification>();
    auto conditional = Conditional({{true, std::make_shared<FlagCondition>()}}, {weapon});
    const Entity other = NewUnit();
    SetHealth(unit, 10);
    SetHealth(other, 0);
    // Both units hold the same template array, as enemies of one kind do.
    const ModificationArray shared{conditional};
    Add(unit, world->CreateEntity(), shared);
    Add(other, world->CreateEntity(), shared);
    Testing::RunFrame(*world);
    Testing::RunFrame(*world);

    auto found = [&](Entity target) {
        // Asks the unit's own storage for modifications of this type, which looks inside a
        // conditional only if it is on for that unit.
        return world->GetStash<ModificationStorage>().Get(target).GetModifications<CountingModification>(target).size();
    };
    EXPECT_EQ(found(unit), 1u);
    EXPECT_EQ(found(other), 0u) << "the other unit's evaluation does not switch it for this one";

    SetHealth(unit, 0);
    SetHealth(other, 10);
    Testing::RunFrame(*world);
    EXPECT_EQ(found(unit), 0u);
    EXPECT_EQ(found(other), 1u);
    // The full history shows one switch for each change of health. In the last frame the first
    // unit's removal comes before the other unit's addition.
    EXPECT_EQ(weapon->events,
              (std::vector<std::string>{"add " + std::to_string(unit.index), "remove " + std::to_string(unit.index),
                                        "add " + std::to_string(other.index)}));
}

TEST_F(ModificationKindsTest, ModifyPassesOnOnlyWhileTheConditionsHoldNowWithoutSwitching) {
    auto weapon = std::make_shared<CountingModification>();
    auto conditional = Conditional({{true, std::make_shared<FlagCondition>()}}, {weapon});
    SetHealth(unit, 0);
    // Adding while the condition is unmet leaves the state off, and no frame runs in this test
    // that could switch it later.
    conditional->OnAdd(*world, unit);
    conditional->Modify(*world, unit);
    EXPECT_TRUE(weapon->events.empty());
    SetHealth(unit, 5);
    // Modify evaluates the conditions afresh and passes the call on although the nested
    // modification was never added. The record holds "modify" alone, with no "add" before it.
    conditional->Modify(*world, unit);
    EXPECT_EQ(weapon->events, std::vector<std::string>{"modify"});
    EXPECT_FALSE(conditional->IsMetFor(unit)) << "an attack-frame evaluation leaves the state alone";
}

TEST_F(ModificationKindsTest, TheWeaponConditionNeedsAWornWeapon) {
    auto condition = UnitHasWeaponCondition().Load();
    // A missing equipment component counts as having no weapon rather than as an error.
    EXPECT_FALSE(condition->UpdateIsMet(*world, unit)) << "no equipment component";
    auto& equipment = world->GetStash<Units::UnitEquipmentComponent>().Add(unit);
    // A worn helmet shows that the condition looks at the weapon slot and not merely at whether
    // something is equipped.
    equipment.AddEquipToSlot(world->CreateEntity(), Units::WearableSlot::Helmet);
    EXPECT_FALSE(condition->UpdateIsMet(*world, unit));
    equipment.AddEquipToSlot(world->CreateEntity(), Units::WearableSlot::Weapon);
    EXPECT_TRUE(condition->UpdateIsMet(*world, unit));
}

}  // namespace
}  // namespace Cobbleton::Combat
