#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Handle.h"

namespace Kestrel::Engine {
class Graphic;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace Kestrel::Engine

namespace Cobbleton::Camera {
class GameCameraView;
}

namespace Cobbleton::Ui {

// A count and its limit in one label ("{0}/{1}"); a count of 0 shows "0", a limit of 0 nothing.
struct LimitedCounter {
    void SetText(float count, float limit);

    Kestrel::Engine::Ref<Kestrel::Engine::Text> text;
    std::string format = "{0}/{1}";
};

class FormattedText final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<FormattedText>& fields);
    void SetText(float value);
    void SetText(std::string_view value);

    Kestrel::Engine::Ref<Kestrel::Engine::Text> label;
    std::string format = "{0}";
};

class ItemView final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ItemView>& fields);
    void SetIcon(std::shared_ptr<Kestrel::Engine::Sprite> sprite);
    void SetCount(int value);
    void SetPrice(std::shared_ptr<Kestrel::Engine::Sprite> sprite, int value);

    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> count;
    std::string format = "{0}";
    bool shouldHideCountIfOne = false;
};

// A toggle whose background colour and knob slide between off and on.
class AnimatedToggle final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<AnimatedToggle>& fields);
    void SetStateWithoutAnimation(bool isActive);
    void HandleChangeValue(bool isActive);
    float Progress() const { return progress_; }

    Kestrel::Engine::Ref<Kestrel::Engine::Toggle> toggle;
    Kestrel::Engine::Ref<Kestrel::Engine::Graphic> backgroud;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> switcher;
    Kestrel::Engine::Color activeColor = Kestrel::Engine::Color::White();
    Kestrel::Engine::Color inactiveColor = Kestrel::Engine::Color::Black();
    float animationDuration = 0.2f;
    Kestrel::Tween::Ease ease = Kestrel::Tween::Ease::Linear;

private:
    void OnDisable() override;
    void OnDestroy() override;
    void UpdateLook();

    Kestrel::Tween::Handle tween_;
    float progress_ = 0;
};

// Swaps two sets of images as its toggle turns on and off.
class ToggleSwitch final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ToggleSwitch>& fields);

    Kestrel::Engine::Ref<Kestrel::Engine::Toggle> toggle;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Image>> disabledSprites;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Image>> enabledSprites;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Apply(bool isOn);

    Kestrel::EventSubscription subscription_;
};

// A slider of whole values from 1 that reports the end of a drag.
class CustomSlider final : public Kestrel::Engine::Slider {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<CustomSlider>& fields);

    int Value() const;
    void SetMax(int value);
    Kestrel::Event<>& OnDragFinished() { return onDragFinished_; }

    void OnPointerUp(Kestrel::Engine::PointerEventData& eventData) override;

private:
    Kestrel::Event<> onDragFinished_;
};

// A filled image that shows progress, optionally filling over time.
class TimedProgressBar final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<TimedProgressBar>& fields);

    void SetActive(bool isActive);
    void SetFill01(float progress);
    void SetVisibilityAndFill01(float progress);
    void StartFilling(float time, bool activateOnStart, bool disableOnComplete);

    Kestrel::Engine::Ref<Kestrel::Engine::Image> progressBar;
    Kestrel::Tween::Ease ease = Kestrel::Tween::Ease::Linear;
    bool isReversed = false;

private:
    void OnDisable() override;
    void OnDestroy() override;
    void SetFill(float fill);

    Kestrel::Tween::Handle fillTween_;
};

// A button that hands the entity it carries to its listeners.
class InteractEntityButton final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<InteractEntityButton>& fields);

    void SetEntity(Kestrel::Ecs::Entity value) { entity = value; }
    Kestrel::Event<Kestrel::Ecs::Entity>& OnClick() { return onClick_; }
    // The button's click.
    void Click() { onClick_.Raise(entity); }

    Kestrel::Ecs::Entity entity{};

private:
    Kestrel::Event<Kestrel::Ecs::Entity> onClick_;
};

enum class BillboardMode { Camera = 0, Free = 1, Horizontal = 2, Vertical = 3 };

// Turns world-space UI towards the game camera whenever the camera is set.
class Billboard final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<Billboard>& fields);
    // The stage's camera view (it registers with the camera controller, not with the container).
    void SetCameraView(Camera::GameCameraView& view);
    void Turn();

    BillboardMode mode = BillboardMode::Camera;

private:
    void OnEnable() override;
    void OnDisable() override;

    Kestrel::Engine::Ref<Camera::GameCameraView> gameCameraView_;
    Kestrel::EventSubscription subscription_;
};

// The screen's current resolution.
struct ScreenResolution {
    int Width() const;
    int Height() const;
    float Aspect() const;
    bool IsDevice() const { return true; }

    bool isSimulator = false;
};

}  // namespace Cobbleton::Ui

namespace Kestrel::Engine {
template <>
struct EnumNames<Cobbleton::Ui::BillboardMode> {
    static constexpr std::array<std::pair<Cobbleton::Ui::BillboardMode, std::string_view>, 4> values{
        {{Cobbleton::Ui::BillboardMode::Camera, "Camera"},
         {Cobbleton::Ui::BillboardMode::Free, "Free"},
         {Cobbleton::Ui::BillboardMode::Horizontal, "Horizontal"},
         {Cobbleton::Ui::BillboardMode::Vertical, "Vertical"}}};
};
}  // namespace Kestrel::Engine
