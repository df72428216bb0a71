/*
 * Loads a camera rig from scene text and checks that its parts work together after loading.
 * Positions pass from the player through the constraint to the tracker, from there to the virtual
 * cameras that follow it, and through the brain to the world camera. The expected numbers combine
 * fields from several objects, so a reference or field that was not read shows up in the camera's
 * position or field of view.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/PositionConstraint.h"
#include "platform/vcam/Registration.h"
#include "support/EngineHarness.h"

namespace Kestrel::VCam {
namespace {

// A stage's camera rig as a scene file: two virtual cameras following a tracker that a constraint
// holds on the player.
constexpr const char* RigScene = R"({"objects": [
  {"name": "World Camera", "components": [{"type": "CameraBrain", "fields": {"defaultBlend": {"time": 1}, "aspect": 2}}]},
  {"id": 1, "name": "Player", "position": [4, 0, 2]},
  {"id": 2, "name": "Tracker", "components": [{"type": "PositionConstraint", "fields": {
      "constraintActive": true, "translationOffset": [0, 1, 0], "sources": [{"sourceTransform": {"ref": 1}, "weight": 1}]}}]},
  {"name": "Default", "rotation": [90, 0, 0], "components": [{"type": "VirtualCamera", "fields": {
      "priority": 10, "lens": {"fieldOfView": 40}, "follow": {"ref": 2}, "body": {"cameraDistance": 12}}}]},
  {"name": "ZoomOut", "rotation": [90, 0, 0], "components": [{"type": "VirtualCamera", "enabled": false, "fields": {
      "lens": {"fieldOfView": 50}, "follow": {"ref": 2}, "body": {"cameraDistance": 20}}}]}
]})";

TEST(CameraRigSceneTest, RigFromASceneFileFollowsThePlayerAndBlendsToTheZoomedOutCamera) {
    // Has to come before the load, which looks up the component types named in the scene text.
    RegisterComponents();
    Testing::EngineHarness engine({}, 0.1f);
    auto& scenes = engine.runtime.GetSceneManager();
    auto load = scenes.LoadSceneFromTextAsync("Rig", RigScene, "Rig.json", Engine::LoadSceneMode::Single);
    // The load is asynchronous and advances with the frames; the same frames let the constraint
    // and the brain place the camera.
    engine.RunFrames(3);
    ASSERT_TRUE(load->IsDone());
    // Checked before the objects are looked up, so a failed load reports its error instead of
    // ending in a null pointer below.
    ASSERT_FALSE(load->Failed()) << Engine::DescribeException(load->Error());

    auto* brain = Engine::GameObject::Find("World Camera")->GetComponent<CameraBrain>();
    auto* defaultCamera = Engine::GameObject::Find("Default")->GetComponent<VirtualCamera>();
    auto* zoomOut = Engine::GameObject::Find("ZoomOut")->GetComponent<VirtualCamera>();
    auto& camera = brain->GetTransform();
    // The zoomed-out camera is disabled in the scene, so it cannot be chosen yet.
    EXPECT_EQ(brain->ActiveVirtualCamera(), defaultCamera);
    EXPECT_NEAR(camera.Position().x, 4, 1e-3f);
    EXPECT_NEAR(camera.Position().y, 13, 1e-3f);  // tracker at height 1, 12 above it
    EXPECT_NEAR(camera.Position().z, 2, 1e-3f);
    EXPECT_FLOAT_EQ(brain->FieldOfView(), 40);

    zoomOut->SetEnabled(true);
    defaultCamera->SetEnabled(false);
    // The first frame starts the blend and five more advance it by 0.5 s.
    engine.RunFrames(6);  // half of the one-second blend
    EXPECT_NEAR(brain->FieldOfView(), 45, 1e-3f);
    // Half way between 13 and the zoomed-out height of 21, which is the tracker's 1 plus a
    // distance of 20.
    EXPECT_NEAR(camera.Position().y, 17, 1e-3f);
    // Completes the one second set in the scene's defaultBlend.
    engine.RunFrames(5);
    EXPECT_FALSE(brain->ActiveBlend());
    EXPECT_NEAR(camera.Position().y, 21, 1e-3f);
}

}  // namespace
}  // namespace Kestrel::VCam
