#pragma once

#include <memory>

#include "core/assets/DataAsset.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "quests/hints/IPopupMessage.h"

namespace Kestrel {
class ICameraUtility;
}
namespace Kestrel::Engine {
class Canvas;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace Kestrel::Engine

namespace Cobbleton::Quest {

// The popup's timing: `lifeTime` seconds for both the fade and the drift, each along its curve.
// In the pack: {"type": "PopupSettings", "lifeTime", "fadeCurve": [..], "moveCurve": [..]}.
class PopupSettings final : public Kestrel::DataAsset {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    float lifeTime = 1;
    Kestrel::Engine::AnimationCurve fadeCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Kestrel::Engine::AnimationCurve moveCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
};

// The UI root's one floating text: shown at a point kept inside its parent, it drifts up by
// `offsetY` and fades out; a new text restarts it. Its canvas is enabled only while a text shows.
class PopupMessage final : public Kestrel::Engine::Component, public IPopupMessage {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<PopupMessage>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Kestrel::ICameraUtility>>;
    void Construct(std::shared_ptr<Kestrel::ICameraUtility> cameraUtility);

    void ShowText(const Kestrel::Engine::LocalizedString& message) override;
    void ShowText(const Kestrel::Engine::LocalizedString& message, Kestrel::Engine::Vector2 screenPosition) override;
    // Without a camera utility the text shows at the container's centre.
    void ShowText(const Kestrel::Engine::LocalizedString& message, Kestrel::Engine::Vector3 worldPosition) override;
    void Hide() override;

    // Raised with each text a popup shows, so that a headless run can report it.
    static Kestrel::Event<const Kestrel::Engine::LocalizedString&>& OnShown();

    // (x, y) moved so that the whole box of size `box` lies inside `parent`; on an axis where the
    // box is larger than the parent the lower bound wins.
    static Kestrel::Engine::Vector2 Clamp(Kestrel::Engine::Vector2 position, Kestrel::Engine::Vector2 box,
                                          Kestrel::Engine::Vector2 parent);

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> container;
    float offsetY = 100;
    float centerOffsetY = 0;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> infoLabel;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> textContainer;
    Kestrel::Engine::Ref<Kestrel::Engine::CanvasGroup> canvasGroup;
    std::shared_ptr<PopupSettings> popupSettings;

private:
    void Awake() override;
    void OnDisable() override;
    void SetLabel(const Kestrel::Engine::LocalizedString& message);
    void ShowAt(Kestrel::Engine::Vector2 position);
    void KillTweens();

    std::shared_ptr<Kestrel::ICameraUtility> cameraUtility;
    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> canvas;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> parentCanvas;
};

}  // namespace Cobbleton::Quest
