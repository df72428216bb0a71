#include "platform/engine/app/Runtime.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/base/Exceptions.h"
#include "platform/engine/animation/AnimationSystem.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/DeviceInfo.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/camera/Screen.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/Lifecycle.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/particles/ParticleSimulation.h"
#include "platform/engine/physics/Physics2D.h"
#include "platform/engine/physics/PhysicsScene.h"
#include "platform/engine/rendering/GraphicsState.h"
#include "platform/engine/rendering/RenderPipeline.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/json/ContentJson.h"

namespace Kestrel::Engine {

namespace {

thread_local Runtime* currentRuntime = nullptr;

class SettingsContext final : public FieldReadContext {
public:
    explicit SettingsContext(std::string source) : source_(std::move(source)) {}
    Object* ResolveLocal(std::int64_t) const override { return nullptr; }
    GameObject& ResolveTemplate(std::string_view) const override {
        throw InvalidOperationException("Project settings hold no references");
    }
    std::string Where() const override { return source_; }

private:
    std::string source_;
};

}  // namespace

Runtime::Runtime(FrameLoop& loop, RuntimeOptions options, PlatformEvents* platformEvents)
    : loop_(loop),
      options_(std::move(options)),
      previous_(currentRuntime),
      tagsAndLayers_(std::make_unique<TagsAndLayers>()),
      lifecycle_(std::make_unique<Lifecycle>(*this)),
      physics_(std::make_unique<PhysicsScene>(*this)),
      physics2D_(std::make_unique<PhysicsScene2D>()),
      application_(std::make_unique<ApplicationState>(*this, options_)),
      device_(std::make_unique<DeviceInfo>()),
      templates_(std::make_unique<TemplateLibrary>(*this)),
      assets_(std::make_unique<AssetLibrary>(options_.contentDir)),
      graphics_(std::make_unique<GraphicsState>()),
      pipeline_(std::make_unique<RenderPipeline>(*graphics_)),
      animation_(std::make_unique<AnimationSystem>()),
      localization_(std::make_unique<LocalizationSettings>(options_.contentDir, options_.systemLanguage)),
      particles_(std::make_unique<ParticleSimulation>()),
      audio_(std::make_unique<AudioSystem>()),
      screen_(std::make_unique<ScreenState>()),
      cameras_(std::make_unique<CameraRegistry>()),
      input_(std::make_unique<InputSystem>(loop, platformEvents)),
      ui_(std::make_unique<UiSystem>()),
      sceneManager_(std::make_unique<SceneManager>(*this)),
      objectModel_(std::make_shared<EngineObjectModel>(*this)),
      platformEvents_(platformEvents) {
    currentRuntime = this;
    device_->systemLanguage = std::string(LanguageNameOf(options_.systemLanguage));
    if (!options_.contentDir.empty()) {
        LoadProjectSettings(options_.contentDir / "ProjectSettings.json");
    }
    if (platformEvents_ != nullptr) {
        platformSubscription_ =
            platformEvents_->OnEvent().Add([this](const PlatformEvent& event) { OnPlatformEvent(event); });
    }
    contentSlot_ = loop_.Register(FrameSlot::Content, [this] { sceneManager_->ProcessOperations(); });
    physicsSlot_ = loop_.Register(FrameSlot::Physics, [this] {
        lifecycle_->RunFixedUpdate();
        physics_->Simulate(loop_.Time().FixedDeltaTime());
    });
    updateSlot_ = loop_.Register(FrameSlot::ComponentUpdate, [this] { lifecycle_->RunUpdate(); });
    lateUpdateSlot_ = loop_.Register(FrameSlot::ComponentLateUpdate, [this] {
        const Time& time = loop_.Time();
        animation_->Update(time.DeltaTime(), time.UnscaledDeltaTime());
        particles_->Update(time.DeltaTime(), time.UnscaledDeltaTime());
        audio_->Update(time.UnscaledDeltaTime());
        lifecycle_->RunLateUpdate();
        ui_->UpdateCanvases();
        pipeline_->Render(cameras_->Cameras());
    });
    destroySlot_ = loop_.Register(FrameSlot::DestroyObjects, [this] {
        cameras_->TrackVelocities(loop_.Time().DeltaTime());
        lifecycle_->ProcessDestroyQueue();
        lifecycle_->FlushGraveyard();
    });
}

Runtime::~Runtime() {
    contentSlot_.Reset();
    physicsSlot_.Reset();
    updateSlot_.Reset();
    lateUpdateSlot_.Reset();
    destroySlot_.Reset();
    if (platformEvents_ != nullptr) {
        platformEvents_->OnEvent().Remove(platformSubscription_);
    }
    // Objects go with their callbacks while every service is still there.
    sceneManager_->UnloadAll();
    lifecycle_->ProcessDestroyQueue();
    templates_->Clear();
    lifecycle_->FlushGraveyard();
    if (currentRuntime == this) {
        currentRuntime = previous_;
    }
}

Runtime& Runtime::Current() {
    if (currentRuntime == nullptr) {
        throw InvalidOperationException("No engine runtime exists on this thread");
    }
    return *currentRuntime;
}

Runtime* Runtime::TryCurrent() {
    return currentRuntime;
}

void Runtime::OnPlatformEvent(const PlatformEvent& event) {
    if (const auto* focus = std::get_if<FocusEvent>(&event)) {
        application_->SetFocus(focus->hasFocus);
    } else if (const auto* pause = std::get_if<PauseEvent>(&event)) {
        application_->SetPaused(pause->paused);
    }
}

void Runtime::LoadProjectSettings(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string source = file.filename().string();
    const nlohmann::json json = Json::ParseContent(buffer.str(), source);
    const SettingsContext context(source);
    const FieldValue root(&json, context, "");
    root.ExpectOnly({"layers", "tags", "physics", "scenes", "quality", "localization", "screen", "device"});
    if (root.Has("device")) {
        device_->Read(root["device"]);
    }
    if (root.Has("layers")) {
        root["layers"].ForEachMember([&](std::string_view key, const FieldValue& name) {
            int layer = -1;
            const auto result = std::from_chars(key.data(), key.data() + key.size(), layer);
            if (result.ec != std::errc() || result.ptr != key.data() + key.size()) {
                name.Fail("a layer is keyed by its number 0..31");
            }
            try {
                tagsAndLayers_->SetLayerName(layer, name.AsString());
            } catch (const ArgumentException& error) {
                name.Fail(error.what());
            }
        });
    }
    if (root.Has("tags")) {
        std::vector<std::string> tags;
        root["tags"].Read(tags);
        for (auto& tag : tags) {
            tagsAndLayers_->AddTag(std::move(tag));
        }
    }
    if (root.Has("physics")) {
        const FieldValue physics = root["physics"];
        physics.ExpectOnly({"gravity", "queriesHitTriggers", "gridCellSize", "ignoreLayerCollisions"});
        if (physics.Has("gravity")) {
            Vector3 gravity;
            physics["gravity"].Read(gravity);
            physics_->SetGravity(gravity);
        }
        if (physics.Has("queriesHitTriggers")) {
            physics_->SetQueriesHitTriggers(physics["queriesHitTriggers"].AsBool());
        }
        if (physics.Has("gridCellSize")) {
            const FieldValue size = physics["gridCellSize"];
            if (!(size.AsDouble() > 0)) {
                size.Fail("must be positive");
            }
            physics_->SetCellSize(size.AsFloat());
        }
        if (physics.Has("ignoreLayerCollisions")) {
            const FieldValue pairs = physics["ignoreLayerCollisions"];
            for (std::size_t i = 0; i < pairs.Size(); ++i) {
                const FieldValue pair = pairs[i];
                if (pair.Size() != 2) {
                    pair.Fail("expected a pair of layer names");
                }
                int layers[2];
                for (std::size_t j = 0; j < 2; ++j) {
                    const std::string name = pair[j].AsString();
                    layers[j] = tagsAndLayers_->NameToLayer(name);
                    if (layers[j] < 0) {
                        pair[j].Fail(fmt::format("unknown layer \"{}\"", name));
                    }
                }
                physics_->IgnoreLayerCollision(layers[0], layers[1], true);
            }
        }
    }
    if (root.Has("quality")) {
        const FieldValue quality = root["quality"];
        quality.ExpectOnly({"levels", "current", "renderers"});
        std::vector<std::string> levels;
        quality["levels"].Read(levels);
        if (levels.empty()) {
            quality["levels"].Fail("the project needs at least one quality level");
        }
        const int current =
            quality.Has("current")
                ? static_cast<int>(quality["current"].AsInt(0, static_cast<std::int64_t>(levels.size()) - 1))
                : static_cast<int>(levels.size()) - 1;
        if (quality.Has("renderers")) {
            std::vector<std::string> renderers;
            quality["renderers"].Read(renderers);
            if (renderers.size() > levels.size()) {
                quality["renderers"].Fail("one renderer per quality level at most");
            }
            pipeline_->SetRendererKeys(std::move(renderers));
        }
        graphics_->SetQualityLevels(std::move(levels), current);
    }
    if (root.Has("localization")) {
        const FieldValue localization = root["localization"];
        localization.ExpectOnly({"locales", "projectLocale"});
        std::vector<Locale> locales;
        const FieldValue list = localization["locales"];
        for (std::size_t i = 0; i < list.Size(); ++i) {
            list[i].ExpectOnly({"code", "name"});
            const std::string code = list[i]["code"].AsString();
            locales.push_back({code, list[i].Has("name") ? list[i]["name"].AsString() : code});
        }
        const std::string project = localization.Has("projectLocale")
                                        ? localization["projectLocale"].AsString()
                                        : (locales.empty() ? "" : locales[0].code);
        try {
            localization_->Configure(std::move(locales), project);
        } catch (const ArgumentException& error) {
            localization.Fail(error.what());
        }
    }
    if (root.Has("screen")) {
        const FieldValue screen = root["screen"];
        screen.ExpectOnly({"width", "height", "dpi", "orientation", "safeArea"});
        const int width =
            screen.Has("width") ? static_cast<int>(screen["width"].AsInt(1, 16384)) : screen_->Width();
        const int height =
            screen.Has("height") ? static_cast<int>(screen["height"].AsInt(1, 16384)) : screen_->Height();
        screen_->SetResolution(width, height);
        if (screen.Has("dpi")) {
            screen_->SetDpi(screen["dpi"].AsFloat());
        }
        if (screen.Has("orientation")) {
            ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
            screen["orientation"].Read(orientation);
            screen_->SetOrientation(orientation);
        }
        if (screen.Has("safeArea")) {
            Rect area;
            screen["safeArea"].Read(area);
            screen_->SetSafeArea(area);
        }
    }
    if (root.Has("scenes")) {
        std::vector<std::string> scenes;
        root["scenes"].Read(scenes);
        sceneManager_->SetBuildScenes(std::move(scenes));
    }
}

}  // namespace Kestrel::Engine
