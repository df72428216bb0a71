/*
 * Runs raycasts, overlap queries and trigger contacts against colliders placed in a running
 * engine, in 3D and for rays against 2D shapes. The queries are made straight after colliders are
 * moved, resized, disabled or destroyed, with no frame run in between, so they must see such
 * changes at once. Trigger events need engine.RunFrame() and are then read from a log or a
 * listener. Two larger tests compare the scene's answers with a plain list of colliders kept in
 * the order they were added, which is also the order Overlap must report.
 */
#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Physics2D.h"
#include "platform/engine/physics/PhysicsScene.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::Recorder;
using Testing::RecorderLog;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

struct PhysicsTest : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so each one starts with an engine of its own.
    Kestrel::Testing::EngineHarness engine{{}, 0.02f};

    // Creates an object for a single component and returns the component. The object is placed
    // before the component is added, so a collider joins at its given position.
    template <class T>
    T& Add(const std::string& name, Vector3 position, Transform* parent = nullptr) {
        auto& object = GameObject::Create(name, parent);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<T>();
    }

    // Keeps the order of the span, so comparing names also checks the order of results. Each
    // pointer is dereferenced, so pass only the filled part of a buffer.
    std::vector<std::string> Names(std::span<Collider*> colliders) {
        std::vector<std::string> names;
        for (auto* collider : colliders) {
            names.push_back(collider->Name());
        }
        return names;
    }
};

TEST_F(PhysicsTest, RaycastsFindTheNearestShapeWithItsPointAndNormal) {
    auto& box = Add<BoxCollider>("box", {0, 0, 10});
    box.GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
    auto& sphere = Add<SphereCollider>("sphere", {0, 0, 20});
    sphere.SetRadius(2);
    auto& capsule = Add<CapsuleCollider>("capsule", {0, 0, 30});
    capsule.SetDirection(0);  // lying across the ray
    capsule.SetHeight(4);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit));
    EXPECT_EQ(hit.collider, &box);
    // The box has its default side of 1, so turned by 45 degrees its edge stands half a diagonal,
    // about 0.707, in front of the centre, and the distance is about 9.293.
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(0.5f), 1e-4f);  // the turned box meets the ray with an edge
    EXPECT_EQ(hit.GetTransform(), &box.GetTransform());

    // Nearer colliders are taken away one at a time, first by disabling the component and then by
    // deactivating the object, so that the same ray reaches the next one.
    box.SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit));
    EXPECT_EQ(hit.collider, &sphere);
    ExpectNear(hit.point, {0, 0, 18});
    ExpectNear(hit.normal, Vector3::Back());

    sphere.GetGameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit));
    EXPECT_EQ(hit.collider, &capsule);
    // The capsule lies along x, so the ray meets its side one radius, 0.5, before the centre at
    // 30. A limit of exactly 29.5 still counts as a hit; 29.4 falls short.
    EXPECT_NEAR(hit.distance, 29.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), 29.4f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), 29.5f));

    // A ray that starts inside a collider passes out of it unseen.
    EXPECT_FALSE(Physics::Raycast({0, 0, 30}, Vector3::Forward(), hit));
    // Caps of a capsule: a ray along its axis meets the rounded end.
    ASSERT_TRUE(Physics::Raycast({-10, 0, 30}, Vector3::Right(), hit));
    // A height of 4 includes the caps, so the capsule runs from -2 to 2 on x, and -10 to -2 is 8.
    EXPECT_NEAR(hit.distance, 8, 1e-4f);
    ExpectNear(hit.normal, Vector3::Left());

    // Following a moved collider.
    capsule.GetTransform().SetPosition({0, 5, 30});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Zero(), hit));
}

TEST_F(PhysicsTest, LayerMasksAndTriggersDecideWhatAQuerySees) {
    auto& ground = Add<BoxCollider>("ground", {0, -1, 0});
    ground.SetSize({20, 1, 20});
    ground.GetGameObject().SetLayer(8);
    auto& zone = Add<SphereCollider>("zone", {0, 2, 0});
    zone.SetIsTrigger(true);
    auto& ignored = Add<SphereCollider>("ignored", {0, 4, 0});
    ignored.GetGameObject().SetLayer(2);  // Ignore Raycast

    // From above, the ray meets "ignored" at y 4, then "zone" at y 2, then "ground". Each query
    // below changes the mask or the trigger setting to uncover a different one.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, &zone);  // the default mask skips "Ignore Raycast"; triggers count by default
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.collider, &ignored);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, &ground);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit, 100, 1 << 8));
    EXPECT_EQ(hit.collider, &ground);
    // The ground is centred at y -1 and is 1 thick, so its top is at -0.5.
    ExpectNear(hit.point, {0, -0.5f, 0});
    ExpectNear(hit.normal, Vector3::Up());

    // This changes what a query does when it says nothing about triggers; one that passes Collide
    // or Ignore decides for itself, as the next two show.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, &ground);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, &zone);

    std::array<RaycastHit, 8> hits;
    const int count = Physics::RaycastNonAlloc(Ray({0, 10, 0}, Vector3::Down()), hits, 100,
                                               Physics::AllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(count, 3);
    // The hits are expected nearest first, which is the reverse of the order these colliders were
    // added in.
    EXPECT_EQ(hits[0].collider, &ignored);
    EXPECT_EQ(hits[1].collider, &zone);
    EXPECT_EQ(hits[2].collider, &ground);
}

TEST_F(PhysicsTest, OverlapsTestTheExactShapes) {
    struct Case {
        const char* query;
        WorldShape shape;
        std::vector<std::string> expected;
    };
    // A box of 2 turned 45 degrees (its corner reaches 1.414 out), a sphere and an upright capsule.
    auto& box = Add<BoxCollider>("box", {0, 0, 0});
    box.SetSize({2, 2, 2});
    box.GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
    Add<SphereCollider>("sphere", {10, 0, 0});
    Add<CapsuleCollider>("capsule", {20, 0, 0});  // radius 0.5, segment y -0.5..0.5

    // The sizes leave small margins on either side of contact, so a test by bounds or a loose
    // distance would fail. The sphere at 1.9 with radius 0.5 reaches in to 1.4, just under the
    // corner's 1.414. The upright capsule ends at y 1: from 1.6 a radius of 0.65 reaches down to
    // 0.95 and touches, while 0.55 stops at 1.05. WorldShape::Box takes half extents, so {11, 1,
    // 1} around x 10 spans -1 to 21.
    const std::vector<Case> cases = {
        {"sphere at the box's corner", WorldShape::Sphere({1.9f, 0, 0}, 0.5f), {"box"}},
        {"sphere by the box's face, inside its bounds", WorldShape::Sphere({1.2f, 0, 1.2f}, 0.3f), {}},
        {"sphere touching the sphere", WorldShape::Sphere({11.4f, 0, 0}, 0.95f), {"sphere"}},
        {"sphere above the capsule", WorldShape::Sphere({20, 1.6f, 0}, 0.65f), {"capsule"}},
        {"sphere just short of the cap", WorldShape::Sphere({20, 1.6f, 0}, 0.55f), {}},
        {"sphere off the capsule's side", WorldShape::Sphere({20.8f, 0, 0}, 0.25f), {}},
        {"box reaching the box",
         WorldShape::Box({2.1f, 0, 0}, {0.7f, 0.5f, 0.5f}, Quaternion::Identity()),
         {"box"}},
        {"box turned away",
         WorldShape::Box({1.6f, 0, 1.6f}, {0.5f, 0.5f, 0.1f}, Quaternion::Euler(0, 45, 0)),
         {}},
        {"box over all three",
         WorldShape::Box({10, 0, 0}, {11, 1, 1}, Quaternion::Identity()),
         {"box", "sphere", "capsule"}},
        {"capsule sweeping past", WorldShape::Capsule({5, 0, 0}, {15, 0, 0}, 0.1f), {"sphere"}},
        {"capsule grazing the box", WorldShape::Capsule({1.6f, -3, 0}, {1.6f, 3, 0}, 0.25f), {"box"}},
        {"capsule beside the capsule",
         WorldShape::Capsule({21.2f, -3, 0}, {21.2f, 3, 0}, 0.71f),
         {"capsule"}},
        {"capsule not reaching", WorldShape::Capsule({21.2f, -3, 0}, {21.2f, 3, 0}, 0.65f), {}},
    };
    auto& physics = engine.runtime.GetPhysicsScene();
    std::array<Collider*, 8> buffer{};
    for (const auto& c : cases) {
        const int count =
            physics.Overlap(c.shape, buffer, Physics::AllLayers, QueryTriggerInteraction::UseGlobal);
        // Only the first count entries are handed to Names; the others may still be null and must
        // not be dereferenced.
        EXPECT_EQ(Names(std::span(buffer.data(), static_cast<std::size_t>(count))), c.expected) << c.query;
    }

    // The public forms, and a buffer too small: the first colliders by joining order.
    std::array<Collider*, 2> small{};
    // Three colliders overlap, but the return value is the number written, so it does not tell
    // that one was left out.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({10, 0, 0}, {11, 1, 1}, small), 2);
    EXPECT_THAT(Names(small), ElementsAre("box", "sphere"));
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({10, 0, 0}, 0.1f, small), 1);
    // The query capsule lies at y 5 with radius 1 and so comes down to 4, above the tops of all
    // three colliders.
    EXPECT_EQ(Physics::OverlapCapsuleNonAlloc({0, 5, 0}, {20, 5, 0}, 1, small), 0);
}

TEST_F(PhysicsTest, ShapesFollowTheirObjectsScaleAndRotation) {
    auto& capsule = Add<CapsuleCollider>("capsule", {0, 0, 0});
    capsule.SetCenter({0, 1, 0});
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2);
    capsule.GetTransform().SetLocalScale({3, 2, 1});  // radius by the larger across (3), height by y (2)
    const Bounds bounds = capsule.GetBounds();
    // The centre offset is scaled too: 1 times 2 puts it at y 2. The radius becomes 0.5 * 3 = 1.5
    // and the height 2 * 2 = 4, which gives a size of {3, 4, 3}.
    ExpectNear(bounds.center, {0, 2, 0});
    ExpectNear(bounds.Size(), {3, 4, 3});
    ExpectNear(capsule.ClosestPoint({10, 2, 0}), {1.5f, 2, 0});
    ExpectNear(capsule.ClosestPoint({0, 2, 0}), {0, 2, 0});  // inside: the point itself

    auto& box = Add<BoxCollider>("box", {5, 0, 0});
    box.SetSize({2, 2, 2});
    box.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    box.GetTransform().SetLocalScale({1, 1, 3});
    // Scale applies along the box's own axes before the turn: its z side is 2 * 3 = 6, and the yaw
    // of 90 lays that side along world x.
    ExpectNear(box.GetBounds().Size(), {6, 2, 2});
    ExpectNear(box.ClosestPoint({5, 0, 10}), {5, 0, 1});
    // The pose given here replaces the object's own position and rotation, but its scale stays.
    // Unturned at the origin, the box reaches half of 6 along z.
    ExpectNear(Physics::ClosestPoint({0, 0, 10}, box, {0, 0, 0}, Quaternion::Identity()), {0, 0, 3});

    // Grow the shape without moving the object: queries see the new size.
    box.SetSize({2, 2, 10});
    // The long side is now 10 * 3 = 30, so the near face moves from x 2 to x -10, which is 10 away
    // from the start. With the old size the box would be out of reach.
    EXPECT_TRUE(Physics::Raycast({-20, 0, 0}, Vector3::Right(), 10.1f));
}

TEST_F(PhysicsTest, TriggersRaiseEnterStayAndExitFromTheFixedStep) {
    RecorderLog log;
    auto& zone = Add<SphereCollider>("zone", {0, 0, 0});
    zone.SetIsTrigger(true);
    zone.SetRadius(1);
    zone.GetGameObject().AddComponent<Recorder>();
    auto& walker = Add<CapsuleCollider>("walker", {5, 0, 0});
    auto& walkerRecorder = walker.GetGameObject().AddComponent<Recorder>();
    walkerRecorder.SetEnabled(false);  // disabled components still hear triggers
    // The part sits inside the zone but has the zone's object as its parent. Events between the
    // two would show up in the zone's log and break the exact lists below.
    auto& child = Add<BoxCollider>("part", {0, 0, 0}, &zone.GetTransform());  // same body as the zone
    (void)child;
    engine.RunFrame();
    // Throws away whatever the start of the scene logged, so the checks begin with an empty log.
    log.Take();

    // Taking the events also removes them, so each check sees only what was raised since the one
    // before.
    const auto triggers = [&] { return log.TakeTriggers(); };
    // The zone's radius is 1 and the walker's 0.5, so they touch while less than 1.5 apart: 1.2 is
    // in contact, 3 is not.
    walker.GetTransform().SetPosition({1.2f, 0, 0});
    engine.RunFrame();
    EXPECT_THAT(triggers(), ElementsAre("zone.Enter:walker", "walker.Enter:zone"));
    engine.RunFrame();
    EXPECT_THAT(triggers(), ElementsAre("zone.Stay:walker", "walker.Stay:zone"));
    walker.GetTransform().SetPosition({3, 0, 0});
    engine.RunFrame();
    EXPECT_THAT(triggers(), ElementsAre("zone.Exit:walker", "walker.Exit:zone"));
    engine.RunFrame();
    EXPECT_THAT(triggers(), IsEmpty());

    // Disabling a collider in contact ends the contact.
    walker.GetTransform().SetPosition({0, 0, 0});
    engine.RunFrame();
    EXPECT_THAT(triggers(), ElementsAre("zone.Enter:walker", "walker.Enter:zone"));
    walker.SetEnabled(false);
    engine.RunFrame();
    // Disabling the collider still sends Exit to both sides, unlike destroying the object further
    // down.
    EXPECT_THAT(triggers(), ElementsAre("zone.Exit:walker", "walker.Exit:zone"));

    // Layers told to ignore each other never touch.
    walker.GetGameObject().SetLayer(9);
    Physics::IgnoreLayerCollision(0, 9);
    // The walker is at the zone's centre again, so the ignored pair of layers is the only thing
    // that keeps the two apart.
    walker.SetEnabled(true);
    engine.RunFrame();
    EXPECT_THAT(triggers(), IsEmpty());

    // A destroyed partner leaves nothing to report.
    Physics::IgnoreLayerCollision(0, 9, false);
    engine.RunFrame();
    EXPECT_THAT(triggers(), ElementsAre("zone.Enter:walker", "walker.Enter:zone"));
    // The walker and its recorder are gone from here on, so their references must not be used
    // again. The zone gets no Exit either, and the pair must also leave the contact list.
    Object::DestroyImmediate(&walker.GetGameObject());
    engine.RunFrame();
    EXPECT_THAT(triggers(), IsEmpty());
    EXPECT_EQ(engine.runtime.GetPhysicsScene().ContactCount(), 0u);
}

TEST_F(PhysicsTest, TheGridAnswersLikeAScanOfEveryCollider) {
    // The fixed seed makes runs of one build repeat. No expected value depends on the numbers
    // drawn, because the answers are worked out from the same scene, so the ranges and counts may
    // be changed.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-60, 60);
    std::uniform_real_distribution<float> size(0.2f, 6);
    std::uniform_real_distribution<float> angle(0, 360);
    std::vector<Collider*> all;
    for (int i = 0; i < 400; ++i) {
        auto& object = GameObject::Create("c" + std::to_string(i));
        object.GetTransform().SetPositionAndRotation({place(random), place(random) * 0.2f, place(random)},
                                                     Quaternion::Euler(angle(random), angle(random), 0));
        object.SetLayer(i % 3);
        switch (i % 4) {
            case 0:
                object.AddComponent<BoxCollider>().SetSize({size(random), size(random), size(random)});
                break;
            case 1:
                object.AddComponent<SphereCollider>().SetRadius(size(random) * 0.5f);
                break;
            case 2:
                object.AddComponent<CapsuleCollider>().SetHeight(size(random) * 2);
                break;
            default:
                // Now and then one far larger than a cell.
                object.AddComponent<BoxCollider>().SetSize({i % 40 == 3 ? 300.0f : 1.0f, 0.5f, 2.0f});
                break;
        }
        all.push_back(object.GetComponent<Collider>());
    }
    auto& physics = engine.runtime.GetPhysicsScene();
    // Room for every collider, so no overlap result is cut short.
    std::vector<Collider*> buffer(all.size());
    // Each call goes on drawing from the same generator, so the three passes ask different
    // questions, 150 overlaps and 150 rays each.
    const auto check = [&] {
        for (int q = 0; q < 150; ++q) {
            // Every fifth query sees layer 1 alone, which holds the colliders with i % 3 == 1.
            const int mask = q % 5 == 0 ? (1 << 1) : Physics::AllLayers;
            const Vector3 origin{place(random), place(random) * 0.3f, place(random)};
            const WorldShape shape =
                q % 3 == 0   ? WorldShape::Sphere(origin, size(random))
                : q % 3 == 1 ? WorldShape::Box(origin, {size(random), 1, size(random)},
                                               Quaternion::Euler(0, angle(random), 0))
                             : WorldShape::Capsule(origin, origin + Vector3{size(random), 2, 0}, 1);
            std::vector<Collider*> expected;
            for (auto* collider : all) {
                if ((mask & (1 << collider->GetGameObject().Layer())) != 0 &&
                    Geometry::Overlap(shape, collider->GetWorldShape())) {
                    expected.push_back(collider);
                }
            }
            const int count = physics.Overlap(shape, buffer, mask, QueryTriggerInteraction::UseGlobal);
            std::vector<Collider*> actual(buffer.begin(), buffer.begin() + count);
            // This compares order as well as content. The scan walks the colliders as they were
            // added, so the grid has to return that order whatever cells they lie in.
            EXPECT_EQ(actual, expected) << "overlap " << q;

            const Vector3 direction =
                Vector3{place(random), place(random) * 0.2f, place(random)}.Normalized();
            const float reach = q % 2 == 0 ? Mathf::Infinity : 40.0f;
            Collider* nearest = nullptr;
            // Starts at the reach and shrinks to the nearest hit so far, and so also limits the
            // tests that follow.
            float best = reach;
            for (auto* collider : all) {
                float distance = 0;
                Vector3 normal;
                if ((mask & (1 << collider->GetGameObject().Layer())) != 0 &&
                    Geometry::Raycast(collider->GetWorldShape(), origin, direction, best, distance, normal) &&
                    (nearest == nullptr || distance < best)) {
                    nearest = collider;
                    best = distance;
                }
            }
            RaycastHit hit;
            const bool found =
                physics.Raycast(origin, direction, hit, reach, mask, QueryTriggerInteraction::UseGlobal);
            EXPECT_EQ(found ? hit.collider : nullptr, nearest) << "ray " << q;
        }
    };
    check();
    // After moving half of them and changing the cell size, the answers still agree.
    for (std::size_t i = 0; i < all.size(); i += 2) {
        all[i]->GetTransform().SetPosition({place(random), place(random) * 0.2f, place(random)});
    }
    check();
    // Colliders already in the scene have to be found under the new cell size too, without being
    // added again.
    physics.SetCellSize(1.5f);
    check();
}

// Hears whether the probe touched it this frame.
class ProbeListener final : public Component {
public:
    // Stays true until the test clears it. Both callbacks set it because a touch arrives as Enter
    // in its first frame and as Stay afterwards.
    bool heard = false;
    void OnTriggerEnter(Collider& other) override { heard = heard || other.Name() == "probe"; }
    void OnTriggerStay(Collider& other) override { heard = heard || other.Name() == "probe"; }
};

TEST_F(PhysicsTest, CollidersTakenOutInAnyOrderLeaveTheRestFound) {
    // Crowded cells: each collider taken out hands its place in a cell, the large list or the
    // triggers to another, which must still be found, and taken out, there.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-3, 3);  // eight cells of 4 m
    std::uniform_real_distribution<float> size(0.1f, 5);
    auto& probe = Add<BoxCollider>("probe", {0, 0, 0});
    // Reaches 10 out on each axis while the others are centred within 3 of the origin, so the
    // probe touches each of them whatever its size.
    probe.SetSize({20, 20, 20});
    std::vector<Collider*> all{&probe};
    for (int i = 0; i < 120; ++i) {
        auto& box = Add<BoxCollider>("c" + std::to_string(i), {place(random), place(random), place(random)});
        // Most in one cell each, so that a lost place shows.
        const Vector3 extent = i % 4 == 3   ? Vector3{300, 300, 1}  // more cells than the grid keeps
                               : i % 4 == 1 ? Vector3{size(random), size(random), size(random)}
                                            : Vector3{0.1f, 0.1f, 0.1f};
        box.SetSize(extent);
        if (i % 3 == 0) {
            box.SetIsTrigger(true);
            box.GetGameObject().AddComponent<ProbeListener>();
        }
        all.push_back(&box);
    }
    auto& physics = engine.runtime.GetPhysicsScene();
    std::vector<Collider*> buffer(all.size());
    // Few enough cells that the query walks them rather than every collider.
    const WorldShape everything = WorldShape::Box({0, 0, 0}, {8, 8, 8}, Quaternion::Identity());
    // The probe is first in the list and is left out here, because it has to stay to the end for
    // the triggers to hear.
    std::vector<Collider*> order(all.begin() + 1, all.end());
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Alternates the two ways of leaving the scene, since both must give up the collider's
        // place.
        if (i % 2 == 0) {
            order[i]->SetEnabled(false);
        } else {
            Object::DestroyImmediate(&order[i]->GetGameObject());
        }
        // Looks for the pointer's value alone, as the collider may already be destroyed.
        // std::erase keeps the remaining order, which the comparison below relies on.
        std::erase(all, order[i]);
        const int count =
            physics.Overlap(everything, buffer, Physics::AllLayers, QueryTriggerInteraction::Collide);
        // Stops at the first mismatch, since a lost collider would make the later rounds fail as
        // well; the message tells after how many removals it happened.
        ASSERT_EQ(std::vector<Collider*>(buffer.begin(), buffer.begin() + count), all) << "after " << i + 1;
        // Contacts are reported only when a frame runs, so one is run at every eighth removal,
        // starting with the first.
        if (i % 8 == 0) {
            for (auto* collider : all) {
                if (auto* listener = collider->GetGameObject().GetComponent<ProbeListener>()) {
                    // Without this reset, a touch heard in an earlier round would hide a trigger
                    // that has since been lost.
                    listener->heard = false;
                }
            }
            engine.RunFrame();
            for (auto* collider : all) {
                if (collider->IsTrigger()) {
                    // Triggers were given a ProbeListener when they were created, so the lookup
                    // does not return null here.
                    EXPECT_TRUE(collider->GetGameObject().GetComponent<ProbeListener>()->heard)
                        << collider->Name();
                }
            }
        }
    }
}

TEST_F(PhysicsTest, TwoDimensionalRaysHitTheNearestShapeInItsPlane) {
    auto& far = Add<BoxCollider2D>("far", {0, 0, 10});
    far.SetSize({4, 4});
    auto& near = Add<CircleCollider2D>("near", {1, 0, 5});
    near.SetRadius(1);
    auto& other = Add<BoxCollider2D>("other", {5, 5, 1});
    other.GetGameObject().SetLayer(5);

    // At x 0.5 the ray passes inside the circle, whose centre is at x 1 with radius 1, and also
    // inside the 4 by 4 square behind it.
    const Ray ray({0.5f, 0, 0}, Vector3::Forward());
    RaycastHit2D hit = Physics2D::GetRayIntersection(ray);
    EXPECT_EQ(hit.collider, &near);
    // A 2D shape is flat at its object's z, so the distance runs along the ray to the plane z = 5,
    // and the point is the x and y of that crossing.
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
    EXPECT_EQ(hit.point, Vector2(0.5f, 0));
    // The nearest shape is 5 away, so a limit of 4 finds nothing, and the result then holds a null
    // collider.
    EXPECT_EQ(Physics2D::GetRayIntersection(ray, 4).collider, nullptr);
    near.SetEnabled(false);
    EXPECT_EQ(Physics2D::GetRayIntersection(ray).collider, &far);
    // The mask leaves out layer 5 alone. "other" is the only shape at (5, 5), as "far" ends at 2,
    // so nothing is left to hit.
    EXPECT_EQ(Physics2D::GetRayIntersection(Ray({5, 5, 0}, Vector3::Forward()), 100, ~(1 << 5)).collider,
              nullptr);
    EXPECT_EQ(Physics2D::GetRayIntersection(Ray({5, 5, 0}, Vector3::Forward())).collider, &other);
}

}  // namespace
}  // namespace Kestrel::Engine
