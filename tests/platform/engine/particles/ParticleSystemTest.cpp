/*
 * Steps particle systems by a fixed tenth of a second and checks when they emit, play, live and
 * stop. Emission ends with the duration or a stop, but a system stays alive until its last
 * particle has died, so the tests count frames for both spans. Play and Stop act on a whole
 * hierarchy unless told otherwise, and so does IsAlive.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

// At the rate of 10 particles per second this comes to one particle per frame, which keeps the
// expected counts whole.
constexpr float Frame = 0.1f;

struct ParticleSystemTest : ::testing::Test {
    // Declared before the object, because members are built in order and creating an object needs
    // a running engine.
    Kestrel::Testing::EngineHarness engine{{}, Frame};
    GameObject& object = GameObject::Create("Sparks");

    // The settings are written before Play, so the first cycle already uses them. Passing false
    // starts this system alone and leaves children to the test.
    ParticleSystem& Make(GameObject& owner, bool loop, float duration = 1, float lifetime = 0.5f) {
        auto& system = owner.AddComponent<ParticleSystem>();
        system.Main().loop = loop;
        system.Main().duration = duration;
        system.Main().startLifetime = lifetime;
        system.Play(false);
        return system;
    }
};

// Emission covers frames 1 to 10 (1 s); the last particle then lives 0.5 s, so the system ends on
// frame 15.
TEST_F(ParticleSystemTest, ASystemThatDoesNotLoopStopsWhenItsLastParticleHasDied) {
    auto& system = Make(object, false);
    engine.RunFrames(5);
    EXPECT_TRUE(system.IsEmitting());
    EXPECT_EQ(system.ParticleCount(), 5) << "10 per second for 0.5 s";
    engine.RunFrames(5);
    EXPECT_FALSE(system.IsEmitting()) << "its duration is over";
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive());
    engine.RunFrames(4);
    EXPECT_TRUE(system.IsAlive()) << "the last particles live half a second more";
    engine.RunFrame();
    EXPECT_FALSE(system.IsAlive());
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsStopped());
}

TEST_F(ParticleSystemTest, ALoopingSystemEmitsUntilStoppedAndItsParticlesOutliveTheStop) {
    auto& system = Make(object, true);
    engine.RunFrames(25);
    EXPECT_TRUE(system.IsEmitting());
    // 25 frames make 2.5 s, and the clock wraps at each 1 s of duration. The tolerance covers the
    // rounding of the summed steps.
    EXPECT_NEAR(system.Time(), 0.5f, 1e-4f) << "half way through its third cycle";
    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive());
    engine.RunFrames(5);
    EXPECT_FALSE(system.IsAlive());

    system.Play();
    engine.RunFrame();
    system.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(system.IsAlive());
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, WithChildrenReachesEverySystemBelowAndAliveLooksAtActiveOnes) {
    auto& parent = Make(object, false, 0.2f, 0.1f);
    auto& childObject = GameObject::Create("Smoke", &object.GetTransform());
    auto& child = Make(childObject, true);
    // Both are stopped and given a full second, so no particle from Make is left to blur the
    // checks on Play.
    parent.Stop();
    child.Stop();
    engine.RunFrames(10);
    EXPECT_FALSE(parent.IsAlive());

    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    // The parent's 0.2 s of duration and 0.1 s of lifetime are over within these 0.5 s, so only
    // the child can keep the hierarchy alive.
    engine.RunFrames(5);
    EXPECT_FALSE(parent.IsAlive(false));
    EXPECT_TRUE(parent.IsAlive()) << "the looping child still emits";
    childObject.SetActive(false);
    EXPECT_FALSE(parent.IsAlive()) << "a child that is not active is not alive";
    childObject.SetActive(true);
    EXPECT_TRUE(child.IsPlaying()) << "playing on awake when it is active again";
}

TEST_F(ParticleSystemTest, TheStopActionRunsWhenItEnds) {
    auto& system = Make(object, false, 0.3f, 0.2f);
    system.Main().stopAction = ParticleSystemStopAction::Disable;
    // 0.3 s of emission and 0.2 s of lifetime take exactly these five frames.
    engine.RunFrames(5);
    EXPECT_FALSE(object.ActiveSelf());

    // A second object is needed because the action above has switched the first one off.
    auto& other = GameObject::Create("Burst");
    auto& burst = Make(other, true);
    burst.Main().stopAction = ParticleSystemStopAction::Callback;
    int stopped = 0;
    burst.Stopped().Add([&](ParticleSystem&) { ++stopped; });
    engine.RunFrames(3);
    burst.Stop();
    // Particles live 0.5 s after the stop, so 0.6 s is enough for the end to come; the callback
    // must not repeat on later frames.
    engine.RunFrames(6);
    EXPECT_EQ(stopped, 1);
}

TEST_F(ParticleSystemTest, SimulationSpeedScalesItsTime) {
    // With a lifetime of 0 no particle outlasts the emission, so the end of the system marks the
    // end of its duration: nine frames reach 1.8 s, the tenth 2 s.
    auto& system = Make(object, false, 2, 0);
    system.Main().simulationSpeed = 2;
    engine.RunFrames(9);
    EXPECT_TRUE(system.IsEmitting());
    engine.RunFrame();
    EXPECT_FALSE(system.IsAlive()) << "2 s of duration at speed 2 take 1 s";
}

}  // namespace
}  // namespace Kestrel::Engine
