#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformEvents.h"

namespace Kestrel::Engine {

class AnimationSystem;
class ApplicationState;
class AssetLibrary;
class AudioSystem;
class CameraRegistry;
struct DeviceInfo;
class EngineObjectModel;
class GraphicsState;
class InputSystem;
class LocalizationSettings;
class ParticleSimulation;
class ScreenState;
class UiSystem;
class Lifecycle;
class PhysicsScene;
class PhysicsScene2D;
class RenderPipeline;
class SceneManager;
class TagsAndLayers;
class TemplateLibrary;

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };

struct RuntimeOptions {
    // The content pack: ProjectSettings.json, scenes/ and templates/. Empty: nothing is read from disk.
    std::filesystem::path contentDir;
    // Application.PersistentDataPath: where the game keeps its files.
    std::filesystem::path persistentDataPath;
    std::string version = "0.0.0";
    // The device the player stands in for.
    RuntimePlatform platform = RuntimePlatform::Android;
    // The device's language, as a locale code ("en", "ru-RU"): it picks the starting locale.
    std::string systemLanguage = "en";
};

// The engine of one application run: scenes and their objects, the components' callbacks, physics,
// templates and the application's state, hooked into a frame loop:
//  - Content slot: pending scene loads and unloads;
//  - PlatformEvents: focus and pause reach the application and the components;
//  - Physics (every fixed step): pending Starts, FixedUpdate, then the trigger callbacks;
//  - ComponentUpdate: pending Starts, then Update;
//  - ComponentLateUpdate: the animation update (animators and legacy animations, then particle
//    systems on scaled time, then audio sources on real frame time), then pending Starts and LateUpdate,
//    then the canvas update (root canvases placed, the layout pass), then the render pipeline's
//    features are told the cameras they render for;
//  - Input: the input frame starts (the input system: deltas back to zero, lifted touches freed);
//    the platform events then feed the devices and the actions call back.
//  - DestroyObjects: cameras note how far they moved (their velocity), then objects destroyed this
//    frame go away.
// The newest live runtime of the thread is Runtime::Current(), which the engine's static entry points
// (GameObject::Create, Physics, Application, LayerMask) use.
// Destroying the runtime unloads every scene (OnDisable and OnDestroy run) and frees everything.
class Runtime {
public:
    explicit Runtime(FrameLoop& loop, RuntimeOptions options = {}, PlatformEvents* platformEvents = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent();

    FrameLoop& Loop() const { return loop_; }
    const RuntimeOptions& Options() const { return options_; }

    Lifecycle& GetLifecycle() { return *lifecycle_; }
    TagsAndLayers& GetTagsAndLayers() { return *tagsAndLayers_; }
    SceneManager& GetSceneManager() { return *sceneManager_; }
    PhysicsScene& GetPhysicsScene() { return *physics_; }
    PhysicsScene2D& GetPhysicsScene2D() { return *physics2D_; }
    ApplicationState& GetApplication() { return *application_; }
    // The device: operating system, model, battery, processor, graphics, clipboard.
    DeviceInfo& GetDevice() { return *device_; }
    TemplateLibrary& GetTemplates() { return *templates_; }
    // Materials, sprites, clips, controllers, mixers of the content pack by key.
    AssetLibrary& GetAssets() { return *assets_; }
    // Quality levels, global shader keywords and properties.
    GraphicsState& GetGraphics() { return *graphics_; }
    // The renderer of each quality level and its features.
    RenderPipeline& GetRenderPipeline() { return *pipeline_; }
    // Animators and legacy animations.
    AnimationSystem& GetAnimation() { return *animation_; }
    // Locales, the selected one, string tables.
    LocalizationSettings& GetLocalization() { return *localization_; }
    ParticleSimulation& GetParticles() { return *particles_; }
    // Audio sources, the listener, its volume and pause.
    AudioSystem& GetAudio() { return *audio_; }
    // The device's screen: size, safe area, orientation.
    ScreenState& GetScreen() { return *screen_; }
    CameraRegistry& GetCameras() { return *cameras_; }
    // Input devices and the actions bound to them.
    InputSystem& GetInput() { return *input_; }
    // Canvases, raycasters, event systems.
    UiSystem& GetUi() { return *ui_; }
    // For the dependency-injection container (Container::SetObjectModel).
    std::shared_ptr<EngineObjectModel> GetObjectModel() const { return objectModel_; }

    // Reads ProjectSettings.json (tags, layers, physics, the scenes of the build, quality levels,
    // localization, screen, device); a missing file
    // leaves the defaults. A bad file throws FormatException naming it.
    void LoadProjectSettings(const std::filesystem::path& file);

private:
    void OnPlatformEvent(const PlatformEvent& event);

    FrameLoop& loop_;
    RuntimeOptions options_;
    Runtime* previous_;
    std::unique_ptr<TagsAndLayers> tagsAndLayers_;
    std::unique_ptr<Lifecycle> lifecycle_;
    std::unique_ptr<PhysicsScene> physics_;
    std::unique_ptr<PhysicsScene2D> physics2D_;
    std::unique_ptr<ApplicationState> application_;
    std::unique_ptr<DeviceInfo> device_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<AssetLibrary> assets_;
    std::unique_ptr<GraphicsState> graphics_;
    std::unique_ptr<RenderPipeline> pipeline_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<LocalizationSettings> localization_;
    std::unique_ptr<ParticleSimulation> particles_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<ScreenState> screen_;
    std::unique_ptr<CameraRegistry> cameras_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<SceneManager> sceneManager_;
    std::shared_ptr<EngineObjectModel> objectModel_;
    PlatformEvents* platformEvents_ = nullptr;
    EventSubscription platformSubscription_;
    SlotRegistration contentSlot_;
    SlotRegistration physicsSlot_;
    SlotRegistration updateSlot_;
    SlotRegistration lateUpdateSlot_;
    SlotRegistration destroySlot_;
};

}  // namespace Kestrel::Engine
