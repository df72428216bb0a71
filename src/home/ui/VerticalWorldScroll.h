/*
 * Declares the scene component that turns pointer drags into vertical movement of the content and
 * tells listeners about it through two events. Pointer events enter through the three drag
 * handlers, while frame time enters through Step. Between calls the state lives in plain members:
 * the drag flag, the velocity, and the positions kept for the drag. A separate lock handle records
 * whether the world raycaster is currently held, alongside the subscriptions that belong to
 * windows opening and closing.
 */
#pragma once

#include <memory>

#include "platform/base/Event.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/ScrollRect.h"

namespace Kestrel::Engine {
class Transform;
}
namespace Kestrel::Ui {
class BaseWindow;
class WindowManager;
class WindowsEventBus;
}  // namespace Kestrel::Ui

namespace Cobbleton::Home {

// Forward declarations are enough here because these types appear only as arguments of shared_ptr
// and Ref; code that uses their members has to include the full headers.
class CurvedLayout;
class PhysicsRaycasterEnabler;

// Vertical drags on its area move the train's content, with inertia and an elastic return; world
// taps are off while any window is open.
class VerticalWorldScroll final : public Kestrel::Engine::Component,
                                  public Kestrel::Engine::IBeginDragHandler,
                                  public Kestrel::Engine::IDragHandler,
                                  public Kestrel::Engine::IEndDragHandler {
public:
    using MovementType = Kestrel::Engine::MovementType;
    // The moments the content's position is told to listeners.
    enum class Motion { DragStarted, DragEnded, GlideStopped, ReturnStopped };

    // "contentTransform", "contentLayout", "scrollSensitivity", "elasticity", "hasInertia",
    // "decelerationRate", "movementType".
    static void DeclareFields(Kestrel::Engine::FieldList<VerticalWorldScroll>& fields);

    using ConstructDependencies =
        Kestrel::Di::Inject<std::shared_ptr<PhysicsRaycasterEnabler>, std::shared_ptr<Kestrel::Ui::WindowsEventBus>,
                            std::shared_ptr<Kestrel::Ui::WindowManager>>;
    // The parameters follow the order of the ConstructDependencies list, so a change to one has to
    // be made in the other.
    void Construct(std::shared_ptr<PhysicsRaycasterEnabler> physicsRaycasterEnabler,
                   std::shared_ptr<Kestrel::Ui::WindowsEventBus> windowsEventBus,
                   std::shared_ptr<Kestrel::Ui::WindowManager> windowManager);

    bool IsActive() const;
    float ContentPosition() const;
    bool IsDragging() const { return isDragging; }
    float Velocity() const { return velocity; }
    // Tests only whether the handle is set; the cast is needed because shared_ptr converts to bool
    // explicitly.
    bool HoldsRaycaster() const { return static_cast<bool>(raycasterLock); }

    float GetCenteredPosition(const Kestrel::Engine::Transform& target) const;
    void SetContentPosition(float position);
    // Hands out the component's own event by reference, so the reference must not outlive the
    // component.
    Kestrel::Event<>& OnDragStarted() { return onDragStarted; }
    // Each drag's start and end and each glide's or elastic return's stop, with the content position.
    Kestrel::Event<Motion, float>& OnMotion() { return onMotion; }

    void OnBeginDrag(Kestrel::Engine::PointerEventData& eventData) override;
    void OnDrag(Kestrel::Engine::PointerEventData& eventData) override;
    void OnEndDrag(Kestrel::Engine::PointerEventData& eventData) override;
    // The per-frame step with the unscaled frame time.
    void Step(float unscaledDeltaTime);
    // Receives no time, unlike Step, whose argument lets a caller advance the scroll by a chosen
    // interval.
    void LateUpdate() override;

    // The fields from here to movementType carry the names listed at DeclareFields, so a rename
    // has to keep both in step.
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> contentTransform;
    Kestrel::Engine::Ref<CurvedLayout> contentLayout;
    float scrollSensitivity = 1;
    float elasticity = 0;
    bool hasInertia = false;
    float decelerationRate = 0.135f;
    MovementType movementType = MovementType::Unrestricted;

protected:
    void OnDestroy() override;

private:
    void BeforeWindowOpened();
    void BeforeWindowClosed();
    void ReleaseRaycaster();

    std::shared_ptr<PhysicsRaycasterEnabler> physicsRaycasterEnabler;
    std::shared_ptr<Kestrel::Ui::WindowsEventBus> windowsEventBus;
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager;
    // Empty means that no lock is held. It is typed as a plain disposable, so this class needs to
    // know nothing more about the lock.
    std::shared_ptr<Kestrel::IDisposable> raycasterLock;
    Kestrel::EventSubscription openedSubscription;
    Kestrel::EventSubscription closedSubscription;
    bool isDragging = false;
    float velocity = 0;
    float contentStartWorldPosition = 0;
    float beginDragScreenPosition = 0;
    float previousPosition = 0;
    Kestrel::Event<> onDragStarted;
    Kestrel::Event<Motion, float> onMotion;
};

}  // namespace Cobbleton::Home
