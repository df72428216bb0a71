/*
 * Runs a radius transition on a material, shows the application version once localization is
 * ready, and opens web links tapped in a text. Awake derives the resting radius, which the tweens
 * then scale by a curve from the settings. Animate strings together the show, a caller's function,
 * a pause and the hide in a coroutine. Tweens and coroutines hold an Engine::Ref rather than a raw
 * pointer, since they can outlast the component.
 */
#include "ui/common/TransitionAndWidgets.h"

#include <optional>
#include <vector>

#include "app/helpers/IVersionCodeProvider.h"
#include "core/localization/LocalizedTextArgumentDisplay.h"
#include "platform/async/FrameWaits.h"
#include "platform/base/AsciiText.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/engine/localization/LocalizationOperation.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/math/AnimationCurveJson.h"
#include "platform/json/Reader.h"
#include "platform/tween/Tweens.h"

namespace Cobbleton::Ui {

using namespace Kestrel;

namespace {

// Tries the enum values from 0 up to InOutBounce and compares names exactly, including case. An
// ease placed after InOutBounce would not be found.
std::optional<Tween::Ease> EaseNamed(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(Tween::Ease::InOutBounce); ++i) {
        if (Tween::ToString(static_cast<Tween::Ease>(i)) == name) {
            return static_cast<Tween::Ease>(i);
        }
    }
    return std::nullopt;
}

// Rounds to the nearest millisecond, so 0.25 gives 250. Zero, negative and NaN input all give 0,
// as none of them is greater than 0.
int Milliseconds(float seconds) { return seconds > 0 ? static_cast<int>(seconds * 1000.0f + 0.5f) : 0; }

}  // namespace

void TransitionAnimationData::ReadJson(const Json::Reader& reader) {
    reader("duration", duration);
    Engine::ReadCurve(reader, "radius", radius);
    std::optional<std::string> easeName;
    reader("ease", easeName);
    // A missing or unknown name leaves ease as it was, which is Linear in a fresh object.
    if (easeName) {
        if (auto named = EaseNamed(*easeName)) {
            ease = *named;
        } else {
            Engine::Debug::LogWarning("TransitionAnimationData: unknown ease \"" + *easeName + "\", linear used");
        }
    }
}

void TransitionAnimationPopupSettings::ReadJson(const Json::Reader& reader) {
    std::optional<TransitionAnimationData> data;
    reader("show", data);
    if (data) {
        show = std::move(*data);
    }
    // A moved-from optional still holds a value. Without this reset, a pack with no "hide" could
    // pass the leftovers of "show" on to hide.
    data.reset();
    reader("hide", data);
    if (data) {
        hide = std::move(*data);
    }
}

void TransitionAnimationPopup::Construct(std::shared_ptr<TransitionAnimationPopupSettings> settings) {
    popupSettings_ = std::move(settings);
}

void TransitionAnimationPopup::Awake() {
    cancellationToken_ = Engine::GetCancellationTokenOnDestroy(*this);
    if (auto* graphic = GetGameObject().GetComponent<Engine::Graphic>()) {
        material_ = graphic->GetMaterial();
    }
    float aspect = 1;
    if (auto* rectangle = GetGameObject().GetComponent<Engine::RectTransform>()) {
        const Engine::Rect rect = rectangle->GetRect();
        if (rect.height > 0) {
            aspect = rect.width / rect.height;
        }
    }
    // This is 2 minus the aspect: a 1080 by 1920 rectangle has aspect 0.5625 and gets 1.4375, a
    // square gets 1. The aspect stays 1 when there is no rectangle or its height is not positive,
    // which also avoids a division by zero.
    defaultRadius_ = 1 - aspect + 1;
    if (material_) {
        material_->SetFloat(AspectRatioKey, aspect);
    }
    SetRadius(defaultRadius_);
}

void TransitionAnimationPopup::OnDestroy() {
    // The tween is stopped before the reset, so the material is left at the default radius and not
    // at a value from mid-animation.
    tween_.Kill();
    SetRadius(defaultRadius_);
}

void TransitionAnimationPopup::SetRadius(float radius) {
    if (material_) {
        material_->SetFloat(RadiusKey, radius);
    }
}

void TransitionAnimationPopup::Show() {
    if (popupSettings_) {
        AnimateWith(popupSettings_->show, true);
    }
}

void TransitionAnimationPopup::Hide() {
    if (popupSettings_) {
        AnimateWith(popupSettings_->hide, false);
    }
}

// Show and hide both run progress from 0 to 1, so the curve decides whether the radius grows or
// shrinks. With a default radius of 1.4375, a curve value of 0.5 sets 0.71875. The object is
// activated when the tween starts, for either direction, and deactivated only when a hide tween is
// killed.
void TransitionAnimationPopup::AnimateWith(const TransitionAnimationData& data, bool isShow) {
    Engine::Ref<TransitionAnimationPopup> self(*this);
    // Copied so that the update callback does not depend on the settings object staying alive.
    auto curve = data.radius;
    tween_ = Tween::Float(0, 1, data.duration,
                          [self, curve](float progress) {
                              if (auto* popup = self.Get()) {
                                  popup->SetRadius(popup->defaultRadius_ * curve.Evaluate(progress));
                              }
                          })
                 .SetEase(data.ease)
                 .SetLink(GetGameObject())
                 .OnStart([self] {
                     if (auto* popup = self.Get()) {
                         popup->GetGameObject().SetActive(true);
                     }
                 })
                 .OnKill([self, isShow] {
                     auto* popup = self.Get();
                     if (!isShow && popup) {
                         popup->GetGameObject().SetActive(false);
                     }
                 });
}

void TransitionAnimationPopup::Animate(std::function<void()> method, float delayBetween) {
    const float showDuration = popupSettings_ ? popupSettings_->show.duration : 0;
    const float hideDuration = popupSettings_ ? popupSettings_->hide.duration : 0;
    // With no settings or no durations there is nothing to wait for: the method runs at once,
    // inside this call, and delayBetween is ignored.
    if (showDuration == 0 && hideDuration == 0) {
        if (method) {
            method();
        }
        return;
    }
    RunAnimated(Engine::Ref<TransitionAnimationPopup>(*this), std::move(method), showDuration, delayBetween,
                hideDuration, cancellationToken_)
        .Forget();
}

// With a show of 0.3, a pause of 0.1 and a hide of 0.3 seconds, the method runs after about 300 ms
// and the hide begins at about 400 ms. The token is cancelled when the component is destroyed; a
// cancel during the show means the method is not run. The parameters are taken by value because
// the coroutine outlives the call to Animate.
Task<void> TransitionAnimationPopup::RunAnimated(Engine::Ref<TransitionAnimationPopup> popup,
                                                 std::function<void()> method, float showDuration, float delayBetween,
                                                 float hideDuration, CancellationToken token) {
    popup->Show();
    const bool shownCancelled =
        co_await Delay(Milliseconds(showDuration), DelayType::DeltaTime, token).SuppressCancellation();
    if (shownCancelled) {
        co_return;
    }
    if (method) {
        method();
    }
    const bool betweenCancelled =
        co_await Delay(Milliseconds(delayBetween), DelayType::DeltaTime, token).SuppressCancellation();
    if (betweenCancelled) {
        co_return;
    }
    // The method or the pause may have seen the popup destroyed, so it is looked up again.
    if (auto* alive = popup.Get()) {
        alive->Hide();
    }
    const bool hiddenCancelled =
        co_await Delay(Milliseconds(hideDuration), DelayType::DeltaTime, token).SuppressCancellation();
    (void)hiddenCancelled;
}

void ApplicationVersionWidget::DeclareFields(Engine::FieldList<ApplicationVersionWidget>& fields) {
    fields.Add("versionLabel", &ApplicationVersionWidget::versionLabel);
}

void ApplicationVersionWidget::Construct(std::shared_ptr<Helpers::IVersionCodeProvider> provider) {
    provider_ = std::move(provider);
}

void ApplicationVersionWidget::Start() {
    ShowWhenLocalized(Engine::Ref<ApplicationVersionWidget>(*this), Engine::GetCancellationTokenOnDestroy(*this))
        .Forget();
}

Task<void> ApplicationVersionWidget::ShowWhenLocalized(Engine::Ref<ApplicationVersionWidget> widget,
                                                       CancellationToken token) {
    auto localized = [] {
        const auto& operation = Engine::LocalizationSettings::Instance().InitializationOperation();
        // Having no initialization operation counts as ready; otherwise the wait would not end.
        return !operation || operation->IsDone();
    };
    const bool cancelled = co_await WaitUntil(localized, token).SuppressCancellation();
    // Looked up only after the wait, during which the widget may have been destroyed.
    ApplicationVersionWidget* self = widget.Get();
    if (cancelled || !self) {
        co_return;
    }
    if (!self->versionLabel.localizeEvent) {
        co_return;
    }
    // Without a provider the code is empty and the label reads, for example, "1.4.0()".
    const std::string code = self->provider_ ? self->provider_->VersionCode() : std::string();
    self->versionLabel.SetArguments({Engine::Application::Version() + "(" + code + ")"});
    self->versionLabel.SetActive(true);
}

void TextLinkOpener::DeclareFields(Engine::FieldList<TextLinkOpener>& fields) {
    fields.Add("canvas", &TextLinkOpener::canvas);
}

void TextLinkOpener::Start() {
    text_ = GetGameObject().GetComponent<Engine::Text>();
    if (Engine::Canvas* owner = canvas.Get()) {
        camera_ = owner->WorldCamera();
    }
}

bool TextLinkOpener::IsOpenableAddress(std::string_view address) {
    for (const std::string_view scheme : {std::string_view("https://"), std::string_view("http://")}) {
        if (address.size() > scheme.size() && EqualsIgnoreCase(address.substr(0, scheme.size()), scheme)) {
            const std::string_view rest = address.substr(scheme.size());
            // A host must follow, and nothing in the address may break out of it.
            const bool hasHost = rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
            const bool clean = rest.find_first_of(" \t\r\n\\") == std::string_view::npos;
            return hasHost && clean;
        }
    }
    return false;
}

void TextLinkOpener::OnPointerDown(Engine::PointerEventData& eventData) {
    Engine::Text* label = text_.Get();
    if (!label) {
        return;
    }
    const int index = Engine::TextUtilities::FindIntersectingLink(*label, {eventData.position.x, eventData.position.y, 0},
                                                         camera_.Get());
    // A negative index means that no link lies under the pointer; it must be caught before it is
    // cast to an unsigned index.
    if (index < 0) {
        return;
    }
    const std::string& id = label->LinkInfo()[static_cast<std::size_t>(index)].id;
    if (!IsOpenableAddress(id)) {
        Engine::Debug::LogWarning("TextLinkOpener: the link \"" + id + "\" of " + GetGameObject().Name() +
                                  " is no http or https address, not opened");
        return;
    }
    // The link's id is itself the address, so the text shown to the player can differ from what is
    // opened.
    Engine::Application::OpenURL(id);
}

}  // namespace Cobbleton::Ui
