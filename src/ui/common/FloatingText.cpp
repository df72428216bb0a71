/*
 * Shows short texts that rise and fade over a point of the world. MessageDisplay takes a text from
 * the pool, puts it under the canvas and starts two detached tasks: one runs the flight and
 * returns the text to the pool, the other keeps the text's own rectangle over the anchor. The
 * flight moves only the inner text element, so the two movements add up instead of overwriting
 * each other. Look and motion come from FloatingTextSettings, read from JSON.
 */
#include "ui/common/FloatingText.h"

#include <optional>
#include <vector>

#include "camera/CameraInterfaces.h"
#include "platform/async/FrameWaits.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/engine/math/AnimationCurveJson.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/json/Reader.h"
#include "platform/tween/TweenAwait.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace Cobbleton::Ui {

using namespace Kestrel;
using Engine::Vector2;

namespace {

struct VectorRecord {
    float x = 0;
    float y = 0;
    void ReadJson(const Json::Reader& reader) {
        reader("x", x);
        reader("y", y);
    }
};

struct ColorRecord {
    float r = 0;
    float g = 0;
    float b = 0;
    // A colour written without "a" comes out opaque.
    float a = 1;
    void ReadJson(const Json::Reader& reader) {
        reader("r", r);
        reader("g", g);
        reader("b", b);
        reader("a", a);
    }
};

// Without the key the target keeps its value. With it, both coordinates are replaced: {"x": 3}
// gives (3, 0), not 3 with the old y.
void ReadVector(const Json::Reader& reader, const char* key, Vector2& target) {
    std::optional<VectorRecord> record;
    reader(key, record);
    if (record) {
        target = {record->x, record->y};
    }
}

void ReadColor(const Json::Reader& reader, const char* key, Engine::Color& target) {
    std::optional<ColorRecord> record;
    reader(key, record);
    if (record) {
        target = {record->r, record->g, record->b, record->a};
    }
}

using Engine::ReadCurve;

// Normalized time into a curve defined over the time of its last key.
float EvaluateNormalized(const Engine::AnimationCurve& curve, float t) {
    const auto& keys = curve.Keys();
    // With a last key at time 2, t = 0.5 samples the curve at 1. A curve with no keys, or one
    // whose last key is not above 0, is sampled at t itself.
    const float end = keys.empty() ? 1.0f : keys.back().time;
    return curve.Evaluate(t * (end > 0 ? end : 1.0f));
}

}  // namespace

void FloatingTextSpecifications::ReadJson(const Json::Reader& reader) {
    ReadVector(reader, "startPosition", startPosition);
    ReadVector(reader, "randomRange", randomRange);
    reader("speed", speed);
    reader("lifetime", lifetime);
    ReadCurve(reader, "fadeCurve", fadeCurve);
    ReadCurve(reader, "positionCurve", positionCurve);
}

void FloatingTextVisual::ReadJson(const Json::Reader& reader) {
    ReadColor(reader, "textColor", textColor);
    ReadColor(reader, "outlineColor", outlineColor);
    reader("outlineWidth", outlineWidth);
    reader("fontSize", fontSize);
}

// Each block is read into a fresh object and replaces the old one whole, so a "textSettings" block
// without "speed" gets the struct's default of 2, not the value held before.
void FloatingTextSettings::ReadJson(const Json::Reader& reader) {
    std::optional<FloatingTextSpecifications> motion;
    reader("textSettings", motion);
    if (motion) {
        textSettings = std::move(*motion);
    }
    std::optional<FloatingTextVisual> visual;
    reader("fontSettings", visual);
    if (visual) {
        fontSettings = *visual;
    }
}

// Sets only words and look. Position, opacity and motion are set by LaunchAsync, so a reused text
// still shows the end of its last flight until then.
void FloatingText::Pool::Reinitialize(const std::shared_ptr<FloatingText>& item, std::string message,
                                      FloatingTextVisual visual) {
    item->Setup(message, visual);
}

void FloatingText::DeclareFields(Engine::FieldList<FloatingText>& fields) {
    fields.Add("text", &FloatingText::text).Add("canvasGroup", &FloatingText::canvasGroup);
}

void FloatingText::Awake() {
    destroyToken_ = Engine::GetCancellationTokenOnDestroy(*this);
    if (Engine::Text* element = text.Get()) {
        // This is the inner text element's rectangle, the one the flight moves.
        // SetAnchoredPosition moves the component's own.
        rectTransform_ = element->GetRectTransform();
    }
}

void FloatingText::Setup(const std::string& message, const FloatingTextVisual& visual) {
    Engine::Text* element = text.Get();
    if (!element) {
        return;
    }
    element->SetText(message);
    element->SetColor(visual.textColor);
    element->SetOutlineColor(visual.outlineColor);
    element->SetOutlineWidth(visual.outlineWidth);
    element->SetFontSize(visual.fontSize);
}

void FloatingText::SetAnchoredPosition(Vector2 position) {
    if (auto* own = GetGameObject().GetComponent<Engine::RectTransform>()) {
        own->SetAnchoredPosition(position);
    }
}

void FloatingText::OnDestroy() {
    // The flight draws on this text: it goes with it.
    flight_.Kill();
}

// Takes t from 0 to 1. With speed 2 and lifetime 2, rise_ is 4, so under the default linear curves
// t = 0.5 puts the text 2 units above start_ at half opacity.
void FloatingText::ShowFlight(float t) {
    if (auto* rect = rectTransform_.Get()) {
        rect->SetAnchoredPosition(start_ + Vector2{0, rise_ * EvaluateNormalized(motion_.positionCurve, t)});
    }
    if (auto* fade = canvasGroup.Get()) {
        fade->SetAlpha(EvaluateNormalized(motion_.fadeCurve, t));
    }
}

// Not a coroutine itself: everything up to the return runs during the call, so the motion
// reference need not outlive it. Only AwaitFlight suspends.
Task<void> FloatingText::LaunchAsync(Vector2 startPosition, const FloatingTextSpecifications& motion) {
    // Assigned, not built: the curves reuse the room of the last launch.
    motion_ = motion;
    start_ = startPosition;
    rise_ = motion.speed * motion.lifetime;
    if (auto* rect = rectTransform_.Get()) {
        rect->SetAnchoredPosition(startPosition);
    }
    // Position and opacity are put back to the start here, so a reused text does not appear faded
    // or displaced before the tween's first step.
    if (auto* fade = canvasGroup.Get()) {
        fade->SetAlpha(EvaluateNormalized(motion_.fadeCurve, 0));
    }
    // A new tween is made only when the old one cannot be restarted. Its callback reads motion_,
    // start_ and rise_ from the object, so a restarted tween follows the new launch; values
    // captured in the lambda would stay those of the first.
    if (!flight_.Restart(1.0f, motion.lifetime, Tween::TweenManager::Current())) {
        flight_ = Tween::Float(0, 1, motion.lifetime, [this](float t) { ShowFlight(t); });
    }
    return AwaitFlight();
}

Task<void> FloatingText::AwaitFlight() {
    auto completion = Tween::Completion(flight_, destroyToken_);
    co_await completion;
}

MessageDisplay::MessageDisplay(std::shared_ptr<FloatingTextSettings> floatingSettings,
                               std::shared_ptr<FloatingText::Pool> textPool, Engine::RectTransform& canvasParent,
                               std::shared_ptr<ICameraRectTransformUtility> cameraUtility)
    : floatingSettings_(std::move(floatingSettings)),
      textPool_(std::move(textPool)),
      canvasParent_(canvasParent),
      cameraUtility_(std::move(cameraUtility)) {}

MessageDisplay::~MessageDisplay() { alive_.Cancel(); }

void MessageDisplay::DisplayAmount(int amount, Engine::Transform& transform) {
    DisplayMessage(std::to_string(amount), transform);
}

void MessageDisplay::DisplayMessage(std::string message, Engine::Transform& transform) {
    Engine::RectTransform* parent = canvasParent_.Get();
    if (!parent) {
        return;  // the canvas went with its scene
    }
    const FloatingTextSpecifications& motion = floatingSettings_->textSettings;
    // Each axis is drawn separately: a randomRange.x of 10 shifts the start by -10 to 10.
    const float x = Engine::Random::Range(-motion.randomRange.x, motion.randomRange.x);
    const float y = Engine::Random::Range(-motion.randomRange.y, motion.randomRange.y);
    const Vector2 start = motion.startPosition + Vector2{x, y};
    std::shared_ptr<FloatingText> text = textPool_->Spawn(std::move(message), floatingSettings_->fontSettings);
    text->GetTransform().SetParent(&parent->GetTransform(), false);
    Engine::Ref<FloatingText> ref(*text);
    DisplayAndDespawn(start, ref, floatingSettings_, textPool_, alive_.Token()).Forget();
    // The follower gets the same lifetime as the flight, so both run for about the same time.
    UpdateTextPosition(ref, Engine::Ref<Engine::Transform>(transform), text->DestroyToken(), motion.lifetime,
                       canvasParent_, cameraUtility_)
        .Forget();
}

// Static, with its arguments taken by value, because the display may be destroyed while the flight
// is awaited. The coroutine keeps the settings and the pool alive and must not reach for members
// of MessageDisplay.
Task<void> MessageDisplay::DisplayAndDespawn(Vector2 start, Engine::Ref<FloatingText> text,
                                             std::shared_ptr<FloatingTextSettings> settings,
                                             std::shared_ptr<FloatingText::Pool> pool,
                                             CancellationToken displayAlive) {
    FloatingText* item = text.Get();
    if (!item) {
        co_return;
    }
    auto launch = item->LaunchAsync(start, settings->textSettings);
    // Cancellation comes back as a bool instead of an exception. It means the text was destroyed;
    // displayAlive tells separately that the display has gone. In either case the pool is not
    // touched.
    const bool cancelled = co_await launch.SuppressCancellation();
    if (cancelled || displayAlive.IsCancellationRequested()) {
        co_return;
    }
    // Resolved again after the wait, since the pointer taken before it may be stale by now.
    if (FloatingText* done = text.Get()) {
        pool->Despawn(std::static_pointer_cast<FloatingText>(done->shared_from_this()));
    }
}

// Places the text at once, then again after each frame's wait until the time runs out. If the
// anchor goes first, following stops and the flight finishes at the last place. The token reports
// destruction, not a return to the pool.
Task<void> MessageDisplay::UpdateTextPosition(Engine::Ref<FloatingText> text, Engine::Ref<Engine::Transform> anchor,
                                              CancellationToken token, float lifetime,
                                              Engine::Ref<Engine::RectTransform> canvasParent,
                                              std::shared_ptr<ICameraRectTransformUtility> cameraUtility) {
    float remaining = lifetime;
    while (anchor && !token.IsCancellationRequested() && remaining > 0) {
        // Both references are resolved on every pass, as either object can vanish during the wait
        // below.
        FloatingText* item = text.Get();
        Engine::RectTransform* canvas = canvasParent.Get();
        if (!item || !canvas) {
            co_return;
        }
        item->SetAnchoredPosition(cameraUtility->MainWorldToLocalInRectangle(*canvas, anchor->Position()));
        const bool cancelled = co_await Yield(Engine::FramePoint::PostLateUpdate, token).SuppressCancellation();
        if (cancelled) {
            co_return;
        }
        // With a lifetime of 2 and frames of 0.5 seconds, the text is placed four times before the
        // loop ends.
        remaining -= Engine::FrameLoop::Current().Time().DeltaTime();
    }
}

}  // namespace Cobbleton::Ui
