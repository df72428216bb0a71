/*
 * Checks when a parent is told that its list of children changed. A counting component sits on
 * each of two parents, and a table of steps creates, moves, reorders and destroys children, with
 * both counts compared after each step. The steps build on each other, so the expected counts are
 * running totals and the order of the rows matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/objects/TransformChildren.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace Kestrel::Engine {
namespace {

// Counts the children changes of its object; throws once when asked to.
class ChildrenCounter final : public Component, public ITransformChildrenHandler {
public:
    void OnTransformChildrenChanged() override {
        // Counts before throwing, so a call that fails still shows in the total.
        ++changes;
        if (throwOnce) {
            throwOnce = false;
            throw std::runtime_error("layout failed");
        }
    }
    int changes = 0;
    bool throwOnce = false;
};

TEST(TransformChildrenTest, AddingRemovingReorderingAndDestroyingChildrenTellTheParentOnce) {
    Testing::EngineHarness engine;
    GameObject& parent = GameObject::Create("Parent");
    auto& counter = parent.AddComponent<ChildrenCounter>();
    GameObject& other = GameObject::Create("Other");
    auto& otherCounter = other.AddComponent<ChildrenCounter>();

    struct Step {
        const char* name;
        std::function<void()> act;
        int parentChanges;
        int otherChanges;
    };
    // Filled in by the first two steps and used by later ones, hence the captures by reference.
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    // The third step changes nothing: Second already stands at index 1, after First, so the count
    // stays 2. The fifth step counts on both sides, for the old parent and for the new one.
    const std::vector<Step> steps = {
        {"created under it", [&] { first = &GameObject::Create("First", &parent.GetTransform()); }, 1, 0},
        {"parented to it", [&] { second = &GameObject::Create("Second"); second->GetTransform().SetParent(&parent.GetTransform()); }, 2, 0},
        {"moved in place", [&] { second->GetTransform().SetSiblingIndex(1); }, 2, 0},
        {"reordered", [&] { second->GetTransform().SetSiblingIndex(0); }, 3, 0},
        {"moved to another parent", [&] { second->GetTransform().SetParent(&other.GetTransform()); }, 4, 1},
        {"destroyed", [&] { Object::DestroyImmediate(first); }, 5, 1},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(counter.changes, step.parentChanges) << step.name;
        EXPECT_EQ(otherCounter.changes, step.otherChanges) << step.name;
    }

    // A handler that throws is logged and the change goes through.
    Testing::LogCapture logs;
    counter.throwOnce = true;
    GameObject::Create("Third", &parent.GetTransform());
    // Second has moved away and First was destroyed, so Third is the only child.
    EXPECT_EQ(parent.GetTransform().ChildCount(), 1);
    EXPECT_EQ(counter.changes, 6);

    // The children of an object being destroyed do not tell it.
    const int before = otherCounter.changes;
    // Second is still a child of this object, so a child goes down with it.
    Object::DestroyImmediate(&other);
    EXPECT_EQ(otherCounter.changes, before);
}

}  // namespace
}  // namespace Kestrel::Engine
