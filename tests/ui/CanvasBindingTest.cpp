/*
 * Checks which canvases of a scene are handed to the UI camera, and what the binding does to a
 * canvas. The first test runs the scene initializer against a camera that only records names; the
 * second uses the real adapter on an engine camera.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "camera/IUiCamera.h"
#include "camera/UiCameraAdapter.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/scenes/SceneManager.h"
#include "ui/SceneCanvasesInitializer.h"

namespace Kestrel::Ui::Testing {
namespace {

using ::testing::UnorderedElementsAre;

// Notes the name of each canvas bound to it; the other overrides return fixed values just to
// complete the interface.
class RecordingCamera final : public IUiCamera {
public:
    void Bind(Engine::Canvas& canvas) override { bound.push_back(canvas.Name()); }
    float PixelWidth() const override { return 0; }
    float PixelHeight() const override { return 0; }
    Engine::Vector3 Position() const override { return {}; }
    Engine::Vector3 Velocity() const override { return {}; }
    std::int32_t CullingMask() const override { return 0; }
    std::vector<std::string> bound;
};

struct CanvasBindingTest : ::testing::Test {
    Engine::Canvas& MakeCanvas(const std::string& name, Engine::Transform* parent, Engine::RenderMode mode) {
        // Without a parent the object becomes a root of the test scene, which is the scene the
        // initializer is given.
        auto& object = parent != nullptr ? GameObject::Create(name, parent) : GameObject::Create(name, scene);
        object.AddComponent<Engine::RectTransform>();
        auto& canvas = object.AddComponent<Engine::Canvas>();
        canvas.SetRenderMode(mode);
        return canvas;
    }

    Kestrel::Testing::EngineHarness engine;
    // Needs the running engine, so it must stay declared after it.
    Engine::Scene scene = engine.runtime.GetSceneManager().CreateScene("Stage");
};

TEST_F(CanvasBindingTest, OnlyTheOutermostCameraSpaceCanvasesRenderThroughTheUiCamera) {
    auto& hud = MakeCanvas("Hud", nullptr, Engine::RenderMode::ScreenSpaceCamera);
    MakeCanvas("Hud panel", &hud.GetTransform(), Engine::RenderMode::ScreenSpaceCamera);
    auto& holder = GameObject::Create("Holder", scene);
    MakeCanvas("Popup", &holder.GetTransform(), Engine::RenderMode::ScreenSpaceCamera);
    auto& overlay = MakeCanvas("Overlay", nullptr, Engine::RenderMode::ScreenSpaceOverlay);
    // Camera space itself, yet not bound, because a canvas lies above it. "Popup" is nested too,
    // but its parent "Holder" carries no canvas, so it counts as outermost.
    MakeCanvas("Under overlay", &overlay.GetTransform(), Engine::RenderMode::ScreenSpaceCamera);

    auto camera = std::make_shared<RecordingCamera>();
    SceneCanvasesInitializer(scene, camera).Initialize();
    EXPECT_THAT(camera->bound, UnorderedElementsAre("Hud", "Popup"));
}

TEST_F(CanvasBindingTest, BindingMakesTheUiCameraTheCanvassEventCamera) {
    auto& cameraObject = GameObject::Create("UI Camera", scene);
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    auto& canvas = MakeCanvas("Hud", nullptr, Engine::RenderMode::ScreenSpaceCamera);
    // The adapter is a temporary and gone before the checks, so the canvas must point at the
    // engine camera and not at the adapter.
    UiCameraAdapter(camera).Bind(canvas);
    EXPECT_EQ(canvas.WorldCamera(), &camera);
    EXPECT_EQ(canvas.EventCamera(), &camera);
}

}  // namespace
}  // namespace Kestrel::Ui::Testing
