/*
 * Checks how game objects, transforms and components are found, ordered, moved and destroyed in a
 * running engine. A fixture builds one small tree of active, inactive and unmarked objects before
 * each test, and queries are compared by the id strings that its markers carry. Objects made by a
 * test itself stand beside that tree, so scene-wide queries see both. The fixture keeps plain
 * pointers, which must not be followed once their object is destroyed; Ref handles are what report
 * that state.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Scene.h"
#include "platform/engine/scenes/SceneManager.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

using ::testing::ElementsAre;
using Testing::Recorder;
using Testing::RecorderLog;

// Does not derive from Component, so a query for it can succeed only by looking at what a
// component also implements.
class ITapHandler {
public:
    virtual ~ITapHandler() = default;
    virtual std::string Tap() = 0;
};

class Marker : public Component {
public:
    std::string id;
};

// Reaches Marker queries through its first base and interface queries through its second, so a1 is
// the one object in the tree that answers both.
class TapMarker : public Marker, public ITapHandler {
public:
    std::string Tap() override { return "tapped " + id; }
};

// Compares axis by axis, so a failure shows which axis is off while the message prints both whole
// vectors. The tolerance is absolute, and callers loosen it for Euler angles.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

struct GameObjectTest : ::testing::Test {
    // Constructed with the fixture, so the engine is already up when SetUp creates the first
    // object.
    Kestrel::Testing::EngineHarness engine;

    // root(M "root")
    //   a (M "a")
    //     a1 (TapMarker "a1")
    //   b (inactive, M "b")
    //     b1 (M "b1")
    //   c (no marker)
    GameObject* root = nullptr;
    GameObject* a = nullptr;
    GameObject* a1 = nullptr;
    GameObject* b = nullptr;
    GameObject* b1 = nullptr;
    GameObject* c = nullptr;

    void SetUp() override {
        root = &GameObject::Create("root");
        root->AddComponent<Marker>().id = "root";
        // Creation order is sibling order: a, b and c get the indices 0, 1 and 2 that the tests
        // count on.
        a = &GameObject::Create("a", &root->GetTransform());
        a->AddComponent<Marker>().id = "a";
        a1 = &GameObject::Create("a1", &a->GetTransform());
        a1->AddComponent<TapMarker>().id = "a1";
        b = &GameObject::Create("b", &root->GetTransform());
        b->AddComponent<Marker>().id = "b";
        b1 = &GameObject::Create("b1", &b->GetTransform());
        b1->AddComponent<Marker>().id = "b1";
        // Only b is switched off. b1 keeps its own active flag and is inactive through its parent
        // alone, which gives the queries both kinds of inactive object.
        b->SetActive(false);
        c = &GameObject::Create("c", &root->GetTransform());
    }

    // Keeps the order of the markers, so ElementsAre on the result checks order as well as
    // content. Each pointer is followed, so the list may hold no null.
    static std::vector<std::string> Ids(const std::vector<Marker*>& markers) {
        std::vector<std::string> ids;
        for (const auto* marker : markers) {
            ids.push_back(marker->id);
        }
        return ids;
    }
};

TEST_F(GameObjectTest, QueriesOverChildrenFollowSiblingOrderAndSkipInactiveObjectsUnlessAsked) {
    std::vector<Marker*> found;
    root->GetComponentsInChildren(found);
    EXPECT_THAT(Ids(found), ElementsAre("root", "a", "a1"));
    // The list still holds three entries from the first query. Expecting five and not eight shows
    // that a query replaces the contents instead of appending.
    root->GetComponentsInChildren(found, true);
    EXPECT_THAT(Ids(found), ElementsAre("root", "a", "a1", "b", "b1"));

    // The starting object gets no exception: b is inactive itself, so its own marker is skipped
    // too.
    EXPECT_EQ(b->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(b->GetComponentInChildren<Marker>(true)->id, "b");
    EXPECT_EQ(c->GetComponentInChildren<Marker>(), nullptr);
    // Interfaces are found like classes.
    ITapHandler* handler = root->GetComponentInChildren<ITapHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->Tap(), "tapped a1");
    // GetComponent looks at a alone. The handler sits on its child a1, and the plain Marker on a
    // does not implement the interface.
    EXPECT_EQ(a->GetComponent<ITapHandler>(), nullptr);
}

TEST_F(GameObjectTest, QueriesOverParentsFindTheNearestFirst) {
    // The search upwards begins with the object itself, not with its parent.
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->id, "a1");
    std::vector<Marker*> found;
    a1->GetComponentsInParent(found);
    EXPECT_THAT(Ids(found), ElementsAre("a1", "a", "root"));
    EXPECT_EQ(c->GetComponentInParent<Marker>()->id, "root");
    // Inactive objects on the way up are passed over, not the end of the search.
    EXPECT_EQ(b1->GetComponentInParent<Marker>()->id, "root");
    // With inactive objects included the search ends at b1 itself. Without them both b1 and b are
    // skipped, which is how the previous check got to root.
    EXPECT_EQ(b1->GetComponentInParent<Marker>(true)->id, "b1");
    EXPECT_EQ(a1->GetComponentInParent<ITapHandler>()->Tap(), "tapped a1");
}

TEST_F(GameObjectTest, SiblingOrderPathsAndRoots) {
    Transform& parent = root->GetTransform();
    EXPECT_EQ(parent.ChildCount(), 3);
    EXPECT_EQ(c->GetTransform().GetSiblingIndex(), 2);
    // The order goes from a, b, c to c, a, b, so a moves from index 0 to 1 without being touched.
    c->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(&parent.GetChild(0), &c->GetTransform());
    EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 1);
    // An index past the end is clamped: with three children, 99 becomes 2 and the order is c, b,
    // a.
    a->GetTransform().SetSiblingIndex(99);
    EXPECT_EQ(&parent.GetChild(2), &a->GetTransform());
    // Reading is stricter than moving: an index equal to the child count throws instead of being
    // clamped.
    EXPECT_THROW(parent.GetChild(3), std::out_of_range);

    // Paths are relative to the transform and split at slashes. Unlike GameObject::Find below,
    // this lookup also returns the inactive b.
    EXPECT_EQ(parent.Find("a/a1"), &a1->GetTransform());
    EXPECT_EQ(parent.Find("b"), &b->GetTransform());
    EXPECT_EQ(parent.Find("a/missing"), nullptr);
    EXPECT_EQ(&a1->GetTransform().Root(), &parent);
    EXPECT_TRUE(a1->GetTransform().IsChildOf(parent));
    EXPECT_FALSE(parent.IsChildOf(a1->GetTransform()));

    // An object created without a parent becomes a further root of the same scene, placed after
    // the existing ones.
    auto& other = GameObject::Create("other");
    const Scene scene = root->GetScene();
    EXPECT_THAT(scene.GetRootGameObjects(), ElementsAre(root, &other));
    other.GetTransform().SetAsFirstSibling();
    EXPECT_THAT(scene.GetRootGameObjects(), ElementsAre(&other, root));
    EXPECT_EQ(GameObject::Find("a1"), a1);
    EXPECT_EQ(GameObject::Find("b1"), nullptr);  // inactive
    EXPECT_EQ(GameObject::FindObjectOfType<TapMarker>()->id, "a1");
    std::vector<Marker*> all;
    GameObject::FindObjectsOfType(all, true);
    // The five are root, a, a1, b and b1. The flag brings in the two inactive ones, and a1 counts
    // through its base class.
    EXPECT_EQ(all.size(), 5u);
}

TEST_F(GameObjectTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    Transform& parent = GameObject::Create("parent").GetTransform();
    // Turned by 90 degrees about y, the parent's forward points along world x and its right along
    // world back.
    parent.SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = GameObject::Create("child").GetTransform();
    child.SetPosition({10, 0, 4});
    child.SetRotation(Quaternion::Euler(0, 90, 0));

    child.SetParent(&parent, true);
    ExpectNear(child.Position(), {10, 0, 4});
    ExpectNear(child.LocalPosition(),
               {-2, 0, 0});  // 4 forward in the world is 2 left of the turned, doubled parent
    ExpectNear(child.LocalEulerAngles(), {0, 0, 0}, 1e-3f);
    // The local scale makes up for the parent: 0.5 times 2 keeps the child at world size 1.
    ExpectNear(child.LocalScale(), {0.5f, 0.5f, 0.5f});
    ExpectNear(child.LossyScale(), {1, 1, 1});

    // With false the local values stay and the world pose changes, so the local (-2, 0, 0) now is
    // the world position.
    child.SetParent(nullptr, false);
    ExpectNear(child.Position(), {-2, 0, 0});
    child.SetParent(&parent, false);
    // The way back by hand: (-2, 0, 0) doubled is (-4, 0, 0), turned it is (0, 0, 4), and moved by
    // the parent's position it is (10, 0, 4).
    ExpectNear(child.Position(), {10, 0, 4});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {-2, 0, 0});
    // A direction is only rotated and keeps its length, while a vector is also scaled, hence the
    // factor 2 in the next check.
    ExpectNear(parent.TransformDirection(Vector3::Forward()), Vector3::Right());
    ExpectNear(parent.TransformVector(Vector3::Forward()), Vector3::Right() * 2);

    // Moving the parent moves the child's world pose.
    parent.Translate(Vector3::Forward(), Space::Self);
    // Self space moves along the parent's own forward, which is world x, and its scale does not
    // stretch the step: 10 becomes 11.
    ExpectNear(child.Position(), {11, 0, 4});
    parent.Rotate({0, -90, 0}, Space::World);
    ExpectNear(child.Position(), {11 - 4, 0, 0});

    // The child is a descendant of the parent, so accepting this would close a loop in the
    // hierarchy.
    EXPECT_THROW(parent.SetParent(&child), ArgumentException);
}

TEST_F(GameObjectTest, LookAtAndDirections) {
    Transform& t = GameObject::Create("t").GetTransform();
    t.SetPosition({1, 0, 1});
    t.LookAt(Vector3{1, 0, 5});
    ExpectNear(t.Forward(), Vector3::Forward());
    t.LookAt(Vector3{5, 0, 1});
    ExpectNear(t.Forward(), Vector3::Right());
    ExpectNear(t.Right(), Vector3::Back());
    t.LookAt(t.Position());  // nothing to look at
    ExpectNear(t.Forward(), Vector3::Right());
    // Seen from the origin, the quarter turn about y takes z = 1 to x = 1 and x = 1 to z = -1.
    t.RotateAround(Vector3::Zero(), Vector3::Up(), 90);
    ExpectNear(t.Position(), {1, 0, -1});
}

TEST_F(GameObjectTest, MovingUnderAnInactiveParentDisablesAndBackEnables) {
    RecorderLog log;
    auto& mover = GameObject::Create("m");
    mover.AddComponent<Recorder>();
    // Drops the Awake and OnEnable entries made by AddComponent, so the next check sees the
    // reparenting alone.
    log.Take();
    mover.GetTransform().SetParent(&b->GetTransform());
    EXPECT_THAT(log.Take(), ElementsAre("m.OnDisable"));
    EXPECT_FALSE(mover.ActiveInHierarchy());
    EXPECT_TRUE(mover.ActiveSelf());
    mover.GetTransform().SetParent(nullptr);
    EXPECT_THAT(log.Take(), ElementsAre("m.OnEnable"));
}

TEST_F(GameObjectTest, LayersAndTagsAreCheckedAgainstTheProject) {
    auto& tags = engine.runtime.GetTagsAndLayers();
    tags.SetLayerName(8, "Ground");
    tags.SetLayerName(9, "Unit");
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
    // Gives 256 + 512 = 768. The unknown name adds no bit, although looking it up alone yields -1.
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Unit", "Nope"}).value, (1 << 8) | (1 << 9));
    EXPECT_THROW(tags.SetLayerName(0, "Mine"), ArgumentException);
    // Layer 10 is free, but the name already belongs to layer 8, and names must be unique for
    // NameToLayer to have one answer.
    EXPECT_THROW(tags.SetLayerName(10, "Ground"), ArgumentException);

    auto& object = GameObject::Create("x");
    object.SetLayer(8);
    EXPECT_EQ(object.Layer(), 8);
    EXPECT_THROW(object.SetLayer(32), ArgumentOutOfRangeException);
    object.SetTag("Player");
    EXPECT_TRUE(object.CompareTag("Player"));
    // A tag has to be known to the project first; the same call succeeds once AddTag has run.
    EXPECT_THROW(object.SetTag("Hero"), ArgumentException);
    tags.AddTag("Hero");
    object.SetTag("Hero");
    EXPECT_EQ(GameObject::FindWithTag("Hero"), &object);
}

TEST_F(GameObjectTest, HandlesWatchTheirObjectAndCompareByIdentity) {
    Ref<Marker> marker = a->GetComponent<Marker>();
    Ref<ITapHandler> handler = a1->GetComponent<TapMarker>();
    Ref<Component> asComponent = marker;
    // Handles of different static types are equal when they watch the same object.
    EXPECT_EQ(asComponent, marker);
    EXPECT_EQ(marker.As<TapMarker>().Get(), nullptr);
    EXPECT_EQ(Ref<Component>(a1->GetComponent<TapMarker>()).As<ITapHandler>()->Tap(), "tapped a1");
    // A handle that was never set is empty but not destroyed. The two states stay distinct, though
    // following either one throws.
    EXPECT_FALSE(Ref<Marker>().IsDestroyed());
    EXPECT_THROW(Ref<Marker>()->id, NullReferenceException);

    // Takes effect at once, without a frame, and takes the child a1 along, which is why the
    // handler handle goes dead as well.
    Object::DestroyImmediate(a);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(handler);
    EXPECT_TRUE(handler.IsDestroyed());
    // Equality rests on identity and not on life, so two handles to the same destroyed object
    // still match.
    EXPECT_EQ(asComponent, marker);
    EXPECT_EQ(root->GetTransform().ChildCount(), 2);
}

}  // namespace
}  // namespace Kestrel::Engine
