#pragma once

#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "platform/engine/camera/Screen.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/common/CommonControls.h"

namespace Kestrel::Engine {
class Button;
class Material;
class RectTransform;
class SlicedFilledImage;
}  // namespace Kestrel::Engine

namespace Cobbleton::Ui {

// Fits its panel into the screen's safe area and follows rotations. On an iPhone the asymmetric mode
// lets the panel reach the screen edge on the side away from the notch.
class ScreenSafeArea final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ScreenSafeArea>& fields);

    void Refresh();
    void ApplySafeArea(Kestrel::Engine::Rect area);
    Kestrel::Engine::Rect SafeArea() const { return safeArea_; }

    bool isAsymmetricalIOSSafeArea = true;

private:
    void Awake() override;
    void Update() override;

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> panel_;
    Kestrel::Engine::Rect safeArea_{0, 0, 0, 0};
    Kestrel::Engine::ScreenOrientation screenOrientation_ = Kestrel::Engine::ScreenOrientation::Portrait;
    ScreenResolution screenResolution_;
};

class SlicedSlider final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<SlicedSlider>& fields);
    void SetAmount(float value01);

    Kestrel::Engine::Ref<Kestrel::Engine::SlicedFilledImage> image;
};

// Feeds two animated values into a material every frame.
class MeshTextureAnimationControl final : public Kestrel::Engine::Component {
public:
    static constexpr const char* MASK_DISTORTION_X_KEY = "_MaskDistortionX";
    static constexpr const char* MASK_DISTORTION_Y_KEY = "_MaskDistortionY";

    static void DeclareFields(Kestrel::Engine::FieldList<MeshTextureAnimationControl>& fields);

    std::shared_ptr<Kestrel::Engine::Material> _meshTextureAnimationMaterial;
    float _MaskDistortionXValue = 0;
    float _MaskDistortionYValue = 0;

private:
    void Update() override;
};

// A test button: restarts the ECS world and loads the next scene of the build.
class NextSceneButton final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<NextSceneButton>& fields);
    void OnClick();

private:
    void Awake() override;
    void OnDestroy() override;

    Kestrel::Engine::Ref<Kestrel::Engine::Button> button_;
};

}  // namespace Cobbleton::Ui
