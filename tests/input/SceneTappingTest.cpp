/*
 * Raises taps on the tap handler and checks which scene object the controller reports. The
 * controller looks along a ray through the camera view, and a hit shows up twice: in the hit
 * object's own listener, collected in heard and points, and in the controller's event, collected
 * in tapped. Settings, camera and handler are shared through the fixture, so a test places its
 * boxes, taps the centre and compares the lists.
 */
#include "input/tapping/SceneTapping.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "input/handlers/GestureHandlers.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "support/EngineHarness.h"

namespace Kestrel::Input {
namespace {

using Engine::GameObject;
using Engine::Vector3;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Both calls are forwarded when they are made, so the culling mask that the fixture sets after
// building this view still reaches the raycasters. The camera is borrowed and must outlive the
// view.
class CameraView final : public IRaycasterView {
public:
    explicit CameraView(Engine::Camera& camera) : camera(&camera) {}
    Engine::Ray ScreenPointToRay(Vector3 point) const override { return camera->ScreenPointToRay(point); }
    std::int32_t CullingMask() const override { return camera->CullingMask(); }
    Engine::Camera* camera;
};

// A camera at the origin looking down +z at the screen's centre; tappable boxes in front of it.
struct SceneTappingTest : ::testing::Test {
    SceneTappingTest() {
        settings->raycastType = SceneRaycastType::ThreeDimensions;
        // Bits 3 and 4 give a mask of 24. The next line takes layer 4 out of the camera's mask, so
        // a box there is interactable by the settings and refused by the camera alone.
        settings->interactableLayers = (1 << 3) | (1 << 4);
        camera.SetCullingMask(~(1 << 4));
        controller->Initialize();
        controller->OnSceneObjectTapped().Add([this](GameObject& o) { tapped.push_back(o.Name()); });
    }
    ~SceneTappingTest() override { controller->Dispose(); }

    // The box reaches 1 to each side of its centre, so its front face lies at z - 1: a box at 10
    // is hit at 9.
    GameObject& Box(const std::string& name, float z, int layer, Engine::Transform* parent = nullptr) {
        auto& object = parent != nullptr ? GameObject::Create(name, parent) : GameObject::Create(name);
        object.GetTransform().SetPosition({0, 0, z});
        object.SetLayer(layer);
        object.AddComponent<Engine::BoxCollider>().SetSize({2, 2, 2});
        return object;
    }
    InputListener& Listen(GameObject& object) {
        auto& listener = object.AddComponent<InputListener>();
        listener.OnTapped().Add([this](GameObject& o, Vector3 point) {
            heard.push_back(o.Name());
            points.push_back(point);
        });
        return listener;
    }
    void TapCentre() { tapHandler->OnTap().Raise(TapInput{{960, 540}, {960, 540}, 0.1, 0, 1}); }

    // Declared first, so the engine exists before the camera below is created and is destroyed
    // after it.
    Kestrel::Testing::EngineHarness engine;
    Engine::Camera& camera = GameObject::Create("Camera").AddComponent<Engine::Camera>();
    std::shared_ptr<RaycastSettings> settings = std::make_shared<RaycastSettings>();
    std::shared_ptr<IRaycasterView> view = std::make_shared<CameraView>(camera);
    std::shared_ptr<TapGestureHandler> tapHandler =
        std::make_shared<TapGestureHandler>(std::make_shared<TouchInputSettings>());
    std::shared_ptr<SceneTappingController> controller = std::make_shared<SceneTappingController>(
        tapHandler,
        std::vector<std::shared_ptr<BaseSceneRaycaster>>{std::make_shared<Scene2DRaycaster>(view, settings),
                                                         std::make_shared<Scene3DRaycaster>(view, settings)},
        settings);
    std::vector<std::string> heard;
    std::vector<Vector3> points;
    std::vector<std::string> tapped;
};

TEST_F(SceneTappingTest, TheNearestColliderOnTheRayIsTappedAndAnnounced) {
    // The far box is created first, so picking by creation order would give the wrong name.
    Listen(Box("Far", 20, 3));
    Listen(Box("Near", 10, 3));
    TapCentre();
    EXPECT_THAT(heard, ElementsAre("Near"));
    EXPECT_NEAR(points.at(0).z, 9, 1e-3);
    EXPECT_THAT(tapped, ElementsAre("Near"));
}

TEST_F(SceneTappingTest, OnlyAHandlerOnTheHitObjectItselfCounts) {
    auto& parent = GameObject::Create("Parent");
    Listen(parent);
    Box("Child", 10, 3, &parent.GetTransform());
    TapCentre();
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_THAT(tapped, IsEmpty());  // no handler: not announced either
}

TEST_F(SceneTappingTest, ALayerTheCameraDoesNotDrawCannotBeTapped) {
    // Hidden stands in front of Behind on the same ray: the tap has to pass through it, not stop
    // there with no result.
    Listen(Box("Hidden", 10, 4));
    Listen(Box("Behind", 20, 3));
    TapCentre();
    EXPECT_THAT(heard, ElementsAre("Behind"));
}

TEST_F(SceneTappingTest, LockingDropsTapsAndUnlockingTwiceSubscribesOnce) {
    Listen(Box("Box", 10, 3));
    controller->Lock();
    TapCentre();
    EXPECT_THAT(heard, IsEmpty());
    controller->Unlock();
    // A second subscription would put Box in heard twice at the next tap.
    controller->Unlock();
    TapCentre();
    EXPECT_THAT(heard, ElementsAre("Box"));
}

TEST_F(SceneTappingTest, ARaycastTypeWithoutItsRaycasterFailsNamingTheType) {
    SceneTappingController lonely(tapHandler, {std::make_shared<Scene3DRaycaster>(view, settings)}, settings);
    try {
        lonely.SetRaycastType(SceneRaycastType::TwoDimensions);
        FAIL() << "no error";
    } catch (const InvalidOperationException& error) {
        EXPECT_THAT(error.what(), HasSubstr("TwoDimensions"));
    }
    RaycastHitInfo hit;
    // After the failed switch the query reports no hit instead of throwing.
    EXPECT_FALSE(lonely.GetRaycastHit({960, 540, 0}, hit));
}

}  // namespace
}  // namespace Kestrel::Input
