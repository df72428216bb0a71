#pragma once

#include <cstdint>
#include <memory>

#include "core/ILockable.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/engine/input/OnScreenControl.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Kestrel::Engine
namespace Kestrel::Input {
class DragGestureHandler;
struct DragInput;
}  // namespace Kestrel::Input
namespace Kestrel {
class ICameraRectTransformUtility;
}

namespace Cobbleton::Ui {

// The on-screen joystick of the exploration HUD. It follows the drag gestures (not touches on
// itself): a drag starting inside its rectangle moves the ring there; the drag's offset, clamped
// to `movementRange` pixels, goes to its control divided by the range. Locked only through the
// door keeper (the joystick locker); while locked it takes no drags.
class OnScreenJoystick final : public Kestrel::Engine::OnScreenControl, public Kestrel::ILockable {
public:
    enum State : std::uint8_t { None = 0, Disabled = 1, Revealed = 2 };

    // "controlPath", "thumb", "background", "hintAnchor", "movementRange", "revealDuration",
    // "revealWithAnimation".
    static void DeclareFields(Kestrel::Engine::FieldList<OnScreenJoystick>& fields);
    using ConstructDependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<Kestrel::Input::DragGestureHandler>,
                            Kestrel::Di::Optional<Kestrel::ICameraRectTransformUtility>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;
    // Without a drag handler (a stage without touch input) the stick takes no drags.
    void Construct(std::shared_ptr<Kestrel::Input::DragGestureHandler> dragGestureHandler,
                   std::shared_ptr<Kestrel::ICameraRectTransformUtility> cameraUtility,
                   Kestrel::CancellationToken sessionToken);

    OnScreenJoystick() = default;
    ~OnScreenJoystick() override;

    void Lock() override;
    void Unlock() override { isLocked = false; }
    bool IsLocked() const { return isLocked; }
    float MovementRange() const { return movementRange; }
    bool IsDragging() const { return isDragging; }
    bool IsHintShown() const { return isHintShown; }
    std::uint8_t VisualState() const { return visualState; }
    // False when its range or control path was refused: it then sends nothing.
    bool IsValid() const { return isValid; }

    void StartHint();
    void EndHint();
    void SetStickPosition(Kestrel::Engine::Vector2 offset);

    void OnDrag(const Kestrel::Input::DragInput& drag);
    void OnRelease(const Kestrel::Input::DragInput& drag);

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> thumb;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> background;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> hintAnchor;
    float movementRange = 50;
    float revealDuration = 0.5f;
    bool revealWithAnimation = true;

private:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void BeginInteraction(const Kestrel::Input::DragInput& drag);
    void MoveStick(const Kestrel::Input::DragInput& drag);
    void EndInteraction();
    void Send(Kestrel::Engine::Vector2 value);
    void Reveal();
    void Hide();
    void Fade(float alpha);
    void Subscribe();
    void Unsubscribe();

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> drawRect;
    Kestrel::Engine::Ref<Kestrel::Engine::CanvasGroup> canvasGroup;
    Kestrel::Engine::Vector2 originalAnchoredPosition;
    Kestrel::Engine::Vector2 startDragAnchoredPosition;
    bool isDragging = false;
    bool isLocked = false;
    bool isHintShown = false;
    bool isValid = true;
    bool fadeRunning = false;
    std::uint8_t visualState = None;
    std::shared_ptr<Kestrel::Input::DragGestureHandler> dragGestureHandler;
    std::shared_ptr<Kestrel::ICameraRectTransformUtility> cameraUtility;
    Kestrel::CancellationToken sessionToken;
    Kestrel::EventSubscription dragSubscription{};
    Kestrel::EventSubscription releaseSubscription{};
    bool subscribed = false;
};

}  // namespace Cobbleton::Ui
