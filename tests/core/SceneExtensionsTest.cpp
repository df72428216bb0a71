/*
 * Tests lookups that search a scene for components of a type, starting from its root objects in
 * order. The fake objects match components by dynamic cast, and their lookups that include
 * children walk depth first, an object's own components before those of its children. One fixture
 * scene serves both tests, and the names of the lights show which objects were reached and in what
 * order.
 */
#include "core/SceneExtensions.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Kestrel {
namespace {

// A small stand-in for the engine's scene: objects with components and children.
struct Component {
    explicit Component(std::string name) : name(std::move(name)) {}
    // The virtual destructor makes the type polymorphic, which dynamic_pointer_cast needs to tell
    // a Light from a Camera.
    virtual ~Component() = default;
    std::string name;
};
struct Light : Component {
    using Component::Component;
};
struct Camera : Component {
    using Component::Component;
};

struct FakeObject {
    bool active = true;
    std::vector<std::shared_ptr<Component>> components;
    std::vector<std::shared_ptr<FakeObject>> children;

    template <class T>
    std::shared_ptr<T> GetComponent() const {
        for (const auto& component : components) {
            if (auto typed = std::dynamic_pointer_cast<T>(component)) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponents() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& component : components) {
            if (auto typed = std::dynamic_pointer_cast<T>(component)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponentsInChildren(bool includeInactive) const {
        std::vector<std::shared_ptr<T>> found;
        // An inactive object hides its whole subtree, as the return comes before the children are
        // visited.
        if (!active && !includeInactive) {
            return found;
        }
        found = GetComponents<T>();
        for (const auto& child : children) {
            for (auto& component : child->GetComponentsInChildren<T>(includeInactive)) {
                found.push_back(component);
            }
        }
        return found;
    }
    template <class T>
    std::shared_ptr<T> GetComponentInChildren(bool includeInactive) const {
        // Collects the full list and takes its front, so the single lookup follows the same order
        // as the list; no match gives null.
        auto found = GetComponentsInChildren<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }
};

struct FakeScene {
    std::vector<std::shared_ptr<FakeObject>> roots;
    // Returns a reference into the scene, so the scene must outlive its use.
    const std::vector<std::shared_ptr<FakeObject>>& GetRootGameObjects() const { return roots; }
};

std::shared_ptr<FakeObject> Object(std::vector<std::shared_ptr<Component>> components,
                                   std::vector<std::shared_ptr<FakeObject>> children = {},
                                   bool active = true) {
    auto object = std::make_shared<FakeObject>();
    object->components = std::move(components);
    object->children = std::move(children);
    object->active = active;
    return object;
}

std::vector<std::string> Names(const std::vector<std::shared_ptr<Light>>& lights) {
    std::vector<std::string> names;
    for (const auto& light : lights) {
        names.push_back(light->name);
    }
    return names;
}

class SceneExtensionsTest : public ::testing::Test {
protected:
    // root 0: a camera, a child with a light; root 1: a light, an inactive child with a light.
    FakeScene scene{
        {Object({std::make_shared<Camera>("camera")}, {Object({std::make_shared<Light>("nested")})}),
         Object({std::make_shared<Light>("root light")},
                {Object({std::make_shared<Light>("hidden")}, {}, false)})}};
};

TEST_F(SceneExtensionsTest, SingleLookupsGoRootByRoot) {
    // Root 0 holds only a camera of its own; its nested light does not count here, so the search
    // moves on to root 1.
    EXPECT_EQ(SceneExtensions::GetComponentFromSceneRoot<Light>(scene)->name, "root light");
    EXPECT_EQ(SceneExtensions::GetComponentFromSceneRoot<Camera>(scene)->name, "camera");
    // With children included, root 0 is searched to its depth before root 1, and "nested" wins
    // over "root light".
    EXPECT_EQ(SceneExtensions::GetComponentInChildrenFromSceneRoot<Light>(scene, false)->name, "nested");
    EXPECT_EQ(SceneExtensions::GetComponentFromSceneRoot<Light>(FakeScene{}), nullptr);
}

TEST_F(SceneExtensionsTest, ListsCollectRootByRootAndHonourInactiveObjects) {
    EXPECT_EQ(Names(SceneExtensions::GetComponentsFromSceneRoot<Light>(scene)),
              (std::vector<std::string>{"root light"}));
    EXPECT_EQ(Names(SceneExtensions::GetComponentsInChildrenFromSceneRoot<Light>(scene, false)),
              (std::vector<std::string>{"nested", "root light"}));
    // The flag adds "hidden" after its parent's own light; the rest keeps its place.
    EXPECT_EQ(Names(SceneExtensions::GetComponentsInChildrenFromSceneRoot<Light>(scene, true)),
              (std::vector<std::string>{"nested", "root light", "hidden"}));
}

}  // namespace
}  // namespace Kestrel
