#include <gtest/gtest.h>

#include "fx/VFXPlayer.h"
#include "platform/async/CancellationToken.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "support/EngineHarness.h"

namespace Cobbleton::Fx {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::ParticleSystem;

class VFXPlayerTest : public ::testing::Test {
protected:
    VFXPlayerTest() {
        auto& particles = effect.AddComponent<ParticleSystem>();
        particles.Main().duration = 0.5f;
        particles.Main().startLifetime = 0.2f;
        particles.Main().playOnAwake = false;
    }
    void Loop(bool loop) { effect.GetComponent<ParticleSystem>()->Main().loop = loop; }

    Kestrel::Testing::EngineHarness engine{{}, 0.1f};
    GameObject& effect = GameObject::Create("Spawn");
    GameObject& unit = GameObject::Create("Unit");
    VFXPlayer player;
};

TEST_F(VFXPlayerTest, ACopyPlaysAtTheRootAtItsSpeedAndGoesOnceItsParticlesAreDone) {
    Loop(false);
    player.PlayVfx(effect, unit.GetTransform(), 2, {});
    ASSERT_EQ(unit.GetTransform().ChildCount(), 1);
    auto* copy = unit.GetTransform().GetChild(0).GetGameObject().GetComponent<ParticleSystem>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_FLOAT_EQ(copy->Main().simulationSpeed, 2);
    engine.RunFrames(2);
    EXPECT_EQ(unit.GetTransform().ChildCount(), 1) << "still playing";
    engine.RunFrames(10);
    EXPECT_EQ(unit.GetTransform().ChildCount(), 0) << "gone once done";
}

TEST_F(VFXPlayerTest, TheTokenEndsALoopingEffectAndADefaultTokenNeverDoes) {
    Loop(true);
    Kestrel::CancellationTokenSource stage;
    player.PlayVfx(effect, unit.GetTransform(), 1, stage.Token());
    player.PlayVfx(effect, unit.GetTransform(), 1, {});
    engine.RunFrames(20);
    EXPECT_EQ(unit.GetTransform().ChildCount(), 2);
    stage.Cancel();
    engine.RunFrames(1);
    EXPECT_EQ(unit.GetTransform().ChildCount(), 1);
}

}  // namespace
}  // namespace Cobbleton::Fx
