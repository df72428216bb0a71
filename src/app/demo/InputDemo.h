#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Input {
class DragGestureHandler;
class ISceneTappingController;
class KestrelInputSettings;
class LongTapGestureHandler;
class PinchGestureHandler;
class SwipeGestureHandler;
class TapGestureHandler;
class UITouchHandler;
}  // namespace Kestrel::Input

namespace Kestrel::VCam {
class CameraBrain;
}

namespace Cobbleton::App::Demo {

// The demo's console lines of what the gesture handlers raise and which scene objects are tapped.
class InputEventsLog final : public Kestrel::Di::IInitializable, public Kestrel::Di::IDisposable {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::Input::UITouchHandler>,
                                             std::shared_ptr<Kestrel::Input::LongTapGestureHandler>,
                                             std::shared_ptr<Kestrel::Input::SwipeGestureHandler>,
                                             std::shared_ptr<Kestrel::Input::PinchGestureHandler>,
                                             std::shared_ptr<Kestrel::Input::DragGestureHandler>,
                                             std::shared_ptr<Kestrel::Input::TapGestureHandler>,
                                             std::shared_ptr<Kestrel::Input::ISceneTappingController>>;

    InputEventsLog(std::shared_ptr<Kestrel::Input::UITouchHandler> ui,
                   std::shared_ptr<Kestrel::Input::LongTapGestureHandler> longTap,
                   std::shared_ptr<Kestrel::Input::SwipeGestureHandler> swipe,
                   std::shared_ptr<Kestrel::Input::PinchGestureHandler> pinch,
                   std::shared_ptr<Kestrel::Input::DragGestureHandler> drag,
                   std::shared_ptr<Kestrel::Input::TapGestureHandler> tap,
                   std::shared_ptr<Kestrel::Input::ISceneTappingController> tapping);
    ~InputEventsLog() override;

    void Initialize() override;
    void Dispose() override;

private:
    std::shared_ptr<Kestrel::Input::UITouchHandler> ui;
    std::shared_ptr<Kestrel::Input::LongTapGestureHandler> longTap;
    std::shared_ptr<Kestrel::Input::SwipeGestureHandler> swipe;
    std::shared_ptr<Kestrel::Input::PinchGestureHandler> pinch;
    std::shared_ptr<Kestrel::Input::DragGestureHandler> drag;
    std::shared_ptr<Kestrel::Input::TapGestureHandler> tap;
    std::shared_ptr<Kestrel::Input::ISceneTappingController> tapping;
    // Taken off when this log goes: the handlers may outlive the scene.
    std::vector<std::function<void()>> unsubscribe;
};

// The demo scene's input: the input framework, the camera brain and the game camera controller
// unless the boot already bound them, and the input log. Scene fields: "kestrelInputSettings",
// "cameraBrain".
class InputDemoInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<InputDemoInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& c) override;

    std::shared_ptr<Kestrel::Input::KestrelInputSettings> kestrelInputSettings;
    Kestrel::Engine::Ref<Kestrel::VCam::CameraBrain> cameraBrain;
};

// "InputDemoInstaller", with the camera, virtual-camera and input components the demo scene uses.
void RegisterInputDemoComponents();

}  // namespace Cobbleton::App::Demo
