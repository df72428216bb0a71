/*
 * Logs the gestures and scene taps of the demo scene, and binds what that needs. The installer
 * fills in the input framework, the camera brain and the camera controller only where the
 * container has none, then binds the log by its lifecycle interfaces. Initialize subscribes the
 * log to its handlers and stores one undo function per subscription; Dispose runs them.
 */
#include "app/demo/InputDemo.h"

#include <fmt/format.h>

#include "camera/CamerasInstaller.h"
#include "camera/GameCameraController.h"
#include "core/assets/DataAssetFields.h"
#include "input/controls/InputSettings.h"
#include "input/controls/InputSystemInstaller.h"
#include "input/handlers/GestureHandlers.h"
#include "input/tapping/SceneTapping.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/Debug.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/Registration.h"

namespace Cobbleton::App::Demo {

namespace Input = Kestrel::Input;

namespace {

// Goes straight to the default log handler instead of through Debug::Log.
void Say(const std::string& line) {
    Kestrel::Engine::Debug::DefaultHandler()->LogFormat(Kestrel::Engine::LogType::Log, line);
}

std::string At(Kestrel::Engine::Vector2 p) {
    // Coordinates are rounded to whole numbers for display: (12.6, 40.2) prints as "(13, 40)".
    return fmt::format("({:.0f}, {:.0f})", p.x, p.y);
}

}  // namespace

InputEventsLog::InputEventsLog(std::shared_ptr<Input::UITouchHandler> ui,
                               std::shared_ptr<Input::LongTapGestureHandler> longTap,
                               std::shared_ptr<Input::SwipeGestureHandler> swipe,
                               std::shared_ptr<Input::PinchGestureHandler> pinch,
                               std::shared_ptr<Input::DragGestureHandler> drag,
                               std::shared_ptr<Input::TapGestureHandler> tap,
                               std::shared_ptr<Input::ISceneTappingController> tapping)
    : ui(std::move(ui)),
      longTap(std::move(longTap)),
      swipe(std::move(swipe)),
      pinch(std::move(pinch)),
      drag(std::move(drag)),
      tap(std::move(tap)),
      tapping(std::move(tapping)) {}

// Covers a log that was never disposed. The body runs before the fields are destroyed, so the
// handlers are still held while their events are unsubscribed.
InputEventsLog::~InputEventsLog() {
    Dispose();
}

namespace {
// Adds the handler and stores the matching removal, so the two can't get out of step. The removal
// keeps a reference to the event, not a copy: the event's owner must stay alive until the removal
// has run, which the log ensures by holding its handlers in shared pointers.
template <class TEvent, class F>
void Listen(TEvent& event, F handler, std::vector<std::function<void()>>& unsubscribe) {
    const Kestrel::EventSubscription subscription = event.Add(std::move(handler));
    unsubscribe.push_back([&event, subscription] { event.Remove(subscription); });
}
}  // namespace

// Has no guard against a second call: calling it twice without Dispose between would log each
// gesture twice. The callbacks capture nothing, so they don't depend on the log's own state.
void InputEventsLog::Initialize() {
    Listen(
        ui->OnCanvasTap(), [] { Say("cobbleton: canvas tap"); }, unsubscribe);
    Listen(
        longTap->OnStart(),
        [](const Input::LongTapInput& i) { Say("cobbleton: long tap started at " + At(i.StartPosition)); },
        unsubscribe);
    Listen(
        longTap->OnFinish(), [](const Input::LongTapInput&) { Say("cobbleton: long tap finished"); },
        unsubscribe);
    Listen(
        longTap->OnCancel(), [](const Input::LongTapInput&) { Say("cobbleton: long tap cancelled"); },
        unsubscribe);
    Listen(
        swipe->OnSwipe(),
        [](const Input::SwipeInput& i) {
            Say(fmt::format("cobbleton: swipe from {} direction ({:.2f}, {:.2f})", At(i.StartPosition),
                            i.SwipeDirection.x, i.SwipeDirection.y));
        },
        unsubscribe);
    Listen(
        pinch->OnPinch(),
        [](const Input::PinchInput& i) {
            // Any direction other than Expand is printed as "Shrink".
            Say(std::string("cobbleton: pinch ") +
                (i.direction == Input::PinchInput::Direction::Expand ? "Expand" : "Shrink"));
        },
        unsubscribe);
    Listen(
        drag->OnDrag(), [](const Input::DragInput& i) { Say("cobbleton: drag to " + At(i.EndPosition)); },
        unsubscribe);
    Listen(
        drag->OnRelease(),
        [](const Input::DragInput& i) { Say("cobbleton: drag released at " + At(i.EndPosition)); },
        unsubscribe);
    Listen(
        tap->OnTap(), [](const Input::TapInput& i) { Say("cobbleton: tap at " + At(i.ReleasePosition)); },
        unsubscribe);
    Listen(
        tapping->OnSceneObjectTapped(),
        [](Kestrel::Engine::GameObject& object) {
            Say(fmt::format("cobbleton: scene object \"{}\" tapped", object.Name()));
        },
        unsubscribe);
}

void InputEventsLog::Dispose() {
    for (const auto& take : unsubscribe) {
        take();
    }
    // Emptying the list makes a second Dispose do nothing, as when the destructor follows an
    // explicit call.
    unsubscribe.clear();
}

void InputDemoInstaller::DeclareFields(Kestrel::Engine::FieldList<InputDemoInstaller>& fields) {
    fields.Add("kestrelInputSettings", &InputDemoInstaller::kestrelInputSettings)
        .Add("cameraBrain", &InputDemoInstaller::cameraBrain);
}

void InputDemoInstaller::InstallBindings(Kestrel::Di::Container& c) {
    // Once the boot installs the input framework and the controller, this scene only listens.
    if (!c.HasBinding<Input::TapGestureHandler>()) {
        // The tap handler stands in for the whole framework in the check above. The settings are
        // required only on this path; a scene whose container already has the binding may leave
        // the field unset.
        if (!kestrelInputSettings) {
            throw Kestrel::InvalidOperationException(Name() + ": kestrelInputSettings is not set");
        }
        c.Install<Input::InputSystemInstaller>(kestrelInputSettings);
    }
    // The brain is optional: with no existing binding and an empty field, none is made and no
    // error is raised here.
    if (!c.HasBinding<Kestrel::VCam::CameraBrain>() && cameraBrain.Get() != nullptr) {
        // The instance shares ownership with the scene's component through shared_from_this;
        // building a new shared pointer from the raw address would give it a second, independent
        // owner.
        c.Bind<Kestrel::VCam::CameraBrain>()
            .FromInstance(
                std::static_pointer_cast<Kestrel::VCam::CameraBrain>(cameraBrain->shared_from_this()))
            .AsSingle();
    }
    if (!c.HasBinding<Camera::IGameCameraController>()) {
        c.BindInterfacesTo<Camera::GameCameraController>().AsSingle();
    }
    c.BindInterfacesTo<InputEventsLog, Kestrel::Di::IInitializable, Kestrel::Di::IDisposable>().AsSingle();
}

// Registers the installer along with the component types its scene relies on.
void RegisterInputDemoComponents() {
    Kestrel::VCam::RegisterComponents();
    Kestrel::RegisterCameraComponents();
    Input::RegisterInputComponents();
    Kestrel::Engine::RegisterComponent<InputDemoInstaller>("InputDemoInstaller");
}

}  // namespace Cobbleton::App::Demo
