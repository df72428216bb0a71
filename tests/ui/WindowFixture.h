/*
 * Sets up an engine, an input filter with its locker, and a root object with a window container
 * and manager, and offers ready-made window classes to open in it. Add registers each class twice,
 * as a path and as a template, and CodePrefabFactory turns a template into a live object when a
 * container asks for that path. Windows and the recording bus write to one log through windowLog,
 * so their events can be compared in a single order. Frames and Tap move time forward in fixed
 * steps of 0.1 s.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DoorKeeper.h"
#include "core/assets/IPrefabFactory.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "support/EngineHarness.h"
#include "ui/BaseWindow.h"
#include "ui/UIFilter.h"
#include "ui/UIInputLocker.h"
#include "ui/WindowContainer.h"
#include "ui/WindowFactory.h"
#include "ui/WindowManager.h"
#include "ui/WindowPathCache.h"
#include "ui/WindowsEventBus.h"

namespace Kestrel::Ui::Testing {

using Engine::GameObject;

// Every window writes what happens to it here ("open A", "reset A", "init A").
inline std::vector<std::string>* windowLog = nullptr;

// Does nothing while no fixture is alive, so windows may raise events during teardown.
inline void Note(const std::string& line) {
    if (windowLog != nullptr) {
        windowLog->push_back(line);
    }
}

// A window without data that notes its initialisations and events.
class TestWindow : public BaseNoDataWindow {
public:
    // Sets the two marks that decide whether a window hides those below it and whether the HUD
    // stays visible under it.
    void Mark(bool fullscreen, bool hud) {
        isFullscreen = fullscreen;
        shouldShowHud = hud;
    }
    int initializeCount = 0;
    bool throwOnInitialize = false;

protected:
    // The class name is looked up when the event fires and gives the most derived class, so the
    // log reads "open WindowA" rather than "open TestWindow".
    void OnCreated() override {
        BaseNoDataWindow::OnCreated();
        SubscribeOnOpen([this] { Note("open " + SimpleName(&typeid(*this))); });
        SubscribeOnReset([this] { Note("reset " + SimpleName(&typeid(*this))); });
    }
    void Initialize() override {
        // Counted and noted before the possible throw, so a failed initialisation still leaves its
        // trace.
        ++initializeCount;
        Note("init " + SimpleName(&typeid(*this)));
        if (throwOnInitialize) {
            throw std::runtime_error("broken window");
        }
    }
};

class WindowA final : public TestWindow {};
class WindowB final : public TestWindow {};
class WindowC final : public TestWindow {};
class FullscreenWindow final : public TestWindow {};
// Carries a window manager of its own.
class HostWindow final : public TestWindow {};
// Its Initialize throws.
class BrokenWindow final : public TestWindow {};
// Plays the open and close animations.
class AnimatedWindow final : public TestWindow {};

// Compared by value: two separately created offers with id 7 are equal.
struct OfferData final : WindowDataOf<OfferData> {
    explicit OfferData(int id) : id(id) {}
    int id;
    friend bool operator==(const OfferData&, const OfferData&) = default;
};
// Has no fields, so any two instances are equal.
struct OtherData final : WindowDataOf<OtherData> {
    friend bool operator==(const OtherData&, const OtherData&) = default;
};

// Keeps the ids it was initialised with, in order. It is not a TestWindow, so the log shows only
// the bus's lines for it, with no init, open or reset.
class OfferWindow final : public BaseDataWindow<OfferData> {
public:
    std::vector<int> received;

protected:
    void Initialize(const OfferData& data) override { received.push_back(data.id); }
};

// The pack's "Window" controller: opening takes 3 frames of 0.1 s, closing 2.
constexpr const char* WindowController = R"({
  "parameters": [{"name": "OpenWindow", "type": "Trigger"}, {"name": "CloseWindow", "type": "Trigger"}],
  "clips": [{"name": "Open", "length": 0.3}, {"name": "Close", "length": 0.2}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle",
    "states": [{"name": "Idle"}, {"name": "OpenWindow", "clip": "Open"}, {"name": "CloseWindow", "clip": "Close"}],
    "anyStateTransitions": [
      {"to": "OpenWindow", "conditions": [{"parameter": "OpenWindow", "mode": "If"}]},
      {"to": "CloseWindow", "conditions": [{"parameter": "CloseWindow", "mode": "If"}]}]}]})";

// Notes the bus's events.
class RecordingBus final : public IWindowsEventBus {
public:
    // The window arrives as a base reference, and typeid on it still gives the actual class.
    void OnAfterSubwindowClosed(BaseWindow& window) override {
        Note("after-close " + SimpleName(&typeid(window)));
    }
    void OnAfterSubwindowOpened(BaseWindow& window) override {
        Note("after-open " + SimpleName(&typeid(window)));
    }
    void OnBeforeSubwindowClosed(BaseWindow& window) override {
        Note("before-close " + SimpleName(&typeid(window)));
    }
    void OnBeforeSubwindowOpened(BaseWindow& window) override {
        Note("before-open " + SimpleName(&typeid(window)));
    }
};

// Declared ahead because the factory keeps a reference to the fixture. The factory method that
// uses it is defined at the end, where the class is complete.
class WindowFixture;

// Builds window templates in code: a full-screen overlay canvas, the window class, its own
// container (injected like the container would be), a button in the middle.
class CodePrefabFactory final : public IPrefabFactory {
public:
    // Only stores the reference. The fixture is still under construction when this runs, so it
    // must not be used here.
    explicit CodePrefabFactory(WindowFixture& fixture) : fixture(fixture) {}
    // Maps a path to the function that fills an empty object with the components of that window.
    std::map<std::string, std::function<void(GameObject&)>> templates;
    // Counts the objects built for all containers together. Tests use it to tell a reused window
    // from a new one.
    int created = 0;

protected:
    Task<Di::ObjectPtr> CreateObjectAsync(std::string path, Di::ObjectPtr parent, const IComponentKind& kind,
                                          CancellationToken token) override;

private:
    WindowFixture& fixture;
};

class WindowFixture {
public:
    WindowFixture() {
        // Set before any window can exist, so that even the earliest event reaches this fixture's
        // log.
        windowLog = &log;
        eventSystemObject.AddComponent<Engine::EventSystem>();
        // AddComponent returns a reference, while the locker and the tests need shared ownership.
        // The pointer is taken from the component itself and cast back to its class.
        filter = std::dynamic_pointer_cast<UIFilter>(
            GameObject::Create("UI Filter").AddComponent<UIFilter>().shared_from_this());
        locker = std::make_shared<UIInputLocker>(doorKeeper, filter);
        // The root stays inactive until its container has received its factory, locker and bus, so
        // it does not become active half set up.
        rootObject.SetActive(false);
        auto& container = rootObject.AddComponent<WindowContainer>();
        manager = &rootObject.AddComponent<WindowManager>();
        Inject(container);
        rootObject.SetActive(true);
        managerPtr = std::dynamic_pointer_cast<WindowManager>(manager->shared_from_this());
        Add<WindowA>();
        Add<WindowB>();
        Add<WindowC>();
        // Fullscreen and without HUD. The mark is set on each new instance, because the function
        // runs once per object built.
        Add<FullscreenWindow>([](GameObject& o) { o.GetComponent<TestWindow>()->Mark(true, false); });
        Add<HostWindow>([this](GameObject& o) {
            // The nested manager goes after the container it reads.
            auto& nested = o.AddComponent<WindowManager>();
            (void)nested;
        });
        Add<BrokenWindow>([](GameObject& o) { o.GetComponent<TestWindow>()->throwOnInitialize = true; });
        // Of the registered windows only this one gets an animator, so its opens and closes take
        // several frames.
        Add<AnimatedWindow>([](GameObject& o) {
            o.AddComponent<Engine::Animator>().SetRuntimeAnimatorController(
                Engine::RuntimeAnimatorController::FromJson(WindowController, "animators/Window.json",
                                                            "Window"));
        });
        Add<OfferWindow>();
    }
    ~WindowFixture() { windowLog = nullptr; }

    // Registers the template of W under the key "Windows/<class>".
    template <class W>
    void Add(std::function<void(GameObject&)> extra = nullptr) {
        // The class name forms the key: WindowA becomes "Windows/WindowA". The path table and the
        // template map must use the same string, or the path would be found but creation would
        // fail with "no template".
        const std::string name = SimpleName(&typeid(W));
        paths->cache.push_back({name, "Windows/" + name});
        // Holds its own copy of extra, since the template runs long after Add has returned.
        prefabs->templates["Windows/" + name] = [extra](GameObject& object) {
            object.AddComponent<Engine::RectTransform>();
            // A value other than zero lets tests see that a container adds its step to the
            // canvas's own order, as in 100 + 3 = 103.
            object.AddComponent<Engine::Canvas>().SetSortingOrder(3);
            object.AddComponent<Engine::GraphicRaycaster>();
            object.AddComponent<WindowContainer>();
            object.AddComponent<W>();
            // Runs last, so it can already find the window class on the object. The functions that
            // look up a TestWindow fit only classes derived from it.
            if (extra) {
                extra(object);
            }
        };
    }

    // Makes a separate factory on each call, so containers do not share one, though all of them
    // draw on the same paths and prefabs.
    std::shared_ptr<WindowFactory> NewFactory() {
        return std::make_shared<WindowFactory>(paths, managerPtr, prefabs, nullptr);
    }
    void Inject(WindowContainer& container) { container.Construct(NewFactory(), locker, bus); }

    WindowContainer& Root() { return *manager->Container(); }
    void Frames(int count) { engine.RunFrames(count); }
    // Also finds inactive windows, so a test can inspect one after it was closed.
    template <class W>
    W* Find() {
        return GameObject::FindObjectOfType<W>(true);
    }
    // Press and release go into separate frames at the same position. A tap therefore costs two
    // frames, or 0.2 s, which also moves running animations on.
    void Tap(Engine::Vector2 position) {
        engine.events.Enqueue(Engine::TouchEvent{1, Engine::TouchPhase::Began, position.x, position.y});
        engine.RunFrame();
        engine.events.Enqueue(Engine::TouchEvent{1, Engine::TouchPhase::Ended, position.x, position.y});
        engine.RunFrame();
    }

    // Must stay the first member: later initializers create game objects and need a running
    // engine, and members are destroyed in reverse order, so it goes last. The step of 0.1 s makes
    // the 0.3 s opening clip last three frames.
    Kestrel::Testing::EngineHarness engine{{}, 0.1f};
    // Destroyed before the engine, which is why the destructor clears windowLog first. Otherwise
    // an event raised while the engine shuts down would write to a dead vector.
    std::vector<std::string> log;
    Engine::Testing::LogCapture logCapture;
    GameObject& eventSystemObject = GameObject::Create("EventSystem");
    std::shared_ptr<DoorKeeper> doorKeeper = std::make_shared<DoorKeeper>();
    std::shared_ptr<UIFilter> filter;
    std::shared_ptr<UIInputLocker> locker;
    // One bus for all injected containers, so events from nested stacks land in the same log.
    std::shared_ptr<RecordingBus> bus = std::make_shared<RecordingBus>();
    std::shared_ptr<WindowPathResourceCache> paths = std::make_shared<WindowPathResourceCache>();
    std::shared_ptr<CodePrefabFactory> prefabs = std::make_shared<CodePrefabFactory>(*this);
    GameObject& rootObject = GameObject::Create("UI Root");
    WindowManager* manager = nullptr;
    // Shares ownership of the component that manager points to; NewFactory passes it on.
    std::shared_ptr<WindowManager> managerPtr;
};

// Finishes all its work within the call and returns a completed task, so waiting in the tests
// comes from animations and not from loading. An unknown path gives a failed task rather than a
// throw.
inline Task<Di::ObjectPtr> CodePrefabFactory::CreateObjectAsync(std::string path, Di::ObjectPtr parent,
                                                                const IComponentKind& kind,
                                                                CancellationToken token) {
    (void)token;
    auto it = templates.find(path);
    if (it == templates.end()) {
        return Task<Di::ObjectPtr>::FromException(
            std::make_exception_ptr(std::runtime_error("no template " + path)));
    }
    GameObject* parentObject = Engine::EngineObjectModel::GameObjectOf(parent);
    // Without a parent object the window is created at the top level.
    auto& object =
        GameObject::Create(path, parentObject != nullptr ? &parentObject->GetTransform() : nullptr);
    // Kept inactive while components are added and the container is injected, then activated once
    // everything is in place.
    object.SetActive(false);
    it->second(object);
    // Relies on the template having added a WindowContainer, as Add does; a hand-written template
    // must do the same.
    fixture.Inject(*object.GetComponent<WindowContainer>());
    auto& button = GameObject::Create("Button", &object.GetTransform());
    button.AddComponent<Engine::RectTransform>().SetSizeDelta({200, 100});
    button.AddComponent<Engine::Image>();
    button.AddComponent<Engine::Button>();
    object.SetActive(true);
    // Reached only after a complete build, so a missing template is not counted.
    ++created;
    // Hands back the component of the requested kind on the new object, not the object itself.
    return Task<Di::ObjectPtr>::FromResult(kind.FindOn(Engine::EngineObjectModel::ObjectPtrOf(object)));
}

}  // namespace Kestrel::Ui::Testing
