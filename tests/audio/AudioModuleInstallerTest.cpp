/*
 * Installs the audio module into a dependency container and checks what can be resolved from it.
 * The fixture supplies what the installer relies on: a running engine, the container's object
 * model, a content system and a settings asset. Each test then calls InstallBindings itself, so it
 * can first add bindings or take the settings away.
 */
#include "audio/AudioModuleInstaller.h"

#include <gtest/gtest.h>

#include <optional>

#include "audio/AudioModuleSettings.h"
#include "audio/IAmbienceController.h"
#include "audio/IMusicPlayer.h"
#include "AudioTestSupport.h"
#include "platform/addressables/FakeContentSystem.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "support/TempFolder.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "support/EngineHarness.h"

namespace Cobbleton::Audio {
namespace {

using Kestrel::Engine::AudioListener;
using Kestrel::Engine::AudioSource;
using Kestrel::Engine::GameObject;

struct AudioModuleInstallerTest : ::testing::Test {
    AudioModuleInstallerTest() {
        // Built in the body because it needs the temporary folder's path. It has to precede the
        // rest: the content system uses its frame loop, and the installer is a component on an
        // engine object.
        engine.emplace(Kestrel::Engine::RuntimeOptions{content.Path()});
        container->SetObjectModel(engine->runtime.GetObjectModel());
        container->Bind<Kestrel::Content::IContentSystem>()
            .FromInstance(std::make_shared<Kestrel::Content::FakeContentSystem>(engine->frames.loop))
            .AsSingle();
        installer = &GameObject::Create("Audio").AddComponent<AudioModuleInstaller>();
        installer->audioModuleSettings = settings;
    }
    // Runs before any member is destroyed, so the bound objects are torn down while the engine
    // still exists.
    ~AudioModuleInstallerTest() override { container->Teardown(); }

    Kestrel::Testing::TempFolder content;
    std::optional<Kestrel::Testing::EngineHarness> engine;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<AudioModuleSettings> settings = std::make_shared<AudioModuleSettings>();
    AudioModuleInstaller* installer = nullptr;
};

TEST_F(AudioModuleInstallerTest, ExposesTheSettingsPlayersAndAListenerUnderItself) {
    container->Bind<Kestrel::IAssetLoader>().To<Testing::PendingAssetLoader>().AsSingle();
    installer->InstallBindings(*container);
    EXPECT_EQ(container->Resolve<IAudioSettings>().get(), settings.get());
    auto music = container->Resolve<IMusicPlayer>();
    // Nothing was loaded before this, so the call shows that unloading an idle player is accepted.
    music->Unload();
    container->Resolve<IAmbienceController>()->Enable();
    EXPECT_EQ(container->Resolve<IMusicPlayer>(), music) << "cached";
    // Both interfaces must lead to one object. The cast is needed because the two base parts of an
    // object can have different addresses.
    EXPECT_EQ(dynamic_cast<IMusicZoneController*>(music.get()), container->Resolve<IMusicZoneController>().get());

    auto listener = container->Resolve<AudioListener>();
    EXPECT_EQ(listener->GetGameObject().Name(), "AudioListener");
    EXPECT_EQ(listener->GetTransform().Parent(), &installer->GetTransform());
}

TEST_F(AudioModuleInstallerTest, KeepsAListenerAlreadyBound) {
    auto& own = GameObject::Create("Camera").AddComponent<AudioListener>();
    // Bound before the installation, since the installer decides then whether to make its own. The
    // empty deleter leaves the component to its game object.
    container->Bind<AudioListener>().FromInstance(std::shared_ptr<AudioListener>(&own, [](auto*) {})).AsSingle();
    installer->InstallBindings(*container);
    EXPECT_EQ(container->Resolve<AudioListener>().get(), &own);
    // The bound listener's object is called "Camera", so an object found under this name could
    // only be an extra one made by the installer.
    EXPECT_EQ(GameObject::Find("AudioListener"), nullptr);
}

TEST_F(AudioModuleInstallerTest, WithoutSettingsTheInstallationFailsNamingTheField) {
    installer->audioModuleSettings = nullptr;
    try {
        installer->InstallBindings(*container);
        // FAIL leaves the test by returning, so it cannot end up in the catch below; an exception
        // of another type is not caught here and fails the test as well.
        FAIL() << "installed without settings";
    } catch (const Kestrel::InvalidOperationException& error) {
        EXPECT_NE(std::string(error.what()).find("audioModuleSettings"), std::string::npos);
    }
}

}  // namespace
}  // namespace Cobbleton::Audio
