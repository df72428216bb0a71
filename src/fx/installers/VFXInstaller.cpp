#include "fx/installers/VFXInstaller.h"

#include "camera/IGraphicsFidelity.h"
#include "core/assets/DataAssetFields.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/rendering/RenderPipeline.h"
#include "ui/fade/IScreenFade.h"
#include "ui/fade/ScreenFadeRenderFeature.h"
#include "ui/fade/ScreenFadeSettings.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Fx {

void VFXInstaller::DeclareFields(Kestrel::Engine::FieldList<VFXInstaller>& fields) {
    fields.Add("rendererDataLowQuality", &VFXInstaller::rendererDataLowQuality)
        .Add("rendererDataHighQuality", &VFXInstaller::rendererDataHighQuality)
        .Add("screenFadeSettings", &VFXInstaller::screenFadeSettings);
}

std::shared_ptr<Ui::ScreenFadeRenderFeature> VFXInstaller::FindScreenFade(
    const Kestrel::Engine::RendererData* lowQuality, const Kestrel::Engine::RendererData* highQuality,
    bool isLowFidelityMode) {
    const Kestrel::Engine::RendererData* renderer = isLowFidelityMode ? lowQuality : highQuality;
    if (renderer != nullptr) {
        if (auto feature = renderer->Find<Ui::ScreenFadeRenderFeature>()) {
            return feature;
        }
    }
    const std::string name = renderer != nullptr ? renderer->Name() : std::string("(нет рендерера)");
    throw Kestrel::InvalidOperationException("Необходимо добавить ScreenFadeRenderFeature в текущий рендерер " + name);
}

void VFXInstaller::InstallBindings(Kestrel::Di::Container& c) {
    // The effect player's bindings join here, with it.
    c.Bind<Ui::IScreenFade>()
        .FromMethod([low = rendererDataLowQuality, high = rendererDataHighQuality](Kestrel::Di::InjectContext& ctx) {
            const auto fidelity = ctx.Resolve<Kestrel::IGraphicsFidelity>();
            return std::static_pointer_cast<Ui::IScreenFade>(
                FindScreenFade(low.get(), high.get(), fidelity->IsLowFidelityMode()));
        })
        .AsTransient();
    c.BindInstance(screenFadeSettings);
    c.BindFactory<Ui::ScreenFadeAwaiter::Factory>().AsSingle();
    // Callers take the awaiter factory by its interface.
    c.Bind<Kestrel::Di::IFactory<Ui::ScreenFadeAwaiter>>().To<Ui::ScreenFadeAwaiter::Factory>().FromResolve().AsCached();
}

void RegisterFxComponents() {
    Kestrel::Engine::RegisterComponent<VFXInstaller>("VFXInstaller");
    Ui::ScreenFadeRenderFeature::Register();
}

}  // namespace Cobbleton::Fx
