/*
 * Drives the system that places canvases over entities, using fake cameras whose conversions
 * change nothing, so an anchor's world x and y are also the expected canvas position. Tests
 * publish pin and unpin requests and step a frame; the system then updates the holder, which maps
 * an owner's id to a canvas entity, and positions the canvases. A request has no effect until that
 * frame has run. The last tests cover the order between placement and cleanup, and disposal with a
 * request still waiting.
 */
#include <gtest/gtest.h>

#include <memory>

#include "camera/CameraInterfaces.h"
#include "camera/IGameCameraController.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "support/EngineHarness.h"
#include "ui/canvas/EntityCanvas.h"
#include "ui/common/CommonControls.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/common/oneframe/DestroyEntityFlag.h"

namespace Cobbleton::Testing {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::RectTransform;
using Kestrel::Engine::Vector2;
using Kestrel::Engine::Vector3;
using UI::EntityCanvas;
using UI::EntityCanvasHolder;
using UI::PinCanvasRequest;
using UI::UnpinCanvasRequest;

// World x and y are screen pixels of a 1000 x 800 screen; the container's local point is the screen point.
class FlatCamera final : public Kestrel::ICameraUtility {
public:
    Vector3 ViewportToWorldPoint(Vector3 p) const override { return p; }
    Vector3 WorldToScreenPoint(Vector3 p) const override {
        ++conversions;
        return p;
    }
    Vector3 WorldToViewportPoint(Vector3 p) const override { return p; }
    Vector3 ScreenToWorldPoint(Vector3 p) const override { return p; }
    Kestrel::Engine::Ray ScreenPointToRay(Vector3) const override { return {}; }
    bool IsBoundsVisible(const Kestrel::Engine::Bounds&, Vector3) const override { return true; }
    bool IsWorldPointOnScreenBounds(Vector3, float) const override { return true; }
    bool IsScreenPointOnScreenBounds(Vector2 p, float offset) const override {
        // The offset widens the screen on every side, and the bounds are strict. With 200, x =
        // -150 is inside and x = -250 outside, while y = 1050 fails because the limit is 800 + 200
        // = 1000.
        return -offset < p.x && p.x < 1000 + offset && -offset < p.y && p.y < 800 + offset;
    }
    // Changed from a const override, hence mutable. It grows by one per converted point, which
    // lets a test count how many canvases were placed in a frame.
    mutable int conversions = 0;
};

// Drops z and passes x and y through, so the rectangle given has no influence on the result.
class FlatRect final : public Kestrel::ICameraRectTransformUtility {
public:
    Vector2 MainWorldToLocalInRectangle(const RectTransform&, Vector3 p) const override { return {p.x, p.y}; }
    Vector2 WorldToLocalInRectangle(const RectTransform&, Vector3 p) const override { return {p.x, p.y}; }
    Vector2 ScreenToLocalInRectangle(const RectTransform&, Vector3 p) const override { return {p.x, p.y}; }
    bool RectangleContainsScreenPoint(const RectTransform&, Vector2) const override { return true; }
};

class ZoomCamera final : public Camera::IGameCameraController {
public:
    void SetView(Camera::GameCameraView&) override {}
    bool IsZoomOut() const override { return zoom > 0; }
    float ZoomOutPercent() const override { return zoom; }
    void ToggleZoom() override {}
    void SetTarget(Kestrel::Engine::Transform&) override {}
    void ToggleTrack(bool) override {}
    Kestrel::Task<bool> MoveTracker(Kestrel::Engine::Ref<Kestrel::Engine::Transform>, Quest::AnimationParams,
                                    Kestrel::CancellationToken) override {
        co_return false;
    }
    // Runs from 0 at the default zoom to 1 when fully zoomed out; tests set it directly between
    // frames.
    float zoom = 0;
};

class EntityCanvasTest : public ::testing::Test {
protected:
    EntityCanvasTest() {
        container.AddComponent<RectTransform>();
        EntityCanvasHolder holder;
        holder.entityCanvas = container.GetComponent<RectTransform>();
        // The holder must be in the world before the first frame, since it tells the system which
        // container to put canvases under.
        world->GetStash<EntityCanvasHolder>().Set(world->CreateEntity(), std::move(holder));
        // Kept as a member as well as pushed into the group, so that a test can dispose it
        // directly.
        positioning = std::make_shared<UI::EntityCanvasPositioningSystem>(zoomCamera, camera,
                                                                          std::make_shared<FlatRect>());
        // Placement runs in the late phase and the progress bar system in the cleanup after it. An
        // unpin that the cleanup publishes therefore waits for the next frame's placement.
        cobble.PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                               .Late(positioning)
                               .Cleanup(std::make_shared<UI::ProgressBarCleanupSystem>())
                               .Build());
        Frame();
    }
    // The destructor body runs before any member is destroyed, so the systems shut down while the
    // engine and its objects still exist.
    ~EntityCanvasTest() override { world->Dispose(); }

    GameObject& Anchor(Vector3 at) {
        GameObject& anchor = GameObject::Create("Anchor");
        anchor.GetTransform().SetPosition(at);
        return anchor;
    }
    RectTransform& Canvas() {
        GameObject& canvas = GameObject::Create("Canvas");
        return canvas.AddComponent<RectTransform>();
    }
    // Only queues the request, under the owner's id; the canvas is moved and shown by the next
    // Frame().
    void Pin(Entity owner, GameObject& anchor, RectTransform& canvas, float offset = 0) {
        world->GetRequest<PinCanvasRequest>().Publish({owner.Id(), &anchor.GetTransform(), &canvas, offset});
    }
    void Frame() { RunFrame(*world); }
    // Looks the holder up anew on each call, so tests need not keep a reference into the stash
    // across frames.
    EntityCanvasHolder& Holder() {
        return world->GetStash<EntityCanvasHolder>().Get(
            world->Filter().With<EntityCanvasHolder>().Build().First());
    }

    // Members are built in this order and destroyed in reverse: the engine comes before the world
    // and the objects, and the world before the wrapper that is constructed from it.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> world = MakeWorld();
    Ecs::CobbleWorld cobble{world};
    GameObject& container = GameObject::Create("EntityCanvas");
    std::shared_ptr<FlatCamera> camera = std::make_shared<FlatCamera>();
    std::shared_ptr<ZoomCamera> zoomCamera = std::make_shared<ZoomCamera>();
    std::shared_ptr<UI::EntityCanvasPositioningSystem> positioning;
};

TEST_F(EntityCanvasTest, ACanvasIsPlacedUnderTheContainerAndShownUpTo200PixelsOffScreen) {
    struct Case {
        const char* name;
        Vector3 anchor;
        bool shown;
    };
    const Case cases[] = {
        {"on screen", {500, 400, 0}, true},
        {"150 px left of the screen", {-150, 400, 0}, true},
        {"250 px left of the screen", {-250, 400, 0}, false},
        {"250 px above the screen", {500, 1050, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh owner per case keeps the pins apart; reusing one would replace the canvas of the
        // case before.
        const Entity owner = world->CreateEntity();
        RectTransform& canvas = Canvas();
        Pin(owner, Anchor(c.anchor), canvas);
        Frame();
        EXPECT_EQ(canvas.GetTransform().Parent(), &container.GetTransform());
        EXPECT_EQ(canvas.GetGameObject().ActiveSelf(), c.shown);
        // A hidden canvas is checked for its parent but not for its position.
        if (c.shown) {
            EXPECT_EQ(canvas.AnchoredPosition(), (Vector2{c.anchor.x, c.anchor.y}));
        }
    }
}

TEST_F(EntityCanvasTest, TheCanvasFollowsItsAnchorAndHidesWhileTheAnchorIsInactive) {
    const Entity owner = world->CreateEntity();
    GameObject& anchor = Anchor({100, 100, 0});
    RectTransform& canvas = Canvas();
    Pin(owner, anchor, canvas);
    Frame();
    anchor.GetTransform().SetPosition({300, 200, 0});
    Frame();
    EXPECT_EQ(canvas.AnchoredPosition(), (Vector2{300, 200}));
    anchor.SetActive(false);
    Frame();
    EXPECT_FALSE(canvas.GetGameObject().ActiveSelf());
    // The pin survives the inactive spell, so switching the anchor back on is enough and no new
    // request is needed.
    anchor.SetActive(true);
    Frame();
    EXPECT_TRUE(canvas.GetGameObject().ActiveSelf());
}

TEST_F(EntityCanvasTest, ZoomingOutLiftsACanvasByItsOffset) {
    const Entity owner = world->CreateEntity();
    RectTransform& canvas = Canvas();
    Pin(owner, Anchor({100, 100, 0}), canvas, 50);
    Frame();
    EXPECT_EQ(canvas.AnchoredPosition(), (Vector2{100, 100})) << "on the point at the default zoom";
    // The lift is the offset times the zoom, added to y: 100 + 50 * 1 = 150 here, and 100 + 50 *
    // 0.5 = 125 at half zoom.
    zoomCamera->zoom = 1;
    Frame();
    EXPECT_EQ(canvas.AnchoredPosition(), (Vector2{100, 150}));
    zoomCamera->zoom = 0.5f;
    Frame();
    EXPECT_EQ(canvas.AnchoredPosition(), (Vector2{100, 125}));
}

TEST_F(EntityCanvasTest, ASecondPinForOneOwnerReplacesAndDisposesTheFirst) {
    const Entity owner = world->CreateEntity();
    RectTransform& first = Canvas();
    RectTransform& second = Canvas();
    Pin(owner, Anchor({100, 100, 0}), first);
    Frame();
    // Remembered before the second pin, because afterwards the owner's id leads to the new canvas
    // entity and the old one could not be looked up.
    const Entity firstEntity = Holder().canvases.at(owner.Id());
    Pin(owner, Anchor({200, 200, 0}), second);
    Frame();
    ASSERT_EQ(Holder().canvases.size(), 1u);
    EXPECT_FALSE(world->IsAlive(firstEntity));
    EXPECT_EQ(world->GetStash<EntityCanvas>().Get(Holder().canvases.at(owner.Id())).root.Get(), &second);
    // Cleared after the replacing frame so that only the next one is counted. A first canvas still
    // being placed would make it 2.
    camera->conversions = 0;
    Frame();
    EXPECT_EQ(camera->conversions, 1) << "only the second canvas is placed";
}

TEST_F(EntityCanvasTest, UnpinningStopsThePlacementAndLeavesTheCanvasObjectToItsOwner) {
    const Entity owner = world->CreateEntity();
    const Entity stranger = world->CreateEntity();
    GameObject& anchor = Anchor({100, 100, 0});
    RectTransform& canvas = Canvas();
    Pin(owner, anchor, canvas);
    Frame();
    // The request carries an id with no entry in the holder, which must be ignored without
    // touching the other owner's canvas.
    world->GetRequest<UnpinCanvasRequest>().Publish({stranger.Id()});
    Frame();
    EXPECT_EQ(Holder().canvases.size(), 1u) << "an owner never pinned changes nothing";
    const Entity canvasEntity = Holder().canvases.at(owner.Id());
    world->GetRequest<UnpinCanvasRequest>().Publish({owner.Id()});
    Frame();
    EXPECT_TRUE(Holder().canvases.empty());
    EXPECT_FALSE(world->IsAlive(canvasEntity));
    // The anchor moves after the unpin to show that the canvas is no longer followed: it stays at
    // (100, 100), and still under the container.
    anchor.GetTransform().SetPosition({300, 300, 0});
    Frame();
    EXPECT_EQ(canvas.AnchoredPosition(), (Vector2{100, 100}));
    EXPECT_EQ(canvas.GetTransform().Parent(), &container.GetTransform());
}

TEST_F(EntityCanvasTest, ADestroyedEntitysBarHidesAtOnceAndItsUnpinLandsANextFrame) {
    const Entity owner = world->CreateEntity();
    RectTransform& canvas = Canvas();
    auto& image = canvas.GetGameObject().AddComponent<Kestrel::Engine::Image>();
    auto& bar = canvas.GetGameObject().AddComponent<Ui::TimedProgressBar>();
    bar.progressBar = &image;
    UI::ProgressBarComponent component{&bar, &canvas.GetGameObject()};
    world->GetStash<UI::ProgressBarComponent>().Set(owner, component);
    Pin(owner, Anchor({100, 100, 0}), canvas);
    Frame();
    component.ShowProgress(0.5f);
    // Makes sure the bar is visible beforehand, so that finding it hidden later can be put down to
    // the cleanup.
    ASSERT_TRUE(canvas.GetGameObject().ActiveSelf());
    world->GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Set(owner, {});
    // The phases are run one by one to stop right after the cleanup. The late phase still saw a
    // pinned owner, then the cleanup hid the bar, so the holder keeps its entry until the next
    // frame handles the unpin.
    world->Commit();
    world->Update(0.02f);
    world->LateUpdate(0.02f);
    world->CleanupUpdate(0.02f);
    EXPECT_FALSE(canvas.GetGameObject().ActiveSelf()) << "hidden in the cleanup of its frame";
    EXPECT_EQ(Holder().canvases.size(), 1u) << "the positioning ran before the cleanup";
    Frame();
    EXPECT_TRUE(Holder().canvases.empty());
}

TEST_F(EntityCanvasTest, DisposingTheSystemDrainsRequestsAndDisposesEveryCanvasEntity) {
    const Entity owner = world->CreateEntity();
    Pin(owner, Anchor({100, 100, 0}), Canvas());
    Frame();
    const Entity canvasEntity = Holder().canvases.at(owner.Id());
    // No frame follows this pin, so it is still queued when the system is disposed. Disposal has
    // to empty the queue as well as remove the canvas already placed.
    Pin(world->CreateEntity(), Anchor({1, 1, 0}), Canvas());
    positioning->Dispose();
    EXPECT_FALSE(world->IsAlive(canvasEntity));
    EXPECT_TRUE(Holder().canvases.empty());
    EXPECT_TRUE(world->GetRequest<PinCanvasRequest>().IsEmpty());
}

}  // namespace
}  // namespace Cobbleton::Testing
