/*
 * Checks what the scene settings components write to the engine's global shader values and to the
 * camera that renders the masks. The fixture first gives the camera and the parameter vector
 * recognisable values; a test then fills in the component's fields and calls
 * UpdateSettingsOnEnableAndInEditor, which applies them. Without a render texture, or with a bad
 * size, the starting values must still be there afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Shader.h"
#include "platform/engine/rendering/Texture.h"
#include "stages/render/SceneSettings.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace Cobbleton::Stages {
namespace {

using namespace Kestrel::Engine;

class SceneMasksSettingsTest : public testing::Test {
protected:
    static constexpr Vector4 Untouched{7, 7, 7, 7};

    SceneMasksSettingsTest() {
        cameraObject.GetTransform().SetPosition({1, 1, 1});
        camera.SetOrthographicSize(3);
        Shader::SetGlobalVector(SceneMasksSettings::ParamsProperty, Untouched);
    }

    Kestrel::Testing::EngineHarness harness;
    GameObject& cameraObject = GameObject::Create("MasksCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    // The object's name matters: the error for a bad size has to quote it.
    SceneMasksSettings& settings = GameObject::Create("SceneSettings").AddComponent<SceneMasksSettings>();
};

TEST_F(SceneMasksSettingsTest, WithoutARenderTextureTheDefaultIsSampledAndTheParametersStay) {
    settings.masksRenderingCamera = Ref<Camera>(&camera);
    settings.UpdateSettingsOnEnableAndInEditor();

    const auto texture = std::dynamic_pointer_cast<Texture2D>(Shader::GetGlobalTexture(SceneMasksSettings::TextureProperty));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->Height(), 4);
    for (int y = 0; y < 4; ++y) {
        // 0.5 times 255 is 127.5, not a whole byte, so the expected colour goes through Color32 as
        // well and is not compared with 0.5 directly.
        for (int x = 0; x < 4; ++x) {
            // Kept at 8 bits per channel.
            EXPECT_EQ(texture->GetPixel(x, y), Color32::FromColor({0.5f, 0.5f, 0, 1}).ToColor());
        }
    }
    EXPECT_EQ(Shader::GetGlobalVector(SceneMasksSettings::ParamsProperty), Untouched);
    EXPECT_EQ(camera.OrthographicSize(), 3);
}

// The area runs from -50 to 50 on both axes. z is 1 / 100 and x and y are 50 * 0.01, so a world
// position times z plus that offset runs from 0 at the corner to 1 at the far edge. The
// orthographic size is half of 100, and the camera takes the area's centre as its x and z.
TEST_F(SceneMasksSettingsTest, TheAreaGivesTheShaderParametersAndPlacesTheCameraAboveItsCentre) {
    auto target = std::make_shared<RenderTexture>(256, 256, 16);
    settings.sceneMasksRenderTexture = target;
    settings.masksRenderingCamera = Ref<Camera>(&camera);
    settings.sceneMasksBottomLeftCorner = {-50, -50};
    settings.sceneMasksTextureSize = 100;
    settings.textureBlur = 2.5f;
    settings.UpdateSettingsOnEnableAndInEditor();

    EXPECT_EQ(Shader::GetGlobalTexture(SceneMasksSettings::TextureProperty), target);
    const Vector4 params = Shader::GetGlobalVector(SceneMasksSettings::ParamsProperty);
    EXPECT_FLOAT_EQ(params.x, 0.5f);
    EXPECT_FLOAT_EQ(params.y, 0.5f);
    EXPECT_FLOAT_EQ(params.z, 0.01f);
    EXPECT_FLOAT_EQ(params.w, 2.5f);
    EXPECT_EQ(camera.TargetTexture(), target);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 50);
    EXPECT_EQ(cameraObject.GetTransform().Position(), (Vector3{0, 5, 0}));
}

TEST_F(SceneMasksSettingsTest, ASizeOfZeroOrLessIsLoggedAndChangesNothing) {
    for (const int size : {0, -10}) {
        // A new capture for each size, so the second case cannot pass on the first one's message.
        Kestrel::Testing::LogCapture log;
        settings.sceneMasksRenderTexture = std::make_shared<RenderTexture>(64, 64, 0);
        settings.masksRenderingCamera = Ref<Camera>(&camera);
        // Texture and camera are both set, which leaves the size as the reason to stop. The check
        // has to come before the writes, since parameters, target and camera are compared with
        // their starting state.
        settings.sceneMasksTextureSize = size;
        settings.UpdateSettingsOnEnableAndInEditor();

        EXPECT_TRUE(log.Contains(LogType::Error, "\"SceneSettings\"")) << size;
        EXPECT_EQ(Shader::GetGlobalVector(SceneMasksSettings::ParamsProperty), Untouched);
        EXPECT_EQ(camera.TargetTexture(), nullptr);
        EXPECT_EQ(camera.OrthographicSize(), 3);
        EXPECT_EQ(cameraObject.GetTransform().Position(), (Vector3{1, 1, 1}));
    }
}

TEST(SceneShadowSettingsTest, TheShadowColourIsHandedToTheShaders) {
    Kestrel::Testing::EngineHarness harness;
    auto& shadows = GameObject::Create("Shadows").AddComponent<SceneShadowSettings>();
    shadows.shadowColor = {0.2f, 0.1f, 0.3f, 0.5f};
    shadows.UpdateSettingsOnEnableAndInEditor();
    EXPECT_EQ(Shader::GetGlobalColor(SceneShadowSettings::ColorProperty), (Color{0.2f, 0.1f, 0.3f, 0.5f}));
}

}  // namespace
}  // namespace Cobbleton::Stages
