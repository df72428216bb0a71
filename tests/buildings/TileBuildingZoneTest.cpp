/*
 * Checks that a building zone's height is set once, from its anchor's height plus its offset, and
 * is left alone afterwards. The system is driven by hand, so the test itself commits the world
 * around each update.
 */
#include <gtest/gtest.h>

#include "buildings/construction/TileBuildingZoneProvider.h"
#include "buildings/construction/TileBuildingZoneViewSystem.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "world/common/PhysicsComponent.h"

namespace Cobbleton::Buildings {
namespace {

// A zone gets its arrow height in the first late update after it appears, and only then.
TEST(TileBuildingZoneViewSystem, MeasuresEachZoneOnceAtTheAnchorsHeightPlusTheOffset) {
    Kestrel::Testing::EngineHarness engine;
    Kestrel::Ecs::World world;
    TileBuildingZoneViewSystem system;
    system.SetWorld(&world);
    system.OnAwake();
    auto& anchor = Kestrel::Engine::GameObject::Create("PriceBalloon");
    anchor.GetTransform().SetPosition({0, 2.5f, 0});
    const auto zone = world.CreateEntity();
    // The anchor stands at 2.5 and the offset is 1.5, so the zone's height becomes 4.
    world.GetStash<TileBuildingZoneComponent>().Set(zone, {{}, &anchor.GetTransform(), 1.5f});
    world.Commit();
    system.OnUpdate(0);
    world.Commit();
    auto& physics = world.GetStash<Ecs::Common::PhysicsComponent>();
    ASSERT_TRUE(physics.Has(zone));
    EXPECT_FLOAT_EQ(physics.Get(zone).height, 4.0f);

    // Measuring the first zone again would now give 10 + 1.5 = 11.5, so an unchanged 4 proves it
    // was skipped.
    anchor.GetTransform().SetPosition({0, 10, 0});
    const auto later = world.CreateEntity();
    // Without an anchor the offset alone counts: 0 + 1 = 1.
    world.GetStash<TileBuildingZoneComponent>().Set(later, {{}, nullptr, 1.0f});
    world.Commit();
    system.OnUpdate(0);
    EXPECT_FLOAT_EQ(physics.Get(zone).height, 4.0f) << "a measured zone is not measured again";
    EXPECT_FLOAT_EQ(physics.Get(later).height, 1.0f) << "a zone created later gets its height too";
}

}  // namespace
}  // namespace Cobbleton::Buildings
