/*
 * Builds renderers from JSON through factories registered by feature type, keeps one renderer for
 * each quality level, and runs the current level's features for the frame's cameras. Factories
 * must be registered before a renderer that names them is read. A level's renderer is loaded from
 * its key on first use and then kept. Render records on each feature the cameras it was used for,
 * which RendersFor answers from until the next Render clears them.
 */
#include "platform/engine/rendering/RenderPipeline.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/rendering/GraphicsState.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

namespace {

using FeatureFactory = std::function<std::shared_ptr<ScriptableRendererFeature>()>;

// A static inside the function is built on first use, so factories can be registered even while
// other globals are still being initialized.
std::map<std::string, FeatureFactory, std::less<>>& FeatureFactories() {
    static std::map<std::string, FeatureFactory, std::less<>> factories;
    return factories;
}

}  // namespace

bool ScriptableRendererFeature::ShouldRender(const Camera&) const {
    return true;
}

bool ScriptableRendererFeature::RendersFor(const Camera& camera) const {
    // Compares identity, so another camera with the same settings does not match.
    return std::any_of(renderedCameras_.begin(), renderedCameras_.end(),
                       [&](const Ref<Camera>& rendered) { return rendered.Get() == &camera; });
}

// Accepts no fields by default; a feature that has settings overrides this to read them.
void ScriptableRendererFeature::ReadFields(const FieldValue& fields) {
    fields.ExpectOnly({});
}

void ScriptableRendererFeature::AddRenderPasses(const Camera&) {}

void RendererData::RegisterFeatureFactory(std::string type, FeatureFactory make) {
    // Registering a type again replaces its factory; features already made stay as they are.
    FeatureFactories().insert_or_assign(std::move(type), std::move(make));
}

std::shared_ptr<RendererData> RendererData::FromJson(std::string_view text, std::string_view source,
                                                     std::string_view name) {
    auto renderer = std::make_shared<RendererData>();
    renderer->name_ = std::string(name);
    ReadAssetJson(text, source, [&](const FieldValue& root) {
        root.ExpectOnly({"features"});
        if (!root.Has("features")) {
            return;
        }
        const FieldValue features = root["features"];
        if (!features.IsArray()) {
            features.Fail("expected an array, got " + features.KindName());
        }
        for (std::size_t i = 0; i < features.Size(); ++i) {
            const FieldValue entry = features[i];
            if (entry.IsNull()) {
                // A null entry keeps its place, so later features hold the same positions as in
                // the JSON. Code that walks the list must therefore test for null.
                renderer->features_.push_back(nullptr);
                continue;
            }
            entry.ExpectOnly({"type", "name", "isActive", "fields"});
            const std::string type = entry["type"].AsString();
            const auto factory = FeatureFactories().find(type);
            if (factory == FeatureFactories().end()) {
                entry["type"].Fail(fmt::format("no renderer feature \"{}\" is registered", type));
            }
            auto feature = factory->second();
            feature->SetName(entry.Has("name") ? entry["name"].AsString() : type);
            if (entry.Has("isActive")) {
                feature->SetActive(entry["isActive"].AsBool());
            }
            if (entry.Has("fields")) {
                feature->ReadFields(entry["fields"]);
            }
            // Runs after the name, active flag and fields are set, so that a feature can use them
            // while creating what it needs.
            feature->Create();
            renderer->features_.push_back(std::move(feature));
        }
    });
    return renderer;
}

void RenderPipeline::SetRenderer(int qualityLevel, std::shared_ptr<RendererData> renderer) {
    if (qualityLevel < 0) {
        return;
    }
    const auto level = static_cast<std::size_t>(qualityLevel);
    // Skipped levels are filled with null: setting level 3 on an empty list makes four slots, the
    // first three null.
    if (renderers_.size() <= level) {
        renderers_.resize(level + 1);
    }
    renderers_[level] = std::move(renderer);
}

RendererData* RenderPipeline::RendererOf(int qualityLevel) {
    if (qualityLevel < 0) {
        return nullptr;
    }
    const auto level = static_cast<std::size_t>(qualityLevel);
    // A renderer already set or loaded wins over the key.
    if (level < renderers_.size() && renderers_[level]) {
        return renderers_[level].get();
    }
    if (level < keys_.size() && !keys_[level].empty()) {
        auto loaded = CurrentAssets().Load<RendererData>(keys_[level]);
        // Stored so that the next call finds it. The list then shares ownership, which keeps the
        // returned raw pointer valid until the slot is replaced.
        SetRenderer(qualityLevel, loaded);
        return loaded.get();
    }
    return nullptr;
}

RendererData* RenderPipeline::CurrentRenderer() {
    return RendererOf(graphics_.QualityLevel());
}

void RenderPipeline::Render(const std::vector<Camera*>& cameras) {
    if (renderers_.empty() && keys_.empty()) {
        return;
    }
    // Fetched before the loop below, because a first load can resize the list that the loop walks.
    RendererData* renderer = CurrentRenderer();
    // Features of every level forget last frame's cameras, so a switched-off level keeps none.
    for (const auto& data : renderers_) {
        if (data) {
            for (const auto& feature : data->Features()) {
                if (feature) {
                    feature->renderedCameras_.clear();
                }
            }
        }
    }
    // Comes after the clearing, so a level without a renderer leaves no cameras recorded from the
    // last frame.
    if (renderer == nullptr) {
        return;
    }
    for (Camera* camera : cameras) {
        if (camera == nullptr || !camera->IsActiveAndEnabled()) {
            continue;
        }
        for (const auto& feature : renderer->Features()) {
            if (feature && feature->IsActive() && feature->ShouldRender(*camera)) {
                // Recorded before the passes are added, so RendersFor is already true for this
                // camera inside AddRenderPasses.
                feature->renderedCameras_.emplace_back(camera);
                feature->AddRenderPasses(*camera);
            }
        }
    }
}

}  // namespace Kestrel::Engine
