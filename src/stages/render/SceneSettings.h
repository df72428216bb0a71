#pragma once

#include <memory>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class Camera;
class RenderTexture;
class Texture2D;
}  // namespace Kestrel::Engine

namespace Cobbleton::Stages {

// Per-scene values handed to the shaders as global properties whenever the component is enabled.
class BaseSceneSettings : public Kestrel::Engine::Component {
public:
    virtual void UpdateSettingsOnEnableAndInEditor() = 0;
    // Nothing changes per frame; not driven by the frame loop.
    virtual void UpdateSettingsEachFrame() {}

    void OnEnable() override { UpdateSettingsOnEnableAndInEditor(); }
};

// A top-down render texture of scene masks, the square area it covers and the camera drawing it.
class SceneMasksSettings final : public BaseSceneSettings {
public:
    static constexpr const char* TextureProperty = "_SceneMasksTexture";
    static constexpr const char* ParamsProperty = "_SceneMasksTextureParams";

    static void DeclareFields(Kestrel::Engine::FieldList<SceneMasksSettings>& fields);
    void UpdateSettingsOnEnableAndInEditor() override;

    // What the shaders sample without a render texture: 4 by 4 of (0.5, 0.5, 0, 1).
    static std::shared_ptr<Kestrel::Engine::Texture2D> CreateDefaultTexture();

    std::shared_ptr<Kestrel::Engine::RenderTexture> sceneMasksRenderTexture;
    Kestrel::Engine::Ref<Kestrel::Engine::Camera> masksRenderingCamera;
    // X and Z of the area's bottom-left corner, seen from above.
    Kestrel::Engine::Vector2 sceneMasksBottomLeftCorner{0, 0};
    // The side of the area in world units.
    int sceneMasksTextureSize = 100;
    float textureBlur = 3.5f;

private:
    void SetupCamera(float size) const;
};

class SceneShadowSettings final : public BaseSceneSettings {
public:
    static constexpr const char* ColorProperty = "_ShadowColor";

    static void DeclareFields(Kestrel::Engine::FieldList<SceneShadowSettings>& fields);
    void UpdateSettingsOnEnableAndInEditor() override;

    Kestrel::Engine::Color shadowColor = Kestrel::Engine::Color::Black();
};

// Marks colliders whose navigation cuts follow them; carries nothing.
class ColliderNavMeshCutSync final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ColliderNavMeshCutSync>&) {}
};

}  // namespace Cobbleton::Stages
