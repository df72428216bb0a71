#pragma once

#include <memory>

#include "platform/di/MemoryPool.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel {
class IGraphicsFidelity;
}

namespace Kestrel::Engine {
class RendererData;
}

namespace Cobbleton::Ui {
class ScreenFadeRenderFeature;
class ScreenFadeSettings;
}  // namespace Cobbleton::Ui

namespace Cobbleton::Fx {

// The size of a pool: made with `initialSize` items, keeping at most `maxSize` idle ones; it grows
// one item at a time.
struct VFXPoolSettings {
    int initialSize = 0;
    int maxSize = 0;

    Kestrel::Di::MemoryPoolSettings ToSettings() const;
    static void DeclareFields(Kestrel::Engine::FieldList<VFXPoolSettings>& fields);
};

// The boot scene's effects installer: the pools of attack telegraphs, particle systems and
// customizable effects (under one pool root), the effect player and the prewarmer; then the
// fullscreen fade: IScreenFade (looked up anew at each injection in the renderer of the current
// graphics fidelity), the fade settings and the awaiter factory.
class VFXInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<VFXInstaller>& fields);

    void InstallBindings(Kestrel::Di::Container& c) override;

    // The first ScreenFadeRenderFeature of the renderer for the mode (empty slots skipped); throws
    // when the renderer has none.
    static std::shared_ptr<Ui::ScreenFadeRenderFeature> FindScreenFade(const Kestrel::Engine::RendererData* lowQuality,
                                                                       const Kestrel::Engine::RendererData* highQuality,
                                                                       bool isLowFidelityMode);

    std::shared_ptr<Kestrel::Engine::RendererData> rendererDataLowQuality;
    std::shared_ptr<Kestrel::Engine::RendererData> rendererDataHighQuality;
    std::shared_ptr<Ui::ScreenFadeSettings> screenFadeSettings;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> particlePoolRoot;
    VFXPoolSettings skillFillSettings{1, 15};
    VFXPoolSettings particlePoolSettings{5, 15};
    VFXPoolSettings vfxPoolSettings{1, 2};
};

// Registers the effects' scene components and settings classes (and the fade's renderer feature).
void RegisterFxComponents();

}  // namespace Cobbleton::Fx
