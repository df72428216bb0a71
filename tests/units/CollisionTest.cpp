/*
 * Runs the collision systems by hand on real colliders in a test world and checks what a detector
 * finds and what its targets are told. A step runs detection, then the zone filter, then the
 * notification; cleanup is a separate call that stands for the end of a frame, so a test decides
 * how many steps share one frame. Results are read from the detector's CollisionUpdateFrame and
 * from the `heard` list, which the trigger listeners fill with "+name" on enter and "-name" on
 * exit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "buildings/triggers/ActivationTrigger.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "units/CollisionCleanupSystem.h"
#include "units/collision/CollisionComponents.h"
#include "units/collision/CollisionSystems.h"
#include "units/movement/MovementComponents.h"
#include "world/WorldTestSupport.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::BoxCollider;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::LayerMask;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class CollisionTest : public ::testing::Test {
protected:
    CollisionTest() {
        // The systems are members of this fixture, and the list holds plain pointers to them. Each
        // one gets the world before OnAwake, which may already use it.
        for (Ecs::Systems::SimpleInitializer* system :
             std::initializer_list<Ecs::Systems::SimpleInitializer*>{&dispose, &detection, &zones,
                                                                     &notification, &cleanup}) {
            system->SetWorld(world.get());
            system->OnAwake();
        }
    }
    ~CollisionTest() override { world->Dispose(); }

    // One fixed step of the three collision systems, committing after each as the world does.
    void Step(float dt = 0.02f) {
        // Makes entities and components that the test has just added or removed visible to the
        // detection.
        world->Commit();
        detection.OnUpdate(dt);
        world->Commit();
        zones.OnUpdate(dt);
        world->Commit();
        notification.OnUpdate(dt);
        world->Commit();
    }
    // Kept out of Step because enters and exits must survive several steps of one frame. A test
    // that forgets it sees enters announced again by the next step.
    void Cleanup() {
        world->Commit();
        cleanup.OnUpdate(0.02f);
        world->Commit();
    }

    // A 1x1x1 target with an area trigger that notes "+name"/"-name" in `heard`.
    Entity Target(const std::string& name, Vector3 position, bool requiresStop = false) {
        GameObject& object = GameObject::Create(name);
        // The object stays inactive until collider, trigger and providers are all in place, so
        // they wake up together with their final settings.
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>();
        auto& trigger = object.AddComponent<Buildings::ActivationTrigger>();
        trigger.requiresStopForCollision = requiresStop;
        // The name is captured by value, since the listener outlives this call.
        trigger.onActivate.AddListener([this, name](Entity) { heard.push_back("+" + name); });
        trigger.onDeactivate.AddListener([this, name](Entity) { heard.push_back("-" + name); });
        auto& target = object.AddComponent<CollisionTargetProvider>();
        if (requiresStop) {
            object.AddComponent<ActivationZoneProvider>();
        }
        object.SetActive(true);
        // Using a name again replaces the older pointer, so the map knows only the latest target
        // of that name.
        triggers[name] = &trigger;
        return target.GetEntity();
    }

    // Builds a detector that follows its game object, so a test moves it through detectorObject.
    // That pointer refers to the detector made last.
    Entity Detector(Vector3 position, std::vector<CollisionDetectorSettings> areas,
                    Quaternion rotation = Quaternion::Identity()) {
        GameObject& object = GameObject::Create("Detector");
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetRotation(rotation);
        auto& provider = object.AddComponent<CollisionDetectorProvider>();
        provider.collisionAreas = std::move(areas);
        object.SetActive(true);
        detectorObject = &object;
        return provider.GetEntity();
    }

    // The angle is measured to each side of the forward direction: 90 covers the half-plane in
    // front and 180 the whole circle.
    static CollisionDetectorSettings Box(float radius, float angle) {
        return {CollisionDetection::RestrictedBox, radius, LayerMask::Everything(), angle};
    }

    // Looks the component up anew on each call and requires the entity to have one.
    CollisionUpdateFrame& Frame(Entity detector) {
        return world->GetStash<CollisionUpdateFrame>().Get(detector);
    }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Ecs::World> world = Testing::MakeWorld();
    CollisionDisposeInitializer dispose;
    FrameCollisionDetectionSystem detection;
    ActivationZoneCollisionFilterSystem zones;
    CollisionNotificationSystem notification;
    CollisionCleanupSystem cleanup;
    std::vector<std::string> heard;
    std::map<std::string, Buildings::ActivationTrigger*> triggers;
    GameObject* detectorObject = nullptr;
};

TEST_F(CollisionTest, ABoxAreaFindsTargetsInItsSectorWithinItsRadius) {
    struct Case {
        float angle;
        Vector3 position;
        bool found;
    };
    // The detector stands at the origin facing +z with a box area of radius 2.
    const std::vector<Case> cases = {
        {90, {0, 0, 1.5f}, true},                              // in front
        {90, {1.5f, 0, 0}, true},                              // exactly beside: the half-plane's edge counts
        {90, {0, 0, -1.5f}, false},                            // behind
        {180, {0, 0, -1.5f}, true},                            // all around
        {45, {1.5f, 0, 0.2f}, false}, {90, {0, 0, 3}, false},  // beyond the radius (its near face at 2.5)
    };
    // In the case with angle 45, the target at {1.5, 0, 0.2} is near enough but lies about 82
    // degrees off the forward direction, so only the angle rules it out. In the last case the
    // angle fits and only the distance fails.
    for (const Case& c : cases) {
        heard.clear();
        const Entity target = Target("T", c.position);
        const Entity detector = Detector({}, {Box(2, c.angle)});
        Step();
        EXPECT_EQ(Frame(detector).HasCollisionWith(target), c.found)
            << "angle " << c.angle << " at " << c.position;
        // Both objects are removed at once and the world is committed, so the next case does not
        // find the target of this one.
        Kestrel::Engine::Object::DestroyImmediate(detectorObject);
        Kestrel::Engine::Object::DestroyImmediate(&triggers["T"]->GetGameObject());
        world->Commit();
    }
}

TEST_F(CollisionTest, TwoAreasFindATargetOnceAndExpandRadiusWidensBoth) {
    const Entity near = Target("near", {0, 0, 1.2f});
    const Entity far = Target("far", {0, 0, 2.2f});
    // The near target's front face is at 1.2 - 0.5 = 0.7, inside both areas, and still it must be
    // listed once. The far one begins at 2.2 - 0.5 = 1.7, beyond both radii.
    const Entity detector = Detector({}, {Box(1, 180), Box(1.2f, 180)});
    Step();
    EXPECT_THAT(*Frame(detector).collisionEnter, ElementsAre(near));

    world->GetStash<CollisionDetector>().Get(detector).ExpandRadius(1);
    const auto& areas = world->GetStash<CollisionDetector>().Get(detector).CollisionAreas();
    EXPECT_FLOAT_EQ(areas[0].radius, 2);
    EXPECT_FLOAT_EQ(areas[1].radius, 2.2f);
    // With the radii now at 2 and 2.2, the far target's face at 1.7 is within reach. No cleanup
    // ran in between, so the enter list still holds the near target and the far one is appended.
    Step();
    EXPECT_THAT(*Frame(detector).activeCollision, UnorderedElementsAre(near, far));
    EXPECT_THAT(*Frame(detector).collisionEnter, ElementsAre(near, far)) << "no entity is entered twice";
}

TEST_F(CollisionTest, EntersAndExitsGatherOverTheStepsOfAFrameUntilTheCleanupOfAFrameThatDetected) {
    const Entity target = Target("T", {0, 0, 1});
    const Entity detector = Detector({}, {Box(2, 180)});
    Step();
    // The second step of the same frame finds the same contact. The enter list does not grow, but
    // the notification goes through it again, which is why "+T" is heard twice.
    Step();
    EXPECT_THAT(*Frame(detector).collisionEnter, ElementsAre(target)) << "entered once over two steps";
    EXPECT_THAT(heard, ElementsAre("+T", "+T")) << "each step announces the frame's enters";
    Cleanup();
    EXPECT_THAT(*Frame(detector).collisionEnter, IsEmpty());
    EXPECT_FALSE(world->GetStash<CollisionDataReady>().Has(detector));

    heard.clear();
    // At a distance of 9 the target is far outside the radius of 2, so the next step turns the
    // contact into an exit.
    detectorObject->GetTransform().SetPosition({0, 0, 10});
    Step();
    EXPECT_THAT(*Frame(detector).collisionExit, ElementsAre(target));
    EXPECT_THAT(heard, ElementsAre("-T"));
    Cleanup();
    EXPECT_THAT(*Frame(detector).collisionExit, IsEmpty());
}

TEST_F(CollisionTest, ABlockedDetectorAnnouncesItsContactsAsExitsOnceAndEntersThemAgainAfterTheBlock) {
    const Entity a = Target("A", {0, 0, 1});
    const Entity b = Target("B", {1, 0, 0});
    const Entity c = Target("C", {0, 0, -1});
    const Entity detector = Detector({}, {Box(2, 180)});
    Step();
    // Clears the enters of the first step, so that whatever is heard from here on comes from the
    // block.
    Cleanup();
    heard.clear();

    world->GetStash<CollisionDetectionBlockFlag>().Set(detector, {});
    Step();
    EXPECT_THAT(*Frame(detector).collisionExit, UnorderedElementsAre(a, b, c));
    EXPECT_THAT(*Frame(detector).activeCollision, IsEmpty());
    EXPECT_TRUE(world->GetStash<CollisionDataReady>().Has(detector)) << "readers see the exits this frame";
    // Still the same frame, with no cleanup since the exits were recorded. Unlike repeated enters,
    // these exits must not be announced a second time.
    Step();
    EXPECT_EQ(heard.size(), 3u) << "a later step of the block announces nothing";
    Cleanup();
    EXPECT_THAT(*Frame(detector).collisionExit, IsEmpty());
    // A new frame under the same block: the active contacts were already emptied, so nothing is
    // left to exit.
    Step();
    Cleanup();
    EXPECT_EQ(heard.size(), 3u);

    heard.clear();
    // Since the block emptied the active contacts, the three targets count as new once it is
    // lifted, although nothing has moved.
    world->GetStash<CollisionDetectionBlockFlag>().Remove(detector);
    Step();
    EXPECT_THAT(*Frame(detector).collisionEnter, UnorderedElementsAre(a, b, c));
    EXPECT_THAT(heard, UnorderedElementsAre("+A", "+B", "+C"));
}

TEST_F(CollisionTest, AZoneThatRequiresAStopIsEnteredOnlyWhileTheDetectorStandsStill) {
    const Entity zone = Target("Z", {0, 0, 1}, true);
    const Entity detector = Detector({0, 0, 10}, {Box(2, 180)});
    // The test switches movement on and off through this reference. The filter goes by isMoving
    // and not by the change of position.
    auto& movement = world->GetStash<MovementComponent>().Set(detector, {});
    Step();

    movement.isMoving = true;
    detectorObject->GetTransform().SetPosition({});
    Step();
    Step();
    EXPECT_THAT(heard, IsEmpty()) << "walking into the zone announces nothing";

    movement.isMoving = false;
    Step();
    EXPECT_THAT(heard, ElementsAre("+Z")) << "stopping inside announces the enter";
    // Empties the enter list; otherwise the next step would announce "+Z" again beside the exit
    // under test.
    Cleanup();

    heard.clear();
    movement.isMoving = true;
    // The detector has not left the area: the exit comes only from its moving again, and the zone
    // goes back to waiting.
    Step();
    EXPECT_THAT(heard, ElementsAre("-Z")) << "walking on inside announces an exit";
    EXPECT_TRUE(world->GetStash<ActivationZone>().Get(zone).isAwaitingActivation);
    Cleanup();

    heard.clear();
    detectorObject->GetTransform().SetPosition({0, 0, 10});
    Step();
    // A second step makes sure that the exit is not merely announced one step late.
    Step();
    EXPECT_THAT(heard, IsEmpty()) << "leaving while the zone waits announces nothing";

    movement.isMoving = false;
    detectorObject->GetTransform().SetPosition({});
    Step();
    EXPECT_THAT(heard, ElementsAre("+Z")) << "coming back and standing still enters it again";
}

TEST_F(CollisionTest, DeadEntriesAndThrowingHandlersNeitherStopTheLoopNorOutliveTheCleanup) {
    Kestrel::Testing::LogCapture log;
    const Entity first = Target("first", {0, 0, 1});
    const Entity second = Target("second", {0, 0, -1});
    const Entity detector = Detector({}, {Box(2, 180)});
    // Target has already added the listener that notes the name, so the name is in `heard` before
    // this one throws.
    triggers["first"]->onDeactivate.AddListener([](Entity) { throw std::runtime_error("broken exit"); });
    triggers["first"]->onActivate.AddListener([](Entity) { throw std::runtime_error("broken enter"); });
    Step();
    // The order of the two targets is left open. Whichever comes first, both must be heard
    // although one of them has a throwing listener.
    EXPECT_THAT(heard, UnorderedElementsAre("+first", "+second"));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Exception, "broken enter"));
    Cleanup();

    heard.clear();
    detectorObject->GetTransform().SetPosition({0, 0, 10});
    Step();
    EXPECT_THAT(heard, UnorderedElementsAre("-first", "-second")) << "the loop goes on past a throwing exit";
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Exception, "broken exit"));
    Cleanup();

    // A contact destroyed after the step that found it: skipped with the message, pruned by the cleanup.
    detectorObject->GetTransform().SetPosition({});
    Step();
    // Empties the enter list but keeps both active contacts, so the entries added by hand below
    // are the only ones in the enter and exit lists.
    Cleanup();
    Step();
    world->DisposeEntity(second);
    // The dead entity is put into the lists by hand, and only the notification runs afterwards, so
    // it has to cope with a contact that died after detection.
    Frame(detector).collisionEnter->push_back(second);
    Frame(detector).collisionExit->push_back(second);
    // The flag is gone by the time the cleanup runs, and dead entries must leave all three lists
    // all the same, while the living contact stays active.
    world->GetStash<CollisionDataReady>().Remove(detector);
    notification.OnUpdate(0.02f);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "EnterEntity is null or disposed. Skipping."));
    Cleanup();
    EXPECT_THAT(*Frame(detector).collisionEnter, IsEmpty());
    EXPECT_THAT(*Frame(detector).collisionExit, IsEmpty());
    EXPECT_THAT(*Frame(detector).activeCollision, ElementsAre(first));
}

TEST_F(CollisionTest, AStaticSphereIsAPlainSphereAndASweptOneCoversThePathBetweenSteps) {
    const Entity target = Target("T", {0, 0, 5});
    const CollisionDetectorSettings sphere(CollisionDetection::DynamicSphere, 0.5f, LayerMask::Everything(),
                                           0);
    // These two detectors are made without a provider, so the test has to add the
    // CollisionUpdateFrame that Frame() reads.
    const Entity fixed = world->CreateEntity();
    world->GetStash<CollisionUpdateFrame>().Set(fixed, CollisionUpdateFrame::Create());
    // The target spans z 4.5 to 5.5. A sphere of radius 0.5 at 4.2 reaches 4.7 and touches it
    // without any movement.
    world->GetStash<CollisionDetector>().Set(
        fixed, CollisionDetector::Create(sphere, Vector3::Forward(), {0, 0, 4.2f}, Quaternion::Identity()));
    GameObject& bullet = GameObject::Create("Bullet");
    bullet.GetTransform().SetPosition({0, 0, 0});
    const Entity swept = world->CreateEntity();
    world->GetStash<CollisionUpdateFrame>().Set(swept, CollisionUpdateFrame::Create());
    // This one is given a transform in place of a fixed position, so it follows the bullet from
    // step to step.
    world->GetStash<CollisionDetector>().Set(swept,
                                             CollisionDetector::Create(&bullet.GetTransform(), sphere));
    // The first step also gives the swept detector its starting point. At z 0 it reaches only 0.5,
    // far short of the target.
    Step();
    EXPECT_TRUE(Frame(fixed).HasCollisionWith(target));
    EXPECT_FALSE(Frame(swept).HasCollisionWith(target));
    bullet.GetTransform().SetPosition({0, 0, 10});  // flew through the target within one step
    // At z 10 the sphere covers 9.5 to 10.5 and misses the target, so only the sweep from 0 to 10
    // can find it.
    Step();
    EXPECT_TRUE(Frame(swept).HasCollisionWith(target));
}

}  // namespace
}  // namespace Cobbleton::Units
