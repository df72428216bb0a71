#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/PathFinder.h"

namespace Kestrel::Nav::Testing {

// A stage made of boxes; a box can be switched off, as a closed tile is.
class TestStage final : public INavGeometrySource {
public:
    struct Box {
        Vec3 center;
        Vec3 size;
        float yaw = 0;
        bool active = true;
    };

    // A slab one unit thick whose top lies at `top`, spanning x and z from min to max.
    std::size_t AddGround(float minX, float minZ, float maxX, float maxZ, float top = 0) {
        return Add({{(minX + maxX) * 0.5f, top - 0.5f, (minZ + maxZ) * 0.5f}, {maxX - minX, 1, maxZ - minZ}});
    }
    // A block too tall to climb, standing on ground whose top is at `groundTop`.
    std::size_t AddBlock(float x, float z, float sizeX, float sizeZ, float groundTop = 0) {
        return Add({{x, groundTop + 1, z}, {sizeX, 2, sizeZ}});
    }
    std::size_t Add(Box box) {
        boxes.push_back(box);
        return boxes.size() - 1;
    }

    void CollectGeometry(NavGeometry& geometry) override {
        ++collections;
        for (const auto& box : boxes) {
            if (box.active) {
                geometry.AddBox(NavTransform{box.center, Quat::FromYaw(box.yaw)}, {}, box.size);
            }
        }
    }

    std::vector<Box> boxes;
    int collections = 0;
};

// The agent radius the test meshes are built for: walls and edges keep this far from the mesh.
inline constexpr float AgentRadius = 0.4f;
inline constexpr float Step = 0.02f;

// A path finder over a test stage, updated by hand with a fixed step.
struct NavWorld {
    explicit NavWorld(PathFinderSettings settings = {}) : finder(settings, nullptr) {
        finder.SetGeometrySource(stage);
    }

    void Build() {
        finder.Scan();
        finder.FinishScan();
    }
    void Run(int updates, float dt = Step) {
        for (int i = 0; i < updates; ++i) {
            finder.Update(dt);
        }
    }

    std::shared_ptr<TestStage> stage = std::make_shared<TestStage>();
    PathFinder finder;
};

// The stage most tests walk on: open ground from -10 to 10 with a wall of 2 by 8 across the
// middle (x from -1 to 1, z from -4 to 4).
inline void AddWalledGround(TestStage& stage) {
    stage.AddGround(-10, -10, 10, 10);
    stage.AddBlock(0, 0, 2, 8);
}

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace Kestrel::Nav::Testing
