/*
 * Pushes scene-wide values into global shader properties: the mask texture with its placement in
 * the world, and the shadow colour. Enabling a component runs its update, which overwrites the
 * globals from the component's fields, so a field changed afterwards has no effect until the
 * update runs again. The mask update also points the camera at the square described to the
 * shaders, so both must keep using the same corner and size.
 */
#include "stages/render/SceneSettings.h"

#include <fmt/format.h>

#include "platform/engine/Debug.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Shader.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Cobbleton::Stages {

using namespace Kestrel::Engine;

void SceneMasksSettings::DeclareFields(FieldList<SceneMasksSettings>& fields) {
    fields.Add("sceneMasksRenderTexture", &SceneMasksSettings::sceneMasksRenderTexture)
        .Add("masksRenderingCamera", &SceneMasksSettings::masksRenderingCamera)
        .Add("sceneMasksBottomLeftCorner", &SceneMasksSettings::sceneMasksBottomLeftCorner)
        .Add("sceneMasksTextureSize", &SceneMasksSettings::sceneMasksTextureSize)
        .Add("textureBlur", &SceneMasksSettings::textureBlur);
}

std::shared_ptr<Texture2D> SceneMasksSettings::CreateDefaultTexture() {
    auto texture = std::make_shared<Texture2D>(4, 4);
    const Color gray(0.5f, 0.5f, 0, 1);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            texture->SetPixel(x, y, gray);
        }
    }
    texture->Apply();
    return texture;
}

void SceneMasksSettings::UpdateSettingsOnEnableAndInEditor() {
    if (sceneMasksRenderTexture) {
        // A size of 0 or less would hand the shaders an infinity: keep what they have.
        if (sceneMasksTextureSize <= 0) {
            Debug::LogError(fmt::format("SceneMasksSettings on \"{}\": sceneMasksTextureSize {} must be above 0",
                                        GetGameObject().Name(), sceneMasksTextureSize));
        } else {
            const auto s = static_cast<float>(sceneMasksTextureSize);
            const Vector2 corner = sceneMasksBottomLeftCorner;
            // World position times z plus (x, y) runs from 0 to 1 across the area. With corner
            // (-50, 20) and size 100 the vector starts (0.5, -0.2, 0.01), and world X 50 gives 50
            // * 0.01 + 0.5 = 1.
            Shader::SetGlobalVector(ParamsProperty, Vector4(-corner.x / s, -corner.y / s, 1 / s, textureBlur));
            SetupCamera(s);
        }
    }
    // Also reached after a rejected size, so the texture is still set then. The casts give both
    // branches of the conditional one common type.
    Shader::SetGlobalTexture(TextureProperty, sceneMasksRenderTexture
                                                  ? std::static_pointer_cast<Texture>(sceneMasksRenderTexture)
                                                  : std::static_pointer_cast<Texture>(CreateDefaultTexture()));
}

void SceneMasksSettings::SetupCamera(float size) const {
    Camera* camera = masksRenderingCamera.Get();
    // The camera is optional; the shader parameters are already set when this returns.
    if (camera == nullptr) {
        return;
    }
    camera->SetTargetTexture(sceneMasksRenderTexture);
    camera->SetOrthographicSize(size * 0.5f);
    const Vector2 corner = sceneMasksBottomLeftCorner;
    // Centres the camera over the square; the corner's y is a world Z. Corner (-50, 20) with size
    // 100 gives (0, 5, 70).
    camera->GetTransform().SetPosition(Vector3(corner.x + size * 0.5f, 5, corner.y + size * 0.5f));
}

void SceneShadowSettings::DeclareFields(FieldList<SceneShadowSettings>& fields) {
    fields.Add("shadowColor", &SceneShadowSettings::shadowColor);
}

void SceneShadowSettings::UpdateSettingsOnEnableAndInEditor() { Shader::SetGlobalColor(ColorProperty, shadowColor); }

}  // namespace Cobbleton::Stages
