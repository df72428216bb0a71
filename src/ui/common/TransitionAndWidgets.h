/*
 * Declares a popup transition with its settings, a version label, an invisible raycast target and
 * a text whose links open in the browser. Callers reach the transition through an interface, while
 * its timing and curves come from a data asset that is injected into the component. Engine
 * callbacks such as Awake, Start and OnDestroy are private overrides, so setup and cleanup are
 * left to the engine.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/helpers/IVersionCodeProvider.h"
#include "core/assets/DataAsset.h"
#include "core/localization/LocalizedTextArgumentDisplay.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Handle.h"

namespace Kestrel::Engine {
class Camera;
class Canvas;
class Material;
class Text;
}  // namespace Kestrel::Engine


namespace Cobbleton::Ui {

// A circle transition over the view.
class ITransitionAnimationPopup {
public:
    virtual ~ITransitionAnimationPopup() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Runs `method` while the transition covers the view (fire and forget).
    virtual void Animate(std::function<void()> method, float delayBetween) = 0;
};

// One direction of the transition; show and hide each have their own.
struct TransitionAnimationData {
    // In seconds. When it is 0 for both show and hide, Animate skips the transition and calls its
    // method directly.
    float duration = 0;
    // Animation progress 0..1 to a factor of the default radius.
    Kestrel::Engine::AnimationCurve radius = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Kestrel::Tween::Ease ease = Kestrel::Tween::Ease::Linear;

    void ReadJson(const Kestrel::Json::Reader& reader);
};

// In the pack: {"type": "TransitionAnimationPopupSettings", "show": {"duration", "radius": [{"time",
// "value"}...], "ease": "OutQuad"}, "hide": {...}}.
class TransitionAnimationPopupSettings final : public Kestrel::DataAsset {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    TransitionAnimationData show;
    TransitionAnimationData hide;
};

class TransitionAnimationPopup final : public Kestrel::Engine::Component, public ITransitionAnimationPopup {
public:
    // Names of the material properties the component writes: the radius during tweens, the aspect
    // ratio once in Awake.
    static constexpr std::string_view RadiusKey = "_Radius";
    static constexpr std::string_view AspectRatioKey = "_AspectRatio";

    void Construct(std::shared_ptr<TransitionAnimationPopupSettings> settings);

    void Show() override;
    void Hide() override;
    void Animate(std::function<void()> method, float delayBetween) override;

    // The radius that a curve value of 1 stands for.
    float DefaultRadius() const { return defaultRadius_; }
    Kestrel::Tween::Handle CurrentTween() const { return tween_; }

private:
    void Awake() override;
    void OnDestroy() override;
    void AnimateWith(const TransitionAnimationData& data, bool isShow);
    void SetRadius(float radius);
    static Kestrel::Task<void> RunAnimated(Kestrel::Engine::Ref<TransitionAnimationPopup> popup,
                                           std::function<void()> method, float showDuration, float delayBetween,
                                           float hideDuration, Kestrel::CancellationToken token);

    // May be null: Show and Hide then do nothing, and Animate just runs its method.
    std::shared_ptr<TransitionAnimationPopupSettings> popupSettings_;
    // Taken in Awake and cancelled on destruction, which ends a running Animate at its current
    // delay.
    Kestrel::CancellationToken cancellationToken_;
    // Replaced in Awake by a value worked out from the rectangle's aspect.
    float defaultRadius_ = 1;
    // Null when the object has no graphic; radius changes are then dropped.
    std::shared_ptr<Kestrel::Engine::Material> material_;
    // The tween started last, kept so that OnDestroy can kill it.
    Kestrel::Tween::Handle tween_;
};

// The application's version with the build's code: "1.4.0(120)".
class ApplicationVersionWidget final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ApplicationVersionWidget>& fields);
    void Construct(std::shared_ptr<Helpers::IVersionCodeProvider> provider);

    // Gets the version text as its argument and is activated only after localization has finished;
    // without a localizeEvent it is left untouched.
    Kestrel::LocalizedTextArgumentDisplay versionLabel;

private:
    void Start() override;
    // Static and given a Ref, so that a widget destroyed during the wait is noticed instead of
    // being used through a dangling this.
    static Kestrel::Task<void> ShowWhenLocalized(Kestrel::Engine::Ref<ApplicationVersionWidget> widget,
                                                 Kestrel::CancellationToken token);

    // May be null; the code between the brackets is then empty.
    std::shared_ptr<Helpers::IVersionCodeProvider> provider_;
};

// A graphic that takes raycasts and draws nothing.
class TransparentGraphics final : public Kestrel::Engine::Graphic {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<TransparentGraphics>& fields) {
        fields.Include<Kestrel::Engine::Graphic>();
    }
    // These two overrides are empty so that a change does not mark geometry or material for
    // rebuilding, while the object remains a Graphic that can be hit.
    void SetVerticesDirty() override {}
    void SetMaterialDirty() override {}
};

// Opens the link of its text under a tap in the system browser; only absolute http and https
// addresses (the texts come from the content server).
class TextLinkOpener final : public Kestrel::Engine::Component, public Kestrel::Engine::IPointerDownHandler {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<TextLinkOpener>& fields);
    // Needs no component, so an address can be checked on its own. It looks only at the form of
    // the address and contacts nothing.
    static bool IsOpenableAddress(std::string_view address);

    void OnPointerDown(Kestrel::Engine::PointerEventData& eventData) override;

    // Supplies the camera for the link hit test; when unset, the test gets a null camera.
    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> canvas;

private:
    void Start() override;

    Kestrel::Engine::Ref<Kestrel::Engine::Text> text_;
    // Read from the canvas once, in Start.
    Kestrel::Engine::Ref<Kestrel::Engine::Camera> camera_;
};

}  // namespace Cobbleton::Ui
