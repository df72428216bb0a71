#pragma once

#include <memory>
#include <vector>

#include "platform/engine/objects/Ref.h"
#include "platform/engine/rendering/RenderPipeline.h"
#include "ui/fade/IScreenFade.h"

namespace Kestrel::Engine {
class Camera;
class Material;
}  // namespace Kestrel::Engine

namespace Cobbleton::Ui {

class ScreenFadeSettings;

// The full-screen pass after post-processing: draws the camera's picture through the fade material
// with "_NormalizedFloat". Headless, executing keeps what it drew on and with which value.
class ScreenFadePass {
public:
    explicit ScreenFadePass(std::shared_ptr<Kestrel::Engine::Material> material) : material(std::move(material)) {}

    static int NormalizedFloatId();

    // Runs only for a game camera and with a material.
    void Execute(const Kestrel::Engine::Camera& camera);

    float normalizedValue = 1;
    const std::shared_ptr<Kestrel::Engine::Material>& Material() const { return material; }
    // The camera and the value of the last execution.
    const Kestrel::Engine::Camera* LastCamera() const { return lastCamera.Get(); }
    float LastValue() const { return lastValue; }
    int ExecutionCount() const { return executions; }

private:
    std::shared_ptr<Kestrel::Engine::Material> material;
    Kestrel::Engine::Ref<const Kestrel::Engine::Camera> lastCamera;
    float lastValue = 1;
    int executions = 0;
};

// The renderer feature that is the fullscreen fade. Every fade runs on one tween id, the feature's
// own, so a new fade or a stop replaces the running one.
class ScreenFadeRenderFeature final : public Kestrel::Engine::ScriptableRendererFeature, public IScreenFade {
public:
    enum class FadeType { None = 0, In = 1, Out = 2, Static = 3 };

    // Registers the feature class for renderer files as "ScreenFadeRenderFeature".
    static void Register();

    ScreenFadeRenderFeature();
    ~ScreenFadeRenderFeature() override;

    // Makes the material and the pass (the renderer file's reading calls it after the fields).
    void Create() override;

    Kestrel::Task<> FadeOut(float duration, Kestrel::CancellationToken token) override;
    Kestrel::Task<> FadeIn(float duration, Kestrel::CancellationToken token) override;
    void Disable() override;
    void BlackenScreen() override;

    bool ShouldRender(const Kestrel::Engine::Camera& camera) const override;
    void ReadFields(const Kestrel::Engine::FieldValue& fields) override;
    // Sets up and executes the pass on the camera.
    void AddRenderPasses(const Kestrel::Engine::Camera& camera) override;

    FadeType GetFadeType() const { return fadeType; }
    float NormalizedValue() const;
    ScreenFadePass* Pass() const { return screenFadePass.get(); }
    const void* TweenId() const { return this; }

    std::shared_ptr<ScreenFadeSettings> settings;
    bool realtimeUpdate = false;
    float normalizedValue = 1;

private:
    Kestrel::Task<> FadeAsync(float duration, bool isFadeOut, Kestrel::CancellationToken token);
    const ScreenFadeSettings& Settings() const;

    std::unique_ptr<ScreenFadePass> screenFadePass;
    std::shared_ptr<Kestrel::Engine::Material> material;
    FadeType fadeType = FadeType::None;
};

}  // namespace Cobbleton::Ui
