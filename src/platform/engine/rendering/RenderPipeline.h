#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {

class Camera;
class FieldValue;
class GraphicsState;

// A feature of a renderer: what the render pipeline adds to a camera's drawing (a full-screen pass,
// an outline). Nothing is drawn; a feature switched on is asked for each camera the pipeline renders
// and keeps the cameras it would have drawn on this frame.
class ScriptableRendererFeature {
public:
    virtual ~ScriptableRendererFeature() = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool IsActive() const { return isActive_; }
    void SetActive(bool active) { isActive_ = active; }

    // Whether the feature draws on `camera`; asked only while it is active. The base draws on all.
    virtual bool ShouldRender(const Camera& camera) const;
    // The cameras it drew on in the last rendered frame, in rendering order.
    const std::vector<Ref<Camera>>& RenderedCameras() const { return renderedCameras_; }
    bool RendersFor(const Camera& camera) const;

    // The editor fields beyond "name" and "isActive": a feature class with settings reads them here
    // (an unknown field fails).
    virtual void ReadFields(const FieldValue& fields);
    // Called once its fields are read (or by code that made it): makes what it draws with.
    virtual void Create() {}
    // Its passes for `camera`, set up and executed after the camera's post-processing; called for
    // each camera it renders for, right after the camera is noted.
    virtual void AddRenderPasses(const Camera& camera);

private:
    friend class RenderPipeline;

    std::string name_;
    bool isActive_ = true;
    std::vector<Ref<Camera>> renderedCameras_;
};

// The renderer of one graphics fidelity (quality level): its features in order, where a slot may be
// empty (null). From a JSON asset (<pack>/renderers/<key>.json):
//     {"features": [{"type": "FullscreenFade", "name": "Fade", "isActive": true, "fields": {...}}, null]}
// whose types are registered feature classes.
class RendererData {
public:
    static constexpr std::string_view AssetFolder = "renderers";
    static std::shared_ptr<RendererData> FromJson(std::string_view text, std::string_view source,
                                                  std::string_view name);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::vector<std::shared_ptr<ScriptableRendererFeature>>& Features() const { return features_; }
    void AddFeature(std::shared_ptr<ScriptableRendererFeature> feature) {
        features_.push_back(std::move(feature));
    }
    // The first feature of class T; null when there is none.
    template <class T>
    std::shared_ptr<T> Find() const {
        for (const auto& feature : features_) {
            if (auto found = std::dynamic_pointer_cast<T>(feature); found != nullptr) {
                return found;
            }
        }
        return nullptr;
    }

    // Feature classes by the type name renderer files use. Registering a name again replaces it.
    template <class T>
    static void RegisterFeature(std::string type) {
        RegisterFeatureFactory(std::move(type), [] { return std::make_shared<T>(); });
    }
    static void RegisterFeatureFactory(std::string type,
                                       std::function<std::shared_ptr<ScriptableRendererFeature>()> make);

private:
    std::string name_;
    std::vector<std::shared_ptr<ScriptableRendererFeature>> features_;
};

// The render pipeline: one renderer per quality level (ProjectSettings.json "quality"."renderers",
// keys of renderer assets in level order, read when first used). After the late update of every
// frame it renders each enabled camera of an active object, in the order they were enabled, with the
// current level's renderer: every active feature that should render for the camera notes it.
class RenderPipeline {
public:
    explicit RenderPipeline(GraphicsState& graphics) : graphics_(graphics) {}

    // The renderer of each level, by index; a level without one renders no features.
    void SetRenderer(int qualityLevel, std::shared_ptr<RendererData> renderer);
    void SetRendererKeys(std::vector<std::string> keys) { keys_ = std::move(keys); }
    // The current level's renderer (loaded from its key on first use); null when it has none.
    // A missing or bad renderer file throws as the asset library does.
    RendererData* CurrentRenderer();
    RendererData* RendererOf(int qualityLevel);

    void Render(const std::vector<Camera*>& cameras);

private:
    GraphicsState& graphics_;
    std::vector<std::string> keys_;
    std::vector<std::shared_ptr<RendererData>> renderers_;
};

}  // namespace Kestrel::Engine
