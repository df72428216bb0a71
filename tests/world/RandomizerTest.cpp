/*
 * Checks the random sources of the world: PositionRandomizer, which draws points around an origin
 * from its own seeded generator and can snap them to the navigation mesh, and EngineRandom's
 * percentage rolls. Several tests run two randomizers in step: both start from the same state, so
 * equal calls must give equal points, and a plain one tells what a snapping one drew before it
 * snapped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/engine/math/Random.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "support/EngineHarness.h"
#include "world/randomizer/EngineRandom.h"
#include "world/randomizer/PositionRandomizer.h"

namespace Cobbleton::Testing {
namespace {

using Ecs::Randomizer::EngineRandom;
using Ecs::Randomizer::PositionRandomizer;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;

float Horizontal(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(PositionRandomizerTest, DrawsAreXorshift32FromItsSeed) {
    PositionRandomizer randomizer;
    // s = 270369: the first draw is built from s >> 9 before the state advances.
    const float first = randomizer.NextFloat();
    // The shift by 9 keeps 23 bits, and dividing by 8388608, which is 2 to the 23rd, maps them to
    // 0 up to but not including 1. Here 270369 >> 9 is 528, giving about 0.000063.
    EXPECT_FLOAT_EQ(first, static_cast<float>(270369u >> 9) / 8388608.0f);
    std::uint32_t s = 270369u;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    EXPECT_FLOAT_EQ(randomizer.NextFloat(), static_cast<float>(s >> 9) / 8388608.0f);
}

TEST(PositionRandomizerTest, TwoRandomizersRepeatEachOtherWhateverElseDraws) {
    PositionRandomizer a;
    PositionRandomizer b;
    // Each round also draws from the engine's shared generator; if the randomizers used it, their
    // points would drift apart.
    for (int i = 0; i < 20; ++i) {
        (void)Kestrel::Engine::Random::Value();
        const Vector3 pa = a.GetRandomPosition({1, 2, 3}, 2, 0.5f);
        const Vector3 pb = b.GetRandomPosition({1, 2, 3}, 2, 0.5f);
        EXPECT_EQ(pa, pb);
    }
}

TEST(PositionRandomizerTest, RingAndTubeBounds) {
    PositionRandomizer randomizer;
    const Vector3 origin(5, 1.5f, -2);
    // The last two arguments are the ring's radius and the tube's. Radius 3 with tube 0 stays at
    // exactly 3, radius 0 with tube 2 fills a disc, and 3 with 1 keeps the distance between 3 - 1
    // = 2 and 3 + 1 = 4.
    for (int i = 0; i < 500; ++i) {
        const Vector3 ring = randomizer.GetRandomPosition(origin, 3, 0);
        EXPECT_NEAR(Horizontal(ring, origin), 3, 1e-5f);
        EXPECT_EQ(ring.y, origin.y);
        const Vector3 disc = randomizer.GetRandomPosition(origin, 0, 2);
        EXPECT_LE(Horizontal(disc, origin), 2 + 1e-5f);
        const Vector3 torus = randomizer.GetRandomPosition(origin, 3, 1);
        EXPECT_GE(Horizontal(torus, origin), 2 - 1e-5f);
        EXPECT_LE(Horizontal(torus, origin), 4 + 1e-5f);
    }
}

TEST(PositionRandomizerTest, SnapsToTheNearestPointAndKeepsThePointWithoutOne) {
    std::optional<Vector3> answer = Vector3(7, 0, 7);
    // The lambda reads the answer by reference, so resetting it later changes what this same
    // randomizer finds.
    PositionRandomizer snapping([&answer](Vector3) { return answer; });
    PositionRandomizer plain;
    // A snapped call still uses up its draws. The plain randomizer therefore makes one discarded
    // call as well, or the last comparison would set its first point against the other's second.
    EXPECT_EQ(snapping.GetRandomPosition({0, 1, 0}, 1, 0), Vector3(7, 0, 7));
    (void)plain.GetRandomPosition({0, 1, 0}, 1, 0);
    answer.reset();  // no mesh yet
    EXPECT_EQ(snapping.GetRandomPosition({0, 1, 0}, 1, 0), plain.GetRandomPosition({0, 1, 0}, 1, 0));
}

TEST(PositionRandomizerTest, SnapsOntoTheStageMeshOnceScanned) {
    Kestrel::Testing::EngineHarness harness;
    harness.runtime.GetTagsAndLayers().SetLayerName(8, "Ground");
    GameObject& ground = GameObject::Create("Floor");
    ground.SetLayer(8);
    // The box is 1 high and centred at -0.5, so its top face lies at height 0, where the snapped
    // point is expected.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<Kestrel::Engine::BoxCollider>().SetSize({20, 1, 20});
    auto& finder = GameObject::Create("Navigation").AddComponent<Kestrel::Nav::PathFinderComponent>();
    // The container hands out the scene's path finder without owning it.
    PositionRandomizer randomizer(Kestrel::Di::InjectionConstructor{},
                                  std::shared_ptr<Kestrel::Nav::PathFinderComponent>(&finder, [](auto*) {}));
    PositionRandomizer unsnapped;
    const Vector3 origin(0, 3, 0);
    EXPECT_EQ(randomizer.GetRandomPosition(origin, 2, 0),
              unsnapped.GetRandomPosition(origin, 2, 0));  // no mesh yet
    finder.Scan();
    // Completes the scan on the spot, so the mesh is ready for the next call without running
    // frames.
    finder.Finder().FinishScan();
    const Vector3 snapped = randomizer.GetRandomPosition(origin, 2, 0);
    const Vector3 plain = unsnapped.GetRandomPosition(origin, 2, 0);
    // Both randomizers have made one call before, so the plain point is the unsnapped version of
    // this one: the height drops from 3 to the floor while x and z stay close.
    EXPECT_NEAR(snapped.y, 0, 0.3f);
    EXPECT_NEAR(snapped.x, plain.x, 0.3f);
    EXPECT_NEAR(snapped.z, plain.z, 0.3f);
}

TEST(EngineRandomTest, RollBounds) {
    EngineRandom randomizer;
    // Repeated because a single draw could pass by luck: 100 has to succeed and zero or less has
    // to fail whatever is drawn.
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(randomizer.IsRolled(100));
        EXPECT_FALSE(randomizer.IsRolled(0));
        EXPECT_FALSE(randomizer.IsRolled(-3));
    }
}

}  // namespace
}  // namespace Cobbleton::Testing
