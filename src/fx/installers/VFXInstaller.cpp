/*
 * Wires up the effects: pools, player, prewarmer and fullscreen fade. The scene fields are read
 * while bindings are installed, and the pool factories capture the converted sizes and the pool
 * root, so changing those fields afterwards does not reach the pools. The three pool managers are
 * created eagerly as single instances, while the fade is looked up at each resolve because the
 * graphics fidelity picks the renderer. RegisterFxComponents makes the installer and the effect
 * components known by name, which has to happen before a scene that holds them is loaded.
 */
#include "fx/installers/VFXInstaller.h"

#include "camera/IGraphicsFidelity.h"
#include "combat/AttackFillDrawer.h"
#include "fx/VFX.h"
#include "fx/VFXAnimationInvoker.h"
#include "fx/VFXPlayer.h"
#include "fx/pools/VFXPools.h"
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
        .Add("screenFadeSettings", &VFXInstaller::screenFadeSettings)
        .Add("particlePoolRoot", &VFXInstaller::particlePoolRoot)
        .Add("skillFillSettings", &VFXInstaller::skillFillSettings)
        .Add("particlePoolSettings", &VFXInstaller::particlePoolSettings)
        .Add("vfxPoolSettings", &VFXInstaller::vfxPoolSettings);
}

// Copies both sizes and fixes the growth to one item at a time. The default skillFillSettings{1,
// 15} gives InitialSize 1 and MaxSize 15.
Kestrel::Di::MemoryPoolSettings VFXPoolSettings::ToSettings() const {
    Kestrel::Di::MemoryPoolSettings settings;
    settings.InitialSize = initialSize;
    settings.MaxSize = maxSize;
    settings.ExpandMethod = Kestrel::Di::PoolExpandMethod::OneAtATime;
    return settings;
}

void VFXPoolSettings::DeclareFields(Kestrel::Engine::FieldList<VFXPoolSettings>& fields) {
    fields.Add("initialSize", &VFXPoolSettings::initialSize).Add("maxSize", &VFXPoolSettings::maxSize);
}

std::shared_ptr<Ui::ScreenFadeRenderFeature> VFXInstaller::FindScreenFade(
    const Kestrel::Engine::RendererData* lowQuality, const Kestrel::Engine::RendererData* highQuality,
    bool isLowFidelityMode) {
    // Only the renderer of the current mode is searched: a fade feature present in the other one
    // does not help, and the call throws.
    const Kestrel::Engine::RendererData* renderer = isLowFidelityMode ? lowQuality : highQuality;
    if (renderer != nullptr) {
        if (auto feature = renderer->Find<Ui::ScreenFadeRenderFeature>()) {
            return feature;
        }
    }
    // The renderer may be null here, so the message falls back to a placeholder instead of reading
    // its name.
    const std::string name = renderer != nullptr ? renderer->Name() : std::string("(нет рендерера)");
    throw Kestrel::InvalidOperationException("Необходимо добавить ScreenFadeRenderFeature в текущий рендерер " + name);
}

void VFXInstaller::InstallBindings(Kestrel::Di::Container& c) {
    // Without a root object the pools get a null parent. The factories below capture this raw
    // pointer, so the root must still exist when they run.
    Kestrel::Engine::Transform* poolRoot =
        particlePoolRoot.Get() != nullptr ? &particlePoolRoot.Get()->GetTransform() : nullptr;
    using DrawerPools = Helpers::ComponentPoolManager<Combat::AttackFillDrawer>;
    // Bound to IDisposable as well, so the pools can be reached for disposal through that
    // interface. NonLazy creates the manager without waiting for its first use.
    c.BindInterfacesAndSelfTo<DrawerPools, Kestrel::IDisposable>()
        .FromMethod([settings = skillFillSettings.ToSettings(), poolRoot](Kestrel::Di::InjectContext& ctx) {
            return std::make_shared<DrawerPools>(ctx.Resolve<Kestrel::Di::Instantiator>(), settings, poolRoot);
        })
        .AsSingle()
        .NonLazy();
    c.BindInterfacesAndSelfTo<ParticleSystemPoolManager, Kestrel::IDisposable>()
        .FromMethod([settings = particlePoolSettings.ToSettings(), poolRoot](Kestrel::Di::InjectContext& ctx) {
            return std::make_shared<ParticleSystemPoolManager>(ctx.Resolve<Kestrel::Di::Instantiator>(), settings,
                                                               poolRoot);
        })
        .AsSingle()
        .NonLazy();
    // Same pattern with its own sizes: the defaults are 1 initial item and at most 2 idle ones,
    // against 5 and 15 for plain particle systems.
    c.Bind<VFXPoolManager>()
        .FromMethod([settings = vfxPoolSettings.ToSettings(), poolRoot](Kestrel::Di::InjectContext& ctx) {
            return std::make_shared<VFXPoolManager>(ctx.Resolve<Kestrel::Di::Instantiator>(), settings, poolRoot);
        })
        .AsSingle()
        .NonLazy();
    c.Bind<IVFXPlayer>().To<VFXPlayer>().AsSingle();
    c.Bind<IVFXPrewarmer>().To<VfxPoolPrewarmer>().AsSingle();
    // The lambda holds both renderer assets by shared pointer, so they outlive the installer if
    // need be. Being transient, the binding runs again for each resolve and follows a change of
    // fidelity, but an object that was already given a fade keeps the one it has. A missing
    // feature therefore throws at resolve time, not during installation.
    c.Bind<Ui::IScreenFade>()
        .FromMethod([low = rendererDataLowQuality, high = rendererDataHighQuality](Kestrel::Di::InjectContext& ctx) {
            const auto fidelity = ctx.Resolve<Kestrel::IGraphicsFidelity>();
            return std::static_pointer_cast<Ui::IScreenFade>(
                FindScreenFade(low.get(), high.get(), fidelity->IsLowFidelityMode()));
        })
        .AsTransient();
    c.BindInstance(screenFadeSettings);
    // The factory is a single instance, and the interface binding below resolves to it rather than
    // making a second one.
    c.BindFactory<Ui::ScreenFadeAwaiter::Factory>().AsSingle();
    // Callers take the awaiter factory by its interface.
    c.Bind<Kestrel::Di::IFactory<Ui::ScreenFadeAwaiter>>().To<Ui::ScreenFadeAwaiter::Factory>().FromResolve().AsCached();
}

// Registers VFXInstaller and VFX under these names and leaves the animation invoker and the fade
// feature to their own registration functions.
void RegisterFxComponents() {
    Kestrel::Engine::RegisterComponent<VFXInstaller>("VFXInstaller");
    Kestrel::Engine::RegisterComponent<VFX>("VFX");
    RegisterVFXAnimationInvoker();
    Ui::ScreenFadeRenderFeature::Register();
}

}  // namespace Cobbleton::Fx
