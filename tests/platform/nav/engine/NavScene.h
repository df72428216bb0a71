#pragma once

#include <gtest/gtest.h>

#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "support/EngineHarness.h"

namespace Kestrel::Nav::Testing {

inline constexpr int GroundLayer = 8;

// An engine runtime whose layer 8 is "Ground", with helpers to put ground and blocks into its scene.
struct NavScene {
    NavScene() { engine.runtime.GetTagsAndLayers().SetLayerName(GroundLayer, "Ground"); }

    // A box collider object centred at `center`.
    static Engine::GameObject& Box(const char* name, Engine::Vector3 center, Engine::Vector3 size,
                                   int layer = GroundLayer, Engine::Transform* parent = nullptr) {
        auto& object = Engine::GameObject::Create(name, parent);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(center);
        object.AddComponent<Engine::BoxCollider>().SetSize(size);
        return object;
    }
    // A slab one unit thick whose top is at y = 0.
    static Engine::GameObject& Ground(const char* name, float minX, float minZ, float maxX, float maxZ) {
        return Box(name, {(minX + maxX) * 0.5f, -0.5f, (minZ + maxZ) * 0.5f}, {maxX - minX, 1, maxZ - minZ});
    }

    Kestrel::Testing::EngineHarness engine;
};

inline void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace Kestrel::Nav::Testing
