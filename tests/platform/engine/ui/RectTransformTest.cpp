/*
 * Checks how anchors, pivot and offsets place a rectangle in its parent, and how screen points map
 * into rectangles with and without a camera. The tests make rectangles under the fixture's canvas
 * and compare sizes, corners or local points with values that can be worked out by hand. On the
 * overlay canvas world units are screen pixels, with the canvas centre at {960, 540}; the last
 * test switches the canvas to camera mode, where this no longer holds.
 */
#include <array>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/camera/Screen.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/UiFixture.h"
#include "platform/engine/ui/UiSystem.h"

namespace Kestrel::Engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-2f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct RectTransformTest : ::testing::Test, Testing::UiFixture {
    RectTransform& root = *canvasObject.GetComponent<RectTransform>();
};

TEST_F(RectTransformTest, AnchorsAndPivotPlaceTheRectangleInItsParent) {
    EXPECT_EQ(root.Size(), (Vector2{1920, 1080})) << "an overlay root covers the screen";
    ExpectNear(canvasObject.GetTransform().Position(), {960, 540, 0});

    auto& corner = MakeRect("Corner", canvasObject, {10, -20}, {100, 50});
    corner.SetAnchorMin({0, 1});
    corner.SetAnchorMax({0, 1});
    corner.SetPivot({0, 1});
    // Set after the pivot: a pivot change keeps the rectangle in place by moving the position, so
    // an earlier value would be lost.
    corner.SetAnchoredPosition({10, -20});
    // The parent's top left is {-960, 540} from its centre; adding {10, -20} gives {-950, 520}.
    ExpectNear(corner.GetTransform().LocalPosition(), {-950, 520, 0});
    std::array<Vector3, 4> corners;
    corner.GetWorldCorners(corners);
    ExpectNear(corners[0], {10, 1010, 0});  // bottom left, in screen pixels for an overlay canvas
    ExpectNear(corners[2], {110, 1060, 0});

    auto& stretched = MakeRect("Stretched", canvasObject, {}, {});
    stretched.SetAnchorMin({0, 0});
    stretched.SetAnchorMax({1, 1});
    stretched.SetOffsetMin({20, 10});
    stretched.SetOffsetMax({-20, -10});
    EXPECT_EQ(stretched.Size(), (Vector2{1880, 1060}));
    stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_NEAR(stretched.Size().x, 500, 1e-3f);
    // With stretched anchors the delta is the size minus the anchor span: 500 - 1920 = -1420.
    EXPECT_NEAR(stretched.SizeDelta().x, -1420, 1e-3f);
}

TEST_F(RectTransformTest, APivotChangeKeepsTheRectangleAndChildrenFollowTheirParent) {
    auto& panel = MakeRect("Panel", canvasObject, {100, 50}, {400, 200});
    std::array<Vector3, 4> before;
    panel.GetWorldCorners(before);
    panel.SetPivot({0, 0});
    std::array<Vector3, 4> after;
    panel.GetWorldCorners(after);
    ExpectNear(after[0], before[0]);
    ExpectNear(after[2], before[2]);

    auto& child = MakeRect("Child", panel.GetGameObject(), {}, {});
    child.SetAnchorMin({1, 1});
    child.SetAnchorMax({1, 1});
    // Grows away from the pivot, now the bottom left corner at {860, 490}, so the top right moves
    // to {1460, 790}.
    panel.SetSizeDelta({600, 300});
    std::array<Vector3, 4> corners;
    panel.GetWorldCorners(corners);
    ExpectNear(child.GetTransform().Position(), corners[2]);  // anchored to the grown parent's top right
}

TEST_F(RectTransformTest, ScreenPointsMeetRectanglesThroughTheirCanvasCamera) {
    auto& panel = MakeRect("Panel", canvasObject, {100, 50}, {400, 200});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {1060, 590}, nullptr, local));
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    // The panel is centred at {1060, 590} and spans x 860 to 1260, so 1250 is inside and 1270
    // outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(panel, {1250, 680}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(panel, {1270, 590}, nullptr));

    auto& cameraObject = GameObject::Create("UI Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    canvas.SetPlaneDistance(10);
    // Applies the new mode and camera at once, so the canvas pose can be read without running a
    // frame.
    Canvas::ForceUpdateCanvases();
    ExpectNear(canvasObject.GetTransform().Position(), {0, 0, 10});
    std::array<Vector3, 4> corners;
    root.GetWorldCorners(corners);
    ExpectNear(camera.WorldToScreenPoint(corners[0]), {0, 0, 10}, 0.1f);
    ExpectNear(camera.WorldToScreenPoint(corners[2]), {1920, 1080, 10}, 0.1f);  // the canvas fills the view
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {1060, 590}, &camera, local));
    EXPECT_NEAR(local.x, 0, 0.05f);
    EXPECT_NEAR(local.y, 0, 0.05f);

    cameraObject.GetTransform().SetRotation(Quaternion::Euler({0, 90, 0}));  // looking along the canvas
    // The view ray now runs parallel to the canvas plane and never meets it; the call returns
    // false and sets `local` to zero.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {960, 540}, &camera, local));
    EXPECT_EQ(local, Vector2{});
}

}  // namespace
}  // namespace Kestrel::Engine
