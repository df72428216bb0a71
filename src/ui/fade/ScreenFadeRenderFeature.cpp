/*
 * Fades the whole screen by animating one number on the pass, normalizedValue, which ends at 0
 * after a fade-out and at 1 after a fade-in. Create builds the material and hands it to the pass,
 * FadeAsync runs a tween that writes the pass's value, and Execute copies that value into the
 * material for a game camera. fadeType runs alongside and tells ShouldRender whether there is
 * anything to draw. BlackenScreen and Disable jump straight to one of the two ends, and both they
 * and FadeAsync create the pass if it does not exist yet.
 */
#include "ui/fade/ScreenFadeRenderFeature.h"

#include <cmath>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Shader.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/tween/TweenAwait.h"
#include "platform/tween/Tweens.h"
#include "core/assets/DataAssetFields.h"
#include "ui/fade/ScreenFadeSettings.h"

namespace Cobbleton::Ui {

namespace {

constexpr std::string_view UiCameraTag = "UICamera";

// The time that stands for the end of the ease: keys at 0 and 2 give 2. A curve without keys gives
// 1, so the scaling in FadeAsync leaves the fraction unchanged.
float LastKeyTime(const Kestrel::Engine::AnimationCurve& curve) {
    return curve.Length() == 0 ? 1.0F : curve[curve.Length() - 1].time;
}

void KillFade(const void* id, bool complete) {
    // The feature's destructor calls this too, at a point where the tween manager may no longer
    // exist.
    if (Kestrel::Tween::TweenManager::TryCurrent() != nullptr) {
        Kestrel::Tween::Kill(id, complete);
    }
}

}  // namespace

int ScreenFadePass::NormalizedFloatId() {
    static const int id = Kestrel::Engine::Shader::PropertyToID("_NormalizedFloat");
    return id;
}

void ScreenFadePass::Execute(const Kestrel::Engine::Camera& camera) {
    // With no material or another camera type nothing is recorded either, so the execution count
    // covers real draws only.
    if (camera.GetCameraType() != Kestrel::Engine::CameraType::Game || !material) {
        return;
    }
    material->SetFloat(NormalizedFloatId(), normalizedValue);
    lastCamera = &camera;
    lastValue = normalizedValue;
    ++executions;
}

void ScreenFadeRenderFeature::Register() {
    Kestrel::Engine::RendererData::RegisterFeature<ScreenFadeRenderFeature>("ScreenFadeRenderFeature");
}

ScreenFadeRenderFeature::ScreenFadeRenderFeature() = default;

ScreenFadeRenderFeature::~ScreenFadeRenderFeature() {
    KillFade(TweenId(), false);
    material.reset();
}

const ScreenFadeSettings& ScreenFadeRenderFeature::Settings() const {
    // Static, because the reference returned outlives this call.
    static const ScreenFadeSettings defaults;
    return settings ? *settings : defaults;
}

void ScreenFadeRenderFeature::ReadFields(const Kestrel::Engine::FieldValue& fields) {
    fields.ExpectOnly({"settings", "realtimeUpdate", "normalizedValue"});
    // A field that is absent keeps its member default.
    if (fields.Has("settings")) {
        fields["settings"].Read(settings);
    }
    if (fields.Has("realtimeUpdate")) {
        fields["realtimeUpdate"].Read(realtimeUpdate);
    }
    if (fields.Has("normalizedValue")) {
        fields["normalizedValue"].Read(normalizedValue);
    }
}

void ScreenFadeRenderFeature::Create() {
    auto shader = Settings().screenFadeShader;
    if (!shader) {
        shader = Kestrel::Engine::Shader::Find(ScreenFadeSettings::defaultShaderName);
    }
    material = std::make_shared<Kestrel::Engine::Material>(shader);
    screenFadePass = std::make_unique<ScreenFadePass>(material);
    // Carries the value read from the fields into the new pass. From here on the pass holds the
    // live value, and NormalizedValue reads the field only while there is no pass.
    screenFadePass->normalizedValue = normalizedValue;
}

float ScreenFadeRenderFeature::NormalizedValue() const {
    return screenFadePass ? screenFadePass->normalizedValue : normalizedValue;
}

bool ScreenFadeRenderFeature::ShouldRender(const Kestrel::Engine::Camera& camera) const {
    if (camera.GetCameraType() != Kestrel::Engine::CameraType::Game ||
        !camera.GetGameObject().CompareTag(UiCameraTag)) {
        return false;
    }
    // Static counts as a fade here, so a blackened screen keeps being drawn after its tween is
    // over. realtimeUpdate keeps the pass running even with no fade.
    return fadeType != FadeType::None || realtimeUpdate;
}

void ScreenFadeRenderFeature::AddRenderPasses(const Kestrel::Engine::Camera& camera) {
    if (screenFadePass) {
        screenFadePass->Execute(camera);
    }
}

Kestrel::Task<> ScreenFadeRenderFeature::FadeOut(float duration, Kestrel::CancellationToken token) {
    return FadeAsync(duration, true, std::move(token));
}

Kestrel::Task<> ScreenFadeRenderFeature::FadeIn(float duration, Kestrel::CancellationToken token) {
    return FadeAsync(duration, false, std::move(token));
}

Kestrel::Task<> ScreenFadeRenderFeature::FadeAsync(float duration, bool isFadeOut, Kestrel::CancellationToken token) {
    if (!screenFadePass) {
        Create();
    }
    fadeType = isFadeOut ? FadeType::Out : FadeType::In;
    // Killed without completing, so the old tween's completion cannot overwrite the fadeType set
    // just above. The value stays where it was and the new tween starts from it: a fade-in stopped
    // at 0.4 becomes a fade-out from 0.4 to 0.
    KillFade(TweenId(), false);
    // NaN is the caller's way to ask for the settings' fadeTime.
    if (std::isnan(duration)) {
        duration = Settings().fadeTime;
    }
    // Written as a negation so that a NaN from the settings also ends here, together with zero and
    // negative durations.
    if (!(duration > 0)) {
        // Nothing to animate: the fade's end at once, with what its completion does.
        if (isFadeOut) {
            BlackenScreen();
        } else {
            Disable();
        }
        co_return;
    }
    const Kestrel::Engine::AnimationCurve curve = Settings().curve;
    const float length = LastKeyTime(curve);
    Kestrel::Tween::EaseFunction ease;
    if (isFadeOut) {
        // Scales elapsed time to the curve's own time: with d = 2, t = 0.5 and a last key at 1,
        // the curve is read at 0.25.
        ease = [curve, length](float t, float d) { return curve.Evaluate(t / d * length); };
    } else {
        // The fade-out's ease run backwards.
        ease = [curve, length](float t, float d) { return 1.0F - curve.Evaluate((d - t) / d * length); };
    }
    ScreenFadePass* pass = screenFadePass.get();
    auto tween = Kestrel::Tween::To([pass] { return pass->normalizedValue; },
                                    [pass](float value) { pass->normalizedValue = value; }, isFadeOut ? 0.0F : 1.0F,
                                    duration)
                     .SetEase(std::move(ease))
                     .SetId(TweenId())
                     .OnComplete([this, isFadeOut] {
                         // What BlackenScreen and Disable leave, without killing the tween that is
                         // completing.
                         fadeType = isFadeOut ? FadeType::Static : FadeType::None;
                         screenFadePass->normalizedValue = isFadeOut ? 0.0F : 1.0F;
                     });
    co_await Kestrel::Tween::AwaitEnd(tween, token);
}

void ScreenFadeRenderFeature::BlackenScreen() {
    fadeType = FadeType::Static;
    KillFade(TweenId(), true);
    // Set again: a fade-in completed by the kill leaves None.
    fadeType = FadeType::Static;
    if (!screenFadePass) {
        Create();
    }
    // Written after the kill, because a fade-in completed by it leaves 1 here.
    screenFadePass->normalizedValue = 0;
}

void ScreenFadeRenderFeature::Disable() {
    fadeType = FadeType::None;
    KillFade(TweenId(), true);
    // Set again for the mirrored case: a fade-out completed by the kill leaves Static and a value
    // of 0, so both are written after it.
    fadeType = FadeType::None;
    if (!screenFadePass) {
        Create();
    }
    screenFadePass->normalizedValue = 1;
}

}  // namespace Cobbleton::Ui
