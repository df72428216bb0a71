// links: cobbleton_world_condition_kinds cobbleton_ui cobbleton_world_handlers
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "camera/CameraInterfaces.h"
#include "camera/IGameCameraController.h"
#include "platform/ecs/World.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/canvas/EntityCanvas.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/OneFramePlugin.h"
#include "world/conditions/BaseCondition.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/kinds/ConditionBalloonSystems.h"
#include "world/handlers/HandlerComponents.h"

#include "AllocationCounter.h"

using namespace Kestrel;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// The engine services a benchmark needs around its game objects. The declaration order matters:
// members are built top to bottom, and each one takes references to those above it, so moving the
// loop above the clock or the runtime above the events would hand over something not yet
// constructed.
struct EngineLoop {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::FrameLoop loop{clock};
    Engine::FrameDriver driver{loop, clock, 1.0f / 60.0f};
    Engine::PlatformEvents events{loop};
    Engine::Runtime runtime{loop, {}, &events};
};

// A 1920 x 1080 screen looking down z; the rectangle's local point is the screen point.
class FlatCamera final : public ICameraUtility, public ICameraRectTransformUtility {
public:
    Vector3 ViewportToWorldPoint(Vector3 p) const override { return p; }
    // Ten pixels per world unit with the world origin at the centre of the screen: x = -125 lands
    // at -290, off the left edge, and x = 0 at 960. The depth is a constant 10, whatever p.z is.
    Vector3 WorldToScreenPoint(Vector3 p) const override { return {p.x * 10 + 960, p.y * 10 + 540, 10}; }
    Vector3 WorldToViewportPoint(Vector3 p) const override { return p; }
    Vector3 ScreenToWorldPoint(Vector3 p) const override { return p; }
    Engine::Ray ScreenPointToRay(Vector3) const override { return {}; }
    bool IsBoundsVisible(const Engine::Bounds&, Vector3) const override { return true; }
    bool IsWorldPointOnScreenBounds(Vector3, float) const override { return true; }
    // The screen grows by the offset on each side and the comparisons are strict. With an offset
    // of 50, x = -49 is inside while x = -50 and x = -290 are outside.
    bool IsScreenPointOnScreenBounds(Vector2 p, float offset) const override {
        return -offset < p.x && p.x < 1920 + offset && -offset < p.y && p.y < 1080 + offset;
    }
    // The three rectangle conversions ignore the rectangle and just drop z, so placing a canvas
    // costs no real projection.
    Vector2 MainWorldToLocalInRectangle(const RectTransform&, Vector3 p) const override { return {p.x, p.y}; }
    Vector2 WorldToLocalInRectangle(const RectTransform&, Vector3 p) const override { return {p.x, p.y}; }
    Vector2 ScreenToLocalInRectangle(const RectTransform&, Vector3 p) const override { return {p.x, p.y}; }
    bool RectangleContainsScreenPoint(const RectTransform&, Vector2) const override { return true; }
};

// A camera controller frozen halfway through its zoom range, so the zoom seen by the system is the
// same in each frame.
class HalfZoom final : public Cobbleton::Camera::IGameCameraController {
public:
    void SetView(Cobbleton::Camera::GameCameraView&) override {}
    bool IsZoomOut() const override { return true; }
    float ZoomOutPercent() const override { return 0.5f; }
    void ToggleZoom() override {}
    void SetTarget(Engine::Transform&) override {}
    void ToggleTrack(bool) override {}
    // A coroutine without any await: it finishes with false and moves nothing.
    Task<bool> MoveTracker(Engine::Ref<Engine::Transform>, Cobbleton::Quest::AnimationParams,
                           CancellationToken) override {
        co_return false;
    }
};

// 500 pinned canvases over anchors spread on and off the screen, placed once a frame.
void BM_PinnedCanvasesPlaced(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the world and the system that are built
    // below it.
    EngineLoop engine;
    Cobbleton::Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
    Ecs::World world("Bench");
    auto camera = std::make_shared<FlatCamera>();
    // One camera object serves both camera interfaces, hence the same pointer twice.
    Cobbleton::UI::EntityCanvasPositioningSystem system(std::make_shared<HalfZoom>(), camera, camera);
    system.SetWorld(&world);
    system.OnAwake();
    GameObject& container = GameObject::Create("EntityCanvas");
    Cobbleton::UI::EntityCanvasHolder holder;
    // The holder keeps the address of the container's component, not a copy, so the container has
    // to outlive the updates.
    holder.entityCanvas = &container.AddComponent<RectTransform>();
    world.GetStash<Cobbleton::UI::EntityCanvasHolder>().Set(world.CreateEntity(), std::move(holder));
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& anchor = GameObject::Create("Anchor");
        // Rows of 250 anchors, one unit apart, with integer division choosing the row. Index 0
        // sits at (-125, 0), screen x -290; index 499 sits at (124, 1), screen x 2200. Both row
        // ends therefore fall off the screen and the middle falls on it.
        anchor.GetTransform().SetPosition(
            {static_cast<float>(i % 250) - 125, static_cast<float>(i / 250), 0});
        GameObject& canvas = GameObject::Create("Canvas");
        world.GetRequest<Cobbleton::UI::PinCanvasRequest>().Publish(
            {world.CreateEntity().Id(), &anchor.GetTransform(), &canvas.AddComponent<RectTransform>(), 50});
    }
    // The commit and two untimed updates come before the count, so the cost of first taking in the
    // pin requests stays out of the per-frame figures.
    world.Commit();
    system.OnUpdate(0.02f);
    system.OnUpdate(0.02f);
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        system.OnUpdate(0.02f);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    // The system was given the world's address, so it is disposed while the world is still whole.
    system.Dispose();
    world.Dispose();
}
BENCHMARK(BM_PinnedCanvasesPlaced)->Arg(500)->Unit(benchmark::kMicrosecond);

// A condition that stays unmet for any entity. It has no state, so a clone is simply a new
// instance.
class NeverMet final : public Cobbleton::Ecs::Conditions::BaseCondition {
public:
    std::shared_ptr<Cobbleton::Ecs::Conditions::ICondition> Clone() const override {
        return std::make_shared<NeverMet>();
    }

protected:
    bool IsConditionMet(Ecs::World&, Ecs::Entity) override { return false; }
};

// Spawns a balloon for every condition; nothing to draw.
struct QuietBalloon {};
class QuietBalloonSystem final : public Cobbleton::Ecs::Conditions::BaseBalloonConditionSystem<QuietBalloon> {
protected:
    // Ignores the handler, the condition and the anchor: it fills the out parameter with an empty
    // balloon and reports success, so spawning has no rejected case.
    bool TrySpawn(Ecs::Entity, const std::shared_ptr<Cobbleton::Ecs::Conditions::ICondition>&,
                  Engine::Transform*, BalloonPtr& balloon) override {
        balloon = std::make_shared<QuietBalloon>();
        return true;
    }
    // Nothing was created in the engine for the balloon, so there is nothing to take down.
    void Despawn(const BalloonPtr&) override {}
};

// The balloon step over 1,000 handlers that all show balloons, none of them dirty: the create,
// refresh and remove filters are walked, and no balloon is polled.
void BM_BalloonsWithNothingDirty(benchmark::State& state) {
    EngineLoop engine;
    Cobbleton::Ecs::Common::OneFrame::OneFramePlugin::InitAfter();
    Ecs::World world("Bench");
    QuietBalloonSystem system;
    system.SetWorld(&world);
    system.OnAwake();
    // A single anchor transform serves as the balloon parent of all the owners.
    GameObject& anchor = GameObject::Create("Anchor");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // Each handler gets its own owner, and the handler refers to it by entity, so 1,000
        // handlers make 2,000 entities.
        const Ecs::Entity owner = world.CreateEntity();
        world.GetStash<Cobbleton::Ecs::Handlers::BalloonParentComponent>().Set(
            owner, {{Engine::Ref<Engine::Transform>(&anchor.GetTransform())}});
        const Ecs::Entity handler = world.CreateEntity();
        world.GetStash<Cobbleton::Ecs::Handlers::HandlerComponent>().Set(handler, {"h", owner});
        // Each handler carries its own condition instance in a list of one.
        world.GetStash<Cobbleton::Ecs::Conditions::ConditionComponent>().Set(
            handler, {{std::make_shared<NeverMet>()}});
        world.GetStash<Cobbleton::Ecs::Common::Activation::IsActive>().Set(handler, {});
    }
    world.Commit();
    // This untimed update does the spawning, and the commit after it settles the changes before
    // measuring. Without this step the first timed iteration would include creating the balloons.
    system.OnUpdate(0.02f);
    world.Commit();
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        system.OnUpdate(0.02f);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    world.Dispose();
}
BENCHMARK(BM_BalloonsWithNothingDirty)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
