#pragma once

#include <memory>

#include "platform/engine/injection/InstallerBehaviour.h"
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

// The boot scene's effects installer. For now it carries the fullscreen fade: IScreenFade (looked up
// anew at each injection in the renderer of the current graphics fidelity), the fade settings and
// the awaiter factory.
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
};

// Registers the effects' scene components and settings classes (and the fade's renderer feature).
void RegisterFxComponents();

}  // namespace Cobbleton::Fx
