#pragma once

#include <memory>
#include <string>

#include "core/assets/DataAsset.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/tween/Tweener.h"
#include "ui/common/IMessageDisplay.h"

namespace Kestrel::Engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace Kestrel::Engine

namespace Kestrel {
class ICameraRectTransformUtility;
}

namespace Cobbleton::Ui {

struct FloatingTextSpecifications {
    // Offset from the point's place on the canvas at which a text starts.
    Kestrel::Engine::Vector2 startPosition;
    // Half-extents of the random spread added to the start.
    Kestrel::Engine::Vector2 randomRange;
    // Canvas units per second.
    float speed = 2;
    // Seconds of flight.
    float lifetime = 2;
    // The text's opacity over its normalized flight time.
    Kestrel::Engine::AnimationCurve fadeCurve = Kestrel::Engine::AnimationCurve::Linear(0, 1, 1, 0);
    // Easing of the rise.
    Kestrel::Engine::AnimationCurve positionCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);

    void ReadJson(const Kestrel::Json::Reader& reader);
};

struct FloatingTextVisual {
    Kestrel::Engine::Color textColor = Kestrel::Engine::Color::White();
    Kestrel::Engine::Color outlineColor = Kestrel::Engine::Color::Black();
    float outlineWidth = 2;
    float fontSize = 36;

    void ReadJson(const Kestrel::Json::Reader& reader);
};

// In the pack: {"type": "FloatingTextSettings", "textSettings": {"startPosition": {"x", "y"},
// "randomRange": {...}, "speed", "lifetime", "fadeCurve": [{"time", "value"}...], "positionCurve": [...]},
// "fontSettings": {"textColor": {"r", "g", "b", "a"}, "outlineColor": {...}, "outlineWidth", "fontSize"}}.
class FloatingTextSettings final : public Kestrel::DataAsset {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    FloatingTextSpecifications textSettings;
    FloatingTextVisual fontSettings;
};

// A pooled text that rises and fades; its own rectangle follows the point, the text element inside
// it rises.
class FloatingText final : public Kestrel::Engine::Component {
public:
    class Pool final : public Kestrel::Di::ObjectMemoryPool<FloatingText, std::string, FloatingTextVisual> {
    protected:
        void Reinitialize(const std::shared_ptr<FloatingText>& item, std::string message,
                          FloatingTextVisual visual) override;
    };

    static void DeclareFields(Kestrel::Engine::FieldList<FloatingText>& fields);

    void Setup(const std::string& message, const FloatingTextVisual& visual);
    void SetAnchoredPosition(Kestrel::Engine::Vector2 position);
    // The rise and fade; ends cancelled when the text is destroyed first. The motion is copied
    // before the call returns.
    Kestrel::Task<void> LaunchAsync(Kestrel::Engine::Vector2 startPosition, const FloatingTextSpecifications& motion);
    Kestrel::CancellationToken DestroyToken() const { return destroyToken_; }

    Kestrel::Engine::Ref<Kestrel::Engine::Text> text;
    Kestrel::Engine::Ref<Kestrel::Engine::CanvasGroup> canvasGroup;

private:
    void Awake() override;
    void OnDestroy() override;
    void ShowFlight(float t);
    Kestrel::Task<void> AwaitFlight();

    Kestrel::CancellationToken destroyToken_;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> rectTransform_;
    // One flight tween per text, restarted for every launch, with what it draws from.
    Kestrel::Tween::Tweener<float> flight_;
    FloatingTextSpecifications motion_;
    Kestrel::Engine::Vector2 start_;
    float rise_ = 0;
};

class MessageDisplay final : public IMessageDisplay {
public:
    MessageDisplay(std::shared_ptr<FloatingTextSettings> floatingSettings, std::shared_ptr<FloatingText::Pool> textPool,
                   Kestrel::Engine::RectTransform& canvasParent,
                   std::shared_ptr<Kestrel::ICameraRectTransformUtility> cameraUtility);
    ~MessageDisplay() override;

    void DisplayAmount(int amount, Kestrel::Engine::Transform& transform) override;
    void DisplayMessage(std::string message, Kestrel::Engine::Transform& transform) override;

private:
    static Kestrel::Task<void> DisplayAndDespawn(Kestrel::Engine::Vector2 start, Kestrel::Engine::Ref<FloatingText> text,
                                                 std::shared_ptr<FloatingTextSettings> settings,
                                                 std::shared_ptr<FloatingText::Pool> pool,
                                                 Kestrel::CancellationToken displayAlive);
    static Kestrel::Task<void> UpdateTextPosition(Kestrel::Engine::Ref<FloatingText> text,
                                                  Kestrel::Engine::Ref<Kestrel::Engine::Transform> anchor,
                                                  Kestrel::CancellationToken token, float lifetime,
                                                  Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> canvasParent,
                                                  std::shared_ptr<Kestrel::ICameraRectTransformUtility> cameraUtility);

    std::shared_ptr<FloatingTextSettings> floatingSettings_;
    std::shared_ptr<FloatingText::Pool> textPool_;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> canvasParent_;
    std::shared_ptr<Kestrel::ICameraRectTransformUtility> cameraUtility_;
    // Cancelled when the display goes (the stage unloads): flying texts then leave the pool alone.
    Kestrel::CancellationTokenSource alive_;
};

}  // namespace Cobbleton::Ui
