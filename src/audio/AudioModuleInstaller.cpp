/*
 * Wires the audio module into a dependency container. InstallBindings puts the working parts
 * (listener, settings, scheduler, ambience, music, source pools) in a private sub-container, then
 * gives the parent forwarding bindings for the types the game resolves. Factory lambdas run on
 * resolve rather than during installation, so a binding may depend on one written further down.
 * Where the parent already binds a listener, random source or report, the module's own is left
 * out. Two free functions separately register the component and data asset classes.
 */
#include "audio/AudioModuleInstaller.h"

#include "audio/AddressableMusicPlayer.h"
#include "audio/AnimatorCues.h"
#include "audio/AmbienceController.h"
#include "audio/AudioCue.h"
#include "audio/AudioCueSource.h"
#include "audio/AudioCues.h"
#include "audio/AudioModuleSettings.h"
#include "audio/AudioRandom.h"
#include "audio/AudioReport.h"
#include "audio/AudioScheduler.h"
#include "audio/SpatialAudio2D.h"
#include "core/assets/IAssetLoader.h"
#include "fx/animation/AnimationHelpers.h"
#include "audio/IAmbienceController.h"
#include "audio/IMusicPlayer.h"
#include "core/assets/DataAssetFields.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/EngineObjectModel.h"

namespace Cobbleton::Audio {

namespace {

using Kestrel::Engine::AudioListener;

}  // namespace

void AudioModuleInstaller::DeclareFields(Kestrel::Engine::FieldList<AudioModuleInstaller>& fields) {
    // The stored name and the member are tied together only here, so the member can be renamed
    // while the string stays as it is.
    fields.Add("audioModuleSettings", &AudioModuleInstaller::audioModuleSettings);
}

void AudioModuleInstaller::InstallBindings(Kestrel::Di::Container& c) {
    // Checked before the sub-container exists, so a missing asset throws with nothing yet bound in
    // `c`.
    if (!audioModuleSettings) {
        throw Kestrel::InvalidOperationException(Name() + ": audioModuleSettings is not set");
    }
    auto sub = c.CreateSubContainerWithKernel();
    // Decided here: the sub-container sees the parent's bindings, the one below among them.
    const bool ownListener = !c.HasBinding<AudioListener>();
    if (ownListener) {
        sub->Bind<AudioListener>()
            .FromNewComponentOnNewGameObject()
            .WithGameObjectName("AudioListener")
            .UnderTransform(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(GetGameObject()))
            .AsSingle();
    }
    sub->Bind<SpatialAudio2D>()
        .FromMethod([](Kestrel::Di::InjectContext& ctx) {
            auto listener = ctx.Resolve<AudioListener>();
            // Only the address of the transform is passed on, and the local shared pointer ends
            // with the lambda. The listener must therefore outlive SpatialAudio2D; its own binding
            // is what keeps it alive.
            return std::make_shared<SpatialAudio2D>(&listener->GetTransform(),
                                                    ctx.Resolve<AudioModuleSettings>());
        })
        .AsSingle();
    sub->BindInterfacesAndSelfTo<AudioScheduler, IAudioScheduler, Kestrel::Di::ITickable, Kestrel::Di::IDisposable>()
        .AsSingle();
    sub->BindInterfacesAndSelfTo<AmbienceController, IAmbienceController, Kestrel::Di::ITickable>().AsSingle();
    sub->BindInterfacesTo<AddressableMusicPlayer, IMusicPlayer, IMusicZoneController, Kestrel::Di::IDisposable>()
        .AsSingle();
    sub->Bind<AudioCueSource>().AsTransient();
    sub->BindInterfacesAndSelfTo<AudioModuleSettings, IAudioSettings>()
        .FromMethod([settings = audioModuleSettings](Kestrel::Di::InjectContext& ctx) {
            // The settings asset comes from data without a content system, and Initialize throws
            // when it has none. Supplying it inside the factory means whoever resolves the
            // settings gets them ready to load the mixer.
            settings->SetContentSystem(ctx.Resolve<Kestrel::Content::IContentSystem>());
            return settings;
        })
        .AsSingle();
    // One seedable source for every draw of the module, and the run's lines, unless the game gives its own.
    if (!c.HasBinding<IAudioRandom>()) {
        sub->Bind<IAudioRandom>()
            .FromMethod([](Kestrel::Di::InjectContext&) {
                // The static setter and the container share this one object, so cycle offsets and
                // the module's draws advance a single sequence. One more draw anywhere shifts the
                // results of those after it in a seeded run.
                auto random = std::make_shared<SeededAudioRandom>();
                // Animator state behaviours are not injected: the cycle offsets draw from here too.
                Fx::CycleOffsetRandomizer::SetRandomSource(random);
                return std::static_pointer_cast<IAudioRandom>(random);
            })
            .AsSingle();
    }
    if (!c.HasBinding<IAudioReport>()) {
        sub->Bind<IAudioReport>().To<ConsoleAudioReport>().AsSingle();
    }
    const std::string group(poolsOboeSourcePool);
    // The three pools hold the same kind of object but are separate classes, because bindings are
    // found by type. With one shared class, effects, ambience and music could not each be given
    // their own pool.
    sub->BindMemoryPool<SfxSourcePool>().FromNewComponentOnNewGameObject().UnderTransformGroup(group);
    sub->BindMemoryPool<AmbienceSourcePool>().FromNewComponentOnNewGameObject().UnderTransformGroup(group);
    sub->BindMemoryPool<MusicSourcePool>().WithMaxSize(2).FromNewComponentOnNewGameObject().UnderTransformGroup(
        group);

    // Forwarded only when the sub-container has its own listener. Otherwise the parent would ask
    // the sub-container, which would look for it in the parent again.
    if (ownListener) {
        c.Bind<AudioListener>().FromSubContainerResolve(sub).AsCached();
    }
    // From here on the parent sees only what is forwarded. The scheduler, the pools,
    // SpatialAudio2D and the module's own random source and report stay private to the
    // sub-container.
    c.Bind<AudioCueSource>().FromSubContainerResolve(sub).AsTransient();
    c.Bind<IAmbienceController>().FromSubContainerResolve(sub).AsCached();
    c.Bind<IMusicPlayer>().FromSubContainerResolve(sub).AsCached();
    c.Bind<IMusicZoneController>().FromSubContainerResolve(sub).AsCached();
    c.Bind<IAudioSettings>().FromSubContainerResolve(sub).AsCached();
}

void RegisterAudioComponents() {
    Kestrel::Engine::RegisterComponent<AudioModuleInstaller>("AudioModuleInstaller");
    RegisterAudioCueComponents();
    RegisterAnimatorCues();
    Fx::RegisterAnimationHelpers();
}

void RegisterAudioDataAssets(Kestrel::DataAssetRegistry& registry) {
    registry.Register<AudioModuleSettings>();
    registry.Register<CrossfadeTransition>();
    registry.Register<SfxCue>();
    registry.Register<MusicCue>();
    registry.Register<AmbienceCue>();
}

}  // namespace Cobbleton::Audio
