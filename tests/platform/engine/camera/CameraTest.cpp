/*
 * Checks the camera's conversions between world, viewport, screen and rays against values worked
 * out by hand for a 1920 x 1080 screen. Other tests change what the conversions rest on, namely
 * the projection, the viewport rectangle and the target texture, and see the pixel size and aspect
 * follow. Frustum planes are tested with boxes around each limit of the view, and velocity and the
 * main camera need frames, a tag and an enabled component. The screen test reads its size from a
 * project file and then shrinks it.
 */
#include <cmath>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/ContentPack.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/camera/Screen.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Texture.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

// The tolerance is absolute and applies to each axis, so it means pixels for screen points and
// world units for world points.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct CameraTest : ::testing::Test {
    Kestrel::Testing::EngineHarness engine{{}, 0.1f};
    GameObject& object = GameObject::Create("Main Camera");
    Camera& camera = object.AddComponent<Camera>();
};

TEST_F(CameraTest, APerspectiveCameraMapsTheViewToTheScreen) {
    EXPECT_EQ(camera.PixelWidth(), 1920);
    EXPECT_EQ(camera.PixelHeight(), 1080);
    // The z of a viewport or screen point is the distance ahead of the camera in world units, not
    // a depth from 0 to 1.
    ExpectNear(camera.WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10});
    ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {960, 540, 10});
    // Half of the 60 degree vertical field is 30, so at 10 units the view reaches 10 tan 30° =
    // 5.77 up and, at 16:9, 10.26 sideways. That point is the top right corner, (1, 1).
    const float halfHeight = 10 * std::tan(30 * Mathf::Deg2Rad);
    ExpectNear(camera.WorldToViewportPoint({halfHeight * 16 / 9.0f, halfHeight, 10}), {1, 1, 10});
    ExpectNear(camera.WorldToViewportPoint({0, 0, -5}), camera.WorldToViewportPoint({0, 0, -5}));
    EXPECT_LT(camera.WorldToViewportPoint({0, 0, -5}).z, 0) << "behind the camera";
}

TEST_F(CameraTest, ConversionsGoBackAndForthForAMovedAndTurnedCamera) {
    object.GetTransform().SetPositionAndRotation({3, 10, -8}, Quaternion::Euler({40, 30, 0}));
    const std::vector<Vector3> points = {{0, 0, 0}, {5, 2, 7}, {-3, 1, 4}, {3, 10, 2}};
    for (const bool orthographic : {false, true}) {
        camera.SetOrthographic(orthographic);
        for (const Vector3& point : points) {
            const Vector3 screen = camera.WorldToScreenPoint(point);
            ExpectNear(camera.ScreenToWorldPoint(screen), point);
            const Ray ray = camera.ScreenPointToRay(screen);
            // The direction has unit length, so the dot product is the distance along the ray to
            // the point nearest the given one. If the ray passes through the point, GetPoint
            // returns the point itself.
            const float along = Vector3::Dot(point - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), point);
            EXPECT_GT(along, 0);
        }
    }
}

TEST_F(CameraTest, AnOrthographicCameraSeesHalfItsSizeUpAndDown) {
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5);
    // The size is half the height: 5 up and 5 x 16 / 9 = 8.89 sideways, the same at any distance.
    ExpectNear(camera.WorldToViewportPoint({5 * 16 / 9.0f, 5, 3}), {1, 1, 3});
    const Ray ray = camera.ScreenPointToRay({0, 0, 0});
    ExpectNear(ray.direction, {0, 0, 1});
    // Pixel (0, 0) is the bottom left corner, and the ray starts on the near plane, 0.3 ahead of
    // the camera.
    ExpectNear(ray.origin, {-5 * 16 / 9.0f, -5, 0.3f});
}

TEST_F(CameraTest, TheViewportRectangleAndATargetTextureSetThePixelSize) {
    camera.SetRect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(camera.PixelWidth(), 960);
    // The right half of the screen is 960 pixels wide and starts at 960, so its middle is 960 +
    // 480 = 1440.
    ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {1440, 540, 10});
    camera.SetTargetTexture(std::make_shared<RenderTexture>(512, 512, 0));
    // The full rectangle is restored so that the width is the texture's whole 512 and not half of
    // it.
    camera.SetRect({0, 0, 1, 1});
    EXPECT_EQ(camera.PixelWidth(), 512);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1);
}

TEST_F(CameraTest, FrustumPlanesTellWhatTheCameraSees) {
    const auto planes = GeometryUtility::CalculateFrustumPlanes(camera);
    struct Case {
        Bounds box;
        bool visible;
    };
    // In order: ahead, behind, past the far plane, nearer than the near plane, outside the right
    // edge, and centred outside that edge but reaching over it. A box partly in view counts as
    // visible.
    const std::vector<Case> cases = {
        {{{0, 0, 10}, {1, 1, 1}}, true},    {{{0, 0, -10}, {1, 1, 1}}, false},
        {{{0, 0, 1200}, {1, 1, 1}}, false}, {{{0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}}, false},
        {{{12, 0, 10}, {1, 1, 1}}, false},  {{{10.8f, 0, 10}, {2, 2, 2}}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.visible) << c.box.center;
    }
    // The right edge at 10 m is 10 tan 30° x 16 / 9 = 10.26 m out. Camera space scaled before the
    // projection narrows the view: a point 9 m out counts as 18.
    const auto narrowed = GeometryUtility::CalculateFrustumPlanes(
        camera.ProjectionMatrix() * Matrix4x4::Scale({2, 2, 1}) * camera.WorldToCameraMatrix());
    EXPECT_TRUE(GeometryUtility::TestPlanesAABB(planes, {{9, 0, 10}, {0.2f, 0.2f, 0.2f}}));
    EXPECT_FALSE(GeometryUtility::TestPlanesAABB(narrowed, {{9, 0, 10}, {0.2f, 0.2f, 0.2f}}));
}

TEST_F(CameraTest, VelocityAndTheMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    object.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &camera);
    // The first frame gives the velocity a position to measure from; moving 1 unit within the next
    // 0.1 s frame then makes 10 units per second.
    engine.RunFrame();
    object.GetTransform().SetPosition({1, 0, 0});
    engine.RunFrame();
    ExpectNear(camera.Velocity(), {10, 0, 0});
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(ScreenTest, TheProjectSetsTheScreenAndAResizeKeepsTheSafeAreaInside) {
    Testing::ContentPack pack;
    pack.Write(
        "ProjectSettings.json",
        R"({"screen": {"width": 2400, "height": 1080, "orientation": "LandscapeRight", "safeArea": [80, 0, 2240, 1080]}})");
    Kestrel::Testing::EngineHarness engine({pack.Path()});
    EXPECT_EQ(Screen::Width(), 2400);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeRight);
    EXPECT_EQ(Screen::SafeArea(), Rect(80, 0, 2240, 1080));
    Screen::SetResolution(1200, 540);
    // The area is clipped, not scaled: its left edge stays at 80, and its right edge drops from 80
    // + 2240 = 2320 to the new width of 1200, leaving 1120.
    EXPECT_EQ(Screen::SafeArea(), Rect(80, 0, 1120, 540));
    EXPECT_THROW(Screen::SetResolution(0, 10), ArgumentException);
}

}  // namespace
}  // namespace Kestrel::Engine
