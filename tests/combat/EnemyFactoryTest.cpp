#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CombatTestSupport.h"
#include "combat/components/CombatComponents.h"
#include "combat/enemies/EnemyComponents.h"
#include "combat/enemies/EnemyUnits.h"
#include "combat/modifications/AddModifications.h"
#include "platform/base/Exceptions.h"
#include "units/canvas/UnitCanvasView.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector3;

// A unit with a canvas, remembering the stats each creation was given.
class FakeUnitFactory final : public Units::UnitFactory {
public:
    FakeUnitFactory() : UnitFactory(nullptr, nullptr) {}
    Entity Create(Kestrel::Ecs::World& world, const Units::UnitCreationData& data, Vector3, Quaternion,
                  Entity) override {
        // Recorded first, so an empty list proves that unit creation was never reached.
        created.push_back(data.stats.health);
        const Entity unit = world.CreateEntity();
        auto& view = Kestrel::Engine::GameObject::Create("Canvas").AddComponent<Units::UnitCanvasView>();
        // Canvas() dereferences this view, so a unit made without it could not be inspected.
        world.GetStash<Units::UnitCanvasComponent>().Set(unit, {&view, {}});
        return unit;
    }
    std::vector<int> created;
};

class EnemyFactoryWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        kind = world->CreateEntity();
        EnemyUnitTemplate goblin{"ENM_GOBLIN", true, {}};
        // Index 0 gets 30 health and index 1 gets 45, which makes 0 and 1 the valid levels.
        for (const int health : {30, 45}) {
            EnemyUnitTemplate::Level level;
            level.stats.health = health;
            goblin.levels.push_back(level);
        }
        goblin.radiusOfAggression = 6;
        goblin.radiusOfInterest = 9;
        goblin.chaseTimeAfterHit = 4;
        goblin.showHealthOnRespawn = false;
        world->GetStash<EnemyUnitTemplate>().Set(kind, std::move(goblin));
    }
    void TearDown() override { world->Dispose(); }
    Units::UnitCanvasView& Canvas(Entity enemy) {
        return *world->GetStash<Units::UnitCanvasComponent>().Get(enemy).view.Get();
    }

    Testing::CombatScene scene;
    std::shared_ptr<FakeUnitFactory> units = std::make_shared<FakeUnitFactory>();
    EnemyFactory factory{units};
    std::shared_ptr<Kestrel::Ecs::World> world;
    Entity kind;
};

TEST_F(EnemyFactoryWorld, OneSharedCreationDataGivesEachEnemyItsOwnLevelsStatsAndShowsTheLevelFromOne) {
    EnemyUnitCreationData data(kind, 1);
    const Entity strong = factory.Create(*world, data, {}, {}, {});
    // The same data object is changed after the first enemy exists. The strong enemy must still
    // show level 2 afterwards, so nothing on it may depend on this field later.
    data.level = 0;
    const Entity weak = factory.Create(*world, data, {}, {}, {});
    EXPECT_EQ(units->created, (std::vector<int>{45, 30}));
    EXPECT_EQ(Canvas(strong).UnitLevel(), 2);
    EXPECT_EQ(Canvas(weak).UnitLevel(), 1);
    EXPECT_TRUE(Canvas(weak).IsEnemyColor());
    EXPECT_FALSE(Canvas(weak).IsHealthBarActive());
    EXPECT_EQ(world->GetStash<EnemyUnitComponent>().Get(weak).level, 0);
    EXPECT_TRUE(world->GetStash<IsBossFlag>().Has(weak));
    const TargetSeeker& seeker = world->GetStash<TargetSeeker>().Get(weak);
    EXPECT_FLOAT_EQ(seeker.radiusOfAggression, 6);
    EXPECT_FLOAT_EQ(seeker.radiusOfInterest, 9);
    EXPECT_FLOAT_EQ(seeker.chaseTimeAfterHit, 4);
    // Only requests aimed at the weak enemy count, because the strong one may have left its own in
    // the same world.
    int additions = 0;
    for (const Entity request : world->Filter().With<AddModifications>().Build()) {
        additions += world->GetStash<AddModifications>().Get(request).target == weak ? 1 : 0;
    }
    EXPECT_EQ(additions, 1);
}

TEST_F(EnemyFactoryWorld, ALevelPastTheKindFailsBeforeAnythingIsMade) {
    // With two levels, 2 is the first index past the end and -1 lies below the start; both must
    // throw.
    for (const int level : {2, -1}) {
        EnemyUnitCreationData data(kind, level);
        EXPECT_THROW(factory.Create(*world, data, {}, {}, {}), Kestrel::InvalidOperationException);
    }
    // The throw has to come before the unit factory is called, or a half-made unit would stay in
    // the world.
    EXPECT_TRUE(units->created.empty());
}

}  // namespace
}  // namespace Cobbleton::Combat
