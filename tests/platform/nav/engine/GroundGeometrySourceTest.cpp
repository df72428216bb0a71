/*
 * Checks which colliders of the active scene become navigation geometry and whether their shapes
 * land in the right place. Tests build game objects, collect the ground layer through a
 * GroundGeometrySource and compare the result with what the engine's colliders report. The last
 * test goes further and scans a mesh through PathFinderComponent, because bounds alone do not show
 * which way triangles face. As collecting takes in the whole scene, objects of an earlier case
 * have to be destroyed before the next one is measured.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NavScene.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/engine/GroundGeometrySource.h"
#include "platform/nav/engine/NavConversions.h"
#include "platform/nav/engine/PathFinderComponent.h"

namespace Kestrel::Nav {
namespace {

using Engine::GameObject;
using Engine::Vector3;
using Testing::GroundLayer;

class GroundGeometrySourceTest : public ::testing::Test, protected Testing::NavScene {
protected:
    // Makes a new source for each call, so the result reflects the scene as it is now and nothing
    // is kept from an earlier case.
    NavGeometry Collect() {
        GroundGeometrySource source(engine.runtime.GetSceneManager().GetActiveScene(),
                                    Engine::LayerMask::Single(GroundLayer));
        NavGeometry geometry;
        source.CollectGeometry(geometry);
        return geometry;
    }
};

TEST_F(GroundGeometrySourceTest, TakesOnlyLiveSolidCollidersOfTheMask) {
    struct Case {
        std::string name;
        std::function<void()> build;
        bool collected;
    };
    const std::vector<Case> cases = {
        {"box on the ground layer",
         [] {
             Box("Tile", {}, {4, 1, 4});
         },
         true},
        {"another layer",
         [] {
             Box("Wall", {}, {4, 1, 4}, 0);
         },
         false},
        {"trigger",
         [] {
             Box("Zone", {}, {4, 1, 4}).GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
         },
         false},
        {"disabled collider",
         [] {
             Box("Tile", {}, {4, 1, 4}).GetComponent<Engine::BoxCollider>()->SetEnabled(false);
         },
         false},
        {"inactive object",
         [] {
             Box("Tile", {}, {4, 1, 4}).SetActive(false);
         },
         false},
        {"under an inactive parent",
         [] {
             auto& closed = GameObject::Create("Closed tile");
             Box("Floor", {}, {4, 1, 4}, GroundLayer, &closed.GetTransform());
             closed.SetActive(false);
         },
         false},
        {"nested under an active parent of another layer",
         [] {
             auto& tile = GameObject::Create("Tile");
             Box("Floor", {}, {4, 1, 4}, GroundLayer, &tile.GetTransform());
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto* root : engine.runtime.GetSceneManager().GetActiveScene().GetRootGameObjects()) {
            // Destroyed at once, not at the end of a frame, as no frame passes here. The box of
            // the first case would otherwise still be found in the next one and turn its expected
            // false into true.
            Engine::Object::DestroyImmediate(root);
        }
        c.build();
        EXPECT_EQ(!Collect().Empty(), c.collected);
    }
}

TEST_F(GroundGeometrySourceTest, ShapesFollowTheirTransforms) {
    auto& parent = GameObject::Create("Parent");
    parent.GetTransform().SetPosition({10, 2, -3});
    parent.GetTransform().SetRotation(Engine::Quaternion::Euler(0, 30, 0));
    // Scaling x alone, together with the turn and the offset, shows up a transform applied in the
    // wrong order or left out: the child's local (1, 0, 1) has to become (2, 0, 1) before it is
    // rotated and moved.
    parent.GetTransform().SetLocalScale({2, 1, 1});
    struct Case {
        std::string name;
        std::function<Engine::Collider&(GameObject&)> add;
        // Spheres and capsules become meshes inside their shapes, a few percent smaller at most.
        float tolerance;
    };
    const std::vector<Case> cases = {
        {"box",
         [](GameObject& o) -> Engine::Collider& {
             auto& box = o.AddComponent<Engine::BoxCollider>();
             // Off the object's origin, so the centre has to pass through the parent's scale and
             // rotation too. Corners transform exactly, hence the tight tolerance of 1e-4.
             box.SetCenter({0.5f, 1, 0});
             box.SetSize({3, 1, 2});
             return box;
         },
         1e-4f},
        {"sphere",
         [](GameObject& o) -> Engine::Collider& {
             auto& sphere = o.AddComponent<Engine::SphereCollider>();
             // The parent's x scale of 2 makes this a world radius of 3, so the tolerance of 0.05
             // * 3 below is five percent of it.
             sphere.SetRadius(1.5f);
             return sphere;
         },
         0.05f * 3},
        {"capsule lying along x",
         [](GameObject& o) -> Engine::Collider& {
             auto& capsule = o.AddComponent<Engine::CapsuleCollider>();
             // Direction 0 lays the capsule along x, the axis the parent stretches.
             capsule.SetDirection(0);
             capsule.SetRadius(0.5f);
             capsule.SetHeight(4);
             return capsule;
         },
         0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& object = GameObject::Create(c.name, &parent.GetTransform());
        object.SetLayer(GroundLayer);
        object.GetTransform().SetLocalPosition({1, 0, 1});
        const Engine::Collider& collider = c.add(object);
        const NavGeometry geometry = Collect();
        // The collider's own world bounds serve as the expected value, so the collected geometry
        // is held against the engine's view of the same shape.
        const auto bounds = collider.GetBounds();
        Testing::ExpectNear(ToEngine(geometry.BoundsMin()), bounds.Min(), c.tolerance);
        Testing::ExpectNear(ToEngine(geometry.BoundsMax()), bounds.Max(), c.tolerance);
        // Has to go before the next shape is added, or the bounds would enclose both.
        Engine::Object::DestroyImmediate(&object);
    }
}

// A round collider's mesh faces outwards: the cap of a big sphere is walkable.
TEST_F(GroundGeometrySourceTest, RoundShapesAreWalkableOnTop) {
    auto& ball = GameObject::Create("Ball");
    ball.SetLayer(GroundLayer);
    // Centre 20 down and radius 20 put the top at y = 0. At (4, 3), 5 units from the axis, the
    // surface is at -20 + sqrt(400 - 25), about -0.63, and slopes by only some 14 degrees.
    ball.GetTransform().SetPosition({0, -20, 0});
    ball.AddComponent<Engine::SphereCollider>().SetRadius(20);
    auto& finder = GameObject::Create("Navigation").AddComponent<PathFinderComponent>();
    finder.Scan();
    // Scan only starts the work; finishing it here makes the mesh available to the query below
    // without running any frames.
    finder.Finder().FinishScan();
    // Just above the cap (the surface lies 0.6 below, the mesh polygons' flat approximation of it a
    // little lower); a mesh turned inside out would leave only the inside of its bottom walkable,
    // 40 below.
    const auto nearest = finder.GetNearest({4, 0, 3});
    ASSERT_TRUE(nearest.has_value());
    EXPECT_NEAR(nearest->x, 4, 0.3f);
    EXPECT_NEAR(nearest->z, 3, 0.3f);
    EXPECT_LT(nearest->y, 0.1f);
    EXPECT_GT(nearest->y, -5);
}

}  // namespace
}  // namespace Kestrel::Nav
