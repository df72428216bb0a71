/*
 * Builds small scenes in code, steps them frame by frame at 60 frames a second and checks what the
 * decorations have done. DecorTest supplies the ground, the scanned path finder, the tweens and
 * one tile, and its subclasses add the objects of one decoration. The chickens, crates, pigeon,
 * wheel, carousel and X-ray unit are assembled while inactive, given their fields and only then
 * activated, so their components wake with everything in place. Time passes only through RunFrame,
 * RunFrames and RunSeconds, so thresholds in the tests translate directly into frame counts. The
 * carousel file test stands apart, with its own engine and a content directory it writes itself.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsScene.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "platform/engine/splines/Spline.h"
#include "platform/engine/ContentPack.h"
#include "platform/nav/engine/NavScene.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "platform/nav/engine/PathFollowerComponent.h"
#include "platform/tween/TweenManager.h"
#include "stages/tiles/TileModel.h"
#include "world/decor/BagCarousel.h"
#include "world/decor/Chicken.h"
#include "world/decor/FerrisWheelRotator.h"
#include "world/decor/Kickable.h"
#include "world/decor/Pigeon.h"
#include "world/decor/Registration.h"
#include "world/decor/XRay.h"
#include "world/decor/DecorRandom.h"
#include "world/utilities/TriggerObserver.h"

namespace Cobbleton::Gameplay {
namespace {

using Kestrel::Engine::BoxCollider;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Ref;
using Kestrel::Engine::SphereCollider;
using Kestrel::Engine::Vector3;
using ObjectAnimations::Chicken;

// Ground 40 × 40 around the origin (top at y = 0), a scanned path finder, tweens, and a tile whose
// opening takes its default 0.75 s.
class DecorTest : public ::testing::Test, protected Kestrel::Nav::Testing::NavScene {
protected:
    DecorTest() {
        RegisterDecorComponents();
        // A fixed seed makes the decorations' random draws repeat from run to run.
        DecorRandom::InitState(7);
        Ground("Ground", -20, -20, 20, 20);
        finder = &GameObject::Create("Navigation").AddComponent<Kestrel::Nav::PathFinderComponent>();
        // The scan has to follow the Ground call, since the graph is built from the geometry
        // present. Finishing it here means the test bodies start with a ready graph; a test that
        // wants a scan in progress starts another one.
        finder->Scan();
        finder->Finder().FinishScan();
        // As in the pack, decorations' triggers do not touch the ground.
        engine.runtime.GetPhysicsScene().IgnoreLayerCollision(DecorLayer, Kestrel::Nav::Testing::GroundLayer, true);
    }
    static constexpr int DecorLayer = 1;

    // Converts seconds to whole frames by rounding: 0.7 s gives 42 frames and 0.15 s gives 9.
    void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * 60))); }
    float Now() { return static_cast<float>(engine.frames.Time().FrameTime()); }
    std::shared_ptr<Kestrel::Nav::PathFinderComponent> Graph() {
        // The deleter does nothing because the component was created by its GameObject and is not
        // this pointer's to free. Letting the last copy go therefore leaves the finder alive, but
        // a copy does not keep it alive either.
        return {finder, [](Kestrel::Nav::PathFinderComponent*) {}};
    }
    // A solid box standing for a unit, on a root of its own.
    static BoxCollider& Unit(const char* name, Vector3 position) {
        auto& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        // With the centre at 0.9 and a height of 1.8 the box's bottom is at 0.9 - 0.9 = 0, so
        // `position` is where the unit's feet stand.
        box.SetCenter({0, 0.9f, 0});
        box.SetSize({0.6f, 1.8f, 0.6f});
        return box;
    }

    // The engine comes from the NavScene base, which is constructed before the members and
    // destroyed after them, so the loop outlives the tweens that hold on to it.
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    // Handed to chickens and crates through Construct. All the decorations of one test share it,
    // so they wait for the same opening.
    std::shared_ptr<Stages::TileModel> tile = std::make_shared<Stages::TileModel>(nullptr, nullptr, "Tile_1");
    Kestrel::Nav::PathFinderComponent* finder = nullptr;
};

// --- Chicken -----------------------------------------------------------------------------------

class ChickenTest : public DecorTest {
protected:
    // The least the animator needs for these tests: one looping state, and the "Speed" parameter
    // that AnimatorSpeed reads back.
    static constexpr const char* Controller = R"({"parameters": [{"name": "Speed", "type": "Float"}],
        "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [{"name": "Idle", "length": 1, "loop": true}]}]})";

    Chicken& MakeChicken(Vector3 position, float speed) {
        auto& object = GameObject::Create("Chicken");
        // Stays inactive until the fields are set and Construct has run; activating it earlier
        // would wake the chicken without its agent, animator, observer or tile.
        object.SetActive(false);
        object.SetLayer(DecorLayer);
        object.GetTransform().SetPosition(position);
        auto& trigger = object.AddComponent<SphereCollider>();
        trigger.SetIsTrigger(true);
        trigger.SetRadius(5);
        trigger.SetCenter({0, 0.3f, 0});
        auto& observer = object.AddComponent<Common::TriggerObserver>();
        auto& agent = object.AddComponent<Kestrel::Nav::PathFollowerComponent>();
        // The agent starts disabled so that a later Enabled() can only mean that something has
        // switched it on.
        agent.SetEnabled(false);
        auto& animator = object.AddComponent<Kestrel::Engine::Animator>();
        animator.SetRuntimeAnimatorController(
            Kestrel::Engine::RuntimeAnimatorController::FromJson(Controller, "animators/Chicken.json", "Chicken"));
        auto& chicken = object.AddComponent<Chicken>();
        chicken.agent = &agent;
        chicken.animator = &animator;
        chicken.triggerObserver = &observer;
        chicken.speed = speed;
        chicken.Construct(tile, Graph());
        object.SetActive(true);
        agent.Follower().SetCanMove(false);
        return chicken;
    }
    static Kestrel::Nav::PathFollowerComponent& Agent(Chicken& chicken) { return *chicken.agent.Get(); }
    static float AnimatorSpeed(Chicken& chicken) { return chicken.animator.Get()->GetFloat("Speed"); }
};

TEST_F(ChickenTest, OnlyTheFirstNonChickenInsideCountsAndAnyNonChickenLeavingClearsIt) {
    // No frame is run in this test, so the Raise calls alone drive the chicken and the positions
    // of the units play no part.
    auto& chicken = MakeChicken({0, 0, 0}, 2);
    auto& observer = *chicken.triggerObserver.Get();
    BoxCollider& hero = Unit("Hero", {2, 0, 0});
    BoxCollider& second = Unit("Second", {-2, 0, 0});
    // A second chicken whose own sphere collider serves as the "another chicken" of the cases,
    // both entering and leaving.
    Chicken& neighbour = MakeChicken({1, 0, 1}, 2);
    auto* neighbourCollider = neighbour.GetComponent<SphereCollider>();

    enum Kind { Enter, Exit };
    struct Step {
        Kind kind;
        Kestrel::Engine::Collider* who;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // The collider the chicken should hold after the last step, or null when it should hold
        // none.
        Kestrel::Engine::Collider* expected;
    };
    // An exit is not matched against the unit being held. In the fifth case the hero enters and
    // then `second`, which never entered, leaves: the hero is dropped all the same. A chicken's
    // exit, as in the fourth case, drops nothing.
    const std::vector<Case> cases = {
        {"another chicken entering is ignored", {{Enter, neighbourCollider}}, nullptr},
        {"the first unit in is the hero", {{Enter, &hero}}, &hero},
        {"a second unit while one is inside is ignored", {{Enter, &hero}, {Enter, &second}}, &hero},
        {"a chicken leaving keeps the hero", {{Enter, &hero}, {Exit, neighbourCollider}}, &hero},
        {"any other unit leaving clears it", {{Enter, &hero}, {Exit, &second}}, nullptr},
        {"after a clear the next unit in counts", {{Enter, &hero}, {Exit, &hero}, {Enter, &second}}, &second},
    };
    for (const auto& c : cases) {
        // One chicken serves all the cases, so a unit left over from one would still block the
        // first entry of the next. This relies on the rule under test that the exit of any
        // non-chicken clears the held unit.
        observer.OnExit.Raise(hero);  // start outside
        for (const auto& step : c.steps) {
            (step.kind == Enter ? observer.OnEnter : observer.OnExit).Raise(*step.who);
        }
        EXPECT_EQ(chicken.Hero(), c.expected) << c.name;
        EXPECT_EQ(chicken.InTrigger(), c.expected != nullptr) << c.name;
    }
}

TEST_F(ChickenTest, StaysStillUntilTheTileHasOpenedAndTheGraphIsScanned) {
    auto& chicken = MakeChicken({0, 0, 0}, 2);
    // 42 frames end just short of the tile's 0.75 s, so the closed tile is still holding the agent
    // back here.
    RunSeconds(0.7f);
    EXPECT_FALSE(Agent(chicken).Enabled());
    Ground("More ground", 100, 100, 160, 160);  // new geometry: the scan takes a number of frames
    // This time the scan is left to run over the coming frames. It begins before the tile has
    // opened and must outlast the opening, or the test would not show that the graph alone can
    // hold the chicken back.
    finder->Scan();
    ASSERT_TRUE(finder->IsScanning());
    bool enabledWhileScanning = false;
    // The limit of 600 frames, 10 s, turns a scan that never ends into a failed assertion instead
    // of a hang.
    for (int frame = 0; frame < 600 && finder->IsScanning(); ++frame) {
        engine.RunFrame();
        // IsScanning is asked again after the frame because the scan may end within it, and an
        // agent enabled in that same frame is no mistake.
        enabledWhileScanning = enabledWhileScanning || (finder->IsScanning() && Agent(chicken).Enabled());
    }
    ASSERT_FALSE(finder->IsScanning());
    // Shows that the tile had already opened when the scan ended, so for the last part of the wait
    // only the scan was holding the agent.
    EXPECT_GT(Now(), 0.75f);
    EXPECT_FALSE(enabledWhileScanning);
    // Leaves the chicken a couple of frames to notice that both conditions are now met.
    engine.RunFrames(2);
    EXPECT_TRUE(Agent(chicken).Enabled());
}

TEST_F(ChickenTest, RunsAwayFromAHeroInReachAndItsSpeedFollows) {
    struct Case {
        const char* name;
        Vector3 hero;
        float speed;
        bool runs;
    };
    const Case cases[] = {
        {"a hero in reach chases it off", {-1.5f, 0, 0}, 2, true},
        {"a hero out of reach leaves it", {-5, 0, 0}, 2, false},
        {"no speed: it stands and its speed reads 0", {-1.5f, 0, 0}, 0, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        // Puts the runs at z = -10, 0 and 10, apart from each other and well within the ground,
        // which ends at 20.
        const Vector3 start{0, 0, 10.0f * static_cast<float>(index++) - 10};
        auto& chicken = MakeChicken(start, c.speed);
        BoxCollider& hero = Unit("Hero", start + c.hero);
        // One second is more than the tile's 0.75 s, so the agent must be enabled before the hero
        // is announced.
        RunSeconds(1);
        ASSERT_TRUE(Agent(chicken).Enabled()) << c.name;
        // Raising the event by hand makes the hero count as inside whatever its distance. In the
        // second case the chicken therefore has a hero 5 away, and the distance is what must keep
        // it standing.
        chicken.triggerObserver.Get()->OnEnter.Raise(hero);
        RunSeconds(1);
        Vector3 moved = chicken.GetTransform().Position() - start;
        moved.y = 0;  // the agent stands on the walkable mesh, a little above the ground's top
        const float speed = AnimatorSpeed(chicken);
        // Aimed at the case with speed 0, where any division by that speed would yield NaN.
        EXPECT_FALSE(std::isnan(speed)) << c.name;
        if (c.runs) {
            EXPECT_GT(moved.x, 0.5f) << c.name;  // away from the hero's side
            EXPECT_GT(speed, 0.0f) << c.name;
        } else {
            EXPECT_LT(moved.Magnitude(), 0.01f) << c.name;
            EXPECT_EQ(speed, 0.0f) << c.name;
        }
        // The hero and the chicken both go before the next case, so an old hero cannot chase the
        // new chicken.
        GameObject::Destroy(&chicken.GetGameObject());
        GameObject::Destroy(&hero.GetGameObject());
        engine.RunFrame();
    }
}

// --- Kickable ----------------------------------------------------------------------------------

class KickableTest : public DecorTest {
protected:
    // A crate of 0.6 with its body, standing on its base at `position`, and a kick trigger child.
    ObjectAnimations::Kickable& MakeCrate(Vector3 position) {
        auto& object = GameObject::Create("Crate");
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        // Centre 0.3 and height 0.6 put the base at the object's origin, so a crate resting on the
        // ground reads y = 0.
        box.SetCenter({0, 0.3f, 0});
        box.SetSize({0.6f, 0.6f, 0.6f});
        auto& body = object.AddComponent<Kestrel::Engine::Rigidbody>();
        auto& trigger = GameObject::Create("KickTrigger", &object.GetTransform());
        // The trigger sits on a child so that it alone gets the layer that ignores the ground. Its
        // sphere reaches down to 0.3 - 0.8 = -0.5, below the ground's top, and would otherwise
        // touch the ground all the time; the crate's own box keeps its layer and still lands.
        trigger.SetLayer(DecorLayer);
        auto& sphere = trigger.AddComponent<SphereCollider>();
        sphere.SetIsTrigger(true);
        sphere.SetRadius(0.8f);
        sphere.SetCenter({0, 0.3f, 0});
        auto& kickable = object.AddComponent<ObjectAnimations::Kickable>();
        kickable.kickableRigidbody = &body;
        kickable.Construct(tile);
        object.SetActive(true);
        return kickable;
    }
    static Kestrel::Engine::Rigidbody& Body(ObjectAnimations::Kickable& kickable) {
        return *kickable.kickableRigidbody.Get();
    }
};

TEST_F(KickableTest, SleepsUntilTheTileHasOpenedThenRestsOnTheGround) {
    auto& crate = MakeCrate({0, 0.5f, 0});
    // At 0.8 s the tile's 0.75 s have passed and the crate still sleeps; by 0.9 s it must be
    // awake. The two checks thus pin the waking to a short while after the opening.
    RunSeconds(0.8f);
    EXPECT_FALSE(crate.IsWokenUp());
    EXPECT_TRUE(Body(crate).IsKinematic());
    EXPECT_FALSE(Body(crate).DetectCollisions());
    // Created half a metre up, the crate hangs there while kinematic, so an unchanged height shows
    // that gravity has not yet acted on it.
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, 0.5f);
    RunSeconds(0.1f);
    EXPECT_TRUE(crate.IsWokenUp());
    EXPECT_FALSE(Body(crate).IsKinematic());
    EXPECT_TRUE(Body(crate).DetectCollisions());
    EXPECT_TRUE(Body(crate).UseGravity());
    // Falling 0.5 m takes about 0.3 s, which leaves most of the 2 s for settling.
    RunSeconds(2);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.0f, 0.05f);
    EXPECT_EQ(crate.KickForce(), Vector3{});  // the ground, ignored by its trigger's layer, kicks nothing
}

TEST_F(KickableTest, OneFallingOffTheWorldIsDestroyed) {
    // Far beyond the ground's edge at 20, so nothing is below it. It is held as a Ref because that
    // turns false once the object is destroyed, where a plain reference would dangle.
    Ref<ObjectAnimations::Kickable> crate = &MakeCrate({100, 0, 0});
    // Awake for at most about 0.2 s by now, the crate has fallen only some 0.2 m and must still
    // exist.
    RunSeconds(1);
    ASSERT_TRUE(crate);
    EXPECT_TRUE(crate.Get()->IsWokenUp());
    RunSeconds(3);  // 10 m take about 1.4 s of free fall
    EXPECT_FALSE(crate);
}

TEST_F(KickableTest, AUnitWalkingInKicksItAwayAndUpThenKeepsPushing) {
    auto& crate = MakeCrate({0, 0, 0});
    RunSeconds(1);
    ASSERT_TRUE(crate.IsWokenUp());
    // The unit's box spans x from -1.3 to -0.7. The kick sphere reaches to -0.8 and so overlaps
    // it, while the crate's solid box begins at -0.3 and is not touched: what moves the crate at
    // first is the kick, not a collision.
    Unit("Hero", {-1, 0, 0});
    // After two frames the latest force may come from the first touch or from a stay, which is why
    // either strength is accepted below.
    engine.RunFrames(2);
    const Vector3 force = crate.KickForce();
    EXPECT_GT(force.x, 0.0f);
    EXPECT_NEAR(force.z, 0.0f, 1e-4f);
    // The first touch kicks with 0.5, a stay with 0.1; upwards 0.3 of the power.
    EXPECT_TRUE(std::fabs(force.x - 0.5f) < 1e-3f || std::fabs(force.x - 0.1f) < 1e-3f) << force.x;
    // A first touch gives 0.5 sideways and 0.15 up, a stay 0.1 and 0.03.
    EXPECT_NEAR(force.y, 0.3f * force.x, 1e-4f);
    const Vector3 torque = crate.KickTorque();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(torque[axis], 0.0f);
        EXPECT_LE(torque[axis], 60.0f);
    }
    RunSeconds(1);
    EXPECT_GT(crate.GetTransform().Position().x, 0.05f);
}

// --- Pigeon ------------------------------------------------------------------------------------

class PigeonTest : public DecorTest {
protected:
    PigeonTest() {
        auto& object = GameObject::Create("Pigeon");
        object.SetActive(false);
        object.SetLayer(DecorLayer);
        auto& trigger = object.AddComponent<SphereCollider>();
        trigger.SetIsTrigger(true);
        trigger.SetRadius(3);
        // The flights move this child, while the root with the trigger stays on its spot.
        auto& body = GameObject::Create("Body", &object.GetTransform());
        auto& renderer = body.AddComponent<Kestrel::Engine::MeshRenderer>();
        auto& away = GameObject::Create("Away").AddComponent<Kestrel::Engine::SplineContainer>();
        away.SetKnots({{0, 0, 0}, {0, 3, 5}, {0, 6, 12}});
        auto& back = GameObject::Create("Back").AddComponent<Kestrel::Engine::SplineContainer>();
        // The way out ends at z = 12 and the way back starts at z = -12, so the body jumps across
        // between the two flights; the hidden time lies over that jump.
        back.SetKnots({{0, 6, -12}, {0, 3, -5}, {0, 0, 0}});
        pigeon = &object.AddComponent<ObjectAnimations::Pigeon>();
        pigeon->target = &body.GetTransform();
        pigeon->flyAwaySpline = &away;
        pigeon->flyBackSpline = &back;
        // A straight line from 0 to 1 makes progress along the spline proportional to the time
        // flown.
        pigeon->flyAwayCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
        pigeon->flyBackCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
        pigeon->meshRenderer = &renderer;
        pigeon->pigeonCollider = &trigger;
        object.SetActive(true);
    }
    Kestrel::Engine::Collider& Trigger() { return *pigeon->pigeonCollider.Get(); }

    ObjectAnimations::Pigeon* pigeon = nullptr;
};

TEST_F(PigeonTest, FliesOnceAndReturnsAfterItsFlightsAndAboutItsHiddenTime) {
    RunSeconds(1);
    ASSERT_TRUE(Trigger().Enabled());
    Unit("Hero", {1, 0, 0});
    // The hero stays beside it the whole time: only the collider's return may start a new flight.
    int departures = 0;
    int hides = 0;
    bool wasEnabled = true;
    bool wasShown = true;
    // Negative means "not seen yet". The loop ends once `back` is set, and the assertions after it
    // catch a departure or return that never came.
    float left = -1;
    float back = -1;
    // 12 s leave room for the longest expected absence of 8 s.
    for (int frame = 0; frame < 60 * 12 && back < 0; ++frame) {
        engine.RunFrame();
        const bool enabled = Trigger().Enabled();
        const bool shown = pigeon->meshRenderer.Get()->Enabled();
        // The collider going off marks the departure and its coming on the return. Comparing with
        // the previous frame counts changes, not the frames spent in a state.
        if (wasEnabled && !enabled) {
            ++departures;
            left = Now();
        }
        if (!wasEnabled && enabled) {
            back = Now();
        }
        if (wasShown && !shown) {
            ++hides;
        }
        wasEnabled = enabled;
        wasShown = shown;
    }
    EXPECT_EQ(departures, 1);
    EXPECT_EQ(hides, 1);
    ASSERT_GE(left, 0.0f);
    ASSERT_GE(back, 0.0f);
    // flyAwayTime 1 + hiddenTime 5 ± 1 + flyBackTime 1, give or take a few frames.
    EXPECT_GE(back - left, 6.0f - 0.1f);
    EXPECT_LE(back - left, 8.0f + 0.1f);
    EXPECT_TRUE(pigeon->meshRenderer.Get()->Enabled());
    // Back where the return spline ends, facing as before.
    Kestrel::Nav::Testing::ExpectNear(pigeon->target.Get()->Position(), {0, 0, 0}, 1e-3f);
    EXPECT_EQ(pigeon->GetTransform().Rotation(), Kestrel::Engine::Quaternion::Identity());
}

TEST_F(PigeonTest, NoOneNearbyOrOneOutsideItsDistanceLeavesItSitting) {
    pigeon->interactionDistance = 1;
    Unit("Far", {5, 0, 0});   // outside the trigger
    Unit("Edge", {0, 0, -2});  // inside the trigger, but its centre is more than 1 away
    RunSeconds(2);
    // A flight keeps the collider off for about 6 s at least, so one started at any moment of
    // these 2 s would still show here.
    EXPECT_TRUE(Trigger().Enabled());
}

// --- Ferris wheel ------------------------------------------------------------------------------

TEST_F(DecorTest, TheWheelTurnsAndItsCabinsStayLevel) {
    auto& wheelRoot = GameObject::Create("FerrisWheel");
    wheelRoot.SetActive(false);
    auto& wheel = GameObject::Create("Wheel", &wheelRoot.GetTransform());
    std::vector<Ref<Kestrel::Engine::Transform>> cabins;
    for (int i = 0; i < 4; ++i) {
        auto& cabin = GameObject::Create("Cabin", &wheel.GetTransform());
        // Quarter turns of π/2 put the four cabins at (4, 0), (0, 4), (-4, 0) and (0, -4) on the
        // wheel.
        const float angle = static_cast<float>(i) * 1.5707964f;
        cabin.GetTransform().SetLocalPosition({4 * std::cos(angle), 4 * std::sin(angle), 0});
        cabin.GetTransform().SetLocalRotation(Kestrel::Engine::Quaternion::Euler(0, 0, 30));  // tilted at first
        cabins.emplace_back(&cabin.GetTransform());
    }
    auto& rotator = wheelRoot.AddComponent<ObjectAnimations::FerrisWheelRotator>();
    rotator.wheel = &wheel.GetTransform();
    rotator.cabins = cabins;
    wheelRoot.SetActive(true);
    RunSeconds(2);
    // Two seconds at -15 degrees make -30, which the Euler angle reports as 330.
    EXPECT_NEAR(wheel.GetTransform().LocalEulerAngles().z, 360.0f - 30.0f, 0.5f);  // -15 degrees a second
    for (auto& cabin : cabins) {
        const Vector3 up = cabin.Get()->Up();
        EXPECT_NEAR(up.y, 1.0f, 1e-3f);
    }
}

// --- Bag carousel ------------------------------------------------------------------------------

TEST_F(DecorTest, TheCarouselNeverHasMoreThanItsBagsOutAndTheyComeBack) {
    using ObjectAnimations::BagsCarousel::BagCarouselController;
    using ObjectAnimations::BagsCarousel::BagSplineAnimate;
    auto& root = GameObject::Create("Carousel");
    root.SetActive(false);
    auto& path = GameObject::Create("Path", &root.GetTransform()).AddComponent<Kestrel::Engine::SplineContainer>();
    path.SetKnots({{0, 0, 0}, {3, 0, 0}, {3, 0, 3}});
    auto& ribbon = GameObject::Create("Ribbon", &root.GetTransform()).AddComponent<Kestrel::Engine::MeshRenderer>();
    auto belt = std::make_shared<Kestrel::Engine::Material>(std::make_shared<Kestrel::Engine::Shader>("Lit"));
    // With this scale the belt's offset moves by 2 in each 3 s ride, that is 2/3 a second, and
    // stands near 8 after the 12 s run.
    belt->SetTextureScale("_BaseMap", {2, 1});
    // A start other than 0 tells the two materials apart at the end: the ribbon's own one counts
    // from zero, the shared one must still read 0.5.
    belt->SetTextureOffset("_BaseMap", {0.5f, 0});
    ribbon.SetSharedMaterial(belt);
    std::vector<Ref<BagSplineAnimate>> bags;
    for (int i = 0; i < 3; ++i) {
        auto& object = GameObject::Create("Bag", &root.GetTransform());
        object.GetTransform().SetLocalScale({1, 1, 2});
        auto& animate = object.AddComponent<Kestrel::Engine::SplineAnimate>();
        animate.SetContainer(&path);
        // Keeps the bags from setting off by themselves on activation; the launches are the
        // controller's to make.
        animate.SetPlayOnAwake(false);
        auto& bag = object.AddComponent<BagSplineAnimate>();
        // Only the first bag changes its scale, so it is the one asked about shrinking in the
        // loop.
        bag.animateScale = i == 0;
        bags.emplace_back(&bag);
    }
    auto& carousel = root.AddComponent<BagCarouselController>();
    carousel.ribbon = &ribbon;
    carousel.bags = bags;
    root.SetActive(true);

    // Taken once the carousel is active and compared after the run, so any draw from the shared
    // generator during the 12 s would show.
    const Kestrel::Engine::Random::State shared = Kestrel::Engine::Random::GetState();
    std::size_t most = 0;
    int launches = 0;
    std::vector<bool> was(3, false);
    bool scaledBagShrank = false;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        engine.RunFrame();
        std::size_t out = 0;
        for (std::size_t i = 0; i < bags.size(); ++i) {
            const bool active = bags[i].Get()->GetGameObject().ActiveSelf();
            out += active ? 1 : 0;
            // Counts a launch when a bag turns active after a frame in which it was not, so a ride
            // of many frames counts once.
            launches += active && !was[i] ? 1 : 0;
            was[i] = active;
        }
        most = std::max(most, out);
        // Each bag is either out or available, in every frame: with two out, one must be left. A
        // bag lost or returned twice would break the sum.
        EXPECT_EQ(out + carousel.AvailableCount(), bags.size()) << "frame " << frame;
        scaledBagShrank = scaledBagShrank || bags[0].Get()->IsDecreasing();
    }
    EXPECT_EQ(most, 3u);
    // The bags' draws leave the generator that gameplay draws from as it was.
    EXPECT_EQ(Kestrel::Engine::Random::GetState(), shared);
    // Launches at 0.5, 1.5 and so on up to 11.5 s would make 12, so 9 leaves slack for bags that
    // come back a little late.
    EXPECT_GE(launches, 9);  // a bag every second from 0.5 s, each back after its 3 s ride
    EXPECT_TRUE(scaledBagShrank);
    // The belt's texture moved one texture width (scale 2) per ride from zero.
    EXPECT_NEAR(ribbon.GetMaterial()->GetTextureOffset("_BaseMap").x, 2.0f / 3.0f * Now(), 0.05f);
    EXPECT_FLOAT_EQ(belt->GetTextureOffset("_BaseMap").x, 0.5f);  // the shared material is untouched
}

TEST(BagCarouselFileTest, ARideOfNoTimeIsRefusedWhenTheFileIsRead) {
    RegisterDecorComponents();
    // Declared before the engine so that the directory outlives the engine reading from it; its
    // path has to be in the options before the engine is built.
    Kestrel::Engine::Testing::ContentPack content;
    Kestrel::Engine::RuntimeOptions options;
    options.contentDir = content.Path();
    Kestrel::Testing::EngineHarness engine(options);
    // Each text goes into both the file name and the JSON, giving Carousel0 and Carousel-1 with
    // durations 0 and -1.
    for (const char* duration : {"0", "-1"}) {
        content.Write(std::string("templates/Carousel") + duration + ".json",
                      std::string(R"({"root": {"id": 1, "name": "LuggageBelt", "components": [
                          {"type": "BagCarouselController", "fields": {"duration": )") + duration + "}}]}}");
        // Reaching the line after Load means that the value was accepted. ADD_FAILURE does not end
        // the test, so the second duration is tried as well.
        try {
            engine.runtime.GetTemplates().Load(std::string("Carousel") + duration);
            ADD_FAILURE() << "a duration of " << duration << " was taken";
        } catch (const Kestrel::Exception& error) {
            // The message has to name both the object and the field, so that whoever reads it can
            // find the bad value in the file.
            EXPECT_THAT(error.what(), ::testing::HasSubstr("LuggageBelt")) << duration;
            EXPECT_THAT(error.what(), ::testing::HasSubstr("duration")) << duration;
        }
    }
}

// --- X-ray -------------------------------------------------------------------------------------

class XRayTest : public DecorTest {
protected:
    XRayTest() {
        auto& unit = GameObject::Create("Unit");
        unit.SetActive(false);
        auto& capsule = unit.AddComponent<Kestrel::Engine::CapsuleCollider>();
        capsule.SetCenter({0, 0.9f, 0});
        auto& skin = GameObject::Create("Skin", &unit.GetTransform());
        // Both meshes start from this one material, which lets the tests tell a fade on a
        // renderer's own copy from one that leaks into the shared original.
        shared = std::make_shared<Kestrel::Engine::Material>(std::make_shared<Kestrel::Engine::Shader>("Lit"));
        for (const char* part : {"Body", "Head"}) {
            auto& renderer = GameObject::Create(part, &skin.GetTransform()).AddComponent<Kestrel::Engine::SkinnedMeshRenderer>();
            renderer.SetSharedMaterial(shared);
            meshes.push_back(&renderer);
        }
        controller = &unit.AddComponent<XRay::XRayVisibilityController>();
        controller->skin = &skin;
        unit.SetActive(true);

        auto& wall = GameObject::Create("Wall");
        wall.GetTransform().SetPosition({10, 0, 0});
        auto& box = wall.AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        // The light's box covers x from 9 to 11: a unit at 10 is inside it, one at 0 or -10 is
        // not.
        box.SetSize({2, 4, 2});
        wall.AddComponent<XRay::XRayLight>();
        // Runs a first frame with the unit outside the light, before any test moves it.
        engine.RunFrame();
    }
    void MoveUnit(float x) { controller->GetTransform().SetPosition({x, 0, 0}); }
    float Opacity(std::size_t mesh) { return meshes[mesh]->GetMaterial()->GetFloat("_XRayOpacity"); }

    XRay::XRayVisibilityController* controller = nullptr;
    std::vector<Kestrel::Engine::SkinnedMeshRenderer*> meshes;
    std::shared_ptr<Kestrel::Engine::Material> shared;
};

TEST_F(XRayTest, InsideALightEveryMeshFadesInOnItsOwnMaterial) {
    MoveUnit(10);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(controller->XRayValue(), 1.0f);
    EXPECT_FLOAT_EQ(Opacity(0), 1.0f);
    EXPECT_FLOAT_EQ(Opacity(1), 1.0f);
    EXPECT_EQ(shared->GetFloat("_XRayOpacity"), 0.0f);
    MoveUnit(0);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(Opacity(0), 0.0f);

    // A collider without the marker changes nothing.
    auto& plain = GameObject::Create("Plain");
    plain.GetTransform().SetPosition({-10, 0, 0});
    plain.AddComponent<BoxCollider>().SetIsTrigger(true);
    // The value is already back at 0 here, so any reaction to the unmarked trigger would show as a
    // rise.
    MoveUnit(-10);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(controller->XRayValue(), 0.0f);
}

TEST_F(XRayTest, LeavingAndComingBackMidwayGoesOnFromThePresentOpacity) {
    MoveUnit(10);
    RunSeconds(0.15f);  // halfway in
    const float halfway = controller->XRayValue();
    ASSERT_GT(halfway, 0.2f);
    ASSERT_LT(halfway, 0.8f);
    MoveUnit(0);
    // At a steady rate, three frames take back a third of what nine built up, about 0.5 to 0.33. A
    // fall that started from 1 would still be above `halfway`.
    engine.RunFrames(3);
    const float leaving = controller->XRayValue();
    EXPECT_LT(leaving, halfway);
    EXPECT_GT(leaving, 0.2f);  // falling from where it stood, not from 1
    MoveUnit(10);
    // Two frames more bring it to about 0.44. Starting over from 0 would give only about 0.11,
    // below the bound of `leaving` - 0.05.
    engine.RunFrames(2);
    const float again = controller->XRayValue();
    EXPECT_GE(again, leaving - 0.05f);  // rising again from there, not from 0
    EXPECT_LT(again, halfway + 0.1f);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(controller->XRayValue(), 1.0f);
}

}  // namespace
}  // namespace Cobbleton::Gameplay
