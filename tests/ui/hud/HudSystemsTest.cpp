/*
 * Runs HUD systems in a real ECS world and checks what they do to the views: marker arrows, the
 * show-me button, the zoom and home buttons and the equipment badge. The fixture puts five systems
 * into one group; a test then changes components or the stub camera, calls Frame and reads the
 * engine objects. Marker targets pass through a queue kept on an entity that belongs to the
 * targeting system and dies with it. Views keep their last state between frames, so several tests
 * set a known state before they run one.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "camera/CameraInterfaces.h"
#include "combat/turrets/TurretFlags.h"
#include "combat/turrets/TurretFlags.h"
#include "home/components/HomeLocationTransitionLocker.h"
#include "items/carry/CarryItemComponents.h"
#include "items/equipment/EquipmentComponent.h"
#include "platform/ecs/World.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "support/EngineHarness.h"
#include "ui/hud/MarkerComponents.h"
#include "ui/hud/controllers/HudSystems.h"
#include "units/components/PlayerComponents.h"
#include "world/common/CommonTags.h"
#include "world/common/activation/ActivationTags.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector2;
using Kestrel::Engine::Vector3;

// Screen 1920 x 1080; the target's screen point and whether it counts as on screen are set by the test.
class StubCamera final : public Kestrel::ICameraUtility {
public:
    Vector3 ViewportToWorldPoint(Vector3 p) const override { return p; }
    // Ignores the world point, so the positions of marker and target objects play no part in where
    // a target appears.
    Vector3 WorldToScreenPoint(Vector3) const override { return screenPoint; }
    Vector3 WorldToViewportPoint(Vector3 p) const override { return p; }
    Vector3 ScreenToWorldPoint(Vector3 p) const override { return p; }
    Kestrel::Engine::Ray ScreenPointToRay(Vector3) const override { return {}; }
    bool IsBoundsVisible(const Kestrel::Engine::Bounds&, Vector3) const override { return true; }
    // Independent of screenPoint: a test can place the point outside the screen and still call it
    // visible, so the flag alone decides.
    bool IsWorldPointOnScreenBounds(Vector3, float) const override { return onScreen; }
    bool IsScreenPointOnScreenBounds(Vector2, float) const override { return onScreen; }

    Vector3 screenPoint;
    bool onScreen = false;
};

struct HudSystemsRig : ::testing::Test {
    void SetUp() override {
        group = world->CreateSystemsGroup();
        camera = std::make_shared<StubCamera>();
        targeting = std::make_shared<MarkerTargetingSystem>(camera);
        // Built without a highlighter and with a token that is never cancelled, so a hint for a
        // live target has nothing to act on.
        hint = std::make_shared<MarkerHintTargetSystem>(nullptr, Kestrel::CancellationToken());
        group->AddSystem(hint);
        group->AddSystem(targeting);
        group->AddSystem(std::make_shared<ZoomButtonSystem>());
        group->AddSystem(std::make_shared<HomeButtonViewSystem>());
        group->AddSystem(std::make_shared<HudNotificationSystem>());
        world->AddSystemsGroup(0, group);
        // One frame before the test body starts, since tests use the queue entity without first
        // running a frame of their own.
        Frame();
    }
    void TearDown() override { world->Dispose(); }

    // Runs both phases, so a test need not know in which of them a system does its work.
    void Frame() {
        world->Update(0.02f);
        world->LateUpdate(0.02f);
    }

    // A marker view: the icon at the world origin (no canvas: the screen centre), an arrow, a button.
    Entity AddMarker() {
        auto& root = GameObject::Create("Marker");
        auto& arrow = GameObject::Create("Arrow", &root.GetTransform());
        MarkerView view;
        // The root is the visual, so hiding a marker switches off the arrow and button along with
        // it, and tests read one ActiveSelf for the whole view.
        view.visual = &root;
        view.icon = &root.AddComponent<Kestrel::Engine::Image>();
        view.arrow = &arrow.GetTransform();
        view.showMeButton = &root.AddComponent<Kestrel::Engine::Button>();
        const Entity entity = world->CreateEntity();
        world->GetStash<MarkerView>().Set(entity, view);
        // Keeps the last marker added; after a second call the helpers and checks would look at
        // the new one.
        marker = &root;
        arrowTransform = &arrow.GetTransform();
        return entity;
    }

    // A live, active target queued last, and the player free of carrying.
    Entity AddTarget() {
        auto& object = GameObject::Create("Target");
        const Entity entity = world->CreateEntity();
        world->GetStash<OffScreenMarkerTarget>().Set(entity, OffScreenMarkerTarget{nullptr, &object});
        // The tag is part of being a valid target: without it the targeting system passes the
        // entity over even though it is queued.
        world->GetStash<Ecs::Common::Activation::IsActive>().Set(entity, {});
        Queue().push_back(entity);
        return entity;
    }
    Entity AddPlayer() {
        const Entity entity = world->CreateEntity();
        world->GetStash<Units::PlayerUnitStateComponent>().Set(entity, {});
        return entity;
    }
    // Gives a reference to the component's own vector, so push_back and clear change what the
    // systems read in the next frame.
    std::vector<Entity>& Queue() {
        return world->GetStash<MarkerTargetQueue>().Get(targeting->QueueEntity()).queue;
    }
    // Where the arrow's own "up" points on the screen plane.
    Vector2 ArrowUp() const {
        // Rotates the unit up vector: a turn of -90 degrees about z takes (0, 1) to (1, 0), an
        // arrow pointing right.
        const Vector3 up = arrowTransform->LocalRotation() * Vector3::Up();
        return {up.x, up.y};
    }

    // Declared first and so destroyed last, after the world and the systems that use engine
    // objects.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Ecs::World> world = std::make_shared<Kestrel::Ecs::World>("Hud");
    std::shared_ptr<Kestrel::Ecs::SystemsGroup> group;
    std::shared_ptr<StubCamera> camera;
    std::shared_ptr<MarkerTargetingSystem> targeting;
    std::shared_ptr<MarkerHintTargetSystem> hint;
    GameObject* marker = nullptr;
    Kestrel::Engine::Transform* arrowTransform = nullptr;
};

TEST_F(HudSystemsRig, TheQueueEntityLivesAsLongAsTheSystems) {
    const Entity queue = targeting->QueueEntity();
    EXPECT_TRUE(world->IsAlive(queue));
    EXPECT_TRUE(Queue().empty());
    // Removes just the group; the world lives on, so the entity's death is the work of the systems
    // being taken out.
    world->RemoveSystemsGroup(*group);
    EXPECT_FALSE(world->IsAlive(queue));
}

TEST_F(HudSystemsRig, TheArrowsUpTurnsToAnOffScreenTarget) {
    AddMarker();
    AddTarget();
    AddPlayer();
    struct Case {
        const char* name;
        Vector3 screen;
        Vector2 up;
    };
    // The direction runs from the centre (960, 540) to the screen point, and the rotation is its
    // angle less 90 degrees. (960, 1000) gives (0, 460), angle 90, rotation 0; (1800, 540) gives
    // (840, 0), angle 0, rotation -90; (-1, 540) gives (-961, 0), angle 180, rotation 90. A zero
    // direction counts as angle 0 and so also ends at -90.
    const Case cases[] = {
        {"straight above the centre: rotation 0", {960, 1000, 0}, {0, 1}},
        {"to the right: -90", {1800, 540, 0}, {1, 0}},
        {"just outside the left edge: points left", {-1, 540, 0}, {-1, 0}},
        {"at the reference point: zero direction, -90", {960, 540, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        // Hidden before each case, so the check below proves that this frame showed it again.
        marker->SetActive(false);
        camera->screenPoint = c.screen;
        Frame();
        EXPECT_TRUE(marker->ActiveSelf()) << c.name;
        // Compares vectors, not angles, because -90 and 270 degrees are the same arrow.
        EXPECT_NEAR(ArrowUp().x, c.up.x, 1e-4f) << c.name;
        EXPECT_NEAR(ArrowUp().y, c.up.y, 1e-4f) << c.name;
    }
}

TEST_F(HudSystemsRig, MarkersHideOnScreenWhileCarryingAndWithAnEmptyQueue) {
    AddMarker();
    const Entity target = AddTarget();
    const Entity player = AddPlayer();
    camera->screenPoint = {-10, 540, 0};
    Frame();
    // The marker must be visible first, or the hidden checks that follow would prove nothing.
    ASSERT_TRUE(marker->ActiveSelf());

    camera->onScreen = true;
    Frame();
    EXPECT_FALSE(marker->ActiveSelf()) << "on screen";

    // Cleared before the carrying step, so that carrying is the one reason left to hide the
    // marker.
    camera->onScreen = false;
    world->GetStash<Items::IsCarryingItem>().Set(player, {});
    Frame();
    EXPECT_FALSE(marker->ActiveSelf()) << "carrying";

    world->GetStash<Items::IsCarryingItem>().Remove(player);
    Frame();
    EXPECT_TRUE(marker->ActiveSelf()) << "put down";

    // An empty queue hides the markers, unlike a queue whose target is dead or inactive, which
    // leaves them alone.
    Queue().clear();
    Frame();
    EXPECT_FALSE(marker->ActiveSelf()) << "empty queue";
    (void)target;
}

TEST_F(HudSystemsRig, ADeadOrInactiveTargetLeavesTheMarkersAsTheyWere) {
    AddMarker();
    const Entity target = AddTarget();
    AddPlayer();
    camera->screenPoint = {-10, 540, 0};
    Frame();
    ASSERT_TRUE(marker->ActiveSelf());

    camera->onScreen = true;  // would hide them, were the target still counted
    world->GetStash<Ecs::Common::Activation::IsActive>().Remove(target);
    Frame();
    EXPECT_TRUE(marker->ActiveSelf()) << "inactive";

    // The test leaves the entity's id in the queue, so the system has to check that it is alive
    // before reading its components.
    world->DisposeEntity(target);
    Frame();
    EXPECT_TRUE(marker->ActiveSelf()) << "disposed";
}

TEST_F(HudSystemsRig, ShowMeIsWiredOnceAndSkipsAQueueWithoutALiveTarget) {
    const Entity view = AddMarker();
    // The button is wired in a frame without a target; the tag then marks the view as done, which
    // keeps later frames from adding a second listener.
    Frame();
    EXPECT_TRUE(world->GetStash<Ecs::Common::IsInitialized>().Has(view));
    const Entity target = AddTarget();
    // No frame runs between this and the click, so the click handler itself meets the dead entity
    // in the queue.
    world->DisposeEntity(target);
    // No highlighter is bound here: a dead target must not reach it, a live one finds none.
    EXPECT_NO_THROW(marker->GetComponent<Kestrel::Engine::Button>()->OnClick().Invoke());
}

TEST_F(HudSystemsRig, TheZoomButtonHidesForATurretSeatAndShowsWhenLeavingIt) {
    auto& button = GameObject::Create("Zoom");
    world->GetStash<ZoomButton>().Set(world->CreateEntity(), ZoomButton{&button});
    struct Case {
        const char* name;
        bool seated;
        bool leaving;
        bool before;
        bool after;
    };
    // The system reacts to events and has no resting state: without one, a hidden button stays
    // hidden. When both come in one frame, leaving wins and the button is shown.
    const Case cases[] = {
        {"takes a seat", true, false, true, false},
        {"nothing happens", false, false, false, false},
        {"leaves the seat", false, true, false, true},
        {"both in one frame: shown", true, true, false, true},
    };
    for (const Case& c : cases) {
        button.SetActive(c.before);
        const Entity player = world->CreateEntity();
        // Taking a seat is two components together, the seat flag and the one-frame mark.
        if (c.seated) {
            world->GetStash<Combat::OperatorInTurretFlag>().Set(player, {});
            world->GetStash<Combat::PlayerTurretUsageFinishedFrame>().Set(player, {});
        }
        if (c.leaving) {
            world->GetStash<Combat::StartGetOutFromTurretFrame>().Set(player, {});
        }
        Frame();
        EXPECT_EQ(button.ActiveSelf(), c.after) << c.name;
        // Takes the components away with the entity, so a seat or an exit does not leak into the
        // next case.
        world->DisposeEntity(player);
    }
}

TEST_F(HudSystemsRig, TheHomeButtonShowsAConditionLockAndTheTrainsMark) {
    auto& root = GameObject::Create("Home");
    auto& active = GameObject::Create("Active", &root.GetTransform());
    auto& inactive = GameObject::Create("Inactive", &root.GetTransform());
    auto& notification = root.AddComponent<Kestrel::Engine::Image>();
    world->GetStash<HomeButtonView>().Set(world->CreateEntity(), HomeButtonView{&notification, &active, &inactive});
    const Entity locker = world->CreateEntity();
    const Entity aggregator = world->CreateEntity();
    using Lock = Home::HomeLocationTransitionLockType;
    struct Case {
        const char* name;
        std::vector<Lock> locks;
        bool hasAggregator;
        bool notify;
        bool activeIcon;
        bool mark;
    };
    // The active icon gives way to a condition lock and to no other lock used here. The mark needs
    // three things at once: the icon active, an aggregator present and its first flag set. Each
    // row without a mark breaks exactly one of them.
    const Case cases[] = {
        {"condition lock with a pending mark", {Lock::Condition}, true, true, false, false},
        {"free with a pending mark", {}, true, true, true, true},
        {"a battle lock leaves the icon active", {Lock::BattleState, Lock::Turret}, true, true, true, true},
        {"free, nothing to tell", {}, true, false, true, false},
        {"no carriage mirror", {}, false, true, true, false},
    };
    for (const Case& c : cases) {
        Home::HomeLocationTransitionLocker state;
        // The table is held by pointer, so it is created even for a case without locks, which then
        // means an empty table and not a null one.
        state.activeLocks = std::make_unique<Home::HomeTransitionLockTable>();
        for (const Lock type : c.locks) {
            state.activeLocks->emplace_back(type, Home::HomeTransitionLockData{});
        }
        // Moved because the component owns its table through a unique_ptr and cannot be copied.
        // Set replaces the locks of the case before.
        world->GetStash<Home::HomeLocationTransitionLocker>().Set(locker, std::move(state));
        if (c.hasAggregator) {
            world->GetStash<Home::CarriageMirrorConditionsAggregator>().Set(aggregator, {c.notify, false, false, false});
        } else {
            // Drops the component left by the earlier rows, so the last case has no aggregator at
            // all, which must count as nothing to tell.
            world->GetStash<Home::CarriageMirrorConditionsAggregator>().Remove(aggregator);
        }
        Frame();
        EXPECT_EQ(active.ActiveSelf(), c.activeIcon) << c.name;
        EXPECT_EQ(inactive.ActiveSelf(), !c.activeIcon) << c.name;
        EXPECT_EQ(notification.Enabled(), c.mark) << c.name;
    }
}

TEST_F(HudSystemsRig, TheEquipmentBadgeFollowsTheNewEquipmentFlag) {
    auto& button = GameObject::Create("Equipment");
    auto& badge = button.AddComponent<Kestrel::Engine::Image>();
    world->GetStash<EquipmentWindowButton>().Set(world->CreateEntity(), EquipmentWindowButton{&badge});
    Frame();
    EXPECT_FALSE(badge.Enabled());
    const Entity first = world->CreateEntity();
    // Two flagged entities tell "at least one is new" from a badge that goes out on the first
    // removal.
    const Entity second = world->CreateEntity();
    world->GetStash<Items::IsNewEquipmentFlag>().Set(first, {});
    world->GetStash<Items::IsNewEquipmentFlag>().Set(second, {});
    Frame();
    EXPECT_TRUE(badge.Enabled());
    world->GetStash<Items::IsNewEquipmentFlag>().Remove(first);
    Frame();
    EXPECT_TRUE(badge.Enabled()) << "one is still new";
    world->GetStash<Items::IsNewEquipmentFlag>().Remove(second);
    Frame();
    EXPECT_FALSE(badge.Enabled());
}

}  // namespace
}  // namespace Cobbleton::Ui
